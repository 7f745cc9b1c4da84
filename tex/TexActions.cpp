// The actions of the TeX grammar: environments, lines and rows, atoms and the
// templates each construct builds, and the running of one parse.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "foundation/QnfNesting.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"
#include "tex/TexNodes.h"
#include "tex/TexReader.h"
#include "tex/TexTables.h"
#include "tex/TexWriter.h"

// Turns TeX text into a tree of equation nodes: parse runs the generated parser over the reader,
// the methods here build nodes and templates bottom up, and finishDocument stores the root that
// takeResult later hands to the caller. Nodes travel between calls as sibling chains, and a
// growing row is held by its last node, so code that needs the head calls first_of. Builders such
// as fraction and fence own the operands they are given: they move them into slots, or free them
// and return null when no template can be made. The environment stack and the pending kern are
// state shared by successive calls.
int yyparse(TexReader& P);

using namespace qntex;

namespace {

// Joins two sibling lists, each given by whichever of its nodes is at hand, and returns the head
// of the joined list. With one side null the other comes back exactly as passed, without a search
// for its head.
CEq* chain(CEq* a, CEq* b) {
    if (!a) return b;
    if (!b) return a;
    CEq* last = last_of(a);
    CEq* first = first_of(b);
    last->m_Next = first;
    first->m_Prev = last;
    return first_of(a);
}

// Builds a chain of siblings, appending at its end in constant time.
class ChainBuilder {
public:
    // Takes single nodes only: last_ becomes n itself, so if n had siblings behind it, the next
    // add would overwrite its m_Next and lose them. A null node is skipped, which lets callers
    // pass on a failed creation.
    void add(CEq* n) {
        if (!n) return;
        if (!first_)
            first_ = n;
        else {
            last_->m_Next = n;
            n->m_Prev = last_;
        }
        last_ = n;
    }
    CEq* first() const { return first_; }

private:
    CEq* first_ = nullptr;
    CEq* last_ = nullptr;
};

} // namespace

TexReader::TexReader(CEqn* eqn, std::string text, long maxNodes)
    : eqn_(eqn), text_(std::move(text)), mode_(TK_MATHCLOSE), maxNodes_(maxNodes),
      nodesAtStart_(eq_live_node_count()) {}

// The tree is freed here only while the reader still owns it; takeResult clears haveResult_ when
// ownership moves to the caller.
TexReader::~TexReader() {
    if (haveResult_) eq_delete_list(result_);
}

// Returns yyparse's code, replaced by the negated production number when an action failed, and by
// 1 when the node limit was hit, which outranks both. Syntax errors discard the tree even if
// yyparse recovered and returned 0, so callers should also look at the errors or the result.
int TexReader::parse() {
    // The baseline is taken again because nodes may have been created or freed between
    // construction and this call.
    nodesAtStart_ = eq_live_node_count();
    int r = yyparse(*this);
    if (actionFailure_) r = -actionFailure_;
    if (tooManyNodes_) r = 1;
    if (syntaxErrors_ || r != 0) {
        eq_delete_list(result_);
        result_ = nullptr;
        haveResult_ = false;
    }
    // Environments and definitions belong to one parse; they are dropped on success and failure
    // alike.
    envs_.clear();
    globalDefs_.clear();
    fontDefs_.clear();
    return r;
}

// Runs the lexer alone and counts tokens that must cost at least one node each. True is certain,
// while false proves little, since templates and boxes are not counted. With limit 3, a run "abcd"
// adds 4 and gives true; "abc" adds 3 and does not.
bool TexReader::surelyMoreNodesThan(const std::string& text, long limit) {
    // No equation is needed, as this temporary reader only splits the text into tokens and never
    // runs a grammar action.
    TexReader tokens(nullptr, text, limit);
    long count = 0;
    for (;;) {
        YYSTYPE value{};
        const int token = tokens.lex(value);
        if (token < 0 || token == TK_DOCEND) break;
        switch (token) {
        case TK_CHAR:
        case TK_WCHAR:
        case TK_SYMBOL:
        case TK_SUB0: // a script makes its template or at least the box of its slot
        case TK_SUP0: ++count; break;
        case TK_RUN: count += value.text ? long(value.text->size()) : 0; break;
        // Such a run stores two bytes per character, so 6 bytes count as 3 nodes.
        case TK_WRUN: count += value.text ? long(value.text->size() / 2) : 0; break;
        default: break;
        }
        // No grammar action takes over the token's string here, so the loop must free it. The kind
        // is tested before value.text is read, and the delete comes before the limit check so that
        // the early return does not leave the string behind.
        if ((token == TK_RUN || token == TK_WRUN || token == TK_OTHERCMD || token == TK_FONTNAME) && value.text)
            delete value.text;
        if (count > limit) return true;
    }
    return false;
}

// Passes ownership to the caller; a second call returns null, and the destructor no longer frees
// the tree.
CEq* TexReader::takeResult() {
    CEq* r = result_;
    result_ = nullptr;
    haveResult_ = false;
    if (r) CEqn::eq_reset_all_array(r);
    return r;
}

void TexReader::syntaxError(const char* message) {
    std::string m(message ? message : "");
    // Bison words its stack overflow as "memory exhausted". It is not counted as a syntax error;
    // the parse still fails through yyparse's nonzero return.
    if (m.find("exhausted") != std::string::npos) {
        messages_.push_back("TeX parser internal stack overflow.");
        return;
    }
    // Only the first error's position is kept, since later ones often follow from it.
    if (!syntaxErrors_) errorPosition_ = pos_;
    ++syntaxErrors_;
    // A text cut short at the node limit has said why already.
    if (!tooManyNodes_) messages_.push_back("TeX Syntax error!");
}

// The production number must not be 0, because parse reads a zero actionFailure_ as no failure. A
// later failure replaces an earlier number, though each leaves its message.
void TexReader::actionFailed(int production) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Parsing err at %d.", production);
    messages_.push_back(buf);
    actionFailure_ = production;
}

// Frees the whole sibling list, not just the node given. Going back to the head matters because
// rows are passed around by their last node.
void TexReader::dispose(CEq* node) {
    if (node) eq_delete_list(first_of(node));
}

// ---- environments ----

int TexReader::pushEnvironment(EnvironmentKind kind) {
    // The depth returned is the stack size before the push, to be given to popEnvironments later.
    // With 3 environments open it returns 3 and leaves 4; popping to 3 removes this one and
    // whatever was opened inside it.
    int depth = static_cast<int>(envs_.size());
    Environment env;
    if (kind == kCopyOfInnermost && !envs_.empty()) {
        env.fontName = envs_.back().fontName;
        env.face = envs_.back().face;
        env.size = envs_.back().size;
        // After a math style the copy keeps face and size but not the font name. The flag is
        // cleared below on every push, so it affects just the next environment opened.
        if (mathStyleSeen_) env.fontName.clear();
    }
    mathStyleSeen_ = false;
    envs_.push_back(std::move(env));
    return depth;
}

void TexReader::popEnvironments(int depth) {
    // A negative depth counts as 0 and empties the stack.
    if (depth < 0) depth = 0;
    while (static_cast<int>(envs_.size()) > depth) envs_.pop_back();
}

// An empty document yields an empty box, not null, so a successful end always leaves a root. A
// result from an earlier call is freed before it is replaced.
void TexReader::finishDocument(CEq* lines, int depth) {
    popEnvironments(depth);
    CEq* root = lines ? fixMathStyle(makeBox(lines)) : emptyBox();
    eq_delete_list(result_);
    result_ = root;
    haveResult_ = true;
}

void TexReader::setEnvironmentFont(const std::string& name) {
    if (!envs_.empty()) envs_.back().fontName = name;
}
void TexReader::setEnvironmentSize(double points) {
    // Sizes from 2 up to but not including 16000 points are kept; others fall back to 12. For
    // example 1.5 becomes 12, and so does a NaN, as both comparisons fail for it.
    if (!envs_.empty()) envs_.back().size = points >= 2 && points < 16000 ? static_cast<float>(points) : 12.0f;
}
void TexReader::setEnvironmentFace(int16_t face) {
    // Faces add up as bits, so bold followed by italic gives both; only the plain face clears
    // them.
    if (envs_.empty()) return;
    if (face == kFacePlain)
        envs_.back().face = 0;
    else
        envs_.back().face = static_cast<int16_t>(envs_.back().face | face);
}

// ---- lines and rows ----

namespace {
CEq* new_lines() { return eq_create_node_align_box(EQALIGN_LEFT, 0); }
// Each line gets its own box, and a null row leaves that box empty, which is how blank lines are
// made. The row arrives by its last node, hence first_of.
CEq* add_line(CEq* lines, CEq* row) {
    CEq* line = eq_create_node_box(EQBOX_NORMAL);
    if (row) eq_set_leaf(line, first_of(row));
    eq_append_child(lines, line);
    return line;
}
} // namespace

// Breaks before the first row each produce a blank line: 2 breaks and a row give 3 lines.
CEq* TexReader::startLines(int breaks, CEq* row) {
    CEq* lines = new_lines();
    for (int i = 0; i < breaks; ++i) add_line(lines, nullptr);
    add_line(lines, row);
    return lines;
}

CEq* TexReader::addLines(CEq* lines, int breaks, CEq* row) {
    // Anything other than a lone multi-line box is still a plain row, so it becomes the first line
    // of a new box. Null lines give an empty first line.
    if (!lines || lines->m_Type != EQ_MULTIBOX || lines->m_Next || lines->m_Prev) {
        CEq* made = new_lines();
        add_line(made, lines);
        lines = made;
    }
    // Counting starts at 1 because the first break merely ends the current line: 1 break adds no
    // blank line, 3 breaks add two before the row.
    for (int i = 1; i < breaks; ++i) add_line(lines, nullptr);
    add_line(lines, row);
    return lines;
}

// A row is held by its last node, so appending is linear in the item alone.
namespace {
// Nudge units per point, as the writer writes the lengths of shifts.
constexpr double kNudgePerPoint = 32.0;
// Adds to the nudge already there: 0 plus 1.5 points gives 48 units. The sum is clamped as a
// double, before the narrowing, so a huge length cannot overflow int32_t.
int32_t add_nudge(int32_t nudge, double points) {
    const double sum = nudge + std::round(points * kNudgePerPoint);
    return static_cast<int32_t>(std::clamp<double>(sum, -qn::kMostQnfNudge, qn::kMostQnfNudge));
}
} // namespace

// Collects horizontal shift for the next item. A kern that exactly undoes the one the last item
// took is swallowed, because the nudge moved only that item and nothing is left to undo: kern 2,
// item, kern -2 leaves kernBack_ at 2, and -2 + 2 is 0.
void TexReader::kern(double points) {
    const size_t depth = envs_.size();
    if (kernBack_ != 0 && kernDepth_ == depth && std::fabs(points + kernBack_) < 1e-9) {
        kernBack_ = 0;
        return;
    }
    kernBack_ = 0;
    // A kern left pending at another environment depth is dropped, so it cannot leak out of or
    // into a group; within one depth successive kerns add up.
    if (kernDepth_ != depth) pendingKern_ = 0;
    pendingKern_ += points;
    kernDepth_ = depth;
}

// Gives the pending kern to this item, but only at the depth where the kern was read; elsewhere
// the item and the kern state stay untouched.
CEq* TexReader::takeKern(CEq* item) {
    if (!item || kernDepth_ != envs_.size()) return item;
    // An item between a kern's item and the kern back: that kern is no
    // kern back.
    kernBack_ = 0;
    if (pendingKern_ == 0) return item;
    // A group of one node (a braced construct) moves that node.
    CEq* first = first_of(item);
    while (first->m_Type == EQ_BOX && first->m_Child && !first->m_Child->m_Next) first = first->m_Child;
    // Only the first node of the item is nudged. The amount is remembered in kernBack_ so that
    // kern can recognise its opposite.
    first->m_NudgeX = add_nudge(first->m_NudgeX, pendingKern_);
    kernBack_ = pendingKern_;
    pendingKern_ = 0;
    return item;
}

CEq* TexReader::raised(CEq* group, double points) {
    // "\hbox{$y$}" is a box holding the math part's box: a box of one node
    // stands for that node.
    CEq* n = group;
    // Each box around a single node is peeled off; the child is detached first so that disposing
    // the box does not take it along. An empty box or one with several nodes stays as it is.
    while (n && n->m_Type == EQ_BOX && n->m_Child && !n->m_Child->m_Next) {
        CEq* child = n->m_Child;
        n->m_Child = nullptr;
        child->m_Parent = nullptr;
        eq_dispose_all(n);
        n = child;
    }
    // Raising lowers m_NudgeY, hence the minus: 1 point up adds -32.
    if (n) n->m_NudgeY = add_nudge(n->m_NudgeY, -points);
    return n;
}

CEq* TexReader::rowOf(CEq* item) { return item ? last_of(item) : nullptr; }

// Returns the new last node, which the caller must keep as the row. A null item leaves the row
// unchanged, and a first item is stored without wrapping, so a multi-line box alone in its row
// stays a box that addLines can extend.
CEq* TexReader::appendItem(CEq* rowLast, CEq* item) {
    if (!item) return rowLast;
    if (!rowLast) return last_of(item);
    // The template takes the box's place in the row. No relinking is needed, since the box is
    // wrapped only while it has no neighbours.
    auto wrap = [](CEq* mb) {
        CEq* t = eq_create_node_template(EQTEMP_MULTILINE, false);
        eq_set_leaf(t, mb);
        return t;
    };
    // A multi-line box that is not alone in its row becomes a multi-line template.
    if (rowLast->m_Type == EQ_MULTIBOX && !rowLast->m_Prev) rowLast = wrap(rowLast);
    item = first_of(item);
    if (item->m_Type == EQ_MULTIBOX && !item->m_Next) item = wrap(item);
    rowLast->m_Next = item;
    item->m_Prev = rowLast;
    return last_of(item);
}

// Consumes the arrow node and returns the matching symbol character. Shapes other than the left
// and the two-way arrow count as a right arrow. The subtype has to be read before the node is
// freed.
CEq* TexReader::longArrowSymbol(CEq* arrow) {
    unsigned row = kRowLongRightArrow;
    if (arrow->m_SubType == EQV_LEFTARROW)
        row = kRowLongLeftArrow;
    else if (arrow->m_SubType == EQV_LEFTRIGHTARROW)
        row = kRowLongLeftRightArrow;
    eq_dispose_all(arrow);
    return withFont(eq_create_node_char(EQCHAR_SYMBOL, static_cast<unsigned short>(row)));
}

// ---- atoms ----

CEq* TexReader::makeChar(int code) {
    // These three signs become symbols by table row, not Latin characters, so they reach the tree
    // the same way as symbols made by command.
    if (code == '=') return eq_create_node_char(EQCHAR_SYMBOL, kRowEqual);
    if (code == '-') return eq_create_node_char(EQCHAR_SYMBOL, kRowMinus);
    if (code == '+') return eq_create_node_char(EQCHAR_SYMBOL, kRowPlus);
    CEq* n = eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>(code & 0xFF));
    // Letters and digits get their own styles; other characters keep the style the new node came
    // with. The mask keeps the argument within the range that isalpha and isdigit accept.
    if (std::isalpha(code & 0xFF))
        n->m_Style = EQSTYLE_VARIABLE;
    else if (std::isdigit(code & 0xFF))
        n->m_Style = EQSTYLE_NUMBER;
    return n;
}

// A Latin character given by its code, as the writer spells those outside ASCII.
CEq* TexReader::makeLatin(int code) {
    // Refused here because makeChar keeps only the low byte: 321 would silently turn into 65, the
    // letter A.
    if (code < 0 || code > 255) return nullptr;
    return makeChar(code);
}

CEq* TexReader::makeRun(const std::string& run) {
    ChainBuilder list;
    // Reading the bytes as unsigned keeps codes above 127 positive. An empty run gives null, which
    // appendItem accepts.
    for (unsigned char c : run) list.add(makeChar(c));
    return list.first();
}

CEq* TexReader::makeTwoByte(int code) {
    CEq* n = eq_create_node_char(EQCHAR_TWOBYTE, static_cast<unsigned short>(code));
    n->m_Style = EQSTYLE_TEXT;
    return n;
}

CEq* TexReader::makeTwoByteRun(const std::string& run) {
    ChainBuilder list;
    // Bytes pair up with the high one first: 0x41 0x42 gives 0x4142. A single byte left at the end
    // is ignored.
    for (size_t i = 0; i + 1 < run.size(); i += 2)
        list.add(makeTwoByte(static_cast<unsigned char>(run[i]) * 256 + static_cast<unsigned char>(run[i + 1])));
    return list.first();
}

// A function name becomes one character per letter, each carrying the table row in m_FuncIdx.
// isLimitFunction later reads that row from the last letter to decide where scripts go.
CEq* TexReader::makeFunction(int row) {
    ChainBuilder list;
    if (row < 0 || row >= kFunctionCount) return nullptr;
    for (const char* p = FunctionTbl[row].name; *p; ++p) {
        CEq* n = eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned char>(*p));
        n->m_Style = EQSTYLE_FUNCTION;
        n->m_FuncIdx = row;
        list.add(n);
    }
    return list.first();
}

// Looks like a function name but records no row of the function table; its style is flagged as
// explicit instead.
CEq* TexReader::makeCommandWord(const std::string& name) {
    ChainBuilder list;
    for (unsigned char c : name) {
        CEq* n = eq_create_node_char(EQCHAR_ENGLISH, c);
        n->m_Style = EQSTYLE_FUNCTION;
        n->m_Flags |= kExplicitStyle;
        list.add(n);
    }
    return list.first();
}

CEq* TexReader::makeSymbol(int row) {
    if (row < 0 || row >= static_cast<int>(EQ_SYMBOL_COUNT)) return nullptr;
    return eq_create_node_char(EQCHAR_SYMBOL, static_cast<unsigned short>(row));
}

CEq* TexReader::makeStrut() { return eq_make_mathstruct(); }

// A count of zero or less gives null, not an empty node.
CEq* TexReader::makeSpace(char kind, int count) {
    ChainBuilder list;
    for (int i = 0; i < count; ++i) list.add(eq_make_space(kind));
    return list.first();
}

CEq* TexReader::makeSpaceOfKind(int kind) {
    if (kind < 0 || kind >= static_cast<int>(EQSPACE_COUNT)) return nullptr;
    return eq_make_space(static_cast<char>(kind));
}

CEq* TexReader::makeShape(EQVARIABLE shape, int parameter) {
    return eq_create_node_variable(shape, static_cast<short>(parameter));
}

// A shape given by its kind, as the writer spells shapes that have no command
// of their own (fences of arrows, corners ...; long arrows of pairs, harpoons).
CEq* TexReader::makeFenceShape(int shape) {
    // The number is checked before the cast, so no value outside the enumeration reaches the node.
    if (shape < 0 || shape >= static_cast<int>(EQV_COUNT)) return nullptr;
    return makeShape(static_cast<EQVARIABLE>(shape), 0);
}

// The symbol row is stored in m_SubType, where operatorTemplate picks it up to build the real
// template. Tokens not listed give null.
CEq* TexReader::makeLargeOp(int token) {
    int row;
    switch (token) {
    case TK_sum: row = 609; break;
    case TK_prod: row = 515; break;
    case TK_coprod: row = 171; break;
    case TK_bigcap: row = 96; break;
    case TK_bigcup: row = 98; break;
    case TK_bigsqcup: row = 103; break;
    case TK_bigvee: row = 108; break;
    case TK_bigwedge: row = 109; break;
    case TK_bigodot: row = 100; break;
    case TK_bigotimes: row = 102; break;
    case TK_bigoplus: row = 101; break;
    case TK_biguplus: row = 107; break;
    default: return nullptr;
    }
    CEq* op = eq_create_node();
    op->m_Type = EQ_LARGE_SYMBOL;
    op->m_SubType = static_cast<uint32_t>(row);
    op->m_Code = 1;
    op->m_Count = 1;
    op->m_Size = EQSIZE_SYMBOL;
    return op;
}

CEq* TexReader::makeIntegral(EQINTEGRAL kind, int count) { return eq_create_node_integral(kind, count); }

CEq* TexReader::makeAlignMark() { return eq_make_align(); }

CEq* TexReader::makeFill() {
    CEq* n = eq_create_node();
    n->m_Type = EQ_HFILL;
    return n;
}

CEq* TexReader::makeAccent(EQACCENT position, ACCENT accent) { return eq_create_node_accent(position, accent); }

// Carries the row in m_Code until wideAccent reads it and frees the node.
CEq* TexReader::makeWideSymbol(unsigned row) {
    CEq* n = eq_create_node();
    n->m_Type = EQ_WIDE_SYMBOL;
    n->m_Code = row;
    n->m_Size = EQSIZE_FULL;
    return n;
}

// ---- accents ----

namespace {
// A group holding one character that already carries accents: the writer
// braces such a character when it adds a further accent, so the accent goes
// onto the character.  A group holding a plain character is the slot of an
// accent template (the writer spells a character's only accent without braces).
bool lone_char_box(CEq* box) {
    return box && box->m_Type == EQ_BOX && box->m_Child && !box->m_Child->m_Next && box->m_Child->m_Type == EQ_CHAR &&
           box->m_Child->GetAccentInfo().m_First;
}
// Call only when lone_char_box holds. The character is detached before the box is freed, or it
// would go with it.
CEq* unwrap_char(CEq* box) {
    CEq* ch = box->m_Child;
    box->m_Child = nullptr;
    ch->m_Parent = nullptr;
    // The box's explicit attributes stay with the character.
    eq_dispose_all(box);
    return ch;
}
} // namespace

// Consumes both arguments. An accented character in braces gets the accent itself, another group
// becomes the slot of an accent template, and in a bare chain the accent goes to the last node, as
// it follows the base.
CEq* TexReader::suffixAccent(CEq* base, CEq* accent) {
    if (!base || !accent) {
        dispose(base);
        dispose(accent);
        return nullptr;
    }
    if (lone_char_box(base)) {
        CEq* ch = unwrap_char(base);
        eq_set_right_accent(ch, accent);
        return ch;
    }
    if (base->m_Type == EQ_BOX) {
        CEq* t = eq_make_temp_right_accent(accent->m_Accent);
        if (!t) {
            dispose(base);
            eq_dispose_all(accent);
            return nullptr;
        }
        fillSlot(slot(t, 0), base);
        eq_dispose_all(accent);
        return t;
    }
    // If the last node is no character, the accent is dropped and the base returned unchanged.
    CEq* target = last_of(base);
    if (target->m_Type == EQ_CHAR)
        eq_set_right_accent(target, accent);
    else
        eq_dispose_all(accent);
    return base;
}

// The counterpart of suffixAccent for accents written before their base, so in a bare chain the
// first node receives the accent. The accent's m_SubType tells whether it goes left, through or
// above.
CEq* TexReader::prefixAccent(CEq* accent, CEq* base) {
    if (!base || !accent) {
        dispose(base);
        dispose(accent);
        return nullptr;
    }
    const uint32_t position = accent->m_SubType;
    auto attach = [&](CEq* ch) {
        if (position == EQACCENT_LEFT)
            eq_set_left_accent(ch, accent);
        else if (position == EQACCENT_THROUGH)
            eq_set_through_accent(ch, accent);
        else
            eq_set_upper_accent(ch, accent);
    };
    if (lone_char_box(base)) {
        CEq* ch = unwrap_char(base);
        attach(ch);
        return ch;
    }
    if (base->m_Type == EQ_BOX) {
        // There is no template for a through accent on a group, so the accent is dropped and the
        // group survives.
        if (position == EQACCENT_THROUGH) {
            eq_dispose_all(accent);
            return base;
        }
        CEq* t = position == EQACCENT_LEFT ? eq_make_temp_left_accent(accent->m_Accent)
                                           : eq_make_temp_upper_accent(accent->m_Accent);
        eq_dispose_all(accent);
        if (!t) {
            dispose(base);
            return nullptr;
        }
        fillSlot(slot(t, 0), base);
        return t;
    }
    CEq* target = first_of(base);
    if (target->m_Type == EQ_CHAR)
        attach(target);
    else
        eq_dispose_all(accent);
    return base;
}

// An accent template whatever its slot holds ("\\accentbox"): the writer's
// spelling of a template whose slot is one character with accents of its own.
CEq* TexReader::accentTemplate(CEq* accent, CEq* body) {
    // Position and kind are read out before the accent is freed, so accent must not be null.
    // Positions other than right and left, a through accent included, build the upper template.
    const uint32_t position = accent->m_SubType;
    const ACCENT kind = accent->m_Accent;
    eq_dispose_all(accent);
    CEq* t = position == EQACCENT_RIGHT  ? eq_make_temp_right_accent(kind)
             : position == EQACCENT_LEFT ? eq_make_temp_left_accent(kind)
                                         : eq_make_temp_upper_accent(kind);
    return filled(t, {body});
}

// ---- infix templates ----

CEq* TexReader::makeInfixMid(EQVARIABLE shape, int parameter) {
    // The slots stay empty here; the flags mark the template as taking the operands on both sides.
    // Parameter 3, the value fence uses for delimiters without a special pairing, is stored as 0,
    // and others as given.
    CEq* t = eq_make_mid(shape);
    if (!t) return nullptr;
    t->m_TempAlign = static_cast<uint32_t>(parameter == 3 ? 0 : parameter);
    t->m_Flags |= kTakesLeft | kTakesRight;
    return t;
}

CEq* TexReader::makeInfix(EQTEMP kind) {
    CEq* t = nullptr;
    switch (kind) {
    case EQTEMP_VERTICAL_FRACTION: t = eq_make_vertical_fraction(EQV_HLINE); break;
    case EQTEMP_SCRIPT_VERTICAL_FRACTION: t = eq_make_script_vertical_fraction(); break;
    case EQTEMP_DIAGONAL_FRACTION: t = eq_make_diagonal_fraction(); break;
    case EQTEMP_SCRIPT_DIAGONAL_FRACTION: t = eq_make_script_diagonal_fraction(); break;
    case EQTEMP_SLASH_FRACTION: t = eq_make_slash_fraction(); break;
    // \atop: the two operands stacked with no rule, as a relation built
    // over its base.
    case EQTEMP_BUILDREL: t = eq_make_buildrel(); break;
    default: return nullptr;
    }
    if (t) t->m_Flags |= kTakesLeft | kTakesRight;
    return t;
}

CEq* TexReader::makeInfixFence(EQVARIABLE left, EQVARIABLE right) {
    CEq* t = eq_make_left_right(left, right);
    if (!t) return nullptr;
    // The fence holds two lines: the operand before the command and the one after.
    CEq* body = slot(t, 0);
    CEq* lines = eq_create_node_align_box(EQALIGN_CENTER, 0);
    eq_set_leaf(lines, eq_create_node_box(EQBOX_NORMAL));
    eq_append_child(lines, eq_create_node_box(EQBOX_NORMAL));
    // The lines take the body slot's place among the fence's children.
    lines->m_Parent = t;
    // The new box is spliced in by hand: its own links, the next sibling's back link and, if the
    // slot came first, the fence's m_Child. The old slot is then cut from its neighbours and
    // parent, so freeing it concerns that node alone.
    lines->m_Prev = body->m_Prev;
    lines->m_Next = body->m_Next;
    if (body->m_Next) body->m_Next->m_Prev = lines;
    if (t->m_Child == body) t->m_Child = lines;
    body->m_Prev = body->m_Next = nullptr;
    body->m_Parent = nullptr;
    eq_dispose_all(body);
    t->m_Flags |= kTakesLeft | kTakesRight;
    return t;
}

// ---- operators and scripts ----

CEq* TexReader::operatorTemplate(CEq* op, int limits, CEq* sub, CEq* sup) {
    // Turns an operator node and its scripts into one template, consuming all three. The choice
    // depends on integral or not, limits under and over or beside, and which scripts exist. Slot 0
    // is left for the operand, with the lower script in slot 1 and the upper in slot 2.
    if (!op) {
        dispose(sub);
        dispose(sup);
        return nullptr;
    }
    const bool integral =
        op->m_Type == EQ_INTEGRAL ||
        (op->m_Type == EQ_VARIABLE && (op->m_SubType == EQV_INTEGRAL || op->m_SubType == EQV_OINTEGRAL));
    // Only an explicit TK_limits stacks the scripts; every other value, 0 included, sets them
    // beside the operator.
    const bool under = limits == TK_limits;
    CEq* t = nullptr;
    if (integral) {
        // An integral may come as its own node type or as a variable shape. The two keep their
        // repeat count in different fields, m_IntCount and m_Code.
        const int variable = op->m_Type == EQ_VARIABLE ? 1 : 0;
        const EQINTEGRAL k = variable ? (op->m_SubType == EQV_OINTEGRAL ? EQINT_OINTEGRAL : EQINT_INTEGRAL)
                                      : static_cast<EQINTEGRAL>(op->m_SubType);
        const int n = variable ? static_cast<int32_t>(op->m_Code) : op->m_IntCount;
        if (!sub && !sup)
            t = eq_make_int_box(variable, k, n);
        else if (!sup)
            t = under ? eq_make_int_under_box(variable, k, n) : eq_make_int_sub_box(variable, k, n);
        else
            t = under ? eq_make_int_under_over_box(variable, k, n) : eq_make_int_sub_super_box(variable, k, n);
    } else {
        const int row = static_cast<int>(op->m_SubType);
        if (!sub && !sup)
            t = eq_make_op_box(row, 1);
        else if (!sup)
            t = under ? eq_make_op_under_box(row, 1) : eq_make_op_sub_box(row, 1);
        else
            t = under ? eq_make_op_under_over_box(row, 1) : eq_make_op_sub_super_box(row, 1);
    }
    eq_dispose_all(op);
    if (!t) {
        dispose(sub);
        dispose(sup);
        return nullptr;
    }
    if (sub) fillSlot(slot(t, 1), makeBox(sub));
    // An upper script alone still uses the two-script template, so it lands in slot 2 and slot 1
    // stays empty.
    if (sup) fillSlot(slot(t, 2), makeBox(sup));
    t->m_Flags |= kTakesRest;
    return t;
}

// Delimiters left null default to parentheses. With a bar the content is a fraction; without one
// it is two centred lines, and the fraction made at the start is freed unused.
CEq* TexReader::delimitedFraction(CEq* top, CEq* bottom, CEq* left, CEq* right, bool barred) {
    CEq* frac = eq_make_vertical_fraction(EQV_HLINE);
    CEq* t =
        frac ? eq_make_left_right(left ? left->m_SubType : EQVARIABLE(EQV_LPAREN),
                                  right ? right->m_SubType : EQVARIABLE(EQV_RPAREN)) : nullptr;
    // The delimiter nodes served only to carry their shapes, so they go whether or not the
    // template was made.
    dispose(left);
    dispose(right);
    if (!t) {
        eq_dispose_all(frac);
        dispose(top);
        dispose(bottom);
        return nullptr;
    }
    if (barred) {
        // Slot 1 is the numerator and slot 0 the denominator, as in fraction; swapping them would
        // turn the fraction upside down.
        fillSlot(slot(frac, 1), makeBox(top));
        fillSlot(slot(frac, 0), makeBox(bottom));
        fillSlot(slot(t, 0), frac);
    } else {
        eq_dispose_all(frac);
        CEq* lines = eq_create_node_align_box(EQALIGN_CENTER, 0);
        CEq* l1 = eq_create_node_box(EQBOX_NORMAL);
        CEq* l2 = eq_create_node_box(EQBOX_NORMAL);
        eq_set_leaf(lines, l1);
        eq_append_child(lines, l2);
        fillSlot(l1, makeBox(top));
        fillSlot(l2, makeBox(bottom));
        fillSlot(slot(t, 0), lines);
    }
    return t;
}

// Tells whether scripts without an explicit command belong under and over the base. It judges by
// the last character, looking through one enclosing box, so a braced function name still counts.
bool TexReader::isLimitFunction(CEq* x) const {
    CEq* last = last_of(x);
    if (last && last->m_Type == EQ_BOX) last = last_of(last->m_Child);
    return last && last->m_Type == EQ_CHAR && (last->m_Style & 0xFF) == EQSTYLE_FUNCTION && last->m_FuncIdx >= 0 &&
           last->m_FuncIdx < kFunctionCount && FunctionTbl[last->m_FuncIdx].token == TK_limits;
}

// Puts one or two scripts into a template's slots from the slot first on (one
// script goes into that slot); without a template frees what it would hold.
CEq* TexReader::withScripts(CEq* t, int first, CEq* a, CEq* b, CEq* other) {
    // The parameter other is freed only on this path; on success it still belongs to the caller,
    // who must place or free it.
    if (!t) {
        dispose(a);
        dispose(b);
        dispose(other);
        return nullptr;
    }
    if (a && b) {
        fillSlot(slot(t, first), makeBox(a));
        fillSlot(slot(t, first + 1), makeBox(b));
    } else if (a || b) {
        // A single script goes to the slot first whichever it is: with first 1 and only b given, b
        // lands in slot 1.
        fillSlot(slot(t, first), makeBox(a ? a : b));
    }
    return t;
}

// Fills the template's slots in order with the contents given (a null content
// leaves its slot empty); without a template frees the contents.
CEq* TexReader::filled(CEq* t, std::initializer_list<CEq*> contents) {
    int i = 0;
    for (CEq* c : contents) {
        if (!t)
            dispose(c);
        else if (c)
            fillSlot(slot(t, i), makeBox(c));
        // The index moves on for null contents too, so later ones keep their slots: {null, x} puts
        // x in slot 1.
        ++i;
    }
    return t;
}

CEq* TexReader::limitScripts(CEq* base, CEq* under, CEq* over) {
    CEq* t = under && over ? eq_make_under_over_script() : under ? eq_make_under_script() : eq_make_over_script();
    // The base goes to slot 0 and the scripts start at slot 1. When no template was made,
    // withScripts has already freed the base.
    if (withScripts(t, 1, under, over, base)) fillSlot(slot(t, 0), makeBox(base));
    return t;
}

CEq* TexReader::scripts(CEq* base, int limits, CEq* sub, CEq* sup) {
    // A limits value of 0 means no explicit choice, so the base decides: a function listed with
    // TK_limits gets its scripts under and over, other bases get them beside.
    if (base && (limits == TK_limits || (limits == 0 && isLimitFunction(base)))) return limitScripts(base, sub, sup);
    // Without a base (a script right after "{" or "$") the script template
    // stands alone; an empty group as the base makes it a left script.
    const bool empty = base && base->m_Type == EQ_BOX && !base->m_Child && !base->m_Next;
    CEq* t;
    if (empty)
        t = sub && sup ? eq_make_lsubscript_lsuperscript() : sub ? eq_make_lsubscript() : eq_make_lsuperscript();
    else
        t = sub && sup ? eq_make_subscript_superscript() : sub ? eq_make_subscript() : eq_make_superscript();
    if (!withScripts(t, 0, sub, sup, base)) return nullptr;
    if (!base || empty) {
        dispose(base);
        return t;
    }
    // An ordinary base is not moved into a slot; it stays in the row as the sibling just before
    // the script template. The head of that chain is returned.
    return chain(makeEqn(base), t);
}

// Passing TK_nolimits, not 0, keeps isLimitFunction out of the decision, so the scripts stay
// beside the name.
CEq* TexReader::operatorName(CEq* name, CEq* sub, CEq* sup) { return scripts(name, TK_nolimits, sub, sup); }

CEq* TexReader::division(EQTEMP kind, CEq* body, CEq* quotient) {
    CEq* t = nullptr;
    switch (kind) {
    case EQTEMP_DIVISION: t = eq_make_division(); break;
    case EQTEMP_DIVISION_QUOTIENT: t = eq_make_division_quotient(); break;
    case EQTEMP_RDIVISION: t = eq_make_rdivision(); break;
    case EQTEMP_RDIVISION_QUOTIENT: t = eq_make_rdivision_quotient(); break;
    default: break;
    }
    // Kinds without a quotient expect null here, which filled skips; an unknown kind frees both
    // operands.
    return filled(t, {body, quotient});
}

// Unlike operatorTemplate, the operator is arbitrary content and occupies slot 0. A lone upper
// script therefore goes into slot 1, because the template built for it has just one script slot.
CEq* TexReader::mathOperator(CEq* op, int limits, CEq* sub, CEq* sup) {
    const bool under = limits == TK_limits;
    CEq* t;
    if (sub && sup)
        t = under ? eq_make_op_under_over() : eq_make_op_sub_super();
    else if (sub)
        t = under ? eq_make_op_under() : eq_make_op_sub();
    else
        t = under ? eq_make_op_over() : eq_make_op_super();
    if (withScripts(t, 1, sub, sup, op)) fillSlot(slot(t, 0), makeBox(op));
    return t;
}

CEq* TexReader::longArrow(CEq* arrow, CEq* under, CEq* over) {
    const EQVARIABLE shape = arrow->m_SubType;
    eq_dispose_all(arrow);
    CEq* t = under && over ? eq_make_longarrow_under_over_box(shape)
             : under       ? eq_make_longarrow_under_box(shape)
                           : eq_make_longarrow_over_box(shape);
    // With both labels the lower one takes slot 0 and the upper slot 1; a single label takes slot
    // 0.
    return withScripts(t, 0, under, over);
}

CEq* TexReader::horizontalBrace(EQTEMP kind, EQVARIABLE shape, CEq* body, CEq* label) {
    // Every shape but the overbrace uses the underbrace row.
    const int row = shape == EQV_OVERBRACE ? kOverBraceRow : kUnderBraceRow;
    CEq* t = nullptr;
    switch (kind) {
    case EQTEMP_OVER: t = eq_make_over(shape, row); break;
    case EQTEMP_UNDER: t = eq_make_under(shape, row); break;
    case EQTEMP_UPPER_HORIZONTAL: t = eq_make_upper_horizontal(shape, row); break;
    case EQTEMP_LOWER_HORIZONTAL: t = eq_make_lower_horizontal(shape, row); break;
    default: break;
    }
    return filled(t, {body, label});
}

CEq* TexReader::wideAccent(CEq* wide, CEq* body) {
    const unsigned row = wide->m_Code;
    eq_dispose_all(wide);
    CEq* t = eq_make_wide(row);
    return filled(t, {body});
}

CEq* TexReader::binomial(CEq* top, CEq* bottom) {
    CEq* t = eq_make_left_right(EQV_LPAREN, EQV_RPAREN);
    // Testing rel alone covers both failures, since it is also null when the parentheses could not
    // be made.
    CEq* rel = t ? eq_make_buildrel() : nullptr;
    if (!rel) {
        eq_dispose_all(t);
        dispose(top);
        dispose(bottom);
        return nullptr;
    }
    // The built relation's first slot is its base: the bottom argument.
    fillSlot(slot(rel, 0), makeBox(bottom));
    fillSlot(slot(rel, 1), makeBox(top));
    fillSlot(slot(t, 0), rel);
    return t;
}

CEq* TexReader::root(EQTEMP kind, CEq* radicand, CEq* index, int variant) {
    CEq* t = kind == EQTEMP_SQRT ? eq_make_sqrt() : eq_make_root_of();
    if (!t) {
        dispose(radicand);
        dispose(index);
        return nullptr;
    }
    // The variant is kept in m_TempAlign, the same field in which fence stores its parameter.
    t->m_TempAlign = static_cast<uint32_t>(variant);
    fillSlot(slot(t, 0), makeBox(radicand));
    // A square root has no place for an index, so one that was passed is freed.
    if (kind == EQTEMP_ROOT_OF)
        fillSlot(slot(t, 1), makeBox(index));
    else
        dispose(index);
    return t;
}

CEq* TexReader::fence(int leftCommand, int rightCommand, CEq* left, CEq* body, CEq* right) {
    // The special parameters need a matching pair: TK_cleft with TK_cright gives 2, TK_bleft with
    // TK_bright gives 1, and a mixed pair stays at 3.
    int parameter = 3;
    if (leftCommand == TK_cleft && rightCommand == TK_cright)
        parameter = 2;
    else if (leftCommand == TK_bleft && rightCommand == TK_bright)
        parameter = 1;
    // At least one delimiter must be given, as the last branch reads right without a check. A
    // one-sided fence uses its own template.
    CEq* t;
    if (left && right)
        t = eq_make_left_right(left->m_SubType, right->m_SubType);
    else if (left)
        t = eq_make_left(left->m_SubType);
    else
        t = eq_make_right(right->m_SubType);
    dispose(left);
    dispose(right);
    if (!t) {
        dispose(body);
        return nullptr;
    }
    t->m_TempAlign = static_cast<uint32_t>(parameter);
    fillSlot(slot(t, 0), makeBox(body));
    return t;
}

CEq* TexReader::cases(CEq* group) {
    CEq* t = eq_make_left(EQV_LBRACE);
    return filled(t, {group});
}

CEq* TexReader::fraction(EQTEMP kind, CEq* numerator, CEq* denominator) {
    CEq* t =
        kind == EQTEMP_VERTICAL_FRACTION ? eq_make_vertical_fraction(EQV_HLINE) : eq_make_script_vertical_fraction();
    if (!t) {
        dispose(numerator);
        dispose(denominator);
        return nullptr;
    }
    // The denominator comes first in slot order though the numerator comes first in the arguments.
    fillSlot(slot(t, 0), makeBox(denominator));
    fillSlot(slot(t, 1), makeBox(numerator));
    return t;
}

// The parameter matters only for the over and under kinds; the arrow kinds ignore it. An unknown
// kind leaves t null, so filled frees the body.
CEq* TexReader::decoration(EQTEMP kind, EQVARIABLE shape, int parameter, CEq* body) {
    CEq* t = nullptr;
    switch (kind) {
    case EQTEMP_OVERARROW: t = eq_make_overarrow(shape); break;
    case EQTEMP_UNDERARROW: t = eq_make_underarrow(shape); break;
    case EQTEMP_OVER: t = eq_make_over(shape, parameter); break;
    case EQTEMP_UNDER: t = eq_make_under(shape, parameter); break;
    default: break;
    }
    return filled(t, {body});
}

CEq* TexReader::numberedDecoration(EQTEMP kind, int shape, CEq* body) {
    // A number outside the shapes is refused before the cast, and the body is freed because the
    // caller has already given it up.
    if (shape < 0 || shape >= static_cast<int>(EQV_COUNT)) {
        dispose(body);
        return nullptr;
    }
    return decoration(kind, static_cast<EQVARIABLE>(shape), 0, body);
}

CEq* TexReader::buildRelation(CEq* top, CEq* base) {
    CEq* t = eq_make_buildrel();
    if (!t) {
        dispose(top);
        dispose(base);
        return nullptr;
    }
    // The base sits in slot 0 and the part above it in slot 1, the reverse of the argument order.
    fillSlot(slot(t, 0), makeBox(base));
    fillSlot(slot(t, 1), makeBox(top));
    return t;
}

CEq* TexReader::phantom(EQTYPE kind, CEq* body) {
    CEq* n = eq_create_node();
    n->m_Type = kind;
    // The content hangs from m_Phantom, not from the child list, so its parent link must be set by
    // hand.
    n->m_Phantom = makeBox(body);
    n->m_Phantom->m_Parent = n;
    return n;
}

CEq* TexReader::parenMatrix(CEq* group) {
    CEq* m = buildMatrix(group, false);
    if (!m) return nullptr;
    CEq* t = eq_make_left_right(EQV_LPAREN, EQV_RPAREN);
    if (!t) {
        // Nothing holds the finished matrix yet, so it has to be freed when the parentheses fail.
        eq_dispose_all(m);
        return nullptr;
    }
    fillSlot(slot(t, 0), m);
    return t;
}

// The number is a shape for a negation and a value from 0 to 36 for a box; the slot kinds ignore
// it. An invalid number leaves t null, so a box numbered 37 frees the body and returns null.
CEq* TexReader::boxTemplate(EQTEMP kind, int number, CEq* body) {
    CEq* t = nullptr;
    switch (kind) {
    case EQTEMP_NEGATE:
        t = number >= 0 && number < static_cast<int>(EQV_COUNT) ? eq_make_negate(static_cast<EQVARIABLE>(number))
                                                                : nullptr;
        break;
    case EQTEMP_BOX: t = number >= 0 && number <= 36 ? eq_make_box(number) : nullptr; break;
    case EQTEMP_SLOT_FULL: t = eq_make_slot_full(); break;
    case EQTEMP_SLOT_SYMBOL: t = eq_make_slot_symbol(); break;
    default: break;
    }
    return filled(t, {body});
}

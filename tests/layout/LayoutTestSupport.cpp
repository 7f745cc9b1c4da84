/*
 * Builds equation trees by hand or at random, edits them, and checks a layout kept up to date
 * piece by piece against a full one. A tree holds its children twice, as sibling links and as an
 * index, so helpers that change the links also extend the index or call reindex. RandomTree
 * carries the generator that makeTemplate, its own methods and randomEdit draw from, so the order
 * of the draws decides the tree. The intended cycle is fill, lay out, randomEdit, mark the
 * returned node, lay out again, then compareWithFresh, which clones the tree, lays out the clone
 * and returns the first difference geometryDiff meets.
 */
#include "LayoutTestSupport.h"

#include <map>
#include <sstream>

#include "layout/LayoutNode.h"
#include "model/NodeFactory.h"
#include "model/SymbolTable.h"
#include "model/TemplateBuilders.h"

namespace lt {

// Sets the size straight on the node without going through the layout, so nothing is marked for
// recalculation here.
CEq* box(EQSIZE size) {
    CEq* b = eq_create_node_box(0);
    b->m_Size = size;
    return b;
}

// The code is cut to 16 bits: 0x10041 would become 0x0041.
CEq* ch(unsigned code) { return eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>(code)); }

// A name the symbol table does not know gives row 0 instead of a failure, so a misspelt name still
// yields a node, just not the one asked for.
CEq* sym(const char* name) {
    int row = qn_model::eq_symbol_find(name);
    return eq_create_node_char(EQCHAR_SYMBOL, static_cast<unsigned short>(row < 0 ? 0 : row));
}

// Links the child and adds it to the parent's index in one step, at the end of both. Code that
// splices links by hand, as randomEdit does, has to call reindex afterwards instead.
void append(CEq* parent, CEq* child) {
    eq_append_child(parent, child);
    parent->m_Array.Add(child);
}

// Goes through unsigned char so that a byte above 127 is not sign-extended on its way to a
// character code: 0xE9 stays 233. An empty text leaves the box as it was.
void appendText(CEq* b, const char* text) {
    for (const char* p = text; *p; ++p) append(b, ch(static_cast<unsigned char>(*p)));
}

// Works from the sibling links, which are taken as the truth, and resets the index of one node
// before going down to its children. Null is accepted.
void reindex(CEq* n) {
    if (!n) return;
    CEqn::eq_reset_array(n);
    for (CEq* c = n->m_Child; c; c = c->m_Next) reindex(c);
    // A phantom's content hangs on m_Phantom and not in the child list, so the loop above does not
    // reach it.
    if ((n->m_Type == EQ_VPHANTOM || n->m_Type == EQ_HPHANTOM) && n->m_Phantom) reindex(n->m_Phantom);
}

namespace {

// The list must not be empty, because size() - 1 would wrap to a huge upper bound. Both bounds are
// inclusive, so a list of 4 draws an offset from 0 to 3. Callers that pass a braced list name T
// themselves, since it can't be deduced alongside the braces there.
template <class T>
T pick(std::mt19937& rng, std::initializer_list<T> v) {
    std::uniform_int_distribution<size_t> d(0, v.size() - 1);
    return *(v.begin() + d(rng));
}
// Both ends are included: rnd(rng, 0, 1) is a coin toss, and rnd(rng, 0, 99) is a percentage roll.
int rnd(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Codes are grouped by the builders that take them: kDelims feeds kinds 0 to 2, kHoriz feeds 3, 4,
// 45 and 46, and kArrows feeds 40 to 44 and the default kind. A code added here changes what a
// given seed produces, because the range of the draw changes with the list's length.
const std::initializer_list<unsigned> kDelims = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                 14, 22, 24, 57, 33, 34, 39, 40, 63, 64, 21};
const std::initializer_list<unsigned> kHoriz = {15, 16, 17, 18, 19, 20, 23, 25, 58, 77, 78, 83, 86, 90, 41, 42, 82};
const std::initializer_list<unsigned> kArrows = {29, 30, 31, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54};

} // namespace

// The kind picks the builder, and further draws pick its parameters, so kinds differ in how many
// random numbers they use. Adding or removing a draw in one case therefore shifts everything
// generated after it from the same seed. Slots are left for the caller to fill, as randomItem
// does.
CEq* makeTemplate(unsigned kind, std::mt19937& rng) {
    CEq* t = nullptr;
    switch (kind) {
    case 0: t = eq_make_left_right(pick(rng, kDelims), pick(rng, kDelims)); break;
    case 1: t = eq_make_left(pick(rng, kDelims)); break;
    case 2: t = eq_make_right(pick(rng, kDelims)); break;
    case 3: t = eq_make_upper_horizontal(pick(rng, kHoriz), 0); break;
    case 4: t = eq_make_lower_horizontal(pick(rng, kHoriz), 0); break;
    case 5: t = eq_make_mid(pick<unsigned>(rng, {22, 24, 57, 21})); break;
    case 6: t = eq_make_vertical_fraction(pick<unsigned>(rng, {23, 25, 58})); break;
    case 7: t = eq_make_script_vertical_fraction(); break;
    case 8: t = eq_make_diagonal_fraction(); break;
    case 9: t = eq_make_script_diagonal_fraction(); break;
    case 10: t = eq_make_slash_fraction(); break;
    case 11: t = eq_make_sqrt(); break;
    case 12: t = eq_make_root_of(); break;
    case 13: t = eq_make_division(); break;
    case 14: t = eq_make_division_quotient(); break;
    case 15: t = eq_make_subscript_superscript(); break;
    case 16: t = eq_make_subscript(); break;
    case 17: t = eq_make_superscript(); break;
    case 18: t = eq_make_lsubscript_lsuperscript(); break;
    case 19: t = eq_make_lsubscript(); break;
    case 20: t = eq_make_lsuperscript(); break;
    case 21: t = eq_make_under_over_script(); break;
    case 22: t = eq_make_under_script(); break;
    case 23: t = eq_make_over_script(); break;
    case 24: t = eq_make_op_sub_super(); break;
    case 25: t = eq_make_op_sub(); break;
    case 26: t = eq_make_op_super(); break;
    case 27: t = eq_make_op_under_over(); break;
    case 28: t = eq_make_op_under(); break;
    case 29: t = eq_make_op_over(); break;
    case 30: t = eq_make_int_box(rnd(rng, 0, 1), static_cast<EQINTEGRAL>(rnd(rng, 0, 3)), rnd(rng, 1, 3)); break;
    case 31: t = eq_make_int_sub_box(rnd(rng, 0, 1), 0, rnd(rng, 1, 3)); break;
    case 32: t = eq_make_int_sub_super_box(rnd(rng, 0, 1), 0, rnd(rng, 1, 2)); break;
    case 33: t = eq_make_int_under_box(rnd(rng, 0, 1), 1, 1); break;
    case 34: t = eq_make_int_under_over_box(rnd(rng, 0, 1), 0, 1); break;
    case 35: t = eq_make_op_box(qn_model::eq_symbol_find("\\sum"), 1); break;
    case 36: t = eq_make_op_sub_box(qn_model::eq_symbol_find("\\prod"), 1); break;
    case 37: t = eq_make_op_sub_super_box(qn_model::eq_symbol_find("\\sum"), rnd(rng, 1, 2)); break;
    case 38: t = eq_make_op_under_box(qn_model::eq_symbol_find("\\sum"), 1); break;
    case 39: t = eq_make_op_under_over_box(qn_model::eq_symbol_find("\\prod"), 1); break;
    case 40: t = eq_make_longarrow_under_over_box(pick(rng, kArrows)); break;
    case 41: t = eq_make_longarrow_under_box(pick(rng, kArrows)); break;
    case 42: t = eq_make_longarrow_over_box(pick(rng, kArrows)); break;
    case 43: t = eq_make_underarrow(pick(rng, kArrows)); break;
    case 44: t = eq_make_overarrow(pick(rng, kArrows)); break;
    case 45: t = eq_make_under(pick(rng, kHoriz), 0); break;
    case 46: t = eq_make_over(pick(rng, kHoriz), 0); break;
    case 47: {
        // Both counts are at least 1, so the cell grid is never empty and the last column and row
        // numbers used below are at least 0.
        int cols = rnd(rng, 1, 3), rows = rnd(rng, 1, 3);
        t = eq_make_matrix(cols, rows, static_cast<EQALIGN_H>(rnd(rng, 0, 6)), static_cast<EQALIGN_V>(rnd(rng, 0, 2)));
        MATRIX_INFO* mi = t->GetMatrixInfo();
        mi->m_EqualWidth = static_cast<uint8_t>(rnd(rng, 0, 1));
        // Rules are drawn just between rows, never after the last one: with rows = 3, i takes 0
        // and 1, and with rows = 1 the loop does not run. The loop over the columns works the same
        // way, and geometryDiff compares exactly these inner positions.
        for (int i = 0; i + 1 < rows; ++i)
            if (rnd(rng, 0, 1)) {
                // The rule runs over the whole width, from column 0 to column cols - 1. Its node
                // is held by the matrix info and not by the child list, so cloneTree and
                // geometryDiff have to handle it on their own.
                mi->m_RowLine.Edit(i) = MATRIX_LINE{0, static_cast<int16_t>(cols - 1), eq_create_node_variable(23, 0)};
            }
        for (int j = 0; j + 1 < cols; ++j)
            if (rnd(rng, 0, 1)) {
                mi->m_ColLine.Edit(j) = MATRIX_LINE{0, static_cast<int16_t>(rows - 1), eq_create_node_variable(22, 0)};
            }
        break;
    }
    case 48: t = eq_make_temp_left_accent(static_cast<ACCENT>(rnd(rng, 0, 29))); break;
    case 49: t = eq_make_temp_upper_accent(static_cast<ACCENT>(rnd(rng, 0, 29))); break;
    case 50: t = eq_make_temp_right_accent(static_cast<ACCENT>(rnd(rng, 0, 29))); break;
    case 51: {
        // Put together by hand: the template's one child is an aligned box that holds one to three
        // empty lines. Using append at both levels keeps the indexes in step with the links.
        t = eq_create_node_template(51);
        CEq* mb = eq_create_node_align_box(static_cast<EQALIGN_H>(rnd(rng, 0, 6)), 0);
        int lines = rnd(rng, 1, 3);
        for (int i = 0; i < lines; ++i) append(mb, box());
        append(t, mb);
        break;
    }
    case 52: t = eq_make_buildrel(); break;
    case 53:
        // The lookup gives a negative row for an unknown name, which would turn into a huge number
        // as unsigned, hence the fall back to row 0.
        t = eq_make_wide(static_cast<unsigned>(
            qn_model::eq_symbol_find("\\widehat") >= 0 ? qn_model::eq_symbol_find("\\widehat") : 0));
        break;
    case 54: t = eq_make_rdivision(); break;
    case 55: t = eq_make_rdivision_quotient(); break;
    case 56: t = eq_make_negate(pick<unsigned>(rng, {21, 22, 23, 24, 25, 36, 37, 5})); break;
    case 57: t = eq_make_box(rnd(rng, 0, 36)); break;
    case 58: t = eq_make_slot_full(); break;
    case 59: t = eq_make_slot_symbol(); break;
    case 60: t = eq_make_angle_division(pick<unsigned>(rng, {55, 56})); break;
    case 61: t = eq_make_rsqrt(); break;
    case 62: t = eq_make_rroot_of(); break;
    // Takes 63, the highest kind randomItem draws, and also any larger number.
    default: t = eq_make_centerarrow(pick(rng, kArrows)); break;
    }
    if (t) {
        // One time in seven the alignment is replaced by a random 0 to 6; otherwise the builder's
        // own value stays. The second draw happens only in the first case.
        t->m_TempAlign = static_cast<uint32_t>(rnd(rng, 0, 6) == 0 ? rnd(rng, 0, 6) : t->m_TempAlign);
        // Builders may have made links without index entries, so the whole subtree is indexed here
        // before it is handed out.
        reindex(t);
    }
    return t;
}

// Copies what the layout reads but not what it produces: rectangles, frames and baselines are left
// out, so a comparison cannot pass merely because old results came along. The clone has no parent
// or siblings until the caller attaches it. Any new node field that affects layout must be added
// here, or compareWithFresh will report differences that are not layout errors.
CEq* cloneTree(CEq* n) {
    if (!n) return nullptr;
    CEq* c = eq_create_node();
    c->m_Type = n->m_Type;
    c->m_Style = n->m_Style;
    c->m_Size = n->m_Size;
    c->m_Relation = n->m_Relation;
    c->m_Color = n->m_Color;
    c->m_BkColor = n->m_BkColor;
    c->m_Code = n->m_Code;
    c->m_SubType = n->m_SubType;
    c->CopyLineSpacing(*n);
    c->m_AlignH = n->m_AlignH;
    c->m_AlignV = n->m_AlignV;
    c->m_TempParam = n->m_TempParam;
    c->m_TempAlign = n->m_TempAlign;
    c->m_FuncIdx = n->m_FuncIdx;
    c->m_Accent = n->m_Accent;
    c->m_ShapeStyle = n->m_ShapeStyle;
    c->m_Count = n->m_Count;
    c->m_IntCount = n->m_IntCount;
    c->m_CharInfo.name = n->m_CharInfo.name;
    c->m_CharInfo.face = n->m_CharInfo.face;
    c->m_CharInfo.size = n->m_CharInfo.size;
    // Bits 8 to 11 are dropped and the clone is flagged as added and due for recalculation, so
    // that it does not inherit the original's progress through the layout.
    c->m_Flags = (n->m_Flags & ~0xF00u) | EQF_ADDED | EQF_RECALC;
    // Each child is cloned in full before it is attached, and append keeps the clone's index
    // matching its links.
    for (CEq* k = n->m_Child; k; k = k->m_Next) append(c, cloneTree(k));
    if (n->m_Type == EQ_CHAR) {
        // Accents sit on two kinds of list at once: one through m_NextAccent that starts at
        // m_First, and one per position through m_Next. The first pass clones along m_NextAccent
        // and records original and clone in the map; the second rebuilds the position lists from
        // the map. Cloning both separately would give two copies of one accent.
        std::map<CEq*, CEq*> map;
        CEq* prevClone = nullptr;
        for (CEq* a = n->GetAccentInfo().m_First; a; a = a->m_NextAccent) {
            CEq* ac = cloneTree(a);
            ac->m_Parent = c;
            map[a] = ac;
            if (prevClone)
                prevClone->m_NextAccent = ac;
            else
                c->EditAccentInfo().m_First = ac;
            prevClone = ac;
        }
        // Rebuilds one position list in the original's order and returns its new head, or null for
        // an empty list. The m_Prev links are set anew too, since cloneTree leaves siblings unset.
        auto chain = [&](CEq* head) -> CEq* {
            CEq* first = nullptr;
            CEq* prev = nullptr;
            for (CEq* a = head; a; a = a->m_Next) {
                CEq* ac = map[a];
                // The lookup makes a null entry for an accent that was not on the m_NextAccent
                // list; such an accent is left out of the clone's list.
                if (!ac) continue;
                ac->m_Prev = prev;
                if (prev)
                    prev->m_Next = ac;
                else
                    first = ac;
                prev = ac;
            }
            return first;
        };
        c->EditAccentInfo().m_Left = chain(n->GetAccentInfo().m_Left);
        c->EditAccentInfo().m_Right = chain(n->GetAccentInfo().m_Right);
        c->EditAccentInfo().m_Upper = chain(n->GetAccentInfo().m_Upper);
        c->EditAccentInfo().m_Lower = chain(n->GetAccentInfo().m_Lower);
        c->EditAccentInfo().m_Through = chain(n->GetAccentInfo().m_Through);
    }
    if ((n->m_Type == EQ_VPHANTOM || n->m_Type == EQ_HPHANTOM) && n->m_Phantom) {
        c->m_Phantom = cloneTree(n->m_Phantom);
        // The content is not a child, so append is not used and the parent link has to be set by
        // hand.
        c->m_Phantom->m_Parent = c;
    }
    if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_MATRIX && n->HasMatrixInfo()) {
        MATRIX_INFO* a = n->GetMatrixInfo();
        // The assignment copies the line pointers as well, so for a moment both matrices refer to
        // the same line nodes. The loop then gives the clone nodes of its own; without it, laying
        // out or disposing of the clone could touch the original's lines.
        MATRIX_INFO* b = c->GetMatrixInfo();
        *b = *a;
        for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
            if (a->m_RowLine[i].m_Line) b->m_RowLine.Edit(i).m_Line = cloneTree(a->m_RowLine[i].m_Line);
            if (a->m_ColLine[i].m_Line) b->m_ColLine.Edit(i).m_Line = cloneTree(a->m_ColLine[i].m_Line);
        }
    }
    return c;
}

static std::string rectText(const HRect& r) {
    std::ostringstream o;
    o << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    return o.str();
}

// Walks both trees in step, depth first, and stops at the first mismatch, so a parent's wrong
// rectangle is reported ahead of the child that may have caused it. Two null nodes count as equal.
// The path names child positions from 0: the third child of the root appears as "root/2(type)",
// with ":subtype" added for a template.
std::string geometryDiff(CEq* a, CEq* b, const std::string& path) {
    if (!a || !b) return (a == b) ? "" : path + ": one side missing";
    // Kinds are compared first because the later branches read both nodes according to the kind of
    // a alone.
    if (a->m_Type != b->m_Type) return path + ": kinds differ";
    // Sizes and flags go into the message as hints; they are not compared. The "children" value is
    // 1 or 0 for whether a has any child, not a count.
    if (!(a->m_Rect == b->m_Rect))
        return path + ": rect " + rectText(a->m_Rect) + " vs " + rectText(b->m_Rect) + " sizes " +
               std::to_string(a->m_Size) + "/" + std::to_string(b->m_Size) + " children " +
               std::to_string(a->m_Child != nullptr) + " flags " + std::to_string(a->m_Flags) + "/" +
               std::to_string(b->m_Flags);
    if (!(a->m_Frame == b->m_Frame)) return path + ": frame " + rectText(a->m_Frame) + " vs " + rectText(b->m_Frame);
    if (a->m_Baseline != b->m_Baseline)
        return path + ": baseline " + std::to_string(a->m_Baseline) + " vs " + std::to_string(b->m_Baseline);
    int i = 0;
    CEq *x = a->m_Child, *y = b->m_Child;
    for (; x && y; x = x->m_Next, y = y->m_Next, ++i) {
        std::string d = geometryDiff(x, y,
                                     path + "/" + std::to_string(i) + "(" + std::to_string(x->m_Type) +
                                         (x->m_Type == EQ_TEMPLATE ? ":" + std::to_string(x->m_SubType) : "") + ")");
        if (!d.empty()) return d;
    }
    // The loop ends when either list runs out, so a node left over on one side means the counts
    // differ.
    if (x || y) return path + ": child counts differ";
    if (a->m_Type == EQ_CHAR) {
        CEq *p = a->GetAccentInfo().m_First, *q = b->GetAccentInfo().m_First;
        for (int k = 0; p && q; p = p->m_NextAccent, q = q->m_NextAccent, ++k) {
            std::string d = geometryDiff(p, q, path + "/accent" + std::to_string(k));
            if (!d.empty()) return d;
        }
    }
    if ((a->m_Type == EQ_VPHANTOM || a->m_Type == EQ_HPHANTOM))
        return geometryDiff(a->m_Phantom, b->m_Phantom, path + "/phantom");
    if (a->m_Type == EQ_TEMPLATE && a->m_SubType == EQTEMP_MATRIX && a->HasMatrixInfo()) {
        MATRIX_INFO* m = a->GetMatrixInfo();
        MATRIX_INFO* n = b->GetMatrixInfo();
        // With m_Rows = 3, positions 0 and 1 are compared. A rule absent on both sides gives two
        // nulls, which pass as equal.
        for (int k = 0; k + 1 < m->m_Rows; ++k) {
            std::string d = geometryDiff(m->m_RowLine[k].m_Line, n->m_RowLine[k].m_Line, path + "/rowline");
            if (!d.empty()) return d;
        }
        for (int k = 0; k + 1 < m->m_Columns; ++k) {
            std::string d = geometryDiff(m->m_ColLine[k].m_Line, n->m_ColLine[k].m_Line, path + "/colline");
            if (!d.empty()) return d;
        }
    }
    return "";
}

// ---- random trees ----

CEq* RandomTree::randomLeaf() {
    ++nodes;
    int r = rnd(rng, 0, 99);
    if (r < 45) {
        static const char kText[] = "abcdefghijklmnopqrstuvwxyzABCDEFLPTVYZxyz0123456789+-=*,.:;()[]|<>fj sin cos lim";
        // sizeof counts the closing zero byte, so the last valid index is sizeof - 2. The blanks
        // in the text can be drawn too, and repeated letters such as x come up more often.
        return ch(static_cast<unsigned char>(kText[rnd(rng, 0, static_cast<int>(sizeof kText) - 2)]));
    }
    if (r < 65) {
        static const char* kSyms[] = {"\\alpha", "\\beta",  "\\Omega",   "\\plus",       "\\minus", "\\equal", "\\leq",
                                      "\\times", "\\infty", "\\partial", "\\rightarrow", "\\pm",    "\\cdots"};
        // The upper bound is the last index of the 13 names and has to follow the list if it
        // changes.
        return sym(kSyms[rnd(rng, 0, 12)]);
    }
    if (r < 75) return eq_make_space(static_cast<char>(rnd(rng, 0, 39)));
    if (r < 78) return eq_make_mathstruct();
    if (r < 80) return eq_make_mathstruct_ascent();
    if (r < 82) return eq_make_mathstruct_descent();
    if (r < 85) return eq_make_mathstruct_horizontal(static_cast<MATH_STRUCT>(rnd(rng, 0, 8)));
    if (r < 88) return eq_make_align();
    if (r < 91) {
        // One to three accents are put on the same letter, with kind and side drawn separately, so
        // several can pile up on one side.
        CEq* c = ch(static_cast<unsigned>(rnd(rng, 'a', 'z')));
        int na = rnd(rng, 1, 3);
        for (int i = 0; i < na; ++i) {
            ACCENT a = static_cast<ACCENT>(rnd(rng, 0, 29));
            switch (rnd(rng, 0, 3)) {
            case 0: eq_make_left_accent(c, a); break;
            case 1: eq_make_right_accent(c, a); break;
            case 2: eq_make_upper_accent(c, a); break;
            default: eq_make_through_accent(c, a); break;
            }
        }
        return c;
    }
    if (r < 94) {
        CEq* n = eq_create_node_char(EQCHAR_TWOBYTE, static_cast<unsigned short>(0x8260 + rnd(rng, 0, 20)));
        return n;
    }
    if (r < 97) {
        // A phantom with a little content of its own.
        CEq* ph = eq_create_node();
        ph->m_Type = rnd(rng, 0, 1) ? EQ_VPHANTOM : EQ_HPHANTOM;
        CEq* content = box();
        appendText(content, rnd(rng, 0, 1) ? "ab" : "x");
        // Content is tied to the phantom by m_Phantom and its parent link, without entering the
        // child list. That is why the tree walks here look at m_Phantom separately.
        content->m_Parent = ph;
        ph->m_Phantom = content;
        reindex(content);
        return ph;
    }
    CEq* n = ch(static_cast<unsigned>(rnd(rng, 'a', 'z')));
    n->m_Style = static_cast<EQSTYLE>(pick<int>(rng, {1, 2, 5, 7, 33, 35, 37}));
    n->m_Flags |= EQF_STYLE;
    return n;
}

// With depth left, 30 in 100 items are templates; at depth 0 or below the result is a leaf, which
// ends the recursion. The nodes counter goes up for templates and leaves, not for the boxes
// between them.
CEq* RandomTree::randomItem(int depth) {
    if (depth > 0 && rnd(rng, 0, 99) < 30) {
        CEq* t = makeTemplate(static_cast<unsigned>(rnd(rng, 0, 63)), rng);
        if (!t) return randomLeaf();
        ++nodes;
        // The slots are gathered before any is filled. Boxes that fill adds deeper down are
        // therefore not filled a second time at this level.
        std::vector<CEq*> slots;
        collectBoxes(t, slots);
        for (CEq* s : slots)
            if (s != t) fill(s, rnd(rng, 0, 4), depth - 1);
        reindex(t);
        return t;
    }
    return randomLeaf();
}

// Appends exactly n items, and none when n is 0 or less. Afterwards, one time in twenty, a box
// directly inside a template is turned into a multi-line box with one or two more lines.
void RandomTree::fill(CEq* b, int n, int depth) {
    for (int i = 0; i < n; ++i) append(b, randomItem(depth));
    if (b->m_Parent && b->m_Parent->m_Type == EQ_TEMPLATE && rnd(rng, 0, 19) == 0) {
        CEq* mb = eq_make_multibox(b);
        for (int i = rnd(rng, 1, 2); i > 0; --i) {
            CEq* line = box(b->m_Size);
            // The line is filled before it is attached. A depth of -1 can arise here and is
            // harmless to the recursion, as randomItem tests for depth > 0.
            fill(line, rnd(rng, 0, 3), depth - 1);
            append(mb, line);
        }
        // Indexing starts at the parent because the box's place there has been reworked as well as
        // its content.
        reindex(mb->m_Parent);
    }
}

// Adds to out without clearing it, parents ahead of the boxes inside them. Accents and matrix
// rules are not visited.
void collectBoxes(CEq* n, std::vector<CEq*>& out) {
    if (!n) return;
    if (n->m_Type == EQ_BOX) out.push_back(n);
    for (CEq* c = n->m_Child; c; c = c->m_Next) collectBoxes(c, out);
    if ((n->m_Type == EQ_VPHANTOM || n->m_Type == EQ_HPHANTOM) && n->m_Phantom) collectBoxes(n->m_Phantom, out);
}

// The tree must contain at least one box, or there is nothing to choose from. The links and the
// index are consistent on return, but the layout is not updated: the caller marks the returned
// node and runs it. With children present, the shares are 45 insert, 25 delete, 12 size, 10 style
// and 8 align or touch.
CEq* randomEdit(CEqLayout& lay, RandomTree& r, CEq* root, std::string& what) {
    std::vector<CEq*> boxes;
    collectBoxes(root, boxes);
    CEq* b = boxes[static_cast<size_t>(rnd(r.rng, 0, static_cast<int>(boxes.size()) - 1))];
    std::vector<CEq*> kids;
    for (CEq* c = b->m_Child; c; c = c->m_Next) kids.push_back(c);
    int op = rnd(r.rng, 0, 99);
    // An empty box has nothing to delete or change, so any roll leads to an insertion there.
    if (op < 45 || kids.empty()) {
        // Insert a new item at a random place.
        CEq* item = r.randomItem(1);
        // There is one more place than there are children: with 3 children, 0 to 2 mean before
        // that child and 3 means at the end.
        size_t at = static_cast<size_t>(rnd(r.rng, 0, static_cast<int>(kids.size())));
        item->m_Parent = b;
        if (at == kids.size()) {
            item->m_Prev = kids.empty() ? nullptr : kids.back();
            if (item->m_Prev)
                item->m_Prev->m_Next = item;
            else
                b->m_Child = item;
            item->m_Next = nullptr;
        } else {
            CEq* before = kids[at];
            item->m_Next = before;
            item->m_Prev = before->m_Prev;
            if (before->m_Prev)
                before->m_Prev->m_Next = item;
            else
                b->m_Child = item;
            before->m_Prev = item;
        }
        reindex(b);
        what = "insert";
        return item;
    }
    CEq* victim = kids[static_cast<size_t>(rnd(r.rng, 0, static_cast<int>(kids.size()) - 1))];
    if (op < 70) {
        CEq* next = victim->m_Next;
        CEq* prev = victim->m_Prev;
        if (prev)
            prev->m_Next = next;
        else
            b->m_Child = next;
        if (next) next->m_Prev = prev;
        // The victim is cut off on both sides before it is disposed of, so no link leads from it
        // back into the tree that stays.
        victim->m_Next = victim->m_Prev = nullptr;
        victim->m_Parent = nullptr;
        eq_dispose_all(victim);
        reindex(b);
        what = "delete";
        // The deleted node can't be marked, so a neighbour stands in for it, the following one
        // first, and the box itself once it is empty.
        if (next) return next;
        if (prev) return prev;
        return b;
    }
    if (op < 82) {
        EQSIZE sizes[] = {0, 1, 2, 3, 4, 10};
        lay.set_default(sizes[rnd(r.rng, 0, 5)], victim);
        what = "size";
        return victim;
    }
    if (op < 92) {
        victim->m_Style = static_cast<EQSTYLE>(pick<int>(r.rng, {0, 1, 2, 3, 5, 6, 7, 10, 33, 36}));
        victim->m_Flags |= EQF_STYLE;
        what = "style";
        return victim;
    }
    // Alignment is changed just for templates; for other nodes the last 8 rolls change nothing and
    // return the node, which tests that a needless recalculation leaves the geometry alone.
    if (victim->m_Type == EQ_TEMPLATE) {
        victim->m_TempAlign = static_cast<uint32_t>(rnd(r.rng, 0, 6));
        victim->m_TempParam = static_cast<int16_t>(rnd(r.rng, -3, 3));
        what = "align";
        return victim;
    }
    what = "touch";
    return victim;
}

} // namespace lt

namespace lt {
// The clone is laid out with the same equation, so both sides share its settings, while the tree
// under test is only read. The difference is held as text before the clone is disposed of.
std::string compareWithFresh(CEqn& eqn, CEq* root) {
    CEq* copy = cloneTree(root);
    CEqLayout(eqn).eq_calc_all(copy);
    std::string d = geometryDiff(root, copy);
    eq_dispose_all(copy);
    return d;
}

// Gives one line per node, indented two blanks per level. Flags are in hexadecimal here but
// decimal in geometryDiff, so 256 there reads 100 here. Just the child list is followed: accents,
// phantom contents and matrix rules do not appear.
std::string dumpTree(CEq* n, int depth) {
    if (!n) return "";
    std::ostringstream o;
    o << std::string(static_cast<size_t>(depth * 2), ' ') << "type " << n->m_Type << " sub " << n->m_SubType << " code "
      << n->m_Code << " size " << n->m_Size << " style " << n->m_Style << " rect " << rectText(n->m_Rect) << " frame "
      << rectText(n->m_Frame) << " bl " << n->m_Baseline << " flags " << std::hex << n->m_Flags << std::dec << "\n";
    for (CEq* c = n->m_Child; c; c = c->m_Next) o << dumpTree(c, depth + 1);
    return o.str();
}
} // namespace lt

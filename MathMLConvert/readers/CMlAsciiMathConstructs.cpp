// The AsciiMath reader's constructs: one token record into elements.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlInformation.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/MlMathMLText.h"
#include "MathMLConvert/readers/CMlAsciiMath.h"
#include "foundation/FunctionNames.h"
#include "MathMLConvert/readers/CMlReaderLimits.h"
#include "foundation/TextConvert.h"
#include "MathMLConvert/readers/MlReaderKinds.h"
#include "foundation/EquationKinds.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace mlreaders;

namespace {

// Whether the brackets `open` and `close` pair up in text[begin, end) (a
// bar pairs with a bar).
bool BracketsBalance(const std::string& text, size_t begin, size_t end, char open, char close) {
    // Depth counts the brackets still open. It must never go below zero and must end at zero, so
    // text without either bracket balances too.
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        if (open == close) {
            // Two equal marks cannot show which one opens, so only parity counts: "|a|" takes
            // depth to 1 and back to 0, while "|a|b|" ends at 1 and fails.
            if (text[i] == open) depth ^= 1;
        } else if (text[i] == open) {
            ++depth;
        } else if (text[i] == close && --depth < 0) {
            // Stopping here rejects ")(", whose count would otherwise return to zero at the end.
            return false;
        }
    }
    return depth == 0;
}

// A bracket alone at one end of the text between an invisible pair, apart
// from the rest and unmatched in it ("{: (df)/(dx) | :}"): the AsciiMath
// export's fence with a bracket on one side only.  Gives the bracket, which
// side it is on and the rest.
bool LoneBracketInside(const std::string& text, size_t begin, size_t end, std::string& bracket, bool& right,
                       size_t& restBegin, size_t& restEnd) {
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    // With the outer spaces gone, three characters are the least that can hold a bracket, a space
    // and some content. The limit also keeps text[end - 2] and text[begin + 1] within the range
    // and makes the rest non-empty.
    if (end - begin < 3) return false;
    static constexpr char kPairs[][2] = {{'(', ')'}, {'[', ']'}, {'|', '|'}};
    for (const auto& pair : kPairs) {
        // In "(df)/(dx) |" the last character is a bar with a space before it, and no bar stands
        // earlier, so the bar is alone and the rest is "(df)/(dx)". In "| x |" the text before the
        // last bar holds one bar, the count stays odd, and the pair is left as it is.
        if (text[end - 1] == pair[1] && text[end - 2] == ' ' && BracketsBalance(text, begin, end - 1, pair[0], pair[1])) {
            bracket.assign(1, pair[1]);
            right = true;
            // The offsets stay positions in the whole text, not in the trimmed piece, so the
            // caller can use them as a span of the line.
            restBegin = begin;
            restEnd = end - 2;
            return true;
        }
        // The mirror case looks only at what follows the bracket. In "( a ) b" the later ")" takes
        // the depth below zero, so the opening one is not alone.
        if (text[begin] == pair[0] && text[begin + 1] == ' ' && BracketsBalance(text, begin + 1, end, pair[0], pair[1])) {
            bracket.assign(1, pair[0]);
            right = false;
            restBegin = begin + 2;
            restEnd = end;
            return true;
        }
    }
    return false;
}

constexpr const char* kIgnored = "The Command was ignored";

// Template kinds, fence, accent, space and arrow kinds the reader builds.
enum : int {
    // Stands in place of a template number when the accent belongs to one single character;
    // ReadAccentUpper chooses between this and the wide template.
    kAccentEmbellish = -1,
    kShapeBar = 23,
    kSpaceQuad = 6,
    kSpaceQquad = 14,
};

// One row of the lookup tables below: the AsciiMath spelling and the number handed to the
// element's constructor. The names view string literals, so a row owns no memory.
struct NamedKind {
    std::string_view name;
    int kind;
};

// Two spellings may share a number, as "langle" and "(:" both give 9. The last two rows fill the
// array up to its declared size, and kindOf passes over them because their name is empty.
constexpr std::array<NamedKind, 27> kFenceKinds = {{
    {"(", 3},          {")", 4},         {"[", 5},         {"]", 6},         {"{", 7},         {"}", 8},
    {"langle", 9},     {"(:", 9},        {"rangle", 10},   {":)", 10},       {"lfloor", 11},   {"|__", 11},
    {"rfloor", 12},    {"__|", 12},      {"lceiling", 13}, {"|~", 13},       {"rceiling", 14}, {"~|", 14},
    {"|", 22},         {"ulcorner", 63}, {"urcorner", 64}, {"llcorner", 65}, {"lrcorner", 66}, {"ullcorner", 67},
    {"ulrcorner", 68}, {"", -1},         {"", -1},
}};

constexpr std::array<NamedKind, 7> kAccentKinds = {{
    {"bar", 2},
    {"tilde", 4},
    {"vec", 3},
    {"dot", 8},
    {"ddot", 9},
    {"dddot", 10},
    {"hat", 12},
}};

// The third name is a backslash followed by a space. ReadSpace also falls back to the thin space
// for a name that is not listed.
constexpr std::array<NamedKind, 3> kSpaceKinds = {{{"quad", kSpaceQuad}, {"qquad", kSpaceQquad}, {"\\ ", kSpaceThin}}};

// Only these names turn a "stackrel" into a stretched arrow; ReadLongArrow sets the first part
// over any other base as a script.
constexpr std::array<NamedKind, 3> kArrowKinds = {{{"larr", 29}, {"rarr", 30}, {"harr", 31}}};

// Scans the rows in order and gives the first exact match, or `none`. The default of -1 cannot be
// mistaken for a hit, since the named rows of all the tables hold positive numbers.
template <size_t N>
int kindOf(const std::array<NamedKind, N>& table, std::string_view name, int none = -1) {
    for (const NamedKind& row : table)
        if (!row.name.empty() && row.name == name) return row.kind;
    return none;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text must leave here, because substr throws when its start is npos. Otherwise " red "
    // has its first letter at 1 and its last at 3, which gives a length of 3.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

namespace {

// Operator words whose scripts stand under and over them.
bool IsLimitWord(const std::string& word) { return word == "lim" || word == "Lim" || word == "min" || word == "max"; }

} // namespace

// Gives the number of integral signs to draw. The count written in the source wins only when it is
// above one and the target platform and version accept it for this integral kind; otherwise the
// table row's own count stands.
int CMlAsciiMath::SignCount(const Record& sign, const st_convertintegraldata& row) const {
    // "int int" is the double integral where the target has it.
    if (sign.signs > 1 &&
        CMlEntities::CanImportIntegralData(row.iIntegralKind, sign.signs, m_stParam.iPlatform, m_stParam.iVersion))
        return sign.signs;
    return row.iSignCount;
}

// Puts the argument into a fence chosen by the record's name. The fence joins the parent before
// the argument is read, so a failed read leaves it in the tree instead of losing the pointer; the
// other readers here keep the same order.
bool CMlAsciiMath::ReadNorm(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    // The fence each word puts around its argument: double bars, bars, floor
    // and ceiling brackets.
    struct FenceWord {
        std::string_view word;
        int left, right;
    };
    static constexpr FenceWord kFenceWords[] = {{"norm", 24, 24}, {"abs", 22, 22}, {"floor", 11, 12}, {"ceil", 13, 14}};
    // Starting at the first row makes double bars the result for any name that is not in the
    // table.
    const FenceWord* shape = &kFenceWords[0];
    for (const FenceWord& w : kFenceWords)
        if (w.word == record.name) shape = &w;
    auto* fence = new CMlFence(EQTEMP_LEFT_RIGHT, shape->left, shape->right);
    parent->AddChild(fence);
    fence->SetAttribute(attribute);
    return ReadArgument(record.args().at(0), attribute, fence->m_pBox);
}

bool CMlAsciiMath::ReadUnderOverSet(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    // "underset(a)(overset(b)(X))" is X with a under and b over it.
    const Record& part = record.args().at(0);
    const Record* base = &record.args().at(1);
    const Record* over = nullptr;
    // Declared outside the block on purpose: `over` and `base` may point into this list, so it has
    // to live until the last ReadArgument below.
    Records inner;
    if (record.kind == AK_UNDERSET && base->kind == AK_GROUP) {
        // A limit of two tokens is enough to tell a group holding exactly one construct from a
        // group holding more.
        inner = GetArrayOfCommands(base->inside, attribute, true, false, 2);
        // The token list itself carries no sign of failure, so the member flag has to be checked
        // before the list is used.
        if (m_bFatal) return false;
        // Only an overset that fills the whole group is merged. With anything beside it, or with
        // the underset inside the overset, the inner construct is read as an ordinary base and the
        // scripts nest.
        if (inner.size() == 1 && inner[0].kind == AK_OVERSET) {
            over = &inner[0].args().at(0);
            base = &inner[0].args().at(1);
        }
    }
    const bool under = record.kind == AK_UNDERSET;
    auto* script = new CMlScript(over ? EQTEMP_UNDER_OVER_SCRIPT : under ? EQTEMP_UNDER_SCRIPT : EQTEMP_OVER_SCRIPT);
    parent->AddChild(script);
    script->SetAttribute(attribute);
    if (!ReadArgument(*base, attribute, script->m_pBaseBox)) return false;
    // `over` is set only for an underset, whose own part goes into the lower box, so the upper box
    // is never filled twice.
    if (!ReadArgument(part, attribute, under ? script->m_pLowerBox : script->m_pUpperBox)) return false;
    return !over || ReadArgument(*over, attribute, script->m_pUpperBox);
}

bool CMlAsciiMath::ReadColor(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    // "color(red)(x)": a colour name or "#rgb" code, then what it colours; a
    // name no reader knows leaves the colour as it was.
    const Record& name = record.args().at(0);
    // A grouped name is taken from the source text between its brackets, trimmed, so "color( red
    // )(x)" looks up "red".
    const std::string text = trimmed(name.kind == AK_GROUP ? Text(name.inside) : NameOf(name));
    uint32_t color = 0;
    // The colour goes into a copy, which limits it to this argument; what follows in the line
    // keeps the caller's attribute.
    CMlAttribute copy = attribute;
    if (CMlMathML::GetAttributeColor(text, color)) {
        copy.m_bExist = true;
        copy.m_uiColor = color;
        copy.m_iColorIndex = m_pPreference->GetColorIndex(color, true, m_stParam.iPlatform);
    } else {
        SetWarning(kIgnored, text);
    }
    // No element is made for the colour. The argument goes straight into the parent, and it is
    // read even when the name was unknown, so its content is kept.
    return ReadArgument(record.args().at(1), copy, parent);
}

bool CMlAsciiMath::ReadCancel(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    // A rising stroke through the argument, as LaTeX's "\cancel" draws.
    auto* strike = new CMlThrough(EQV_SLASH, -1);
    parent->AddChild(strike);
    strike->SetAttribute(attribute);
    return ReadArgument(record.args().at(0), attribute, strike->m_pBox);
}

// Gives -1 for a token without a row, which CreateFence takes as an unknown bracket.
int CMlAsciiMath::GetFenceVariable(const std::string& token) { return kindOf(kFenceKinds, token); }

std::string CMlAsciiMath::NameOf(const Record& record) const {
    return record.hasInside ? Text(record.inside) : record.name;
}

// Sends one record to the reader for its kind. False means the read has failed and must stop; a
// record that is merely ignored gives a warning and true. `next` and `used` go on to ReadSymbol
// alone, so for the other kinds `used` keeps the value the caller gave it.
bool CMlAsciiMath::ReadCommand(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent,
                               const Records* next, bool* used) {
    switch (record.kind) {
    // A group after a font word ("bb(alpha beta)") takes the font word's look.
    case AK_GROUP:
        return ReadContent(record.inside, record.ownLook ? static_cast<const CMlAttribute&>(record.attribute) : attribute,
                           parent, false);
    case AK_FRACTION:
    case AK_SLASH_FRACTION:
    case AK_FRAC: return ReadFraction(record, attribute, parent);
    case AK_ROOT: return ReadRoot(record, attribute, parent);
    case AK_UNDERLINE: return ReadUnderOver(record, attribute, parent);
    case AK_ACCENT: return ReadAccentUpper(record, attribute, parent);
    case AK_SPACE: return ReadSpace(record, parent);
    case AK_FENCE: return ReadFence(record, attribute, parent);
    case AK_SYMBOL:
        // A symbol after a font word ("bb alpha") takes the font word's look.
        return ReadSymbol(record, record.ownLook ? static_cast<const CMlAttribute&>(record.attribute) : attribute,
                          parent, next, used);
    case AK_CHARACTER:
        // A font word with nothing after it adds nothing.
        if (!record.name.empty()) CreateCharacters(record, parent);
        return true;
    case AK_MATRIX: return ReadMatrix(record, attribute, parent);
    case AK_STACKREL: return ReadLongArrow(record, attribute, parent);
    case AK_FUNCTION: return ReadStandard(record.name, attribute, parent);
    case AK_TEXT: {
        const Record& argument = record.args().at(0);
        // Text in brackets keeps its spaces, because they are part of what was written; an
        // argument without brackets is trimmed.
        const std::string text = argument.kind == AK_GROUP ? Text(argument.inside) : trimmed(Text(argument.source));
        // "text(ab)" is the quoted "ab" written another way: its characters
        // are text, upright in the text style, not letters of a variable.
        CMlAttribute asText = attribute;
        asText.m_iFace = ML_FACE_NONE;
        asText.m_iStyle = ML_STYLE_TEXT;
        asText.m_bExist = true;
        CreateCharacter(text, asText, parent);
        return true;
    }
    case AK_NORM: return ReadNorm(record, attribute, parent);
    case AK_UNDERSET:
    case AK_OVERSET: return ReadUnderOverSet(record, attribute, parent);
    case AK_COLOR: return ReadColor(record, attribute, parent);
    case AK_CANCEL: return ReadCancel(record, attribute, parent);
    // An empty record adds no element and is no cause for a warning.
    case AK_NONE: return true;
    default: SetWarning(kIgnored, record.name); return true;
    }
}

// Splits a script's base into tokens, at most `limit` of them. In the second case below the spans
// in the result count from the start of the record's name, not of the restored line, so callers
// should use only the kind and name of these tokens.
CMlAsciiMath::Records CMlAsciiMath::TokensOfName(const Record& record, size_t limit) {
    if (record.hasInside) return GetArrayOfCommands(record.inside, record.attribute, true, false, limit);
    // A name that is not a piece of the line is read as a line of its own;
    // a command word without its argument there ("sqrt") is no failure of
    // the read.
    const bool fatal = m_bFatal;
    // The tokenizer works on the member line, so the line and its two closing-bracket tables are
    // moved aside together and put back together. Restoring only some of them would leave tables
    // that do not fit the line.
    std::string saved = std::move(m_strLine);
    std::vector<uint32_t> savedClose = std::move(m_vCloseAt);
    std::vector<uint8_t> savedToken = std::move(m_vCloseToken);
    m_strLine = record.name;
    // Both tables hold one entry for each character of the line, so they are sized anew for the
    // name, with nothing recorded yet.
    m_vCloseAt.assign(m_strLine.size(), 0);
    m_vCloseToken.assign(m_strLine.size(), 0);
    Records tokens = GetArrayOfCommands({0, m_strLine.size()}, record.attribute, true, false, limit);
    m_strLine = std::move(saved);
    m_vCloseAt = std::move(savedClose);
    m_vCloseToken = std::move(savedToken);
    // Putting the old flag back drops a failure raised by this inner read but keeps one that was
    // already set before it.
    m_bFatal = fatal;
    return tokens;
}

// A base is simple when it is one token and, if that token is characters, a single one: "x" is
// simple, a token "ab" is not. ReadScript uses the answer to pick the template for older targets.
bool CMlAsciiMath::IsSimpleBase(const Record& base) {
    const Records tokens = TokensOfName(base, 2);
    if (tokens.size() != 1) return false;
    return tokens[0].kind != AK_CHARACTER || tokens[0].name.size() == 1;
}

// Tries the cases from the most special to the general: a compound base for an older target, an
// empty group, a large operator with a lower script, a limit word, then plain scripts at the
// right. The order matters, since the last case would accept any base. `used` must be valid
// whenever `next` holds a record.
bool CMlAsciiMath::ReadScript(const Record& base, const Record* sub, const Record* sup, const CMlAttribute& attribute,
                              CMlTemplate* parent, const Records* next, bool* used) {
    // `sub` and `sup` say which scripts were written and choose the template; subArg and supArg
    // say what fills them. A script without an argument therefore still gets its slot, left empty.
    const Record* subArg = sub && !sub->args().empty() ? &sub->args()[0] : nullptr;
    const Record* supArg = sup && !sup->args().empty() ? &sup->args()[0] : nullptr;
    const bool simple = IsSimpleBase(base);
    if (m_bFatal) return false;
    // Targets before this release get the operator-script template for a base of several tokens;
    // later ones go on to the cases below.
    if (!simple && m_stParam.iVersion < kFirstMultiScriptRelease) {
        auto* script = new CMlScript(sub && sup ? EQTEMP_OP_SUB_SUPER : sub ? EQTEMP_OP_SUB : EQTEMP_OP_SUPER);
        parent->AddChild(script);
        script->SetAttribute(attribute);
        if (!ReadCommand(base, attribute, script->m_pBaseBox, nullptr, nullptr)) return false;
        if (subArg && !ReadArgument(*subArg, attribute, script->m_pLowerBox)) return false;
        return !supArg || ReadArgument(*supArg, attribute, script->m_pUpperBox);
    }
    if (base.kind == AK_FENCE && base.parts().open == "{:" && base.parts().close == ":}" &&
        Text(base.inside).find_first_not_of(' ') == std::string::npos) {
        // Scripts on an empty group ("{::}_(n) C", "x {::}^(14) C") stand
        // before what follows them: the left-script template, wherever it
        // stands, not scripts on the token before.
        constexpr int kLeftBoth = 18, kLeftSub = 19, kLeftSup = 20;
        // One script pair at the left and none at the right, the reverse of the plain case at the
        // end, so only the left boxes at index 0 are used here.
        auto* script = new CMlMultiScript(1, 0);
        parent->AddChild(script);
        script->SetAttribute(attribute);
        if (subArg && !ReadArgument(*subArg, attribute, script->GetLeftDownScriptBox(0))) return false;
        if (supArg && !ReadArgument(*supArg, attribute, script->GetLeftUpScriptBox(0))) return false;
        script->SetLeftTemplateNumber(0, sub && sup ? kLeftBoth : sub ? kLeftSub : kLeftSup);
        return true;
    }
    // An operator with only an upper script does not enter this block; it falls through to the
    // plain scripts at the end.
    if (sub) {
        // A large operator or an integral sign with limits takes the next
        // token as what it applies to.
        const Records first = TokensOfName(base, 1);
        const std::string firstName = first.empty() ? std::string() : first[0].name;
        st_convertintegraldata integral{};
        st_convertsumdata sum{};
        CMlTemplate* op = nullptr;
        CMlBox *operand = nullptr, *lower = nullptr, *upper = nullptr;
        if (CMlEntities::GetImportIntegralDataByAsciiMath(firstName, m_stParam.iPlatform, m_stParam.iVersion,
                                                          integral)) {
            // The presence of an upper script picks the template with two limits. Both element
            // types leave their boxes in the same local pointers, so the limits and operand are
            // filled by one piece of code below.
            auto* element = new CMlIntegral(sup ? EQTEMP_INT_SUB_SUPER_BOX : EQTEMP_INT_SUB_BOX, integral.bByCount != 0,
                                            integral.iIntegralKind, SignCount(base, integral));
            op = element;
            operand = element->m_pIntegrandBox;
            lower = element->m_pLowerBox;
            upper = element->m_pUpperBox;
        } else if (CMlEntities::GetImportSumDataByAsciiMath(firstName, m_stParam.iPlatform, m_stParam.iVersion, sum)) {
            auto* element = new CMlSum(sup ? EQTEMP_OP_SUB_SUPER_BOX : EQTEMP_OP_SUB_BOX, sum.iSymbolId);
            op = element;
            operand = element->m_pOperandBox;
            lower = element->m_pLowerBox;
            upper = element->m_pUpperBox;
        }
        if (op) {
            parent->AddChild(op);
            op->SetAttribute(attribute);
            if (subArg && !ReadArgument(*subArg, attribute, lower)) return false;
            if (supArg && !ReadArgument(*supArg, attribute, upper)) return false;
            // The operand is optional: with nothing after the operator, or an empty record there,
            // its box stays empty. Once it has been read, `used` tells the caller that the
            // following records are already in the tree and must not be read again.
            if (next && !next->empty() && next->front().kind != AK_NONE) {
                if (!ReadOperand(*next, attribute, operand)) return false;
                *used = true;
            }
            return true;
        }
    }
    // Reached only in a form that is not a large operator. With an upper script alone the text
    // goes over the word, and with both scripts one template holds the two.
    if (base.kind == AK_FUNCTION && IsLimitWord(base.name)) {
        // "lim_(x->0)": the limit stands under the word.
        auto* limit = new CMlScript(sub && sup ? EQTEMP_UNDER_OVER_SCRIPT
                                    : sub      ? EQTEMP_UNDER_SCRIPT
                                               : EQTEMP_OVER_SCRIPT);
        parent->AddChild(limit);
        limit->SetAttribute(attribute);
        if (!ReadCommand(base, attribute, limit->m_pBaseBox, nullptr, nullptr)) return false;
        if (subArg && !ReadArgument(*subArg, attribute, limit->m_pLowerBox)) return false;
        return !supArg || ReadArgument(*supArg, attribute, limit->m_pUpperBox);
    }
    auto* script = new CMlMultiScript(0, 1);
    parent->AddChild(script);
    script->SetAttribute(attribute);
    // The base gets no `next`, so a symbol that is an operator cannot take the following records
    // as its operand from inside the script's base box.
    if (!ReadCommand(base, attribute, script->m_pBaseBox, nullptr, nullptr)) return false;
    if (subArg && !ReadArgument(*subArg, attribute, script->GetRightDownScriptBox(0))) return false;
    if (supArg && !ReadArgument(*supArg, attribute, script->GetRightUpScriptBox(0))) return false;
    // The template number must agree with the scripts that were written: both, lower only or upper
    // only.
    script->SetRightTemplateNumber(0, sub && sup ? EQTEMP_SUB_SUPER : sub ? EQTEMP_SUB : EQTEMP_SUPER);
    return true;
}

// Handles three record kinds. For "frac" both parts are arguments; for the other two the arguments
// hold the denominator, and the numerator is kept separately as a span or a record list.
bool CMlAsciiMath::ReadFraction(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    auto* fraction =
        new CMlFraction(record.kind == AK_SLASH_FRACTION ? EQTEMP_SLASH_FRACTION : EQTEMP_VERTICAL_FRACTION, -1);
    parent->AddChild(fraction);
    fraction->SetAttribute(attribute);
    // "frac": the numerator and the denominator are its two arguments.
    if (record.kind == AK_FRAC)
        return ReadArgument(record.args().at(0), attribute, fraction->GetNumeBox()) &&
               ReadArgument(record.args().at(1), attribute, fraction->GetDenoBox());
    // The denominator: the token after the bar with the scripts that follow it.
    if (!ReadRecordList(record.args(), attribute, fraction->GetDenoBox())) return false;
    // A span of the source line is preferred and read afresh; otherwise the stored records are
    // used. With neither, the numerator box stays empty and the fraction is still valid.
    if (record.hasNumerSpan) return ReadContent(record.parts().numerSpan, attribute, fraction->GetNumeBox(), false);
    if (!record.numer().empty()) return ReadRecordList(record.numer(), attribute, fraction->GetNumeBox());
    return true;
}

// The argument count decides the form. With two, the first is the index and the second the
// radicand, so "root(3)(x)" puts 3 in the index box and x under the sign; with one, there is no
// index.
bool CMlAsciiMath::ReadRoot(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    auto* root = new CMlRoot(record.args().size() == 2 ? EQTEMP_ROOT_OF : EQTEMP_SQRT);
    parent->AddChild(root);
    root->SetAttribute(attribute);
    if (record.args().size() == 2)
        return ReadArgument(record.args()[0], attribute, root->m_pIndexBox) &&
               ReadArgument(record.args()[1], attribute, root->m_pRadicandBox);
    return ReadArgument(record.args().at(0), attribute, root->m_pRadicandBox);
}

bool CMlAsciiMath::ReadUnderOver(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    // "ul" a line under, "ubrace" a brace under, "obrace" a brace over.
    CMlUnderOver* under = nullptr;
    // Both spellings of each brace are accepted, and any other name that reaches this method gets
    // the line underneath.
    if (record.name == "ubrace" || record.name == "underbrace")
        under = new CMlUnderOver(EQTEMP_UNDER, EQV_UNDERBRACE);
    else if (record.name == "obrace" || record.name == "overbrace")
        under = new CMlUnderOver(EQTEMP_OVER, EQV_OVERBRACE);
    else
        under = new CMlUnderOver(EQTEMP_UNDER, kShapeBar);
    parent->AddChild(under);
    under->SetAttribute(attribute);
    return ReadArgument(record.args().at(0), attribute, under->m_pBaseBox);
}

bool CMlAsciiMath::ReadAccentUpper(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    // An accent over more than one character is the wide accent template.
    const Record& argument = record.args().at(0);
    // Stays 1 for a bare argument such as a symbol, which is then accented as a single character.
    size_t count = 1;
    // (An invisible pair "{: :}" groups as parentheses do.)
    const bool invisiblePair = argument.kind == AK_FENCE && argument.hasInside && argument.parts().open == "{:" &&
                               argument.parts().close == ":}";
    if (argument.kind == AK_GROUP || invisiblePair) {
        // Two tokens at most are needed, since every count other than one gives the wide template.
        // For "hat(x)" the one token has one character and the count is 1; for a token "xy" it is
        // 2; for empty brackets it is 0.
        const Records tokens = GetArrayOfCommands(argument.inside, attribute, true, false, 2);
        count = tokens.size() == 1 && tokens[0].kind == AK_CHARACTER ? tokens[0].name.size()
                : tokens.size() == 1 && tokens[0].kind == AK_NONE      ? 0
                                                                       : tokens.size();
    } else if (argument.kind == AK_CHARACTER) {
        count = argument.name.size();
    }
    if (m_bFatal) return false;
    // An accent over an empty group ("hat{::}", "bar()", "vec(\"\")") is
    // the accent over an empty slot: an accent on a character needs one.
    auto* accent = new CMlAccent(kAccentAbove, kindOf(kAccentKinds, record.name),
                                 count == 1 ? kAccentEmbellish : static_cast<int>(EQTEMP_UPPER_ACCENT));
    parent->AddChild(accent);
    accent->SetAttribute(attribute);
    return ReadArgument(argument, attribute, accent->m_pBox);
}

bool CMlAsciiMath::ReadFence(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    const Parts& pair = record.parts();
    // A fence with one side missing from its record is skipped with a warning, and the read of the
    // line goes on.
    if (pair.open.empty() || pair.close.empty()) {
        SetWarning(kIgnored, NameOf(record));
        return true;
    }
    if (pair.open == "{:" && pair.close == ":}") {
        // An empty invisible pair draws nothing. When it carries scripts, ReadScript has dealt
        // with it before this point.
        if (record.inside.empty()) return true;
        std::string bracket;
        bool right = false;
        Span rest;
        // For "{: (df)/(dx) | :}" this yields the bar at the right, and the call below becomes a
        // fence with "{:" on the left and "|" on the right around "(df)/(dx)".
        if (LoneBracketInside(m_strLine, record.inside.begin, record.inside.end, bracket, right, rest.begin, rest.end)) {
            bool ok = true;
            CMlFence* fence = CreateFence(right ? "{:" : bracket, right ? bracket : ":}", attribute, parent, ok);
            // Each bracket LoneBracketInside can report has a row in kFenceKinds, so the fence is
            // made. If one without a row were added there, the whole inside would be read without
            // a fence.
            if (ok) return ReadContent(rest, attribute, fence->m_pBox, true);
        }
        return ReadContent(record.inside, attribute, parent, true);
    }
    bool ok = true;
    CMlFence* fence = CreateFence(std::string(pair.open), std::string(pair.close), attribute, parent, ok);
    if (!ok) {
        SetWarning(kIgnored, NameOf(record));
        return true;
    }
    return ReadContent(record.inside, attribute, fence->m_pBox, true);
}

// Builds a fence and adds it to the parent, or reports false in `ok` and returns null with nothing
// added. Callers have to test `ok` before they touch the pointer.
CMlFence* CMlAsciiMath::CreateFence(const std::string& open, const std::string& close, const CMlAttribute& attribute,
                                    CMlTemplate* parent, bool& ok) {
    const bool noLeft = open == "{:";
    const bool noRight = close == ":}";
    const int left = noLeft ? -1 : GetFenceVariable(open);
    const int right = noRight ? -1 : GetFenceVariable(close);
    // An invisible side is allowed to have the number -1; a visible side with -1 is an unknown
    // bracket. Without this distinction one-sided fences would be refused.
    ok = (noLeft || left >= 0) && (noRight || right >= 0);
    if (!ok) return nullptr;
    // A missing left side selects the right-only template and the other way round. A pair with
    // both sides invisible is handled in ReadFence and does not get here.
    auto* fence = new CMlFence(noLeft ? EQTEMP_RIGHT : noRight ? EQTEMP_LEFT : EQTEMP_LEFT_RIGHT, left, right);
    parent->AddChild(fence);
    fence->SetAttribute(attribute);
    return fence;
}

// Reads what a large operator applies to into its box. The callers make sure that the list is not
// empty.
bool CMlAsciiMath::ReadOperand(const Records& operand, const CMlAttribute& attribute, CMlBox* box) {
    if (operand.size() == 1) return ReadCommand(operand.front(), attribute, box, nullptr, nullptr);
    // Operators can stand inside each other's operands, so each list counts as one nesting level,
    // and a line nested too deeply fails before the recursion can exhaust the stack. The guard has
    // to stay in scope until the read below is finished.
    mlreaders::NestingGuard level(m_iDepth);
    if (level.TooDeep()) return FailTooDeep("CMlAsciiMath::ReadContent");
    // ReadRecords works on a copy, so the caller's list stays as it was.
    Records copy = operand;
    return ReadRecords(copy, attribute, box);
}

// Looks the name up as an integral, then as a sum-like operator, then as a plain symbol. Operators
// come first because a plain symbol would have no box for the operand.
bool CMlAsciiMath::ReadSymbol(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent,
                              const Records* next, bool* used) {
    st_convertintegraldata integral{};
    st_convertsumdata sum{};
    CMlTemplate* op = nullptr;
    CMlBox* operand = nullptr;
    if (CMlEntities::GetImportIntegralDataByAsciiMath(record.name, m_stParam.iPlatform, m_stParam.iVersion, integral)) {
        auto* element = new CMlIntegral(EQTEMP_INT_BOX, integral.bByCount != 0, integral.iIntegralKind,
                                        SignCount(record, integral));
        op = element;
        operand = element->m_pIntegrandBox;
    } else if (CMlEntities::GetImportSumDataByAsciiMath(record.name, m_stParam.iPlatform, m_stParam.iVersion, sum)) {
        auto* element = new CMlSum(EQTEMP_OP_BOX, sum.iSymbolId);
        op = element;
        operand = element->m_pOperandBox;
    }
    if (op) {
        parent->AddChild(op);
        op->SetAttribute(attribute);
        // As in ReadScript, an absent or empty operand leaves the box empty and `used` untouched.
        // The pointer is tested because this method is also called for a script's base, with
        // neither `next` nor `used`.
        if (next && !next->empty() && next->front().kind != AK_NONE) {
            if (!ReadOperand(*next, attribute, operand)) return false;
            if (used) *used = true;
        }
        return true;
    }
    std::string matched;
    const int32_t id = CMlEntities::GetSymbolIdByAsciiMath(record.name, matched);
    // The lookup also reports which text it matched, and a symbol is accepted only if that is the
    // whole name. A match on part of the name would drop the remaining letters.
    if (id >= 0 && matched == record.name) {
        CreateSymbol(id, 0, attribute, parent);
        return true;
    }
    SetWarning(kIgnored, record.name);
    // An unknown name is kept as characters after the warning, so it remains visible in the
    // result.
    CreateCharacter(record.name, attribute, parent);
    return true;
}

void CMlAsciiMath::CreateCharacters(const Record& record, CMlTemplate* parent) {
    const std::string& text = record.name;
    const CMlAttribute& look = record.attribute;
    const bool inText = look.m_bExist && look.m_iStyle == ML_STYLE_TEXT;
    // Text and pure ASCII need no lookup and go out in one piece. The test on the high bit works
    // whether char is signed or not.
    if (inText || std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        CreateCharacter(text, record.attribute, parent);
        return;
    }
    // Outside a text, a character that is a symbol ("ζ", "∧") is that
    // symbol, as its name would be; the others stay characters.
    std::string run;
    // NextChar moves `pos` past one character, so the loop has no step of its own, and `at` keeps
    // where that character began. With "aζb" the run "a" is written, then the symbol, then "b"
    // after the loop.
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        const uint32_t code = mlmathml::NextChar(text, pos);
        uint32_t plain = 0;
        int face = ML_FACE_UNSET, style = -1;
        if (mlmathml::MathAlphanumeric(code, plain, face, style)) {
            // A bold, script, double-struck ... letter or digit ("𝔸"): its
            // letter in that face and alphabet, as LaTeX's reader reads it.
            if (!run.empty()) CreateCharacter(run, record.attribute, parent);
            run.clear();
            CMlAttribute letter = record.attribute;
            letter.m_bExist = true;
            // A letter whose face is not given is set plain explicitly, so it does not inherit the
            // face of the text around it.
            letter.m_iFace = face != ML_FACE_UNSET ? face : ML_FACE_PLAIN;
            letter.m_iStyle = style;
            // The plain form may itself lie outside ASCII, as a Greek letter does, and is then
            // made a symbol if it has an id. ASCII letters and digits skip the lookup and are
            // written as characters.
            const int32_t plainId = plain >= 0x80 ? CMlEntities::GetSymbolId(plain) : -1;
            std::string utf8;
            qn::appendUtf8(utf8, static_cast<char32_t>(plain));
            if (plainId >= 0)
                CreateSymbol(plainId, 0, letter, parent);
            else
                CreateCharacter(utf8, letter, parent);
            continue;
        }
        const int32_t id = code >= 0x80 ? CMlEntities::GetSymbolId(code) : -1;
        if (id < 0) {
            // Copies all the bytes of the character, so a multibyte one is never split.
            run += text.substr(at, pos - at);
            continue;
        }
        if (!run.empty()) CreateCharacter(run, record.attribute, parent);
        run.clear();
        CreateSymbol(id, 0, record.attribute, parent);
    }
    // Characters after the last symbol are still waiting here; without this they would be lost.
    if (!run.empty()) CreateCharacter(run, record.attribute, parent);
}

bool CMlAsciiMath::ReadSpace(const Record& record, CMlTemplate* parent) {
    parent->AddChild(new CMlSpace(kindOf(kSpaceKinds, record.name, kSpaceThin)));
    return true;
}

bool CMlAsciiMath::ReadMatrix(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    const Parts& table = record.parts();
    auto* matrix = new CMlMatrix(table.rows, table.columns, kMatrixVertical, kMatrixHorizontal);
    parent->AddChild(matrix);
    matrix->SetAttribute(attribute);
    for (int i = 0; i < table.rows; ++i)
        for (int j = 0; j < table.columns; ++j) {
            // The cells lie row by row in one list, which must hold rows times columns spans. In a
            // table with 2 rows and 3 columns, cell (1, 2) is entry 1 * 3 + 2 = 5.
            const Span cell = table.cells[static_cast<size_t>(i * table.columns + j)];
            if (!ReadContent(cell, attribute, matrix->GetElementBox(i, j), false)) return false;
            // In QNF order (vertical, horizontal), as the matrix header.
            matrix->SetProperty(i, j, kMatrixVertical, kMatrixHorizontal, false, false);
        }
    return true;
}

bool CMlAsciiMath::ReadLongArrow(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent) {
    // "stackrel(f)(rarr)" is a long arrow with f over it; over anything
    // else the first part is set over the second.
    const Record& over = record.args().at(0);
    const Record& base = record.args().at(1);
    // Used as it stands only for a bare symbol. For a group it is replaced by the name of its
    // single token, and in the other cases it is emptied, which kindOf answers with -1.
    std::string arrowName = base.name;
    if (base.kind == AK_GROUP) {
        const Records tokens = GetArrayOfCommands(base.inside, attribute, true, false, 2);
        if (m_bFatal) return false;
        // The group must hold exactly one symbol. "(rarr)" gives kind 30, while an arrow with
        // something beside it gives no name and becomes an ordinary script.
        arrowName = tokens.size() == 1 && tokens[0].kind == AK_SYMBOL ? tokens[0].name : std::string();
    } else if (base.kind != AK_SYMBOL) {
        arrowName.clear();
    }
    const int arrow = kindOf(kArrowKinds, arrowName);
    if (arrow >= 0) {
        auto* element = new CMlLongArrow(EQTEMP_LONGARROW_OVER, arrow);
        parent->AddChild(element);
        element->SetAttribute(attribute);
        return ReadArgument(over, attribute, element->m_pUpperBox);
    }
    auto* script = new CMlScript(EQTEMP_OVER_SCRIPT);
    parent->AddChild(script);
    script->SetAttribute(attribute);
    return ReadArgument(base, attribute, script->m_pBaseBox) && ReadArgument(over, attribute, script->m_pUpperBox);
}

bool CMlAsciiMath::IsTextWord(std::string_view word) { return word == "and" || word == "or" || word == "if"; }

// Writes a word upright in one of three ways: as text between thin spaces, as a function the
// editor recognises by itself, or as letters marked with the function style.
bool CMlAsciiMath::ReadStandard(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent) {
    CMlAttribute upright = attribute;
    upright.m_iFace = ML_FACE_NONE;
    upright.m_bExist = true;
    if (IsTextWord(text)) {
        // A word of text with a space on either side, as AsciiMath sets it:
        // its letters are no variables (nor a name with the letters beside).
        upright.m_iStyle = ML_STYLE_TEXT;
        parent->AddChild(new CMlSpace(kSpaceThin));
        CreateCharacter(text, upright, parent);
        parent->AddChild(new CMlSpace(kSpaceThin));
        return true;
    }
    // A function's name the editor does not know whole (sech, csch, lcm) is
    // given the function style: left to the editor it would find a shorter
    // name in it (sec and a variable h).
    long pos = 0, length = 0;
    // The recognised part must cover the whole name. For "sech" a match on "sec" has length 3
    // against a size of 4, so the name counts as unknown and gets the style explicitly.
    const bool known = qn::eq_is_function_str(text.data(), text.size(), pos, length) &&
                       static_cast<size_t>(length) == text.size();
    if (!known) upright.m_iStyle = ML_STYLE_FUNCTION;
    CreateCharacter(text, upright, parent);
    return true;
}

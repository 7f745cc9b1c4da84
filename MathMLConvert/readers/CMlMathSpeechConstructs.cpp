// The spoken-text reader's constructs: fences, fractions, roots, scripts,
// under and over parts, tables, strike-throughs, modifiers, integrals,
// large operators and slashes.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/readers/CMlMathSpeech.h"
#include "MathMLConvert/readers/CMlReaderLimits.h"
#include "MathMLConvert/readers/MlReaderKinds.h"
#include "foundation/EquationKinds.h"

#include <array>
#include <string_view>

using namespace mlreaders;

namespace {

// ReadThrough passes kStrokeRising to its element, so it is not a token. It shares the value 21
// with kTokenSum, and the two must not be mixed up.
enum : int {
    kStrokeRising = 21,
    // Token kinds (see the tokenizer).
    kTokenDivision = 2,
    kTokenRootIndex = 4,
    kTokenSub = 6,
    kTokenUnder = 8,
    kTokenCubeRoot = 30,
    kTokenQuadRoot = 31,
    // First of five consecutive kinds. ReadSum subtracts it to index kSumWords and kSumSymbols, so
    // kind 23 gives entry 2, the coproduct.
    kTokenSum = 21,
    kTokenLeftSub = 38,
};

// The integral signs by token: the spoken words, the sign's family (plain,
// contour, clockwise and anticlockwise contour), the count of signs, and
// the character of the sign alone.
struct IntegralSign {
    int token;
    std::string_view word;
    int family, count;
    // Used to look the symbol up when the spoken words do not give an exact match.
    uint32_t code;
};
// ReadIntegral searches these rows by token and falls back to row 0, so the plain integral has to
// stay first.
constexpr std::array<IntegralSign, 8> kIntegralSigns = {{
    {18, "integral", 0, 1, 0x222B},
    {19, "double integral", 0, 2, 0x222C},
    {20, "triple integral", 0, 3, 0x222D},
    {33, "contour integral", 1, 1, 0x222E},
    {34, "double contour integral", 1, 2, 0x222F},
    {35, "triple contour integral", 1, 3, 0x2230},
    {36, "clockwise contour integral", 2, 1, 0x2232},
    {37, "counterclockwise contour integral", 3, 1, 0x2233},
}};

// A spoken bracket and the number stored as the fence's left or right side.
struct FenceWord {
    std::string_view word;
    int kind;
};

// Right-hand brackets are listed too, because a fence may open with one: "right bracket" as the
// opening word gives kind 6. No entry is the beginning of another, so the order of rows does not
// affect the match.
constexpr std::array<FenceWord, 13> kLeftFences = {{
    {"left parenthesis", 3},
    {"left bracket", 5},
    {"left brace", 7},
    {"left anglebracket", 9},
    {"vertical line", 22},
    {"double vertical line", 24},
    {"triple vertical line", 57},
    {"right bracket", 6},
    {"left barred bracket", 33},
    {"left floor", 11},
    {"right floor", 12},
    {"left ceil", 13},
    {"right ceil", 14},
}};

// Several words here also open a fence, such as "vertical line" and "left bracket". Finding one
// inside a fence therefore does not settle that it closes; ClosesFence decides by what follows.
constexpr std::array<FenceWord, 13> kRightFences = {{
    {"right parenthesis", 4},
    {"right bracket", 6},
    {"right brace", 8},
    {"right anglebracket", 10},
    {"vertical line", 22},
    {"double vertical line", 24},
    {"triple vertical line", 57},
    {"left bracket", 5},
    {"right barred bracket", 34},
    {"left floor", 11},
    {"right floor", 12},
    {"left ceil", 13},
    {"right ceil", 14},
}};

// A mark said in place of an under or over part. Both numbers go to the CMlUnderOver constructor.
struct Decoration {
    std::string_view word;
    int templateKind;
    int shape;
};

// Bars and brackets use template 45 and arrows 43. FindDecoration returns an index into this table
// or the next one, so the caller has to index the table that matches its "over" argument.
constexpr std::array<Decoration, 7> kUnderDecorations = {{
    {"bar", 45, 23},
    {"under curly bracket", 45, 16},
    {"under parenthesis", 45, 20},
    {"under bracket", 45, 18},
    {"right arrow", 43, 30},
    {"left arrow", 43, 29},
    {"right left arrow", 43, 31},
}};

// The same shape numbers as below for bar and arrows, but with templates 46 and 44. The curly
// bracket, parenthesis and bracket have their own shapes here.
constexpr std::array<Decoration, 9> kOverDecorations = {{
    {"bar", 46, 23},
    {"over curly bracket", 46, 15},
    {"over parenthesis", 46, 19},
    {"over bracket", 46, 17},
    {"tilda", 46, 41},
    {"hat", 46, 42},
    {"right arrow", 44, 30},
    {"left arrow", 44, 29},
    {"right left arrow", 44, 31},
}};

// The first two arguments of CMlAccent, in that order.
struct AccentForm {
    int position;
    int kind;
};

// Modifier codes 2 to 13: where the accent goes and which it is.
constexpr std::array<AccentForm, 12> kModifierAccents = {{
    {2, 2},
    {2, 3},
    {2, 4},
    {2, 8},
    {2, 9},
    {2, 10},
    {2, 12},
    {2, 21},
    {1, 5},
    {1, 6},
    {1, 7},
    {1, 21},
}};
// Codes below this are powers, not accents. The table index is the code less 2: code 9 reads entry
// 7, {2, 21}, and code 10 reads entry 8, {1, 5}.
constexpr int kFirstAccentModifier = 2;

// The words looked up when an operator ends the text and has no limits or operand.
constexpr std::array<std::string_view, 5> kSumWords = {"sum", "product", "coproduct", "intersection", "union"};
// The symbols for operators that are read with limits and an operand. The order must match
// kSumWords, since one index serves both.
constexpr std::array<int, 5> kSumSymbols = {450, 389, 145, 84, 86};

// Moves every element of one row to the end of another.
void MoveChildren(CMlTemplate* from, CMlTemplate* to) {
    // The pointers are collected first because RemoveAllChildren empties the row they come from.
    // The same elements are then added to the other row, so this relies on that call detaching
    // them without deleting them.
    std::vector<CMlBase*> children;
    for (int i = 0; i < from->GetNumOfChildren(); ++i) children.push_back(from->GetChild(i));
    from->RemoveAllChildren();
    for (CMlBase* child : children) to->AddChild(child);
}

} // namespace

// Reads an optional opening word, then content until the fence ends, and picks the template from
// the sides found: both, left only or right only. Four things end it: the end of the text,
// "close", the separator, or a closing word that ClosesFence accepts.
bool CMlMathSpeech::ReadFence(size_t& position, const CMlAttribute& attribute, CMlTemplate* container) {
    auto* fence = new CMlFence(EQTEMP_LEFT_RIGHT, kParenLeft, kParenRight);
    // Attached before its content is read, so an early return leaves the fence held by the
    // container.
    container->AddChild(fence);
    fence->SetAttribute(attribute);
    bool left = false;
    SkipBlank(position);
    for (const FenceWord& row : kLeftFences)
        if (At(position, row.word)) {
            fence->m_iLeftFence = row.kind;
            position += row.word.size();
            left = true;
            break;
        }
    // Without an opening word the fence can only be right-sided, which holds if a closing word
    // turns up below.
    if (!left) fence->m_iTemplateNumber = EQTEMP_RIGHT;
    bool right = false;
    while (true) {
        SkipBlank(position);
        if (position >= m_strText.size()) break;
        // "close" with no closing word before it leaves the right side open, so a fence with an
        // opening word becomes left-only.
        if (AtWord(position, "close")) {
            position += 5;
            break;
        }
        const FenceWord* closing = nullptr;
        for (const FenceWord& row : kRightFences)
            if (At(position, row.word)) {
                closing = &row;
                break;
            }
        if (closing) {
            // A closing word ends the fence where the text, "close" or the
            // separator follows it; elsewhere it is a bracket typed inside
            // the fence ("open left-bracket a right-parenthesis
            // right-bracket"), read with the content.
            if (ClosesFence(position)) {
                position += closing->word.size();
                SkipBlank(position);
                fence->m_iRightFence = closing->kind;
                right = true;
                // ClosesFence accepted the same three endings: end of text, "close" or the
                // separator. The failure is reached only if Consume disagrees with it.
                if (position >= m_strText.size()) break;
                if (Consume(position, "close") || Consume(position, m_strSeparator)) break;
                return Fail("CMlMathSpeech::ReadFence");
            }
        }
        if (AtWord(position, m_strSeparator)) {
            position += m_strSeparator.size();
            break;
        }
        const size_t before = position;
        if (!ReadContent(position, attribute, fence->m_pBox)) return false;
        // Content that takes no characters would make the loop repeat at the same place forever,
        // so one character is stepped over to guarantee progress.
        if (position == before) ++position;
    }
    if (!right) {
        // With neither side there is no fence to build, so the reading fails. With only a left
        // side, the template is changed to match.
        if (!left) return Fail("CMlMathSpeech::ReadFence");
        fence->m_iTemplateNumber = EQTEMP_LEFT;
    }
    return true;
}

// Looks ahead on its own copy of the position, so the caller's place does not move. At "right
// bracket close" the word is followed by "close" and the answer is true. At "right parenthesis
// right bracket" the first word is followed by another bracket and the answer is false.
bool CMlMathSpeech::ClosesFence(size_t position) const {
    for (const FenceWord& row : kRightFences) {
        if (!At(position, row.word)) continue;
        size_t after = position + row.word.size();
        SkipBlank(after);
        return after >= m_strText.size() || AtWord(after, "close") || AtWord(after, m_strSeparator);
    }
    return false;
}

// Reads a fraction, or a vertical division with an optional result. As in the other constructs,
// ReadUntil answers with the index of the ending word it met, -1 at the end of the text or -2 on
// failure. It leaves the position on that ending word, so the caller has to step over it.
bool CMlMathSpeech::ReadFraction(size_t& position, const Command& command, const CMlAttribute& attribute,
                                 CMlTemplate* container) {
    const bool division = command.kind == kTokenDivision;
    const std::string_view middle = division ? "with result" : "over";
    const std::string_view end = division ? "end vertical division" : "end fraction";
    auto* fraction = new CMlFraction(division ? EQTEMP_DIVISION_QUOTIENT : EQTEMP_VERTICAL_FRACTION, -1);
    container->AddChild(fraction);
    fraction->SetAttribute(attribute);
    // For a division the answers are 0 for "with result", 1 for the end clause and 2 for the
    // separator. A plain fraction looks only for "over", so a separator does not end its
    // numerator.
    int stop = division ? ReadUntil(position, attribute, fraction->GetNumeBox(), {middle, end, m_strSeparator})
                        : ReadUntil(position, attribute, fraction->GetNumeBox(), {middle});
    if (stop == -2) return false;
    // A plain fraction cut off before "over" is kept with its numerator alone.
    if (stop == -1) {
        // A division whose text ends before a result was said has none.
        if (division) fraction->SetTemplateNumber(EQTEMP_DIVISION);
        return true;
    }
    // Only a division can get here, since the fraction's list has a single ending at index 0.
    if (stop > 0) {
        // A division without a result.
        fraction->SetTemplateNumber(EQTEMP_DIVISION);
        position += stop == 1 ? end.size() : m_strSeparator.size();
        return true;
    }
    position += middle.size();
    CMlTemplate* second = fraction->GetDenoBox();
    if (division) {
        // A long division's first part is the dividend, under the bar; the
        // result is the quotient above it.
        MoveChildren(fraction->GetNumeBox(), fraction->GetDenoBox());
        // For 12 with result 3, the 12 was read into the numerator box and has just moved to the
        // denominator box, which frees the numerator box for the 3.
        second = fraction->GetNumeBox();
    }
    stop = ReadUntil(position, attribute, second, {end, m_strSeparator});
    if (stop == -2) return false;
    // At -1 the text ran out, so there is no ending to step over and the part read so far stands.
    if (stop >= 0) position += stop == 0 ? end.size() : m_strSeparator.size();
    return true;
}

// Reads square, cube, fourth and indexed roots. The kind decides where the index comes from, which
// template is used and which end clause closes the radicand.
bool CMlMathSpeech::ReadRoot(size_t& position, const Command& command, const CMlAttribute& attribute,
                             CMlTemplate* container) {
    // Any kind not named here is taken as a square root, so a new root token with an index must be
    // added to this test.
    const bool square =
        command.kind != kTokenRootIndex && command.kind != kTokenCubeRoot && command.kind != kTokenQuadRoot;
    const std::string_view end = square ? "end squareroot" : "end root";
    auto* root = new CMlRoot(square ? EQTEMP_SQRT : EQTEMP_ROOT_OF);
    container->AddChild(root);
    root->SetAttribute(attribute);
    // The spoken word already names the index, so it is created directly and the text continues
    // with the radicand.
    if (command.kind == kTokenCubeRoot) CreateCharacter("3", attribute, root->m_pIndexBox);
    if (command.kind == kTokenQuadRoot) CreateCharacter("4", attribute, root->m_pIndexBox);
    if (command.kind == kTokenRootIndex) {
        const int stop = ReadUntil(position, attribute, root->m_pIndexBox, {"root"});
        if (stop == -2) return false;
        // An index must be followed by "root" and then by some text, or the reading fails. A
        // radicand that is cut off later is accepted.
        if (stop == -1) return Fail("CMlMathSpeech::ReadRoot");
        position += 4;
        SkipBlank(position);
        if (position >= m_strText.size()) return Fail("CMlMathSpeech::ReadRoot");
    }
    const int stop = ReadUntil(position, attribute, root->m_pRadicandBox, {end, m_strSeparator});
    if (stop == -2) return false;
    if (stop >= 0) position += stop == 0 ? end.size() : m_strSeparator.size();
    return true;
}

// Reads a subscript, a superscript or both into one multi-script. The base box is not filled: the
// script simply follows the element already last in the container, unlike ReadUnderOver, which
// takes that element in.
bool CMlMathSpeech::ReadSubSuper(size_t& position, const Command& command, const CMlAttribute& attribute,
                                 CMlTemplate* container) {
    // No left scripts and one right pair; the index 0 below refers to that pair.
    auto* script = new CMlMultiScript(0, 1);
    container->AddChild(script);
    script->SetAttribute(attribute);
    std::string_view superEnd = "end super";
    if (command.kind == kTokenSub) {
        script->SetRightTemplateNumber(0, EQTEMP_SUB);
        const int stop =
            ReadUntil(position, attribute, script->GetRightDownScriptBox(0), {"end sub", m_strSeparator, "super"});
        if (stop == -2) return false;
        if (stop == 0) position += 7;
        if (stop == 1) position += m_strSeparator.size();
        // Covers "end sub", the separator and the end of the text, which all finish a lone
        // subscript. Only "super" goes on to the upper part.
        if (stop != 2) return true;
        position += 5;
        script->SetRightTemplateNumber(0, EQTEMP_SUB_SUPER);
        // A superscript that follows a subscript closes with the joint clause, as in "sub i super
        // 2 end subsuper".
        superEnd = "end subsuper";
    } else {
        script->SetRightTemplateNumber(0, EQTEMP_SUPER);
    }
    const int stop = ReadUntil(position, attribute, script->GetRightUpScriptBox(0), {superEnd, m_strSeparator});
    if (stop == -2) return false;
    if (stop >= 0) position += stop == 0 ? superEnd.size() : m_strSeparator.size();
    return true;
}

// Returns the index of a decoration word in the over or under table, or -1. A word counts only
// when it is the whole part: "bar end over" is a decoration, while "bar plus 1 end over" is
// ordinary content. The position is a copy, so a caller must skip the blanks and the word itself.
int CMlMathSpeech::FindDecoration(size_t position, bool over, std::initializer_list<std::string_view> closings) const {
    SkipBlank(position);
    // True when nothing but blanks lies between the word and the end of the text or one of the
    // closings.
    const auto counts = [&](size_t after) {
        SkipBlank(after);
        if (after >= m_strText.size()) return true;
        for (const std::string_view closing : closings)
            if (AtWord(after, closing)) return true;
        return false;
    };
    if (over) {
        for (size_t i = 0; i < kOverDecorations.size(); ++i)
            if (At(position, kOverDecorations[i].word) && counts(position + kOverDecorations[i].word.size()))
                return static_cast<int>(i);
    } else {
        for (size_t i = 0; i < kUnderDecorations.size(); ++i)
            if (At(position, kUnderDecorations[i].word) && counts(position + kUnderDecorations[i].word.size()))
                return static_cast<int>(i);
    }
    return -1;
}

// Handles an under or over part said after its base. The preceding element is taken out of the
// container and becomes the base of either a decoration or a script with content.
bool CMlMathSpeech::ReadUnderOver(size_t& position, const Command& command, const CMlAttribute& attribute,
                                  CMlTemplate* container) {
    const bool under = command.kind == kTokenUnder;
    std::string_view end = under ? "end under" : "end over";
    // Must come before the new element is added, because it takes from the same container that the
    // element joins.
    CMlBase* base = TakePrevious(container);
    // "over" is not among the closings, so in "under bar over n" the bar is not a decoration. It
    // is read below as the content of the lower part.
    const int decoration = FindDecoration(position, !under, {end, m_strSeparator});
    if (decoration >= 0) {
        const Decoration& row = under ? kUnderDecorations[static_cast<size_t>(decoration)]
                                      : kOverDecorations[static_cast<size_t>(decoration)];
        auto* element = new CMlUnderOver(row.templateKind, row.shape);
        container->AddChild(element);
        element->SetAttribute(attribute);
        element->m_pBaseBox->AddChild(base);
        // FindDecoration skipped blanks only on its own copy, so they are skipped again before the
        // word's length is added.
        SkipBlank(position);
        position += row.word.size();
        // Neither ending is required, since the decoration may be the last thing in the text.
        if (!Consume(position, end)) Consume(position, m_strSeparator);
        return true;
    }
    auto* script = new CMlScript(under ? EQTEMP_UNDER_SCRIPT : EQTEMP_OVER_SCRIPT);
    container->AddChild(script);
    script->SetAttribute(attribute);
    script->m_pBaseBox->AddChild(base);
    if (under) {
        const int stop = ReadUntil(position, attribute, script->m_pLowerBox, {end, m_strSeparator, "over"});
        if (stop == -2) return false;
        if (stop == 0) position += end.size();
        if (stop == 1) position += m_strSeparator.size();
        // Leaves for "end under", the separator or the end of the text. With "over" the template
        // and the end clause change to the form with both parts.
        if (stop != 2) return true;
        position += 4;
        script->m_iTemplateKind = EQTEMP_UNDER_OVER_SCRIPT;
        end = "end underover";
    }
    const int stop = ReadUntil(position, attribute, script->m_pUpperBox, {end, m_strSeparator});
    if (stop == -2) return false;
    if (stop >= 0) position += stop == 0 ? end.size() : m_strSeparator.size();
    return true;
}

// Reads the two counts, creates the matrix and fills its cells in spoken order. Row and column
// markers in the text steer the reading, and the marker of the next cell serves as the ending of
// the current one.
bool CMlMathSpeech::ReadTable(size_t& position, const CMlAttribute& attribute, CMlTemplate* container) {
    // "table R by C row 1 column 1 ... end table".
    SkipBlank(position);
    const size_t by = m_strText.find("by", position);
    if (by == std::string::npos) return Fail("CMlMathSpeech::ReadTable");
    const size_t rowWord = m_strText.find("row", by + 2);
    if (rowWord == std::string::npos) return Fail("CMlMathSpeech::ReadTable");
    // Counts are read with a cap, so a table too large is refused before
    // anything is made for it.
    const auto count = [](const std::string& text) {
        // Reads leading digits only: "12 x" gives 12, and text without a leading digit gives 0,
        // which is refused below. Stopping just past the cap keeps a long run of digits from
        // overflowing the value.
        long long value = 0;
        for (const char c : text) {
            if (c < '0' || c > '9') break;
            value = value * 10 + (c - '0');
            if (value > mlreaders::kMaxTableCells) return mlreaders::kMaxTableCells + 1LL;
        }
        return value;
    };
    const long long rows = count(TrimString(m_strText.substr(position, by - position)));
    const long long columns = count(TrimString(m_strText.substr(by + 2, rowWord - by - 2)));
    if (rows == 0 || columns == 0) return Fail("CMlMathSpeech::ReadTable");
    if (!mlreaders::TableFits(rows, columns)) {
        // Besides failing, this sets m_bFatal, which the other failures here do not.
        m_bFatal = true;
        return mlreaders::FailTableTooLarge(rows, columns, "CMlMathSpeech::ReadTable");
    }
    // Back to the first "row", so that the search for "row 1" starts with that word.
    position = rowWord;

    // The counts are narrowed to int only after TableFits has accepted them.
    auto* matrix = new CMlMatrix(static_cast<int>(rows), static_cast<int>(columns), kMatrixVertical, kMatrixHorizontal);
    container->AddChild(matrix);
    matrix->SetAttribute(attribute);
    const auto marker = [](const char* word, long long number) {
        return std::string(word) + " " + std::to_string(number);
    };
    // Searches forward for a marker and puts the position just after it. A hit must also pass
    // AtWord, otherwise the search resumes one character later. Text passed over on the way is not
    // read into any cell.
    const auto moveTo = [&](const std::string& word) {
        size_t at = m_strText.find(word, position);
        while (at != std::string::npos && !AtWord(at, word)) at = m_strText.find(word, at + 1);
        if (at == std::string::npos) return false;
        position = at + word.size();
        return true;
    };
    if (!moveTo(marker("row", 1))) return Fail("CMlMathSpeech::ReadTable");
    for (long long r = 1; r <= rows; ++r) {
        // Only the first column marker of a row is searched for; later ones are stepped over as
        // the ending of the cell before.
        if (!moveTo(marker("column", 1))) return Fail("CMlMathSpeech::ReadTable");
        for (long long c = 1; c <= columns; ++c) {
            // In a 2 by 2 table the cells end in turn at "column 2", "row 2", "column 2" and "end
            // table".
            const std::string closing = c < columns ? marker("column", c + 1)
                                        : r < rows  ? marker("row", r + 1)
                                                    : std::string("end table");
            // Spoken rows and columns count from 1, the matrix boxes from 0.
            CMlBox* cell = matrix->GetElementBox(static_cast<int>(r - 1), static_cast<int>(c - 1));
            // In QNF order (vertical, horizontal), as the matrix header.
            matrix->SetProperty(static_cast<int>(r - 1), static_cast<int>(c - 1), kMatrixVertical, kMatrixHorizontal,
                                false, false);
            // The last cell ends where a fence around the table closes:
            // "column 2 w right parenthesis" closes the parenthesis.
            const bool last = r == rows && c == columns;
            const int stop = ReadUntil(position, attribute, cell, {m_strSeparator, closing}, last);
            if (stop == -2) return false;
            if (stop == 0) position += m_strSeparator.size();
            if (stop == 1) position += closing.size();
        }
    }
    return true;
}

// Reads the struck-out content up to its end clause or the separator; text that simply ends is
// accepted too.
bool CMlMathSpeech::ReadThrough(size_t& position, const CMlAttribute& attribute, CMlTemplate* container) {
    auto* through = new CMlThrough(kStrokeRising, -1);
    container->AddChild(through);
    const int stop = ReadUntil(position, attribute, through->m_pBox, {"end crossout", m_strSeparator});
    if (stop == -2) return false;
    // 12 is the length of "end crossout".
    if (stop >= 0) position += stop == 0 ? 12 : m_strSeparator.size();
    return true;
}

// Reads the forms that say the base first, then the script words, so the base comes from the text
// and not from the container as in ReadUnderOver. The table row gives the words that split the
// parts, the end clause and the boxes to fill.
bool CMlMathSpeech::ReadScript(size_t& position, const Command& command, const CMlAttribute& attribute,
                               CMlTemplate* container) {
    struct ScriptForm {
        std::string_view first, second, end;
        int kind;
        bool lower, upper;
    };
    // Indexed by token from 11 on, so kind 15 is the "sub" and "super" row. The at() call throws
    // for a kind beyond 16, so the order must follow the tokens.
    static constexpr std::array<ScriptForm, 6> kForms = {{
        {"super", "", "end superscript", EQTEMP_OP_SUPER, false, true},
        {"sub", "", "end subscript", EQTEMP_OP_SUB, true, false},
        {"over", "", "end overscript", EQTEMP_OVER_SCRIPT, false, true},
        {"under", "", "end underscript", EQTEMP_UNDER_SCRIPT, true, false},
        {"sub", "super", "end subsuperscript", EQTEMP_OP_SUB_SUPER, true, true},
        {"under", "over", "end underoverscript", EQTEMP_UNDER_OVER_SCRIPT, true, true},
    }};
    constexpr int kFirstScriptToken = 11;
    const ScriptForm& form = kForms.at(static_cast<size_t>(command.kind - kFirstScriptToken));
    auto* script = new CMlScript(form.kind);
    container->AddChild(script);
    script->SetAttribute(attribute);
    int stop = ReadUntil(position, attribute, script->m_pBaseBox, {form.first});
    if (stop == -2) return false;
    // Text that ends within the base leaves a script with empty script boxes, which is accepted.
    if (stop == -1) return true;
    position += form.first.size();
    // Only the forms with a single under or over part can turn out to be a decoration.
    if (form.kind == EQTEMP_OVER_SCRIPT || form.kind == EQTEMP_UNDER_SCRIPT) {
        const bool over = form.kind == EQTEMP_OVER_SCRIPT;
        const int decoration = FindDecoration(position, over, {form.end, m_strSeparator});
        if (decoration >= 0) {
            const Decoration& row = over ? kOverDecorations[static_cast<size_t>(decoration)]
                                         : kUnderDecorations[static_cast<size_t>(decoration)];
            auto* element = new CMlUnderOver(row.templateKind, row.shape);
            // The order matters here. The base moves out first so that it does not stay in the
            // script being deleted, and the script leaves the container before the delete so that
            // no dangling pointer remains. It is still the last child, as nothing was added after
            // it.
            MoveChildren(script->m_pBaseBox, element->m_pBaseBox);
            container->RemoveLastChild();
            delete script;
            container->AddChild(element);
            element->SetAttribute(attribute);
            SkipBlank(position);
            position += row.word.size();
            if (!Consume(position, form.end)) Consume(position, m_strSeparator);
            return true;
        }
    }
    if (form.lower) {
        if (form.upper) {
            stop = ReadUntil(position, attribute, script->m_pLowerBox, {form.second});
            if (stop == -2) return false;
            // As with the base, text that ends before the second word keeps what was read.
            if (stop == -1) return true;
            position += form.second.size();
        } else {
            stop = ReadUntil(position, attribute, script->m_pLowerBox, {form.end, m_strSeparator});
            if (stop == -2) return false;
            if (stop >= 0) position += stop == 0 ? form.end.size() : m_strSeparator.size();
            return true;
        }
    }
    // Reached by the forms with only an upper part and by those with both, once the second word
    // has been passed.
    stop = ReadUntil(position, attribute, script->m_pUpperBox, {form.end, m_strSeparator});
    if (stop == -2) return false;
    if (stop >= 0) position += stop == 0 ? form.end.size() : m_strSeparator.size();
    return true;
}

// Turns a modifier into a power or an accent. A power is added after the preceding element and
// leaves it in place, while an accent takes that element into its own box.
bool CMlMathSpeech::ReadModifier(const Command& command, const CMlAttribute& attribute, CMlTemplate* container) {
    if (command.modifier < kFirstAccentModifier) {
        auto* script = new CMlMultiScript(0, 1);
        container->AddChild(script);
        script->SetAttribute(attribute);
        script->SetRightTemplateNumber(0, EQTEMP_SUPER);
        // Code 0 gives a superscript 2, code 1 a superscript 3.
        CreateCharacter(command.modifier == 0 ? "2" : "3", attribute, script->GetRightUpScriptBox(0));
        return true;
    }
    CMlBase* previous = TakePrevious(container);
    // An accent with nothing before it is dropped without failing.
    if (!previous) return true;
    const AccentForm& form = kModifierAccents.at(static_cast<size_t>(command.modifier - kFirstAccentModifier));
    auto* accent = new CMlAccent(form.position, form.kind, -1);
    container->AddChild(accent);
    accent->SetAttribute(attribute);
    accent->m_pBox->AddChild(previous);
    return true;
}

// Shared by ReadIntegral and ReadSum. Reads optional limits into the two boxes and returns the
// entry of kinds that fits what was said, or -1 on failure. "sub 0 super 1 end subsuper" fills
// both boxes and returns kinds.subSup.
int CMlMathSpeech::ReadLimits(size_t& position, const CMlAttribute& attribute, CMlBox* lower, CMlBox* upper,
                              const LimitKinds& kinds) {
    const bool sub = Consume(position, "sub");
    const bool under = !sub && Consume(position, "under");
    // Limits have to begin with the lower one. Without "sub" or "under" both boxes stay empty.
    if (!sub && !under) return kinds.none;
    const std::string_view lowerEnd = sub ? "end sub" : "end under";
    const std::string_view second = sub ? "super" : "over";
    const std::string_view upperEnd = sub ? "end subsuper" : "end underover";
    int stop = ReadUntil(position, attribute, lower, {lowerEnd, m_strSeparator, second});
    if (stop == -2) return -1;
    if (stop == 0) position += lowerEnd.size();
    if (stop == 1) position += m_strSeparator.size();
    // A lower limit alone, whether closed by its clause, by the separator or by the end of the
    // text.
    if (stop != 2) return sub ? kinds.sub : kinds.under;
    position += second.size();
    stop = ReadUntil(position, attribute, upper, {upperEnd, m_strSeparator});
    if (stop == -2) return -1;
    if (stop >= 0) position += stop == 0 ? upperEnd.size() : m_strSeparator.size();
    return sub ? kinds.subSup : kinds.underOver;
}

// Creates a bare sign when the text ends after the word; otherwise builds an integral, reads its
// limits and then the integrand.
bool CMlMathSpeech::ReadIntegral(size_t& position, const Command& command, const CMlAttribute& attribute,
                                 CMlTemplate* container) {
    const IntegralSign* sign = &kIntegralSigns[0];
    for (const IntegralSign& row : kIntegralSigns)
        if (row.token == command.kind) sign = &row;
    SkipBlank(position);
    if (position >= m_strText.size()) {
        std::string matched;
        int32_t id = CMlEntities::GetSymbolIdByMathSpeech(std::string(sign->word), matched);
        // The lookup reports which words it matched. Unless those are the sign's full words, the
        // result is discarded and the symbol is found by its character.
        if (id < 0 || matched != sign->word) id = CMlEntities::GetSymbolId(sign->code);
        if (id < 0) return Fail("CMlMathSpeech::ReadIntegral");
        CreateSymbol(id, 0, attribute, container);
        return true;
    }
    auto* integral = new CMlIntegral(EQTEMP_INT_BOX, true, sign->family, sign->count);
    container->AddChild(integral);
    integral->SetAttribute(attribute);
    const int kind = ReadLimits(position, attribute, integral->m_pLowerBox, integral->m_pUpperBox,
                                {EQTEMP_INT_BOX, EQTEMP_INT_SUB_BOX, EQTEMP_INT_SUB_SUPER_BOX, EQTEMP_INT_UNDER_BOX,
                                 EQTEMP_INT_UNDER_OVER_BOX});
    if (kind < 0) return false;
    // The element starts with the template without limits and gets its real one only when
    // ReadLimits has seen which limits were said.
    integral->m_iTemplateKind = kind;
    SkipBlank(position);
    if (position >= m_strText.size()) return true;
    return ReadOperand(position, attribute, integral->m_pIntegrandBox);
}

// Chooses between three results: a lone symbol at the end of the text, a binary union or
// intersection sign, or an operator with limits and operand.
bool CMlMathSpeech::ReadSum(size_t& position, const Command& command, const CMlAttribute& attribute,
                            CMlTemplate* container) {
    // Any other n-ary operator comes with its limits and its own symbol.
    constexpr int kTokenNary = 41;
    // The operator of that symbol, its limits and the operand that follows.
    const auto readOperator = [&](int symbol) {
        auto* sum = new CMlSum(EQTEMP_OP_BOX, symbol);
        container->AddChild(sum);
        sum->SetAttribute(attribute);
        const int kind = ReadLimits(
            position, attribute, sum->m_pLowerBox, sum->m_pUpperBox,
            {EQTEMP_OP_BOX, EQTEMP_OP_SUB_BOX, EQTEMP_OP_SUB_SUPER_BOX, EQTEMP_OP_UNDER_BOX, EQTEMP_OP_UNDER_OVER_BOX});
        if (kind < 0) return false;
        sum->m_iTemplateKind = kind;
        SkipBlank(position);
        if (position >= m_strText.size()) return true;
        return ReadOperand(position, attribute, sum->m_pOperandBox);
    };
    if (command.kind == kTokenNary) return readOperator(command.symbolId);
    // Valid only for the kinds 21 to 25; the n-ary kind has already returned above.
    const size_t which = static_cast<size_t>(command.kind - kTokenSum);
    SkipBlank(position);
    if (position >= m_strText.size()) {
        std::string matched;
        const int32_t id = CMlEntities::GetSymbolIdByMathSpeech(std::string(kSumWords.at(which)), matched);
        if (id < 0) return Fail("CMlMathSpeech::ReadSum");
        CreateSymbol(id, 0, attribute, container);
        return true;
    }
    // "A union B": between two operands and without limits, union and
    // intersection are the binary signs.
    constexpr size_t kUnion = 4, kIntersection = 3;
    constexpr int kCup = 147, kCap = 128;
    // In "A union B" the A is already in the container and no limit word follows, so symbol 147 is
    // used. A union that starts the container, or one followed by "sub", goes to the operator
    // below.
    if ((which == kUnion || which == kIntersection) && container->GetNumOfChildren() > 0 && !AtWord(position, "sub") &&
        !AtWord(position, "under") && !AtWord(position, "super") && !AtWord(position, "over")) {
        // Only the sign is created here; the right operand stays in the text.
        CreateSymbol(which == kUnion ? kCup : kCap, 0, attribute, container);
        return true;
    }
    return readOperator(kSumSymbols.at(which));
}

bool CMlMathSpeech::ReadPrescript(size_t& position, const Command& command, const CMlAttribute& attribute,
                                  CMlTemplate* container) {
    // "left sub 6, C", "left sub 6 left super 14, C": the scripts before
    // the base, then the base.
    constexpr int kLeftSubSuper = 18, kLeftSub = 19, kLeftSuper = 20;
    // One left pair and no right scripts, the mirror of ReadSubSuper.
    auto* script = new CMlMultiScript(1, 0);
    container->AddChild(script);
    script->SetAttribute(attribute);
    std::string_view end = "end left super";
    if (command.kind == kTokenLeftSub) {
        script->SetLeftTemplateNumber(0, kLeftSub);
        const int stop = ReadUntil(position, attribute, script->GetLeftDownScriptBox(0),
                                   {"end left sub", m_strSeparator, "left super"});
        if (stop == -2) return false;
        // 12 is the length of "end left sub"; the 10 below is that of "left super".
        if (stop == 0) position += 12;
        if (stop == 1) position += m_strSeparator.size();
        if (stop == 2) {
            position += 10;
            script->SetLeftTemplateNumber(0, kLeftSubSuper);
            end = "end left subsuper";
        }
        // Without an upper script the base comes next. If the text has already ended,
        // ReadPrescriptBase accepts that and leaves the base empty.
        if (stop != 2) return ReadPrescriptBase(position, attribute, script);
    } else {
        script->SetLeftTemplateNumber(0, kLeftSuper);
    }
    const int stop = ReadUntil(position, attribute, script->GetLeftUpScriptBox(0), {end, m_strSeparator});
    if (stop == -2) return false;
    if (stop >= 0) position += stop == 0 ? end.size() : m_strSeparator.size();
    return ReadPrescriptBase(position, attribute, script);
}

// Reads the one part that follows the scripts, so in "left sub 6, C" the C becomes the base once
// the separator has been passed.
bool CMlMathSpeech::ReadPrescriptBase(size_t& position, const CMlAttribute& attribute, CMlMultiScript* script) {
    SkipBlank(position);
    if (position >= m_strText.size()) return true;
    return ReadContent(position, attribute, script->m_pBaseBox);
}

bool CMlMathSpeech::ReadApplication(size_t& position, const CMlAttribute& attribute, CMlTemplate* container) {
    // "f of x": f applied to x, its argument in parentheses; the argument is
    // the one part that follows ("f of x plus 1" is f(x) + 1), a fence said
    // in full included ("f of open left parenthesis x plus 1 right
    // parenthesis close").
    auto* fence = new CMlFence(EQTEMP_LEFT_RIGHT, kParenLeft, kParenRight);
    // The function name stays in the container and the parentheses are added after it; nothing is
    // taken back as ReadChoose does.
    container->AddChild(fence);
    fence->SetAttribute(attribute);
    return ReadContent(position, attribute, fence->m_pBox);
}

bool CMlMathSpeech::ReadChoose(size_t& position, const CMlAttribute& attribute, CMlTemplate* container) {
    // "n choose k": the binomial, n over k without a line in parentheses.
    CMlBase* previous = TakePrevious(container);
    auto* fence = new CMlFence(EQTEMP_LEFT_RIGHT, kParenLeft, kParenRight);
    container->AddChild(fence);
    fence->SetAttribute(attribute);
    auto* fraction = new CMlFraction(EQTEMP_BUILDREL, -1);
    fence->m_pBox->AddChild(fraction);
    fraction->SetAttribute(attribute);
    // With nothing before "choose" the upper part stays empty.
    if (previous) fraction->GetNumeBox()->AddChild(previous);
    if (!ReadContent(position, attribute, fraction->GetDenoBox())) return false;
    // The end clause or the separator that ends the binomial ("n choose k,
    // equals ...").
    if (!Consume(position, "end binomial")) Consume(position, m_strSeparator);
    return true;
}

// Makes the preceding element the numerator and the next single part the denominator. Whatever
// comes after that part is outside the fraction.
bool CMlMathSpeech::ReadSlash(size_t& position, const CMlAttribute& attribute, CMlTemplate* container) {
    CMlBase* previous = TakePrevious(container);
    auto* fraction = new CMlFraction(EQTEMP_SLASH_FRACTION, -1);
    container->AddChild(fraction);
    fraction->SetAttribute(attribute);
    fraction->GetNumeBox()->AddChild(previous);
    return ReadContent(position, attribute, fraction->GetDenoBox());
}

// LaTeX fractions, roots, boxes, lines and braces over or under, arrows
// over or under, accents and fences.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/mathml/MlMathMLText.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "MathMLConvert/readers/MlReaderKinds.h"

#include <string_view>

using namespace mlreaders;

namespace {

// Builds the template elements for LaTeX commands that wrap an argument: fractions, roots, boxes,
// marks over or under, accents and fences. The tokenizer has already cut a command into its name,
// options and arguments. A reader here picks the element's kind and shape, often from a table
// keyed by the name, creates it under the parent with LatexAdd, then has ReadContent fill its
// boxes. The element is made first because its boxes are the targets of that reading. A false
// result means the content could not be read, while a command without a table row is reported
// through Ignored and returns true, so reading goes on.
constexpr int kSmallFraction = 7;
constexpr int kSquareRoot = 11, kRootOf = 12;
constexpr int kFrameAllSides = 0;
constexpr int kArrowUnder = 43, kArrowOver = 44, kDecorationUnder = 45, kDecorationOver = 46;
constexpr int kAccentTemplateOver = 49, kAccentOnCharacter = -1;
constexpr int kFenceRightOnly = 2;
constexpr int kFenceBar = 22, kFenceDoubleBar = 24;
// Macintosh releases from which wide tilde and hat exist.
constexpr int kFirstWideAccentRelease = 450;

// One row ties a command name, backslash included, to the two numbers its element is built from.
// The kind tells the side or family, the shape the mark drawn.
struct NamedTemplate {
    std::string_view name;
    int templateKind;
    int shape;
};

constexpr NamedTemplate kUnderOver[] = {
    {"\\overline", kDecorationOver, 23},    {"\\underline", kDecorationUnder, 23},
    {"\\overbrace", kDecorationOver, 15},   {"\\underbrace", kDecorationUnder, 16},
    {"\\overbracket", kDecorationOver, 17}, {"\\underbracket", kDecorationUnder, 18},
    {"\\overparen", kDecorationOver, 19},   {"\\underparen", kDecorationUnder, 20},
    {"\\widetilde", kDecorationOver, 41},   {"\\widehat", kDecorationOver, 42},
};

// Shapes 29, 30 and 31 serve both sides, with 44 placing the arrow over and 43 under.
constexpr NamedTemplate kUnderOverArrow[] = {
    {"\\overrightarrow", kArrowOver, 30},     {"\\overleftarrow", kArrowOver, 29},
    {"\\overleftrightarrow", kArrowOver, 31}, {"\\overrightharpoon", kArrowOver, 53},
    {"\\overleftharpoon", kArrowOver, 51},    {"\\underleftarrow", kArrowUnder, 29},
    {"\\underrightarrow", kArrowUnder, 30},   {"\\underleftrightarrow", kArrowUnder, 31},
};

// ReadAccentUpper takes just the shape from these rows. The kind depends on the argument, 49 or
// -1, and is chosen there.
constexpr NamedTemplate kAccents[] = {
    {"\\bar", 0, 2},    {"\\vec", 0, 3},    {"\\tilde", 0, 4},  {"\\dot", 0, 8},
    {"\\ddot", 0, 9},   {"\\dddot", 0, 10}, {"\\check", 0, 11}, {"\\hat", 0, 12},
    {"\\breve", 0, 13}, {"\\acute", 0, 14}, {"\\grave", 0, 16}, {"\\r", 0, 21},
};

struct FenceShape {
    std::string_view text;
    int kind;
};

// Fence texts and their stretchy shapes.  "<" and ">" are the angle
// brackets as LaTeX reads them after "\left" and "\right".
constexpr FenceShape kFences[] = {
    {"(", 3},
    {")", 4},
    {"[", 5},
    {"]", 6},
    {"\\{", 7},
    {"\\}", 8},
    {"\\lbrace", 7},
    {"\\rbrace", 8},
    {"\\lbrack", 5},
    {"\\rbrack", 6},
    {"\\langle", 9},
    {"\\rangle", 10},
    {"<", 9},
    {">", 10},
    {"\\lfloor", 11},
    {"\\rfloor", 12},
    {"\\lceil", 13},
    {"\\rceil", 14},
    {"\\ulcorner", 63},
    {"\\urcorner", 64},
    {"\\llcorner", 65},
    {"\\lrcorner", 66},
    {"\\ullcorner", 67},
    {"\\ulrcorner", 68},
    {"|", kFenceBar},
    {"\\vert", kFenceBar},
    {"\\lvert", kFenceBar},
    {"\\rvert", kFenceBar},
    {"\\|", kFenceDoubleBar},
    {"\\Vert", kFenceDoubleBar},
    {"\\lVert", kFenceDoubleBar},
    {"\\rVert", kFenceDoubleBar},
};

// The match is exact and case-sensitive, and null means that the name has no row. Callers must
// test for it before reading the kind or shape.
const NamedTemplate* FindNamed(const NamedTemplate* begin, const NamedTemplate* end, std::string_view name) {
    for (const NamedTemplate* row = begin; row != end; ++row)
        if (row->name == name) return row;
    return nullptr;
}

} // namespace

bool CMlLatex::ReadFraction(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    if (c.kind == LK_BINOM) {
        // "\binom{n}{k}": n over k without a line, in parentheses.
        auto* fence = LatexAdd<CMlFence>(parent, a, kFenceBoth, kParenLeft, kParenRight);
        // The fraction goes into the fence's own box, so the parentheses enclose both n and k.
        auto* f = LatexAdd<CMlFraction>(fence->m_pBox, a, kFractionNoLine, -1);
        return ReadContent(Argument(c, 0), a, f->GetNumeBox(), mode, true, false) &&
               ReadContent(Argument(c, 1), a, f->GetDenoBox(), mode, true, false);
    }
    // "\\frac", "\\dfrac" and "\\cfrac" all give the ordinary fraction here; "\\tfrac" alone takes
    // the small kind.
    auto* f = LatexAdd<CMlFraction>(parent, a, c.name == "\\tfrac" ? kSmallFraction : kFraction, -1);
    return ReadContent(Argument(c, 0), a, f->GetNumeBox(), mode, true, false) &&
           ReadContent(Argument(c, 1), a, f->GetDenoBox(), mode, true, false);
}

bool CMlLatex::ReadFBox(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    auto* box = LatexAdd<CMlTempBox>(parent, a, kFrameAllSides);
    return ReadContent(Argument(c, 0), a, box->m_pContentBox, mode, true, false);
}

bool CMlLatex::ReadRoot(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    // The tokenizer records an option for "\\sqrt[]{x}" even though it is empty, so that form
    // still gets an index box, left empty. Plain "\\sqrt{x}" has no option and takes the square
    // root below.
    if (c.options.size() == 1) {
        auto* root = LatexAdd<CMlRoot>(parent, a, kRootOf);
        return ReadContent(c.options[0], a, root->m_pIndexBox, mode, true, false) &&
               ReadContent(Argument(c, 0), a, root->m_pRadicandBox, mode, true, false);
    }
    auto* root = LatexAdd<CMlRoot>(parent, a, kSquareRoot);
    return ReadContent(Argument(c, 0), a, root->m_pRadicandBox, mode, true, false);
}

// The index comes from the caller, since the command itself carries none, and is placed as a
// character instead of being read as LaTeX.
bool CMlLatex::ReadFixedRoot(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode,
                             const char* index) {
    auto* root = LatexAdd<CMlRoot>(parent, a, kRootOf);
    return CreateCharacter(index, a, root->m_pIndexBox) &&
           ReadContent(Argument(c, 0), a, root->m_pRadicandBox, mode, true, false);
}

bool CMlLatex::ReadUnderOver(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    const NamedTemplate* row = FindNamed(std::begin(kUnderOver), std::end(kUnderOver), c.name);
    if (!row) {
        Ignored(c.name);
        return true;
    }
    const bool wide = c.name == "\\widetilde" || c.name == "\\widehat";
    // Wide accents need a nonzero platform and release 450 or later: with platform 1, release 449
    // is ignored and 450 is built. The test comes before LatexAdd, so a refused accent leaves no
    // empty template behind.
    if (wide && (m_stParam.iPlatform == 0 || m_stParam.iVersion < kFirstWideAccentRelease)) {
        Ignored(c.name);
        return true;
    }
    auto* e = LatexAdd<CMlUnderOver>(parent, a, row->templateKind, row->shape);
    return ReadContent(Argument(c, 0), a, e->m_pBaseBox, mode, true, false);
}

bool CMlLatex::ReadUnderOverArrow(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent,
                                  int mode) {
    const NamedTemplate* row = FindNamed(std::begin(kUnderOverArrow), std::end(kUnderOverArrow), c.name);
    if (!row) {
        Ignored(c.name);
        return true;
    }
    auto* e = LatexAdd<CMlUnderOver>(parent, a, row->templateKind, row->shape);
    return ReadContent(Argument(c, 0), a, e->m_pBaseBox, mode, true, false);
}

bool CMlLatex::ReadAccentUpper(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    // This case must come before the table lookup, because kAccents has no row for the name and it
    // would be ignored.
    if (c.name == "\\ddddot") {
        // No accent kind has four dots: the four-dot sign stands over the
        // argument as its upper limit.
        const int id = CMlEntities::GetSymbolIdByLatex("\\ddddot");
        // This is a kind of CMlScript, not the line shape 23 used in kUnderOver.
        constexpr int kLimitsOver = 23;
        auto* e = LatexAdd<CMlScript>(parent, a, kLimitsOver);
        if (!ReadContent(Argument(c, 0), a, e->m_pBaseBox, mode, true, false)) return false;
        // When the symbol table lacks the sign, the base is kept and the upper box gets nothing.
        if (id != -1) LatexAdd<CMlSymbol>(e->m_pUpperBox, a, id, 0);
        return true;
    }
    const NamedTemplate* row = FindNamed(std::begin(kAccents), std::end(kAccents), c.name);
    if (!row) {
        Ignored(c.name);
        return true;
    }
    // An accent on one character embellishes it; over more it is a template
    // ("\\vec{xA}" is an arrow over both letters).
    auto onCharacter = [](const Commands& list) {
        if (list.size() != 1) return false;
        if (list[0].kind == LK_SYMBOL) return true;
        if (list[0].kind != LK_CHARACTER) return false;
        size_t end = 0;
        mlmathml::NextChar(list[0].name, end);
        // A character may take several bytes, so the test is whether one step of NextChar reaches
        // the end of the name, not whether its size is 1.
        return end == list[0].name.size();
    };
    const std::string_view argument = Argument(c, 0);
    // This cutting into commands only serves to choose the accent's kind. The argument itself is
    // read again in full by ReadContent below.
    const Commands list = GetArrayOfCommands(argument);
    bool embellish = onCharacter(list);
    // A lone group is opened one level, so braces around a single letter do not turn its accent
    // into a template.
    if (!embellish && list.size() == 1 && list[0].kind == LK_GROUP)
        embellish = onCharacter(GetArrayOfCommands(list[0].name));
    auto* e =
        LatexAdd<CMlAccent>(parent, a, kAccentAbove, row->shape, embellish ? kAccentOnCharacter : kAccentTemplateOver);
    return ReadContent(argument, a, e->m_pBox, mode, true, false);
}

// Returns -1 for text that is no delimiter, and also for ".", which has no row. Callers therefore
// test for "." themselves, to tell an open side from an unknown one.
int CMlLatex::GetFenceVariable(std::string_view text) {
    for (const FenceShape& f : kFences)
        if (f.text == text) return f.kind;
    return -1;
}

// Gives null with ok false when both sides are open or one is not a delimiter. Both checks precede
// LatexAdd, so a refused pair adds nothing and ReadFence can call again with other sides.
CMlFence* CMlLatex::CreateFence(std::string_view left, std::string_view right, const CMlAttribute& a,
                                CMlTemplate* parent, bool& ok) {
    ok = true;
    if (left == "." && right == ".") {
        ok = false;
        return nullptr;
    }
    const int l = left == "." ? -1 : GetFenceVariable(left);
    const int r = right == "." ? -1 : GetFenceVariable(right);
    if ((left != "." && l == -1) || (right != "." && r == -1)) {
        ok = false;
        return nullptr;
    }
    // Both being -1 is ruled out above, so a missing right shape implies a left one. "(" with "."
    // gives l = 3, r = -1 and a left-only fence; "." with ")" gives l = -1, r = 4 and a right-only
    // one.
    const int kind = l != -1 && r != -1 ? kFenceBoth : r == -1 ? kFenceLeftOnly : kFenceRightOnly;
    return LatexAdd<CMlFence>(parent, a, kind, l, r);
}

// The first two options are the left and right delimiters, the first argument what stands between
// them. The ordinary pair is tried first, then a pair without shapes, and last a pair with a side
// that is no delimiter.
bool CMlLatex::ReadFence(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    bool ok = false;
    CMlFence* fence = c.options.size() >= 2 ? CreateFence(c.options[0], c.options[1], a, parent, ok) : nullptr;
    if (ok && fence) return ReadContent(Argument(c, 0), a, fence->m_pBox, mode, true, false);
    if (c.options.size() < 2 || (c.options[0] == "." && c.options[1] == ".")) {
        // A pair without shapes ("\left. x \right.") keeps its content,
        // without the fence.
        if (c.options.size() < 2) Ignored(c.name);
        return ReadContent(Argument(c, 0), a, parent, mode, false, false);
    }
    // A side that is no delimiter ("\left x \right)") is left open, as TeX
    // leaves it, and what stood there is read as content: on the left inside
    // the fence, on the right after it.
    Ignored(c.name);
    const std::string_view left = c.options[0], right = c.options[1];
    const bool leftShape = left == "." || GetFenceVariable(left) != -1;
    const bool rightShape = right == "." || GetFenceVariable(right) != -1;
    // The space keeps a control word on the left from running into the content: "\\alpha" before
    // "b" must not become "\\alphab". For "\\left x a \\right)" the inside becomes "x" followed by
    // the content, and the fence is made from "." and ")".
    const std::string inside =
        leftShape ? std::string(Argument(c, 0)) : std::string(left) + " " + std::string(Argument(c, 0));
    const std::string after = rightShape ? std::string() : std::string(right);
    // A fence is made only if a real delimiter remains on one side. Otherwise, as for "\\left. a
    // \\right x", it stays null and the content goes straight into the parent.
    fence = (leftShape && left != ".") || (rightShape && right != ".")
                ? CreateFence(leftShape ? left : ".", rightShape ? right : ".", a, parent, ok)
                : nullptr;
    // The flag after mode is true for a template's own box and false for the parent, as in the
    // other calls here.
    if (!ReadContent(inside, a, fence ? fence->m_pBox : parent, mode, fence != nullptr, false)) return false;
    // This must follow the reading of the inside, so that the stray right text lands behind the
    // fence in the parent.
    return after.empty() || ReadContent(after, a, parent, mode, false, false);
}

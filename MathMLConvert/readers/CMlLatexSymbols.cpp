// LaTeX symbols and unknown commands, characters, verbatim and boxed text,
// font and colour commands, phantoms, function names, "\bmod" and "\pmod",
// and the stacked forms (text over an arrow or a base, infix fractions).
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlPhantom.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlUnicode.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "MathMLConvert/readers/MlReaderKinds.h"
#include "foundation/TextConvert.h"
#include "foundation/EquationKinds.h"
#include "foundation/FunctionNames.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

using namespace mlreaders;

namespace {

constexpr int kIntegralAlone = 30;
// The QNF style of text.
constexpr int kTextStyle = 7;
constexpr int kSumAlone = 35;
constexpr int kArrowLeft = 29, kArrowRight = 30, kArrowBoth = 31;
constexpr int kSpaceLimFunction = 9;
constexpr int kSpaceMod = 5;
// Releases from which the special alphabets exist (Macintosh, Windows).
constexpr int kAlphabetsMac = 585, kAlphabetsWin = 372;

// A braced text without its braces; any other text trimmed.
std::string_view Unbraced(std::string_view text) {
    std::string_view t = CMlLatex::RemoveBlank(text);
    if (!t.empty() && t[0] == '{') {
        size_t pos = 0;
        t = CMlLatex::GetInside(2, t, pos);
    }
    return t;
}

// Other spellings of symbols the symbol table knows by one name.
struct SymbolAlias {
    std::string_view name;
    std::string_view symbol;
};

constexpr SymbolAlias kLatexAliases[] = {
    {"\\backprime", "\\bprime"},
    {"\\iff", "\\Longleftrightarrow"},
    {"\\implies", "\\Longrightarrow"},
    {"\\impliedby", "\\Longleftarrow"},
    {"\\land", "\\wedge"},
    {"\\lor", "\\vee"},
    {"\\lnot", "\\neg"},
    {"\\dots", "\\ldots"},
    {"\\dotsc", "\\ldots"},
    {"\\dotsb", "\\cdots"},
    {"\\dotsm", "\\cdots"},
    {"\\lvert", "\\vert"},
    {"\\rvert", "\\vert"},
    {"\\|", "\\Vert"},
    {"\\lVert", "\\Vert"},
    {"\\rVert", "\\Vert"},
};

// The characters some commands stand for.
constexpr SymbolAlias kCharacterAliases[] = {
    {"\\colon", ":"},
    {"\\degree", "\u00B0"},
    {"\\slash", "/"},
    {"\\lvert", "|"},
    {"\\rvert", "|"},
    // TeX's \\heartsuit and \\diamondsuit are the white suits; the black
    // ones are these (txfonts, pxfonts).
    {"\\varheartsuit", "\u2665"},
    {"\\vardiamondsuit", "\u2666"},
};

} // namespace

int CMlLatex::LongArrowKind(std::string_view base) {
    if (base == "\\longrightarrow") return kArrowRight;
    if (base == "\\longleftarrow") return kArrowLeft;
    if (base == "\\longleftrightarrow") return kArrowBoth;
    return -1;
}

CMlAttribute CMlLatex::UprightCopy(const CMlAttribute& a) const {
    CMlAttribute copy = a;
    copy.m_bExist = true;
    copy.m_iFace = copy.m_iFace <= ML_FACE_NONE ? ML_FACE_PLAIN : copy.m_iFace & ~ML_FACE_ITALIC;
    if (copy.m_iFace == ML_FACE_NONE) copy.m_iFace = ML_FACE_PLAIN;
    return copy;
}

bool CMlLatex::ReadSymbol(const st_latexconvertcommand& c, ContentState& state, CMlTemplate* parent,
                          const Commands* list, size_t* next) {
    const CMlAttribute& a = state.attribute;
    const int platform = m_stParam.iPlatform;
    const int version = m_stParam.iVersion;
    auto operand = [&](CMlBox* row) {
        if (!list || !next) return true;
        return ReadOperand(*list, *next, a, state.mode, row);
    };
    st_convertintegraldata integral{};
    if (CMlEntities::GetImportIntegralDataByLatex(c.name, platform, version, integral)) {
        auto* e = LatexAdd<CMlIntegral>(parent, a, kIntegralAlone, integral.bByCount != 0, integral.iIntegralKind,
                                        integral.iSignCount);
        return operand(e->m_pIntegrandBox);
    }
    st_convertsumdata sum{};
    if (CMlEntities::GetImportSumDataByLatex(c.name, platform, version, sum)) {
        auto* e = LatexAdd<CMlSum>(parent, a, kSumAlone, sum.iSymbolId);
        return operand(e->m_pOperandBox);
    }
    if (const int id = CMlEntities::GetSymbolIdByLatex(c.name); id != -1) return CreateSymbol(id, 0, a, parent);
    for (const SymbolAlias& alias : kLatexAliases)
        if (alias.name == c.name)
            if (const int id = CMlEntities::GetSymbolIdByLatex(alias.symbol); id != -1)
                return CreateSymbol(id, 0, a, parent);
    for (const SymbolAlias& alias : kCharacterAliases)
        if (alias.name == c.name) return CreateCharacter(alias.symbol, a, parent);
    // A line break outside an array breaks nothing here.
    if (c.name == "\\\\") return true;
    // A text-mode symbol ("\\texttrademark", "\\textquotedblleft") is the
    // character whose LaTeX form it is, inside the text command.
    for (const std::string_view wrap : {std::string_view("\\text{"), std::string_view("\\mbox{")}) {
        const std::string form = std::string(wrap).append(c.name).append("}");
        if (const uint32_t code = CMlEntities::GetUnicodeFromLatex(form, platform, version); code != 0) {
            std::string text;
            qn::appendUtf8(text, code);
            return CreateCharacter(text, a, parent);
        }
        if (const int id = CMlEntities::GetSymbolIdByLatex(form); id != -1) return CreateSymbol(id, 0, a, parent);
    }
    // A command no reader here knows, or one too incomplete to read, stays
    // as its text, and the alert says so (it is not left out).
    if (!c.missing.empty())
        SetWarning("The Command is incomplete, kept as its text",
                   std::string(c.name) + " (missing " + std::string(c.missing) + ")");
    else
        SetWarning("The Command is not known, kept as its text", std::string(c.name));
    return ReadText(c, a, parent);
}

bool CMlLatex::ReadText(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent) {
    return CreateCharacter(c.name, a, parent);
}

bool CMlLatex::ReadVerbatim(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent) {
    CMlAttribute copy = a;
    copy.m_iFace = ML_FACE_PLAIN;
    const std::string_view text = Argument(c, 0);
    return text.empty() || CreateCharacter(text, copy, parent);
}

namespace {

// The text that `piece` prints when its only markup is escaped characters
// (\\% \\& \\# \\$ \\_ \\{ \\} and the control space): false where it holds other
// markup or none.
bool PlainEscapedText(std::string_view piece, std::string& out) {
    if (piece.find('\\') == std::string_view::npos) return false;
    out.clear();
    for (size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c == '{' || c == '}' || c == '^' || c == '_' || c == '~' || c == '&' || c == '#' || c == '%') return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= piece.size() || std::string_view("%&#$_{} ").find(piece[i + 1]) == std::string_view::npos)
            return false;
        out += piece[++i];
    }
    return true;
}

// The next "$" of math at or after from (not an escaped "\\$"); npos when
// none.  `from` is never inside an escape: the text's start, or just after
// a "$".
size_t NextDollar(std::string_view text, size_t from) {
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '$')
            return i;
    }
    return std::string_view::npos;
}

// The place of the "$" of a text that no later "$" closes, the dollars
// paired from the left ("a $x$ b $" ends with one); npos when every one is
// paired.
size_t LoneDollar(std::string_view text) {
    size_t open = std::string_view::npos;
    for (size_t at = NextDollar(text, 0); at != std::string_view::npos; at = NextDollar(text, at + 1))
        open = open == std::string_view::npos ? at : std::string_view::npos;
    return open;
}

} // namespace

bool CMlLatex::ReadMBox(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int face) {
    // Text: its blanks are kept; math inside "$...$" and commands are read
    // as contents.
    return ReadTextArgument(Argument(c, 0), a, parent, face);
}

bool CMlLatex::ReadTextArgument(std::string_view argument, const CMlAttribute& given, CMlTemplate* parent, int face) {
    // A colour switch in the text ("\\color{white}") colours the rest of the
    // argument, the math in it included.
    CMlAttribute a = given;
    CMlAttribute upright = UprightCopy(a);
    // The braces' inside as written: its blanks count in text.
    std::string_view text = RemoveBlank(argument);
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
    // A "$" that no later "$" closes opens no math: it is a sign of the
    // text ("\\text{cost in $}"), read as "\\$" is.
    std::string withSign;
    const size_t lone = LoneDollar(text);
    if (lone != std::string_view::npos) {
        withSign.reserve(text.size() + 1);
        withSign.append(text.substr(0, lone)).append("\\").append(text.substr(lone));
        text = withSign;
    }
    size_t start = 0;
    while (start < text.size()) {
        const size_t dollar = NextDollar(text, start);
        std::string_view piece = text.substr(start, dollar == std::string::npos ? std::string::npos : dollar - start);
        // Text whose only commands are escaped characters ("50 \\% + 1") is
        // the plain text they print.
        std::string unescaped;
        const bool escaped = PlainEscapedText(piece, unescaped);
        if (escaped) piece = unescaped;
        if (!piece.empty()) {
            if (escaped || piece.find_first_of("\\{}^_~&#%") == std::string::npos) {
                // Plain text, its blanks included, in the text style.
                CMlAttribute text = a;
                text.m_bExist = true;
                text.m_iStyle = kTextStyle;
                text.m_iFace = face;
                // The size follows the script level unless it was asked for.
                if (text.m_dSize == GetStyleSlot(ML_SLOT_TEXT).m_dSize) text.m_dSize = -1;
                // Blanks at the ends of a text are kept as spaces.
                const int blank = CMlSpace::GetEqSpaceByLatex("\\ ", m_stParam.iPlatform, m_stParam.iVersion);
                const std::string_view word = RemoveBlank(piece);
                if (blank != -1 && !word.empty() && IsBlank(piece.front()))
                    LatexAdd<CMlSpace>(parent, CMlAttribute(), blank);
                if (!word.empty()) CreateTextRun(word, text, parent);
                if (blank != -1 && IsBlank(piece.back())) LatexAdd<CMlSpace>(parent, CMlAttribute(), blank);
            } else if (!ReadContent(piece, upright, parent, LATEX_MODE_TEXT, false, false)) {
                return false;
            } else if (TakeColorSwitches(piece, a)) {
                upright = UprightCopy(a);
            }
        }
        if (dollar == std::string::npos) break;
        const size_t close = NextDollar(text, dollar + 1);
        const std::string_view math =
            text.substr(dollar + 1, close == std::string::npos ? std::string::npos : close - dollar - 1);
        if (!ReadContent(math, a, parent, LATEX_MODE_MATH, false, false)) return false;
        if (close == std::string::npos) break;
        start = close + 1;
    }
    return true;
}

bool CMlLatex::ReadTextMode(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent) {
    const uint32_t code =
        CMlEntities::GetUnicodeFromLatex(std::string(c.name).append(Argument(c, 0)), m_stParam.iPlatform,
                                         m_stParam.iVersion);
    if (code != 0 && code <= 0xFFFF) {
        LatexAdd<CMlUnicode>(parent, GetStyleSlot(ML_SLOT_TEXT), static_cast<uint16_t>(code), 0);
        m_pPreference->ChangeTextStyleFontName(m_stParam.iPlatform, m_stParam.iVersion);
        return true;
    }
    return ReadMBox(c, a, parent);
}

bool CMlLatex::ReadFontFace(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    CMlAttribute copy = a;
    const std::string_view n = c.name;
    const int face = copy.m_iFace < 0 ? 0 : copy.m_iFace;
    const bool alphabets =
        m_stParam.iPlatform != 0 ? m_stParam.iVersion >= kAlphabetsMac : m_stParam.iVersion >= kAlphabetsWin;
    // A face command inside "\\boldsymbol" decides its letters' slant itself.
    struct BoldSymbolScope {
        bool& flag;
        const bool saved;
        BoldSymbolScope(bool& f, bool on) : flag(f), saved(f) { flag = on; }
        ~BoldSymbolScope() { flag = saved; }
    } boldSymbol(m_bBoldSymbol, n == "\\boldsymbol" && (copy.m_iFace <= ML_FACE_NONE || m_bBoldSymbol));
    // An alphabet inside "\\boldsymbol" is bold ("\\boldsymbol{\\mathfrak{P}}",
    // bold fraktur P); inside "\\mathbf" it is not, as LaTeX sets it.
    auto alphabet = [&](int style) {
        if (!alphabets) return;
        copy.m_bExist = true;
        copy.m_iFace = boldSymbol.saved ? ML_FACE_BOLD : ML_FACE_PLAIN;
        copy.m_iStyle = style;
    };
    if (n == "\\mathbf" || n == "\\textbf" || n == "\\bold") {
        // Bold upright, as "\\mathbf" sets it.
        copy.m_bExist = true;
        copy.m_iFace = ML_FACE_BOLD;
        if (copy.m_iStyle == ML_STYLE_VARIABLE) copy.m_iStyle = -1;
    } else if (n == "\\boldsymbol") {
        copy.m_bExist = true;
        copy.m_iFace = face | ML_FACE_BOLD;
    } else if (n == "\\mathit" || n == "\\textit") {
        copy.m_bExist = true;
        copy.m_iFace = face | ML_FACE_ITALIC;
        // Letters set italic are variables: no function's name is looked
        // for among them ("\\mathit{cost}"), by the editor or by any reader.
        if (n == "\\mathit" && copy.m_iStyle == -1) copy.m_iStyle = ML_STYLE_VARIABLE;
    } else if (n == "\\operatorname" || n == "\\operatorname*") {
        return ReadOperatorName(Argument(c, 0), a, parent, mode);
    } else if (n == "\\mathrm" || n == "\\textrm") {
        copy.m_bExist = true;
        copy.m_iFace = ML_FACE_PLAIN;
        if (copy.m_iStyle == ML_STYLE_VARIABLE) copy.m_iStyle = -1;
        // Upright letters side by side are one word ("\\mathrm{cost}",
        // "\\mathrm{sinc}"): in the math style given, no function's name is
        // looked for among them, by the editor or by any reader.
        const std::string_view body = Argument(c, 0);
        for (size_t k = 1; k < body.size(); ++k)
            if (std::isalpha(static_cast<unsigned char>(body[k - 1])) &&
                std::isalpha(static_cast<unsigned char>(body[k])) && (k < 2 || body[k - 2] != '\\')) {
                copy.m_iStyle = ML_STYLE_MATH;
                break;
            }
    } else if (n == "\\mathbb") {
        alphabet(ML_STYLE_DOUBLE_STRUCK);
    } else if (n == "\\mathcal" || n == "\\mathscr") {
        // mathrsfs's script letters are the script alphabet too.
        alphabet(ML_STYLE_SCRIPT);
    } else if (n == "\\mathfrak") {
        alphabet(ML_STYLE_FRAKTUR);
    } else if (n == "\\mathsf") {
        alphabet(ML_STYLE_SANS_SERIF);
    } else if (n == "\\mathtt") {
        alphabet(ML_STYLE_MONOSPACE);
    }
    // The text commands set text, as "\\text" does ("\\textbf{a b}" is bold
    // text, not bold letters): its blanks are kept, at its ends as spaces
    // ("\\textrm{if } x").
    if (n == "\\textrm") return ReadMBox(c, copy, parent);
    if (n == "\\textbf") return ReadMBox(c, copy, parent, ML_FACE_BOLD);
    if (n == "\\textit") return ReadMBox(c, copy, parent, ML_FACE_ITALIC);
    return ReadContent(Argument(c, 0), copy, parent, mode, false, false);
}

bool CMlLatex::ReadOperatorName(std::string_view text, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    // An operator's name is one upright word, as "\\sin" is.
    const std::string_view word = Unbraced(text);
    // A class around an operator made of a symbol ("\\mathrel{\\mathop{
    // \\longrightarrow}\\limits^{a}}", an arrow with a label) is read as it stands.
    if (word.starts_with("\\mathop")) return ReadContent(text, a, parent, mode, false, false);
    // A bold name ("\\operatorname{\\mathbf{max}}") is the name in the
    // function style, set bold.
    constexpr std::string_view kBold = "\\mathbf{";
    if (word.starts_with(kBold) && word.size() > kBold.size() + 2 && word.back() == '}' &&
        std::all_of(word.begin() + kBold.size(), word.end() - 1,
                    [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; })) {
        CMlAttribute name = a;
        name.m_bExist = true;
        name.m_iStyle = ML_STYLE_FUNCTION;
        name.m_iFace = ML_FACE_BOLD;
        return CreateCharacter(word.substr(kBold.size(), word.size() - kBold.size() - 1), name, parent);
    }
    const bool letters = !word.empty() && std::all_of(word.begin(), word.end(), [](char ch) {
        return std::isalpha(static_cast<unsigned char>(ch)) != 0;
    });
    if (!letters) {
        // Words with spaces between them ("arg\\,max") are one name: each
        // word in the function style, the spaces as they are written.
        CMlAttribute name = UprightCopy(a);
        name.m_iStyle = ML_STYLE_FUNCTION;
        std::string words;
        bool spaced = false, other = false;
        for (size_t k = 0; k < word.size() && !other; ++k) {
            const char ch = word[k];
            if (std::isalpha(static_cast<unsigned char>(ch))) {
                words += ch;
            } else if (ch == '\\' && k + 1 < word.size() && std::strchr(",:; !", word[k + 1])) {
                spaced = true;
                ++k;
            } else if (ch == '~' || ch == ' ') {
                spaced = ch == '~' || spaced;
            } else {
                other = true;
            }
        }
        if (other || !spaced || words.empty()) return ReadContent(text, UprightCopy(a), parent, mode, false, false);
        for (size_t k = 0; k < word.size();) {
            size_t end = k;
            while (end < word.size() && std::isalpha(static_cast<unsigned char>(word[end]))) ++end;
            if (end > k) {
                if (!CreateCharacter(word.substr(k, end - k), name, parent)) return false;
                k = end;
                continue;
            }
            // A spacing command or a tie.
            end = word[k] == '\\' ? k + 2 : k + 1;
            if (word[k] != ' ' && !ReadContent(word.substr(k, end - k), a, parent, mode, false, false)) return false;
            k = end;
        }
        return true;
    }
    // A name of the function table ("\\operatorname{sin}") is written as
    // "\\sin" is; any other name ("tr", "sinc", "Var") is a word in the
    // function style, which keeps it one name wherever it is read: the base
    // of a script as a whole, spaced as a function before its argument.
    long row = 0, length = 0;
    if (qn::eq_is_function_str(word.data(), word.size(), row, length) && static_cast<size_t>(length) == word.size())
        return CreateCharacter(word, UprightCopy(a), parent);
    CMlAttribute name = UprightCopy(a);
    name.m_iStyle = ML_STYLE_FUNCTION;
    return CreateCharacter(word, name, parent);
}

bool CMlLatex::ReadPhantom(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    auto* phantom = LatexAdd<CMlPhantom>(parent, a);
    m_bReadPhantom = true;
    return ReadContent(Argument(c, 0), a, phantom, mode, true, false);
}

bool CMlLatex::ReadTrigon(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent) {
    CMlAttribute upright = UprightCopy(a);
    // Inside upright letters of the math style ("\\mathrm{\\sup d}") the name
    // is still a function's: in the function style, it stays a run of its
    // own in the document, apart from the letters beside it.
    if (upright.m_iStyle == ML_STYLE_MATH) upright.m_iStyle = ML_STYLE_FUNCTION;
    // A name set bold ("\\boldsymbol{\\log x}", "\\mathbf{\\log}") is still the
    // function's name, in the function style: bold letters of no style are
    // letters ("\\mathbf{log}"), and the document's save would join the two.
    if (upright.m_bExist && upright.m_iFace > 0 && (upright.m_iFace & ML_FACE_BOLD) != 0 &&
        (upright.m_iStyle == -1 || upright.m_iStyle == ML_STYLE_VARIABLE))
        upright.m_iStyle = ML_STYLE_FUNCTION;
    const std::string_view word = c.name.substr(1);
    if (word == "liminf" || word == "limsup") {
        return CreateCharacter("lim", upright, parent) &&
               LatexAdd<CMlSpace>(parent, CMlAttribute(), kSpaceLimFunction) &&
               CreateCharacter(word.substr(3), upright, parent);
    }
    return CreateCharacter(word, upright, parent);
}

bool CMlLatex::ReadMod(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    const CMlAttribute upright = UprightCopy(a);
    if (c.name == "\\bmod") {
        LatexAdd<CMlSpace>(parent, CMlAttribute(), kSpaceMod);
        if (!CreateCharacter("mod", upright, parent)) return false;
        LatexAdd<CMlSpace>(parent, CMlAttribute(), kSpaceMod);
        return true;
    }
    if (c.name == "\\mod") {
        // "k \mod m": a quad, the name and its argument, without parentheses.
        const int quad = CMlSpace::GetEqSpaceByLatex("\\quad", m_stParam.iPlatform, m_stParam.iVersion);
        if (quad != -1) LatexAdd<CMlSpace>(parent, CMlAttribute(), quad);
        if (!CreateCharacter("mod", upright, parent)) return false;
        LatexAdd<CMlSpace>(parent, CMlAttribute(), kSpaceMod);
        return ReadContent(Argument(c, 0), a, parent, mode, false, false);
    }
    if (!CreateCharacter("(", a, parent) || !CreateCharacter("mod", upright, parent)) return false;
    LatexAdd<CMlSpace>(parent, CMlAttribute(), kSpaceMod);
    return ReadContent(Argument(c, 0), a, parent, mode, false, false) && CreateCharacter(")", a, parent);
}

bool CMlLatex::ReadStackrel(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    const std::string_view top = RemoveBlank(Argument(c, 0));
    std::string_view base =
        c.kind == LK_STACKREL ? Argument(c, 1) : (c.options.empty() ? std::string_view() : c.options[0]);
    base = Unbraced(base);
    if (const int arrow = LongArrowKind(base); arrow != -1) {
        auto* e = LatexAdd<CMlLongArrow>(parent, a, kArrowTextOver, arrow);
        return ReadContent(top, a, e->m_pUpperBox, mode, true, false);
    }
    // Any other base carries the text as its over-script.
    auto* e = LatexAdd<CMlScript>(parent, a, kLimitsOver);
    return ReadContent(base, a, e->m_pBaseBox, mode, true, false) &&
           ReadContent(top, a, e->m_pUpperBox, mode, true, false);
}

bool CMlLatex::ReadLongArrow(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    const int arrow = c.name == "\\xlongleftarrow" || c.name == "\\xleftarrow"             ? kArrowLeft
                      : c.name == "\\xlongrightarrow" || c.name == "\\xrightarrow"         ? kArrowRight
                      : c.name == "\\xlongleftrightarrow" || c.name == "\\xleftrightarrow" ? kArrowBoth
                                                                                           : -1;
    if (arrow == -1) {
        SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::ReadLongArrow");
        return false;
    }
    // The label under the arrow given, if empty ("\\xrightarrow[]{}"): both slots.
    const bool underGiven = !c.options.empty();
    const std::string_view below = underGiven ? c.options[0] : std::string_view();
    const std::string_view above = Argument(c, 0);
    const int kind = !underGiven                      ? kArrowTextOver
                     : above == "{}" && !below.empty() ? kArrowTextUnder
                                                       : kArrowTextBoth;
    auto* e = LatexAdd<CMlLongArrow>(parent, a, kind, arrow);
    if (kind != kArrowTextUnder && !ReadContent(above, a, e->m_pUpperBox, mode, true, false)) return false;
    if (kind != kArrowTextOver && !ReadContent(below, a, e->m_pLowerBox, mode, true, false)) return false;
    return true;
}

bool CMlLatex::ReadUnderOverSet(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    const std::string_view base = Unbraced(Argument(c, 1));
    const bool over = c.name == "\\overset";
    // Text under an arrow that already has text over it.
    if (!over) {
        const Commands inner = GetArrayOfCommands(base);
        if (inner.size() == 1 && inner[0].kind == LK_OVERUNDER_SET && inner[0].name == "\\overset" &&
            inner[0].arguments.size() == 2) {
            if (const int arrow = LongArrowKind(Unbraced(inner[0].arguments[1])); arrow != -1) {
                auto* e = LatexAdd<CMlLongArrow>(parent, a, kArrowTextBoth, arrow);
                return ReadContent(inner[0].arguments[0], a, e->m_pUpperBox, mode, true, false) &&
                       ReadContent(Argument(c, 0), a, e->m_pLowerBox, mode, true, false);
            }
        }
    }
    if (const int arrow = LongArrowKind(base); arrow != -1) {
        auto* e = LatexAdd<CMlLongArrow>(parent, a, over ? kArrowTextOver : kArrowTextUnder, arrow);
        return ReadContent(Argument(c, 0), a, over ? e->m_pUpperBox : e->m_pLowerBox, mode, true, false);
    }
    auto* e = LatexAdd<CMlScript>(parent, a, over ? kLimitsOver : kLimitsUnder);
    return ReadContent(base, a, e->m_pBaseBox, mode, true, false) &&
           ReadContent(Argument(c, 0), a, over ? e->m_pUpperBox : e->m_pLowerBox, mode, true, false);
}

bool CMlLatex::ReadMiddle(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    std::string_view below = Argument(c, 1);
    if (c.name == "\\above") {
        // "a \\above 2pt b": the rule's thickness comes first.
        size_t pos = 0;
        std::string_view number, unit;
        if (GetSizeParameter(below, pos, number, unit)) below = below.substr(pos);
    }
    if (c.name == "\\choose") {
        // "n \\choose k" is "\\binom{n}{k}".
        st_latexconvertcommand binom;
        binom.kind = LK_BINOM;
        binom.name = "\\binom";
        binom.arguments = {Argument(c, 0), below};
        return ReadFraction(binom, a, parent, mode);
    }
    if (c.name == "\\brace" || c.name == "\\brack") {
        // "n \\brace k" and "n \\brack k": n over k without a line, in braces
        // or in brackets.
        const bool brace = c.name == "\\brace";
        constexpr int kFenceBoth = 0, kBraceLeft = 7, kBraceRight = 8, kBracketLeft = 5, kBracketRight = 6;
        auto* fence = LatexAdd<CMlFence>(parent, a, kFenceBoth, brace ? kBraceLeft : kBracketLeft,
                                         brace ? kBraceRight : kBracketRight);
        auto* f = LatexAdd<CMlFraction>(fence->m_pBox, a, kFractionNoLine, -1);
        return ReadContent(Argument(c, 0), a, f->GetNumeBox(), mode, true, false) &&
               ReadContent(below, a, f->GetDenoBox(), mode, true, false);
    }
    auto* f = LatexAdd<CMlFraction>(parent, a, c.name == "\\atop" ? kFractionNoLine : kFraction, -1);
    return ReadContent(Argument(c, 0), a, f->GetNumeBox(), mode, true, false) &&
           ReadContent(below, a, f->GetDenoBox(), mode, true, false);
}

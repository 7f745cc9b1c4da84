#include "MathMLConvert/elements/CMlUnicode.h"

#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/MlAccentedLetters.h"
#include "MathMLConvert/elements/MlElemUtil.h"
#include "MathMLConvert/elements/MlLatexScripts.h"
#include "foundation/TextConvert.h"
#include "foundation/XMLTranscode.h"

#include <cctype>

using namespace mlelem;

namespace {

// Letters that pdflatex prints only in the T1 encoding: Đ đ Ŋ ŋ and the
// letters with an ogonek.
bool NeedsT1(uint32_t code) {
    static constexpr uint32_t kLetters[] = {0x104, 0x105, 0x110, 0x111, 0x118, 0x119, 0x12E,
                                            0x12F, 0x14A, 0x14B, 0x172, 0x173, 0x1EA, 0x1EB};
    for (const uint32_t letter : kLetters)
        if (letter == code) return true;
    return false;
}

// Characters whose LaTeX command only a font package has: TeX's \\heartsuit
// and \\diamondsuit are the white suits (♡ ♢, symbols of their own), the
// black ones are the "var" forms of txfonts and pxfonts.
struct PackageCharacter {
    uint16_t code;
    const char* command;
    uint32_t packages;
};
constexpr PackageCharacter kPackageCharacters[] = {
    {0x2665, "\\varheartsuit", 0x10 | 0x20},
    {0x2666, "\\vardiamondsuit", 0x10 | 0x20},
};

} // namespace

CMlUnicode::CMlUnicode(uint16_t code, int spacing) : m_usCode(code), m_iSpacing(spacing) {}

bool CMlUnicode::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                const st_export_param& param) const {
    std::string e = CMlEntities::GetMathMLEntityFromUnicode(m_usCode, param.iEntityMode);
    // A character without a name in the tables is written by its code:
    // MathML takes every character.
    if (e == "?") e = NumericReference(m_usCode);
    MlWriteTokenWithEntity(this, doc, parent, bContent, m_iSpacing, e, m_usCode);
    return true;
}

std::string CMlUnicode::NumericReference(uint16_t code) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "#x";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
    return out;
}

std::string CMlUnicode::GenerateQnf(const st_import_param& param) const {
    return "\\u" + GenerateQnfAttribute(param, 0, true) + "(" + Dec(m_usCode) + ")";
}

std::string CMlUnicode::LatexOfCode(uint32_t code, const st_export_param_ltx& param, bool typed) {
    // The symbol table's math command first (± is "\\pm", π "\\pi"), then
    // the character table's form (text symbols, accented letters).
    std::string t = "?";
    // The middle dot is the product dot of plain LaTeX.
    if (code == 0x00B7) return "\\cdot";
    if (code == 0x2980) {
        WarnNearestLatexForm(code, kLatexTripleBar);
        return kLatexTripleBar;
    }
    // A symbol command of a font package other than amssymb ("\\geneuro")
    // comes after the character table's text form ("\\texteuro").
    uint32_t symbolNeeds = 0;
    const int32_t id = CMlEntities::GetSymbolId(code);
    const std::string command = id >= 0 ? CMlEntities::GetSymbolLatex(id, 0xFFFFFFFFu, symbolNeeds) : "?";
    const bool common = symbolNeeds == 0 || (symbolNeeds & 0x1) != 0;
    if (common) t = LatexCommandOfRow(command, symbolNeeds, param);
    if (common && t != "?") WarnNearestLatexForm(code, t);
    if (t == "?" && code <= 0xFFFF) {
        uint32_t needed = 0;
        const std::string form =
            CMlEntities::GetLatexSymbolFromUnicode(static_cast<uint16_t>(code), 0xFFFFFFFFu, needed);
        // A text symbol of textcomp ("\\texteuro") is written as itself in
        // text: LaTeX reads it as UTF-8 and web readers know the character.
        if (form != "?" && (needed & 0x400) != 0) {
            std::string character;
            qn::appendUtf8(character, static_cast<char32_t>(code));
            return LatexTextCommand(param) + "{" + character + "}";
        }
        t = LatexCommandOfRow(form, needed, param);
    }
    if (t == "?" && !common) t = LatexCommandOfRow(command, symbolNeeds, param);
    for (const PackageCharacter& c : kPackageCharacters)
        if (t == "?" && c.code == code) t = LatexCommandOfRow(c.command, c.packages, param);
    if (t != "?") return t[0] != '\\' ? "{" + t + "}" : t;
    // No command: the character itself as text, which LaTeX reads as UTF-8.
    // pdflatex prints Latin letters with its standard fonts; other scripts
    // need a font encoding of their own, which the warning names.  The
    // wiki's and the bare formula's readers (MathJax, KaTeX) print any
    // character in text.  A code that is no character is never written.
    const bool character = code >= 0xA0 && !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFD &&
                           (code & 0xFFFE) != 0xFFFE && code <= 0x10FFFF;
    const bool pdflatex = param.iDialect == 0 || param.iDialect == 1;
    if (character && (code < 0x250 || !pdflatex || typed)) {
        std::string text;
        qn::appendUtf8(text, static_cast<char32_t>(code));
        if (pdflatex && param.bDocument == 1) {
            // A whole document switches to the character's script, and its
            // preamble loads the encoding or package of that script.
            const std::string script = LatexDocumentScriptText(code, text);
            if (!script.empty()) return LatexTextCommand(param) + "{" + script + "}";
            // Letters beyond Latin-1 (đ, ŋ, ą) are T1 letters for pdflatex.
            if (code >= 0x100 && code < 0x250) NoteLatexPackages(0x800);
        } else if (pdflatex && NeedsT1(code)) {
            SetWarning("The character needs a package", Dec(code) + GetAvailablePackageComment(0x800));
        }
        std::string out = LatexTextCommand(param) + "{" + text + "}";
        if (code >= 0x250 && pdflatex) {
            // Typed text is the user's own: it stays, and pdflatex is told
            // what it needs to print it: a font encoding or CJK's package for
            // the scripts they cover; for any other character (ℊ, a letter of
            // a script without one) nothing pdflatex has, but XeLaTeX or
            // LuaLaTeX with a Unicode font (fontspec; without it they print
            // no letter beyond ASCII, č neither).
            const bool script = !LatexDocumentScriptText(code, text).empty();
            const char* note = script ? "The character needs a font of its script"
                                      : "pdflatex has no font for the character";
            const std::string detail =
                Dec(code) + (script ? "  Please use fontenc, or CJKutf8, or XeLaTeX with fontspec."
                                    : "  Please use XeLaTeX or LuaLaTeX with fontspec and a font that has it.");
            if (param.bWarningComment == 1) out = AppendLatexWarningComment(note, detail, LineEnd(param)) + out;
            SetWarning(note, detail);
        }
        return out;
    }
    std::string detail = Dec(code);
    if (character && pdflatex) detail += GetAvailablePackageComment(0x800);
    const char* text = "The Unicode was not converted";
    std::string out;
    if (param.bWarningComment == 1) out = AppendLatexWarningComment(text, detail, LineEnd(param));
    SetWarning(text, detail);
    return out;
}

std::string CMlUnicode::GenerateLatex(const st_export_param_ltx& param) const {
    const std::string t = LatexOfCode(m_usCode, param);
    return t.empty() || t[0] == '%' ? t : GenarateLatexAttribute(t, param);
}

namespace {

// The vulgar fractions, with the quotient they stand for and its spoken name.
struct VulgarFraction {
    uint16_t code;
    const char* fraction;
    const char* spoken;
};
constexpr VulgarFraction kVulgarFractions[] = {
    {0x00BC, "1/4", "one quarter"},   {0x00BD, "1/2", "one half"},     {0x00BE, "3/4", "three quarters"},
    {0x2153, "1/3", "one third"},     {0x2154, "2/3", "two thirds"},   {0x2155, "1/5", "one fifth"},
    {0x2156, "2/5", "two fifths"},    {0x2157, "3/5", "three fifths"}, {0x2158, "4/5", "four fifths"},
    {0x2159, "1/6", "one sixth"},     {0x215A, "5/6", "five sixths"},  {0x215B, "1/8", "one eighth"},
    {0x215C, "3/8", "three eighths"}, {0x215D, "5/8", "five eighths"}, {0x215E, "7/8", "seven eighths"},
};

constexpr uint16_t kEnDash = 0x2013;
constexpr uint16_t kEmDash = 0x2014;

const VulgarFraction* VulgarFractionOf(uint16_t code) {
    for (const VulgarFraction& f : kVulgarFractions)
        if (f.code == code) return &f;
    return nullptr;
}

} // namespace

std::string CMlUnicode::AsciiText() const {
    std::string t = CMlEntities::GetAsciiMathSymbolFromUnicode(m_usCode);
    // "||" is read as two bars: the parallel sign is written as itself.
    if (t == "||") return qn::xml::codePointToUtf8(m_usCode);
    if (t != "?") return t;
    // A character the table has no name for is written as itself: the
    // AsciiMath and WolframAlpha readers take any character.  Only a code
    // that is no character, and the ASCII signs that mean something in
    // these formats, are left out.
    const bool character = (m_usCode < 0x80 && std::isalnum(m_usCode)) ||
                           (m_usCode >= 0xA0 && !(m_usCode >= 0xD800 && m_usCode <= 0xDFFF) && m_usCode != 0xFFFD &&
                            (m_usCode & 0xFFFE) != 0xFFFE);
    if (character) {
        t.clear();
        qn::appendUtf8(t, static_cast<char32_t>(m_usCode));
        return t;
    }
    SetWarning("The Unicode was not converted", Dec(m_usCode));
    return {};
}

// An accented Latin letter (ã) that the table has no form for is written as
// its letter under the accent command ("tilde(a)"), which reads back as the
// same letter and accent.
std::string CMlUnicode::GenerateAsciiMath(const st_export_param_asciimath&) const {
    const AccentedLetter letter = SplitAccentedLetter(m_usCode);
    if (const char* word = AsciiMathAccentWord(letter.accent);
        word && CMlEntities::GetAsciiMathSymbolFromUnicode(m_usCode) == "?")
        return std::string(" ") + word + "(" + letter.base + ") ";
    // A character that is also a symbol takes the symbol's name, which the
    // readers know ("..." where the character table has "ldots").
    const uint32_t code = m_usCode == 0x00B7 ? 0x22C5 : m_usCode;
    if (const int id = CMlEntities::GetSymbolId(code); id != -1) {
        const std::string name = CMlEntities::GetSymbolAsciiMath(id);
        if (!name.empty() && name != "?" && name.front() != '"') return " " + name + " ";
    }
    return AsciiText();
}
// A vulgar fraction is a quotient WolframAlpha computes with: "(1/2)".
std::string CMlUnicode::GenerateWolframAlpha(const st_export_param_asciimath&) const {
    if (const VulgarFraction* f = VulgarFractionOf(m_usCode)) return std::string("(") + f->fraction + ")";
    return AsciiText();
}
// An accented Latin letter is said as the letter with its accent, as an
// accent template over the letter is ("a over tilde").
std::string CMlUnicode::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const AccentedLetter letter = SplitAccentedLetter(m_usCode);
    if (const char* word = SpokenAccentWord(letter.accent);
        word && CMlEntities::GetAsciiMathSymbolFromUnicode(m_usCode) == "?") {
        std::string base(1, letter.base);
        if (letter.base >= 'A' && letter.base <= 'Z' && param.bReadByWord == 0)
            base = AddDash("capital", param, 0) + GetDash(param) + static_cast<char>(letter.base - 'A' + 'a');
        return base + AddDash("over", param, 3) + AddDash(word, param, 0);
    }
    if (const VulgarFraction* f = VulgarFractionOf(m_usCode)) return AddDash(f->spoken, param, 0);
    // The dashes are said by name: the characters themselves are no words.
    if (m_usCode == kEnDash) return AddDash("en dash", param, 0);
    if (m_usCode == kEmDash) return AddDash("em dash", param, 0);
    // A character that is also a symbol ("±", "∞", "π") is said as the
    // symbol is: the AsciiMath names are no spoken words.
    const uint32_t code = m_usCode == 0x00B7 ? 0x22C5 : m_usCode;
    if (const int id = CMlEntities::GetSymbolId(code); id != -1) {
        const std::string said = AddDash(CMlEntities::GetMathSpeechFromSymbol(id, GetDash(param)), param, 0);
        if (!said.empty() && said != "?") return said;
    }
    return AsciiText();
}

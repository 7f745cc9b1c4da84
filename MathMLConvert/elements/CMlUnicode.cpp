#include "MathMLConvert/elements/CMlUnicode.h"

#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/MlAccentedLetters.h"
#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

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

std::string CMlUnicode::LatexOfCode(uint32_t code, const st_export_param_ltx& param) {
    uint32_t needed = 0;
    const std::string t =
        code <= 0xFFFF ? CMlEntities::GetLatexSymbolFromUnicode(static_cast<uint16_t>(code), param.ulPackages, needed)
                       : std::string("?");
    if (t != "?" && param.iDialect == 1) return t.empty() || t[0] != '\\' ? "{" + t + "}" : t;
    if (param.iDialect != 1) needed |= 0x1;
    std::string detail = Dec(code);
    if (param.iDialect == 0 || param.iDialect == 1) detail += GetAvailablePackageComment(needed);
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

std::string CMlUnicode::AsciiText() const {
    std::string t = CMlEntities::GetAsciiMathSymbolFromUnicode(m_usCode);
    if (t == "?") {
        SetWarning("The Unicode was not converted", Dec(m_usCode));
        return {};
    }
    return t;
}

// An accented Latin letter (ã) that the table has no form for is written as
// its letter under the accent command ("tilde(a)"), which reads back as the
// same letter and accent.
std::string CMlUnicode::GenerateAsciiMath(const st_export_param_asciimath&) const {
    const AccentedLetter letter = SplitAccentedLetter(m_usCode);
    if (const char* word = AsciiMathAccentWord(letter.accent);
        word && CMlEntities::GetAsciiMathSymbolFromUnicode(m_usCode) == "?")
        return std::string(" ") + word + "(" + letter.base + ") ";
    return AsciiText();
}
std::string CMlUnicode::GenerateWolframAlpha(const st_export_param_asciimath&) const { return AsciiText(); }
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
    return AsciiText();
}

#include "MathMLConvert/elements/CMlUnicode.h"

#include "MathMLConvert/elements/CMlSymbol.h"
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

std::string CMlUnicode::GenerateAsciiMath(const st_export_param_asciimath&) const { return AsciiText(); }
std::string CMlUnicode::GenerateWolframAlpha(const st_export_param_asciimath&) const { return AsciiText(); }
std::string CMlUnicode::GenerateMathSpeech(const st_export_param_mathspeech&) const { return AsciiText(); }

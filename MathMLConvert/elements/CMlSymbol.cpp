#include "MathMLConvert/elements/CMlSymbol.h"

#include "MathMLConvert/core/MlBoldGreek.h"

#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/XMLTranscode.h"

#include <charconv>
#include <algorithm>
#include <cctype>
#include <string_view>

using namespace mlelem;

uint32_t CMlSymbol::m_uiErrorColor = 0xFF0000;
int32_t CMlSymbol::m_iMaxSymbolId = -1;

CMlSymbol::CMlSymbol(int symbolId, int spacing) : m_iSymbolId(symbolId), m_iSpacing(spacing) {
    m_iType = ML_TYPE_SYMBOL;
}

bool MlIsIdentifierCode(uint32_t code) {
    // Letters: Latin with accents, Greek, the letter-like symbols and the
    // Hebrew letters among them.
    if ((code >= 0x41 && code <= 0x5A) || (code >= 0x61 && code <= 0x7A)) return true;
    if (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) return true;
    if (code >= 0x370 && code <= 0x3FF) return true;
    if (code >= 0x2100 && code <= 0x214F) return true;
    if (code >= 0x1D400 && code <= 0x1D7FF) return true;
    switch (code) {
    // Ordinary symbols that TeX sets as letters are: infinity, partial,
    // empty set, nabla, the quantifiers, not (and the long solidus that
    // strikes through, alone), the angles, top and bottom,
    // square root sign, section and paragraph, the suits and musical signs,
    // check mark, the diagonals, the filled and open shapes, the vertical
    // dots, backslash and the currency signs.
    case 0x221E:
    case 0x2202:
    case 0x2205:
    case 0x2206:
    case 0x2207:
    case 0x2200:
    case 0x2203:
    case 0x2204:
    case 0x00AC:
    case 0x0338:
    case 0x2220:
    case 0x2221:
    case 0x2222:
    case 0x22A4:
    case 0x221A:
    case 0x00A7:
    case 0x00B6:
    case 0x2660:
    case 0x2661:
    case 0x2662:
    case 0x2663:
    case 0x2664:
    case 0x2665:
    case 0x2666:
    case 0x2667:
    case 0x266D:
    case 0x266E:
    case 0x266F:
    case 0x2713:
    case 0x2571:
    case 0x2572:
    case 0x24C8:
    case 0x25A1:
    case 0x25A0:
    case 0x25B2:
    case 0x25BC:
    case 0x25BF:
    case 0x25CA:
    case 0x25C7:
    case 0x29EB:
    case 0x2201:
    case 0x2605:
    case 0x22EE:
    case 0x005C:
    case 0x0024:
    case 0x00A3:
    case 0x00A5: return true;
    default: return false;
    }
}

void MlWriteTokenWithEntity(const CMlBase* self, CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, int spacing,
                            const std::string& entity, uint32_t code) {
    const char* const token = MlIsIdentifierCode(code) ? "mi" : "mo";
    CMlXMLElement target = parent;
    const char* name;
    if (spacing >= 4 && spacing <= 6) {
        CMlXMLElement c = self->MakePresentationSementics(bContent, doc, parent);
        CMlXMLElement pad = AppendElement(doc, c, "mpadded");
        if (spacing == 4) {
            SetAttr(pad, "lspace", ".5 width");
            SetAttr(pad, "width", "2 width");
        } else if (spacing == 5) {
            SetAttr(pad, "width", "2 width");
        } else {
            SetAttr(pad, "lspace", "1 width");
        }
        target = pad;
        name = token;
    } else {
        name = bContent ? "ci" : token;
    }
    bool col = false, size = false, face = false;
    self->CheckAttributeChange(col, size, face, false);
    // White content is a phantom's: invisible, taking its room.
    const bool phantom = !bContent && col && self->HasPhantomColor();
    if (phantom) target = AppendElement(doc, target, "mphantom");
    CMlXMLElement el = AppendNamedElement(doc, target, name);
    CMlXMLElement tok = el;
    if (std::string_view(name) == "ci" && (col || size || face)) tok = AppendElement(doc, el, "mi");
    const CMlAttribute& a = self->GetAttribute();
    bool variant = false;
    if (face && a.m_iFace != 0) {
        const std::string ff = self->GetFontFace();
        if (!ff.empty()) SetAttr(tok, "mathvariant", ff);
        variant = !ff.empty();
    }
    // A Greek capital is upright, as the editor draws it; a single letter in
    // an <mi> would be drawn italic.
    if (!variant && !bContent && std::string_view(name) == "mi" && code >= 0x0391 && code <= 0x03A9)
        SetAttr(tok, "mathvariant", "normal");
    if (size && a.m_dSize > 0 && a.m_strSizeUnit != "%") SetAttr(tok, "mathsize", self->GetFontSize());
    if (col && a.m_uiColor != 0 && !phantom) SetAttr(tok, "mathcolor", self->GetColor());
    self->AppendEntityReference(entity, doc, tok);
}

bool CMlSymbol::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                               const st_export_param& param) const {
    std::string e = CMlEntities::GetSymbolEntity(m_iSymbolId, param.iEntityMode);
    if (e == "?") {
        e = "#x003F";
        const char* text = "The Symbol is not supported. Converted to '?'";
        if (param.bWarningComment == 1) AppendWarningComment(text, m_iSymbolId, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(text, m_iSymbolId);
    }
    const int rowIndex = CMlEntities::GetFirstSymbolRow(m_iSymbolId);
    const uint32_t code = rowIndex >= 0 && e != "#x003F" ? CMlEntities::GetSymbolRow(rowIndex).ulCode : '?';
    MlWriteTokenWithEntity(this, doc, parent, bContent, m_iSpacing, e, code);
    return true;
}

void CMlSymbol::AppendQnf(std::string& out, const st_import_param& param) const {
    if (m_iMaxSymbolId >= 0 && m_iSymbolId > m_iMaxSymbolId) {
        // A symbol newer than the target version: a red question mark, and a
        // warning so that the user learns what was lost.
        CMlAttribute marked = m_Attribute;
        marked.m_uiColor = m_uiErrorColor;
        if (m_pPreference) marked.m_iColorIndex = m_pPreference->GetColorIndex(m_uiErrorColor, true, param.iPlatform);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning("The Symbol is not supported by the target version",
                                                            m_iSymbolId);
        ScopedAttribute scoped(this, marked);
        out += "\\C";
        AppendQnfAttribute(out, param, 0, true);
        out += "(?)";
        return;
    }
    // A sign in a text is a character of the text: the editor holds no
    // style on a symbol, which would leave the text as math there.
    if (m_Attribute.m_bExist && m_Attribute.m_iStyle == ML_STYLE_TEXT) {
        const int row = CMlEntities::GetFirstSymbolRow(m_iSymbolId);
        const uint32_t code = row < 0 ? 0 : CMlEntities::GetSymbolRow(row).ulCode;
        if (code > 0x20 && code <= 0xFFFD && !(code >= 0x7F && code < 0xA0) && !(code >= 0xD800 && code <= 0xDFFF)) {
            out += "\\u";
            AppendQnfAttribute(out, param, 0, true);
            out += '(';
            AppendDec(out, static_cast<int32_t>(code));
            out += ')';
            return;
        }
    }
    // "\\S", the list and the number in one piece.
    const std::string& list = QnfAttributeList(param, 0, true);
    char piece[96];
    if (list.size() + 32 <= sizeof piece) {
        size_t k = 0;
        piece[k++] = '\\';
        piece[k++] = 'S';
        for (const char c : list) piece[k++] = c;
        piece[k++] = '(';
        k = static_cast<size_t>(std::to_chars(piece + k, piece + sizeof piece, m_iSymbolId).ptr - piece);
        piece[k++] = ')';
        out.append(piece, k);
        return;
    }
    out += "\\S";
    out += list;
    out += '(';
    AppendDec(out, m_iSymbolId);
    out += ')';
}

std::string CMlSymbol::GenerateLatex(const st_export_param_ltx& param) const {
    // Greek capitals drawn as Latin ones have no command of their own in
    // LaTeX ("\\Alpha" is undefined): the upright Latin letter.
    const int row = CMlEntities::GetFirstSymbolRow(m_iSymbolId);
    // The letter reads back as the Latin one: say so.
    if (const char latin = row < 0 ? 0 : LatinTwinOfGreekCapital(CMlEntities::GetSymbolRow(row).ulCode)) {
        SetWarning("Greek capitals were written as the Latin letters they look like", Dec(m_iSymbolId));
        return GenarateLatexAttribute(std::string("\\mathrm{") + latin + "}", param);
    }
    // Nor has the small omicron: its standard form is the Latin o.
    if (row >= 0 && CMlEntities::GetSymbolRow(row).ulCode == 0x03BF) {
        SetWarning("Omicron was written as the Latin o it looks like", Dec(m_iSymbolId));
        return GenarateLatexAttribute("o", param);
    }
    uint32_t needed = 0;
    const std::string command = CMlEntities::GetSymbolLatex(m_iSymbolId, 0xFFFFFFFFu, needed);
    std::string t = LatexCommandOfRow(command, needed, param);
    if (t == "?") t = CMlEntities::GetLatexReplaceableText(m_iSymbolId);
    if (t != "?") {
        if (row >= 0) WarnNearestLatexForm(CMlEntities::GetSymbolRow(row).ulCode, t);
        // A plain character is written bare, so that a relation or binary
        // operator keeps its class and spacing.
        if (t.empty()) t = "{}";
        // An accent standing as a symbol accents nothing: without its empty
        // argument it would take what follows (or stop LaTeX).
        static constexpr std::string_view kAccents[] = {"\\acute", "\\bar",   "\\breve", "\\check",  "\\ddot",
                                                        "\\dot",   "\\grave", "\\hat",   "\\tilde",  "\\vec",
                                                        "\\dddot", "\\ddddot", "\\widehat", "\\widetilde"};
        for (const std::string_view accent : kAccents)
            if (t == accent) t += "{}";
        // A bold slanted Greek capital (𝜴, and ∂, ∇ with them):
        // "\\boldsymbol" alone sets it bold upright, as LaTeX does.
        const int32_t face = m_Attribute.m_iFace;
        if (m_Attribute.m_bExist && face > 0 && (face & ML_FACE_BOLD) && (face & ML_FACE_ITALIC) &&
            mlcore::AlphabetGreekSymbol(m_iSymbolId) && !CMlEntities::IsLowerGreek(m_iSymbolId))
            t = "\\mathit{" + t + "}";
        return GenarateLatexAttribute(t, param);
    }
    // A keyboard sign without a command of its own (a parenthesis read from
    // AsciiMath or spoken text) is written as itself, LaTeX's special
    // characters escaped.
    if (row >= 0) {
        const uint32_t code = CMlEntities::GetSymbolRow(row).ulCode;
        if (code > 0x20 && code < 0x7F && code != '^' && code != '~') {
            const char c = static_cast<char>(code);
            std::string sign = c == '\\' ? "\\backslash " : std::string_view("#$%&_{}").find(c) != std::string_view::npos
                                                              ? std::string{'\\', c}
                                                              : std::string(1, c);
            return GenarateLatexAttribute(sign, param);
        }
    }
    std::string detail = Dec(m_iSymbolId);
    if (param.iDialect == 0 || param.iDialect == 1) detail += GetAvailablePackageComment(needed);
    const char* text = "The Symbol was not converted";
    std::string out;
    if (param.bWarningComment == 1) out = AppendLatexWarningComment(text, detail, LineEnd(param));
    SetWarning(text, detail);
    return out;
}

char CMlSymbol::LatinTwinOfGreekCapital(uint32_t code) {
    switch (code) {
    case 0x0391: return 'A';
    case 0x0392: return 'B';
    case 0x0395: return 'E';
    case 0x0396: return 'Z';
    case 0x0397: return 'H';
    case 0x0399: return 'I';
    case 0x039A: return 'K';
    case 0x039C: return 'M';
    case 0x039D: return 'N';
    case 0x039F: return 'O';
    case 0x03A1: return 'P';
    case 0x03A4: return 'T';
    case 0x03A7: return 'X';
    default: return 0;
    }
}

namespace {

// The long arrows have no AsciiMath names: their written forms ("-->",
// "<==") read elsewhere as a sign and a short arrow ("- ->", "<= ="), so
// they are written as the arrow of the same direction and stroke.  The
// AsciiMath reader still reads the long forms.
struct ArrowName {
    int32_t symbol;
    const char* name;
};
constexpr ArrowName kLongArrowNames[] = {
    {23, "lArr"}, {24, "hArr"}, {25, "=>"}, {275, "larr"}, {276, "harr"}, {278, "->"},
};

} // namespace

namespace {

// Whether an AsciiMath name is a Greek letter's ("alpha", "Gamma", "vartheta").
bool IsGreekLetterName(const std::string& name) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return false;
    std::string matched;
    const int32_t id = CMlEntities::GetSymbolIdByAsciiMath(name, matched);
    if (id < 0 || matched != name) return false;
    const int row = CMlEntities::GetFirstSymbolRow(id);
    const uint32_t code = row < 0 ? 0 : CMlEntities::GetSymbolRow(row).ulCode;
    return (code >= 0x0391 && code <= 0x03C9) || (code >= 0x03D0 && code <= 0x03F6);
}

} // namespace

std::string CMlSymbol::GenerateAsciiMath(const st_export_param_asciimath&) const {
    for (const ArrowName& row : kLongArrowNames)
        if (row.symbol == m_iSymbolId) return std::string(" ") + row.name + " ";
    std::string t = CMlEntities::GetSymbolAsciiMath(m_iSymbolId);
    // A quoted letter reads back as the Latin letter of the text: said.
    if (!t.empty() && t.front() == '"')
        SetWarning("Greek capitals were written as the Latin letters they look like", Dec(m_iSymbolId));
    if (t == "?") {
        // AsciiMath passes a character it has no name for through as it is.
        const int row = CMlEntities::GetFirstSymbolRow(m_iSymbolId);
        const uint32_t code = row < 0 ? 0 : CMlEntities::GetSymbolRow(row).ulCode;
        // So does it with a printable ASCII sign (LaTeX's "\\vert" is the bar).
        if (code >= 0x80 || (code > 0x20 && code < 0x7F))
            return " " + qn::xml::codePointToUtf8(static_cast<char32_t>(code)) + " ";
        SetWarning("The Symbol was not converted", Dec(m_iSymbolId));
        t.clear();
    }
    // A reader may leave out "*" (as implied multiplication): the dot is
    // written by its name.
    if (t == "*") t = "cdot";
    // "||" is read as two bars: the parallel sign and the double bar are
    // written as their characters, which the readers take as they are.
    if (t == "||") {
        const int row = CMlEntities::GetFirstSymbolRow(m_iSymbolId);
        if (row >= 0) t = qn::xml::codePointToUtf8(static_cast<char32_t>(CMlEntities::GetSymbolRow(row).ulCode));
    }
    // A bold Greek letter is its name in the bold face ("bb alpha"), which
    // readers take as one bold letter.
    if (m_Attribute.m_iFace > 0 && (m_Attribute.m_iFace & ML_FACE_BOLD) && IsGreekLetterName(t)) t = "bb " + t;
    return " " + t + " ";
}

std::string CMlSymbol::GenerateWolframAlpha(const st_export_param_asciimath&) const {
    std::string t = CMlEntities::GetSymbolWolframAlpha(m_iSymbolId);
    if (t == "?") {
        // WolframAlpha takes a character it has no name for as it is, as
        // AsciiMath does: only a symbol without a character, or a combining
        // mark that would stand on nothing, is left out.
        const int row = CMlEntities::GetFirstSymbolRow(m_iSymbolId);
        const uint32_t code = row < 0 ? 0 : CMlEntities::GetSymbolRow(row).ulCode;
        const bool combining = (code >= 0x300 && code <= 0x36F) || (code >= 0x1AB0 && code <= 0x1AFF) ||
                               (code >= 0x1DC0 && code <= 0x1DFF) || (code >= 0x20D0 && code <= 0x20FF) ||
                               (code >= 0xFE20 && code <= 0xFE2F);
        if (!combining && (code >= 0x80 || (code > 0x20 && code < 0x7F)))
            return " " + qn::xml::codePointToUtf8(static_cast<char32_t>(code)) + " ";
        SetWarning("The Symbol was not converted", Dec(m_iSymbolId));
        t.clear();
    }
    return " " + t + " ";
}

std::string CMlSymbol::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    std::string t = CMlEntities::GetMathSpeechFromSymbol(m_iSymbolId, GetDash(param));
    t = AddDash(t, param, 0);
    if (t == "?") {
        SetWarning("The Symbol was not converted", Dec(m_iSymbolId));
        return {};
    }
    return t;
}

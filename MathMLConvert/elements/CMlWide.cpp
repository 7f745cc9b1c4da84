/*
 * Writes a body with a wide accent over it in each output format. The symbol id picks the accent:
 * hat, tilde and triangle have their own forms in LaTeX, AsciiMath, WolframAlpha and speech, and
 * with any other id those writers record a warning and return the body without the accent. MathML
 * instead looks up ids other than hat and tilde in the symbol table, and QNF writes the id as a
 * number. The body box is always written by the same format's method first, then wrapped.
 */
#include "MathMLConvert/elements/CMlWide.h"

#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

namespace {

constexpr int kWideHat = 523;
constexpr int kWideTilde = 524;
// Tested by the text writers only; in MathML the triangle takes its character from the symbol
// table like any other id.
constexpr int kWideTriangle = 525;

} // namespace

CMlWide::CMlWide(int symbolId) : m_iSymbolId(symbolId), m_pBaseBox(new CMlBox()) { AddChild(m_pBaseBox); }

void CMlWide::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

bool CMlWide::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                             const st_export_param& param) const {
    // The hat and the tilde are written with their accent characters (the
    // symbol rows of the wide accents name other characters).
    std::string e;
    // Entity mode 0 asks for the numeric reference, other modes for the name. Both forms stand
    // without "&" and ";", and each pair means the same character: U+02C6 for the hat, U+02DC for
    // the tilde.
    if (m_iSymbolId == kWideHat)
        e = param.iEntityMode == 0 ? "#x2c6" : "circ";
    else if (m_iSymbolId == kWideTilde)
        e = param.iEntityMode == 0 ? "#x2dc" : "tilde";
    else
        e = CMlEntities::GetSymbolEntity(m_iSymbolId, param.iEntityMode);
    // Only an id from the table lookup can end up here. Writing goes on with "?" as the accent, so
    // the mover still gets both of its children.
    if (e == "?") {
        const char* text = "The Symbol is not supported. Converted to '?'";
        if (param.bWarningComment == 1) AppendWarningComment(text, m_iSymbolId, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(text, m_iSymbolId);
    }
    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement over = AppendElement(doc, target, "mover");
    // The body has to be the first child, because mover takes its second child as the accent.
    if (!m_pBaseBox->GenerateMathML(doc, over, false, true, param)) return false;
    CMlXMLElement style = AppendElement(doc, over, "mstyle");
    // Belongs with lspace and rspace below: they refer to thickmathspace by name and so take the
    // value set on this enclosing mstyle.
    SetAttr(style, "thickmathspace", "100%");
    CMlXMLElement mo = AppendElement(doc, style, "mo");
    SetAttr(mo, "accent", "true");
    // Wide: over the whole base, which browsers do for a stretchy accent only.
    SetAttr(mo, "stretchy", "true");
    SetAttr(mo, "lspace", "thickmathspace");
    SetAttr(mo, "rspace", "thickmathspace");
    AppendEntityReference(e, doc, mo);
    return true;
}

// The template number 53 is fixed, and the accent is told apart by the \VS number alone: a hat
// without attribute text is \T(53){, body, \VS(523)}.
std::string CMlWide::GenerateQnf(const st_import_param& param) const {
    const std::string T = GenerateQnfTemplateAttribute(param);
    const std::string A = GenerateQnfAttribute(param, 1, true);
    return "\\T" + T + "(53){" + m_pBaseBox->GenerateQnf(param) + "\\VS" + A + "(" + Dec(m_iSymbolId) + ")}";
}

// The braces are put around the body before the accent is chosen, so each command takes the whole
// body as its argument. \stackrel needs two arguments: the single token \bigtriangleup is the
// upper one, the braced body the lower.
std::string CMlWide::GenerateLatex(const st_export_param_ltx& param) const {
    const std::string b = PutLatexParenthesis(m_pBaseBox->GenerateLatex(param), 1);
    std::string t;
    if (m_iSymbolId == kWideHat)
        t = "\\widehat" + b;
    else if (m_iSymbolId == kWideTilde)
        t = "\\widetilde" + b;
    else if (m_iSymbolId == kWideTriangle)
        t = "\\stackrel\\bigtriangleup" + b;
    else {
        // An accent without a LaTeX form: the body is kept, the accent lost.
        t = b;
        WarnNotConverted("wide accent");
    }
    return GenarateLatexAttribute(t, param);
}

std::string CMlWide::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    const std::string b = m_pBaseBox->GenerateAsciiMath(param);
    // AsciiMath has no triangle accent: the triangle is set over the body.
    if (m_iSymbolId == kWideTriangle) return "overset(triangle)" + AsciiMathArgument(b);
    // AsciiMathArgument gives a blank body an empty group, so the accent word never stands without
    // an argument. The fallback below returns the body as it is, without added parentheses.
    if (m_iSymbolId == kWideHat) return "hat" + AsciiMathArgument(b);
    if (m_iSymbolId == kWideTilde) return "tilde" + AsciiMathArgument(b);
    WarnNotConverted("wide accent");
    return b;
}

std::string CMlWide::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    const std::string b = m_pBaseBox->GenerateWolframAlpha(param);
    // The square brackets of the head already group the body, so its outer parentheses are
    // dropped; the fallback keeps them.
    if (m_iSymbolId == kWideTriangle) return "Overscript[" + RemoveParenthesisAndTrim(b) + ", \\[EmptyUpTriangle]]";
    if (m_iSymbolId == kWideHat) return "OverHat[" + RemoveParenthesisAndTrim(b) + "]";
    if (m_iSymbolId == kWideTilde) return "OverTilde[" + RemoveParenthesisAndTrim(b) + "]";
    WarnNotConverted("wide accent");
    return b;
}

std::string CMlWide::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const std::string b = m_pBaseBox->GenerateMathSpeech(param);
    // The body is spoken first and the accent after it, as in "x over hat". There is no end
    // clause, whatever bAllEndClause says.
    if (m_iSymbolId == kWideTriangle) return b + AddDash("over", param, 3) + AddDash("triangle", param, 0);
    if (m_iSymbolId == kWideHat) return b + AddDash("over", param, 3) + AddDash("hat", param, 0);
    if (m_iSymbolId == kWideTilde) return b + AddDash("over", param, 3) + AddDash("tilde", param, 0);
    WarnNotConverted("wide accent");
    return b;
}

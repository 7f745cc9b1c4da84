/*
 * Writes a framed formula in each export format. Every writer first has the one content box
 * produce its own text or elements, then wraps the result according to the frame style number.
 * MathML, QNF and LaTeX carry the frame; AsciiMath, WolframAlpha and speech return the bare
 * content after a warning.
 */
#include "MathMLConvert/elements/CMlTempBox.h"

#include "MathMLConvert/elements/MlElemUtil.h"
#include "MathMLConvert/elements/MlEnclosure.h"

using namespace mlelem;

// The writers use the content box without a null check, so it must exist from construction on.
CMlTempBox::CMlTempBox(int frameStyle) : m_iFrameStyle(frameStyle), m_pContentBox(new CMlBox()) {
    AddChild(m_pContentBox);
}

void CMlTempBox::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

bool CMlTempBox::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                const st_export_param& param) const {
    bool shared = false;
    const char* notation = mlenclose::FrameNotation(m_iFrameStyle, shared);
    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement en = AppendElement(doc, target, "menclose");
    SetAttr(en, "notation", notation);
    // A style drawn like another one names itself for the way back.
    if (shared && m_iFrameStyle >= 0 && m_iFrameStyle <= mlenclose::kFrameStyleLast)
        SetAttr(en, "class", mlenclose::kFrameClass + Dec(m_iFrameStyle));
    // The content goes inside a presentation element, so it is written as presentation markup even
    // when bContent is set. If it returns false, the menclose is already in the tree.
    return m_pContentBox->GenerateMathML(doc, en, false, true, param);
}

std::string CMlTempBox::GenerateQnf(const st_import_param& param) const {
    // The style number travels as the second value of the trailing \V: style 2 ends in "(38,2)}".
    return "\\T" + GenerateQnfTemplateAttribute(param) + "(57){" + m_pContentBox->GenerateQnf(param) + "\\V" +
           GenerateQnfAttribute(param, 1, true) + "(38," + Dec(m_iFrameStyle) + ")}";
}

std::string CMlTempBox::GenerateLatex(const st_export_param_ltx& param) const {
    const std::string C = PutLatexParenthesis(m_pContentBox->GenerateLatex(param), 1);
    std::string t;
    // Styles 1 to 4 draw one side bar and one line. TeX requires \left and \right in pairs, so the
    // open side gets the invisible "." delimiter, and \! pulls the bar towards the line.
    switch (m_iFrameStyle) {
    case 1: t = "\\left|\\!{\\overline {\\,{" + C + "}\\,}}\\right."; break;
    case 2: t = "\\left.{\\overline{\\,{" + C + "}\\,}}\\!\\right|"; break;
    case 3: t = "\\left|\\!{\\underline{\\,{" + C + "}\\,}}\\right."; break;
    case 4: t = "\\left.{\\underline{\\,{" + C + "}\\,}}\\!\\right|"; break;
    // Any other style becomes a full box. \fbox sets its argument as text, hence the inner dollar
    // signs.
    default:
        // The wiki's TeX (and the bare formula's readers) have \\boxed, which
        // plain LaTeX lacks.
        t = param.iDialect > 1 ? "\\boxed{" + C + "}" : "\\fbox{$" + C + "$}";
        break;
    }
    return GenarateLatexAttribute(t, param);
}

// The frame has no form in these formats: its content stays, the frame is said.
std::string CMlTempBox::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    WarnNotConverted("Frame box");
    return m_pContentBox->GenerateAsciiMath(param);
}

std::string CMlTempBox::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    WarnNotConverted("Frame box");
    return m_pContentBox->GenerateWolframAlpha(param);
}

std::string CMlTempBox::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    WarnNotConverted("Frame box");
    return m_pContentBox->GenerateMathSpeech(param);
}

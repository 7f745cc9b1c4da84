/*
 * Writes two boxes with a bar between them in each of the output formats. The writers share one
 * pattern: each asks the left box and then the right box for its own text in the same format, and
 * joins the results around a bar chosen from m_iVariableKind. How many kinds of bar a format can
 * express differs, so the fallback for a kind without a form is decided separately in each writer.
 * The writers are const and only read the kind and the two boxes.
 */
#include "MathMLConvert/elements/CMlMid.h"

#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

// Both boxes exist from construction on, which is why the writers use the two pointers without a
// null check. The left box is added first, so it also comes first among the children.
CMlMid::CMlMid(int variableKind) : m_iVariableKind(variableKind), m_pLeftBox(new CMlBox()), m_pRightBox(nullptr) {
    AddChild(m_pLeftBox);
    m_pRightBox = new CMlBox();
    AddChild(m_pRightBox);
}

void CMlMid::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

bool CMlMid::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                            const st_export_param& param) const {
    // The lookup gives a bare entity name, with "?" as the mark for a kind that has none; the
    // ampersand and semicolon are added below, so a name such as "vert" becomes "&vert;".
    const std::string e = CMlEntities::GetVariableEntity(m_iVariableKind, param.iEntityMode);
    std::string sep;
    if (e == "?") {
        // A bar without a character: a plain question mark keeps the file XML.
        const char* text = "The Variable is not supported. Converted to '?'";
        if (param.bWarningComment == 1) AppendWarningComment(text, m_iVariableKind, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(text, m_iVariableKind);
        sep = "?";
    } else {
        sep = "&" + e + ";";
    }
    // Each side a row of its own around a stretchy bar between them.
    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement row = AppendElement(doc, target, "mrow");
    CMlXMLElement left = AppendElement(doc, row, "mrow");
    // A failure on the left ends the writing before the bar and the right row are added; the
    // elements appended so far stay in the document.
    if (!m_pLeftBox->GenerateMathML(doc, left, false, true, param)) return false;
    CMlFence::AppendFenceOperator(doc, row, sep, "infix");
    CMlXMLElement right = AppendElement(doc, row, "mrow");
    return m_pRightBox->GenerateMathML(doc, right, false, true, param);
}

std::string CMlMid::GenerateQnf(const st_import_param& param) const {
    const std::string T = GenerateQnfTemplateAttribute(param);
    const std::string A = GenerateQnfAttribute(param, 1, true);
    // The bar comes last, after both boxes, although it stands between them: the order is left,
    // right, bar.
    return "\\T" + T + "(5){" + m_pLeftBox->GenerateQnf(param) + m_pRightBox->GenerateQnf(param) + "\\V" + A + "(" +
           Dec(m_iVariableKind) + ")}";
}

std::string CMlMid::GenerateLatex(const st_export_param_ltx& param) const {
    const std::string bar = m_iVariableKind == EQV_VLINE          ? "\\vert"
                            : m_iVariableKind == EQV_VDOUBLE_LINE ? "\\Vert"
                            : m_iVariableKind == EQV_VTRIPLE_LINE ? kLatexTripleBar
                                                                  : "";
    if (m_iVariableKind == EQV_VTRIPLE_LINE) WarnNearestLatexForm(0x2980, bar);
    const std::string l = PutLatexParenthesis(m_pLeftBox->GenerateLatex(param), 1);
    const std::string r = PutLatexParenthesis(m_pRightBox->GenerateLatex(param), 1);
    // The bar is a control word with no space after it, so the right side must not begin with a
    // bare letter: "\vert" directly before "x" would be read as the command "\vertx".
    return GenarateLatexAttribute(l + bar + r, param);
}

std::string CMlMid::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    const std::string l = m_pLeftBox->GenerateAsciiMath(param);
    const std::string r = m_pRightBox->GenerateAsciiMath(param);
    if (m_iVariableKind == EQV_VLINE) return l + "|" + r;
    // A bar AsciiMath has no stretchy form for: both sides stay, the bar is said.
    WarnNotConverted("mid");
    return l + r;
}

std::string CMlMid::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    const std::string l = m_pLeftBox->GenerateWolframAlpha(param);
    const std::string r = m_pRightBox->GenerateWolframAlpha(param);
    if (m_iVariableKind == EQV_VLINE) return l + "|" + r;
    // With a double bar, sides "a" and "b" come out as "ab", and the warning tells of the dropped
    // bar.
    WarnNotConverted("mid");
    return l + r;
}

std::string CMlMid::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const std::string l = m_pLeftBox->GenerateMathSpeech(param);
    const std::string r = m_pRightBox->GenerateMathSpeech(param);
    if (m_iVariableKind == EQV_VLINE) return l + AddDash("vertical line", param, 3) + r;
    if (m_iVariableKind == EQV_VDOUBLE_LINE) return l + AddDash("double vertical line", param, 3) + r;
    if (m_iVariableKind == EQV_VTRIPLE_LINE) return l + AddDash("triple vertical line", param, 3) + r;
    WarnNotConverted("mid");
    // The space keeps the last word of the left side apart from the first word of the right one
    // when no bar is spoken.
    return l + " " + r;
}

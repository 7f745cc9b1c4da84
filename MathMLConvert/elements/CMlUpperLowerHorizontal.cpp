/*
 * Writes a base with a horizontal shape over or under it, and a label beyond the shape, as MathML,
 * QNF, LaTeX, AsciiMath, WolframAlpha and spoken text. Each writer has the base box and the label
 * box write themselves in the same format and puts the shape's notation around them. The template
 * kind alone decides the side and the variable kind the shape, so the two can disagree. Where a
 * format lacks the shape, LaTeX, AsciiMath, WolframAlpha and speech fall back to the brace of the
 * template's side and record a warning, while MathML leaves the shape out.
 */
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"

#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

CMlUpperLowerHorizontal::CMlUpperLowerHorizontal(int templateKind, int variableKind)
    : m_iTemplateKind(templateKind), m_iVariableKind(variableKind), m_pBaseBox(new CMlBox()), m_pLabelBox(nullptr) {
    // The child list gets the base first and the label second. The two member pointers name the
    // same boxes, so that the writers can reach each by its role.
    AddChild(m_pBaseBox);
    m_pLabelBox = new CMlBox();
    AddChild(m_pLabelBox);
}

// Without force only CMlTemplate's colouring runs; with force CMlBase's runs before it. The helper
// names the class in both calls, since a plain virtual call would come straight back to this
// override.
void CMlUpperLowerHorizontal::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

bool CMlUpperLowerHorizontal::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                             const st_export_param& param) const {
    const std::string e = CMlEntities::GetVariableEntity(m_iVariableKind, param.iEntityMode);
    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    const PlainName name = m_iTemplateKind == EQTEMP_UPPER_HORIZONTAL ? PlainName("mover") : PlainName("munder");
    // The outer element takes two children, the base part and then the label. It is made before
    // the shape is checked because both paths below fill it.
    CMlXMLElement outer = AppendElement(doc, target, name);
    if (e == "?") {
        // No MathML character for the shape: base and label without it.
        const char* text = "The Variable is not supported. Ignored.";
        // The comment in the document depends on the option; the recorded warning does not.
        if (param.bWarningComment == 1) AppendWarningComment(text, m_iVariableKind, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(text, m_iVariableKind);
        if (!m_pBaseBox->GenerateMathML(doc, outer, false, true, param)) return false;
        return m_pLabelBox->GenerateMathML(doc, outer, false, true, param);
    }
    // The same element is nested: a+b under a brace with the label n becomes mover(mover(a+b,
    // brace), n), so the label is centred over the base and its shape together.
    CMlXMLElement inner = AppendElement(doc, outer, name);
    if (!m_pBaseBox->GenerateMathML(doc, inner, false, true, param)) return false;
    // The shape must follow the base, since mover and munder tell base from script by position
    // alone.
    CMlXMLElement mo = AppendElement(doc, inner, "mo");
    SetAttr(mo, "stretchy", "true");
    AppendEntityReference(e, doc, mo);
    return m_pLabelBox->GenerateMathML(doc, outer, false, true, param);
}

// Base and label stand side by side without a separator, then the shape follows as \V with its own
// number. With template kind 3 and no attribute text the result is \T(3){, base, label, \V(kind)}.
// Attribute text is asked for twice, once for the template and once for the shape.
std::string CMlUpperLowerHorizontal::GenerateQnf(const st_import_param& param) const {
    return "\\T" + GenerateQnfTemplateAttribute(param) + "(" + Dec(m_iTemplateKind) + "){" +
           m_pBaseBox->GenerateQnf(param) + m_pLabelBox->GenerateQnf(param) + "\\V" +
           GenerateQnfAttribute(param, 1, true) + "(" + Dec(m_iVariableKind) + ")}";
}

// Every template kind other than EQTEMP_UPPER_HORIZONTAL counts as under.
bool CMlUpperLowerHorizontal::IsOver() const { return m_iTemplateKind == EQTEMP_UPPER_HORIZONTAL; }

// A brace of the other side does not count: EQV_UNDERBRACE in an upper template gives false, and
// LaTeX then writes an over brace with a warning.
bool CMlUpperLowerHorizontal::IsBrace() const {
    return IsOver() ? m_iVariableKind == EQV_OVERBRACE : m_iVariableKind == EQV_UNDERBRACE;
}

void CMlUpperLowerHorizontal::WarnWrittenAsBrace() const {
    SetWarning("Written as a brace, the nearest shape the format has", TextDetail());
}

std::string CMlUpperLowerHorizontal::GenerateLatex(const st_export_param_ltx& param) const {
    // LaTeX has braces only: a bracket, a parenthesis or a shape of the
    // other side is written as the template's brace, base and label kept.
    const std::string B = PutLatexParenthesis(m_pBaseBox->GenerateLatex(param), 1);
    const std::string L = PutLatexParenthesis(m_pLabelBox->GenerateLatex(param), 1);
    const bool wiki = param.iDialect > 1;
    std::string t;
    if (IsOver())
        t = wiki ? "\\overset" + L + "{\\overbrace" + B + "}" : "\\mathop{\\overbrace" + B + "}\\limits^" + L;
    else
        t = wiki ? "\\underset" + L + "{\\underbrace" + B + "}" : "\\mathop{\\underbrace" + B + "}\\limits_" + L;
    std::string note;
    if (!IsBrace()) {
        WarnWrittenAsBrace();
        if (param.bWarningComment == 1)
            note = AppendLatexWarningComment("Written as a brace", TextDetail(), LineEnd(param));
    }
    // The note stays in front of and outside the formatted text, so the attributes apply to the
    // formula only.
    return note + GenarateLatexAttribute(t, param);
}

// Only shapes that match the template's side are named here; one of the other side, such as
// EQV_UNDERPAREN in an upper template, falls through to GroupDetail like an unlisted kind.
std::string CMlUpperLowerHorizontal::TextDetail() const {
    const bool over = IsOver();
    const int v = m_iVariableKind;
    if (over) {
        if (v == EQV_OVERBRACE) return "horizontal over brace";
        if (v == EQV_OVERBRACKET) return "horizontal over bracket";
        if (v == EQV_OVERPAREN) return "horizontal over parentheses";
    } else {
        if (v == EQV_UNDERBRACE) return "horizontal under brace";
        if (v == EQV_UNDERBRACKET) return "horizontal under bracket";
        if (v == EQV_UNDERPAREN) return "horizontal under parentheses";
    }
    return CMlUnderOver::GroupDetail(v);
}

std::string CMlUpperLowerHorizontal::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    // A brace with its label is the brace word over the base, the label as
    // its script: "ubrace(a+b)_(n)" and "obrace(a+b)^(n)"; an empty label
    // is an empty slot there ("obrace(a+b)^{::}").  AsciiMath has braces
    // only: the other shapes are written as the template's brace.
    const bool over = IsOver();
    if (!IsBrace()) WarnWrittenAsBrace();
    std::string t = (over ? "obrace" : "ubrace") + AsciiMathArgument(m_pBaseBox->GenerateAsciiMath(param));
    t += (over ? "^" : "_") + AsciiMathArgument(m_pLabelBox->GenerateAsciiMath(param));
    return t;
}

std::string CMlUpperLowerHorizontal::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    // The shape's own head around the base ("OverBracket[a+b]"), the label
    // beyond it as a script of the shape.
    const bool over = IsOver();
    const char* head = over ? "OverBrace" : "UnderBrace";
    // A null head marks a shape that has no form on this side. Brackets and parentheses are
    // checked against the side in their own cases; the default leaves the brace of the right side
    // and turns everything else into null.
    switch (m_iVariableKind) {
    case EQV_OVERBRACKET: head = over ? "OverBracket" : nullptr; break;
    case EQV_OVERPAREN: head = over ? "OverParenthesis" : nullptr; break;
    case EQV_UNDERBRACKET: head = over ? nullptr : "UnderBracket"; break;
    case EQV_UNDERPAREN: head = over ? nullptr : "UnderParenthesis"; break;
    default: head = IsBrace() ? head : nullptr; break;
    }
    if (!head) {
        WarnWrittenAsBrace();
        head = over ? "OverBrace" : "UnderBrace";
    }
    const std::string shaped =
        std::string(head) + "[" + RemoveParenthesisAndTrim(m_pBaseBox->GenerateWolframAlpha(param)) + "]";
    // Trimmed before the test, so a label of blanks counts as empty and no script with an empty
    // slot is written. With a label n, an under bracket gives UnderScript[UnderBracket[a+b],n].
    const std::string label = TrimString(m_pLabelBox->GenerateWolframAlpha(param));
    if (label.empty()) return shaped;
    return std::string(over ? "OverScript[" : "UnderScript[") + shaped + "," + label + "]";
}

std::string CMlUpperLowerHorizontal::SpokenShape() const {
    const bool over = IsOver();
    const int v = m_iVariableKind;
    if (over) {
        if (v == EQV_OVERBRACE) return "over curly bracket";
        if (v == EQV_OVERBRACKET) return "over bracket";
        if (v == EQV_OVERPAREN) return "over parenthesis";
    } else {
        if (v == EQV_UNDERBRACE) return "under curly bracket";
        if (v == EQV_UNDERBRACKET) return "under bracket";
        if (v == EQV_UNDERPAREN) return "under parenthesis";
    }
    return {};
}

std::string CMlUpperLowerHorizontal::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    // Said as the shape over or under the base, and the label over or under
    // that: "underscript underscript a plus b under under curly bracket end
    // underscript under n end underscript", the grouping the spoken-text
    // reader reads back.
    std::string shape = SpokenShape();
    const bool over = IsOver();
    // An empty name covers unlisted shapes and shapes of the other side alike; both are spoken as
    // the brace of the template's side.
    if (shape.empty()) {
        WarnWrittenAsBrace();
        shape = over ? "over curly bracket" : "under curly bracket";
    }
    const char* open = over ? "overscript" : "underscript";
    const char* join = over ? "over" : "under";
    // One closing text serves both levels: the end clause when bAllEndClause is 1, otherwise a
    // comma.
    const std::string close =
        param.bAllEndClause == 1 ? AddDash(over ? "end overscript" : "end underscript", param, 1) : std::string(",");
    const std::string shaped =
        AddDash(open, param, 2) + m_pBaseBox->GenerateMathSpeech(param) + AddDash(join, param, 3) +
        AddDash(shape, param, 0) + close;
    const std::string label = m_pLabelBox->GenerateMathSpeech(param);
    if (TrimString(label).empty()) return shaped;
    // The shaped base already ends with its own close, so the label attaches to base and shape as
    // a whole. The opening word is said twice only on this path, once for each close.
    return AddDash(open, param, 2) + shaped + AddDash(join, param, 3) + label + close;
}

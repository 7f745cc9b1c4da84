#include "MathMLConvert/elements/CMlRoot.h"

#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

CMlRoot::CMlRoot(int templateKind) : m_iTemplateKind(templateKind), m_pRadicandBox(new CMlBox()), m_pIndexBox(nullptr) {
    AddChild(m_pRadicandBox);
    m_pIndexBox = new CMlBox();
    AddChild(m_pIndexBox);
}

void CMlRoot::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

bool CMlRoot::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                             const st_export_param& param) const {
    if (param.bContentMarkup) {
        CMlXMLElement apply = AppendElement(doc, parent, "apply");
        AppendElement(doc, apply, "root");
        if (HasIndex()) {
            CMlXMLElement degree = AppendElement(doc, apply, "degree");
            if (!m_pIndexBox->GenerateMathML(doc, degree, true, true, param)) return false;
        }
        return m_pRadicandBox->GenerateMathML(doc, apply, true, true, param);
    }
    CMlXMLElement E = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement host = E;
    if (m_iTemplateKind == EQTEMP_RSQRT || m_iTemplateKind == EQTEMP_RROOT_OF) {
        host = AppendElement(doc, E, "mrow");
        SetAttr(host, "dir", "rtl");
    }
    CMlXMLElement r = AppendElement(doc, host, HasIndex() ? PlainName("mroot") : PlainName("msqrt"));
    if (!m_pRadicandBox->GenerateMathML(doc, r, false, true, param)) return false;
    if (HasIndex()) return m_pIndexBox->GenerateMathML(doc, r, false, true, param);
    return true;
}

void CMlRoot::AppendQnf(std::string& out, const st_import_param& param) const {
    AppendQnfTemplateStart(out, param, m_iTemplateKind);
    out += ", 0){";
    m_pRadicandBox->AppendQnf(out, param);
    if (HasIndex()) m_pIndexBox->AppendQnf(out, param);
    const int sign = (m_iTemplateKind == EQTEMP_RSQRT || m_iTemplateKind == EQTEMP_RROOT_OF) ? EQV_RSQRT : EQV_SQRT;
    out += "\\V";
    AppendQnfAttribute(out, param, 1, true);
    out += '(';
    AppendDec(out, sign);
    out += ")}";
}

std::string CMlRoot::GenerateLatex(const st_export_param_ltx& param) const {
    std::string t;
    if (HasIndex()) {
        const std::string idx = PutLatexParenthesis(m_pIndexBox->GenerateLatex(param), 2);
        t = "\\sqrt" + idx + PutLatexParenthesis(m_pRadicandBox->GenerateLatex(param), 1);
    } else {
        t = "\\sqrt" + PutLatexParenthesis(m_pRadicandBox->GenerateLatex(param), 1);
    }
    return GenarateLatexAttribute(t, param);
}

std::string CMlRoot::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    if (HasIndex()) {
        // A one-digit index and radicand stay two numbers: "root3 2", not
        // the 32nd root of what follows.
        const std::string idx = AsciiMathArgument(m_pIndexBox->GenerateAsciiMath(param));
        return JoinAsciiMath("root" + idx, AsciiMathArgument(m_pRadicandBox->GenerateAsciiMath(param)));
    }
    return "sqrt" + AsciiMathArgument(m_pRadicandBox->GenerateAsciiMath(param));
}

std::string CMlRoot::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    const std::string rad = m_pRadicandBox->GenerateWolframAlpha(param);
    // An empty radicand keeps its parentheses: a bare "sqrt" takes what follows.
    if (!HasIndex()) return "sqrt" + (TrimString(rad).empty() ? std::string("()") : PutAsciiMathParenthesis(rad));
    // A root with an index is a power with a fractional exponent, both parts
    // in parentheses so that the query reads it as one power.
    const std::string idx = m_pIndexBox->GenerateWolframAlpha(param);
    return "(" + TrimString(rad) + ")^(1/(" + TrimString(idx) + "))";
}

std::string CMlRoot::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const std::string rad = m_pRadicandBox->GenerateMathSpeech(param);
    // A radicand of more than one item is closed by its end words even when
    // end clauses are off: a bare comma after "x plus 1" cannot be told from
    // the comma of a construct inside it, and the listener loses where the
    // root ends.
    const CMlTemplate* radicand = m_pRadicandBox;
    while (radicand->GetNumOfChildren() == 1 && radicand->GetChild(0)->GetType() == ML_TYPE_BOX)
        radicand = static_cast<const CMlTemplate*>(radicand->GetChild(0));
    const bool endWords = param.bAllEndClause == 1 || radicand->GetNumOfChildren() > 1;
    std::string t;
    if (!HasIndex()) {
        t = AddDash("squareroot", param, 2) + rad;
        t += endWords ? AddDash("end squareroot", param, 1) : std::string(",");
        return t;
    }
    const std::string idx = m_pIndexBox->GenerateMathSpeech(param);
    if (idx == "3")
        t = AddDash("cuberoot", param, 2) + rad;
    else if (idx == "4")
        t = AddDash("quadroot", param, 2) + rad;
    else
        t = AddDash("root index", param, 2) + idx + AddDash("root", param, 3) + rad;
    t += endWords ? AddDash("end root", param, 1) : std::string(",");
    return t;
}

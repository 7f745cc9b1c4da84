#include "MathMLConvert/elements/CMlLongArrow.h"

#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

namespace {

const char* const kPair45 =
    "{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex \\ialign{#\\crcr{\\,\\,$\\rightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}}";
const char* const kPair46 =
    "{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex \\ialign{#\\crcr{$\\longrightarrow$}\\crcr{\\,\\,$\\leftarrow$}\\crcr}}}";
const char* const kPair47 =
    "{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex \\ialign{#\\crcr{$\\longrightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}}";

}  // namespace

CMlLongArrow::CMlLongArrow(int templateKind, int arrowKind)
    : m_iTemplateKind(templateKind), m_iArrowKind(arrowKind), m_pLowerBox(new CMlBox()), m_pUpperBox(nullptr)
{
    AddChild(m_pLowerBox);
    m_pUpperBox = new CMlBox();
    AddChild(m_pUpperBox);
}

void CMlLongArrow::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force)
{
    PhantomColorComposite(this, color, colorIndex, force);
}

bool CMlLongArrow::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                  const st_export_param& param) const
{
    const std::string E = CMlEntities::GetVariableEntity(m_iArrowKind, param.iEntityMode);
    const bool unknown = E == "?";
    if (unknown) {
        // An arrow without a character: the boxes are still written, around
        // an empty operator, so that their contents are not lost.
        const char* text = "The Variable is not supported. Ignored.";
        if (param.bWarningComment == 1) AppendWarningComment(text, m_iArrowKind, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(text, m_iArrowKind);
    }
    const int k = m_iArrowKind;
    const bool pair = !unknown && (k == 45 || k == 46 || k == 48 || k == 49);
    std::string top, bottom;
    const char* topLevel = "+1";
    const char* bottomLevel = "-1";
    if (pair) {
        const bool arrows = k == 45 || k == 46;
        top = CMlEntities::GetOtherSymbolEntity(arrows ? 0x2192 : 0x21C0, param.iEntityMode);
        bottom = CMlEntities::GetOtherSymbolEntity(arrows ? 0x2190 : 0x21BD, param.iEntityMode);
        if (k == 46 || k == 49) {
            topLevel = "-1";
            bottomLevel = "+1";
        }
    }
    const char* name = m_iTemplateKind == 40 ? "munderover" : m_iTemplateKind == 41 ? "munder"
                     : m_iTemplateKind == 42 ? "mover" : nullptr;
    if (!name) return true;
    CMlXMLElement W = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement script = AppendElement(doc, W, name);
    if (unknown) {
        AppendElement(doc, script, "mo");
    } else if (!pair) {
        CMlXMLElement mo = AppendElement(doc, script, "mo");
        AppendEntityReference(E, doc, mo);
    } else {
        CMlXMLElement un = AppendElement(doc, script, "munder");
        CMlXMLElement s1 = AppendElement(doc, un, "mstyle");
        SetAttr(s1, "scriptlevel", topLevel);
        CMlXMLElement mo1 = AppendElement(doc, s1, "mo");
        AppendEntityReference(top, doc, mo1);
        CMlXMLElement s2 = AppendElement(doc, un, "mstyle");
        SetAttr(s2, "scriptlevel", bottomLevel);
        CMlXMLElement mo2 = AppendElement(doc, s2, "mo");
        AppendEntityReference(bottom, doc, mo2);
    }
    auto box = [&](CMlBox* b) {
        CMlXMLElement st = AppendElement(doc, script, "mstyle");
        SetAttr(st, "mathsize", "50%");
        return b->GenerateMathML(doc, st, false, true, param);
    };
    if (m_iTemplateKind == 40) {
        if (!box(m_pLowerBox)) return false;
        return box(m_pUpperBox);
    }
    if (m_iTemplateKind == 41) return box(m_pLowerBox);
    return box(m_pUpperBox);
}

std::string CMlLongArrow::GenerateQnf(const st_import_param& param) const
{
    const std::string T = GenerateQnfTemplateAttribute(param);
    const std::string A = GenerateQnfAttribute(param, 1, true);
    std::string L, U;
    if (m_iTemplateKind == 40 || m_iTemplateKind == 41) L = m_pLowerBox->GenerateQnf(param);
    if (m_iTemplateKind == 40 || m_iTemplateKind == 42) U = m_pUpperBox->GenerateQnf(param);
    return "\\T" + T + "(" + Dec(m_iTemplateKind) + "){" + L + U + "\\V" + A + "(" + Dec(m_iArrowKind) + ")}";
}

std::string CMlLongArrow::GenerateLatex(const st_export_param_ltx& param) const
{
    const int k = m_iArrowKind;
    const int t = m_iTemplateKind;
    const bool wiki = param.iDialect > 1;
    const bool ams = !wiki && (param.ulPackages & 0x1);
    std::string arrow;
    switch (k) {
    case 29: arrow = "\\longleftarrow"; break;
    case 30: arrow = "\\longrightarrow"; break;
    case 31: arrow = "\\longleftrightarrow"; break;
    case 45: if (ams) arrow = kPair45; break;
    case 46: if (ams) arrow = kPair46; break;
    case 47: if (ams) arrow = kPair47; break;
    default: break;
    }
    const uint32_t mask = (k >= 29 && k <= 31) || (k >= 45 && k <= 47) ? 0x1 : 0;
    auto notConverted = [&]() {
        std::string detail = "long arrow";
        if (!wiki) detail += GetAvailablePackageComment(mask);
        return LatexNotConverted(param, detail);
    };
    auto braced = [&](CMlBox* b) { return PutLatexParenthesis(b->GenerateLatex(param), 1); };

    if (wiki || ams) {
        if (arrow.empty() || t < 40 || t > 42) return notConverted();
        std::string text;
        if (t == 40) {
            const std::string U = braced(m_pUpperBox);
            const std::string L = braced(m_pLowerBox);
            text = "{\\underset" + L + "{\\overset" + U + arrow + "}}";
        } else if (t == 41) {
            text = "{\\underset" + braced(m_pLowerBox) + arrow + "}";
        } else {
            text = "{\\overset" + braced(m_pUpperBox) + arrow + "}";
        }
        return GenarateLatexAttribute(text, param);
    }
    // Plain LaTeX: only an arrow with a box over it, written with \stackrel
    // and the box at half the surrounding size.
    if (t != 42 || k < 29 || k > 31) return notConverted();
    CMlAttribute half = InheritedAttributeCopy(this);
    half.m_bExist = true;
    half.m_dSize = half.m_dSize * 0.5;
    std::string upper;
    {
        ScopedAttribute scoped(m_pUpperBox, half);
        upper = braced(m_pUpperBox);
    }
    return GenarateLatexAttribute("{\\stackrel" + upper + arrow + "}", param);
}

std::string CMlLongArrow::GenerateAsciiMath(const st_export_param_asciimath& param) const
{
    if (m_iTemplateKind != 42) {
        WarnNotConverted("long arrow");
        return {};
    }
    const std::string up = PutAsciiMathParenthesis(m_pUpperBox->GenerateAsciiMath(param));
    switch (m_iArrowKind) {
    case 29: return "stackrel" + up + "(larr)";
    case 30: return "stackrel" + up + "(rarr)";
    case 31: return "stackrel" + up + "(harr)";
    default:
        WarnNotConverted("long arrow");
        return {};
    }
}

std::string CMlLongArrow::GenerateWolframAlpha(const st_export_param_asciimath&) const
{
    WarnNotConverted("long arrow");
    return {};
}

std::string CMlLongArrow::GenerateMathSpeech(const st_export_param_mathspeech&) const
{
    WarnNotConverted("long arrow");
    return {};
}

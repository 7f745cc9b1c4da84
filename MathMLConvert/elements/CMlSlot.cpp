#include "MathMLConvert/elements/CMlSlot.h"

#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

CMlSlot::CMlSlot(int templateKind) : m_iTemplateKind(templateKind), m_pBox(new CMlBox())
{
    AddChild(m_pBox);
}

#if QN_ML_HAVE_XML
bool CMlSlot::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                             const st_export_param& param) const
{
    CMlXMLElement c = MakePresentationSementics(bContent, doc, parent);
    CMlXMLElement style = AppendElement(doc, c, "mstyle");
    if (m_iTemplateKind == 59) SetAttr(style, "mathsize", "145%");
    return m_pBox->GenerateMathML(doc, style, false, false, param);
}
#else
bool CMlSlot::GenerateMathML(CMlXMLDocument&, CMlXMLElement&, bool, bool, const st_export_param&) const
{
    SetMlError(ML_ERR_PARSE, "CMlSlot::GenerateMathML no XML document");
    return false;
}
#endif

std::string CMlSlot::GenerateLatex(const st_export_param_ltx& param) const
{
    if (m_iTemplateKind != 59) return m_pBox->GenerateLatex(param);
    // The symbol-size slot is written at 1.4 times the surrounding size;
    // the box's own record is restored afterwards.
    CMlAttribute big = InheritedAttributeCopy(this);
    big.m_dSize *= 1.4;
    ScopedAttribute scoped(m_pBox, big);
    return m_pBox->GenerateLatex(param);
}

std::string CMlSlot::GenerateAsciiMath(const st_export_param_asciimath& param) const
{
    return m_pBox->GenerateAsciiMath(param);
}

std::string CMlSlot::GenerateWolframAlpha(const st_export_param_asciimath& param) const
{
    return m_pBox->GenerateWolframAlpha(param);
}

#if QN_ML_HAVE_XML
bool CMlPhantom::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                                const st_export_param& param) const
{
    CMlXMLElement c = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement ph = AppendElement(doc, c, "mphantom");
    return CMlTemplate::GenerateMathML(doc, ph, bContent, bRow, param);
}
#else
bool CMlPhantom::GenerateMathML(CMlXMLDocument&, CMlXMLElement&, bool, bool, const st_export_param&) const
{
    SetMlError(ML_ERR_PARSE, "CMlPhantom::GenerateMathML no XML document");
    return false;
}
#endif

std::string CMlPhantom::GenerateQnf(const st_import_param& param) const
{
    return CMlTemplate::GenerateQnf(param);
}

std::string CMlPhantom::GenerateLatex(const st_export_param_ltx& param) const
{
    std::string joined;
    for (int i = 0; i < GetNumOfChildren(); ++i) joined += GetChild(i)->GenerateLatex(param);
    return GenarateLatexAttribute("\\phantom" + PutLatexParenthesis(joined, 1), param);
}

std::string CMlPhantom::GenerateAsciiMath(const st_export_param_asciimath&) const
{
    return {};
}

void CMlPhantom::SetPhantomColor(uint32_t color, int32_t colorIndex, bool)
{
    CMlTemplate::SetPhantomColor(color, colorIndex, true);
}

#include "MathMLConvert/elements/CMlAlign.h"

#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

#if QN_ML_HAVE_XML
bool CMlAlign::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                              const st_export_param&) const
{
    CMlXMLElement target = MakePresentationSementics(bContent, doc, parent);
    AppendElement(doc, target, "malignmark");
    return true;
}
#else
bool CMlAlign::GenerateMathML(CMlXMLDocument&, CMlXMLElement&, bool, bool, const st_export_param&) const
{
    SetMlError(ML_ERR_PARSE, "CMlAlign::GenerateMathML no XML document");
    return false;
}
#endif

std::string CMlAlign::GenerateQnf(const st_import_param&) const
{
    return "&";
}

std::string CMlAlign::GenerateLatex(const st_export_param_ltx& param) const
{
    if (param.bWarningComment == 1) return AppendLatexWarningComment(kNotConverted, "align", LineEnd(param));
    return {};
}

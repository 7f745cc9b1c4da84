/*
 * Writes an alignment mark as an empty malignmark element in MathML and as a bare ampersand in
 * QNF.
 */
#include "MathMLConvert/elements/CMlAlign.h"

#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

bool CMlAlign::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                              const st_export_param&) const {
    CMlXMLElement target = MakePresentationSementics(bContent, doc, parent);
    AppendElement(doc, target, "malignmark");
    return true;
}

std::string CMlAlign::GenerateQnf(const st_import_param&) const { return "&"; }

std::string CMlAlign::GenerateLatex(const st_export_param_ltx& param) const {
    // The mark is not converted: a setting of exactly 1 gives a warning comment, any other an
    // empty string.
    if (param.bWarningComment == 1) return AppendLatexWarningComment(kNotConverted, "align", LineEnd(param));
    return {};
}

#pragma once

#include "MathMLConvert/core/CMlBase.h"

// A comment that stands in the output where the source held something the
// target cannot express.
class CMlComment : public CMlBase {
public:
    explicit CMlComment(const std::string& text) : m_strComment(text) {}

    bool GenerateMathML(CMlXMLDocument& document, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;

    std::string m_strComment;
};

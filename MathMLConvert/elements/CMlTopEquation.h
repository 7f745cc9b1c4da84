#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// The root of every element tree.
class CMlTopEquation : public CMlTemplate {
public:
    CMlTopEquation();

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override { return QnfByAppending(param); }
    void AppendQnf(std::string& out, const st_import_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
};

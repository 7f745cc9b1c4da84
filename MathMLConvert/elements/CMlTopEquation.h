#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// The root of every element tree.
class CMlTopEquation : public CMlTemplate {
public:
    CMlTopEquation();

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) override;
    std::string GenerateQnf(const st_import_param& param) override;
    std::string GenerateLatex(const st_export_param_ltx& param) override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) override;
};

#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// Content that keeps its room but is not shown (LaTeX "\phantom").
class CMlPhantom : public CMlTemplate {
public:
    CMlPhantom() = default;

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;
};

#pragma once

#include "MathMLConvert/core/CMlTemplate.h"

// A row of elements: the slot boxes of templates and the lines of piles.
class CMlBox : public CMlTemplate {
public:
    CMlBox() : CMlTemplate(ML_TYPE_BOX) {}

    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;

    // Exactly one child, and that child is a symbol or a character run.
    bool HasSingleLetter() const;
};

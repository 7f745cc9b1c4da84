#pragma once

#include "MathMLConvert/core/CMlTemplate.h"

// A row of elements: the slot boxes of templates and the lines of piles.
class CMlBox : public CMlTemplate {
public:
    CMlBox() : CMlTemplate(ML_TYPE_BOX) {}

    void AppendQnf(std::string& out, const st_import_param& param) const override { AppendRowQnf(out, param); }
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;

    // Exactly one child, and that child is a symbol or a character run.
    bool HasSingleLetter() const;

private:
    // The variables of the `wanted` differentials that follow the child at
    // `index` ("dx dy" gives x and y); the index of the last child they take,
    // or `index` with no variables when they are not all there.
    size_t DifferentialsAfter(size_t index, size_t wanted, const st_export_param_asciimath& param,
                              std::vector<std::string>& variables) const;
};

#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// A wide accent (hat, tilde, triangle) stretched over a body (template 53).
class CMlWide : public CMlTemplate {
public:
    explicit CMlWide(int symbolId);

    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iSymbolId;
    CMlBox* m_pBaseBox;
};

#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// A long stretchy arrow with a box under it, over it, or both.
class CMlLongArrow : public CMlTemplate {
public:
    CMlLongArrow(int templateKind, int arrowKind);

    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iTemplateKind;
    int m_iArrowKind;
    CMlBox* m_pLowerBox;
    CMlBox* m_pUpperBox;
};

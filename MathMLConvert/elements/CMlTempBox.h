#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// A framed or circled box around content (template 57).
class CMlTempBox : public CMlTemplate {
public:
    explicit CMlTempBox(int frameStyle);

    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iFrameStyle;
    CMlBox* m_pContentBox;
};

#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// LaTeX has no triple bar (⦀): three bars side by side stand for it.
inline constexpr const char* kLatexTripleBar = "\\vert\\vert\\vert";

// Two boxes with a stretchy bar between them.
class CMlMid : public CMlTemplate {
public:
    explicit CMlMid(int variableKind);

    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iVariableKind;
    CMlBox* m_pLeftBox;
    CMlBox* m_pRightBox;
};

#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// A predefined large operator (sum, product, union ...) with its operand and
// up to two limits (templates 35 to 39).
class CMlSum : public CMlTemplate {
public:
    CMlSum(int templateKind, int symbolId);

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
    void SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                 const std::string& unit2) override;
    const CMlTemplate* WolframAlphaOperand() const override { return m_pOperandBox; }
    std::string GenerateWolframAlphaWith(const std::string& following,
                                         const st_export_param_asciimath& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iTemplateKind;
    int m_iSymbolId;
    CMlBox* m_pOperandBox;
    CMlBox* m_pUpperBox;
    CMlBox* m_pLowerBox;
};

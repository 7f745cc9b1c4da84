#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// An integral template: the sign, up to two limits and the integrand.
class CMlIntegral : public CMlTemplate {
public:
    CMlIntegral(int templateKind, bool fixedSymbol, int family, int count);

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
    void SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                 const std::string& unit2) override;
    int WolframAlphaDifferentialCount() const override;
    std::string GenerateWolframAlphaIntegral(const st_export_param_asciimath& param,
                                             const std::vector<std::string>& variables, size_t& next,
                                             const std::string& following) const override;
    const CMlTemplate* WolframAlphaOperand() const override { return m_pIntegrandBox; }
    std::string GenerateWolframAlphaWith(const std::string& following,
                                         const st_export_param_asciimath& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iTemplateKind;
    bool m_bFixedSymbol;
    int m_iFamily;
    int m_iCount;
    CMlBox* m_pIntegrandBox;
    CMlBox* m_pUpperBox;
    CMlBox* m_pLowerBox;

    // The sign as the writers see it: the variable-height integral shapes
    // (stretchy 1 and 2) are the plain and the contour integral families.
    void EffectiveSign(bool& fixed, int& family) const;

private:
    // The integral written as the integrand alone: the one integral it
    // holds (through boxes of one child), or null.
    const CMlBase* NestedIntegral() const;
};

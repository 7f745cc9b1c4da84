#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// An integral template: the sign, up to two limits and the integrand.
class CMlIntegral : public CMlTemplate {
public:
    CMlIntegral(int templateKind, bool fixedSymbol, int family, int count);

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override { return QnfByAppending(param); }
    void AppendQnf(std::string& out, const st_import_param& param) const override;
    void SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                 const std::string& unit2) override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    int WolframAlphaDifferentialCount() const override;
    std::string GenerateWolframAlphaIntegral(const st_export_param_asciimath& param,
                                             const std::vector<std::string>& variables, size_t& next,
                                             const std::string& following) const override;
    const CMlTemplate* WolframAlphaOperand() const override { return m_pIntegrandBox; }
    std::string GenerateWolframAlphaWith(const std::string& following,
                                         const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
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

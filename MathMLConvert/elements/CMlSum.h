#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// A predefined large operator (sum, product, union ...) with its operand and
// up to two limits (templates 35 to 39).
class CMlSum : public CMlTemplate {
public:
    CMlSum(int templateKind, int symbolId);

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override { return QnfByAppending(param); }
    void AppendQnf(std::string& out, const st_import_param& param) const override;
    void SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                 const std::string& unit2) override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    const CMlTemplate* WolframAlphaOperand() const override { return m_pOperandBox; }
    std::string GenerateWolframAlphaWith(const std::string& following,
                                         const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iTemplateKind;
    int m_iSymbolId;
    CMlBox* m_pOperandBox;
    CMlBox* m_pUpperBox;
    CMlBox* m_pLowerBox;
};

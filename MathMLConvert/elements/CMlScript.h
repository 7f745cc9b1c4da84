#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// The script and limit templates 21 to 29: a base (or a large-operator slot)
// with under- and overscripts or sub- and superscripts.
class CMlScript : public CMlTemplate {
public:
    explicit CMlScript(int templateKind);

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override { return QnfByAppending(param); }
    void AppendQnf(std::string& out, const st_import_param& param) const override;
    void SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                 const std::string& unit2) override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    // True when this is an underscript on " lim "; the limit text then goes
    // into limitText. On false limitText is left as it was.
    bool CheckGenerateWolframAlphaLimit(const st_export_param_asciimath& param, std::string& limitText) const override;

    int m_iTemplateKind;
    CMlBox* m_pBaseBox;
    CMlBox* m_pLowerBox;
    CMlBox* m_pUpperBox;

private:
    bool UsesLower() const;
    bool UsesUpper() const;
};

#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// The script and limit templates 21 to 29: a base (or a large-operator slot)
// with under- and overscripts or sub- and superscripts.
class CMlScript : public CMlTemplate {
public:
    explicit CMlScript(int templateKind);

    ML_FORMAT_WRITERS;
    ML_QNF_BY_APPENDING;
    void SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                 const std::string& unit2) override;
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

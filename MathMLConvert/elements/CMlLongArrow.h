#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// A long stretchy arrow with a box under it, over it, or both.
class CMlLongArrow : public CMlTemplate {
public:
    CMlLongArrow(int templateKind, int arrowKind);

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iTemplateKind;
    int m_iArrowKind;
    CMlBox* m_pLowerBox;
    CMlBox* m_pUpperBox;
};

#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// LaTeX has no triple bar (⦀): three bars side by side stand for it.
inline constexpr const char* kLatexTripleBar = "\\vert\\vert\\vert";

// Two boxes with a stretchy bar between them.
class CMlMid : public CMlTemplate {
public:
    explicit CMlMid(int variableKind);

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iVariableKind;
    CMlBox* m_pLeftBox;
    CMlBox* m_pRightBox;
};

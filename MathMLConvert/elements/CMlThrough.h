#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// Content struck through by a line (template 56, or a through accent).
class CMlThrough : public CMlTemplate {
public:
    CMlThrough(int strikeShape, int accentKind);

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    // The strike shape of a through accent kind.
    static int ShapeFromAccent(int accentKind);

    int m_iAccentKind;
    int m_iStrikeShape;
    CMlBox* m_pBox;
};

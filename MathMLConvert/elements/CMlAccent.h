#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// An accent mark, prime or degree sign over a box, after it or before it.
class CMlAccent : public CMlTemplate {
public:
    CMlAccent(int position, int kind, int templateNumber);

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

    int m_iPosition;
    int m_iAccentKind;
    int m_iTemplateNumber;
    CMlBox* m_pBox;

private:
    // Whether the box is a row wider than one character.
    bool OverARow() const;
    // Whether the box holds one character alone.
    bool OneCharacter() const;
};

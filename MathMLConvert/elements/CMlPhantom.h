#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// Content that keeps its room but is not shown (LaTeX "\phantom"); a
// vertical phantom keeps only its height and depth ("\vphantom"), a
// horizontal one only its width ("\hphantom").
class CMlPhantom : public CMlTemplate {
public:
    enum Extent { kWhole, kVertical, kHorizontal };
    explicit CMlPhantom(Extent extent = kWhole) : m_eExtent(extent) {}

    bool GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool bRow,
                        const st_export_param& param) const override;
    std::string GenerateQnf(const st_import_param& param) const override;
    std::string GenerateLatex(const st_export_param_ltx& param) const override;
    // The formats without phantoms leave the content out and say so.
    std::string GenerateAsciiMath(const st_export_param_asciimath& param) const override;
    std::string GenerateWolframAlpha(const st_export_param_asciimath& param) const override;
    std::string GenerateMathSpeech(const st_export_param_mathspeech& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

private:
    Extent m_eExtent;
};

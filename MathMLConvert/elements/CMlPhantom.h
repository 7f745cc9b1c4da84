#pragma once

#include "MathMLConvert/elements/MlElemCore.h"

// Content that keeps its room but is not shown (LaTeX "\phantom"); a
// vertical phantom keeps only its height and depth ("\vphantom"), a
// horizontal one only its width ("\hphantom").
class CMlPhantom : public CMlTemplate {
public:
    enum Extent { kWhole, kVertical, kHorizontal };
    explicit CMlPhantom(Extent extent = kWhole) : m_eExtent(extent) {}

    // The formats without phantoms (AsciiMath, WolframAlpha, spoken text)
    // leave the content out and say so.
    ML_FORMAT_WRITERS;
    std::string GenerateQnf(const st_import_param& param) const override;
    void SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) override;

private:
    Extent m_eExtent;
};

#pragma once
// The options Save As hands the EPS and PDF writers, made from the user's
// export settings in one place, so that every caller that means "as Save As
// writes it" (the document, the consumer tests) writes the same file.
#include "export/EpsWriter.h"
#include "export/PdfWriter.h"

namespace qn::exporter {

// The export settings the vector files depend on, at their factory values.
struct VectorSaveSettings {
    bool minimumBoundingBox = true; // "Use Minimum Bounding Box"
    bool useRgbColour = false;      // "Use RGB color in EPS"
    bool stringByChar = true;       // "Save string by char in EPS"
    int exportRate = 200;           // "Export Rate", per cent: the scale of a saved PDF
};

EpsOptions save_as_eps_options(const VectorSaveSettings& settings);
PdfOptions save_as_pdf_options(const VectorSaveSettings& settings);

} // namespace qn::exporter

/*
 * Copies the Save As settings into the option structs of the two vector writers; options not
 * assigned here keep their struct's own defaults.
 */
#include "export/SaveAsOptions.h"

namespace qn::exporter {

EpsOptions save_as_eps_options(const VectorSaveSettings& s) {
    EpsOptions o;
    o.minimumBoundingBox = s.minimumBoundingBox;
    o.useRgbColour = s.useRgbColour;
    o.stringByChar = s.stringByChar;
    return o;
}

PdfOptions save_as_pdf_options(const VectorSaveSettings& s) {
    PdfOptions o;
    o.minimumBoundingBox = s.minimumBoundingBox;
    o.copyRate = s.exportRate;
    return o;
}

} // namespace qn::exporter

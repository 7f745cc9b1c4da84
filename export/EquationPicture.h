#pragma once
// The equation's picture as the exports see it: a private copy of the
// equation loaded from its QNF text, laid out at a view rate and drawn
// through the screen's drawing code into a recording port (for EPS and
// PICT) or into pixels (for the raster formats).  The document's equation
// is never touched.
#include <memory>
#include <string>
#include <string_view>

#include "export/ExportTypes.h"
#include "platform/graphics/GrafPort.h"
#include "platform/graphics/Surface.h"

class CEqn;

namespace qn::exporter {

struct RecordedEquation {
    std::unique_ptr<CEqn> equation; // laid out at the rate asked for
    std::unique_ptr<qn::graphics::Picture> picture;
    // The layout position of the picture's (0, 0).
    qn::graphics::PixPoint offset;
    // The equation's own base-line guide setting, as its window shows it.
    // The picture is drawn without guides (the equation's display flags are
    // all off); an export that draws the guide itself reads it here.
    bool showBaseGuide = false;
};

// The QNF text an export carries for an equation.
std::string export_qnf_text(CEqn& equation);

// Loads the QNF text at `rate` per cent and records the full drawing pass
// (display guides off; the base-line guide setting is kept in the result).
// Null picture with a message on failure.
RecordedEquation record_equation(std::string_view qnf, int rate, bool grey, std::string* error);

// The widest and tallest picture drawn, in pixels.
inline constexpr int kLargestPicture = 16384;

// The equation drawn at `rate` per cent on white with `margin` blank pixels
// around it; null with a message (and its kind in `failure`) on failure.
std::unique_ptr<qn::graphics::Surface> draw_equation(std::string_view qnf, int rate, int margin, std::string* error,
                                                     ExportFailure* failure = nullptr);

} // namespace qn::exporter

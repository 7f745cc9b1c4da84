#pragma once
// The body of an EPS document: the operations of the equation's recorded
// picture (drawn at 3200 %, one unit 1/32 pt) as PostScript, in points, in
// the document's y-down coordinates.  Glyphs are shown from the fonts by
// PostScript name, shapes are filled paths of the exact ink the screen draws.
#include <map>
#include <string>
#include <vector>

#include "export/EpsColours.h"
#include "export/EpsFonts.h"
#include "platform/graphics/GrafPort.h"

namespace qn::exporter {

// Which procedures of the EPS procedure set a body calls.
struct EpsProcedureUse {
    bool sh = false;   // DOZ0sh, DOZ0bsh
    bool gsh = false;  // DOZ0gls, DOZ0gsh
    bool line = false; // DOZ0line
};

struct EpsBody {
    std::string text;
    std::vector<std::string> fonts; // PostScript names in the order of first use
    std::map<std::string, EpsFontUse> glyphs; // the glyphs shown, by PostScript name
    EpsProcedureUse use;
    std::vector<std::string> warnings;
};

struct EpsBodyOptions {
    bool stringByChar = false; // "Save string by char in EPS": one string run per character
};

// Writes the picture's operations, each colour as `colours` writes it.
EpsBody eps_body(const qn::graphics::Picture& picture, const EpsColours& colours, const EpsBodyOptions& options = {});

// The "%.3f %.3f %.3f %.3f DOZ0line" line of a rectangle given in layout units.
std::string eps_rect_line(double left, double top, double right, double bottom);

} // namespace qn::exporter

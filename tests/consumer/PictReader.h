#pragma once
// A reader of PICT files as the programs that place them read them (office
// suites, converters): the version 2 opcodes, the picture's shapes, clip
// regions, pens and colours, and its text drawn in the font the picture
// names, its bytes read as Mac OS Roman characters.  It knows nothing of our
// fonts and our character codes.  It writes what it read as an SVG document
// (one user unit a picture pixel) for a renderer that has only the system's
// fonts.
#include <string>

namespace qnconsumer {

// The SVG of a PICT file (with or without its 512-byte file header); false
// with the reason for an opcode the reader does not know or a damaged file.
// Its ids start with `idPrefix` (several pictures may share one document).
// `width` and `height` get the picture's size in pixels.
bool pict_to_svg(const std::string& pict, std::string& svg, std::string& why, const std::string& idPrefix = "c",
                 int* width = nullptr, int* height = nullptr);

} // namespace qnconsumer

#pragma once

// The MathML "menclose" forms of framed boxes (template 57), strokes through
// content (template 56) and the long division: the notation the writers give
// each frame style and stroke shape, and the frame style or stroke a
// notation read back stands for.  Frame styles and strokes that share a
// notation with another are marked by a class name ("qn-frame-12",
// "qn-strike-24"), so that the reader can tell them apart.

#include <string>
#include <string_view>

namespace mlenclose {

// Frame styles are 0 to 36; strokes are stretchy shapes 21 to 37.
inline constexpr int kFrameStyleLast = 36;
inline constexpr const char* kFrameClass = "qn-frame-";
inline constexpr const char* kStrikeClass = "qn-strike-";

// The notation of a frame style; `shared` is set when other styles write the
// same notation.  Styles outside 0 to 36 write "box" and are shared.
const char* FrameNotation(int style, bool& shared);

// The notation of a stroke shape, nullptr for a shape that is no stroke.
const char* StrikeNotation(int shape, bool& shared);

// What a "notation" value stands for.  The names are a blank-separated list
// in any order; unknown names are passed over, as renderers do.
struct Enclosure {
    enum Kind { kNone, kFrame, kStrike, kLongDivision };
    Kind kind = kNone;
    int style = 0; // frame style or stroke shape
};
Enclosure ReadNotation(std::string_view notation);

// The number after `prefix` in one of the blank-separated names of a class
// value, when it lies in [low, high]; -1 otherwise.
int MarkedNumber(std::string_view classValue, std::string_view prefix, int low, int high);

} // namespace mlenclose

#pragma once
// The arrow-head outlines of an equation as the arrow painters use them:
// always five points, a usable design value, and the upright forms turned so
// that their tips point the way the arrow points.
#include <array>

#include "model/CEqn.h"

namespace qndraw {

struct Outline {
    int count = 5;
    double V = 33, W = 120, H = 80;
    std::array<double, 5> x{}, y{};
};

// The equation's right or left outline; an outline from a document with no
// points, no design value or a null point list falls back to the factory
// outline, and one with more than five points is cut to five.
Outline right_outline(const CEqn& e);
Outline left_outline(const CEqn& e);
// The upright outlines: the tip (point 2) at the top (up) or at the bottom
// (down) of the outline's box, whichever outline the document carries.
Outline up_outline(const CEqn& e);
Outline down_outline(const CEqn& e);

} // namespace qndraw

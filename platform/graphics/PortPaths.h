// What the port's drawing files share: the source colour or inversion, and
// the paths of a rectangle, an ellipse in a rectangle and a closed polygon.
#pragma once

#include "platform/graphics/GrafPort.h"

#include <cairo.h>

#include <vector>

namespace qn::graphics::portpaths {

inline constexpr double kPi = 3.14159265358979323846;

inline void setColour(cairo_t* c, const RGBColor& col) {
    cairo_set_source_rgb(c, col.red / 65535.0, col.green / 65535.0, col.blue / 65535.0);
}

inline void setInvert(cairo_t* c) {
    cairo_set_operator(c, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(c, 1, 1, 1);
}

inline void rectPath(cairo_t* c, const PixelRect& r) {
    if (r.isEmpty()) return;
    cairo_rectangle(c, r.left, r.top, r.width(), r.height());
}

inline void ovalPath(cairo_t* c, const PixelRect& r) {
    if (r.isEmpty()) return;
    cairo_save(c);
    cairo_translate(c, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    cairo_scale(c, r.width() / 2.0, r.height() / 2.0);
    cairo_new_sub_path(c);
    cairo_arc(c, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(c);
    cairo_restore(c);
}

inline void polyPath(cairo_t* c, const std::vector<PixPoint>& pts) {
    if (pts.empty()) return;
    cairo_move_to(c, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(c, pts[i].x, pts[i].y);
    cairo_close_path(c);
}

} // namespace qn::graphics::portpaths

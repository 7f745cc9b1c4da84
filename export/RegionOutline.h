#pragma once
// Regions (lists of pixel rectangles, one band of rows after another) as
// outlines: runs of rows that hold one span each and touch become one
// polygon (the left edge down, the right edge up), each edge simplified to
// within a tolerance.  The vector exports write them instead of thousands of
// one-row rectangles.
#include <utility>
#include <vector>

#include "platform/graphics/Region.h"

namespace qn::exporter {

using OutlinePoint = std::pair<double, double>;

// The points of a polyline that keep it within `tolerance` of the original
// (Ramer-Douglas-Peucker); the ends are always kept.
std::vector<OutlinePoint> simplify_polyline(const std::vector<OutlinePoint>& points, double tolerance);

// Polygons whose union is the region of the rectangles (sorted by top, then
// left, as a region lists them); each polygon runs clockwise on the page.
std::vector<std::vector<OutlinePoint>> region_outlines(const std::vector<qn::graphics::PixelRect>& rects,
                                                       double tolerance = 1.0);

} // namespace qn::exporter

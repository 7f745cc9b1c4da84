#pragma once
// Regions in the form QuickDraw pictures keep them: a size word, the bounding
// rectangle and, unless the region is that rectangle, the inversion points
// of each row where the region changes from the row above.  Used for the
// clip region (opcode 0x0001) a PICT writes before each clipped operation.
#include <string>
#include <vector>

#include "platform/graphics/GrafPort.h"
#include "platform/graphics/Region.h"

namespace qn::exporter {

// The largest size a picture region may have (its size field is a signed word).
inline constexpr size_t kMaxPictRegionBytes = 0x7FFF;
// Clip polygons whose bounds hold more pixels than this clip to their bounds.
inline constexpr double kMaxClipPolygonPixels = 16.0 * 1024 * 1024;

// The region's bytes (size word first).  A region whose bytes would exceed
// kMaxPictRegionBytes is written as its bounding rectangle; an empty region
// is the empty rectangle.
std::string pict_region_bytes(const qn::graphics::Region& region);

// The pixels whose centres a polygon encloses (even-odd), as the drawing
// port clips by it; a polygon of too large bounds gives those bounds.
qn::graphics::Region polygon_region(const std::vector<qn::graphics::PixPoint>& points);

// The clip an operation was drawn under, within the picture's frame: the
// frame, cut by the operation's clip region and its clip polygon.
qn::graphics::Region op_clip_region(const qn::graphics::PicOp& op, const qn::graphics::PixelRect& frame);

} // namespace qn::exporter

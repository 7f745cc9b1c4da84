#pragma once
// The box a vector picture (EPS or PDF) of an equation laid out at 3200 %
// covers, in points: the frame of everything drawn widened by 3 units and
// the bounding-box margins, or with "Use Minimum Bounding Box" the ink box,
// all scaled by the copy scale of a PDF source.
#include "foundation/HRect.h"
#include "platform/graphics/GrafPort.h"

#include <cstdint>

class CEqn;

namespace qn::exporter {

// One layout unit is 1/32 pt at the vector exports' view rate.
inline constexpr int kVectorExportRate = 3200;
inline constexpr float kUnitsPerPoint = 32.0f;
// Face bits the font layer draws (bold, italic, condensed, extended).
inline constexpr uint16_t kDrawnFaceBits = 1 | 2 | 32 | 64 | 128;
// The comment kind of a text operation that holds one two-byte character.
inline constexpr int16_t kTwoByteText = 2;
// Unit kind of the margin and bold-shift queries: points.
inline constexpr char kPointUnits = 2;

struct PictureBox {
    HRect frame{}, ink{}, all{}; // the equation's frame, ink box and their union (layout units)
    float lm = 0, tm = 0, rm = 0, bm = 0; // margins in points
    float scale = 1;                      // the copy scale (1 unless a PDF source is scaled)
    double llx = 0, lly = 0, urx = 0, ury = 0;
    // The y of the picture's flip: a layout point (x, y) lies at
    // (x / 32, flip - y / 32) points before the copy scale.
    double flip = 0;
    float baseline = 0; // layout y of the top line's baseline
};

// The box (layout units) of every mark a recorded picture lays down: rules,
// bars, strokes with their pen widths, filled shapes (clipped to where they
// were drawn) and the ink of its glyphs.  `offset` is the layout position of the
// picture's (0, 0).  Empty (all zero) when the picture draws no such mark.
HRect picture_marks(const qn::graphics::Picture& picture, qn::graphics::PixPoint offset);

// With `marks` (from picture_marks), the minimum box also holds every mark:
// the layout's ink box does not count rules and bars drawn beside it.
PictureBox picture_box(CEqn& laidOut, bool minimumBoundingBox, float scale, const HRect* marks = nullptr);

// The ink box of the laid-out equation, widened to hold `marks` when given.
HRect ink_with_marks(const HRect& ink, const HRect* marks);

} // namespace qn::exporter

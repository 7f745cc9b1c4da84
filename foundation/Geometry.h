#pragma once
// Polygon geometry of the polygonal box frames, and the screens' bounds for
// placing windows.
#include "foundation/PlatformTypes.h"

#include <vector>

// Horizontal extent of a regular polygon of `count` vertices around the
// origin; the first vertex lies one step (2 pi / count) past `startAngle`.
// Each vertex's x is rounded (halves away from zero); the origin always
// counts.  0 for a count of 0 or less.
int GetPolygonWidth(int radius, double startAngle, int count);

// Writes the `count` vertices as (x, y) pairs into `out` (2 * count floats),
// the first one step past `startAngle`.  Nothing for a null output or a count
// of 0 or less.
void PlotPolygon(float cx, float cy, float radius, double startAngle, int count, float* out);

// The union of all screens' rectangles, starting from (0, 0, 0, 0).
void GetScreenBound(Rect& bounds);

// Shrinks and moves a window rectangle so that it lies on the screens, with
// margins on the left and the top.  A reversed rectangle gets a size of 50
// (and a beep).
void MoveRectInsideScreenBound(Rect& r, short hMargin, short vMargin);

namespace qn {
// The screens as the display layer reports them.  Until one is set, a single
// 1920 x 1080 screen at the origin.
void setScreenRects(const std::vector<Rect>& screens);
std::vector<Rect> screenRects();
} // namespace qn

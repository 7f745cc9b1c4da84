#pragma once
// Where a floating window goes the first time it is made (no place of its
// own saved yet): the windows stand in columns from the screens' right edge
// downwards, each below the ones already there, a new column to the left
// when one is full, clear of every window already placed (the toolbars
// among them) so that at a first launch none covers another.  The document
// windows open at the screens' left.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// Distances kept, in pixels: from the screens' edges, between windows, and
// the top of the first row (beside the main toolbar).
inline constexpr int kFloatScreenMargin = 4;
inline constexpr int kFloatGap = 6;
inline constexpr int kFloatTop = 39;

// The top-left corner for a window of `size` on screens of `screens`, clear
// of the rectangles `taken`.  When no free place is found (small screens)
// the window goes to the top of the rightmost column.
QPoint FreeFloatingWindowCorner(QSize size, const std::vector<QRect>& taken, const QRect& screens);

class LWindow;
// The first place of `window` on the screens, clear of every other floating
// window made so far (toolbars, macros, colours, nudge, size, torn-off palettes).
QPoint FirstFloatingWindowCorner(const LWindow& window);

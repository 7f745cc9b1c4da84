#pragma once
// The frame a window manager puts around a top-level window, known before the
// window stands in it: an X window manager that follows the desktop's window
// rules (EWMH) declares the widths of a window's frame on the window, when it
// frames it or when asked beforehand.  Places worked out from them come out
// the same however late the window manager gets round to framing.
#include <QMargins>

#include <optional>

class QWidget;

// The left, top, right and bottom widths of the frame around the top-level
// `window`, as the window manager declares them; asked for and waited for
// (a while at most, and not again once a wait ran out) when the window has
// none declared yet.  None where no window manager declares frames (none
// runs, one that does not, one that does not answer, a display other than X).
std::optional<QMargins> DeclaredFrameExtents(const QWidget* window);

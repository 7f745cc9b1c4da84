#pragma once
// Where a window goes the first time it is made (no place of its own saved
// yet).  The two toolbars stand at the top left; the first document window
// below them at the left, as wide as leaves a column of floating windows
// beside it; the other floating windows stand in columns from the screen's
// right edge, each below the ones already there, a new column to the left
// when one is full, clear of every window already shown and of the first
// document window's place, so that at a first launch none covers another.
// A floating window that finds no such place (small screens) starts hidden;
// the Window menu shows it.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

// Distances kept, in pixels: from the screen's edges and between windows,
// and above each window the room of a window manager's title bar.
inline constexpr int kFloatScreenMargin = 4;
inline constexpr int kFloatGap = 6;
inline constexpr int kFloatTitleRoom = 24;

class QWidget;
// The frame a shown top-level window stands in, or will stand in once the
// window manager has framed it: its content within the frame the window
// manager declares (where none is declared, the frame it stands in now).
QRect KnownFrame(const QWidget& window);
// The height of a top-level window's frame above its content (its title bar),
// as declared by the window manager, or as it stands now.
int KnownTitleRoom(const QWidget& window);

// The place (content with the menu bar) of the first document window on a
// screen whose free area is `screen`, for a window of `natural` size: at the
// left below the toolbars' frames, narrowed (not below a usable width) so that
// a column as wide as the macro window stays free at the right, and no taller
// than the screen.  With `document`, its own title bar stands below them too.
QRect FirstDocumentWindowPlace(const QRect& screen, QSize natural, const QWidget* document = nullptr);
// The size the first document window's place is reserved with before the
// window exists (its layout's content with a menu bar).
QSize ReservedDocumentWindowSize();

// The top-left corner for a window of `size` on a screen of free area
// `screen`, clear of the rectangles `taken`; none when it does not fit.
std::optional<QPoint> FreeFloatingWindowCorner(QSize size, const std::vector<QRect>& taken, const QRect& screen);

class LWindow;
// The free area of the screen windows are first placed on (the primary
// screen less the desktop's panels).
QRect FirstPlaceScreen();
// The first place of `window`, clear of every other floating window shown so
// far (toolbars, macros, colours, nudge, size, torn-off palettes) and of the
// first document window's place; none when there is no room.
std::optional<QPoint> FirstFloatingWindowCorner(const LWindow& window);

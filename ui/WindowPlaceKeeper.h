#pragma once
// Keeps a floating window's place in a preference as the user moves it:
// the window's global bounds go into the saved place's first rectangle.
#include "app/CEqPref.h"

#include <QSize>

class QWidget;

namespace qn_palette {

// Watches `window` (a top-level widget) for as long as it lives.
void KeepWindowPlace(QWidget* window, WindowPlace& place);
// Puts a window at its saved place when one is saved and lies on a screen;
// else at `fallback`.
void MoveToSavedPlace(QWidget* window, const WindowPlace& place, int fallbackH, int fallbackV);
// The size a window's place was kept with (the window's size when it was
// last moved or resized); invalid when none is kept or it is not a
// plausible window size.
QSize KeptSize(const WindowPlace& place);

} // namespace qn_palette

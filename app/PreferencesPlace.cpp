/*
 * Keeps the dialog's place in CEqPref::sPrefWinLocation between openings, where an all-zero
 * rectangle means that none is stored yet.
 */
#include "app/PreferencesPlace.h"

#include "app/CEqPref.h"
#include "foundation/Geometry.h"
#include "platform/framework/LWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int kFirstRight = 200, kFirstDown = 100;
constexpr short kMarginH = 0, kMarginV = 25;

bool isZeroRect(const Rect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }

} // namespace

void MovePreferencesToPreviousPlace(LWindow& dialog) {
    QWidget* w = dialog.GetWidget();
    QScreen* main = QGuiApplication::primaryScreen();
    if (!w || !main) return;
    // A reference, so whatever the bounding call below changes is changed in the stored place.
    Rect& saved = CEqPref::sPrefWinLocation;
    if (isZeroRect(saved)) {
        dialog.MoveTo(main->geometry().topLeft() + QPoint(kFirstRight, kFirstDown));
        return;
    }
    MoveRectInsideScreenBound(saved, kMarginH, kMarginV);
    dialog.MoveTo(QPoint(saved.left, saved.top));
}

void RememberPreferencesPlace(const LWindow& dialog) {
    const QRect g = dialog.GetPlaceBounds();
    if (g.isEmpty()) return;
    // Adds width and height because QRect::right() is one less: left 200 and width 300 store 500,
    // not 499.
    CEqPref::sPrefWinLocation =
        Rect{short(g.top()), short(g.left()), short(g.top() + g.height()), short(g.left() + g.width())};
}

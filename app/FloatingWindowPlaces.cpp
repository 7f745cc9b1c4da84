#include "app/FloatingWindowPlaces.h"

#include "foundation/Geometry.h"
#include "platform/framework/LWindow.h"

#include <QWidget>

#include <algorithm>

namespace {

// Columns tried before giving up (the screens are far narrower than that
// many windows).
constexpr int kMaxColumns = 16;

} // namespace

QPoint FreeFloatingWindowCorner(QSize size, const std::vector<QRect>& taken, const QRect& screens) {
    const int w = std::max(size.width(), 1), h = std::max(size.height(), 1);
    const int top = screens.top() + kFloatTop;
    const int bottom = screens.top() + screens.height() - kFloatScreenMargin;
    const int firstRight = screens.left() + screens.width() - kFloatScreenMargin;
    int right = firstRight;
    for (int column = 0; column < kMaxColumns && right - w >= screens.left() + kFloatScreenMargin; ++column) {
        int y = top;
        while (y + h <= bottom) {
            const QRect candidate(right - w, y, w, h);
            // Below the lowest of the windows this place would cover.
            int below = -1;
            for (const QRect& t : taken)
                if (t.isValid() && candidate.intersects(t.adjusted(-kFloatGap, -kFloatGap, kFloatGap, kFloatGap)))
                    below = std::max(below, t.y() + t.height() + kFloatGap);
            if (below < 0) return candidate.topLeft();
            y = below;
        }
        // The next column starts left of the windows standing in this one.
        int nextRight = right - w - kFloatGap;
        for (const QRect& t : taken)
            if (t.isValid() && t.x() + t.width() > right - w && t.x() < right)
                nextRight = std::min(nextRight, t.x() - kFloatGap);
        right = nextRight;
    }
    return QPoint(std::max(screens.left(), firstRight - w), std::max(screens.top(), std::min(top, bottom - h)));
}

QPoint FirstFloatingWindowCorner(const LWindow& window) {
    std::vector<QRect> taken;
    for (const LWindow* other : LWindow::WindowOrder())
        if (other && other != &window && other->GetKind() == WindowKind::Floating)
            if (const QWidget* w = other->GetWidget()) taken.push_back(w->frameGeometry());
    Rect screens;
    GetScreenBound(screens);
    const QRect area(screens.left, screens.top, screens.right - screens.left, screens.bottom - screens.top);
    const QWidget* own = window.GetWidget();
    return FreeFloatingWindowCorner(own ? own->frameGeometry().size() : QSize(), taken, area);
}

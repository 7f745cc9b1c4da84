#include "app/FloatingWindowPlaces.h"

#include "app/FloatingWindows.h"

#include "foundation/Geometry.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/WindowFrameExtents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Columns tried before giving up (the screens are far narrower than that
// many windows).
constexpr int kMaxColumns = 16;
// The first document window: its corner (below the user toolbar, whose
// factory place ends 101 pixels down), its layout's size with a menu bar,
// the narrowest it is made, and the column kept free beside it (the macro
// window's width and the gaps).
constexpr int kDocumentLeft = 4, kDocumentTop = 125;
constexpr int kDocumentWidth = 720, kDocumentHeight = 460 + 30;
constexpr int kDocumentMinWidth = 560, kDocumentMinHeight = 300;
constexpr int kFreeColumn = 342 + kFloatGap + kFloatScreenMargin;

} // namespace

QSize ReservedDocumentWindowSize() { return QSize(kDocumentWidth, kDocumentHeight); }

QRect KnownFrame(const QWidget& window) {
    if (const std::optional<QMargins> frame = DeclaredFrameExtents(&window))
        return window.geometry().marginsAdded(*frame);
    return window.frameGeometry();
}

int KnownTitleRoom(const QWidget& window) {
    if (const std::optional<QMargins> frame = DeclaredFrameExtents(&window)) return frame->top();
    return std::max(0, window.geometry().top() - window.frameGeometry().top());
}

QRect FirstDocumentWindowPlace(const QRect& screen, QSize natural, const QWidget* document) {
    // Below the toolbars shown (their buttons may make them taller than the
    // factory's corners allow for), the document window's own title bar
    // included.
    int top = screen.top() + kDocumentTop;
    const int titleRoom = document ? KnownTitleRoom(*document) : 0;
    for (FloatWindow toolbar : {kFloatMainToolbar, kFloatUserToolbar})
        if (const LWindow* w = GetFloatingWindow(toolbar); w && w->GetWidget() && w->GetWidget()->isVisible()) {
            const QRect frame = KnownFrame(*w->GetWidget());
            if (frame.left() < screen.left() + kDocumentLeft + natural.width())
                top = std::max(top, frame.top() + frame.height() + kFloatGap + titleRoom);
        }
    const int left = screen.left() + kDocumentLeft;
    const int roomWide = screen.left() + screen.width() - kFreeColumn - kFloatGap - left;
    const int roomHigh = screen.top() + screen.height() - kFloatScreenMargin - top;
    const int width = std::min(natural.width(), std::max(roomWide, kDocumentMinWidth));
    const int height = std::min(natural.height(), std::max(roomHigh, kDocumentMinHeight));
    return QRect(left, top, width, height);
}

std::optional<QPoint> FreeFloatingWindowCorner(QSize size, const std::vector<QRect>& taken, const QRect& screen) {
    const int w = std::max(size.width(), 1), h = std::max(size.height(), 1);
    const int top = screen.top() + kFloatScreenMargin + kFloatTitleRoom;
    const int bottom = screen.top() + screen.height() - kFloatScreenMargin;
    const int firstRight = screen.left() + screen.width() - kFloatScreenMargin;
    int right = firstRight;
    for (int column = 0; column < kMaxColumns && right - w >= screen.left() + kFloatScreenMargin; ++column) {
        int y = top;
        while (y + h <= bottom) {
            const QRect candidate(right - w, y, w, h);
            // Below the lowest of the windows this place would cover.
            int below = -1;
            for (const QRect& t : taken)
                if (t.isValid() && candidate.intersects(t.adjusted(-kFloatGap, -kFloatGap - kFloatTitleRoom, kFloatGap,
                                                                   kFloatGap + kFloatTitleRoom)))
                    below = std::max(below, t.y() + t.height() + kFloatGap + kFloatTitleRoom);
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
    return std::nullopt;
}

QRect FirstPlaceScreen() {
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    Rect screens;
    GetScreenBound(screens);
    return QRect(screens.left, screens.top, screens.right - screens.left, screens.bottom - screens.top);
}

std::optional<QPoint> FirstFloatingWindowCorner(const LWindow& window) {
    const QRect screen = FirstPlaceScreen();
    std::vector<QRect> taken{FirstDocumentWindowPlace(screen, ReservedDocumentWindowSize())};
    for (const LWindow* other : LWindow::WindowOrder())
        if (other && other != &window && other->GetKind() == WindowKind::Floating)
            if (const QWidget* w = other->GetWidget(); w && w->isVisible()) taken.push_back(w->frameGeometry());
    const QWidget* own = window.GetWidget();
    return FreeFloatingWindowCorner(own ? own->frameGeometry().size() : QSize(), taken, screen);
}

/*
 * Records where a window stands and puts it back later. KeepWindowPlace attaches an event filter
 * that writes visible moves and resizes into the caller's WindowPlace; MoveToSavedPlace takes only
 * the position from such a record, KeptSize only the size. The record is held by reference, so it
 * must outlive the window.
 */
#include "ui/WindowPlaceKeeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace qn_palette {

namespace {

std::int16_t clamp16(int v) {
    return std::int16_t(std::clamp(v, int(std::numeric_limits<std::int16_t>::min()),
                                   int(std::numeric_limits<std::int16_t>::max())));
}

class PlaceWatcher : public QObject {
public:
    // The window is the watcher's QObject parent and deletes it along with itself.
    PlaceWatcher(QWidget* window, WindowPlace& place) : QObject(window), mWindow(window), mPlace(place) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && mWindow->isVisible()) {
            const QRect g = mWindow->geometry(); // inside the frame, as it is put back
            mPlace.place = Rect{clamp16(g.top()), clamp16(g.left()), clamp16(g.top() + g.height()),
                                clamp16(g.left() + g.width())};
        }
        return false;
    }

private:
    QWidget* mWindow;
    WindowPlace& mPlace;
};

} // namespace

void KeepWindowPlace(QWidget* window, WindowPlace& place) {
    if (window) window->installEventFilter(new PlaceWatcher(window, place));
}

void MoveToSavedPlace(QWidget* window, const WindowPlace& place, int fallbackH, int fallbackV) {
    if (!window) return;
    const Rect& r = place.place;
    QPoint at(fallbackH, fallbackV);
    if (r.right > r.left && r.bottom > r.top) {
        // The record's right and bottom lie one past the edge, while QRect's corner points are
        // inclusive: 100 to 300 is 200 wide, ending at 299. A place that touches no screen gives
        // way to the fallback.
        const QRect saved(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        for (QScreen* s : QGuiApplication::screens())
            if (s->availableGeometry().intersects(saved)) at = saved.topLeft();
    }
    window->setGeometry(QRect(at, window->size())); // inside the frame, as it was kept
}

QSize KeptSize(const WindowPlace& place) {
    const Rect& r = place.place;
    const int width = r.right - r.left, height = r.bottom - r.top;
    constexpr int kLeast = 8, kMost = 4000;
    if (width < kLeast || height < kLeast || width > kMost || height > kMost) return QSize();
    return QSize(width, height);
}

} // namespace qn_palette

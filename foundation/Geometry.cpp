/*
 * Computes polygon vertices and their width for frames, and fits window rectangles to the screens.
 * The two polygon functions advance the angle in the same way, so the width belongs to the
 * vertices plotted, apart from rounding. The screen list is shared between threads behind a mutex,
 * and window placement reads it through GetScreenBound.
 */
#include "foundation/Geometry.h"

#include "foundation/Alerts.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The step between vertices is this constant over the count (not a more
// exact 2 pi), so that frames keep their exact widths.
constexpr double kTwoPi = 6.2831853071796;

std::mutex gScreensMutex;
std::vector<Rect> gScreens{Rect{0, 0, 1080, 1920}};

} // namespace

int GetPolygonWidth(int radius, double startAngle, int count) {
    if (count <= 0) return 0;
    double step = kTwoPi / count;
    double angle = startAngle;
    // Both limits start at the origin, so a single vertex at radius 10 and angle 0 gives a width
    // of 10, not 0.
    long lo = 0;
    long hi = 0;
    for (int i = 0; i < count; ++i) {
        angle += step;
        long x = std::lround(std::cos(angle) * radius);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return static_cast<int>(hi - lo);
}

void PlotPolygon(float cx, float cy, float radius, double startAngle, int count, float* out) {
    if (!out || count <= 0) return;
    double step = kTwoPi / count;
    double angle = startAngle;
    for (int i = 0; i < count; ++i) {
        angle += step;
        out[2 * i] = static_cast<float>(cx + std::cos(angle) * radius);
        out[2 * i + 1] = static_cast<float>(cy + std::sin(angle) * radius);
    }
}

namespace qn {

void setScreenRects(const std::vector<Rect>& screens) {
    std::lock_guard<std::mutex> guard(gScreensMutex);
    gScreens = screens;
}

std::vector<Rect> screenRects() {
    std::lock_guard<std::mutex> guard(gScreensMutex);
    // The copy is made under the lock, so callers can walk it while another thread sets new
    // screens.
    return gScreens;
}

} // namespace qn

void GetScreenBound(Rect& bounds) {
    // Starting from zero keeps the origin inside the bounds even when no screen covers it.
    bounds = Rect{0, 0, 0, 0};
    for (const Rect& s : qn::screenRects()) {
        bounds.top = std::min(bounds.top, s.top);
        bounds.left = std::min(bounds.left, s.left);
        bounds.bottom = std::max(bounds.bottom, s.bottom);
        bounds.right = std::max(bounds.right, s.right);
    }
}

void MoveRectInsideScreenBound(Rect& r, short hMargin, short vMargin) {
    Rect bounds;
    GetScreenBound(bounds);
    // Work in 32 bits; the result is cut back to the platform's 16 bits.
    long left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    if (right < left) {
        right = left + 50;
        SysBeep(1);
    }
    if (bottom < top) {
        bottom = top + 50;
        SysBeep(1);
    }
    long bw = long(bounds.right) - bounds.left;
    long bh = long(bounds.bottom) - bounds.top;
    // An oversized rectangle ends up 50 smaller than the bounds. With bounds 0 to 1920, a
    // rectangle from 100 to 2500 becomes 100 to 1970, and the next step moves it to 50 to 1920.
    if (right - left > bw) right = left + bw - 50;
    if (bottom - top > bh) bottom = top + bh - 50;
    if (right > bounds.right) {
        long d = right - bounds.right;
        left -= d;
        right -= d;
    }
    if (bottom > bounds.bottom) {
        long d = bottom - bounds.bottom;
        top -= d;
        bottom -= d;
    }
    // The left and top edges are settled last, so they win over the right and bottom ones: with a
    // margin of 60, 50 to 1920 becomes 60 to 1930.
    if (left < bounds.left + hMargin) {
        long d = bounds.left + hMargin - left;
        left += d;
        right += d;
    }
    if (top < bounds.top + vMargin) {
        long d = bounds.top + vMargin - top;
        top += d;
        bottom += d;
    }
    // Values out of range stop at the nearest 16-bit limit instead of wrapping to the opposite
    // sign.
    auto clamp16 = [](long v) { return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767)); };
    r.left = clamp16(left);
    r.top = clamp16(top);
    r.right = clamp16(right);
    r.bottom = clamp16(bottom);
}

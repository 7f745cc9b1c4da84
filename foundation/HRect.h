#pragma once
// HRect and HPoint: the engine's rectangle and point with 32-bit coordinates
// (the platform's own have 16-bit ones).  Plain records copied by value.
#include "foundation/PlatformTypes.h"

#include <cstdint>

struct HRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;

    // The platform rectangle of the same sides, each keeping its low 16 bits.
    void get_qd_rect(Rect& r) const;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
};

struct HPoint {
    std::int32_t h;
    std::int32_t v;
};

// Moves a rectangle dx across and dy down.
inline void offset_rect(HRect& r, std::int32_t dx, std::int32_t dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

bool operator==(const HRect& a, const HRect& b);
bool operator!=(const HRect& a, const HRect& b);
bool operator==(const HPoint& a, const HPoint& b);
bool operator!=(const HPoint& a, const HPoint& b);

/*
 * Narrows the 32-bit rectangle to the platform's 16-bit one and compares rectangles and points
 * field by field.
 */
#include "foundation/HRect.h"

namespace {
// Values out of range wrap and are not clamped: 70000 becomes 4464, 40000 becomes -25536.
std::int16_t low16(std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }
} // namespace

void HRect::get_qd_rect(Rect& r) const {
    r.top = low16(top);
    r.left = low16(left);
    r.bottom = low16(bottom);
    r.right = low16(right);
}

bool operator==(const HRect& a, const HRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
bool operator!=(const HRect& a, const HRect& b) { return !(a == b); }
bool operator==(const HPoint& a, const HPoint& b) { return a.h == b.h && a.v == b.v; }
bool operator!=(const HPoint& a, const HPoint& b) { return !(a == b); }

/*
 * Computes the sizes of pictures and icons as rectangles whose top-left corner is (0, 0). Picture
 * frames are decoded from raw bytes, while icon bounds are read as ordinary 16-bit fields.
 */
#include "foundation/PictureRect.h"

#include "foundation/Memory.h"

namespace {
// The unsigned step keeps the bit pattern, so FF F6 becomes 0xFFF6 and then -10.
std::int16_t bigEndian16(const unsigned char* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
}
} // namespace

bool get_picture_rect(PicHandle picture, Rect* r) {
    if (!r) return false;
    *r = Rect{0, 0, 0, 0};
    if (!picture || !*picture) return false;
    // A picture made by the block layer knows its size: refuse one too small
    // to hold the header.
    auto h = reinterpret_cast<Handle>(picture);
    // Ten bytes are the size word plus four 16-bit edges. A handle from elsewhere skips this test,
    // so its owner must guarantee that length.
    if (HandleIsValid(h) && GetHandleSize(h) < 10) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(*picture);
    std::int16_t top = bigEndian16(bytes + 2);
    std::int16_t left = bigEndian16(bytes + 4);
    std::int16_t bottom = bigEndian16(bytes + 6);
    std::int16_t right = bigEndian16(bytes + 8);
    r->top = 0;
    r->left = 0;
    r->bottom = static_cast<std::int16_t>(bottom - top);
    r->right = static_cast<std::int16_t>(right - left);
    return true;
}

bool get_icon_rect(CIconHandle icon, Rect* r) {
    // Unlike get_picture_rect, failure leaves *r untouched.
    if (!icon || !*icon || !r) return false;
    const Rect& b = (*icon)->iconPMap.bounds;
    r->top = 0;
    r->left = 0;
    r->bottom = static_cast<std::int16_t>(b.bottom - b.top);
    r->right = static_cast<std::int16_t>(b.right - b.left);
    return true;
}

// Drawing helpers of the button and macro lists.
#include "document/ListDrawing.h"

#include "foundation/PictureRect.h"
#include "platform/graphics/GrafPort.h"
#include "platform/graphics/Surface.h"
#include "platform/resources/CoreEndian.h"
#include "platform/resources/ResourceManager.h"

#include <cmath>

namespace {

constexpr Fixed kFixedOne = 0x10000;
constexpr std::uint32_t kSicnType = qn::res::fourCC("SICN");
constexpr qn::graphics::Pixel kInk = 0xFF000000u;
constexpr qn::graphics::Pixel kPaper = 0xFFFFFFFFu;

// Any 16-bit value fits: -32768 becomes exactly the lowest 32-bit number.
Fixed toFixed(std::int16_t v) { return Fixed(v) * kFixedOne; }
// The sum is made in 64 bits so that adding the half cannot overflow. 2.5 gives 3 and -2.5 gives
// -2, because the shift rounds down.
std::int16_t fromFixed(Fixed f) {
    // The platform's conversion rounds half up.
    return std::int16_t((std::int64_t(f) + kFixedOne / 2) >> 16);
}
// a * b in 16.16 fixed point.
Fixed fixMul(Fixed a, Fixed b) { return Fixed((std::int64_t(a) * b) >> 16); }
// a / b as a 16.16 fixed-point ratio of two integers.
Fixed fixRatio(std::int16_t a, std::int16_t b) { return b ? Fixed((std::int64_t(a) << 16) / b) : 0; }

// Multiplies all four edges, so it scales about the origin. picture_center_rect passes a rectangle
// whose top left is (0, 0), which makes this a pure change of size.
void scaleRect(Rect& r, Fixed by) {
    fixedrect f;
    rect2frect(&r, &f);
    f.left = fixMul(f.left, by);
    f.top = fixMul(f.top, by);
    f.right = fixMul(f.right, by);
    f.bottom = fixMul(f.bottom, by);
    frect2rect(&f, &r);
}

// Built on first use, so a drawer can be installed even during static initialisation. It holds an
// empty function until then.
PictureDrawer& pictureDrawer() {
    static PictureDrawer d;
    return d;
}

} // namespace

// The halves are truncated separately: a height of 5 in 10 starts at 5 - 2 = 3. An inner rectangle
// clearly larger than the outer one starts before it, and picture_center_rect uses that to see
// that a picture does not fit.
void center_rect(Rect* outer, Rect* inner, Rect* result) {
    if (!outer || !inner || !result) return;
    const std::int16_t iw = std::int16_t(inner->right - inner->left), ih = std::int16_t(inner->bottom - inner->top);
    const std::int16_t ow = std::int16_t(outer->right - outer->left), oh = std::int16_t(outer->bottom - outer->top);
    result->top = std::int16_t(outer->top + oh / 2 - ih / 2);
    result->left = std::int16_t(outer->left + ow / 2 - iw / 2);
    result->bottom = std::int16_t(result->top + ih);
    result->right = std::int16_t(result->left + iw);
}

void rect2frect(Rect* r, fixedrect* f) {
    if (!r || !f) return;
    f->left = toFixed(r->left);
    f->top = toFixed(r->top);
    f->right = toFixed(r->right);
    f->bottom = toFixed(r->bottom);
}

void frect2rect(fixedrect* f, Rect* r) {
    if (!r || !f) return;
    r->left = fromFixed(f->left);
    r->top = fromFixed(f->top);
    r->right = fromFixed(f->right);
    r->bottom = fromFixed(f->bottom);
}

// A frame 200 wide and 100 high in a 50 x 50 target is first halved to 100 x 50 for the height,
// then halved again to 50 x 25 for the width.
Rect picture_center_rect(const Rect& frame, const Rect& target, char alignment) {
    // The frame's own position is dropped; only its size matters from here on.
    Rect pic{0, 0, std::int16_t(frame.bottom - frame.top), std::int16_t(frame.right - frame.left)};
    Rect outer = target, placed{};
    center_rect(&outer, &pic, &placed);
    const std::int16_t th = std::int16_t(target.bottom - target.top), tw = std::int16_t(target.right - target.left);
    if (placed.top < target.top && pic.bottom > 0) {
        scaleRect(pic, fixRatio(th, pic.bottom));
        center_rect(&outer, &pic, &placed);
    }
    // Tests the placement left by the height step, so a picture that was already shrunk enough is
    // not shrunk twice.
    if (placed.left < target.left && pic.right > 0) {
        scaleRect(pic, fixRatio(tw, pic.right));
        center_rect(&outer, &pic, &placed);
    }
    // Taken before the alignment overwrites an edge. Only the horizontal position changes; the
    // picture stays centred vertically.
    const std::int16_t w = std::int16_t(placed.right - placed.left);
    if (alignment == kAlignLeft) {
        placed.left = target.left;
        placed.right = std::int16_t(target.left + w);
    } else if (alignment == kAlignRight) {
        placed.right = target.right;
        placed.left = std::int16_t(target.right - w);
    }
    return placed;
}

void SetPictureDrawer(PictureDrawer drawer) { pictureDrawer() = std::move(drawer); }

void draw_picture_center(PicHandle picture, Rect* target, char alignment, unsigned char frame) {
    Rect pf{};
    // Without a target or a picture rectangle neither the frame nor the picture is drawn.
    if (!target || !get_picture_rect(picture, &pf)) return;
    const Rect where = picture_center_rect(pf, *target, alignment);
    if (auto* port = qn::graphics::currentGrafPort()) {
        port->penSize(1, 1);
        if (frame)
            port->frameRect(qn::graphics::PixelRect{where.left - 1, where.top - 1, where.right + 1, where.bottom + 1});
    }
    // Comes after the frame and does not depend on a current port; the drawer gets the final
    // rectangle.
    if (pictureDrawer()) pictureDrawer()(picture, where);
}

void draw_sicn(short resID, short index, short h, short v) {
    // Must precede the cast below, which would turn a negative index into a huge offset.
    if (index < 0) return;
    auto bytes = qn::res::GetResource(kSicnType, resID);
    const std::size_t start = std::size_t(index) * kSicnImageBytes;
    // The whole image has to lie in the resource: index 2 needs 2 * 32 + 32 = 96 bytes.
    if (!bytes || bytes->size() < start + kSicnImageBytes) return;
    auto* port = qn::graphics::currentGrafPort();
    if (!port) return;
    const qn::graphics::PixelRect box{0, 0, kSicnSize, kSicnSize};
    auto image = qn::graphics::Surface::create(box);
    if (!image) return;
    for (int y = 0; y < kSicnSize; ++y)
        for (int x = 0; x < kSicnSize; ++x) {
            // The highest bit is the leftmost pixel. For x = 10, y = 3 this reads byte 3 * 2 + 1 =
            // 7 of the image and tests mask 0x80 >> 2 = 0x20.
            const unsigned char row = (*bytes)[start + std::size_t(y) * 2 + std::size_t(x / 8)];
            image->setPixel(x, y, (row & (0x80 >> (x % 8))) ? kInk : kPaper);
        }
    // Black on white during the copy, the port's colours afterwards.
    const qn::graphics::RGBColor fore = port->foreColor, back = port->backColor;
    port->foreColor = qn::graphics::kBlack;
    port->backColor = qn::graphics::kWhite;
    // v is the bottom edge: h = 10, v = 40 fills 10 to 26 across and 24 to 40 down.
    port->copyBits(*image, box, qn::graphics::PixelRect{h, v - kSicnSize, h + kSicnSize, v}, port->textFont.mode);
    // The port is shared with other drawing, so its colours are put back.
    port->foreColor = fore;
    port->backColor = back;
}

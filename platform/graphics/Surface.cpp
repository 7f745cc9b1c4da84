/*
 * Creates pixel surfaces on Cairo, fills them, copies between them and reads single pixels back.
 * Factories check the bounds and return null on failure; a Surface then owns one Cairo reference
 * until its destructor. Image surfaces get a device offset, so drawing uses the coordinates of the
 * bounds, while direct memory access has to subtract the bounds' origin itself. Drawing ends with
 * a flush, and reads of memory begin with one, so that the bytes match what was drawn.
 */
#include "platform/graphics/Surface.h"

#include "foundation/ResidentPages.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace qn::graphics {

namespace {

// Surfaces stand for window areas and bitmaps; anything larger is a mistake
// or hostile input, and is refused before memory is taken.
constexpr int kMaxSide = 32767;
// Limits the area as well as the sides: 8192 by 8192 is exactly the limit and passes, while 32767
// by 2049 has acceptable sides but is refused.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

cairo_format_t formatFor(int depth) {
    switch (depth) {
    case 1: return CAIRO_FORMAT_A1;
    case 8: return CAIRO_FORMAT_A8;
    case 24: return CAIRO_FORMAT_RGB24;
    default: return CAIRO_FORMAT_ARGB32;
    }
}

// A large surface's memory is new pages, which its first drawing would fault
// in one at a time; asked for all at once they cost the system about half as
// much (a document window's bitmaps at its first drawing).
constexpr std::size_t kPopulateFrom = 256 * 1024;

bool acceptable(const PixelRect& bounds) {
    return !bounds.isEmpty() && bounds.width() <= kMaxSide && bounds.height() <= kMaxSide &&
           (long long)bounds.width() * bounds.height() <= kMaxPixels;
}

// Any other depth becomes 32, in step with the default of formatFor(), so the stored depth matches
// the real layout that pixel() decodes.
int knownDepth(int depth) { return depth == 1 || depth == 8 || depth == 24 ? depth : 32; }

// The key under which a surface made over memory of our own keeps that memory,
// freed with the surface.
const cairo_user_data_key_t kOwnPixels{};

} // namespace

PixelRect PixelRect::intersect(const PixelRect& o) const {
    PixelRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    // Rectangles that don't meet give inverted edges: {0, 0, 10, 10} with {20, 0, 30, 10} yields
    // left 20 and right 10. Such results are normalised to all zeros.
    if (r.isEmpty()) return {};
    return r;
}

PixelRect PixelRect::united(const PixelRect& o) const {
    // Empty operands must be left out before the minimum and maximum, or an empty {0, 0, 0, 0}
    // would stretch the result to the origin.
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

int screenDepth() { return 32; }

std::unique_ptr<Surface> Surface::createFilled(const PixelRect& bounds, Pixel colour, int depth) {
    if (!acceptable(bounds)) return nullptr;
    depth = knownDepth(depth);
    const cairo_format_t format = formatFor(depth);
    // Cairo pads rows, so the stride can exceed the bytes the pixels need: 10 pixels at depth 8
    // take 12 bytes.
    const int stride = cairo_format_stride_for_width(format, bounds.width());
    if (stride <= 0) return nullptr;
    auto* pixels = static_cast<unsigned char*>(std::malloc(std::size_t(stride) * std::size_t(bounds.height())));
    if (!pixels) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_for_data(pixels, format, bounds.width(), bounds.height(), stride);
    // Once the user data is attached, Cairo frees the pixels along with the surface. If this step
    // fails they still belong to this function, so the surface is destroyed first and the memory
    // freed by hand after it.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kOwnPixels, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        std::free(pixels);
        return nullptr;
    }
    std::unique_ptr<Surface> surface = fromImage(s, bounds, depth);
    // The memory from malloc is uninitialised until this fill, which must therefore cover the
    // whole bounds. It comes after fromImage(), so that a large surface's pages are asked for
    // before the first write.
    surface->fill(bounds, colour);
    return surface;
}

std::unique_ptr<Surface> Surface::create(const PixelRect& bounds, int depth) {
    if (!acceptable(bounds)) return nullptr;
    depth = knownDepth(depth);
    // Cairo clears the pixels of an image it allocates itself, so no fill is needed here.
    cairo_surface_t* s = cairo_image_surface_create(formatFor(depth), bounds.width(), bounds.height());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return fromImage(s, bounds, depth);
}

std::unique_ptr<Surface> Surface::fromImage(cairo_surface_t* s, const PixelRect& bounds, int depth) {
    const std::size_t size =
        std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s));
    // The threshold is inclusive: 256 by 256 pixels at depth 32 are 262144 bytes and qualify.
    if (size >= kPopulateFrom) qn::memory::MakeResident(cairo_image_surface_get_data(s), size);
    // Shifts drawing so that the bounds' corner reaches the first pixel: with left at 100, drawing
    // at x = 100 goes to column 0.
    cairo_surface_set_device_offset(s, -bounds.left, -bounds.top);
    return std::unique_ptr<Surface>(new Surface(s, bounds, depth));
}

std::unique_ptr<Surface> Surface::adopt(cairo_surface_t* s, const PixelRect& bounds) {
    if (!s) return nullptr;
    // The reference is taken over even on failure, so it is released here and the caller must not
    // destroy the surface again.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || bounds.isEmpty()) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return std::unique_ptr<Surface>(new Surface(s, bounds, screenDepth()));
}

Surface::Surface(cairo_surface_t* surface, const PixelRect& bounds, int depth)
    : m_surface(surface), m_bounds(bounds), m_depth(depth) {}

Surface::~Surface() { cairo_surface_destroy(m_surface); }

void Surface::fill(const PixelRect& r, Pixel colour) {
    PixelRect c = r.intersect(m_bounds);
    if (c.isEmpty()) return;
    cairo_t* cr = cairo_create(m_surface);
    // SOURCE replaces the old pixels, alpha included; the default operator would blend a
    // translucent colour over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0, (colour & 255) / 255.0,
                          ((colour >> 24) & 255) / 255.0);
    cairo_rectangle(cr, c.left, c.top, c.width(), c.height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m_surface);
}

void Surface::copyFrom(const Surface& src, const PixelRect& from, int h, int v) {
    // Clip the source rectangle to the source, then the destination to this surface.
    PixelRect s = from.intersect(src.m_bounds);
    if (s.isEmpty()) return;
    // Whatever clipping cut off the source's left or top moves the destination by the same amount.
    // Take a source {0, 0, 10, 10}, from {-2, 0, 8, 5} and h = 0: s starts at 0, h becomes 2 and d
    // spans 2 to 10.
    h += s.left - from.left;
    v += s.top - from.top;
    PixelRect d{h, v, h + s.width(), v + s.height()};
    PixelRect dc = d.intersect(m_bounds);
    if (dc.isEmpty()) return;
    // Clipping the destination moves the source corner in turn. If this surface starts at x = 5 in
    // that example, dc.left is 5 and s.left becomes 3, giving an offset of 2. Only the corner of s
    // is used from here on; the size comes from dc.
    s.left += dc.left - d.left;
    s.top += dc.top - d.top;
    cairo_surface_flush(src.m_surface);
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Source pixel (s.left, s.top) lands on (dc.left, dc.top).
    cairo_set_source_surface(cr, src.m_surface, dc.left - s.left, dc.top - s.top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, dc.left, dc.top, dc.width(), dc.height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m_surface);
}

unsigned char* Surface::data() const {
    // Surfaces taken by adopt() may have no pixel memory, hence the type test. The pointer
    // returned for an image is the bounds' top-left pixel, so row y starts at (y - top) *
    // stride().
    if (cairo_surface_get_type(m_surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    cairo_surface_flush(m_surface);
    return cairo_image_surface_get_data(m_surface);
}

int Surface::stride() const {
    return cairo_surface_get_type(m_surface) == CAIRO_SURFACE_TYPE_IMAGE ? cairo_image_surface_get_stride(m_surface)
                                                                         : 0;
}

void Surface::markDirty() { cairo_surface_mark_dirty(m_surface); }

Pixel Surface::pixel(int x, int y) const {
    // Rejecting outside points first keeps the row and column computed below within the image.
    if (x < m_bounds.left || y < m_bounds.top || x >= m_bounds.right || y >= m_bounds.bottom) return 0;
    if (cairo_surface_get_type(m_surface) != CAIRO_SURFACE_TYPE_IMAGE) return 0;
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    int px = x - m_bounds.left, py = y - m_bounds.top;
    const unsigned char* row = data + (long)py * stride;
    switch (m_depth) {
    // Bits count from the lowest in each byte: px = 10 reads bit 2 of byte 1. A set bit reads as
    // opaque black.
    case 1: return (row[px / 8] >> (px % 8)) & 1 ? 0xFF000000u : 0;
    // Depth 8 holds only alpha, so 0x80 reads as 0x80000000.
    case 8: return Pixel(row[px]) << 24;
    // The top byte carries no alpha at this depth, so it is masked off and replaced by full
    // opacity.
    case 24: return 0xFF000000u | (reinterpret_cast<const uint32_t*>(row)[px] & 0xFFFFFFu);
    default: return reinterpret_cast<const uint32_t*>(row)[px];
    }
}

// Going through fill() brings its clipping, so a point outside the surface changes nothing, but
// each call sets up a Cairo context.
void Surface::setPixel(int x, int y, Pixel colour) { fill({x, y, x + 1, y + 1}, colour); }

} // namespace qn::graphics

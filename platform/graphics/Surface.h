#pragma once
// A pixel surface in memory (a Cairo image surface) with a coordinate origin
// of its own: the surface covers the rectangle `bounds()`, so its first pixel
// sits at (bounds().left, bounds().top) in the coordinates callers draw in.
#include <cstdint>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace qn::graphics {

// A rectangle of whole pixels, y growing downwards; right and bottom exclusive.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    PixelRect intersect(const PixelRect& o) const;
    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect united(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// 0xAARRGGBB, premultiplied as Cairo keeps it (opaque colours are unchanged).
using Pixel = uint32_t;

// The depth of new surfaces that stand for the screen: 32 bits per pixel.
int screenDepth();

class Surface {
public:
    // A surface for `bounds` at `depth` bits per pixel (1, 8, 24 or 32); null
    // when the bounds are empty or too large, or the memory runs out.
    static std::unique_ptr<Surface> create(const PixelRect& bounds, int depth = screenDepth());
    // A surface as create() makes it, every pixel of it `colour`: its memory
    // is written once, by the fill, instead of cleared and then filled.
    static std::unique_ptr<Surface> createFilled(const PixelRect& bounds, Pixel colour, int depth = screenDepth());
    // A surface over a Cairo surface of another kind (a PDF surface): it takes
    // the reference, keeps the surface's own device transform and stands for
    // `bounds`.  Its pixels cannot be read (data() is null, pixel() 0).
    static std::unique_ptr<Surface> adopt(cairo_surface_t* surface, const PixelRect& bounds);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    const PixelRect& bounds() const { return m_bounds; }
    int width() const { return m_bounds.width(); }
    int height() const { return m_bounds.height(); }
    int depth() const { return m_depth; }
    // The Cairo surface; its device offset maps the bounds' coordinates onto its pixels.
    cairo_surface_t* cairoSurface() const { return m_surface; }

    // Fills a rectangle (clipped to the surface) with one colour.
    void fill(const PixelRect& r, Pixel colour);
    // Copies the pixels of `src` within `from` to this surface with their
    // top-left corner at (h, v); both sides are clipped.  Surfaces of other
    // depths are converted.
    void copyFrom(const Surface& src, const PixelRect& from, int h, int v);
    // Direct access to the pixel rows (Cairo's layout for the depth): call
    // markDirty() after writing through it, so that later drawing sees the change.
    unsigned char* data() const;
    int stride() const;
    void markDirty();

    // One pixel as 0xAARRGGBB (0 outside the surface).  For tests and small reads.
    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel colour);

private:
    Surface(cairo_surface_t* surface, const PixelRect& bounds, int depth);
    // A new image surface, made without error, as a Surface for `bounds`: a
    // large one's pages made resident at once.
    static std::unique_ptr<Surface> fromImage(cairo_surface_t* s, const PixelRect& bounds, int depth);
    cairo_surface_t* m_surface;
    PixelRect m_bounds;
    int m_depth;
};

} // namespace qn::graphics

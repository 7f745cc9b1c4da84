/*
 * Implements pixel sets as a value type over a Cairo region that each object owns alone.
 * Rectangles with exclusive right and bottom edges are turned into Cairo's origin and size on the
 * way in and back again on the way out. Operations that replace the region build and check the new
 * one before the old one is destroyed, and Cairo's failures there surface as std::bad_alloc. The
 * free functions work on a local copy and move it into the destination.
 */
#include "platform/graphics/Region.h"

#include <cairo.h>

#include <new>

namespace qn::graphics {

namespace {
// Takes ownership of a fresh region: a failed one is released here before the throw, so callers
// have nothing to clean up.
cairo_region_t* checked(cairo_region_t* r) {
    if (!r || cairo_region_status(r) != CAIRO_STATUS_SUCCESS) {
        if (r) cairo_region_destroy(r);
        throw std::bad_alloc();
    }
    return r;
}
// Expects a non-empty rectangle, since an inverted one would give a negative size; callers test
// first. {10, 20, 30, 50} becomes origin (10, 20), size 20 by 30.
cairo_rectangle_int_t toCairo(const PixelRect& r) { return {r.left, r.top, r.width(), r.height()}; }
} // namespace

Region::Region() : m_region(checked(cairo_region_create())) {}

// Delegating first gives setRect() a valid region to destroy, and lets the destructor run if
// setRect() throws.
Region::Region(const PixelRect& r) : Region() { setRect(r); }

Region::~Region() {
    if (m_region) cairo_region_destroy(m_region);
}

Region::Region(const Region& o) : m_region(checked(cairo_region_copy(o.m_region))) {}

Region& Region::operator=(const Region& o) {
    if (this != &o) {
        // Copy before destroying: if the copy throws, this region keeps its old value.
        cairo_region_t* c = checked(cairo_region_copy(o.m_region));
        cairo_region_destroy(m_region);
        m_region = c;
    }
    return *this;
}

// The source gets a new empty region, as the other methods pass m_region to Cairo without testing
// it.
Region::Region(Region&& o) noexcept : m_region(o.m_region) { o.m_region = cairo_region_create(); }

Region& Region::operator=(Region&& o) noexcept {
    // The source leaves with this object's old region and frees it in its own destructor.
    std::swap(m_region, o.m_region);
    return *this;
}

bool Region::isEmpty() const { return cairo_region_is_empty(m_region); }

PixelRect Region::bounds() const {
    if (isEmpty()) return {};
    cairo_rectangle_int_t e;
    cairo_region_get_extents(m_region, &e);
    return {e.x, e.y, e.x + e.width, e.y + e.height};
}

bool Region::contains(int x, int y) const { return cairo_region_contains_point(m_region, x, y); }

std::vector<PixelRect> Region::rects() const {
    std::vector<PixelRect> out;
    int n = cairo_region_num_rectangles(m_region);
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(m_region, i, &r);
        out.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
    }
    return out;
}

// The swap in move assignment hands the old region to the temporary, which frees it at the end of
// the statement.
void Region::setEmpty() { *this = Region(); }

void Region::setRect(const PixelRect& r) {
    cairo_region_t* n = r.isEmpty() ? cairo_region_create() : [&] {
        cairo_rectangle_int_t c = toCairo(r);
        return cairo_region_create_rectangle(&c);
    }();
    n = checked(n);
    cairo_region_destroy(m_region);
    m_region = n;
}

void Region::setRects(const std::vector<PixelRect>& rects) {
    std::vector<cairo_rectangle_int_t> list;
    list.reserve(rects.size());
    for (const PixelRect& r : rects)
        if (!r.isEmpty()) list.push_back(toCairo(r));
    cairo_region_t* n = checked(cairo_region_create_rectangles(list.data(), int(list.size())));
    cairo_region_destroy(m_region);
    m_region = n;
}

void Region::offset(int dx, int dy) { cairo_region_translate(m_region, dx, dy); }

void Region::unite(const Region& o) {
    if (cairo_region_union(m_region, o.m_region) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

void Region::unite(const PixelRect& r) {
    if (r.isEmpty()) return;
    cairo_rectangle_int_t c = toCairo(r);
    if (cairo_region_union_rectangle(m_region, &c) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

void Region::subtract(const Region& o) {
    if (cairo_region_subtract(m_region, o.m_region) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

void Region::intersect(const Region& o) {
    if (cairo_region_intersect(m_region, o.m_region) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

void Region::xorWith(const Region& o) {
    if (cairo_region_xor(m_region, o.m_region) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

bool Region::operator==(const Region& o) const { return cairo_region_equal(m_region, o.m_region); }

void unionRgn(const Region& a, const Region& b, Region& dst) {
    // Both operands are read before dst changes, so dst may alias either one, and a throw leaves
    // it as it was. The three functions below work the same way.
    Region r(a);
    r.unite(b);
    dst = std::move(r);
}
void diffRgn(const Region& a, const Region& b, Region& dst) {
    Region r(a);
    r.subtract(b);
    dst = std::move(r);
}
void sectRgn(const Region& a, const Region& b, Region& dst) {
    Region r(a);
    r.intersect(b);
    dst = std::move(r);
}
void xorRgn(const Region& a, const Region& b, Region& dst) {
    Region r(a);
    r.xorWith(b);
    dst = std::move(r);
}

} // namespace qn::graphics

#pragma once
// A region: any set of whole pixels, kept as a union of rectangles (a pixman
// region through Cairo).  Value type; an empty region is a valid region.
#include "platform/graphics/Surface.h"

#include <utility>
#include <vector>

typedef struct _cairo_region cairo_region_t;

namespace qn::graphics {

class Region {
public:
    Region();
    explicit Region(const PixelRect& r);
    ~Region();
    Region(const Region& o);
    Region& operator=(const Region& o);
    Region(Region&& o) noexcept;
    Region& operator=(Region&& o) noexcept;

    bool isEmpty() const;
    PixelRect bounds() const;
    bool contains(int x, int y) const;
    // The disjoint rectangles whose union is the region, in band order.
    std::vector<PixelRect> rects() const;

    void setEmpty();
    void setRect(const PixelRect& r);
    // The union of many rectangles, made at once (far faster than uniting
    // them one by one); empty rectangles are left out.
    void setRects(const std::vector<PixelRect>& rects);
    void offset(int dx, int dy);
    void unite(const Region& o);
    void unite(const PixelRect& r);
    void subtract(const Region& o);
    void intersect(const Region& o);
    void xorWith(const Region& o);

    bool operator==(const Region& o) const;
    friend void swap(Region& a, Region& b) noexcept { std::swap(a.m_region, b.m_region); }

    cairo_region_t* native() const { return m_region; }

private:
    cairo_region_t* m_region;
};

// Free forms with the usual names: dst := a op b (dst may be a or b).
void unionRgn(const Region& a, const Region& b, Region& dst);
void diffRgn(const Region& a, const Region& b, Region& dst);
void sectRgn(const Region& a, const Region& b, Region& dst);
void xorRgn(const Region& a, const Region& b, Region& dst);

} // namespace qn::graphics

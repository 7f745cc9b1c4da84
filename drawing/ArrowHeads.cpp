/*
 * Turns an equation's arrow glyphs into five-point outlines. load chooses between the equation's
 * own glyph and the factory one, and from_table copies the choice into an Outline. The upright
 * forms are derived: up from the left outline, down from the right, by swapping x and y.
 */
#include "drawing/ArrowHeads.h"

#include <algorithm>
#include <utility>

namespace qndraw {

namespace {

Outline from_table(uint16_t v, int32_t w, int32_t h, const GLYPH_POINT* pts, int count) {
    Outline o;
    o.V = v;
    o.W = w;
    o.H = h;
    o.count = 5;
    for (int i = 0; i < 5; ++i) {
        // Short lists repeat their last point: with count 3 the indexes read are 0, 1, 2, 2, 2.
        // count must be at least 1, which load ensures for the equation's own glyphs.
        const GLYPH_POINT& p = pts[std::min(i, count - 1)];
        o.x[size_t(i)] = p.x;
        o.y[size_t(i)] = p.y;
    }
    return o;
}

Outline load(const GLYPH& g, const GLYPH& factory, const GLYPH_POINT* factoryPts) {
    if (!g.m_Points || g.m_PointCount == 0 || g.m_Ratio == 0)
        return from_table(factory.m_Ratio ? factory.m_Ratio : 33, factory.m_Width, factory.m_Height, factoryPts,
                          EQ_ARROW_POINTS);
    int count = std::min<int>(g.m_PointCount, EQ_ARROW_POINTS);
    return from_table(g.m_Ratio, g.m_Width, g.m_Height, g.m_Points, count);
}

Outline transpose(Outline o) {
    std::swap(o.W, o.H);
    std::swap(o.x, o.y);
    return o;
}

void flip_y(Outline& o) {
    for (double& v : o.y) v = o.H - v;
}

} // namespace

Outline right_outline(const CEqn& e) {
    return load(e.m_RightArrowGlyph, CEqn::m_FactoryRightArrowGlyph, CEqn::m_FactoryRightArrowGlyphTbl);
}

Outline left_outline(const CEqn& e) {
    return load(e.m_LeftArrowGlyph, CEqn::m_FactoryLeftArrowGlyph, CEqn::m_FactoryLeftArrowGlyphTbl);
}

Outline up_outline(const CEqn& e) {
    Outline o = transpose(left_outline(e));
    // The transpose has already made the old width the height, so a tip at y 120 in a height of
    // 120 flips to 0.
    if (o.y[2] > o.H / 2) flip_y(o);
    return o;
}

Outline down_outline(const CEqn& e) {
    Outline o = transpose(right_outline(e));
    if (o.y[2] < o.H / 2) flip_y(o);
    return o;
}

} // namespace qndraw

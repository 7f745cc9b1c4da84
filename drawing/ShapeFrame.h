#pragma once
// The frame every stretchy-shape painter shares: the drawing environment
// with the node's colour, the styled-name flag cleared, the face asked and
// the bold marker drawn; the single-glyph form of a glyph series.
#include "drawing/CEqViewDraw.h"
#include "drawing/DrawHelpers.h"
#include "drawing/DrawingEnv.h"

namespace qndraw {

class ShapeScope {
public:
    ShapeScope(CEqViewDraw& v, CEq* n, bool marker = true) : m_Env(&v) {
        m_Env.prepare(n->m_Color);
        n->m_Flags &= ~EQF_OTF_FULLNAME;
        face = v.node_font_face(n);
        if (marker) v.bold_marker(n, face);
    }
    ~ShapeScope() { m_Env.finish(); }
    short face = 0;

private:
    CDrawingEnv m_Env;
};

// The guard of a painter: node present, a stretchy shape of one of the kinds, and an equation.
inline bool shape_ok(CEqViewDraw& v, CEq* n, uint32_t k1, uint32_t k2 = 0xFFFFFFFF, uint32_t k3 = 0xFFFFFFFF) {
    return n && v.equation() && n->m_Type == EQ_VARIABLE &&
           (n->m_SubType == k1 || n->m_SubType == k2 || n->m_SubType == k3);
}

// Brackets and their kin are drawn with lines when spacing entry 133 is exactly 1.
inline bool bracket_lines(CEqViewDraw& v) { return v.spacing_raw(kBracketLines) == 1.0f; }

// A chain of points drawn with the current pen.
inline void chain(GrafPort& p, std::initializer_list<std::pair<double, double>> pts) {
    bool first = true;
    for (auto [x, y] : pts) {
        if (first)
            p.moveTo(eq_c16(x), eq_c16(y));
        else
            p.lineTo(eq_c16(x), eq_c16(y));
        first = false;
    }
}

// One glyph of a series (the row's code plus the stretch index) fitted to the node's rectangle.
void draw_series_glyph(CEqViewDraw& v, CEq* n, const char* seriesRow);

} // namespace qndraw

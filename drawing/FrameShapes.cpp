// The 37 frame styles of the framed box: the outline in the frame's colour
// and the fill of the same shape in its background colour.
#include "drawing/ShapeFrame.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace qn::graphics;
using namespace qndraw;

namespace {

// Angles are in radians and y grows downward, so +kHalfPi points to the bottom of the frame and
// -kHalfPi to the top. k5Pi2 is kHalfPi plus a full turn and names the same direction as kHalfPi.
constexpr double k2Pi = 6.2831853071796;
constexpr double kHalfPi = 1.5707963267949;
constexpr double kPi8 = 0.392699081698725;
constexpr double k5Pi2 = 7.8539816339745;
// This and kC16 are used squared, as small fractions of a length: kC5 * kC5 is about 0.0955 and
// kC16 * kC16 about 0.0381.
constexpr double kC5 = 0.3090169943749481;
constexpr double kC16 = 0.1950903220161287;

struct Pt {
    double x, y;
};
using Path = std::vector<Pt>;

// One outline: a path drawn point to point, closed or open.
struct Stroke {
    Path pts;
    bool closed;
};

// The measurements of one frame, filled by geometry() and read by both painters. L, T, R, B follow
// the rectangle the painter passes, while the extents follow the node's own m_Rect, so moving the
// frame never changes its size or its corners.
struct Geo {
    double L, T, R, B; // the rectangle
    double W, H;       // its extents (absolute)
    int Wi, Hi;        // integer extents
    double w;          // line width
    // F is the node's size in view units and serves as a divisor, so the slanted styles test it
    // for zero first. cw and ch are the raw corner spacings; cx1 and cy1 are the same values
    // rounded and raised to at least pt.
    double F, cx1, cy1, cw, ch, pt;
    // The path's right and bottom edges are pulled in by the line width, so that a pen reaching
    // right and down from its position stays within R and B.
    double Rp() const { return R - w; }
    double Bp() const { return B - w; }
    // Both edges are cut to whole numbers and the sum is halved in integers, so the centre is a
    // whole coordinate: L = 10 and R = 25 give 17, not 17.5.
    double X() const { return double((long(L) + long(R)) / 2); }
    double Y() const { return double((long(T) + long(B)) / 2); }
};

// Serves direct drawing as well as building a region between openRgn and closeRgn. Closing is a
// real line back to the first point, so a closed path must not repeat that point at its end.
void trace(GrafPort& p, const Path& path, bool closed) {
    if (path.empty()) return;
    p.moveTo(eq_c16(path[0].x), eq_c16(path[0].y));
    for (size_t i = 1; i < path.size(); ++i) p.lineTo(eq_c16(path[i].x), eq_c16(path[i].y));
    if (closed) p.lineTo(eq_c16(path[0].x), eq_c16(path[0].y));
}

// The angle advances before the first point is stored, so vertex 0 lies one step past start and
// the last vertex falls on start itself. With five vertices from -90 degrees the first is at -18
// and the last at the top.
Path regular_polygon(double cx, double cy, double radius, double start, int count) {
    Path out;
    double a = start;
    for (int i = 0; i < count; ++i) {
        a += k2Pi / count;
        out.push_back({double(eq_round(std::cos(a) * radius + cx)), double(eq_round(std::sin(a) * radius + cy))});
    }
    return out;
}

// Gives the same vertex order as regular_polygon but leaves the points unrounded, because
// octagon() and star() still compute with them. Both pick vertices by index, so the order must not
// change.
std::vector<Pt> plot_polygon(double cx, double cy, double radius, double start, int count) {
    std::vector<Pt> out;
    for (int i = 0; i < count; ++i) {
        double a = start + (i + 1) * k2Pi / count;
        out.push_back({cx + std::cos(a) * radius, cy + std::sin(a) * radius});
    }
    return out;
}

// Builds a regular octagon from the height, then pulls its halves apart until it spans the width
// of the rectangle.
Path octagon(const Geo& g) {
    double d = g.w / 1.5;
    double cx = ((g.R + g.L) - d) * 0.5, cy = ((g.T + g.B) - d) * 0.5;
    double Hs = g.B - g.T;
    // For a height of 100 and a line width of 4 the radius is 3.8 + 49 = 52.8, which puts the flat
    // top and bottom about 48.8 from the centre.
    double r = (Hs * 0.5 + Hs * 0.5) * kC16 * kC16 + (g.H - g.w * 0.5) * 0.5;
    auto P = plot_polygon(cx, cy, r, kPi8, 8);
    // Vertex 6 is one of the two rightmost and vertex 2 one of the two leftmost. The gaps to the
    // rectangle are cut to whole numbers and held at zero or more, so a frame narrower than the
    // octagon does not squeeze it.
    double sr = g.R - P[6].x >= 0 ? double(long(g.R - P[6].x)) : 0;
    double sl = P[2].x - g.L >= 0 ? double(long(P[2].x - g.L)) : 0;
    // Vertices 1 to 4 lie between 112.5 and 247.5 degrees, the left half; 0, 5, 6 and 7 form the
    // right half. Moving each half as a whole lengthens the flat top and bottom and keeps the
    // slope of the corner sides.
    for (int i = 1; i <= 4; ++i) P[size_t(i)].x -= sl;
    for (int i : {0, 5, 6, 7}) P[size_t(i)].x += sr;
    Path out;
    for (auto& q : P) out.push_back({double(long(q.x)), double(long(q.y))});
    return out;
}

// Alternates the points of an outer pentagon with those of an inner one. The inner start angle
// shifts its indices, which is why the inner points are taken in the order 3, 4, 0, 1, 2.
Path star(const Geo& g) {
    double Hs = g.B - g.T;
    // The same e enlarges the radius and lowers the centre, so the top point stays on T. For a
    // height of 100, e is about 4.8, the radius 54.8, and the two lower points end near 99.
    double e = (Hs * 0.5 + Hs * 0.5) * kC5 * kC5 * 0.5;
    double cx = (g.R + g.L) * 0.5, cy = (g.T + g.B) * 0.5 + e;
    auto o = plot_polygon(cx, cy, g.H * 0.5 + e, -kHalfPi, 5);
    // m is half the height between an upper side point and a lower point of the star. The inner
    // radius comes to about 0.69 m, or 0.39 of the outer radius.
    double m = (o[1].y - o[0].y) * 0.5;
    auto i = plot_polygon(cx, cy, 2 * m * kC5 * kC5 + m * 0.5, k5Pi2, 5);
    // The two upper inner points take their y from o[0], so the edges of the horizontal arms are
    // level.
    return {o[0], i[3], o[1], i[4], o[2], i[0], o[3], {i[1].x, o[0].y}, o[4], {i[2].x, o[0].y}};
}

// The outline strokes of the path styles (0-6, 12-35); `fill` selects the
// fill painter's variant of the geometry where the two differ.
std::vector<Stroke> style_strokes(int style, const Geo& g, bool fill) {
    double L = g.L, T = g.T, R = g.R, B = g.B, Rp = g.Rp(), Bp = g.Bp(), X = g.X(), Y = g.Y();
    double W = g.W, H = g.H, w = g.w;
    // The triangles pointing sideways take their middle from here. Both forms give 12 for a top of
    // 10 and a bottom of 15, but they round differently when the sum of the edges is odd and
    // negative.
    double midY = fill ? T + (g.Hi >> 1) : Y;
    auto closed = [](Path p) { return std::vector<Stroke>{{std::move(p), true}}; };
    switch (style) {
    // The side bars run left, top, right, bottom.
    case BOXSTYLE_RECT: return closed({{L, Bp}, {L, T}, {Rp, T}, {Rp, Bp}});
    // An open stroke runs through the corner its two sides share, while opposite sides need two
    // strokes. These open forms serve the outline; the background painter fills styles up to
    // BOXSTYLE_LEFT_RIGHT as plain rectangles.
    case BOXSTYLE_TOP_LEFT: return {{{{L, Bp}, {L, T}, {Rp, T}}, false}};
    case BOXSTYLE_TOP_RIGHT: return {{{{L, T}, {Rp, T}, {Rp, Bp}}, false}};
    case BOXSTYLE_LEFT_BOTTOM: return {{{{L, T}, {L, Bp}, {Rp, Bp}}, false}};
    case BOXSTYLE_RIGHT_BOTTOM: return {{{{Rp, T}, {Rp, Bp}, {L, Bp}}, false}};
    case BOXSTYLE_TOP_BOTTOM: return {{{{L, T}, {Rp, T}}, false}, {{{Rp, Bp}, {L, Bp}}, false}};
    case BOXSTYLE_LEFT_RIGHT: return {{{{L, T}, {L, Bp}}, false}, {{{Rp, T}, {Rp, Bp}}, false}};
    case BOXSTYLE_BEVELLED: {
        // The cut is held to half the extent less the line width, so that opposite cuts cannot
        // pass each other. With Wi = 20 and w = 2 it is at most 8, and the top edge still runs
        // from L + 8 to L + 10.
        double rx = std::min(g.cx1, double((g.Wi >> 1) - w)), ry = std::min(g.cy1, double((g.Hi >> 1) - w));
        return closed({{L + rx, T},
                       {Rp - rx, T},
                       {Rp, T + ry},
                       {Rp, Bp - ry},
                       {Rp - rx, Bp},
                       {L + rx, Bp},
                       {L, Bp - ry},
                       {L, T + ry}});
    }
    case BOXSTYLE_NOTCHED: {
        double rx = std::min(g.cx1, double(g.Wi >> 1)), ry = std::min(g.cy1, double(g.Hi >> 1));
        return closed({{L + rx, T},
                       {Rp - rx, T},
                       {Rp - rx, T + ry},
                       {Rp, T + ry},
                       {Rp, Bp - ry},
                       {Rp - rx, Bp - ry},
                       {Rp - rx, Bp},
                       {L + rx, Bp},
                       {L + rx, Bp - ry},
                       {L, Bp - ry},
                       {L, T + ry},
                       {L + rx, T + ry}});
    }
    case BOXSTYLE_TWO_STEP: {
        double rx = std::min(g.cx1, W * 0.5), ry = std::min(g.cy1, H * 0.5);
        // Each step is half the corner, rounded once and then doubled, so both steps are equal. A
        // corner of 5 gives a = 3, with edges at 3 and 6.
        double a = std::roundf(float(rx * 0.5)), b = std::roundf(float(ry * 0.5));
        return closed({{L + 2 * a, T},   {Rp - 2 * a, T},  {Rp - 2 * a, T + b},  {Rp - a, T + b},  {Rp - a, T + 2 * b},
                       {Rp, T + 2 * b},  {Rp, Bp - 2 * b}, {Rp - a, Bp - 2 * b}, {Rp - a, Bp - b}, {Rp - 2 * a, Bp - b},
                       {Rp - 2 * a, Bp}, {L + 2 * a, Bp},  {L + 2 * a, Bp - b},  {L + a, Bp - b},  {L + a, Bp - 2 * b},
                       {L, Bp - 2 * b},  {L, T + 2 * b},   {L + a, T + 2 * b},   {L + a, T + b},   {L + 2 * a, T + b}});
    }
    case BOXSTYLE_CORNER_LOOPS: {
        double rx = std::min(g.cx1, double(g.Wi >> 1)), ry = std::min(g.cy1, double(g.Hi >> 1));
        double a = std::roundf(float(rx * 0.5)), b = std::roundf(float(ry * 0.5));
        // The path crosses itself at each corner: it runs out to the side, round the corner point
        // and back through its own line, leaving a closed loop of a by b. The loops depend on the
        // order of the points.
        return closed({{L + 2 * a, T},
                       {Rp - 2 * a, T},
                       {Rp - 2 * a, T + b},
                       {Rp, T + b},
                       {Rp, T},
                       {Rp - a, T},
                       {Rp - a, T + 2 * b},
                       {Rp, T + 2 * b},
                       {Rp, Bp - 2 * b},
                       {Rp - a, Bp - 2 * b},
                       {Rp - a, Bp},
                       {Rp, Bp},
                       {Rp, Bp - b},
                       {Rp - 2 * a, Bp - b},
                       {Rp - 2 * a, Bp},
                       {L + 2 * a, Bp},
                       {L + 2 * a, Bp - b},
                       {L + a, Bp - b},
                       {L, Bp - b},
                       {L, Bp},
                       {L + a, Bp},
                       {L + a, Bp - 2 * b},
                       {L, Bp - 2 * b},
                       {L, T + 2 * b},
                       {L + a, T + 2 * b},
                       {L + a, T},
                       {L, T},
                       {L, T + b},
                       {L + 2 * a, T + b}});
    }
    case BOXSTYLE_EQUILATERAL_UP:
    case BOXSTYLE_TRIANGLE_UP: return closed({{X, T}, {Rp, Bp}, {L, Bp}});
    case BOXSTYLE_EQUILATERAL_RIGHT: return closed({{L, T}, {Rp, midY}, {L, Bp}});
    case BOXSTYLE_RIGHT_TRIANGLE_LEFT: return closed({{L, T}, {Rp, Bp}, {L, Bp}});
    case BOXSTYLE_EQUILATERAL_DOWN:
    case BOXSTYLE_TRIANGLE_DOWN: return closed({{L, T}, {X, B}, {Rp, T}});
    case BOXSTYLE_EQUILATERAL_LEFT: return closed({{L, midY}, {Rp, Bp}, {Rp, T}});
    case BOXSTYLE_RIGHT_TRIANGLE_RIGHT: return closed({{R, T}, {R, Bp}, {L, Bp}});
    case BOXSTYLE_DIAMOND: return closed({{X, T}, {L, Y}, {X, Bp}, {fill ? R : Rp, Y}});
    case BOXSTYLE_PARALLELOGRAM_RIGHT:
    case BOXSTYLE_TRAPEZOID_UP:
    case BOXSTYLE_PARALLELOGRAM_LEFT:
    case BOXSTYLE_TRAPEZOID_DOWN: {
        // The slant grows with the height, so its angle depends on the ratio of corner to size:
        // cx1 = 4, H = 60 and F = 12 give k = 20. With F at zero there is no slant and the shapes
        // become rectangles.
        double k = g.F != 0 ? (fill ? g.cx1 : std::min(g.cx1, W * 0.5)) * H / g.F : 0;
        if (style == BOXSTYLE_TRAPEZOID_UP || style == BOXSTYLE_TRAPEZOID_DOWN)
            k = std::min(k, (fill ? g.Wi : W) * 0.5 - w);
        if (style == BOXSTYLE_PARALLELOGRAM_RIGHT) return closed({{L + k, T}, {Rp, T}, {Rp - k, Bp}, {L, Bp}});
        if (style == BOXSTYLE_TRAPEZOID_UP) return closed({{L + k, T}, {Rp - k, T}, {Rp, Bp}, {L, Bp}});
        if (style == BOXSTYLE_PARALLELOGRAM_LEFT) return closed({{L, T}, {Rp - k, T}, {Rp, Bp}, {L + k, Bp}});
        return closed({{L, T}, {Rp, T}, {Rp - k, Bp}, {L + k, Bp}});
    }
    case BOXSTYLE_PENTAGON:
    case BOXSTYLE_HEXAGON: {
        double Hs = B - T;
        // A pentagon reaches less far below its centre than above it, so e enlarges the radius and
        // lowers the centre together, keeping the top vertex near T. A hexagon is symmetric and
        // needs no shift.
        double e = style == BOXSTYLE_PENTAGON ? Hs * kC5 * kC5 * 0.5 : 0;
        double d = w / 1.5;
        double radius = double(long((H - w * 0.5) * 0.5 + e));
        // The outline's centre is moved left by d / 2, a third of the line width, and the fill's
        // is not: a width of 6 gives d = 4 and a shift of 2. The same holds for cy below.
        double cx =
            fill ? (style == BOXSTYLE_PENTAGON ? X : double(long((L + R) * 0.5))) : double(long(((R + L) - d) * 0.5));
        double cy = fill ? double(long((T + B) * 0.5 + e)) : double(long(((T + B) - d) * 0.5 + e));
        return closed(regular_polygon(cx, cy, radius, style == BOXSTYLE_PENTAGON ? -kHalfPi : kHalfPi,
                                      style == BOXSTYLE_PENTAGON ? 5 : 6));
    }
    case BOXSTYLE_LONG_HEXAGON: {
        double k = g.F != 0 ? H * g.cx1 / g.F : 0;
        // The two points of the hexagon may use up to half the width each, less one line width, so
        // the top and bottom edges keep their direction.
        k = std::min(k, (fill ? g.Wi : W) * 0.5 - w);
        return closed({{L + k, T}, {Rp - k, T}, {Rp, Y}, {Rp - k, Bp}, {L + k, Bp}, {L, Y}});
    }
    case BOXSTYLE_TAG_RIGHT: {
        double k = g.F != 0 ? std::min(g.cx1, W * 0.5) * H / g.F : 0;
        // The fill ends half a line width in from the right and bottom edges and the outline path
        // a full one, so the fill runs on beneath the line.
        double ww = fill ? w / 2 : w;
        return closed({{L, T}, {R - ww - k, T}, {R - ww, Y}, {R - ww - k, B - ww}, {L, B - ww}, {L + k, Y}});
    }
    case BOXSTYLE_NOTCHED_ENDS: {
        if (!fill) {
            double k = g.F != 0 ? std::min(g.cx1, W * 0.5) * H / g.F : 0;
            // The notch points lie at L + k and Rp - k. The cap keeps them at least one line width
            // apart, however tall the frame is.
            k = std::min(k, W * 0.5 - w);
            return closed({{L, T}, {Rp, T}, {Rp - k, Y}, {Rp, Bp}, {L, Bp}, {L + k, Y}});
        }
        double k = g.F != 0 ? std::min(H * g.cx1 / g.F, g.Wi * 0.5 - w) : 0;
        double h = w / 2;
        return closed({{L, T}, {R - h, T}, {R - k - h, Y}, {R - h, Bp}, {L, B - h}, {L + k, Y}});
    }
    case BOXSTYLE_TAG_LEFT: {
        double k = g.F != 0 ? std::min(g.cx1, W * 0.5) * H / g.F : 0;
        if (!fill) return closed({{L + k, T}, {Rp, T}, {Rp - k, Y}, {Rp, Bp}, {L + k, Bp}, {L, Y}});
        double h = w / 2;
        return closed({{L + k, T}, {R - h, T}, {R - k - h, Y}, {Rp, B - h}, {L + k, B - h}, {L, Y}});
    }
    case BOXSTYLE_OCTAGON: return closed(octagon(g));
    case BOXSTYLE_STAR: return closed(star(g));
    // The oval, rounded and concave styles have no strokes here; both painters handle them before
    // they call this function. An empty list draws nothing.
    default: return {};
    }
}

// The edges come from r and the extents from the node, which lets the background painter pass a
// shifted rectangle.
Geo geometry(CEqViewDraw& v, CEq* n, const HRect& r) {
    Geo g;
    g.L = r.left;
    g.T = r.top;
    g.R = r.right;
    g.B = r.bottom;
    g.Wi = std::abs(n->m_Rect.right - n->m_Rect.left);
    g.Hi = std::abs(n->m_Rect.bottom - n->m_Rect.top);
    g.W = g.Wi;
    g.H = g.Hi;
    g.w = double(line_width(n));
    float size = v.level_pts(n->m_Size);
    g.F = v.equation()->eq_get_view_size(size);
    g.cw = v.spacing_view(kFrameCornerWidth, size);
    g.ch = v.spacing_view(kFrameCornerHeight, size);
    g.pt = v.view_pt();
    // The floor of one point keeps a corner visible when the spacing rounds to zero.
    g.cx1 = std::max(double(std::roundf(float(g.cw))), g.pt);
    g.cy1 = std::max(double(std::roundf(float(g.ch))), g.pt);
    return g;
}

PixelRect qd(const Geo& g) { return {eq_c16(g.L), eq_c16(g.T), eq_c16(g.R), eq_c16(g.B)}; }

// The corner boxes of the concave style and the arcs inside the frame.
struct Concave {
    PixelRect box;
    int rr, rs;
};
// Each concave corner is a quarter of an ellipse centred on the corner of the frame. The box
// returned is that ellipse's box at the top left corner: with L = T = 0 and both radii 5 it runs
// from -5 to 5 each way. four_arcs moves it to the other corners.
Concave concave(const Geo& g) {
    double rx = std::min(g.cx1, g.W * 0.5), ry = std::min(g.cy1, g.H * 0.5);
    int rr = int(std::roundf(float(rx))), rs = int(std::roundf(float(ry)));
    PixelRect b = qd(g);
    b.right = b.left + int(std::roundf(float(2 * rx)));
    b.bottom = b.top + int(std::roundf(float(2 * ry)));
    b = {b.left - rr, b.top - rs, b.right - rr, b.bottom - rs};
    return {b, rr, rs};
}

// The inside of the concave style: the rectangle less a quarter ellipse at
// each corner, each quarter a run of short chords.
Path concave_inside(const Geo& g, const Concave& c) {
    const double L = g.L, T = g.T, R = g.R, B = g.B, a = c.rr, b = c.rs;
    constexpr int kChords = 12;
    Path out;
    // Each corner from the end of one side to the start of the next, clockwise.
    auto corner = [&](double cx, double cy, double dx0, double dy0, double dx1, double dy1) {
        for (int k = 0; k <= kChords; ++k) {
            // k = 0 gives the first direction and k = kChords the second, with 13 points in each
            // corner. The straight sides need no points of their own, as they are the lines from
            // one corner's last point to the next corner's first.
            const double t = kHalfPi * k / kChords, u = std::cos(t), v = std::sin(t);
            out.push_back({cx + a * (dx0 * u + dx1 * v), cy + b * (dy0 * u + dy1 * v)});
        }
    };
    corner(R, T, -1, 0, 0, 1);  // from (R - a, T) down to (R, T + b)
    corner(R, B, 0, -1, -1, 0); // from (R, B - b) to (R - a, B)
    corner(L, B, 1, 0, 0, -1);  // from (L + a, B) up to (L, B - b)
    corner(L, T, 0, 1, 1, 0);   // from (L, T + b) to (L + a, T)
    return out;
}

PixelRect shifted(PixelRect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Visits the corners top left, bottom left, bottom right, top right, moving the box from one to
// the next. With angles counted clockwise from twelve o'clock, each start angle and a sweep of 90
// cover the quarter that faces into the frame: 90 at the top left runs from three to six o'clock.
template <typename F>
void four_arcs(const Concave& c, const Geo& g, F&& arc) {
    PixelRect b = c.box;
    arc(b, 90);
    b = shifted(b, 0, g.Hi);
    arc(b, 0);
    b = shifted(b, g.Wi, 0);
    arc(b, 270);
    b = shifted(b, 0, -g.Hi);
    arc(b, 180);
}

} // namespace

void CEqViewDraw::eq_draw_variable_frame(CEq* n) {
    if (!shape_ok(*this, n, EQV_BOX)) return;
    Geo g = geometry(*this, n, n->m_Rect);
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    GrafPort& p = *m_Port;
    int pw = int(g.w);
    p.penSize(pw, pw);
    int style = n->m_ShapeStyle;
    // The cast turns a negative style into a large number, so one test catches both ends of the
    // range. Such a node shows as a thin red box with a diagonal.
    if (unsigned(style) >= BOXSTYLE_COUNT) {
        p.penSize(1, 1);
        p.foreColor = {65535, 0, 0};
        trace(p, {{g.L, g.T}, {g.L, g.Bp()}, {g.Rp(), g.Bp()}, {g.Rp(), g.T}, {g.L, g.T}}, false);
        trace(p, {{g.L, g.Bp()}, {g.Rp(), g.T}}, false);
    } else if (style == BOXSTYLE_CIRCLE || style == BOXSTYLE_ELLIPSE) {
        p.frameOval(qd(g));
    } else if (style == BOXSTYLE_ROUND_ENDS) {
        // Corner ovals as wide and as high as the frame's height make each end a half circle when
        // the frame is wider than high.
        p.frameRoundRect(qd(g), g.Hi, g.Hi);
    } else if (style == BOXSTYLE_ROUNDED) {
        // The port takes the full diameters of the corner ovals, hence twice the corner spacing.
        // They are at least 2 and no larger than the frame.
        int ow = int(std::min(g.W, g.cw > 1 ? 2 * g.cw : 2.0)), oh = int(std::min(g.H, g.ch > 1 ? 2 * g.ch : 2.0));
        p.frameRoundRect(qd(g), ow, oh);
    } else if (style == BOXSTYLE_CONCAVE) {
        // The corner ellipses reach outside the frame, so drawing is clipped to its rectangle
        // within whatever clip was already set. The old clip is kept as an optional, so a port
        // that had none is given none back.
        std::optional<Region> saved = p.clip();
        Region c(qd(g));
        if (saved) c.intersect(*saved);
        p.setClip(c);
        Concave cc = concave(g);
        four_arcs(cc, g, [&](const PixelRect& b, int start) { p.frameArc(b, start, 90); });
        double w = g.w;
        // The sides start slightly before the arcs end, by w or half of w, so that no gap shows at
        // the joints.
        trace(p, {{g.L + cc.rr - w, g.T}, {g.R - cc.rr, g.T}}, false);
        trace(p, {{g.Rp(), g.T + cc.rs - w * 0.5}, {g.Rp(), g.B - cc.rs}}, false);
        trace(p, {{g.R - cc.rr, g.Bp()}, {g.L + cc.rr - w, g.Bp()}}, false);
        trace(p, {{g.L, g.B - cc.rs}, {g.L, g.T + cc.rs - w * 0.5}}, false);
        p.setClip(saved);
    } else if (style == BOXSTYLE_STAR) {
        // The star is first recorded as a region and then framed, rather than traced with the pen
        // like the other path styles.
        p.openRgn();
        trace(p, star(g), true);
        Region r = p.closeRgn();
        p.frameRgn(r);
    } else {
        for (const Stroke& s : style_strokes(style, g, false)) trace(p, s.pts, s.closed);
    }
    env.finish();
}

// Here the node's rectangle is relative to box, so it is moved by the top left corner of box
// before any geometry is taken. The outline painter uses the node's rectangle as it stands.
void CEqViewDraw::eq_draw_variable_frame_background(CEq* box, CEq* n) {
    if (!box || !shape_ok(*this, n, EQV_BOX)) return;
    HRect r = n->m_Rect;
    r.left += box->m_Rect.left;
    r.right += box->m_Rect.left;
    r.top += box->m_Rect.top;
    r.bottom += box->m_Rect.top;
    Geo g = geometry(*this, n, r);
    CDrawingEnv env(this);
    // A fill whose colour is missing or fully transparent paints nothing
    // (the contents stay readable).
    if (!env.prepare(n->m_BkColor)) return;
    GrafPort& p = *m_Port;
    int pw = int(g.w);
    p.penSize(pw, pw);
    // Copy mode and a solid pattern make the fill opaque, whatever mode the pen had before.
    p.penMode(kPatCopy);
    p.penPat(kBlackPat);
    int style = n->m_ShapeStyle;
    if (unsigned(style) >= BOXSTYLE_COUNT) {
        // nothing to fill
    } else if (style <= BOXSTYLE_LEFT_RIGHT) {
        p.paintRect(qd(g));
    } else if (style == BOXSTYLE_CIRCLE || style == BOXSTYLE_ELLIPSE) {
        p.paintOval(qd(g));
    } else if (style == BOXSTYLE_ROUND_ENDS) {
        p.paintRoundRect(qd(g), g.Hi, g.Hi);
    } else if (style == BOXSTYLE_ROUNDED) {
        // The fill takes its corners from the rounded cx1 and cy1, the outline from the unrounded
        // spacings.
        p.paintRoundRect(qd(g), int(std::min(2 * g.cx1, g.W)), int(std::min(2 * g.cy1, g.H)));
    } else if (style == BOXSTYLE_CONCAVE) {
        // Only the inside is painted: the corners stay whatever lies under
        // the box.
        p.openRgn();
        trace(p, concave_inside(g, concave(g)), true);
        Region rg = p.closeRgn();
        rg.intersect(Region(qd(g)));
        p.paintRgn(rg);
    } else {
        p.openRgn();
        // Every stroke is closed here, whatever its own flag says, because the region needs a
        // complete boundary.
        for (const Stroke& s : style_strokes(style, g, true)) trace(p, s.pts, true);
        Region rg = p.closeRgn();
        p.paintRgn(rg);
    }
    env.finish();
}

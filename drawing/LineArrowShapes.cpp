// Strokes (lines, double and triple lines, slashes, the cross), the
// stretchy arrows, the corner arrows, the harpoons and the stacked arrow
// and harpoon pairs.  Arrow heads are filled polygons traced from the
// equation's arrow-head outlines, scaled to the node's size.
#include "drawing/ArrowHeads.h"
#include "drawing/ShapeFrame.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace qn::graphics;
using namespace qndraw;

// ---- strokes ----

namespace {
// Whole-pixel stroke width for the multi-line shapes: the fraction is cut off and the result is
// never below 1, so 2.7 gives 2 while 1.9 and 0.4 both give 1.
int wprime(const CEq* n) { return int(line_width(n)) >= 2 ? int(line_width(n)) : 1; }

// A slash (rising) or a backslash across the box, its lower end a pen width
// above the bottom.
void diagonal(CEqViewDraw& v, CEq* n, uint32_t kind, bool rising) {
    if (!shape_ok(v, n, kind, EQV_CROSS)) return;
    ShapeScope scope(v, n);
    double w = double(line_width(n));
    // The pen takes the rounded width, but the lower end below is worked out from the unrounded
    // one and then truncated: with a bottom of 40 and a width of 1.5 the pen is 2 and the stroke
    // ends at 38.
    int pw = int(std::roundf(float(w)));
    v.port().penSize(pw, pw);
    const HRect& r = n->m_Rect;
    double xTop = rising ? r.right : r.left, xBottom = rising ? r.left : r.right;
    chain(v.port(), {{xTop, double(r.top)}, {xBottom, double(long(r.bottom - w))}});
}
} // namespace

void CEqViewDraw::eq_draw_variable_slash(CEq* n) { diagonal(*this, n, EQV_SLASH, true); }

void CEqViewDraw::eq_draw_variable_backslash(CEq* n) { diagonal(*this, n, EQV_BACKSLASH, false); }

void CEqViewDraw::eq_draw_variable_cross(CEq* n) {
    if (!shape_ok(*this, n, EQV_CROSS)) return;
    ShapeScope scope(*this, n);
    double w = double(line_width(n));
    int pw = int(std::roundf(float(w)));
    m_Port->penSize(pw, pw);
    const HRect& r = n->m_Rect;
    double L = r.left, T = r.top, R = r.right, B = r.bottom;
    // Both strokes stop a line width short of the right and bottom edges, because the pen has its
    // own extent beyond the point it is moved to. The results are truncated to whole pixels: R =
    // 30 with w = 1.5 gives 28.
    chain(*m_Port, {{double(long(R - w)), T}, {L, double(long(B - w))}});
    chain(*m_Port, {{L, T}, {double(long(R - w)), double(long(B - w))}});
}

void CEqViewDraw::eq_draw_variable_line(CEq* n) {
    if (!shape_ok(*this, n, EQV_VLINE, EQV_HLINE)) return;
    ShapeScope scope(*this, n);
    const HRect& r = n->m_Rect;
    GrafPort& p = *m_Port;
    // The box itself is the line: its short side becomes the pen size and its long side the
    // length. Both are held to at least 1, so a box with no width or height still leaves a mark.
    // Any kind let through that is not EQV_VLINE is drawn as horizontal.
    if (n->m_SubType == EQV_VLINE) {
        p.penSize(std::max(r.right - r.left, 1), 1);
        p.moveTo(r.left, r.top);
        p.lineTo(r.left, std::max(r.bottom, r.top + 1));
    } else {
        p.penSize(1, std::max(r.bottom - r.top, 1));
        p.moveTo(r.left, r.top);
        p.lineTo(std::max(r.right, r.left + 1), r.top);
    }
}

void CEqViewDraw::eq_draw_variable_vertical_double_line(CEq* n) {
    if (!shape_ok(*this, n, EQV_VDOUBLE_LINE)) return;
    ShapeScope scope(*this, n);
    const HRect& r = n->m_Rect;
    int w = wprime(n);
    GrafPort& p = *m_Port;
    p.penSize(w, 1);
    chain(p, {{double(r.left), double(r.top)}, {double(r.left), double(r.bottom)}});
    // The second line is set in by its own width so that it ends on the right edge: a box from 10
    // to 16 with w = 2 has lines at 10 and 14.
    chain(p, {{double(r.right - w), double(r.top)}, {double(r.right - w), double(r.bottom)}});
}

void CEqViewDraw::eq_draw_variable_vertical_triple_line(CEq* n) {
    if (!shape_ok(*this, n, EQV_VTRIPLE_LINE)) return;
    ShapeScope scope(*this, n);
    const HRect& r = n->m_Rect;
    int w = wprime(n);
    double v = view_pt();
    // The middle line lies one view_pt() past the left line and is not centred, so any spare width
    // of the box goes to the right-hand gap. With left = 10, w = 2 and v = 1.5, x1 is 13 and x2 is
    // 15, giving a middle pen of 2.
    int x1 = int(r.left + w + v), x2 = int(r.left + 2 * w + v);
    GrafPort& p = *m_Port;
    p.penSize(w, 1);
    chain(p, {{double(r.left), double(r.top)}, {double(r.left), double(r.bottom)}});
    p.penSize(x2 - x1, 1);
    chain(p, {{double(x1), double(r.top)}, {double(x1), double(r.bottom)}});
    p.penSize(w, 1);
    chain(p, {{double(r.right - w), double(r.top)}, {double(r.right - w), double(r.bottom)}});
}

// The left-up right-down and left-down right-up lines are drawn as the
// horizontal double line, on the screen as in every picture.
void CEqViewDraw::eq_draw_variable_horizontal_double_line(CEq* n) {
    if (!shape_ok(*this, n, EQV_HDOUBLE_LINE, EQV_LUP_RDOWN_LINE, EQV_LDOWN_RUP_LINE)) return;
    ShapeScope scope(*this, n);
    const HRect& r = n->m_Rect;
    int w = wprime(n);
    GrafPort& p = *m_Port;
    // For horizontal strokes the thickness goes in the pen's height, the reverse of the vertical
    // lines above; the lower line is raised by w to stay inside the box.
    p.penSize(1, w);
    chain(p, {{double(r.left), double(r.top)}, {double(r.right), double(r.top)}});
    chain(p, {{double(r.left), double(r.bottom - w)}, {double(r.right), double(r.bottom - w)}});
}

void CEqViewDraw::eq_draw_variable_horizontal_triple_line(CEq* n) {
    if (!shape_ok(*this, n, EQV_HTRIPLE_LINE)) return;
    ShapeScope scope(*this, n);
    const HRect& r = n->m_Rect;
    int w = wprime(n);
    // As in the vertical triple line, the middle stroke is placed from the first one and not from
    // the centre of the box, and its fraction is cut off.
    int y1 = int(r.top + w + view_pt());
    GrafPort& p = *m_Port;
    p.penSize(1, w);
    chain(p, {{double(r.left), double(r.top)}, {double(r.right), double(r.top)}});
    chain(p, {{double(r.left), double(y1)}, {double(r.right), double(y1)}});
    chain(p, {{double(r.left), double(r.bottom - w)}, {double(r.right), double(r.bottom - w)}});
}

// ---- arrows ----

namespace {

using Pts = std::vector<std::pair<double, double>>;

// Rounds halves away from zero, in float precision: 28.5 becomes 29 and -2.5 becomes -3.
float rf(double v) { return std::roundf(float(v)); }

// Pixels per outline unit for a node: its size at the view rate over the
// outline's design value times the full size.
double arrow_scale(CEqViewDraw& v, const CEq* n, const Outline& o) {
    CEqn& e = *v.equation();
    double full = e.eq_get_size_full();
    double vs = e.eq_get_view_size(v.level_pts(n->m_Size));
    // Avoids a division by zero. A scale of 0 makes every outline offset vanish, so a head shrinks
    // to a point or a sliver and the shaft takes the thin branch.
    if (o.V == 0 || full == 0) return 0;
    return vs / (o.V * full);
}

// Records the corners as a polygon and fills it. Each corner is rounded on its own, and callers
// may repeat the first point at the end or leave it out; an empty list draws nothing. The pen
// state is put back before painting, so the zero pen size serves only while the corners are
// recorded.
void paint_head(GrafPort& p, const Pts& pts) {
    if (pts.empty()) return;
    PenState pen = p.penState();
    p.penSize(0, 0);
    p.openPoly();
    p.moveTo(int(rf(pts[0].first)), int(rf(pts[0].second)));
    for (size_t i = 1; i < pts.size(); ++i) p.lineTo(int(rf(pts[i].first)), int(rf(pts[i].second)));
    Polygon poly = p.closePoly();
    p.setPenState(pen);
    p.paintPoly(poly);
}

// One-pixel correction for head corners, switched on by the shaft thickness: th = 0.8 gives 0,
// while th = 1 rounds 0.5 up and gives 1. It therefore starts at the same thickness at which
// hshaft changes to its thick branch.
int corr(double th) {
    float h = rf(th / 2);
    return h < 1 ? int(h) : 1;
}

// A horizontal shaft from x0 to x1: a pen roundf(th) high at yThick, or a
// one-pixel line at yThin that carries its fractional width in pictures.
void hshaft(CEqViewDraw& v, double x0, double x1, double th, double yThick, double yThin) {
    GrafPort& p = v.port();
    if (th >= 1) {
        p.penSize(1, int(rf(th)));
        p.moveTo(eq_c16(x0), eq_c16(yThick));
        p.lineTo(eq_c16(x1), eq_c16(yThick));
    } else {
        v.SetPenRatio(th);
        p.penSize(1, 1);
        p.moveTo(eq_c16(x0), eq_c16(yThin));
        p.lineTo(eq_c16(x1), eq_c16(yThin));
        // The ratio belongs to the view and would carry over to later strokes, so it is set back
        // to 1.0 straight after the thin line.
        v.SetPenRatio(1.0);
    }
}

// Upright counterpart of hshaft, except that the caller picks the branch and passes one x to
// match. The flag must agree with th >= 1: a thick call with th below 0.5 would round the pen
// width to 0.
void vshaft(CEqViewDraw& v, double x, double y0, double y1, double th, bool thick) {
    GrafPort& p = v.port();
    if (thick) {
        p.penSize(int(rf(th)), 1);
    } else {
        v.SetPenRatio(th);
        p.penSize(1, 1);
    }
    p.moveTo(eq_c16(x), eq_c16(y0));
    p.lineTo(eq_c16(x), eq_c16(y1));
    if (!thick) v.SetPenRatio(1.0);
}

// The node's box as doubles, so that scaled outline offsets can be added to its edges without
// losing their fractions.
struct R4 {
    double L, T, R, B;
    explicit R4(const CEq* n) : L(n->m_Rect.left), T(n->m_Rect.top), R(n->m_Rect.right), B(n->m_Rect.bottom) {}
};

// Hangs the outline from the right edge by measuring x back from its width. With W = 10, k = 2 and
// R = 100, x = 10 lands on 100 and x = 4 on 88. The callers read points 0 and 4 as the two sides
// of the shaft joint and point 2 as the tip.
Pts right_head(const Outline& o, const R4& r, double k) {
    Pts pts;
    for (int i = 0; i < 5; ++i) pts.push_back({r.R + (o.x[size_t(i)] - o.W) * k, r.T + o.y[size_t(i)] * k});
    return pts;
}

// Hangs the outline from the left edge. The top is a parameter because left_member sets its head
// lower in the box. Point 0 is raised by the correction e, and the tip, point 2, is pushed one
// pixel further left.
Pts left_head(const Outline& o, const R4& r, double k, double top, int e) {
    Pts pts;
    for (int i = 0; i < 5; ++i) pts.push_back({r.L + o.x[size_t(i)] * k, top + o.y[size_t(i)] * k});
    pts[0].second -= e;
    pts[2].first -= 1;
    return pts;
}

// Tests only for a node and an equation, not for the node's kind, so the methods guarded by it
// draw whatever kind they are given.
bool arrow_ok(CEqViewDraw& v, CEq* n) { return n && v.equation(); }

} // namespace

void CEqViewDraw::eq_draw_variable_rightarrow(CEq* n) {
    if (!arrow_ok(*this, n)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Outline o = right_outline(*m_Eqn);
    double k = arrow_scale(*this, n, o);
    double th = (o.y[4] - o.y[0]) * k;
    R4 r(n);
    paint_head(*m_Port, right_head(o, r, k));
    // The shaft starts two thirds of the way from the tip back to the joint, inside the filled
    // head, so rounding can't open a gap between them. With R = 100, W = 10, x[0] = 4, x[2] = 10
    // and k = 2, the joint is at 88 and the shaft starts at 92.
    double xr = eq_round(r.R + 2 * (o.x[0] - o.x[2]) * k / 3);
    // The thick pen is raised by half the thickness to centre it on the tip's row: a tip at 30
    // with th = 3 gives 28.5, rounded to 29, and the pen covers rows 29 to 31. The thin line runs
    // on row 30 itself.
    hshaft(*this, xr, eq_round(r.L), th, rf(r.T + o.y[2] * k - th / 2), rf(r.T + o.y[2] * k));
    env.finish();
}

void CEqViewDraw::eq_draw_variable_leftarrow(CEq* n) {
    if (!arrow_ok(*this, n)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Outline o = left_outline(*m_Eqn);
    double k = arrow_scale(*this, n, o);
    double th = (o.y[0] - o.y[4]) * k;
    R4 r(n);
    paint_head(*m_Port, left_head(o, r, k, r.T, corr(th)));
    double xl = eq_round(r.L + 2 * (o.x[0] - o.x[2]) * k / 3);
    // Ends at R - 1, since the pen is one pixel wide and that is the last column inside the box.
    hshaft(*this, xl, r.R - 1, th, rf(r.T + o.y[2] * k - th / 2), rf(r.T + o.y[2] * k));
    env.finish();
}

void CEqViewDraw::eq_draw_variable_leftrightarrow(CEq* n) {
    if (!arrow_ok(*this, n)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Outline ro = right_outline(*m_Eqn), lo = left_outline(*m_Eqn);
    // One scale, from the left outline, serves both heads, and the thickness comes from the right
    // outline alone. This relies on the two outlines matching in design size and joint width.
    double k = arrow_scale(*this, n, lo);
    double th = (ro.y[4] - ro.y[0]) * k;
    R4 r(n);
    paint_head(*m_Port, right_head(ro, r, k));
    paint_head(*m_Port, left_head(lo, r, k, r.T, corr(th)));
    double xr = eq_round(r.R + 2 * (ro.x[0] - ro.x[2]) * k / 3);
    double xl = eq_round(r.L + 2 * (lo.x[0] - lo.x[2]) * k / 3);
    hshaft(*this, xr, xl, th, rf(r.T + ro.y[2] * k - th / 2), rf(r.T + ro.y[2] * k));
    env.finish();
}

namespace {

// The upright heads: the up outline has its tip at the top of its box and is
// drawn from the top edge; the down outline has its tip at the bottom and is
// drawn to the bottom edge.
Pts up_head(const Outline& o, const R4& r, double k) {
    Pts pts;
    for (int i = 0; i < 5; ++i) pts.push_back({r.L + o.x[size_t(i)] * k, r.T + o.y[size_t(i)] * k});
    pts[4].first -= 1;
    return pts;
}

Pts down_head(const Outline& o, const R4& r, double k) {
    Pts pts;
    // Measures y up from the bottom of the outline, so y = H lands on the lower edge; with H = 12,
    // k = 2 and B = 100, y = 4 lands on 84.
    for (int i = 0; i < 5; ++i) pts.push_back({r.L + o.x[size_t(i)] * k, r.B - (o.H - o.y[size_t(i)]) * k});
    return pts;
}

// Left side of the shaft joint, whichever of points 0 and 4 that is; a thick pen placed there
// spreads right across the joint.
double joint_x(const Outline& o) { return std::min(o.x[0], o.x[4]); }

} // namespace

void CEqViewDraw::eq_draw_variable_uparrow(CEq* n) {
    if (!shape_ok(*this, n, EQV_UPARROW)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Outline o = up_outline(*m_Eqn);
    double k = arrow_scale(*this, n, o);
    double th = std::abs(o.x[4] - o.x[0]) * k;
    R4 r(n);
    paint_head(*m_Port, up_head(o, r, k));
    // A thick shaft starts at the joint's left side, three quarters of the way from tip to joint,
    // and so overlaps the head: with T = 10, y[0] = 8, y[2] = 0 and k = 2 it starts at 22 while
    // the joint is at 26. A thin one runs through the tip's column and starts one outline unit
    // inside the head.
    if (th >= 1)
        vshaft(*this, eq_round(r.L + joint_x(o) * k), long(r.T + std::abs(o.y[0] - o.y[2]) * k * 0.75), r.B, th, true);
    else
        vshaft(*this, rf(r.L + o.x[2] * k), eq_round(r.T + (o.y[0] - 1) * k), r.B, th, false);
    env.finish();
}

void CEqViewDraw::eq_draw_variable_downarrow(CEq* n) {
    if (!shape_ok(*this, n, EQV_DOWNARROW)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Outline o = down_outline(*m_Eqn);
    double k = arrow_scale(*this, n, o);
    double th = std::abs(o.x[0] - o.x[4]) * k;
    R4 r(n);
    paint_head(*m_Port, down_head(o, r, k));
    // The thick shaft mirrors the up arrow: it runs from the top edge into the head, to three
    // quarters of the joint's distance above the tip.
    if (th >= 1)
        vshaft(*this, eq_round(r.L + joint_x(o) * k), r.T, long(r.B - std::abs(o.y[2] - o.y[0]) * k * 0.75), th, true);
    else
        vshaft(*this, rf(r.L + o.x[2] * k), r.T, eq_round(r.B - (o.H - o.y[0] + 1) * k), th, false);
    env.finish();
}

void CEqViewDraw::eq_draw_variable_updownarrow(CEq* n) {
    if (!shape_ok(*this, n, EQV_UPDOWNARROW)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Outline up = up_outline(*m_Eqn), dn = down_outline(*m_Eqn);
    // Scale, thickness and shaft column all come from the up outline; the down outline supplies
    // only its own head and the lower end of the shaft.
    double k = arrow_scale(*this, n, up);
    double th = std::abs(up.x[4] - up.x[0]) * k;
    R4 r(n);
    paint_head(*m_Port, up_head(up, r, k));
    paint_head(*m_Port, down_head(dn, r, k));
    if (th >= 1)
        vshaft(*this, eq_round(r.L + joint_x(up) * k), long(r.T + std::abs(up.y[0] - up.y[2]) * k * 0.75),
               long(r.B - std::abs(dn.y[2] - dn.y[0]) * k * 0.75), th, true);
    else
        vshaft(*this, rf(r.L + up.x[2] * k), eq_round(r.T + (up.y[0] - 1) * k),
               eq_round(r.B - (dn.H - dn.y[0] + 1) * k), th, false);
    env.finish();
}

// ---- corner arrows ----

namespace {

// The corner of the node's box against which a head is set.
enum Corner { TopRight, TopLeft, BottomRight, BottomLeft };

Pts corner_head(const Outline& o, const R4& r, double s, Corner c) {
    Pts pts;
    for (int i = 0; i < 5; ++i) {
        double x = o.x[size_t(i)], y = o.y[size_t(i)];
        switch (c) {
        case TopRight: pts.push_back({r.R - (o.W - x) * s, r.T + y * s}); break;
        case TopLeft: pts.push_back({r.L + x * s, r.T + y * s}); break;
        case BottomRight: pts.push_back({r.R - o.W * s + x * s, r.B - o.H * s + y * s}); break;
        case BottomLeft: pts.push_back({r.L + x * s, r.B - o.H * s + y * s}); break;
        }
    }
    return pts;
}

// Draws all six corner arrows. Each head sits in a corner of the box, a stem runs from it to the
// opposite horizontal edge, and a tail turns along that edge. Up kinds have their tail at the
// bottom, down kinds at the top. The two-headed kinds draw two such paths that meet in the middle.
void corner_arrow(CEqViewDraw& v, CEq* n, uint32_t kind) {
    if (!shape_ok(v, n, kind)) return;
    CDrawingEnv env(&v);
    env.prepare(n->m_Color);
    CEqn& e = *v.equation();
    bool up = kind == EQV_RUP_ARROW || kind == EQV_LUP_ARROW || kind == EQV_LRUP_ARROW;
    Outline o = up ? up_outline(e) : down_outline(e);
    double F = e.eq_get_view_size(v.level_pts(n->m_Size));
    double full = e.eq_get_size_full();
    double s = (o.V != 0 && full != 0) ? double(float(F) / float(o.V * full)) : 0;
    double t = std::abs(o.x[4] - o.x[0]) * s;
    R4 r(n);
    // The two-headed kinds set both flags, which is why the single-headed cases further down test
    // that the other flag is clear.
    bool right = kind == EQV_RUP_ARROW || kind == EQV_RDOWN_ARROW || kind == EQV_LRUP_ARROW || kind == EQV_LRDOWN_ARROW;
    bool left = kind == EQV_LUP_ARROW || kind == EQV_LDOWN_ARROW || kind == EQV_LRUP_ARROW || kind == EQV_LRDOWN_ARROW;
    if (right) paint_head(v.port(), corner_head(o, r, s, up ? TopRight : BottomRight));
    if (left) paint_head(v.port(), corner_head(o, r, s, up ? TopLeft : BottomLeft));
    bool thick = t >= 1;
    // The stem starts two thirds of the way from tip to joint, hidden in the head. For a down head
    // a thick pen, which reaches t pixels downwards, is lifted by t - 1 so that its last row, not
    // its first, falls there.
    double y0 = up ? r.T + eq_round(2 * (o.y[0] - o.y[2]) * s / 3)
                   : r.B - o.H * s + eq_round(2 * (o.y[2] - o.y[0]) * s / 3) + (thick ? -t + 1 : 0);
    // Both edges are whole numbers here, so the division drops the half: 10 and 21 give 15.
    double M = (long(r.L) + long(r.R)) / 2;
    double yTail = up ? (thick ? r.B - t : r.B - 1) : r.T;
    GrafPort& p = v.port();
    // The pen is square because one path has both an upright and a level part. Its size is
    // truncated, not rounded as in hshaft, so t = 2.7 gives 2.
    auto pen = [&] {
        if (thick) {
            p.penSize(int(t), int(t));
        } else {
            v.SetPenRatio(t);
            p.penSize(1, 1);
        }
    };
    // Draws stem and tail as one path, so the corner is shared. The pen is set for each call
    // because a thin tail puts the ratio back to 1.0 when it ends.
    auto tail = [&](double x, double xEnd) {
        pen();
        chain(p, {{x, y0}, {x, yTail}, {xEnd, yTail}});
        if (!thick) v.SetPenRatio(1.0);
    };
    // Half the thickness is taken off to centre a thick pen under the tip, since the pen spreads
    // right from its point.
    double xRight = thick ? eq_round(r.R - (o.W - o.x[2]) * s - t / 2) : eq_round(r.R - (o.W - o.x[2]) * s);
    double xLeftThick = eq_round(r.L + o.x[2] * s - t / 2);
    double xLeftThin = up ? eq_round(r.L + o.x[2] * s - t / 2) : eq_round(r.L + o.x[2] * s);
    double xLeft = thick ? xLeftThick : xLeftThin;
    if (right && !left) tail(xRight, r.L);
    // A tail running right stops a pen width short of the edge, while one running left can go all
    // the way to r.L.
    if (left && !right) tail(xLeft, thick ? double(long(r.R - t)) : r.R - 1);
    // The tails overlap at the middle so that no gap shows. With M = 50 and t = 3 the right one
    // runs to 49, and the left one stops at 48, where its pen covers 48 to 50.
    if (left && right) {
        tail(xRight, M - 1);
        tail(xLeft, thick ? double(long(M - t + 1)) : M + 1);
    }
    env.finish();
}

} // namespace

void CEqViewDraw::eq_draw_variable_rup_arrow(CEq* n) { corner_arrow(*this, n, EQV_RUP_ARROW); }
void CEqViewDraw::eq_draw_variable_rdown_arrow(CEq* n) { corner_arrow(*this, n, EQV_RDOWN_ARROW); }
void CEqViewDraw::eq_draw_variable_lup_arrow(CEq* n) { corner_arrow(*this, n, EQV_LUP_ARROW); }
void CEqViewDraw::eq_draw_variable_ldown_arrow(CEq* n) { corner_arrow(*this, n, EQV_LDOWN_ARROW); }
void CEqViewDraw::eq_draw_variable_lrup_arrow(CEq* n) { corner_arrow(*this, n, EQV_LRUP_ARROW); }
void CEqViewDraw::eq_draw_variable_lrdown_arrow(CEq* n) { corner_arrow(*this, n, EQV_LRDOWN_ARROW); }

// ---- harpoons ----

void CEqViewDraw::eq_draw_variable_left_harpoon_up(CEq* n) {
    if (!arrow_ok(*this, n)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Outline o = left_outline(*m_Eqn);
    double k = arrow_scale(*this, n, o);
    double th = (o.y[0] - o.y[4]) * k;
    int e = corr(th);
    R4 r(n);
    // Rounded once and used for both lower corners, which keeps the harpoon's flat edge level.
    double y0 = rf(r.T + o.y[0] * k);
    paint_head(*m_Port, {{r.L + o.x[0] * k, y0},
                         {r.L + o.x[2] * k - 1, y0},
                         {r.L + o.x[3] * k, r.T + o.y[3] * k},
                         {r.L + o.x[4] * k, r.T + o.y[4] * k + e}});
    double xl = eq_round(r.L + 2 * (o.x[0] - o.x[2]) * k / 3);
    // The shaft lies on the flat edge from above: with y0 = 34 and th = 2.6 the pen is 3 high and
    // starts at 31, covering rows 31 to 33. The thin line takes row 33.
    hshaft(*this, xl, r.R - 1, th, rf(r.T + o.y[0] * k - rf(th)), y0 - 1);
    env.finish();
}

void CEqViewDraw::eq_draw_variable_left_harpoon_down(CEq* n) {
    if (!shape_ok(*this, n, EQV_LEFT_HARPOON_DOWN)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Outline o = left_outline(*m_Eqn);
    double k = arrow_scale(*this, n, o);
    double th = (o.y[0] - o.y[4]) * k;
    R4 r(n);
    // Moves the outline up by half its height, so that a tip at mid-height falls on the top edge
    // of the box: H = 12 and k = 2 shift it by 12, and y[2] = 6 brings the tip back to r.T. Only
    // the lower half of the head is drawn.
    double T2 = r.T - eq_round(o.H * k * 0.5);
    paint_head(*m_Port, {{r.L + o.x[0] * k, T2 + o.y[0] * k},
                         {r.L + o.x[1] * k, T2 + o.y[1] * k},
                         {r.L + o.x[2] * k - 1, T2 + o.y[2] * k},
                         {r.L + o.x[4] * k, T2 + o.y[2] * k}});
    double xl = eq_round(r.L + 2 * (o.x[0] - o.x[2]) * k / 3);
    double y = rf(T2 + o.y[2] * k);
    // Both branches use the same row, because the flat edge is on top and even a thick pen hangs
    // down from it.
    hshaft(*this, xl, r.R - 1, th, y, y);
    env.finish();
}

void CEqViewDraw::eq_draw_variable_right_harpoon_up(CEq* n) {
    if (!arrow_ok(*this, n)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Outline o = right_outline(*m_Eqn);
    double k = arrow_scale(*this, n, o);
    double th = (o.y[4] - o.y[0]) * k;
    R4 r(n);
    // The flat edge follows point 4, the lower side of the joint in the right outline, where the
    // left harpoon uses point 0.
    double y4 = rf(r.T + o.y[4] * k);
    double x0 = rf(r.R + (o.x[0] - o.W) * k);
    paint_head(*m_Port, {{x0, y4},
                         {x0, r.T + o.y[0] * k},
                         {r.R + (o.x[1] - o.W) * k, r.T + o.y[1] * k},
                         {r.R + (o.x[2] - o.W) * k, y4}});
    double xr = eq_round(r.R + 2 * (o.x[0] - o.x[2]) * k / 3);
    hshaft(*this, xr, r.L, th, rf(y4 - rf(th)), y4 - 1);
    env.finish();
}

void CEqViewDraw::eq_draw_variable_right_harpoon_down(CEq* n) {
    if (!shape_ok(*this, n, EQV_RIGHT_HARPOON_DOWN)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Outline o = right_outline(*m_Eqn);
    double k = arrow_scale(*this, n, o);
    double th = (o.y[4] - o.y[0]) * k;
    R4 r(n);
    double T2 = r.T - eq_round(o.H * k * 0.5);
    // The tip and flat edge are placed directly on the box's top right corner; only the barb and
    // the lower joint corner go through the shifted outline.
    paint_head(*m_Port, {{r.R, r.T},
                         {r.R + (o.x[3] - o.W) * k, T2 + o.y[3] * k},
                         {r.R + (o.x[4] - o.W) * k, T2 + o.y[4] * k},
                         {r.R + (o.x[4] - o.W) * k, r.T}});
    double xr = eq_round(r.R + 2 * (o.x[0] - o.x[2]) * k / 3);
    hshaft(*this, xr, r.L, th, rf(r.T), rf(r.T));
    env.finish();
}

// ---- arrow and harpoon pairs ----

namespace {

// Draws the right-pointing member against the top of the box. A short member loses length at both
// ends: with W = 10 and k = 2 its head moves left by 20 and its tail starts 30 in from the left
// edge.
void right_member(CEqViewDraw& v, const R4& r, const Outline& o, double k, bool shortOne, bool harpoon) {
    double th = (o.y[4] - o.y[0]) * k;
    int e = corr(th);
    double sh = shortOne ? o.W * 1.25 * k * 0.8 : 0;
    // The head moves by a whole number of pixels, so shortening doesn't change how its corners
    // round.
    double shHead = shortOne ? double(eq_round(sh)) : 0;
    double xEnd = shortOne ? double(eq_round(r.L + o.W * 1.25 * k * 1.2)) : r.L;
    double xr = eq_round(r.R + 2 * (o.x[0] - o.x[2]) * k / 3) - sh;
    if (!harpoon) {
        Pts pts = right_head(o, r, k);
        pts[3].first -= e;
        pts[4].second -= e;
        for (auto& p : pts) p.first -= shHead;
        paint_head(v.port(), pts);
        hshaft(v, xr, xEnd, th, rf(r.T + o.y[2] * k - rf(th) / 2), rf(r.T + o.y[2] * k - 0.5));
    } else {
        double y4 = rf(r.T + o.y[4] * k);
        double x0 = rf(r.R + (o.x[0] - o.W) * k);
        Pts pts{{x0, y4},
                {x0, rf(std::min(r.T + o.y[4] * k, r.T + o.y[0] * k + e))},
                {rf(r.R + (o.x[1] - o.W) * k - 1), rf(r.T + o.y[1] * k)},
                {rf(r.R + (o.x[2] - o.W) * k), y4},
                {x0, y4}};
        for (auto& p : pts) p.first -= shHead;
        paint_head(v.port(), pts);
        hshaft(v, xr, xEnd, th, rf(r.T + o.y[4] * k - rf(th)), rf(r.T + o.y[4] * k - 0.5));
    }
}

// Counterpart of right_member for the lower half of the pair, shortened by the same amounts from
// the opposite ends.
void left_member(CEqViewDraw& v, const R4& r, const Outline& o, double k, bool shortOne, bool harpoon) {
    double th = (o.y[0] - o.y[4]) * k;
    int e = corr(th);
    double sh = shortOne ? o.W * 1.25 * k * 0.8 : 0;
    double shHead = shortOne ? double(eq_round(sh)) : 0;
    double xEnd = shortOne ? double(long(r.R - 1 - o.W * 1.25 * k * 1.2)) : r.R - 1;
    double xl = eq_round(r.L + 2 * (o.x[0] - o.x[2]) * k / 3) + sh;
    // Places the outline so that point 1, the lower barb, touches the bottom edge: with B = 80,
    // y[1] = 11 and k = 2 the top is 58, and 58 + 22 gives 80.
    double T2 = eq_round(r.B - o.y[1] * k);
    if (!harpoon) {
        Pts pts = left_head(o, r, k, T2, e);
        // These add to the shifts left_head has already made to points 0 and 2.
        pts[1].first += e;
        pts[4].second += e;
        for (auto& p : pts) p.first += shHead;
        paint_head(v.port(), pts);
        hshaft(v, xl, xEnd, th, rf(T2 + o.y[2] * k - th / 2), rf(T2 + o.y[2] * k));
    } else {
        double y4 = rf(T2 + o.y[4] * k);
        double x0 = rf(r.L + o.x[0] * k);
        Pts pts{{x0, y4},
                {x0, rf(std::max(T2 + o.y[4] * k, T2 + o.y[0] * k - e))},
                {rf(r.L + o.x[1] * k + 1), rf(T2 + o.y[1] * k)},
                {rf(r.L + o.x[2] * k), y4}};
        for (auto& p : pts) p.first += shHead;
        paint_head(v.port(), pts);
        // The flat edge is the top of this harpoon, so the shaft hangs from it in both branches,
        // whereas right_member sets its shaft above the edge.
        hshaft(v, xl, xEnd, th, y4, y4);
    }
}

void pair(CEqViewDraw& v, CEq* n, bool shortRight, bool shortLeft, bool harpoons) {
    if (!n || !v.equation()) return;
    CDrawingEnv env(&v);
    env.prepare(n->m_Color);
    Outline ro = right_outline(*v.equation()), lo = left_outline(*v.equation());
    // Both members share the right outline's scale, which keeps their heads the same size as long
    // as the two outlines have the same design value.
    double k = arrow_scale(v, n, ro);
    R4 r(n);
    right_member(v, r, ro, k, shortRight, harpoons);
    left_member(v, r, lo, k, shortLeft, harpoons);
    env.finish();
}

} // namespace

// The flags are, in order, short right member, short left member, and harpoons in place of full
// heads; no caller shortens both.
void CEqViewDraw::eq_draw_variable_sright_lleft_arrows(CEq* n) { pair(*this, n, true, false, false); }
void CEqViewDraw::eq_draw_variable_lright_sleft_arrows(CEq* n) { pair(*this, n, false, true, false); }
void CEqViewDraw::eq_draw_variable_lright_lleft_arrows(CEq* n) { pair(*this, n, false, false, false); }
void CEqViewDraw::eq_draw_variable_sright_lleft_harpoons(CEq* n) { pair(*this, n, true, false, true); }
void CEqViewDraw::eq_draw_variable_lright_sleft_harpoons(CEq* n) { pair(*this, n, false, true, true); }
void CEqViewDraw::eq_draw_variable_lright_lleft_harpoons(CEq* n) { pair(*this, n, false, false, true); }

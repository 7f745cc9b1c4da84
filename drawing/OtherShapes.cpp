// Corners, the rectangle and the oval, bracket lines, the shapes placed
// under or over an expression (double and open brackets, angles, triangles,
// arcs), the dotted, wave and diamond lines, and the unknown-shape marker.
#include "drawing/ShapeFrame.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace qn::graphics;
using namespace qndraw;

namespace {

// Draws line shapes inside a node's rectangle, along with dotted, wave and diamond lines and a red
// marker for unknown shapes. Most drawing methods only pass their kind to a shared painter:
// square_pen, flat_pen, arc or paint_zigzag_line. A painter first asks shape_ok whether the node
// fits the kind, then opens a ShapeScope, reads the rectangle into a G and strokes through the
// view's port. The pen hangs to the right of and below its position, so right and bottom edges are
// pulled in by the pen's size to keep the stroke inside the rectangle.
struct G {
    double L, T, R, B, W, H;
    int w; // line width, at least 1
    int v; // thin side of a flat pen
    explicit G(const CEq* n)
        : L(n->m_Rect.left), T(n->m_Rect.top), R(n->m_Rect.right), B(n->m_Rect.bottom),
          W(n->m_Rect.right - n->m_Rect.left), H(n->m_Rect.bottom - n->m_Rect.top),
          w(std::max<int>(int(line_width(n)), 1)), v(w > 3 ? w >> 1 : 1) {}
};

// Square-pen outlines hugging the rectangle.
void square_pen(CEqViewDraw& view, CEq* n, uint32_t kind) {
    if (!shape_ok(view, n, kind)) return;
    ShapeScope scope(view, n);
    G g(n);
    GrafPort& p = view.port();
    p.penSize(g.w, g.w);
    double L = g.L, T = g.T, R = g.R, B = g.B, H = g.H, w = g.w;
    // A corner's vertical leg is as long as its horizontal one, but never
    // longer than the rectangle is high: a wide, flat corner stays inside it.
    const double V = std::min(g.W, g.H);
    switch (kind) {
    // With a rectangle 40 wide and 10 high at the origin and a pen of 2, V is 10: the stroke runs
    // from (38, 0) to (0, 0) and down to (0, 8), where the pen reaches the bottom edge at 10.
    case EQV_ULCORNER: chain(p, {{R - w, T}, {L, T}, {L, T + V - w}}); break;
    case EQV_URCORNER: chain(p, {{L, T}, {R - w, T}, {R - w, T + V - w}}); break;
    case EQV_LLCORNER: chain(p, {{L, B - V}, {L, B - w}, {R - w, B - w}}); break;
    case EQV_LRCORNER: chain(p, {{L, B - w}, {R - w, B - w}, {R - w, B - V}}); break;
    case EQV_ULLCORNER:
        chain(p, {{R - w, T}, {L, T}, {L, T + V - w}});
        chain(p, {{L, B - V}, {L, B - w}, {R - w, B - w}});
        break;
    case EQV_ULRCORNER:
        chain(p, {{L, T}, {R - w, T}, {R - w, T + V - w}});
        chain(p, {{L, B - w}, {R - w, B - w}, {R - w, B - V}});
        break;
    // The oval is given the whole rectangle, with no pen width taken off, because frameOval
    // strokes inside its bounds.
    case EQV_OVAL: p.frameOval(px(n->m_Rect)); break;
    case EQV_RECT: chain(p, {{L, T}, {L, B - w}, {R - w, B - w}, {R - w, T}, {L, T}}); break;
    case EQV_UNDER_BRACKETLINE: chain(p, {{L, T}, {L, B - w}, {R - w, B - w}, {R - w, T}}); break;
    case EQV_OVER_BRACKETLINE: chain(p, {{L, B - w}, {L, T}, {R - w, T}, {R - w, B - w}}); break;
    case EQV_CENTER_BRACKETLINE:
    case EQV_CENTER_BRACKETLINE_CENTER: {
        chain(p, {{L, T}, {L, B - w}});
        chain(p, {{R - w, T}, {R - w, B - w}});
        if (kind == EQV_CENTER_BRACKETLINE_CENTER) {
            // The middle leg is centred among pen positions, not edges: from 0 to 41 with a pen of
            // 1 it stands at 20, leaving 20 on either side.
            double c = double(eq_round((L - w + R) * 0.5));
            chain(p, {{c, T}, {c, B - w}});
        }
        double m = double(eq_round(((B - w) + T) * 0.5));
        chain(p, {{L, m}, {R - w, m}});
        break;
    }
    case EQV_UNDERBBRACKET: {
        chain(p, {{L, T}, {L, B - w}, {R - w, B - w}, {R - w, T}});
        double gg = double(eq_round(H * 0.5));
        // In a low rectangle half the height would bring the second line down onto the bottom one.
        // The minimum keeps its position at least one view_pt() above that of the bottom line.
        if (gg < view.view_pt() + w) gg = view.view_pt() + w;
        chain(p, {{L, B - gg}, {R - w, B - gg}});
        break;
    }
    case EQV_OVERBBRACKET: {
        chain(p, {{L, B - w}, {L, T}, {R - w, T}, {R - w, B - w}});
        // Here the gap is counted down from the top, so the pen's height is taken off before
        // halving: a height of 21 with a pen of 2 gives 9.5.
        double gg = double(eq_round(H - w)) * 0.5;
        if (gg < view.view_pt()) gg = view.view_pt();
        chain(p, {{L, T + gg}, {R - w, T + gg}});
        break;
    }
    default: break;
    }
}

// Slanted strokes with a flat pen.
void flat_pen(CEqViewDraw& view, CEq* n, uint32_t kind) {
    if (!shape_ok(view, n, kind)) return;
    ShapeScope scope(view, n);
    G g(n);
    GrafPort& p = view.port();
    // The pen is narrower across than down once w exceeds 1 (w = 4 gives v = 2), so in the points
    // below x values give way by v and y values by w.
    p.penSize(g.v, g.w);
    double L = g.L, T = g.T, R = g.R, B = g.B, w = g.w, v = g.v;
    double m = double(eq_round((L - v + R) * 0.5));
    // The inward slope of the open brackets is three quarters of the height, rounded down: a
    // height of 10 gives 30 >> 2 = 7.
    double d = double((3 * std::abs(int(g.H))) >> 2);
    switch (kind) {
    case EQV_UNDEROPENBRACKET: chain(p, {{L, T}, {L + d, B - w}, {R - (d + v), B - w}, {R - v, T}}); break;
    case EQV_OVEROPENBRACKET: chain(p, {{L, B - w}, {L + d, T}, {R - (d + v), T}, {R - v, B - w}}); break;
    case EQV_UNDERANGLE: chain(p, {{L, T}, {m, B - w}, {R - v, T}}); break;
    case EQV_OVERANGLE: chain(p, {{L, B - w}, {m, T}, {R - v, B - w}}); break;
    // The triangles repeat their first point, since chain is given an open list of points and the
    // last side has to be stated.
    case EQV_UNDERTRIANGLE: chain(p, {{L, T}, {R - v, T}, {m, B - w}, {L, T}}); break;
    case EQV_OVERTRIANGLE: chain(p, {{L, B - w}, {m, T}, {R - v, B - w}, {L, B - w}}); break;
    default: break;
    }
}

// Over placement: the shape stands above its body; under: below it.
enum class Place { Default, Over, Under };
// Only a parent template of one of the four kinds below decides the side. A node without such a
// parent gets Default, which the wave lines treat like Under and the square dots place at
// mid-height.
Place placement(const CEq* n) {
    const CEq* t = n->m_Parent;
    if (!t || t->m_Type != EQ_TEMPLATE) return Place::Default;
    if (t->m_SubType == EQTEMP_UPPER_HORIZONTAL || t->m_SubType == EQTEMP_OVER) return Place::Over;
    if (t->m_SubType == EQTEMP_LOWER_HORIZONTAL || t->m_SubType == EQTEMP_UNDER) return Place::Under;
    return Place::Default;
}

void arc(CEqViewDraw& view, CEq* n, bool under) {
    if (!shape_ok(view, n, under ? 77 : 78)) return;
    ShapeScope scope(view, n);
    G g(n);
    GrafPort& p = view.port();
    p.penSize(g.w, g.w);
    PixelRect r = px(n->m_Rect);
    int h = r.height(), wd = r.width();
    if (h == 0) return; // a flat rectangle has no arc
    int half = h / 2;
    // The arc is half of an oval, so the oval is moved by half its height to bring that half into
    // the rectangle. For an under arc with top 100 and height 20 the oval spans 90 to 110, and its
    // lower half runs from 100 to 110.
    r.top += under ? -half : half;
    r.bottom += under ? -half : half;
    // A wide arc is made a little taller so that it does not look flat. The ratio is a
    // whole-number division, so this starts at four times the height. Width 200 and height 20 give
    // e = 10 and grow = 5, adding 5 above and 5 below. The return on zero height above also keeps
    // this division valid.
    if (wd / h > 3) {
        double e = std::min(wd * 0.25 * 0.2, double(h));
        int grow = int(e) / 2;
        r.top -= grow;
        r.bottom += grow;
    }
    // Angles run clockwise from the top: 90 with a sweep of 180 is the lower half, 270 the upper
    // half.
    p.frameArc(r, under ? 90 : 270, 180);
}

// The zigzag of the wave and diamond lines.
void zigzag(GrafPort& p, double x, double y, int dir, double a, double R, double wPen) {
    p.moveTo(eq_c16(x), eq_c16(y));
    int guard = 0;
    // Each pass goes one amplitude across and one up or down, then turns. It relies on a being
    // positive to make progress, and the guard caps the strokes for extremely long lines. Starting
    // at 2 with a = 6 and R = 41, the last point is at 38.
    while (x < R - a && guard++ < 100000) {
        x += a;
        y += dir * a;
        p.lineTo(eq_c16(x), eq_c16(y));
        dir = -dir;
    }
    (void)wPen;
}

// A wave line over or under its box, or a row of diamonds (a second wave
// mirrored across one amplitude).
void paint_zigzag_line(CEqViewDraw& v, CEq* n, uint32_t kind, bool diamonds) {
    if (!shape_ok(v, n, kind)) return;
    ShapeScope scope(v, n);
    G g(n);
    // Half the height, but at least the pen width, which is 1 or more. This keeps the amplitude
    // positive for a flat rectangle, as the remainder below and the loop in zigzag need.
    double a = std::max<long>((long(g.B) - long(g.T)) / 2, g.w);
    v.port().penSize(g.w, g.w);
    // Half of what whole strokes leave over goes in front, to centre the line: with L = 0, R = 41,
    // a pen of 1 and a = 6, 40 % 6 = 4 and the line starts at 2.
    double x = g.L + (long((g.R - g.w) - g.L) % long(a)) / 2;
    bool over = placement(n) == Place::Over;
    zigzag(v.port(), x, over ? g.B - g.w : g.T, over ? -1 : 1, a, g.R, g.w);
    // The second wave starts one amplitude away and heads the other way, so the two cross in the
    // middle of each stroke and enclose the diamonds.
    if (diamonds) zigzag(v.port(), x, over ? g.B - (g.w + a) : g.T + a, over ? 1 : -1, a, g.R, g.w);
}

} // namespace

void CEqViewDraw::eq_draw_variable_ulcorner(CEq* n) { square_pen(*this, n, EQV_ULCORNER); }
void CEqViewDraw::eq_draw_variable_urcorner(CEq* n) { square_pen(*this, n, EQV_URCORNER); }
void CEqViewDraw::eq_draw_variable_llcorner(CEq* n) { square_pen(*this, n, EQV_LLCORNER); }
void CEqViewDraw::eq_draw_variable_lrcorner(CEq* n) { square_pen(*this, n, EQV_LRCORNER); }
void CEqViewDraw::eq_draw_variable_ullcorner(CEq* n) { square_pen(*this, n, EQV_ULLCORNER); }
void CEqViewDraw::eq_draw_variable_ulrcorner(CEq* n) { square_pen(*this, n, EQV_ULRCORNER); }
void CEqViewDraw::eq_draw_variable_oval(CEq* n) { square_pen(*this, n, EQV_OVAL); }
void CEqViewDraw::eq_draw_variable_rect(CEq* n) { square_pen(*this, n, EQV_RECT); }
void CEqViewDraw::eq_draw_variable_under_bracketline(CEq* n) { square_pen(*this, n, EQV_UNDER_BRACKETLINE); }
void CEqViewDraw::eq_draw_variable_over_bracketline(CEq* n) { square_pen(*this, n, EQV_OVER_BRACKETLINE); }
void CEqViewDraw::eq_draw_variable_center_bracketline(CEq* n) { square_pen(*this, n, EQV_CENTER_BRACKETLINE); }
void CEqViewDraw::eq_draw_variable_center_bracketline_center(CEq* n) {
    square_pen(*this, n, EQV_CENTER_BRACKETLINE_CENTER);
}
void CEqViewDraw::eq_draw_variable_underbbracket(CEq* n) { square_pen(*this, n, EQV_UNDERBBRACKET); }
void CEqViewDraw::eq_draw_variable_overbbracket(CEq* n) { square_pen(*this, n, EQV_OVERBBRACKET); }
void CEqViewDraw::eq_draw_variable_underopenbracket(CEq* n) { flat_pen(*this, n, EQV_UNDEROPENBRACKET); }
void CEqViewDraw::eq_draw_variable_overopenbracket(CEq* n) { flat_pen(*this, n, EQV_OVEROPENBRACKET); }
void CEqViewDraw::eq_draw_variable_underangle(CEq* n) { flat_pen(*this, n, EQV_UNDERANGLE); }
void CEqViewDraw::eq_draw_variable_overangle(CEq* n) { flat_pen(*this, n, EQV_OVERANGLE); }
void CEqViewDraw::eq_draw_variable_undertriangle(CEq* n) { flat_pen(*this, n, EQV_UNDERTRIANGLE); }
void CEqViewDraw::eq_draw_variable_overtriangle(CEq* n) { flat_pen(*this, n, EQV_OVERTRIANGLE); }
void CEqViewDraw::eq_draw_variable_underarc(CEq* n) { arc(*this, n, true); }
void CEqViewDraw::eq_draw_variable_overarc(CEq* n) { arc(*this, n, false); }

void CEqViewDraw::eq_draw_variable_dotted_line(CEq* n) {
    if (!shape_ok(*this, n, EQV_DOTTED_LINE)) return;
    ShapeScope scope(*this, n);
    FontKeeper keep(*m_Port);
    HCharInfo dot = measure(slot_font(3), scope.face, node_font_view_size(n), '.');
    apply_font(dot);
    // One step is the ink width of the period, and dots are set two steps apart, leaving a gap as
    // wide as a dot.
    int step = int16_t(ink_width(dot));
    // A font without ink for the period gives no dots rather than a division by zero.
    if (step <= 0) return;
    G g(n);
    int W = int(g.W);
    int count = W / step, rest = W % step;
    // With an even count the last step would be a gap, so one more step is shared between both
    // ends. W = 24 and step = 4 give 6 steps, an offset of 2 and dots at 2, 10 and 18. An odd
    // count already ends on a dot and shares out only the rest.
    int extra = count % 2 == 0 ? step : 0;
    // The left bearing is taken off so that the ink, not the character's origin, falls on the
    // computed place.
    long x = long(g.L) - dot.lsb + (rest + extra) / 2;
    long y = long(g.B) - (ink_height(dot) >> 1);
    m_Port->textMode(kSrcOr);
    for (int guard = 0; x <= g.R - step && guard < 100000; ++guard, x += 2 * step) {
        m_Port->moveTo(eq_c16(x), eq_c16(y));
        m_Port->drawChar('.');
    }
}

void CEqViewDraw::eq_draw_variable_squaredotted_line(CEq* n) {
    if (!shape_ok(*this, n, EQV_SQUAREDOTTED_LINE)) return;
    ShapeScope scope(*this, n);
    G g(n);
    m_Port->penSize(g.w, g.w);
    int W = int(g.W);
    int count = W / g.w, rest = W % g.w;
    // The same centring as for the round dots, with the pen width as the step; G keeps that at 1
    // or more, so the division is valid.
    double x = count % 2 == 0 ? g.L + ((rest + g.w) >> 1) : g.L + rest / 2;
    Place pl = placement(n);
    // The dots lie on the edge nearest the expression: the bottom edge when the shape is above it,
    // the top edge when below.
    double y = pl == Place::Over ? g.B - g.w : pl == Place::Under ? g.T : double((long(g.T) + long(g.B)) / 2);
    for (int guard = 0; x <= g.R - g.w && guard < 100000; ++guard, x += 2 * g.w) {
        m_Port->moveTo(eq_c16(x), eq_c16(y));
        // A line to its own starting point stamps the pen once, which makes one square dot.
        m_Port->lineTo(eq_c16(x), eq_c16(y));
    }
}

void CEqViewDraw::eq_draw_variable_waveline(CEq* n) { paint_zigzag_line(*this, n, EQV_WAVELINE, false); }

void CEqViewDraw::eq_draw_variable_diamondline(CEq* n) { paint_zigzag_line(*this, n, EQV_DIAMONDLINE, true); }

// The marker is a diagonal from bottom left to top right with the node's subtype number written at
// its lower end. It does not go through shape_ok, as there is no known kind to test for.
void CEqViewDraw::eq_draw_variable_unknown(CEq* n) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    // Red must be set after prepare, which is handed the node's own colour.
    m_Port->foreColor = {65535, 0, 0};
    FontKeeper keep(*m_Port);
    const HRect& r = n->m_Rect;
    m_Port->moveTo(r.left, r.bottom);
    m_Port->penSize(1, 1);
    m_Port->lineTo(r.right, r.top);
    std::string text = std::to_string(n->m_SubType);
    m_Port->textFont.size = int16_t(std::clamp<long>(eq_round(node_font_view_size(n) / 3.0), 0, 32767));
    m_Port->textMode(kSrcOr);
    m_Port->moveTo(r.left, r.bottom);
    m_Port->drawString(text);
    env.finish();
}

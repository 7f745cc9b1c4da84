// The radical sign and its mirror image, drawn with lines, and the
// variable-height integral signs with their rings and circling arrows.
#include "drawing/ShapeFrame.h"

#include <algorithm>
#include <cmath>

using namespace qn::graphics;
using namespace qndraw;

namespace {

// Draws radical signs with straight strokes and integral signs from font glyphs, optionally with a
// ring or a circling arrow. For radicals, radical_measures turns the node's height and the spacing
// entries into pen widths and offsets, which eq_draw_variable_sqrt counts from the left edge and
// eq_draw_variable_rsqrt from the right. The ring and arrow drawers first have
// eq_draw_variable_integral draw the signs, then centre their own mark on the node's rectangle, so
// that rectangle must be unchanged when the call returns.
struct Radical {
    // Pen sizes: w for the bar and the long stroke up to it, h for the thin hook, g for the heavy
    // stroke down to the foot.
    int w = 1, h = 1, g = 1;
    // x1, x3 and x2 are distances from the hook's end of the sign to the top of the heavy stroke,
    // the foot and the start of the bar. yA and yB are absolute heights of the hook's two ends,
    // and k is how much g exceeds h.
    double x1 = 0, x2 = 0, x3 = 0, yA = 0, yB = 0, k = 0;
};

Radical radical_measures(CEqViewDraw& v, CEq* n) {
    CEqn& e = *v.equation();
    Radical r;
    const HRect& rc = n->m_Rect;
    double H = std::abs(rc.bottom - rc.top);
    float sFull = e.eq_get_size_full();
    float s = v.level_pts(n->m_Size);
    double vFull = e.eq_get_view_size(sFull), vS = e.eq_get_view_size(s);
    r.w = std::max<int>(int(line_width(n)), 1);
    double thin = v.spacing_view(kRadicalThinStroke, sFull) / 1.3, thick = v.spacing_view(kSignStroke, sFull) / 1.3;
    r.h = std::max<int>(int(eq_round(thin)), 1);
    // The heavy stroke thickens with height. With vFull = 20 and H = 50 the factor is 1 + 0.1 * 20
    // / 20 = 1.1; it stays 1 up to one and a half times vFull and stops at 2.
    double ef = vFull > 0 ? 1 + 0.1 * (H - 1.5 * vFull) / vFull : 1.0;
    ef = std::clamp(ef, 1.0, 2.0);
    r.g = std::max<int>(int(eq_round(thick * ef)), r.w);
    EQSIZE lv = n->m_Size;
    if (isScriptSize(lv)) {
        double f = v.spacing_raw(kRadicalStrokeScript) / 100.0;
        // The script share is applied to the unrounded widths, so rounding happens once. A share
        // of zero leaves the full-size strokes as they are.
        if (f > 0) {
            long hh = eq_round(thin * f), gg = eq_round(thick * ef * f);
            r.h = hh > 1 ? int(hh) : 1;
            r.g = gg > r.w ? int(gg) : r.w;
        }
        if (lv == 10) {
            r.h = 0.75 * r.h > 1 ? int(0.75 * r.h) : 1;
            r.g = 0.75 * r.g > r.w ? int(0.75 * r.g) : r.w;
        }
    }
    // The entries are percentages and add up from the hook's end: 30, 10 and 40 give u = 0.3, t =
    // 0.4 and o = 0.8.
    double u = v.spacing_raw(kRadicalHookWidth) / 100.0;
    double t = u + v.spacing_raw(kRadicalHookWidth2) / 100.0;
    double o = t + v.spacing_raw(kRadicalHookWidth3) / 100.0;
    double m = v.spacing_raw(kRadicalHookGrowth) / 100.0;
    double basis = double(long(eq_round(v.spacing_view(kRadicalHookMax, s))));
    // A zero share in the spacing table must not divide by zero.
    double Z = double(eq_round(std::max(o != 0 ? basis / o : vS, vS)));
    // S moves from vS towards H by the share m, while Z limits the hook's width on tall signs.
    // With vS = 20, H = 60 and m = 0.5, S is 40; if Z is 30 and t is 0.4, x3 becomes min(12, 16) =
    // 12.
    double S = vS + (H - vS) * m;
    r.x1 = std::min(std::max(u * S, 1.0), u * Z);
    r.x3 = std::min(t * Z, t * S);
    r.x2 = std::min(o * Z, o * S);
    r.yA = rc.bottom - std::max(H * v.spacing_raw(kRadicalNotchHeight) / 100.0, 1.0);
    r.yB = r.yA - H * v.spacing_raw(kRadicalNotchHeight2) / 100.0;
    r.k = std::max(r.g - r.h, 0);
    return r;
}

} // namespace

void CEqViewDraw::eq_draw_variable_sqrt(CEq* n) {
    if (!shape_ok(*this, n, EQV_SQRT)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Radical r = radical_measures(*this, n);
    const HRect& rc = n->m_Rect;
    double L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    GrafPort& p = *m_Port;
    // The strokes are clipped to the sign's outline: the tail's start, the
    // foot and the join under the bar are cut straight.  The outline clips
    // as a polygon; the top bar is drawn after it is lifted.
    std::vector<PixPoint> savedPolygon = p.clipPolygon();
    {
        // The outline's upper edge lies d above the hook's points, about two thirds of the thin
        // pen: h = 3 gives 2, and h = 1 gives the minimum of 1.
        const int d = 2 * r.h > 2 ? (2 * r.h) / 3 : 1;
        const PixPoint start{int(L), int(r.yA - d)};
        const PixPoint barLeft{int(L + r.x2 - r.w), int(T)};
        std::vector<PixPoint> outline{start,
                                      {int(L + r.x1 + r.k), int(r.yB - d)},
                                      barLeft,
                                      {barLeft.x + int(2 * r.w + view_pt()), barLeft.y},
                                      {int(L + eq_round(r.x3 + r.w)), int(B)},
                                      {int(L), int(B)},
                                      start};
        p.setClipPolygon(std::move(outline));
    }
    p.penSize(r.h, r.h);
    p.moveTo(int(L), int(r.yA));
    p.lineTo(int(L + r.x1 + r.k), int(r.yB));
    p.penSize(r.g, r.g);
    p.lineTo(int(L + eq_round(r.x3)), int(B));
    p.penSize(r.w, r.w);
    // As g is never smaller than w, this moves the pen left or not at all: w = 2 and g = 6 give
    // -2.
    p.move((r.w - r.g) / 2, 0);
    p.lineTo(int(L + r.x2), int(T));
    // The outline ends just right of where the bar begins and would cut the bar off. The caller's
    // polygon comes back, not an empty one, so an outer clip still holds.
    p.setClipPolygon(std::move(savedPolygon));
    p.lineTo(int(R), int(T));
    env.finish();
}

// Runs through the strokes in the opposite order, from the bar to the foot and then the hook, and
// without a clip outline. Offsets count from the right edge, so the pen's width is taken off as
// well.
void CEqViewDraw::eq_draw_variable_rsqrt(CEq* n) {
    if (!shape_ok(*this, n, EQV_RSQRT)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    Radical r = radical_measures(*this, n);
    const HRect& rc = n->m_Rect;
    double L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    GrafPort& p = *m_Port;
    p.penSize(r.w, r.w);
    p.moveTo(int(L), int(T));
    p.lineTo(int(R - r.w - r.x2), int(T));
    p.lineTo(int(R - r.w - eq_round(r.x3)), int(B - r.w));
    p.penSize(r.g, r.g);
    p.lineTo(int(R - r.g - (r.h / 2) - r.x1 + r.k), int(r.yB));
    p.penSize(r.h, r.h);
    p.line(r.h / 2, 0);
    p.lineTo(int(R - r.h), int(r.yA));
    env.finish();
}

// ---- integrals ----

namespace {
constexpr long kMaxSigns = 64;
// The line width of an integral node serves as its number of signs: 0 gives 1, 3 gives 3 and 100
// gives 64.
long sign_count(const CEq* n) { return std::clamp<long>(long(int32_t(line_width(n))), 1, kMaxSigns); }
} // namespace

void CEqViewDraw::eq_draw_variable_integral(CEq* n) {
    // The ring and arrow kinds are accepted too, because their drawers call this method with the
    // same node.
    if (!shape_ok(*this, n, EQV_INTEGRAL, EQV_OINTEGRAL, EQV_OINT_ARROWL) && !shape_ok(*this, n, EQV_OINT_ARROWR))
        return;
    ShapeScope scope(*this, n);
    long count = sign_count(n);
    int A = n->m_CharInfo.width;
    const HRect saved = n->m_Rect;
    if (single_glyph(n)) {
        unsigned slot = 0, code = 0;
        if (!equation_glyph(symbol_row("\\xint"), slot, code)) return;
        HFontInfo f;
        f.name = slot_font(slot).c_str();
        short family = f.get_font_num();
        short size = port_size(node_font_view_size(n));
        char ch = char((code + stretch_idx(n)) & 0xFF);
        int inkW = std::abs(n->m_CharInfo.bounds.right - n->m_CharInfo.bounds.left);
        for (long i = 0; i < count; ++i) {
            int32_t l = saved.left + int32_t(i * A);
            eq_draw_std_char({l, saved.top, l + inkW, saved.bottom}, family, scope.face, size, ch);
        }
    } else {
        int tp = symbol_row("\\integraltp"), ex = symbol_row("\\integralex"), bt = symbol_row("\\integralbt");
        for (long i = 0; i < count; ++i) {
            // The drawing call takes its place from the node, so the node's rectangle is moved for
            // each sign and put back after the loop.
            n->m_Rect.left = saved.left + int32_t(i * A);
            n->m_Rect.right = n->m_Rect.left + A;
            eq_draw_vertical_overlap2(n, tp, ex, bt);
        }
        n->m_Rect = saved;
    }
}

void CEqViewDraw::eq_draw_variable_ointegral(CEq* n) {
    if (!shape_ok(*this, n, EQV_OINTEGRAL)) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    FontKeeper keep(*m_Port);
    int pen = std::max(1, int(spacing_view(kOvalStroke, level_pts(n->m_Size))));
    m_Port->penSize(pen, pen);
    int c = m_Eqn->eq_get_integral_circle_width(n);
    // The ring widens by one advance for each further sign: c = 20 and three signs of width 8 give
    // 36. Its height stays c.
    long E = c + (sign_count(n) - 1) * n->m_CharInfo.width;
    eq_draw_variable_integral(n);
    const HRect& r = n->m_Rect;
    long left = (long(r.left) + r.right) / 2 - E / 2, top = (long(r.top) + r.bottom) / 2 - c / 2;
    m_Port->frameOval({eq_c16(left), eq_c16(top), eq_c16(left + E), eq_c16(top + c)});
    env.finish();
}

namespace {
void oint_arrow(CEqViewDraw& v, CEq* n, bool right) {
    CDrawingEnv env(&v);
    env.prepare(n->m_Color);
    FontKeeper keep(v.port());
    v.eq_draw_variable_integral(n);
    unsigned slot = 0, code = 0;
    if (!v.equation_glyph(CEqViewDraw::symbol_row(right ? "\\circlearrowrightcenter" : "\\circlearrowleftcenter"), slot,
                          code))
        return;
    n->m_Flags &= ~EQF_OTF_FULLNAME;
    short face = v.node_font_face(n);
    int c = v.equation()->eq_get_integral_circle_width(n);
    HCharInfo g = measure(v.slot_font(slot), face, v.node_font_view_size(n), code);
    // Tries sizes upwards from c and stops at the first whose ink is taller than the circle. If
    // none is, the last size tried is used; if c is not positive, the measurement above stands.
    for (int s = c; s < 3 * c; ++s) {
        g = measure(v.slot_font(slot), face, float(s), code);
        if (ink_height(g) > c) break;
    }
    const HRect& r = n->m_Rect;
    // Ink wider than it is high shifts the glyph off centre, left for the right-hand arrow and
    // right for the other: 30 by 24 gives 6 / 2.1, rounded to 3.
    long shift = eq_round((ink_width(g) - ink_height(g)) / 2.1);
    long x = (long(r.left) + r.right) / 2 - g.width / 2 + (right ? -shift : shift);
    // The baseline goes half the ink height below the middle, as characters are drawn upwards from
    // it.
    long y = (long(r.top) + r.bottom) / 2 + ink_height(g) / 2;
    v.apply_font(g);
    v.port().moveTo(eq_c16(x), eq_c16(y));
    v.port().drawChar(char(code & 0xFF));
    env.finish();
}
} // namespace

void CEqViewDraw::eq_draw_variable_oint_arrowR(CEq* n) {
    if (!shape_ok(*this, n, EQV_OINT_ARROWL)) return; // kind 43
    oint_arrow(*this, n, true);
}

void CEqViewDraw::eq_draw_variable_oint_arrowL(CEq* n) {
    if (!shape_ok(*this, n, EQV_OINT_ARROWR)) return; // kind 44
    oint_arrow(*this, n, false);
}

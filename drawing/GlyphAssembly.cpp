// Tall and wide shapes built from part glyphs: end pieces at the ends of the
// node's rectangle, a middle piece for braces, and an extender repeated in
// the gaps, every joint overlapping by one point at the view rate.
#include "drawing/CEqViewDraw.h"
#include "drawing/DrawHelpers.h"
#include "drawing/DrawingEnv.h"

#include <cmath>

using namespace qn::graphics;
using namespace qndraw;

namespace {

// No run steps more often than this, whatever the rectangle and the font say.
constexpr int kMaxSteps = 4096;

// A measured part glyph. Its bounds count upward from the baseline, so bounds.bottom is the top of
// the ink and bounds.top its foot, negative below the baseline. With values 30 and -10 in a node
// from 100 to 200, a top piece has its baseline at 130 and its ink from 100 to 140, a bottom piece
// its baseline at 190 and its ink from 160 to 200.
struct Part {
    HCharInfo ci;
    unsigned code = 0;
    int highest() const { return ci.bounds.bottom; }
    int lowest() const { return ci.bounds.top; }
    int inkH() const { return std::abs(ci.bounds.bottom - ci.bounds.top); }
    int inkW() const { return std::abs(ci.bounds.right - ci.bounds.left); }
};

// Measures the part glyph of a symbol row in the node's size and bold face.
Part measure_part(CEqViewDraw& v, CEq* n, int row) {
    Part p;
    unsigned slot = 0;
    if (!symbol_glyph(row, slot, p.code)) return p;
    // This changes the node itself: the flag is cleared before the face is read and stays cleared
    // afterwards.
    n->m_Flags &= ~EQF_OTF_FULLNAME;
    short face = short(v.node_font_face(n) & 0x81);
    p.ci = measure(v.slot_font(slot), face, v.node_font_view_size(n), p.code);
    return p;
}

void draw_part(CEqViewDraw& v, const Part& p, double x, double y) {
    v.apply_font(p.ci);
    v.port().moveTo(eq_c16(x), eq_c16(y));
    v.port().drawChar(char(p.code & 0xFF));
}

// Stacks extenders from s down to e, then closes with one aligned to e.
void vertical_run(CEqViewDraw& v, const Part& E, double x, double s, long e) {
    double vpt = v.view_pt();
    // An extender without ink fills nothing: only the closing one is drawn.
    for (int i = 0; i < kMaxSteps && E.inkH() > 0; ++i) {
        long y = long(s);
        // A gap no taller than one extender is left to the closing piece, which covers it.
        if (E.inkH() >= std::labs(e - y) || y >= e) break;
        draw_part(v, E, x, y + E.highest());
        // The next piece starts one point above this one's baseline. With y = 100, highest() = 20
        // and a point of 1, the baseline is 120 and the next top 119.
        double next = y + E.highest() - vpt;
        if (long(next) <= y) break; // an extender that does not advance ends the run
        s = next;
    }
    // The foot of the closing piece lands on e, so the run ends exactly there and the overlap with
    // the piece before it takes up the remainder.
    draw_part(v, E, x, e + E.lowest());
}

// Works like vertical_run, with x as the left edge of the ink. Pieces advance by the glyph's width
// less one point, and the closing one has the right edge of its ink on e.
void horizontal_run(CEqViewDraw& v, const Part& E, double y, double s, long e) {
    double vpt = v.view_pt();
    for (int i = 0; i < kMaxSteps && E.inkW() > 0; ++i) {
        long x = long(s);
        if (E.inkW() >= std::labs(e - x) || x >= e) break;
        draw_part(v, E, x - E.ci.lsb, y);
        double next = x - E.ci.lsb + E.ci.width - vpt;
        if (long(next) <= x) break;
        s = next;
    }
    draw_part(v, E, e - E.ci.lsb - E.inkW(), y);
}

} // namespace

void CEqViewDraw::eq_draw_vertical_overlap2(CEq* n, int top, int ext, int bottom) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    FontKeeper keep(*m_Port);
    Part T = measure_part(*this, n, top), E = measure_part(*this, n, ext), B = measure_part(*this, n, bottom);
    m_Port->textMode(kSrcOr);
    const HRect& r = n->m_Rect;
    // Both ends share one origin, so their stems line up, and the smaller bearing puts the
    // leftmost ink on the rectangle's edge.
    double x = r.left - std::min(T.ci.lsb, B.ci.lsb);
    double v = view_pt();
    draw_part(*this, T, x, r.top + T.highest());
    draw_part(*this, B, x, r.bottom + B.lowest());
    double s = r.top + T.highest() - v;
    // The run ends one point inside the bottom piece. When that piece differs from the extender,
    // the difference between its ink top and its ascent is added.
    long e =
        ext == bottom ? long(r.bottom - B.inkH() + v) : long(r.bottom - B.inkH() + (B.highest() - B.ci.ascent) + v);
    vertical_run(*this, E, x, s, e);
    env.finish();
}

void CEqViewDraw::eq_draw_vertical_overlap3(CEq* n, int top, int mid, int bottom, int ext) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    FontKeeper keep(*m_Port);
    Part T = measure_part(*this, n, top), M = measure_part(*this, n, mid), B = measure_part(*this, n, bottom),
         E = measure_part(*this, n, ext);
    m_Port->textMode(kSrcOr);
    const HRect& r = n->m_Rect;
    double x = r.left - std::min(M.ci.lsb, B.ci.lsb);
    double v = view_pt();
    draw_part(*this, T, x, r.top + T.highest());
    double h = std::abs(r.bottom - r.top);
    // m0 is the top of the centred middle piece: a height of 100 and an ink height of 20 give 40,
    // and the ink ends at 60.
    double m0 = r.top + (h - M.inkH()) * 0.5;
    draw_part(*this, M, x, long(r.top + (h + M.inkH()) * 0.5 + M.lowest()));
    draw_part(*this, B, x, r.bottom + B.lowest());
    // The upper run enters the middle piece by at least 1 on top of the usual one-point overlap.
    int a = (M.highest() - M.ci.ascent) >= 2 ? M.highest() - M.ci.ascent : 1;
    vertical_run(*this, E, x, r.top + T.highest() - v, long(m0 + a + v));
    vertical_run(*this, E, x, long(m0 + M.inkH() - v), long(r.bottom - B.inkH() + (B.highest() - B.ci.ascent) + v));
    env.finish();
}

void CEqViewDraw::eq_draw_horizental_overlap2(CEq* n, int left, int ext, int right) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    FontKeeper keep(*m_Port);
    Part L = measure_part(*this, n, left), E = measure_part(*this, n, ext), R = measure_part(*this, n, right);
    m_Port->textMode(kSrcOr);
    const HRect& r = n->m_Rect;
    // All pieces share one baseline, set so that the left piece's foot stands on the bottom edge.
    double y = r.bottom + L.lowest();
    double v = view_pt();
    draw_part(*this, L, r.left - L.ci.lsb, y);
    draw_part(*this, R, r.right - R.ci.lsb - R.inkW(), y);
    double s = r.left - L.ci.lsb + L.ci.width - v;
    long e = long(r.right - R.ci.lsb - R.inkW() + v);
    horizontal_run(*this, E, y, s, e);
    env.finish();
}

void CEqViewDraw::eq_draw_horizental_overlap3(CEq* n, int left, int mid, int right, int ext) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    FontKeeper keep(*m_Port);
    Part L = measure_part(*this, n, left), M = measure_part(*this, n, mid), R = measure_part(*this, n, right),
         E = measure_part(*this, n, ext);
    m_Port->textMode(kSrcOr);
    const HRect& r = n->m_Rect;
    // The baseline follows whichever of the left and middle pieces rises less above it; on a tie
    // the left one decides.
    const Part& P = L.highest() > M.highest() ? M : L;
    double y = r.bottom + P.lowest();
    double v = view_pt();
    draw_part(*this, L, r.left - L.ci.lsb, y);
    draw_part(*this, R, r.right - R.ci.lsb - R.inkW(), y);
    // xm is the origin, not the ink edge: for a width of 100, an ink width of 20 and a bearing of
    // 2 it is 38, which centres the ink at 40 to 60.
    long xm = r.left + std::abs(r.right - r.left) / 2 - M.inkW() / 2 - M.ci.lsb;
    draw_part(*this, M, xm, y);
    horizontal_run(*this, E, y, r.left - L.ci.lsb + L.ci.width - v, long(xm + v));
    horizontal_run(*this, E, y, xm + M.ci.width - v, long(r.right - R.ci.lsb - R.inkW() + v));
    env.finish();
}

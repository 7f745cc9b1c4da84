// Fractions (vertical, diagonal, slash) and the build-relation template.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

// Bar thickness from the entry the line rule chooses, thickened when bold.
double barThickness(CEqLayout& lay, CEq* t, CEq* bar, float p, bool asReal) {
    bar->m_Flags &= ~EQF_OTF_FULLNAME;
    float v = lay.sp(lay.eq_size_line(t), p);
    double th = (lay.font_face(bar) & 1) ? v * (1.0 + lay.raw(kBoldExtraStroke) / 100.0) : v;
    // The real value keeps fractions for slanted geometry, the other is a whole number. Both are
    // at least 1: a thickness of 1.4 comes back as 1.4 or as 1.
    if (asReal) return std::max(th, 1.0);
    return static_cast<double>(std::max<long>(CEqLayout::nearest(th), 1));
}

// Baseline by the template's mode; natural is used for modes other than 1 and 2.
void fractionBaseline(CEqLayout& lay, CEq* t, CEq* slotForMode2, double natural) {
    t->m_Baseline = alignedBaseline(t, slotForMode2, t, t->m_Rect, CEqLayout::nearest(natural));
}

} // namespace

void CEqLayout::eq_fix_vertical_fraction(CEq* t) {
    // Slot 0 is the part below the bar and slot 1 the part above it.
    CEq *D = slot(t, 0), *N = slot(t, 1), *bar = slot(t, 2);
    if (!D || !N || !bar) return;
    float p = level_pts(t->m_Size);
    // The two baseline gaps scale with the size level of their own part, while the overhang and
    // the ink gap follow the template's level.
    long a4 = rsp(kFracNumGap, level_pts(N->m_Size)), a5 = rsp(kFracDenomGap, level_pts(D->m_Size));
    long a6 = rsp(kFracBarOverhang, p), a95 = rsp(kFracInkGap, p);
    long th = static_cast<long>(barThickness(*this, t, bar, p, false));
    eq_get_char_info(t);
    double axis = minus_axis(font_view_size(t));

    float one = px(1);
    long bottom;
    if (bar->m_SubType == EQV_HTRIPLE_LINE)
        bottom = static_cast<long>(one + th + th + one + th);
    else if (bar->m_SubType == EQV_HDOUBLE_LINE)
        bottom = static_cast<long>(one + th + th);
    else
        bottom = th;
    // The bar spans the wider part plus an overhang at both ends. Widths of 30 and 20 with an
    // overhang of 2 give 34, so the parts shift by 2 and 7.
    setRect(bar->m_Rect, 0, 0, std::max(wid(N), wid(D)) + 2 * a6, bottom);
    bar->m_Frame = bar->m_Rect;
    bar->m_Code = static_cast<uint32_t>(th);
    moveX(N, nearest((wid(bar) - wid(N)) * 0.5));
    moveX(D, nearest((wid(bar) - wid(D)) * 0.5));
    // For a multi-box numerator the gap is measured from the baseline of its end node, not from
    // that of the whole box.
    CEq* J = N;
    if (N->m_Type == EQ_MULTIBOX && N->m_Child) J = CEqn::eq_get_end_node(N->m_Child);
    if (!J) J = N;
    // The larger of the baseline gap and the ink gap wins. With a baseline at 20, a frame bottom
    // at 26, and gaps of 5 and 2, the bar goes to 28, just 2 below the ink.
    moveY(bar, J->m_Baseline + std::max<long>(a4, N->m_Frame.bottom - J->m_Baseline + a95));
    // The same choice holds below the bar: the second term takes over when the denominator's frame
    // reaches far above its top.
    moveY(D, bar->m_Rect.bottom - 1 + std::max<long>(a5 - ci_ascent(D), a95 - D->m_Frame.top));
    fix_frame(t);
    // Puts the middle of the bar on the math axis of the surrounding text.
    fractionBaseline(*this, t, D, (bar->m_Rect.bottom + bar->m_Rect.top) * 0.5 + axis);
    fix_rect(t);
}

// Sets the first part at upper left and the second at lower right, with a slanted stroke through
// the corner between them.
void CEqLayout::eq_fix_diagonal_fraction(CEq* t) {
    CEq *A = slot(t, 0), *B = slot(t, 1), *bar = slot(t, 2);
    if (!A || !B || !bar) return;
    float p = level_pts(t->m_Size);
    long th = static_cast<long>(barThickness(*this, t, bar, p, false));
    long g = rsp(kDiagonalFracGap, p);
    eq_get_char_info(t);
    long a = ci_ascent(t), d = ci_descent(t);
    moveX(B, A->m_Rect.right + th + 2 * g);
    moveY(B, A->m_Rect.top + A->m_Frame.bottom + 1);
    long y0 = A->m_Rect.top + A->m_Frame.bottom + 1;
    long ybot = B->m_Frame.bottom + B->m_Rect.top;
    long x0 = g + A->m_Rect.right + 1;
    // Horizontal run of the stroke per unit of height; a font without any height gives an upright
    // stroke instead of a division by zero.
    double k = (a + d) != 0 ? static_cast<double>(a) / (a + d) : 0.0;
    // The stroke passes through (x0, y0). With x0 20, y0 16, bottom 32, slope 0.75, thickness 1
    // and the first part at top 0, it runs from 8 to 33.
    setRect(bar->m_Rect, nearest(x0 - (ybot - y0) * k), 0, nearest(th + x0 + (y0 - A->m_Rect.top) * k), ybot);
    // The stroke's foot can reach left of the first part, so all three parts shift together until
    // the leftmost edge is 0.
    long m = std::min(A->m_Rect.left, bar->m_Rect.left);
    moveX(A, -m);
    moveX(B, -m);
    moveX(bar, -m);
    setRect(bar->m_Frame, 0, 0, wid(bar), hgt(bar));
    bar->m_Code = static_cast<uint32_t>(th);
    fix_frame(t);
    // Centres a text line on the top of the second part: ascent 12, descent 4 and a top of 17 give
    // a baseline of 21.
    fractionBaseline(*this, t, B, static_cast<double>(a + B->m_Rect.top - (a + d) / 2));
    fix_rect(t);
}

void CEqLayout::eq_fix_slash_fraction(CEq* t) {
    CEq *A = slot(t, 0), *B = slot(t, 1), *sl = slot(t, 2);
    if (!A || !B || !sl) return;
    float p = level_pts(t->m_Size);
    double th = barThickness(*this, t, sl, p, true);
    long g = rsp(kDiagonalFracGap, p);
    eq_get_char_info(t);
    long a = ci_ascent(t), d = ci_descent(t);
    // Whichever part has the higher baseline is lowered, so the two share one line.
    if (A->m_Baseline < B->m_Baseline)
        moveY(A, B->m_Baseline - A->m_Baseline);
    else if (B->m_Baseline < A->m_Baseline)
        moveY(B, A->m_Baseline - B->m_Baseline);
    long y0 = A->m_Baseline + g + std::max<long>(d, A->m_Frame.bottom - A->m_Baseline);
    long x0 = A->m_Rect.right + g;
    long ybot = std::max(A->m_Rect.bottom, B->m_Rect.bottom);
    // Half the slope of the diagonal fraction, which makes the slash steeper.
    double k = (a + d) != 0 ? 0.5 * a / (a + d) : 0.0;
    setRect(sl->m_Rect, nearest(x0 - (ybot - y0) * k), 0, nearest(x0 + y0 * k + th), ybot);
    moveX(A, nearest(-(A->m_Rect.bottom - y0) * k));
    // The shift follows the slant. With gap 2, x0 30, thickness 1, y0 24, slope 0.375 and a top of
    // 0 it is 42, which is 2 beyond the slash's right edge at 40.
    moveX(B, nearest(g + x0 + th - (B->m_Rect.top - y0) * k));
    setRect(sl->m_Frame, 0, 0, wid(sl), hgt(sl));
    sl->m_Code = static_cast<uint32_t>(th);
    long m = std::min(A->m_Rect.left, sl->m_Rect.left);
    moveX(A, -m);
    moveX(B, -m);
    moveX(sl, -m);
    fix_frame(t);
    // The part with the lower bottom baseline guides the alignment mode; on a tie it is the
    // second.
    CEq* modeSlot = CEqn::eq_get_bottom_baseline(A, A->m_Size) > CEqn::eq_get_bottom_baseline(B, B->m_Size) ? A : B;
    fractionBaseline(*this, t, modeSlot,
                     static_cast<double>(std::max(A->m_Rect.top + A->m_Baseline, B->m_Rect.top + B->m_Baseline)));
    fix_rect(t);
}

void CEqLayout::eq_fix_buildrel(CEq* t) {
    CEq *base = slot(t, 0), *top = slot(t, 1);
    if (!base || !top) return;
    eq_get_char_info(t);
    if (wid(top) < wid(base))
        moveX(top, (wid(base) - wid(top)) / 2);
    else
        moveX(base, (wid(top) - wid(base)) / 2);
    // Leaves one layout step between the frame of the upper part and that of the base. An upper
    // frame bottom of 10, a step of 1 and a base frame top of -2 shift the base by 13.
    moveY(base, top->m_Frame.bottom + top->m_Rect.top + step() - base->m_Frame.top);
    fix_frame(t);
    // The base alone sets the baseline, so the part stacked above does not disturb the line.
    t->m_Baseline = base->m_Baseline + base->m_Rect.top;
    fix_rect(t);
}

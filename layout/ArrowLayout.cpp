// Arrow templates: long arrows with boxes over and under them, and arrows set
// over, under or through a base.
#include <algorithm>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

// Stretches an arrow to suit the content it goes with, centres one on the other, sets their
// vertical distance and last takes the template's baseline. The long-arrow methods place their
// boxes by the outline ends of the right arrow head, while the over, under and center methods
// share placeArrowOverBase and differ in the vertical move. Sizing comes first because centring
// reads the arrow's new width. The group of a shape decides which of the three stretching calls is
// used.
enum Group { kRight, kTwo, kLeft };

Group groupOf(unsigned tkind, unsigned shape) {
    if (tkind >= EQTEMP_LONGARROW_UNDER_OVER && tkind <= EQTEMP_LONGARROW_OVER) {
        if (shape == EQV_RIGHTARROW || shape == EQV_LRIGHT_SLEFT_ARROWS || shape == EQV_LRIGHT_SLEFT_HARPOONS)
            return kRight;
        if (shape == EQV_LEFTRIGHTARROW || shape == EQV_LRIGHT_LLEFT_ARROWS || shape == EQV_LRIGHT_LLEFT_HARPOONS)
            return kTwo;
        return kLeft;
    }
    if (shape == EQV_RIGHTARROW || shape == EQV_RIGHT_HARPOON_UP || shape == EQV_RIGHT_HARPOON_DOWN) return kRight;
    // Under arrows put only the plain left-right arrow in kTwo; the paired arrows and harpoons
    // accepted below for other kinds go to kLeft here.
    if (tkind == EQTEMP_UNDERARROW) return shape == EQV_LEFTRIGHTARROW ? kTwo : kLeft;
    if (shape == EQV_LEFTRIGHTARROW || shape == EQV_LRIGHT_LLEFT_ARROWS || shape == EQV_LRIGHT_LLEFT_HARPOONS)
        return kTwo;
    return kLeft;
}

void sizeArrow(CEqLayout& lay, CEq* t, CEq* a, long len) {
    // A negative length would wrap to a huge unsigned value, so it counts as 0.
    unsigned L = static_cast<unsigned>(std::max<long>(len, 0));
    switch (groupOf(t->m_SubType, a->m_SubType)) {
    case kRight: lay.eq_size_variable_rightarrow(a, L); break;
    case kTwo: lay.eq_size_variable_leftrightarrow(a, L); break;
    default: lay.eq_size_variable_leftarrow(a, L); break;
    }
}

} // namespace

// Scale of the right arrow head's design units for a template's level.
static double headScale(CEqLayout& lay, CEqn& e, CEq* t) {
    const GLYPH& g = e.m_RightArrowGlyph;
    float pts = lay.level_pts(t->m_Size);
    double P = lay.px(pts);
    double V = e.eq_get_view_value(e.eq_get_size_unit(t->m_Size <= EQSIZE_SUBSUBSUB ? t->m_Size : 0), pts);
    // Avoids dividing by zero; a scale of 0 removes the head's offset from the callers' sums.
    if (g.m_Ratio == 0 || P == 0) return 0.0;
    return V / (g.m_Ratio * P);
}

static double firstY(const GLYPH& g) { return g.m_Points && g.m_PointCount > 0 ? g.m_Points[0].y : 0.0; }
static double lastY(const GLYPH& g) {
    return g.m_Points && g.m_PointCount > 0 ? g.m_Points[g.m_PointCount - 1].y : 0.0;
}

static void longArrowBaseline(CEqLayout& lay, CEq* t, CEq* A) {
    lay.fix_frame(t);
    double ax = lay.minus_axis(lay.font_view_size(t));
    // An arrow from 20 to 30 with an axis of 7 gives 25 + 7 = 32.
    t->m_Baseline = static_cast<int32_t>(CEqLayout::nearest((A->m_Rect.top + A->m_Rect.bottom) / 2.0 + ax));
    lay.fix_rect(t);
}

// Moves the arrow down below the over box (kinds 40 and 42).
static void arrowUnderOver(CEqLayout& lay, CEqn& e, CEq* t, CEq* O, CEq* A, double s) {
    // In a multi-line box the last line lies next to the arrow, so the gap is measured from that
    // line's baseline.
    CEq* E = O;
    if (O->m_Type == EQ_MULTIBOX && O->m_Child) {
        CEq* last = CEqn::eq_get_end_node(O->m_Child);
        if (last) E = last;
    }
    long b = E->m_Baseline + E->m_Rect.top;
    long d = O->m_Frame.bottom - b;
    float p = lay.level_pts(t->m_Size);
    // The gap counts from the baseline unless the box reaches further down. With b 40, gap 10, d
    // 14 and a scaled head offset of -5, the arrow moves by 14 + 40 + 5 = 59.
    moveY(A,
          CEqLayout::nearest(std::max<long>(lay.rsp(kLongArrowOverGap, p), d) + b - firstY(e.m_RightArrowGlyph) * s));
}

// Moves the under box down below the arrow (kinds 40 and 41).
static void underBelowArrow(CEqLayout& lay, CEqn& e, CEq* U, CEq* A, double s, float p51) {
    // Unless U is a plain box, its first child supplies the baseline; an empty one falls back to U
    // itself.
    CEq* M = U->m_Type == EQ_BOX ? U : (U->m_Child ? U->m_Child : U);
    // A gap of 12 over a baseline of 9 adds 3, while a baseline of 15 adds 0, so a tall first line
    // is not pulled up into the arrow.
    double y = A->m_Rect.bottom - lastY(e.m_RightArrowGlyph) * s +
               std::max<long>(0, lay.rsp(kLongArrowUnderGap, p51) - M->m_Baseline);
    moveY(U, CEqLayout::nearest(y));
}

void CEqLayout::eq_fix_longarrow_under_over_box(CEq* t) {
    CEq *U = slot(t, 0), *O = slot(t, 1), *A = slot(t, 2);
    if (!U || !O || !A) return;
    load_font_pts(t);
    float p = level_pts(t->m_Size);
    double s = headScale(*this, m_Eqn, t);
    // Boxes 40 and 60 wide with an extension of 8 ask for a length of 76.
    sizeArrow(*this, t, A, static_cast<long>(2 * rsp(kLongArrowExtension, p) + std::max(wid(U), wid(O))));
    arrowUnderOver(*this, m_Eqn, t, O, A, s);
    moveX(O, (wid(A) - wid(O)) / 2);
    moveX(U, (wid(A) - wid(U)) / 2);
    // Must follow arrowUnderOver, because it reads the arrow's bottom edge after that move.
    underBelowArrow(*this, m_Eqn, U, A, s, level_pts(O->m_Size));
    longArrowBaseline(*this, t, A);
}

void CEqLayout::eq_fix_longarrow_under_box(CEq* t) {
    CEq *U = slot(t, 0), *A = slot(t, 1);
    if (!U || !A) return;
    load_font_pts(t);
    float p = level_pts(t->m_Size);
    double s = headScale(*this, m_Eqn, t);
    sizeArrow(*this, t, A, static_cast<long>(nearest(2.0 * rsp(kLongArrowExtension, p) + wid(U))));
    moveX(U, (wid(A) - wid(U)) / 2);
    underBelowArrow(*this, m_Eqn, U, A, s, level_pts(U->m_Size));
    longArrowBaseline(*this, t, A);
}

// The over box keeps its height and the arrow moves below it. The box is slot 0 here, but slot 1
// in the two-box kind.
void CEqLayout::eq_fix_longarrow_over_box(CEq* t) {
    CEq *O = slot(t, 0), *A = slot(t, 1);
    if (!O || !A) return;
    load_font_pts(t);
    float p = level_pts(t->m_Size);
    double s = headScale(*this, m_Eqn, t);
    sizeArrow(*this, t, A, static_cast<long>(nearest(2.0 * rsp(kLongArrowExtension, p) + wid(O))));
    arrowUnderOver(*this, m_Eqn, t, O, A, s);
    moveX(O, (wid(A) - wid(O)) / 2);
    longArrowBaseline(*this, t, A);
}

// Steps shared by the over, under and center arrows: length, centring, the
// head-side offset and (not for the under arrow) the italic end.
static void placeArrowOverBase(CEqLayout& lay, CEqn& e, CEq* t, CEq* B, CEq* A, bool italicEnd) {
    // The font at the size it is seen, for the centred alignment.
    lay.eq_get_font_info(t);
    float p = lay.level_pts(t->m_Size);
    long g70 = lay.rsp(kArrowMinLength, p), g72 = lay.rsp(kArrowHeadExtension, p),
         g86 = lay.rsp(kArrowTailExtension, p);
    long r = e.m_ViewRate / 100;
    long wB = wid(B);
    Group grp = groupOf(t->m_SubType, A->m_SubType);
    long h = g72, tl = g86;
    if (grp == kTwo) {
        // With r 100, h 10 and a base of 30, h becomes 35 and the length 2 * 35 + 30 = 100.
        if (2 * h + wB < r) h += (r - 2 * h - wB) / 2;
        sizeArrow(lay, t, A, std::max(g70, 2 * h + wB));
    } else {
        if (h + tl + wB < r) {
            // Both ends grow equally, so the head and tail difference used for the offset below
            // survives.
            long grow = (r - h - tl - wB) / 2;
            h += grow;
            tl += grow;
        }
        sizeArrow(lay, t, A, std::max(g70, h + tl + wB));
    }
    long wA = wid(A);
    if (wB < wA)
        moveX(B, (wA - wB) / 2);
    else
        moveX(A, (wB - wA) / 2);

    unsigned sh = A->m_SubType;
    if (h != tl && sh != 31 && sh >= 29 && sh <= 54) {
        // Centring splits h + tl evenly. With head 20 and tail 10 each side has 15, and a shift of
        // 5 makes them 20 and 10.
        long f = (h - tl) / 2;
        if (sh == 29 || sh == 51 || sh == 52) {
            // When the base sticks out on the left, the arrow moves instead, which gives the same
            // relative shift.
            if (B->m_Rect.left < A->m_Rect.left) {
                moveX(A, -f);
                // The arrow has passed the base's left edge, so both go right by the overhang.
                // With the base at 0, the arrow at 2 and f 5, the arrow reaches -3, then ends at 0
                // with the base at 3.
                if (A->m_Rect.left < B->m_Rect.left) {
                    long d = B->m_Rect.left - A->m_Rect.left;
                    A->m_Rect.left = B->m_Rect.left;
                    A->m_Rect.right += static_cast<int32_t>(d);
                    moveX(B, d);
                }
            } else {
                moveX(B, f);
            }
        } else if (sh == 30 || sh == 53 || sh == 54) {
            if (B->m_Rect.left < A->m_Rect.left) {
                moveX(A, f);
            } else {
                moveX(B, -f);
                // The mirror case: a base at 3 over an arrow at 0 with f 5 reaches -2, so both
                // move right by 2.
                if (B->m_Rect.left < A->m_Rect.left) {
                    long d = A->m_Rect.left - B->m_Rect.left;
                    moveX(A, d);
                    moveX(B, d);
                }
            }
        }
    }
    if (italicEnd && B->m_Child) {
        CEq* last = CEqn::eq_get_end_node(B->m_Child);
        if (last && last->m_Type == EQ_CHAR) {
            std::string name = lay.font_name(last);
            short face = lay.font_face(last);
            // Either the character's own face or the one derived from its font name can carry the
            // italic bit.
            if ((face & 2) || (metrics().faceFromFontName(name) & 2)) {
                // Only the right edge grows, after centring, so the base stays put; the frame is
                // then reset to match the new width.
                A->m_Rect.right += static_cast<int32_t>(lay.rsp(kArrowItalicExtra, p));
                setRect(A->m_Frame, 0, 0, wid(A), hgt(A));
            }
        }
    }
}

static void arrowTemplateBaseline(CEqLayout& lay, CEq* t, CEq* B) {
    lay.fix_frame(t);
    // The base supplies the natural baseline, so this must run after the base's final vertical
    // move.
    t->m_Baseline = alignedBaseline(t, B, t, t->m_Rect, B->m_Baseline + B->m_Rect.top);
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_overarrow(CEq* t) {
    CEq *B = slot(t, 0), *A = slot(t, 1);
    if (!B || !A) return;
    placeArrowOverBase(*this, m_Eqn, t, B, A, true);
    float p = level_pts(t->m_Size);
    long g48 = rsp(kOverArrowRise, p), g36 = rsp(kUpperDecorationInkGap, p);
    float p125 = sp(kStackGap, p);
    long y;
    double mv;
    // A bar or arrow already over the base is cleared by the stack gap instead of the rise; a
    // stack gap of 0 turns this off.
    if (p125 > 0 && is_over_bar_or_arrow_inside(B, y))
        mv = std::max<double>(A->m_Baseline + p125 - y, A->m_Baseline + g36 - B->m_Frame.top);
    else
        mv = std::max<double>(A->m_Baseline + g48 - B->m_Baseline, A->m_Baseline + g36 - B->m_Frame.top);
    // The base moves down, not the arrow. With arrow baseline 10, rise 30, base baseline 25, ink
    // gap 4 and frame top 2, the move is max(15, 12) = 15.
    moveY(B, nearest(mv));
    arrowTemplateBaseline(*this, t, B);
}

void CEqLayout::eq_fix_underarrow(CEq* t) {
    CEq *B = slot(t, 0), *A = slot(t, 1);
    if (!B || !A) return;
    placeArrowOverBase(*this, m_Eqn, t, B, A, false);
    float p = level_pts(t->m_Size);
    long g49 = rsp(kUnderArrowDrop, p), g124 = rsp(kLowerDecorationInkGap, p);
    float p125 = sp(kStackGap, p);
    long y;
    double mv;
    // The drop from the base's baseline applies in both branches; an inner bar or arrow only
    // replaces the frame's bottom as the second limit.
    if (p125 > 0 && is_under_bar_or_arrow_inside(B, y))
        mv = std::max<double>(g49 + B->m_Baseline - A->m_Baseline, y + p125 - A->m_Baseline);
    else
        mv = std::max<double>(g49 + B->m_Baseline - A->m_Baseline, g124 + B->m_Frame.bottom - A->m_Baseline);
    moveY(A, nearest(mv));
    arrowTemplateBaseline(*this, t, B);
}

void CEqLayout::eq_fix_centerarrow(CEq* t) {
    CEq *B = slot(t, 0), *A = slot(t, 1);
    if (!B || !A) return;
    placeArrowOverBase(*this, m_Eqn, t, B, A, true);
    float p = level_pts(t->m_Size);
    moveY(A, nearest((B->m_Rect.top + B->m_Rect.bottom) / 2.0 - A->m_Baseline) - rsp(kCenterArrowRaise, p));
    // An arrow raised above the top edge, say to -4, brings the base down with it by 4, so their
    // relative position holds.
    if (A->m_Rect.top < 0) {
        long d = -A->m_Rect.top;
        moveY(A, d);
        moveY(B, d);
    }
    arrowTemplateBaseline(*this, t, B);
}

// Upper and lower horizontal templates: a body with a horizontal stretchy
// shape (brace, bracket, parenthesis, line, arc, bracket line) and a label.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

// The height of the arrow-headed shapes: room for the head, 1.5 head widths.
static void arrowHeadHeight(CEqLayout& lay, CEqn& e, CEq* V, float p) {
    const GLYPH& g = e.m_RightArrowGlyph;
    double full = lay.full_size();
    // Converts glyph outline units to layout units. A missing ratio or full size gives a scale of
    // 0, and the height then stays as the sizer left it.
    double s = (g.m_Ratio != 0 && full > 0) ? lay.px(p) / (full * g.m_Ratio) : 0.0;
    long dx = (g.m_Points && g.m_PointCount > 0) ? std::labs(g.m_Points[g.m_PointCount - 1].x - g.m_Points[0].x) : 0;
    // The horizontal distance between the first and last outline points is added to the head's
    // room. With a scale of 0.01, a distance of 100 and a width of 400 the result is 1 + 6 = 7.
    long M = CEqLayout::nearest(dx * s + g.m_Width * s * 1.5);
    V->m_Rect.bottom = static_cast<int32_t>(std::max<long>(hgt(V), M) + V->m_Rect.top);
    V->m_Frame = V->m_Rect;
}

// Gives the shape its height and its baseline; fixHorizontal sets the final length later. The
// baseline is the reference for the distance to the body. When a brace, bracket or parenthesis is
// used on the side opposite to its kind, its baseline moves to the edge facing the body: the
// bottom edge above it, the top edge below it.
static void sizeHorizontalShape(CEqLayout& lay, CEqn& e, CEq* V, CEq* B, bool above, long th, float p) {
    const float one = lay.px(1);
    auto blBottom = [&] { V->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(V->m_Frame.bottom)); };
    auto blTop = [&] { V->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(V->m_Frame.top)); };
    unsigned k = V->m_SubType;
    switch (k) {
    case EQV_OVERBRACE:
        lay.eq_size_variable_overbrace(V, B);
        if (!above) blTop();
        break;
    case EQV_UNDERBRACE:
        lay.eq_size_variable_underbrace(V, B);
        if (above) blBottom();
        break;
    case EQV_OVERBRACKET:
        lay.eq_size_variable_overbracket(V, B);
        if (!above) blTop();
        break;
    case EQV_UNDERBRACKET:
        lay.eq_size_variable_underbracket(V, B);
        if (above) blBottom();
        break;
    case EQV_OVERPAREN:
        lay.eq_size_variable_overparen(V, B);
        if (!above) blTop();
        break;
    case EQV_UNDERPAREN:
        lay.eq_size_variable_underparen(V, B);
        if (above) blBottom();
        break;
    case EQV_HLINE:
        setRect(V->m_Rect, 0, 0, 0, th);
        V->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(th * 0.5));
        break;
    case EQV_HDOUBLE_LINE:
        setRect(V->m_Rect, 0, 0, 0, CEqLayout::nearest(one + 2 * th));
        // The baseline is the middle of the stroke nearest the body. With a thickness of 2 and a
        // pixel of 1 the height is 5, and the baseline is 4 above the body or 1 below it.
        V->m_Baseline =
            static_cast<int32_t>(above ? CEqLayout::nearest(th + one + th * 0.5) : CEqLayout::nearest(th * 0.5));
        break;
    case EQV_HTRIPLE_LINE:
        setRect(V->m_Rect, 0, 0, 0, CEqLayout::nearest(one + th + th + one + th));
        V->m_Baseline = static_cast<int32_t>(above ? CEqLayout::nearest(one + 2 * th + one + th * 0.5)
                                                   : CEqLayout::nearest(th * 0.5));
        break;
    case EQV_UNDERARC:
    case EQV_OVERARC:
        // Both arc kinds are sized by the side they stand on, not by their own subtype.
        if (above) {
            lay.eq_size_variable_overparen(V, B);
            blBottom();
        } else {
            lay.eq_size_variable_underparen(V, B);
            blTop();
        }
        break;
    default:
        // Arrow-like shapes borrow a brace sizer for the side and then get room for the head; any
        // remaining kind falls back to a bracket.
        if (k >= EQV_RUP_ARROW && k <= EQV_OVER_BRACKETLINE) {
            if (above)
                lay.eq_size_variable_overbrace(V, B);
            else
                lay.eq_size_variable_underbrace(V, B);
            arrowHeadHeight(lay, e, V, p);
        } else if (above) {
            lay.eq_size_variable_overbracket(V, B);
        } else {
            lay.eq_size_variable_underbracket(V, B);
        }
        if (above)
            blBottom();
        else
            blTop();
        // The thickness is stored again after the borrowed sizer has run.
        V->m_Code = static_cast<uint32_t>(th);
        break;
    }
}

// Lays out the body in slot 0, the label in slot 1 and the stretchy shape in slot 2. Horizontal
// placement is finished before vertical placement. Above the body the order downwards is label,
// shape, body; below it is body, shape, label.
static void fixHorizontal(CEqLayout& lay, CEqn& e, CEq* t, bool above) {
    CEq *B = slot(t, 0), *S = slot(t, 1), *V = slot(t, 2);
    if (!B || !S || !V) return;
    float p = lay.level_pts(t->m_Size);
    long a_bl = lay.rsp(above ? kUpperDecorationRise : kLowerDecorationDrop, p);
    long a_ink = lay.rsp(above ? kUpperDecorationInkGap : kLowerDecorationInkGap, p);
    long P1 = e.m_ViewRate / 100;
    long hmin = std::max(P1, lay.rsp(kDecorationMinLength, p));
    long L = lay.rsp(kDecorationLeftOverhang, p), R = lay.rsp(kDecorationRightOverhang, p);
    V->m_Flags &= ~EQF_OTF_FULLNAME;
    // The square-dotted line is doubled before the bold extra and the rounding, so both act on the
    // doubled value.
    float tt = lay.sp(kDecorationStroke, p) * (V->m_SubType == EQV_SQUAREDOTTED_LINE ? 2.0f : 1.0f);
    long th = (lay.font_face(V) & 1) ? CEqLayout::nearest(tt * (1.0f + lay.raw(kBoldExtraStroke) / 100.0f))
                                     : CEqLayout::nearest(tt);
    th = std::max<long>(th, 1);
    V->m_Code = static_cast<uint32_t>(th);
    // The font at the size it is seen, for the centred alignment.
    lay.eq_get_font_info(t);
    sizeHorizontalShape(lay, e, V, B, above, th, p);

    long wB = wid(B);
    if (L + R + wB < hmin) {
        // The difference is negative here, so subtracting it lengthens both overhangs equally. A
        // body of 4 with overhangs of 2 and a minimum of 20 ends with overhangs of 8.
        long d = (L + R + wB - hmin) / 2;
        L -= d;
        R -= d;
    }
    // A body that is just one stacked template gets a shape of exactly its own width, since adding
    // overhangs again would lengthen each further level.
    CEq* fc = B->m_Child;
    bool nested = fc && fc->m_Type == EQ_TEMPLATE && !fc->m_Next &&
                  (fc->m_SubType == EQTEMP_UPPER_HORIZONTAL || fc->m_SubType == EQTEMP_LOWER_HORIZONTAL ||
                   fc->m_SubType == EQTEMP_UNDER || fc->m_SubType == EQTEMP_OVER);
    V->m_Rect.right = static_cast<int32_t>(nested ? V->m_Rect.left + wB : V->m_Rect.left + std::max(L + R + wB, hmin));
    if (t->m_TempParam != 0) {
        V->m_Rect.right = static_cast<int32_t>(V->m_Rect.right +
                                               CEqLayout::nearest(t->m_TempParam * lay.sp(kDecorationAdjustStep, p)));
        // An adjustment cannot shrink the shape below half the minimum: with a minimum of 20,
        // lengths of 8 and 10 both end at 10.
        if (V->m_Rect.right - V->m_Rect.left <= hmin / 2)
            V->m_Rect.right = static_cast<int32_t>(V->m_Rect.left + hmin / 2);
    }
    long wS = wid(S);
    if (wB > wS) {
        moveX(S, (wB - wS) / 2);
    } else {
        moveX(B, (wS - wB) / 2);
        moveX(V, (wS - wB) / 2);
    }
    // A shape longer than the body gives a negative shift and sticks out equally at both ends.
    moveX(V, (wB - wid(V)) / 2);
    // Uneven overhangs need half their difference more. With 6 on the left and 2 on the right,
    // centring gives -4 and this adds -2, which restores the 6.
    if (!nested && L != R) moveX(V, -((L - R) / 2));
    // An overhang may cross the left border, so all three parts shift right together and keep
    // their relative positions.
    if (V->m_Rect.left < 0) {
        long d = -V->m_Rect.left;
        moveX(B, d);
        moveX(V, d);
        moveX(S, d);
    }
    if (above && B->m_Child) {
        CEq* last = CEqn::eq_get_end_node(B->m_Child);
        if (last && last->m_Type == EQ_CHAR) {
            std::string name = lay.font_name(last);
            short face = lay.font_face(last);
            // Either the node's face or the font's name can mark the last character as italic.
            // Only the right edge grows, after centring, so the shape leans towards the overhang.
            if ((face & 2) || (metrics().faceFromFontName(name) & 2))
                V->m_Rect.right += static_cast<int32_t>(lay.rsp(kDecorationItalicExtra, p));
        }
    }
    long r125 = lay.rsp(kStackGap, p);
    long o;
    if (above) {
        moveY(V, S->m_Rect.top + S->m_Frame.bottom + P1);
        // Two distances compete, baseline to baseline and ink to ink, and the larger shift is used
        // so that neither gap is undercut.
        long first = V->m_Rect.top + V->m_Baseline + a_bl - B->m_Rect.top - B->m_Baseline;
        long second;
        // When a bar or arrow already lies inside the body, the stacking gap replaces the ink gap.
        // The value in o is read only after the query has answered true.
        if (r125 > 0 && lay.is_over_bar_or_arrow_inside(B, o))
            second = V->m_Rect.top + V->m_Baseline + r125 - o;
        else
            second = a_ink + V->m_Rect.top - B->m_Rect.top + V->m_Frame.bottom - B->m_Frame.top;
        moveY(B, std::max(first, second));
    } else {
        long first = a_bl + B->m_Rect.top + B->m_Baseline - (V->m_Rect.top + V->m_Baseline);
        long second;
        if (r125 > 0 && lay.is_under_bar_or_arrow_inside(B, o))
            second = o + r125 - V->m_Baseline;
        else
            second = a_ink + B->m_Rect.top + B->m_Frame.bottom - (V->m_Rect.top + V->m_Baseline);
        // Below the body it is the shape that moves, and the label must follow because its
        // position depends on the shape's new bottom.
        moveY(V, std::max(first, second));
        moveY(S, P1 + V->m_Rect.bottom - S->m_Rect.top - S->m_Frame.top);
    }
    lay.fix_frame(t);
    switch (t->m_TempAlign) {
    case EQALIGN_TEMPLATE_BOTTOM: {
        long bb = above ? CEqn::eq_get_bottom_baseline(B, B->m_Size)
                        : (B->m_Child ? CEqn::eq_get_bottom_baseline(B->m_Child, B->m_Size) : 0);
        t->m_Baseline = static_cast<int32_t>(std::max<long>(B->m_Baseline, bb) + t->m_Rect.top);
        break;
    }
    case EQALIGN_TEMPLATE_CENTRE: {
        // Centres a text line on the whole template: for a height of 40 from 0, an ascent of 12
        // and a descent of 4, the baseline is 20 + 12 - 8 = 24.
        long a = ci_ascent(t), d = ci_descent(t);
        t->m_Baseline = static_cast<int32_t>((t->m_Rect.bottom + t->m_Rect.top) / 2 + a - (a + d) / 2);
        break;
    }
    // By default the body's own baseline counts, so label and shape do not move it off the line.
    default: t->m_Baseline = B->m_Baseline + B->m_Rect.top; break;
    }
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_upper_horizontal(CEq* t) { fixHorizontal(*this, m_Eqn, t, true); }
void CEqLayout::eq_fix_lower_horizontal(CEq* t) { fixHorizontal(*this, m_Eqn, t, false); }

// Under and over boxes (a content with a stretchy decoration below or above
// it) and the wide hat.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

// The least length of a decoration and its overhangs at the left and right
// of its content.
static void decorationReach(CEqLayout& lay, float size, long& wmin, long& oL, long& oR) {
    const long step = lay.step();
    // A minimum length that rounds to less than one layout step is replaced by the step.
    wmin = lay.rsp(kDecorationMinLength, size) >= step ? lay.rsp(kDecorationMinLength, size) : step;
    oL = lay.rsp(kDecorationLeftOverhang, size);
    oR = lay.rsp(kDecorationRightOverhang, size);
}

// The thickness of a decoration's strokes, in whole pixels: doubled for a
// dotted line of squares, thicker in a bold face.
static double decorationStroke(CEqLayout& lay, CEq* v, float size) {
    // The doubling comes before the rounding, so a 0.7 pixel stroke gives 1.4 and then 1 for
    // dotted squares.
    double tt = lay.sp(kDecorationStroke, size) * (v->m_SubType == EQV_SQUAREDOTTED_LINE ? 2.0 : 1.0);
    // The bold extra is a percentage: with 50, a stroke of 1.4 becomes 2.1 and rounds to 2, where
    // the plain face gives 1.
    if (lay.font_face(v) & 1)
        tt = static_cast<double>(CEqLayout::nearest(tt * (lay.raw(kBoldExtraStroke) / 100.0 + 1)));
    else
        tt = static_cast<double>(CEqLayout::nearest(tt));
    // A stroke that rounds to 0 is still drawn one pixel thick.
    return std::max(tt, 1.0);
}

// Sizes the decoration `v` for its content `c` by its kind (braces,
// brackets, parentheses, lines, arcs, arrows) and puts its baseline at the
// edge of its ink that faces the content.
static void sizeDecorationByKind(CEqLayout& lay, CEqn& e, CEq* c, CEq* v, bool over, double tt, float size) {
    const float one = lay.px(1);
    auto blInkTop = [&] { v->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(v->m_Frame.top)); };
    auto blInkBottom = [&] { v->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(v->m_Frame.bottom)); };
    // Raises the box to the height an arrowhead needs, taken from the right arrow's outline: the
    // distance in x between its first and last points plus one and a half stroke widths, all
    // scaled by f. With f 0.5, a distance of 20 and a width of 4 this is 10 + 3 = 13. The height
    // is only ever raised, and the ink is then set equal to the box.
    auto arrowHeight = [&] {
        const GLYPH& g = e.m_RightArrowGlyph;
        double full = lay.full_size();
        // A zero ratio or a full size that is not positive gives a scale of 0, so M is 0 and the
        // height stays as the sizing call left it.
        double f = (full > 0 && g.m_Ratio != 0) ? lay.px(size) / (full * g.m_Ratio) : 0.0;
        long dx = (g.m_Points && g.m_PointCount > 0) ? g.m_Points[g.m_PointCount - 1].x - g.m_Points[0].x : 0;
        long M = CEqLayout::nearest(std::fabs(dx * f) + g.m_Width * f * 1.5);
        v->m_Rect.bottom = static_cast<int32_t>(std::max<long>(hgt(v), M) + v->m_Rect.top);
        v->m_Frame = v->m_Rect;
    };
    const unsigned k = v->m_SubType;
    switch (k) {
    case EQV_OVERBRACE:
        // A shape used on its own side keeps the baseline its sizing call leaves. Used on the
        // other side, its baseline moves to the ink edge that faces the content: the top when it
        // lies below, the bottom when it lies above. The brackets and parentheses follow the same
        // rule.
        lay.eq_size_variable_overbrace(v, c);
        if (!over) blInkTop();
        break;
    case EQV_UNDERBRACE:
        lay.eq_size_variable_underbrace(v, c);
        if (over) blInkBottom();
        break;
    case EQV_OVERBRACKET:
        lay.eq_size_variable_overbracket(v, c);
        if (!over) blInkTop();
        break;
    case EQV_UNDERBRACKET:
        lay.eq_size_variable_underbracket(v, c);
        if (over) blInkBottom();
        break;
    case EQV_OVERPAREN:
        lay.eq_size_variable_overparen(v, c);
        if (!over) blInkTop();
        break;
    case EQV_UNDERPAREN:
        lay.eq_size_variable_underparen(v, c);
        if (over) blInkBottom();
        break;
    case EQV_HLINE:
        // Lines get only a height here; spanDecoration sets the right edge later.
        setRect(v->m_Rect, 0, 0, 0, static_cast<long>(tt));
        v->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(CEqLayout::nearest(tt * 0.5)));
        break;
    case EQV_HDOUBLE_LINE:
        setRect(v->m_Rect, 0, 0, 0, CEqLayout::nearest(one + 2 * tt));
        // The baseline is the middle of the line nearest the content. With tt 2 and a gap of 1 the
        // box is 5 high, and the baseline is 4 above the content and 1 below it.
        v->m_Baseline = static_cast<int32_t>(over ? CEqLayout::nearest(tt + one + CEqLayout::nearest(tt * 0.5))
                                                  : CEqLayout::nearest(tt * 0.5));
        break;
    case EQV_HTRIPLE_LINE:
        setRect(v->m_Rect, 0, 0, 0, CEqLayout::nearest(one + 2 * tt + one + tt));
        // Again the middle of the nearest line: with tt 2 and gaps of 1 the height is 8, and the
        // baseline is 7 above the content and 1 below it.
        v->m_Baseline = static_cast<int32_t>(over ? CEqLayout::nearest(2 * one + 2 * tt + CEqLayout::nearest(tt * 0.5))
                                                  : CEqLayout::nearest(tt * 0.5));
        break;
    case EQV_OVERTILDE:
    case EQV_OVERHAT:
        if (over) {
            if (k == EQV_OVERTILDE)
                lay.eq_size_variable_overtilde(v, c);
            else
                lay.eq_size_variable_overhat(v, c);
            break;
        }
        // Below the content, a hat or tilde takes its box from the under-bracket.
        lay.eq_size_variable_underbracket(v, c);
        blInkTop();
        // The thickness is written again after the sizing call, so it stands whatever that call
        // stored in m_Code.
        v->m_Code = static_cast<uint32_t>(tt);
        break;
    case EQV_UNDERARC:
    case EQV_OVERARC:
        // For arcs the side alone picks the shape, whichever of the two arc kinds is set.
        if (over) {
            lay.eq_size_variable_overparen(v, c);
            blInkBottom();
        } else {
            lay.eq_size_variable_underparen(v, c);
            blInkTop();
        }
        break;
    default:
        // This test relies on the enum order: each kind numbered between these two is sized as an
        // arrow.
        if (k >= EQV_RUP_ARROW && k <= EQV_OVER_BRACKETLINE) {
            if (over)
                lay.eq_size_variable_overbrace(v, c);
            else
                lay.eq_size_variable_underbrace(v, c);
            arrowHeight();
        } else if (over) {
            lay.eq_size_variable_overbracket(v, c);
        } else {
            lay.eq_size_variable_underbracket(v, c);
        }
        // This must follow arrowHeight, which replaces the frame whose edges are read here.
        if (over)
            blInkBottom();
        else
            blInkTop();
        v->m_Code = static_cast<uint32_t>(tt);
        break;
    }
}

// The decoration's width: its content's with the overhangs (a nested
// decoration's exactly), widened by the template's adjustment, centred over
// its content and, above an italic last character, longer at the right.
static void spanDecoration(CEqLayout& lay, const CEq* t, CEq* c, CEq* v, bool over, float size, long wmin, long oL,
                           long oR) {
    CEq* only = c->m_Child;
    // When the content is nothing but another decorated template, the new decoration takes exactly
    // its width, so stacked decorations do not grow by the overhangs at each level.
    bool nested = only && !only->m_Next && only->m_Type == EQ_TEMPLATE &&
                  (only->m_SubType == EQTEMP_UPPER_HORIZONTAL || only->m_SubType == EQTEMP_LOWER_HORIZONTAL ||
                   only->m_SubType == EQTEMP_UNDER || only->m_SubType == EQTEMP_OVER);
    const long wc = wid(c);
    // With overhangs of 4 and 2 and a wmin of 10, a content 40 wide gives 46, and one 3 wide gives
    // 9, raised to 10.
    v->m_Rect.right =
        static_cast<int32_t>(nested ? v->m_Rect.left + wc : v->m_Rect.left + std::max(wmin, oL + oR + wc));
    if (t->m_TempParam != 0) {
        v->m_Rect.right = static_cast<int32_t>(
            v->m_Rect.right + CEqLayout::nearest(t->m_TempParam * lay.sp(kDecorationAdjustStep, size)));
        // The adjustment cannot shrink the decoration below half the minimum length: with wmin 10,
        // a width of 4 is put back to 5.
        if (v->m_Rect.right - v->m_Rect.left <= wmin * 0.5)
            v->m_Rect.right = static_cast<int32_t>(v->m_Rect.left + wmin * 0.5);
    }
    moveX(v, (wc - wid(v)) / 2);
    // Centring splits the overhangs evenly, so unequal ones need a further shift. For a content 40
    // wide and a decoration 46 wide, centring gives -3; overhangs of 4 and 2 add -1, leaving 4 at
    // the left and 2 at the right.
    if (!nested && oL != oR) moveX(v, -((oL - oR) / 2));
    // Both parts move by the same distance, which keeps their offset while the decoration takes
    // the content's former left edge.
    if (v->m_Rect.left < c->m_Rect.left) {
        long d = c->m_Rect.left - v->m_Rect.left;
        moveX(v, d);
        moveX(c, d);
    }
    // The extra length is added after centring, so it extends the right end only. The italic bit
    // may come from the node's face or from its font name.
    if (over && c->m_Child) {
        CEq* last = CEqn::eq_get_end_node(c->m_Child);
        if (last && last->m_Type == EQ_CHAR) {
            std::string name = lay.font_name(last);
            short face = lay.font_face(last);
            if ((face & 2) || (metrics().faceFromFontName(name) & 2))
                v->m_Rect.right += static_cast<int32_t>(lay.rsp(kDecorationItalicExtra, size));
        }
    }
    // The ink becomes the whole box, in the box's own coordinates, so this has to wait for the
    // final width.
    setRect(v->m_Frame, 0, 0, wid(v), hgt(v));
}

// Stacks the decoration below its content (the decoration moved down) or
// above it (the content moved down), clear of any bar or arrow inside.
static void stackDecoration(CEqLayout& lay, CEq* c, CEq* v, bool over, float size) {
    long y;
    if (!over) {
        float p125 = lay.sp(kStackGap, size);
        long r34 = lay.rsp(kLowerDecorationDrop, size), r124 = std::max<long>(0, lay.rsp(kLowerDecorationInkGap, size));
        // Of two demands the larger move wins: baseline to baseline, and decoration to ink or to
        // the inner bar at y. With r34 6, r124 3, content baseline 20, ink bottom 26 and
        // decoration baseline 1, the moves are 25 and 28; 28 puts the decoration's baseline at 29,
        // 3 below the ink.
        double mv;
        if (p125 > 0 && lay.is_under_bar_or_arrow_inside(c, y))
            mv = std::max<double>(y + p125 - v->m_Baseline, r34 - v->m_Baseline + c->m_Baseline);
        else
            mv = std::max<double>(r34 + c->m_Baseline - v->m_Baseline, r124 - v->m_Baseline + c->m_Frame.bottom);
        moveY(v, CEqLayout::nearest(mv));
    } else {
        long r125 = lay.rsp(kStackGap, size), r33 = lay.rsp(kUpperDecorationRise, size),
             r36 = std::max<long>(0, lay.rsp(kUpperDecorationInkGap, size));
        // The mirror case moves the content: with decoration baseline 5, r33 18, content baseline
        // 20, r36 2 and ink top 1, the moves are 3 and 6, and 6 leaves the ink 2 below the
        // decoration's baseline.
        double mv;
        if (r125 > 0 && lay.is_over_bar_or_arrow_inside(c, y))
            mv = std::max<double>(v->m_Baseline + r125 - y, v->m_Baseline + r33 - c->m_Baseline);
        else
            mv = std::max<double>(v->m_Baseline + r33 - c->m_Baseline, v->m_Baseline + r36 - c->m_Frame.top);
        moveY(c, CEqLayout::nearest(mv));
    }
}

static void fixDecoration(CEqLayout& lay, CEqn& e, CEq* t, bool over) {
    // A template of the wrong kind is refused by throwing a plain uint32_t, so a handler for
    // std::exception will not catch it.
    if (t->m_SubType != (over ? 46u : 45u)) throw static_cast<uint32_t>(0x61737274);
    CEq *c = slot(t, 0), *v = slot(t, 1);
    if (!c || !v) return;
    const float size = lay.level_pts(t->m_Size);
    v->m_Flags &= ~EQF_OTF_FULLNAME;
    const double tt = decorationStroke(lay, v, size);
    // For a decoration m_Code carries the stroke thickness in pixels, not a character.
    v->m_Code = static_cast<uint32_t>(tt);
    long wmin, oL, oR;
    decorationReach(lay, size, wmin, oL, oR);
    // The font at the size it is seen, for the centred alignment.
    lay.eq_get_font_info(t);
    // The order matters: sizing sets the height and baseline, spanning then replaces the frame,
    // and stacking needs the baseline and the content's ink.
    sizeDecorationByKind(lay, e, c, v, over, tt, size);
    spanDecoration(lay, t, c, v, over, size, wmin, oL, oR);
    stackDecoration(lay, c, v, over, size);
    lay.fix_frame(t);
    // The natural baseline is the content's own, in the template's coordinates: a content moved
    // down 6 with its baseline at 20 gives 26.
    t->m_Baseline = alignedBaseline(t, c, t, t->m_Rect, c->m_Rect.top + c->m_Baseline);
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_under(CEq* t) {
    if (!t) return;
    fixDecoration(*this, m_Eqn, t, false);
}

void CEqLayout::eq_fix_over(CEq* t) {
    if (!t) return;
    fixDecoration(*this, m_Eqn, t, true);
}

void CEqLayout::eq_fix_wide(CEq* t) {
    CEq *c = slot(t, 0), *s = slot(t, 1);
    if (!c || !s) return;
    float size = level_pts(t->m_Size);
    double a = sp(kUpperDecorationRise, size), d = sp(kUpperDecorationInkGap, size);
    // The hat or tilde spans its content as an over-decoration does.
    long wmin, oL, oR;
    decorationReach(*this, size, wmin, oL, oR);
    // Unlike spanDecoration, this makes no exception for a nested decoration and applies no
    // template adjustment.
    eq_size_wide_symbol(s, std::max(wmin, oL + oR + wid(c)));
    moveX(s, (wid(c) - wid(s)) / 2);
    if (oL != oR) moveX(s, -((oL - oR) / 2));
    if (s->m_Rect.left < c->m_Rect.left) {
        const long dx = c->m_Rect.left - s->m_Rect.left;
        moveX(s, dx);
        moveX(c, dx);
    }
    double m1 = s->m_Baseline + a - c->m_Baseline, m2 = s->m_Frame.bottom + d - c->m_Frame.top;
    // The gaps are kept fractional and the cast drops the fraction of the larger move, so 6.7
    // moves the content by 6.
    moveY(c, static_cast<long>(m1 > m2 ? m1 : m2));
    fix_frame(t);
    t->m_Baseline = static_cast<int32_t>(nearest(static_cast<double>(c->m_Rect.top + c->m_Baseline)));
    fix_rect(t);
}

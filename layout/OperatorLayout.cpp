// Under and over scripts, large operators with scripts or limits, predefined
// large operators with their operand, and integrals.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

long ctr(CEq* n) { return n->eq_get_center(); }

// Puts the scripts of a large operator (either may be null) beside it: the
// superscript centred one pixel below supTop but not below the operator's
// centre less a pixel, the subscript's baseline one pixel below the
// operator's ink but its top not above the operator's centre plus a pixel.
// When the superscript then sticks out above, everything (main, when given,
// included) moves down by as much.
void placeOpScripts(CEq* main, CEq* op, CEq* sub, CEq* sup, float one, long supTop) {
    // Example: supTop 0, one 1 and a 12-high superscript centred at 6 give a move of -5, so it
    // spans -5 to 7. With the operator's centre at 20 the limit for its bottom is 19, so v is 12
    // and the second move is skipped.
    if (sup) {
        moveY(sup, static_cast<long>(supTop + one - ctr(sup)));
        float v = ctr(op) - one - sup->m_Rect.bottom;
        if (v <= 0) moveY(sup, static_cast<long>(v));
    }
    if (sub) {
        moveY(sub, static_cast<long>(op->m_Rect.top + op->m_Frame.bottom + one - sub->m_Baseline));
        float v = ctr(op) + one - sub->m_Rect.top;
        if (v >= 0) moveY(sub, static_cast<long>(v));
    }
    // The template's coordinates start at 0, so a negative top is cured by shifting the whole
    // group, which keeps the relations set above. In the example the group goes down by 5.
    if (sup && sup->m_Rect.top < 0) {
        long d = -sup->m_Rect.top;
        for (CEq* n : {main, op, sub, sup})
            if (n) moveY(n, d);
    }
}

// Moves an operator and its limits right so far that no limit starts left of
// the template (sub is the lower limit, sup the upper one or null).
void keepLimitsInside(CEq* op, CEq* sub, CEq* sup) {
    // sub is dereferenced unchecked, so the caller must have a lower limit. The main box is not
    // moved here, which is why it is placed only afterwards, from the operator's final right edge.
    long m = sub->m_Rect.left;
    if (sup) m = std::min<long>(m, sup->m_Rect.left);
    if (m < 0)
        for (CEq* n : {op, sub, sup})
            if (n) moveX(n, -m);
}

// Stacks limits over and under a main slot (under or over may be null).
void stackLimits(CEqLayout& lay, CEq* t, CEq* main, CEq* under, CEq* over) {
    // The distances scale with the main slot's own size, not with the template's or the limits'.
    float pm = lay.level_pts(main->m_Size);
    long a = lay.rsp(kOverscriptRise, pm), b = lay.rsp(kUnderscriptDrop, pm), c = lay.rsp(kLimitInkGap, pm);
    lay.eq_get_char_info(t);
    if (over) {
        // The upper limit stays where it is and the main slot moves down. d1 sets the distance
        // between the baselines, d2 the gap between the inks, and the larger satisfies both. With
        // a 10, baselines 12 and 20, c 3, the limit's ink ending at 15 and the main ink starting
        // at 4, d1 is 2 and d2 is 14, so main moves 14.
        long d1 = a + over->m_Baseline - main->m_Baseline;
        long d2 = c + over->m_Rect.top + over->m_Frame.bottom - main->m_Rect.top - main->m_Frame.top;
        moveY(main, std::max(d1, d2));
    }
    if (under) {
        // A multibox as lower limit is hung by the baseline of its m_Child, not by that of the
        // whole box. This runs after main has moved down for the upper limit, because both
        // distances start from main's current top.
        long u = (under->m_Type == EQ_MULTIBOX && under->m_Child) ? under->m_Child->m_Baseline : under->m_Baseline;
        long d1 = b + main->m_Rect.top + main->m_Baseline - u;
        long d2 = c + main->m_Rect.top + main->m_Frame.bottom - under->m_Rect.top - under->m_Frame.top;
        moveY(under, std::max(d1, d2));
    }
    if (under && over) {
        // The widest of the three keeps its place and the other two are centred on it, so nothing
        // moves left of its start. Widths of 10 for main, 30 for under and 20 for over move main
        // by 10 and over by 5.
        long w0 = wid(main), w1 = wid(under), w2 = wid(over);
        if (w0 >= w2 && w0 >= w1) {
            moveX(over, (w0 - w2) / 2);
            moveX(under, (w0 - w1) / 2);
        } else if (w2 < w1) {
            moveX(over, (w1 - w2) / 2);
            moveX(main, (w1 - w0) / 2);
        } else {
            moveX(main, (w2 - w0) / 2);
            moveX(under, (w2 - w1) / 2);
        }
    } else {
        // At least one limit must be given, since s is dereferenced without a check.
        CEq* s = under ? under : over;
        if (wid(main) < wid(s))
            moveX(main, (wid(s) - wid(main)) / 2);
        else
            moveX(s, (wid(main) - wid(s)) / 2);
    }
}

} // namespace

// ---- under and over scripts ----

static void fixUnderOver(CEqLayout& lay, CEq* t, CEq* main, CEq* under, CEq* over) {
    stackLimits(lay, t, main, under, over);
    lay.fix_frame(t);
    // The template takes over the baseline of its main slot, so it has to be read after
    // stackLimits has moved that slot down.
    t->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(static_cast<double>(main->m_Rect.top + main->m_Baseline)));
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_under_over_script(CEq* t) {
    CEq *m = slot(t, 0), *u = slot(t, 1), *o = slot(t, 2);
    // With a slot missing the template is left exactly as it was; the other entry points behave
    // the same way.
    if (!m || !u || !o) return;
    fixUnderOver(*this, t, m, u, o);
}
void CEqLayout::eq_fix_under_script(CEq* t) {
    CEq *m = slot(t, 0), *u = slot(t, 1);
    if (!m || !u) return;
    fixUnderOver(*this, t, m, u, nullptr);
}
void CEqLayout::eq_fix_over_script(CEq* t) {
    CEq *m = slot(t, 0), *o = slot(t, 1);
    if (!m || !o) return;
    fixUnderOver(*this, t, m, nullptr, o);
}

// ---- large operators with scripts (24-26) or limits (27-29) ----

static void fixOpScripts(CEqLayout& lay, CEq* t, CEq* op, CEq* sub, CEq* sup) {
    // The ascent and descent of t are read below for the baseline, so its character information is
    // requested first.
    lay.eq_get_char_info(t);
    const long step = lay.step();
    const float one = lay.px(1);
    for (CEq* s : {sub, sup})
        if (s) moveX(s, step + op->m_Rect.right);
    // There is no operand here, hence the null main, and the superscript is placed from the top of
    // the operator's box. The predefined operators and integrals pass the top of the ink instead.
    placeOpScripts(nullptr, op, sub, sup, one, op->m_Rect.top);
    lay.fix_frame(t);
    long a = ci_ascent(t), d = ci_descent(t);
    // Puts the middle of the font's ascent and descent on the middle of the operator. For an
    // operator from 0 to 40 with ascent 12 and descent 4 the baseline is 20 + 12 - 8 = 24, so the
    // text body spans 12 to 28, again centred on 20.
    t->m_Baseline = static_cast<int32_t>((op->m_Rect.bottom + op->m_Rect.top) / 2 + a - (a + d) / 2);
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_op_sub_super(CEq* t) {
    CEq *op = slot(t, 0), *sub = slot(t, 1), *sup = slot(t, 2);
    if (!op || !sub || !sup) return;
    fixOpScripts(*this, t, op, sub, sup);
}
void CEqLayout::eq_fix_op_sub(CEq* t) {
    CEq *op = slot(t, 0), *sub = slot(t, 1);
    if (!op || !sub) return;
    fixOpScripts(*this, t, op, sub, nullptr);
}
void CEqLayout::eq_fix_op_super(CEq* t) {
    CEq *op = slot(t, 0), *sup = slot(t, 1);
    if (!op || !sup) return;
    fixOpScripts(*this, t, op, nullptr, sup);
}

static void fixOpLimits(CEqLayout& lay, CEq* t, CEq* op, CEq* under, CEq* over) {
    stackLimits(lay, t, op, under, over);
    lay.fix_frame(t);
    // The same centring as for scripts, but worked out in doubles and rounded once at the end, so
    // odd sums can give a different pixel. The character information of t was requested inside
    // stackLimits.
    double a = ci_ascent(t), d = ci_descent(t);
    t->m_Baseline =
        static_cast<int32_t>(CEqLayout::nearest((op->m_Rect.bottom + op->m_Rect.top) * 0.5 + (a - (a + d) * 0.5)));
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_op_under_over(CEq* t) {
    CEq *op = slot(t, 0), *u = slot(t, 1), *o = slot(t, 2);
    if (!op || !u || !o) return;
    fixOpLimits(*this, t, op, u, o);
}
void CEqLayout::eq_fix_op_under(CEq* t) {
    CEq *op = slot(t, 0), *u = slot(t, 1);
    if (!op || !u) return;
    fixOpLimits(*this, t, op, u, nullptr);
}
void CEqLayout::eq_fix_op_over(CEq* t) {
    CEq *op = slot(t, 0), *o = slot(t, 1);
    if (!op || !o) return;
    fixOpLimits(*this, t, op, nullptr, o);
}

// ---- predefined large operators (35-39) and integrals (30-34) ----

namespace {

// The parts of one template under names that do not depend on the slot order. A null sub or sup
// means the template has no such part, and the placing functions below test for that.
struct OpSlots {
    CEq* main = nullptr;
    CEq* op = nullptr;
    CEq* sub = nullptr;  // subscript or underscript
    CEq* sup = nullptr;  // superscript or overscript
    bool limits = false; // under/over limits instead of scripts
};

// The slots of a predefined operator or an integral: the main box, then the
// scripts or limits of the kind (the lower one first), then the operator.
// False when one of them is missing.
bool takeOpSlots(CEq* t, unsigned scripts, bool limits, OpSlots& s) {
    s.main = slot(t, 0);
    if (scripts >= 1) s.sub = slot(t, 1);
    if (scripts >= 2) s.sup = slot(t, 2);
    // The operator follows the scripts, so its index depends on their number: slot 1 without
    // scripts, 2 with one and 3 with two.
    s.op = slot(t, scripts + 1);
    s.limits = limits;
    return s.main && s.op && (scripts < 1 || s.sub) && (scripts < 2 || s.sup);
}

} // namespace

static void axisAndAlign(CEqLayout& lay, CEq* t, OpSlots& s) {
    // These boxes are centred on the math axis: their own m_Baseline is overwritten with the
    // middle of the box plus the axis distance. This must come before the comparison below, which
    // uses the new value.
    if (s.main->m_Type == EQ_MULTIBOX || t->m_TempAlign == 1) {
        double ax = lay.minus_axis(lay.font_view_size(s.main));
        s.main->m_Baseline =
            static_cast<int32_t>(CEqLayout::nearest((s.main->m_Rect.bottom + s.main->m_Rect.top) * 0.5 + ax));
    }
    // Whichever part has the higher baseline moves down to the other, so neither moves up. With
    // main at 20 and the operator at 26, main goes down by 6.
    long bb = s.main->m_Rect.top + s.main->m_Baseline, ob = s.op->m_Rect.top + s.op->m_Baseline;
    if (bb < ob)
        moveY(s.main, ob - bb);
    else
        moveY(s.op, bb - ob);
}

static void placeOverLimit(OpSlots& s, long E30, long E12) {
    CEq* op = s.op;
    CEq* over = s.sup;
    long t = op->m_Rect.top + op->m_Frame.top;
    // d is how far the limit would have to rise above its present place to keep both the baseline
    // distance E30 and the ink gap E12. Take E30 4, E12 2, a limit with baseline 10 and ink bottom
    // 13: operator ink starting at 20 gives -6 and -5, so the limit moves down 5; ink starting at
    // 3 gives 11 and 12, so operator and main move down 12.
    long d1 = E30 - t + over->m_Baseline;
    long d2 = over->m_Frame.bottom + E12 - t;
    long d = d1 > d2 ? d1 : d2;
    long u = d + over->m_Rect.top;
    if (u < 1) {
        moveY(over, -u);
    } else {
        moveY(s.main, u);
        moveY(op, u);
    }
}

static void placeUnderLimit(OpSlots& s, long E31, long E12) {
    CEq* op = s.op;
    // The baseline goes E31 below the operator's ink, unless that would leave the box's top closer
    // than E12. With E31 12, baseline 9 and E12 2 the top lands 3 below the ink.
    moveY(s.sub, op->m_Rect.top + op->m_Frame.bottom + std::max<long>(E31 - s.sub->m_Baseline, E12));
}

// Places the main box after the operator and its scripts or limits.
static void placeMain(CEqLayout& lay, OpSlots& s, long g, float E92, unsigned kind) {
    CEq* box = s.main;
    if (!s.sub && !s.sup) {
        moveX(box, g + s.op->m_Rect.right);
        return;
    }
    bool tight = false;
    long inkH = std::labs(box->m_Frame.bottom - box->m_Frame.top);
    // A tight main box may slide in beside the operator, over or under the scripts' horizontal
    // range. E92 of 0 permits this for an ink of whatever height, a positive value only for lower
    // inks, and a negative one forbids it.
    if (E92 == 0 || (E92 > 0 && inkH < E92)) {
        tight = true;
        // Sliding in also needs the inks to be clear of each other vertically; merely touching
        // already counts as a clash and sends the main box past the scripts.
        if (s.sub && !(box->m_Rect.top + box->m_Frame.bottom < s.sub->m_Rect.top + s.sub->m_Frame.top)) tight = false;
        if (s.sup && !(s.sup->m_Rect.top + s.sup->m_Frame.bottom < box->m_Rect.top + box->m_Frame.top)) tight = false;
    }
    if (tight) {
        moveX(box, g + s.op->m_Rect.right);
        return;
    }
    long r = 0;
    if (s.limits) {
        r = s.op->m_Rect.right;
        if (s.sub) r = std::max<long>(r, s.sub->m_Rect.right);
        if (s.sup) r = std::max<long>(r, s.sup->m_Rect.right);
    } else {
        if (s.sub) r = s.sub->m_Rect.right;
        if (s.sup) r = std::max<long>(r, s.sup->m_Rect.right);
    }
    (void)kind;
    (void)lay;
    moveX(box, g + r);
}

static void fixPredefined(CEqLayout& lay, CEq* t, OpSlots s) {
    float p = lay.level_pts(t->m_Size);
    long g = lay.rsp(kLargeOpGap, p), E30 = lay.rsp(kOpOverscriptRise, p), E31 = lay.rsp(kOpUnderscriptDrop, p),
         E12 = lay.rsp(kLimitInkGap, p);
    float E92 = lay.sp(kTightLimitHeight, p);
    lay.eq_get_char_info(t);
    axisAndAlign(lay, t, s);
    const long step = lay.step();
    if (!s.limits) {
        // The main box goes along so that a superscript sticking out above pushes it down too and
        // the baselines aligned before stay level.
        placeOpScripts(s.main, s.op, s.sub, s.sup, lay.px(1), s.op->m_Rect.top + s.op->m_Frame.top);
        for (CEq* n : {s.sub, s.sup})
            if (n) moveX(n, step + s.op->m_Rect.right);
    } else {
        // The upper limit comes first because it may push the operator down, and the lower limit
        // is placed from the operator's position.
        if (s.sup) placeOverLimit(s, E30, E12);
        if (s.sub) placeUnderLimit(s, E31, E12);
        long wop = wid(s.op);
        if (s.sub && !s.sup) {
            moveX(s.sub, (wop - wid(s.sub)) / 2);
        } else if (s.sub && s.sup) {
            // The halves are truncated separately here, unlike in the case of a single limit:
            // widths 5 and 8 give 2 - 4 = -2 here but -3 / 2 = -1 above. A limit wider than the
            // operator goes negative and is brought back by keepLimitsInside.
            moveX(s.sub, wop / 2 - wid(s.sub) / 2);
            moveX(s.sup, wop / 2 - wid(s.sup) / 2);
        }
        if (s.sub) keepLimitsInside(s.op, s.sub, s.sup);
    }
    placeMain(lay, s, g, E92, t->m_SubType);
    lay.fix_frame(t);
    t->m_Baseline =
        static_cast<int32_t>(CEqLayout::nearest(static_cast<double>(s.main->m_Rect.top + s.main->m_Baseline)));
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_op_box(CEq* t) {
    OpSlots s;
    if (takeOpSlots(t, 0, false, s)) fixPredefined(*this, t, s);
}
void CEqLayout::eq_fix_op_sub_box(CEq* t) {
    OpSlots s;
    if (takeOpSlots(t, 1, false, s)) fixPredefined(*this, t, s);
}
void CEqLayout::eq_fix_op_sub_super_box(CEq* t) {
    OpSlots s;
    if (takeOpSlots(t, 2, false, s)) fixPredefined(*this, t, s);
}
void CEqLayout::eq_fix_op_under_box(CEq* t) {
    OpSlots s;
    if (takeOpSlots(t, 1, true, s)) fixPredefined(*this, t, s);
}
void CEqLayout::eq_fix_op_under_over_box(CEq* t) {
    OpSlots s;
    if (takeOpSlots(t, 2, true, s)) fixPredefined(*this, t, s);
}

// ---- integrals ----

static void fixIntegral(CEqLayout& lay, CEqn& e, CEq* t, OpSlots s) {
    CEq* in = s.op;
    // A variable integral takes its size from the main box, so this has to precede all reading of
    // the sign's rectangle.
    if (in->m_Type == EQ_VARIABLE) lay.eq_size_variable_integral(in, s.main);
    float p = lay.level_pts(t->m_Size);
    long h = lay.rsp(kIntegralGap, p), k = lay.rsp(kIntegralSubShift, p), r = lay.rsp(kIntegralRaise, p);
    long E30 = lay.rsp(kOpOverscriptRise, p), E31 = lay.rsp(kOpUnderscriptDrop, p), E12 = lay.rsp(kLimitInkGap, p);
    float E92 = lay.sp(kTightLimitHeight, p);
    lay.eq_get_char_info(t);
    axisAndAlign(lay, t, s);
    const long step = lay.step();
    const unsigned row = e.m_IntSymbolIdx;
    const bool slanted = row == 1 || row == 3;
    const long adv = ci_width(in), lsb = ci_lsb(in);
    if (!s.limits) {
        placeOpScripts(s.main, s.op, s.sub, s.sup, lay.px(1), s.op->m_Rect.top + s.op->m_Frame.top);
        if (s.sup) moveX(s.sup, step + in->m_Rect.right);
        if (s.sub) {
            long x;
            if (slanted) {
                long st = row == 3 ? 2 * step : step;
                if (in->m_Type == EQ_VARIABLE)
                    x = k + in->m_Rect.right + st;
                else
                    x = (std::max<long>(in->m_IntCount, 1) - 1) * lay.integral_step(in) + adv + k + in->m_Rect.left -
                        lsb + st;
            } else {
                x = k + in->m_Rect.right + step;
            }
            moveX(s.sub, x);
            if (slanted && s.sub->m_Rect.left < in->m_Rect.left) moveX(s.sub, in->m_Rect.left - s.sub->m_Rect.left);
        }
    } else {
        if (s.sup) placeOverLimit(s, E30, E12);
        if (s.sub) placeUnderLimit(s, E31, E12);
        long wi = wid(in);
        // Both lambdas give the distance to move left. For slanted signs the centre shifts by half
        // of adv - lsb, left for the lower limit and right for the upper. With wi 20, adv 12, lsb
        // 2 and limits 10 wide the moves are 0 and 10 to the right, giving centres 5 and 15 around
        // 10.
        auto shiftUnder = [&] { return slanted ? wid(s.sub) / 2 - ((lsb - adv) + wi) / 2 : (wid(s.sub) - wi) / 2; };
        auto shiftOver = [&] { return slanted ? wid(s.sup) / 2 - ((adv - lsb) + wi) / 2 : (wid(s.sup) - wi) / 2; };
        if (s.sub && !s.sup) {
            moveX(s.sub, -shiftUnder());
        } else if (s.sub && s.sup) {
            long su = shiftUnder(), so = shiftOver();
            moveX(s.sub, -su);
            moveX(s.sup, -so);
        }
        if (s.sub) keepLimitsInside(in, s.sub, s.sup);
    }
    placeMain(lay, s, h, E92, t->m_SubType);
    // The sign alone is raised, after everything has been placed from its unraised position, so
    // scripts, limits and the main box keep their places.
    moveY(in, -r);
    lay.fix_frame(t);
    t->m_Baseline =
        static_cast<int32_t>(CEqLayout::nearest(static_cast<double>(s.main->m_Rect.top + s.main->m_Baseline)));
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_int_box(CEq* t) {
    OpSlots s;
    if (takeOpSlots(t, 0, false, s)) fixIntegral(*this, m_Eqn, t, s);
}
void CEqLayout::eq_fix_int_sub_box(CEq* t) {
    OpSlots s;
    if (takeOpSlots(t, 1, false, s)) fixIntegral(*this, m_Eqn, t, s);
}
void CEqLayout::eq_fix_int_sub_super_box(CEq* t) {
    OpSlots s;
    if (takeOpSlots(t, 2, false, s)) fixIntegral(*this, m_Eqn, t, s);
}
void CEqLayout::eq_fix_int_under_box(CEq* t) {
    OpSlots s;
    if (takeOpSlots(t, 1, true, s)) fixIntegral(*this, m_Eqn, t, s);
}
void CEqLayout::eq_fix_int_under_over_box(CEq* t) {
    OpSlots s;
    if (takeOpSlots(t, 2, true, s)) fixIntegral(*this, m_Eqn, t, s);
}

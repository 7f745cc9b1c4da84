// Framed or circled boxes and the two slot templates.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/Geometry.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

// Sizes a frame around the content in slot 0. Height and baseline come first because several
// shapes derive their width from the height. The width then follows one of two routes: shapes with
// a width rule of their own are centred against the content afterwards, while the others grow from
// the content's width plus margins.
void CEqLayout::eq_fix_templ_box(CEq* t) {
    CEq *c = slot(t, 0), *f = slot(t, 1);
    if (!c || !f) return;
    const float p = level_pts(t->m_Size);
    const double a = sp(kFrameHeight, p), d = sp(kFrameDepth, p), hm1 = sp(kFrameHMargin, p), m1 = sp(kFrameVMargin, p);
    const double s1 = sp(kFrameStroke, p), s2 = sp(kFrameStrokeRound, p), m2 = sp(kFrameVMarginRound, p),
                 hm2 = sp(kFrameHMarginOther, p);
    f->m_Flags &= ~EQF_OTF_FULLNAME;
    const bool bold = (font_face(f) & 1) != 0;
    double t1 = s1, t2 = s2;
    if (bold) {
        double e99 = raw(kBoldExtraStroke);
        t1 = static_cast<double>(nearest(s1 * (e99 / 100.0 + 1)));
        t2 = static_cast<double>(nearest(s2 * (e99 / 100.0 + 1)));
    }
    // A stroke of zero or less means no stroke and stays 0; anything thinner than 1 is raised to
    // 1.
    auto clampStroke = [](double x) { return x <= 0 ? 0.0 : std::max(x, 1.0); };
    t1 = clampStroke(t1);
    t2 = clampStroke(t2);
    const int style = f->m_ShapeStyle;
    // Circles and ellipses take their own stroke and vertical margin entries.
    const bool small = style == BOXSTYLE_CIRCLE || style == BOXSTYLE_ELLIPSE;
    const double m = small ? m2 : m1, tk = small ? t2 : t1;

    // The minimum height and depth keep a frame around small content from shrinking. With a
    // minimum of 12, content rising 20 above its baseline, a margin of 3 and a stroke of 1, the
    // frame's baseline is at 24.
    long blF = nearest(std::max<double>(a, c->m_Baseline - c->m_Frame.top + m) + tk);
    // Continuing that case with a minimum depth of 4 and content reaching 6 below its baseline,
    // the frame's height is 24 + 9 + 1 = 34.
    long bF = nearest(blF + std::max<double>(d, c->m_Frame.bottom - c->m_Baseline + m) + tk);
    f->m_Rect.left = 0;
    f->m_Rect.top = 0;
    f->m_Rect.bottom = static_cast<int32_t>(bF);
    f->m_Baseline = static_cast<int32_t>(blF);
    const long wc = wid(c);
    bool centre = false;
    auto inRange = [style](int lo, int hi) { return style >= lo && style <= hi; };
    if (style == BOXSTYLE_CIRCLE) {
        f->m_Rect.right = static_cast<int32_t>(bF);
        centre = true;
    } else if (style == BOXSTYLE_EQUILATERAL_UP || style == BOXSTYLE_EQUILATERAL_DOWN) {
        // An equilateral triangle standing on a side is 2/sqrt(3) times as wide as it is high.
        f->m_Rect.right = static_cast<int32_t>(nearest(bF * 2 / 1.73205));
        centre = true;
    } else if (style == BOXSTYLE_EQUILATERAL_RIGHT || style == BOXSTYLE_EQUILATERAL_LEFT) {
        // Lying on its side the same triangle is sqrt(3)/2 times its height wide.
        f->m_Rect.right = static_cast<int32_t>(nearest(bF * 1.73205 * 0.5));
        centre = true;
    } else if (style == BOXSTYLE_PENTAGON || style == BOXSTYLE_STAR) {
        double o = bF;
        // cc = cos(72 degrees).  A pentagon with a vertex up reaches lower than
        // its circumcircle's centre by less than its radius, so the radius grows
        // by that share to let the pentagon fill the frame's height.
        const double cc = 0.3090169943749481;
        // The added share is about 4.8 percent of the height, so a height of 100 gives a radius of
        // 54 after truncation.
        int r = static_cast<int>(o / 2 + o * 0.5 * 2 * cc * cc * 0.5);
        f->m_Rect.right = static_cast<int32_t>(GetPolygonWidth(r, -M_PI / 2, 5) + t1);
        centre = true;
    } else if (style == BOXSTYLE_HEXAGON) {
        double o = bF;
        f->m_Rect.right = static_cast<int32_t>(GetPolygonWidth(static_cast<int>(o / 2), M_PI / 2, 6) + t1);
        centre = true;
    } else if (style == BOXSTYLE_OCTAGON) {
        // Wide content stretches the octagon, but it never becomes narrower than it is high.
        long r = nearest(wc + 2 * (t1 + hm1));
        f->m_Rect.right = static_cast<int32_t>(std::max(r, bF));
        centre = true;
    } else {
        double margin = (style == BOXSTYLE_ELLIPSE || inRange(BOXSTYLE_ROUND_ENDS, BOXSTYLE_CORNER_LOOPS) ||
                         style == BOXSTYLE_TRIANGLE_UP || style == BOXSTYLE_RIGHT_TRIANGLE_LEFT ||
                         inRange(BOXSTYLE_TRIANGLE_DOWN, BOXSTYLE_TRAPEZOID_DOWN) ||
                         inRange(BOXSTYLE_LONG_HEXAGON, BOXSTYLE_TAG_LEFT))
                            ? hm2
                            : hm1;
        f->m_Rect.right = static_cast<int32_t>(nearest(wc + 2 * (tk + margin)));
        // The content starts after the left stroke and margin; the width above counted both twice,
        // so the right side matches.
        moveX(c, nearest(tk + margin));
    }
    f->m_Code = static_cast<uint32_t>(nearest(tk));
    // A width taken from the height can be smaller than the content, so whichever of the two is
    // narrower is moved to the middle of the other.
    if (centre) {
        long wf = wid(f);
        if (wf < wc)
            moveX(f, (wc - wf) / 2);
        else
            moveX(c, (wf - wc) / 2);
    }
    setRect(f->m_Frame, 0, 0, wid(f), hgt(f));
    // The one with the higher baseline is lowered, so frame and content share a line without
    // either moving up.
    if (c->m_Baseline < f->m_Baseline)
        moveY(c, f->m_Baseline - c->m_Baseline);
    else
        moveY(f, c->m_Baseline - f->m_Baseline);
    fix_frame(t);
    // The natural baseline is that of the content, so framed text stays level with the text around
    // it.
    t->m_Baseline = alignedBaseline(t, c, c, t->m_Rect, c->m_Rect.top + c->m_Baseline);
    fix_rect(t);
}

void CEqLayout::eq_fix_templ_box_slot(CEq* t) {
    CEq* s = slot(t, 0);
    if (!s) return;
    eq_get_char_info(t);
    fix_frame(t);
    // The slot's baseline is passed through with its offset, so the wrapper leaves the line where
    // its content had it.
    t->m_Baseline = s->m_Rect.top + s->m_Baseline;
    fix_rect(t);
}

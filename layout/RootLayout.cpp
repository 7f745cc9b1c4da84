// Radicals: square root, root with an index, and their mirrored forms.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

// Lays out the radicand and sizes the sign's box around it, then fits in the index if there is
// one. idx may be null; reverse puts the hook on the right.
static void fixRoot(CEqLayout& lay, CEq* t, CEq* rad, CEq* idx, CEq* sign, bool reverse) {
    rad->m_Size = t->m_Size;
    sign->m_Size = t->m_Size;
    if (idx) idx->m_Size = CEqLayout::eq_size_script(t->m_Size);
    const float size = lay.level_pts(t->m_Size);
    auto e = [&](int k) { return static_cast<double>(lay.raw(k)); };
    auto v = [&](int k) { return static_cast<double>(lay.rsp(k, size)); };
    sign->m_Flags &= ~EQF_OTF_FULLNAME;
    const long a = lay.rsp(kRadicalBarGap, size) > 0 ? lay.rsp(kRadicalBarGap, size) : 1;

    double th;
    if ((lay.font_face(sign) & 1) == 0)
        th = v(28);
    else
        th = static_cast<double>(
            CEqLayout::nearest(static_cast<double>(lay.sp(kRadicalStroke, size)) * (e(99) / 100.0 + 1)));
    // The stroke is cut to whole units and kept at 1 or more, so small sizes still get a visible
    // bar. For script sizes a stroke of 4 with e(94) at 80 becomes 3, and at level 10 then 2.
    th = static_cast<long>(th) > 0 ? static_cast<long>(th) : 1;
    const EQSIZE lv = t->m_Size;
    if (isScriptSize(lv) && e(94) > 0) {
        double x = th * e(94) / 100.0;
        th = x > 1 ? static_cast<long>(x) : 1;
        if (lv == 10) {
            double y = th * 0.75;
            th = y > 1 ? static_cast<long>(y) : 1;
        }
    }

    const double PS = lay.px(size);
    const double K = e(78) / 100 + e(79) / 100 + e(80) / 100;
    const double k2 = e(78) / 100 + e(79) / 100;
    const double W = v(82) > PS * K ? v(82) : PS * K;
    const double Wt = static_cast<float>(static_cast<long>(W));
    const double hR = hgt(rad);
    // The hook widens with the radicand's height up to the cap Wt. With PS 10, K 0.6, e(81) 50 and
    // height 30 the formula gives 6 + 6 = 12, which a cap of 9 reduces to 9.
    const double H = std::min(Wt, PS * K + (hR - PS) * K * e(81) / 100);
    // The font at the size it is seen: the centred alignment puts the sign's
    // middle on the middle of the font's body at every view rate.
    lay.eq_get_font_info(t);

    const long m = static_cast<long>(lay.sp(kRadicandMinWidth, size));
    long wR = wid(rad);
    // An empty radicand is widened to the minimum itself, while a narrow filled one is only
    // centred in that width; the sign's width below allows for m in both cases.
    if (wR < m) {
        if (!rad->m_Child) {
            rad->m_Rect.right = static_cast<int32_t>(rad->m_Rect.left + m);
            rad->m_Frame.right = static_cast<int32_t>(rad->m_Frame.left + m);
        } else {
            moveX(rad, (m - wR) / 2);
        }
    }
    // Baseline 15, ink top 3, gap 2 and stroke 1 give 12 + 2 + 1 = 15, provided v(22) is not above
    // 14.
    long blS = static_cast<long>(std::max<double>(rad->m_Baseline - rad->m_Frame.top + a, v(22)) + th);
    long bottom = static_cast<long>(std::max<double>(rad->m_Frame.bottom - rad->m_Baseline, v(23)) + blS);
    setRect(sign->m_Rect, 0, 0, static_cast<long>(v(27) + H + v(26) + std::max<long>(wid(rad), m)), bottom);
    sign->m_Frame = sign->m_Rect;
    sign->m_Baseline = static_cast<int32_t>(blS);
    // The sign's m_Code carries the stroke thickness here, not a character code.
    sign->m_Code = static_cast<uint32_t>(th);
    moveX(rad, reverse ? static_cast<long>(v(27)) : static_cast<long>(H + v(26)));
    if (rad->m_Baseline < sign->m_Baseline)
        moveY(rad, sign->m_Baseline - rad->m_Baseline);
    else
        moveY(sign, rad->m_Baseline - sign->m_Baseline);

    if (idx) {
        // The hook's part left of the notch, for the radicand's height (the
        // same height the hook itself is drawn for).
        double p = static_cast<double>(CEqLayout::nearest(std::min(Wt * k2, PS * k2 + (hR - PS) * k2 * e(81) / 100)));
        // The distance from index to notch grows with the hook, and the test avoids dividing by
        // zero.
        double q = (PS * k2) != 0 ? static_cast<long>(p / (PS * k2) * v(25) + v(25)) : static_cast<long>(v(25));
        if (!reverse) {
            // The index should end q before the notch. With p 8, q 3 and an index 10 wide, dx is
            // 5, so sign and radicand move right and the notch lands at 13.
            long dx = static_cast<long>(q + wid(idx) - p);
            if (dx < 1) {
                moveX(idx, -dx);
            } else {
                moveX(sign, dx);
                moveX(rad, dx);
            }
        } else {
            moveX(idx, static_cast<long>(q + wid(sign) - p));
        }
        double g = v(24);
        if (PS > 0 && hR > PS * 1.3) g = static_cast<long>(e(120) / 100 * (hR / PS - 1) * g + g);
        double hs = hgt(sign);
        // The index's ink must end g above a height set as a share of the sign. If there is room
        // the index goes down; otherwise sign and radicand go down together, which keeps their
        // baselines level.
        long dy = static_cast<long>((g + idx->m_Frame.bottom) - ((hs - e(76) / 100 * hs) - e(77) / 100 * hs));
        if (dy < 1) {
            moveY(idx, -dy);
        } else {
            moveY(sign, dy);
            moveY(rad, dy);
        }
    }
    lay.fix_frame(t);
    // Needs the final places of sign and radicand, so it follows all the moves above.
    t->m_Baseline = alignedBaseline(t, rad, t, sign->m_Rect, rad->m_Rect.top + rad->m_Baseline);
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_sqrt(CEq* t) {
    CEq *rad = slot(t, 0), *sign = slot(t, 1);
    if (!rad || !sign) return;
    fixRoot(*this, t, rad, nullptr, sign, false);
}
void CEqLayout::eq_fix_root_of(CEq* t) {
    // The sign is the last slot, so it is slot 2 here but slot 1 in the roots without an index.
    CEq *rad = slot(t, 0), *idx = slot(t, 1), *sign = slot(t, 2);
    if (!rad || !idx || !sign) return;
    fixRoot(*this, t, rad, idx, sign, false);
}
void CEqLayout::eq_fix_rsqrt(CEq* t) {
    CEq *rad = slot(t, 0), *sign = slot(t, 1);
    if (!rad || !sign) return;
    fixRoot(*this, t, rad, nullptr, sign, true);
}
void CEqLayout::eq_fix_rroot_of(CEq* t) {
    CEq *rad = slot(t, 0), *idx = slot(t, 1), *sign = slot(t, 2);
    if (!rad || !idx || !sign) return;
    fixRoot(*this, t, rad, idx, sign, true);
}

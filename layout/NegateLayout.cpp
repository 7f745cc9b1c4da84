// Negate box: a body struck through by a slash, backslash, cross or line.
#include <algorithm>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

// Sizes the strike S around the body B, then lines the two up and derives the parent's baseline
// from the body. Strikes that run the height of the body are matched by baseline, level ones by
// vertical centre. An unknown subtype keeps its rect and moves nothing, though its frame and
// stroke are still set. Nothing happens if either slot is missing.
void CEqLayout::eq_fix_negate(CEq* t) {
    CEq *B = slot(t, 0), *S = slot(t, 1);
    if (!B || !S) return;
    float p = level_pts(t->m_Size);
    float v46 = sp(kNegateExtensionTop, p), v131 = sp(kNegateExtensionBottom, p), v132 = sp(kNegateExtensionSide, p);
    float tt = sp(kThroughStroke, p);
    S->m_Flags &= ~EQF_OTF_FULLNAME;
    // Bold thickens by a percentage before rounding: 1.5 with 20 percent extra becomes 1.8, so th
    // is 2.
    if (font_face(S) & 1) tt *= 1.0f + raw(kBoldExtraStroke) / 100.0f;
    long th = std::max<long>(nearest(tt), 1);
    float one = px(1);
    const long wB = wid(B), hB = hgt(B);
    long slantW = std::max<long>(nearest(wB + 2 * v132), 1);
    long tallH = std::max<long>(nearest(hB + v46 + v131), 1);
    enum { kNone, kAcross, kLevel } mode = kNone;
    long w = 0, h = 0, bl = 0;
    switch (S->m_SubType) {
    case EQV_SLASH:
    case EQV_BACKSLASH:
    case EQV_CROSS:
        w = slantW;
        h = tallH;
        mode = kAcross;
        break;
    case EQV_VLINE:
        w = th;
        h = tallH;
        mode = kAcross;
        break;
    case EQV_VDOUBLE_LINE:
        // Two strokes with px(1) between them.
        w = static_cast<long>(one + 2 * th);
        h = tallH;
        mode = kAcross;
        break;
    case EQV_HLINE:
        w = slantW;
        h = th;
        mode = kLevel;
        break;
    case EQV_HDOUBLE_LINE:
        w = slantW;
        h = static_cast<long>(one + 2 * th);
        mode = kLevel;
        break;
    default: break;
    }
    // Lying v46 lower than the body's baseline, this makes the body move down by v46 below, which
    // leaves the top extension above it.
    if (mode == kAcross) bl = nearest(B->m_Rect.top + v46 + B->m_Baseline);
    if (mode == kLevel) bl = nearest(B->m_Rect.top + B->m_Baseline);
    if (mode != kNone) {
        setRect(S->m_Rect, 0, 0, w, h);
        S->m_Baseline = static_cast<int32_t>(bl);
        // Only the narrower of the two moves, to the right by half the difference, so neither is
        // pushed left.
        auto centreX = [&] {
            long d = wid(S) - wid(B);
            if (d > 0)
                moveX(B, nearest(d * 0.5));
            else if (d < 0)
                moveX(S, nearest(-d * 0.5));
        };
        if (mode == kAcross) {
            long sb = S->m_Rect.top + S->m_Baseline, bb = B->m_Rect.top + B->m_Baseline;
            if (sb < bb)
                moveY(S, bb - sb);
            else if (bb < sb)
                moveY(B, sb - bb);
            centreX();
        } else {
            centreX();
            // A body 20 high with a strike 2 high moves the strike down 9.
            long d = hgt(B) - hgt(S);
            if (d > 0)
                moveY(S, nearest(d * 0.5));
            else if (d < 0)
                moveY(B, nearest(-d * 0.5));
        }
    }
    setRect(S->m_Frame, 0, 0, wid(S), hgt(S));
    S->m_Code = static_cast<uint32_t>(th);
    fix_frame(t);
    // Read after the moves, so it follows the body to its final place.
    t->m_Baseline = static_cast<int32_t>(nearest(B->m_Baseline + B->m_Rect.top));
    fix_rect(t);
}

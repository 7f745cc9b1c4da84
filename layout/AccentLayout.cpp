// Accent templates (left, upper, right) and the placement of the accents of
// one character around its glyph.
#include <algorithm>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

// Call this once the slots stand in their final places. The baseline of the base counts from its
// own top, so adding that top turns it into a baseline of the template: a base at top 10 with
// baseline 12 gives 22.
void finishAccentTemplate(CEqLayout& lay, CEq* t, CEq* base) {
    lay.fix_frame(t);
    t->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(base->m_Baseline + base->m_Rect.top));
    lay.fix_rect(t);
}

// C's layout rectangle grows to take in an accent (the bottom only when asked).
void growTo(CEq* C, const CEq* a, bool bottom) {
    C->m_Rect.left = std::min(C->m_Rect.left, a->m_Rect.left);
    C->m_Rect.top = std::min(C->m_Rect.top, a->m_Rect.top);
    C->m_Rect.right = std::max(C->m_Rect.right, a->m_Rect.right);
    if (bottom) C->m_Rect.bottom = std::max(C->m_Rect.bottom, a->m_Rect.bottom);
}

// The move functions take a distance, not a position, so both helpers pass the difference between
// the wanted edge and the present one.
void placeBottom(CEq* a, long bottom) { moveY(a, bottom - a->m_Rect.bottom); }
void placeRight(CEq* a, long right) { moveX(a, right - a->m_Rect.right); }

} // namespace

// The accent stays put while the base moves right past the accent's frame plus the gap, and down
// by a percentage of the accent's height: a share of 50 with a height of 20 lowers it by 10. A
// missing slot leaves the template untouched.
void CEqLayout::eq_fix_left_accent(CEq* t) {
    CEq *base = slot(t, 0), *acc = slot(t, 1);
    if (!base || !acc) return;
    float p = level_pts(t->m_Size);
    long a = rsp(kLeftAccentTemplateGap, p);
    float pp = raw(kSideAccentTemplateShare);
    moveX(base, a + acc->m_Frame.right);
    moveY(base, acc->m_Rect.top + nearest(pp / 100.0 * hgt(acc)));
    finishAccentTemplate(*this, t, base);
}

// Here the accent moves sideways, but the base is still the one lowered.
void CEqLayout::eq_fix_right_accent(CEq* t) {
    CEq *base = slot(t, 0), *acc = slot(t, 1);
    if (!base || !acc) return;
    float p = level_pts(t->m_Size);
    long a = rsp(kRightAccentTemplateGap, p);
    float pp = raw(kSideAccentTemplateShare);
    moveX(acc, a + base->m_Frame.right);
    moveY(base, acc->m_Rect.top + nearest(pp / 100.0 * hgt(acc)));
    finishAccentTemplate(*this, t, base);
}

void CEqLayout::eq_fix_upper_accent(CEq* t) {
    CEq *base = slot(t, 0), *acc = slot(t, 1);
    if (!base || !acc) return;
    float p = level_pts(t->m_Size);
    long a = rsp(kUpperAccentTemplateGap, p);
    moveY(base, a + acc->m_Rect.top + acc->m_Frame.bottom);
    long bw = wid(base->m_Frame), aw = wid(acc->m_Frame);
    // Only the narrower of the two moves, so neither gets a negative left edge: widths 30 and 10
    // shift the narrow one by 10.
    if (aw < bw)
        moveX(acc, (bw - aw) / 2);
    else
        moveX(base, (aw - bw) / 2);
    finishAccentTemplate(*this, t, base);
}

// Places the accents around the glyph's ink in the glyph's own coordinates, where they may go
// negative, while the layout rectangle grows around them; the end shifts everything back to the
// origin.
void CEqLayout::eq_fix_accent(CEq* C) {
    if (!C || !C->GetAccentInfo().m_First) return;
    const ACCENT_INFO& ai = C->GetAccentInfo();
    C->m_Flags &= ~EQF_OTF_FULLNAME;
    float v = level_pts(C->m_Size);
    short face = font_face(C);
    long T;
    if (face & 1) {
        // The extra is a percentage of the plain stroke: 50 turns a stroke of 2 into 3.
        float q = raw((face & 0x80) ? kExtraBoldStroke : kBoldExtraStroke);
        T = nearest(sp(kThroughStroke, v) * (1.0f + q / 100.0f));
    } else {
        T = nearest(sp(kThroughStroke, v));
    }
    // At small sizes the stroke may round to 0; at least 1 keeps the bars from vanishing.
    long Tm = std::max<long>(T, 1);
    // Whole division: a view rate of 250 gives 2, and any below 100 gives 0.
    const long onePt = m_Eqn.m_ViewRate / 100;

    setRect(C->m_Rect, 0, 0, wid(C), C->m_Frame.bottom);
    const long inkL = C->m_Frame.left, inkT = C->m_Frame.top, inkR = C->m_Frame.right;
    const long inkW = wid(C->m_Frame), inkH = hgt(C->m_Frame);

    // Upper accents, stacked from the glyph up.
    const float s = px(v * 0.15f);
    bool italic = (face & 2) || isGreekAndItalic(C);
    CEq* prev = nullptr;
    for (CEq* A = ai.m_Upper; A; A = A->m_Next) {
        long h = hgt(A);
        if (!prev) {
            // Half of the slant allowance ends up in the shift: ink 20, accent 10 and slant 4 move
            // the accent 7 from the ink's left instead of 5.
            double n = inkW - wid(A) + (italic ? s : 0.0f);
            moveX(A, inkL + nearest(n / 2) - A->m_Rect.left);
            // Smaller values are higher, so the minimum clears the ink and also keeps a least
            // height above the baseline, whichever asks for more.
            double bottom = std::min<double>(inkT - sp(kUpperAccentInkGap, v), C->m_Baseline - sp(kUpperAccentRise, v));
            long b = static_cast<long>(bottom);
            setRect(A->m_Rect, A->m_Rect.left, b - h, A->m_Rect.right, b);
        } else {
            double n = inkW - wid(A) + ((face & 2) ? s : 0.0f);
            moveX(A, C->m_Rect.left + nearest(n / 2) - A->m_Rect.left);
            long b = prev->m_Rect.top - onePt;
            setRect(A->m_Rect, A->m_Rect.left, b - h, A->m_Rect.right, b);
        }
        growTo(C, A, false);
        prev = A;
    }

    const long g101 = rsp(kLeftAccentGap, v), g100 = rsp(kRightAccentGap, v), g39 = rsp(kSideAccentRise, v);
    prev = nullptr;
    for (CEq* A = ai.m_Left; A; A = A->m_Next) {
        // The first accent sits beside the ink, each further one outside its predecessor. With ink
        // at 0, a gap of 2 and widths of 5, the right edges fall at -2 and -9.
        placeRight(A, prev ? prev->m_Rect.left - g101 : inkL - g101);
        placeBottom(A, C->m_Baseline - g39);
        growTo(C, A, false);
        prev = A;
    }
    prev = nullptr;
    for (CEq* A = ai.m_Right; A; A = A->m_Next) {
        moveX(A, (prev ? prev->m_Rect.right + g100 : inkR + g100) - A->m_Rect.left);
        placeBottom(A, C->m_Baseline - g39);
        growTo(C, A, false);
        prev = A;
    }

    for (CEq* A = ai.m_Through; A; A = A->m_Next) {
        switch (A->m_Accent) {
        case ACCENT_NOT:
        case ACCENT_BACKSLASH:
        case ACCENT_CROSS: {
            // Only the weight bits pass to the accent; the italic bit is dropped.
            A->m_CharInfo.face = static_cast<int16_t>(face & 0x81);
            if (face & 1)
                A->m_Flags |= EQF_FACE;
            else
                A->m_Flags &= ~EQF_FACE;
            long aw = wid(A->m_Frame), ah = hgt(A->m_Frame);
            moveX(A, nearest(inkL + (inkW - aw) / 2.0) - A->m_Rect.left);
            moveY(A, inkT + (inkH - ah) / 2 - A->m_Rect.top);
            break;
        }
        case ACCENT_MIDBAR:
            setRect(A->m_Frame, 0, 0, inkW, Tm);
            setRect(A->m_Rect, 0, 0, inkW, Tm);
            moveX(A, inkL);
            moveY(A, nearest(inkT + (inkH - Tm) / 2.0));
            break;
        case ACCENT_DOUBLE_BAR: {
            // Two strokes with a gap between them: a thickness of 3 and a gap of 1 make 7. m_Code
            // then holds the stroke thickness, not a character code.
            long h = onePt + 2 * Tm;
            setRect(A->m_Frame, 0, 0, inkW, h);
            setRect(A->m_Rect, 0, 0, inkW, h);
            A->m_Code = static_cast<uint32_t>(Tm);
            moveX(A, inkL);
            moveY(A, nearest(inkT + (inkH - h) / 2.0));
            break;
        }
        case ACCENT_MID: {
            // The stroke overshoots the ink by onePt at both ends.
            long h = inkH + 2 * onePt;
            setRect(A->m_Frame, 0, 0, Tm, h);
            setRect(A->m_Rect, 0, 0, Tm, h);
            moveX(A, nearest(inkL + (inkW - Tm) / 2.0));
            moveY(A, inkT - onePt);
            break;
        }
        case ACCENT_PARALLEL: {
            long w = onePt + 2 * Tm, h = inkH + 2 * onePt;
            setRect(A->m_Frame, 0, 0, w, h);
            setRect(A->m_Rect, 0, 0, w, h);
            A->m_Code = static_cast<uint32_t>(Tm);
            moveX(A, nearest(inkL + (inkW - w) / 2.0));
            moveY(A, inkT - onePt);
            break;
        }
        // Other kinds are neither moved nor counted in the rectangle, as this continues the loop
        // past growTo.
        default: continue;
        }
        growTo(C, A, true);
    }

    // Copied first, because moving C changes its rectangle. Neither is above 0: a left accent
    // reaching -7 gives -7, and everything moves 7 to the right.
    long dx = C->m_Rect.left, dy = C->m_Rect.top;
    for (CEq* A = ai.m_First; A; A = A->m_NextAccent) {
        moveX(A, -dx);
        moveY(A, -dy);
    }
    C->m_Frame.left -= static_cast<int32_t>(dx);
    C->m_Frame.right -= static_cast<int32_t>(dx);
    C->m_Frame.top -= static_cast<int32_t>(dy);
    C->m_Frame.bottom -= static_cast<int32_t>(dy);
    moveX(C, -dx);
    moveY(C, -dy);
    C->m_Baseline = static_cast<int32_t>(nearest(C->m_Baseline - static_cast<double>(dy)));
    // Runs after the shift so that both sides use the same coordinates; an accent's frame counts
    // from its own rectangle, hence the sum.
    for (CEq* A = ai.m_First; A; A = A->m_NextAccent)
        C->m_Frame.top = std::min(C->m_Frame.top, A->m_Frame.top + A->m_Rect.top);
}

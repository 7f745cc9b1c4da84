// Fence templates: a body between stretchy delimiters (left and right, left
// only, right only) and the middle fence with its vertical bar.
#include <algorithm>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

// Shapes accepted here take the line gap instead of the ordinary fence gap, and in the middle
// fence they are the ones stretched to a neighbour.
bool isLineShape(unsigned k) { return k == EQV_VLINE || k == EQV_VDOUBLE_LINE || k == EQV_VTRIPLE_LINE; }

// Returns the stroke thickness in whole units, never below 1 so that a thin stroke cannot vanish
// at small sizes. A bold face adds a percentage before rounding: a stroke of 2 with an extra of 50
// gives 3.
long strokeOf(CEqLayout& lay, CEq* shape, float p) {
    float t = lay.sp(kFenceStroke, p);
    shape->m_Flags &= ~EQF_OTF_FULLNAME;
    long th;
    if (lay.font_face(shape) & 1)
        th = CEqLayout::nearest(t * (1.0f + lay.raw(kBoldExtraStroke) / 100.0f));
    else
        th = CEqLayout::nearest(t);
    return std::max<long>(th, 1);
}

// Chooses the sizing routine by subtype. The left argument matters only for subtypes without a
// case of their own, which become a left or right bracket.
void sizeDelimiterByKind(CEqLayout& lay, CEq* d, CEq* body, bool left) {
    switch (d->m_SubType) {
    case EQV_LPAREN: lay.eq_size_variable_lparen(d, body); break;
    case EQV_RPAREN: lay.eq_size_variable_rparen(d, body); break;
    case EQV_LBRACKET: lay.eq_size_variable_lbracket(d, body); break;
    case EQV_RBRACKET: lay.eq_size_variable_rbracket(d, body); break;
    case EQV_LBRACE: lay.eq_size_variable_lbrace(d, body); break;
    case EQV_RBRACE: lay.eq_size_variable_rbrace(d, body); break;
    case EQV_LANGLE:
    case EQV_RANGLE: lay.eq_size_vertical_angle(d, body, kFenceStroke); break;
    case EQV_LFLOOR: lay.eq_size_variable_lfloor(d, body); break;
    case EQV_RFLOOR: lay.eq_size_variable_rfloor(d, body); break;
    case EQV_LCEIL: lay.eq_size_variable_lceil(d, body); break;
    case EQV_RCEIL: lay.eq_size_variable_rceil(d, body); break;
    case EQV_VLINE: lay.eq_size_vertical_line(d, body, kFenceStroke); break;
    case EQV_VDOUBLE_LINE: lay.eq_size_vertical_double_line(d, body, kFenceStroke); break;
    case EQV_VTRIPLE_LINE: lay.eq_size_vertical_triple_line(d, body, kFenceStroke); break;
    case EQV_LBBRACKET: lay.eq_size_variable_lbbracket(d, body); break;
    case EQV_RBBRACKET: lay.eq_size_variable_rbbracket(d, body); break;
    case EQV_LOPENBRACKET: lay.eq_size_variable_lopenbracket(d, body); break;
    case EQV_ROPENBRACKET: lay.eq_size_variable_ropenbracket(d, body); break;
    // Corner shapes have no sizer of their own and are measured as the bracket of the same side.
    case EQV_ULCORNER:
    case EQV_LLCORNER:
    case EQV_ULLCORNER: lay.eq_size_variable_lbracket(d, body); break;
    case EQV_URCORNER:
    case EQV_LRCORNER:
    case EQV_ULRCORNER: lay.eq_size_variable_rbracket(d, body); break;
    default:
        if (left)
            lay.eq_size_variable_lbracket(d, body);
        else
            lay.eq_size_variable_rbracket(d, body);
        break;
    }
}

// Lines up the body and the delimiters on one baseline.
void alignBaselines(CEq* body, CEq* ld, CEq* rd) {
    // With two delimiters the left one decides which side moves. If its baseline is lower than the
    // body's, only the body goes down; otherwise the delimiters do.
    CEq* lead = ld ? ld : rd;
    if (lead->m_Baseline > body->m_Baseline) {
        moveY(body, lead->m_Baseline - body->m_Baseline);
        return;
    }
    for (CEq* d : {ld, rd}) {
        if (!d) continue;
        moveY(d, body->m_Baseline - d->m_Baseline);
        // Storing the body's baseline in the delimiter lets fixFence read the common baseline from
        // it afterwards.
        d->m_Baseline = body->m_Baseline;
    }
}

} // namespace

// Shared by the three fence templates. Either delimiter may be null but not both, since the
// baseline steps dereference whichever exists. Delimiters are sized first, then baselines are
// aligned, and only then are the parts spread from left to right, because each horizontal shift
// uses the final right edge of its neighbour.
static void fixFence(CEqLayout& lay, CEq* t, CEq* body, CEq* ld, CEq* rd) {
    body->m_Size = t->m_Size;
    if (ld) ld->m_Size = t->m_Size;
    if (rd) rd->m_Size = t->m_Size;
    float p = lay.level_pts(t->m_Size);
    long g1 = lay.rsp(kFenceGap, p), g2 = lay.rsp(kFenceLineGap, p);
    long w = static_cast<long>(lay.sp(kFenceMinBody, p));
    t->m_Flags &= ~EQF_OTF_FULLNAME;
    long thl = ld ? strokeOf(lay, ld, p) : 0;
    long thr = rd ? strokeOf(lay, rd, p) : 0;
    lay.load_font_pts(t);

    long bw = wid(body);
    bool hasContent = body->m_Child != nullptr;
    if (bw < w) {
        // A narrow body with content is shifted to the middle of the minimum width, while an empty
        // one has its own rectangles widened. The empty body therefore needs no extra shift of the
        // right delimiter later.
        if (hasContent) {
            moveX(body, (w - bw) / 2);
        } else {
            body->m_Frame.right = static_cast<int32_t>(body->m_Frame.left + w);
            body->m_Rect.right = static_cast<int32_t>(body->m_Rect.left + w);
        }
    }
    if (ld) {
        sizeDelimiterByKind(lay, ld, body, true);
        // The thickness is written after the sizer has run, so it is the value that remains in
        // m_Code.
        ld->m_Code = static_cast<uint32_t>(thl);
    }
    if (rd) {
        sizeDelimiterByKind(lay, rd, body, false);
        rd->m_Code = static_cast<uint32_t>(thr);
    }
    if (ld && rd && hasContent && bw < w) {
        // Adds the part of the padding that the body's shift did not cover. With a minimum of 10
        // and a body of 5, the body moved by 2 and the right delimiter moves by 3, keeping the
        // full 5.
        long d = w - bw;
        moveX(rd, d - d / 2);
    }
    alignBaselines(body, ld, rd);
    if (ld) moveX(body, ld->m_Rect.right + (isLineShape(ld->m_SubType) ? g2 : g1));
    if (rd) moveX(rd, body->m_Rect.right + (isLineShape(rd->m_SubType) ? g2 : g1));
    // Every template layout here closes in this order: frame, then baseline, then rectangle.
    lay.fix_frame(t);
    t->m_Baseline = (ld ? ld : rd)->m_Baseline;
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_left_right(CEq* t) {
    CEq *body = slot(t, 0), *ld = slot(t, 1), *rd = slot(t, 2);
    if (!body || !ld || !rd) return;
    fixFence(*this, t, body, ld, rd);
}

void CEqLayout::eq_fix_left(CEq* t) {
    CEq *body = slot(t, 0), *ld = slot(t, 1);
    if (!body || !ld) return;
    fixFence(*this, t, body, ld, nullptr);
}

void CEqLayout::eq_fix_right(CEq* t) {
    CEq *body = slot(t, 0), *rd = slot(t, 1);
    if (!body || !rd) return;
    fixFence(*this, t, body, nullptr, rd);
}

// Sets two parts side by side with a bar between them. All three slots must exist, otherwise the
// template is left untouched.
void CEqLayout::eq_fix_mid(CEq* t) {
    CEq *lp = slot(t, 0), *rp = slot(t, 1), *bar = slot(t, 2);
    if (!lp || !rp || !bar) return;
    lp->m_Size = rp->m_Size = bar->m_Size = t->m_Size;
    float p = level_pts(t->m_Size);
    long g = rsp(kFenceLineGap, p);
    long th = strokeOf(*this, bar, p);
    float one = px(1);
    // The strokes and the one-pixel gaps give the width, with the height still 0. For a thickness
    // of 2 and a pixel of 1 the widths are 8, 5 and 2 for triple, double and single.
    switch (bar->m_SubType) {
    case EQV_VTRIPLE_LINE: setRect(bar->m_Rect, 0, 0, static_cast<long>(one + th + th + one + th), 0); break;
    case EQV_VDOUBLE_LINE: setRect(bar->m_Rect, 0, 0, static_cast<long>(one + th + th), 0); break;
    case EQV_VLINE: setRect(bar->m_Rect, 0, 0, th, 0); break;
    default: break;
    }
    bar->m_Code = static_cast<uint32_t>(th);
    if (isLineShape(bar->m_SubType)) {
        // The bar stretches to the part with the taller frame; on equal heights the right part is
        // used.
        CEq* taller = hgt(lp->m_Frame) > hgt(rp->m_Frame) ? lp : rp;
        if (bar->m_SubType == EQV_VLINE)
            eq_size_vertical_line(bar, taller, kFenceStroke);
        else if (bar->m_SubType == EQV_VDOUBLE_LINE)
            eq_size_vertical_double_line(bar, taller, kFenceStroke);
        else
            eq_size_vertical_triple_line(bar, taller, kFenceStroke);
    }
    bar->m_Frame = bar->m_Rect;
    // The bar must be placed before the right part, whose shift starts from the bar's new right
    // edge.
    moveX(bar, lp->m_Rect.right + g);
    moveX(rp, bar->m_Rect.right + g);
    // Everything drops to the lowest of the three baselines. With 10 and 14 for the parts and 12
    // for the bar, the shifts are 4, 0 and 2, and the bar records 14.
    long x = std::max(lp->m_Baseline, rp->m_Baseline);
    if (x > bar->m_Baseline) {
        moveY(bar, x - bar->m_Baseline);
        moveY(lp, x - lp->m_Baseline);
        moveY(rp, x - rp->m_Baseline);
        bar->m_Baseline = static_cast<int32_t>(x);
    } else {
        moveY(lp, bar->m_Baseline - lp->m_Baseline);
        moveY(rp, bar->m_Baseline - rp->m_Baseline);
    }
    fix_frame(t);
    t->m_Baseline = bar->m_Baseline;
    fix_rect(t);
}

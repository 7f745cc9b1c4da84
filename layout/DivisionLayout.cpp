// Long-division templates: the sign's curve or angle beside the dividend, its
// bar over or under the slots.
#include <algorithm>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

long signThickness(CEqLayout& lay, CEq* t, CEq* sign, float p) {
    sign->m_Flags &= ~EQF_OTF_FULLNAME;
    float v = lay.sp(lay.eq_size_line(t), p);
    long th = (lay.font_face(sign) & 1) ? CEqLayout::nearest(v * (1.0 + lay.raw(kBoldExtraStroke) / 100.0))
                                        : CEqLayout::nearest(v);
    th = std::max<long>(th, 1);
    sign->m_Code = static_cast<uint32_t>(th);
    return th;
}

// Width of the curved part: a right parenthesis of the stretchy-glyph font.
long curveWidth(CEqLayout& lay, CEq* t) {
    lay.eq_get_char_info(t);
    const EQSYMBOL& r = lay.sym(lay.sym_row("\\rparen"));
    GlyphMetricsRec g = lay.measure_glyph(lay.font_slot_name(r.font), 0, lay.font_view_size(t), r.glyph);
    return std::abs(g.right - g.left);
}

CEq* firstLine(CEq* s) { return (s->m_Type == EQ_MULTIBOX && s->m_Child) ? s->m_Child : s; }
CEq* lastLine(CEq* s) {
    if (s->m_Type != EQ_MULTIBOX || !s->m_Child) return s;
    CEq* c = s->m_Child;
    while (c->m_Next) c = c->m_Next;
    return c;
}
// The baseline of a line inside its slot, in the template's coordinates.
long lineBaseline(CEq* slotNode, CEq* line) {
    if (line == slotNode) return slotNode->m_Rect.top + slotNode->m_Baseline;
    return slotNode->m_Rect.top + line->m_Rect.top + line->m_Baseline;
}

// The drop from the baseline of a slot's last line to a bar under the slot:
// a4 below that baseline, and at least a step below the slot's ink.
long barDrop(CEq* slotNode, CEq* last, long a4, long P1) {
    long lastTop = last == slotNode ? 0 : last->m_Rect.top;
    return std::max<long>(a4 + lastTop, slotNode->m_Frame.bottom - last->m_Baseline + P1);
}

// The sign's rectangle, its ink the same, at the origin.
void signRect(CEq* sign, long width, long height) {
    setRect(sign->m_Rect, 0, 0, width, height);
    sign->m_Frame = sign->m_Rect;
}

// The template's frame starts at its children's top: a sign that reaches
// above the dividend (the curve of a reversed division beside a short last
// line) moves everything down, so that the template's frame, and the
// picture made of it, holds the whole sign.
void divisionBaseline(CEqLayout& lay, CEq* t, CEq* D, long natural) {
    long top = 0;
    for (CEq* c = t->m_Child; c; c = c->m_Next) top = std::min<long>(top, c->m_Rect.top);
    if (top < 0) {
        for (CEq* c = t->m_Child; c; c = c->m_Next) moveY(c, -top);
        natural -= top;
    }
    lay.fix_frame(t);
    t->m_Baseline = alignedBaseline(t, D, t, t->m_Rect, natural);
    lay.fix_rect(t);
}

} // namespace

void CEqLayout::eq_fix_division(CEq* t) {
    CEq *D = slot(t, 0), *S = slot(t, 1);
    if (!D || !S) return;
    float p = level_pts(t->m_Size);
    long P1 = step();
    long a5 = rsp(kFracDenomGap, level_pts(D->m_Size)), a6 = rsp(kFracBarOverhang, p);
    long th = signThickness(*this, t, S, p);
    long gw = curveWidth(*this, t);
    CEq* F = firstLine(D);
    signRect(S, a6 + 2 * P1 + gw + wid(D), hgt(F) + th + 2 * P1);
    moveX(D, gw + 2 * P1);
    moveY(D, th + std::max<long>(a5 - ci_ascent(F), P1));
    divisionBaseline(*this, t, D, lineBaseline(D, F));
}

void CEqLayout::eq_fix_division_quotient(CEq* t) {
    CEq *D = slot(t, 0), *Q = slot(t, 1), *S = slot(t, 2);
    if (!D || !Q || !S) return;
    float p = level_pts(t->m_Size);
    long P1 = step();
    long a4 = rsp(kFracNumGap, level_pts(Q->m_Size)), a5 = rsp(kFracDenomGap, level_pts(D->m_Size)),
         a6 = rsp(kFracBarOverhang, p);
    long th = signThickness(*this, t, S, p);
    long gw = curveWidth(*this, t);
    CEq* F = firstLine(D);
    CEq* J = lastLine(Q);
    signRect(S, a6 + 2 * P1 + gw + std::max(wid(Q), wid(D)), hgt(F) + th + 2 * P1);
    moveX(Q, wid(S) - wid(Q) - a6);
    moveX(D, wid(S) - wid(D) - a6);
    moveY(S, J->m_Baseline + barDrop(Q, J, a4, P1));
    moveY(D, S->m_Rect.top + th + std::max<long>(a5 - ci_ascent(D), P1));
    divisionBaseline(*this, t, D, lineBaseline(D, F));
}

void CEqLayout::eq_fix_rdivision(CEq* t) {
    CEq *D = slot(t, 0), *S = slot(t, 1);
    if (!D || !S) return;
    float p = level_pts(t->m_Size);
    long P1 = step();
    long a4 = static_cast<long>(sp(kFracNumGap, level_pts(D->m_Size))), a6 = rsp(kFracBarOverhang, p);
    long th = signThickness(*this, t, S, p);
    long gw = curveWidth(*this, t);
    CEq* E = lastLine(D);
    signRect(S, a6 + 2 * P1 + gw + wid(D), hgt(E) + P1 + th);
    moveX(D, wid(S) - wid(D) - a6);
    moveY(S, E->m_Baseline - hgt(S) + th + barDrop(D, E, a4, P1));
    divisionBaseline(*this, t, D, lineBaseline(D, E));
}

void CEqLayout::eq_fix_rdivision_quotient(CEq* t) {
    CEq *D = slot(t, 0), *Q = slot(t, 1), *S = slot(t, 2);
    if (!D || !Q || !S) return;
    float p = level_pts(t->m_Size);
    long P1 = step();
    long a4 = rsp(kFracNumGap, level_pts(Q->m_Size)), a5 = rsp(kFracDenomGap, level_pts(D->m_Size)),
         a6 = rsp(kFracBarOverhang, p);
    long th = signThickness(*this, t, S, p);
    long gw = curveWidth(*this, t);
    CEq* E = lastLine(Q);
    signRect(S, a6 + 2 * P1 + gw + std::max(wid(Q), wid(D)), hgt(E) + P1 + th);
    moveX(Q, wid(S) - wid(Q) - a6);
    moveX(D, wid(S) - wid(D) - a6);
    moveY(S, E->m_Baseline - hgt(S) + th + barDrop(Q, E, a4, P1));
    moveY(D, S->m_Rect.bottom + std::max<long>(a5 - ci_ascent(D), P1));
    divisionBaseline(*this, t, D, lineBaseline(Q, E));
}

void CEqLayout::eq_fix_angle_division(CEq* t) {
    CEq *D = slot(t, 0), *S = slot(t, 1);
    if (!D || !S) return;
    float pd = level_pts(D->m_Size);
    long P1 = step();
    long a4 = static_cast<long>(sp(kFracNumGap, pd)), a6 = rsp(kFracBarOverhang, pd),
         a126 = rsp(kAngleDivisionWidth, pd), a127 = rsp(kAngleDivisionHeight, pd);
    long th = signThickness(*this, t, S, pd);
    S->m_Size = D->m_Size;
    eq_get_char_info(t);
    long h = a127;
    if (S->m_SubType == EQV_ANGLE_DIVISION_VARIABLE) h = std::max<long>(a127, hgt(D->m_Frame));
    CEq* E = lastLine(D);
    signRect(S, wid(D) + a126 + 2 * a6, th + a4 + h);
    moveX(D, wid(S) - wid(D) - a6);
    moveY(S, E->m_Baseline + th - hgt(S) + barDrop(D, E, a4, P1));
    divisionBaseline(*this, t, D, lineBaseline(D, E));
}

// A template set to the centred alignment (its middle on the middle of its
// font's body) keeps that place at every view rate: the distance from its
// middle down to its baseline grows with the zoom like everything else, so
// that zooming in does not move the template against its neighbours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "LayoutTestSupport.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

// The templates whose alignment dialog offers the centred alignment, and the
// center arrow, which shares the over arrow's baseline rule.
const unsigned kCentredKinds[] = {EQTEMP_VERTICAL_FRACTION,
                                  EQTEMP_DIAGONAL_FRACTION,
                                  EQTEMP_SLASH_FRACTION,
                                  EQTEMP_SQRT,
                                  EQTEMP_ROOT_OF,
                                  EQTEMP_DIVISION,
                                  EQTEMP_DIVISION_QUOTIENT,
                                  EQTEMP_UNDER,
                                  EQTEMP_OVER,
                                  EQTEMP_UNDERARROW,
                                  EQTEMP_OVERARROW,
                                  EQTEMP_CENTERARROW,
                                  EQTEMP_RDIVISION,
                                  EQTEMP_ANGLE_DIVISION,
                                  EQTEMP_UPPER_HORIZONTAL,
                                  EQTEMP_LOWER_HORIZONTAL,
                                  EQTEMP_BOX,
                                  EQTEMP_RSQRT,
                                  EQTEMP_RROOT_OF};

bool isRoot(unsigned k) { return k == EQTEMP_SQRT || k == EQTEMP_ROOT_OF || k == EQTEMP_RSQRT || k == EQTEMP_RROOT_OF; }

// How far the template's baseline lies below the middle it is centred by
// (the radical sign's for a root, the template's own otherwise), laid out
// alone in a row at a view rate.
long offsetBelowMiddle(unsigned kind, short rate) {
    std::mt19937 rng(kind);
    CEqn eqn;
    CEq* t = lt::makeTemplate(kind, rng);
    std::vector<CEq*> slots;
    lt::collectBoxes(t, slots);
    for (CEq* s : slots)
        if (s != t) lt::appendText(s, "x");
    t->m_TempAlign = EQALIGN_TEMPLATE_CENTRE;
    lt::append(eqn.m_Root, t);
    lt::reindex(eqn.m_Root);
    eqn.m_ViewRate = eqn.m_DrawnViewRate = rate;
    CEqLayout(eqn).eq_calc_all(eqn.m_Root);
    const CEq* middleOf = t;
    if (isRoot(kind))
        for (CEq* c = t->m_Child; c; c = c->m_Next)
            if (c->m_Type == EQ_VARIABLE) middleOf = c;
    const HRect& r = middleOf->m_Rect;
    const long top = middleOf == t ? 0 : r.top;
    return t->m_Baseline - (top + (r.bottom - r.top) / 2);
}

TEST(CentredAlignment, KeepsItsPlaceAtEveryViewRate) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope(&fake);
    for (unsigned kind : kCentredKinds) {
        const long at100 = offsetBelowMiddle(kind, 100);
        const long at1600 = offsetBelowMiddle(kind, 1600);
        // One point at 1600 % is 16 pixels: what rounding at 100 % can miss.
        EXPECT_LE(std::labs(at1600 - 16 * at100), 16)
            << "template kind " << kind << ": " << at100 << " px at 100 %, " << at1600 << " px at 1600 %";
    }
}

} // namespace

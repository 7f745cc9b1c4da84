// The baseline a template takes from its vertical alignment.
#include <algorithm>

#include "layout/LayoutNode.h"
#include "model/CEqn.h"

namespace qnlayout {

// Picks the baseline by the template's vertical alignment; alignments other than bottom and centre
// keep the caller's natural value.
int32_t alignedBaseline(const CEq* t, CEq* slotNode, const CEq* metrics, const HRect& middle, long natural) {
    switch (t->m_TempAlign) {
    case EQALIGN_TEMPLATE_BOTTOM:
        return static_cast<int32_t>(
            t->m_Rect.top +
            std::max<long>(slotNode->m_Baseline, CEqn::eq_get_bottom_baseline(slotNode, slotNode->m_Size)));
    case EQALIGN_TEMPLATE_CENTRE: {
        long a = ci_ascent(metrics), d = ci_descent(metrics);
        // A middle from 0 to 100 with ascent 30 and descent 10 gives 50 + 30 - 20 = 60.
        return static_cast<int32_t>((middle.bottom + middle.top) / 2 + a - (a + d) / 2);
    }
    default: return static_cast<int32_t>(natural);
    }
}

} // namespace qnlayout

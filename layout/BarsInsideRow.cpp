// Bars and arrows over or under the top or bottom of a row: a decoration
// stacked on a row that holds one keeps clear of it.
#include <algorithm>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

// Two mirrored scans of a row's children find the outermost slot 1 baseline, among templates 44
// and 46 above or 43 and 45 below, and hand it back in y only when that template's ink reaches at
// least as far out as the remaining children's; otherwise y stays untouched.
bool CEqLayout::is_over_bar_or_arrow_inside(CEq* box, long& y) {
    if (!box || !box->m_Child) return false;
    long yy = 99999, b = 99999, m = 99999;
    bool found = false;
    for (CEq* c = box->m_Child; c; c = c->m_Next) {
        CEq* s1 = (isTemplate(c, 44) || isTemplate(c, 46)) ? slot(c, 1) : nullptr;
        if (s1) {
            found = true;
            // The slot's rectangle is relative to c, so adding c's top gives the baseline in the
            // row's coordinates.
            long val = static_cast<long>(c->m_Rect.top) + s1->m_Rect.top + s1->m_Baseline;
            if (val < yy) {
                yy = val;
                b = std::min<long>(b, c->m_Rect.top + c->m_Frame.top);
            }
        } else {
            m = std::min<long>(m, c->m_Rect.top + c->m_Frame.top);
        }
    }
    // With no other children m keeps 99999 and the test passes.
    if (found && m >= b) {
        y = yy;
        return true;
    }
    return false;
}

bool CEqLayout::is_under_bar_or_arrow_inside(CEq* box, long& y) {
    if (!box || !box->m_Child) return false;
    long yy = -99999, b = -99999, m = -99999;
    bool found = false;
    for (CEq* c = box->m_Child; c; c = c->m_Next) {
        CEq* s1 = (isTemplate(c, 43) || isTemplate(c, 45)) ? slot(c, 1) : nullptr;
        if (s1) {
            found = true;
            long val = static_cast<long>(c->m_Rect.top) + s1->m_Rect.top + s1->m_Baseline;
            if (val > yy) {
                yy = val;
                b = std::max<long>(b, c->m_Rect.top + c->m_Frame.bottom);
            }
        } else {
            m = std::max<long>(m, c->m_Rect.top + c->m_Frame.bottom);
        }
    }
    // Baseline 30, ink bottom 34 and a letter down to 32 give y = 30; a letter down to 36 gives
    // false.
    if (found && b >= m) {
        y = yy;
        return true;
    }
    return false;
}

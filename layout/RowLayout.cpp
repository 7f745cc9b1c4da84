// Row layout: a box places its children left to right on a common baseline,
// each advancing by the automatic spacing; and the multi-lined box template.
#include <algorithm>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {
constexpr uint32_t kCalcState = EQF_ADDED | EQF_CALCED | EQF_RECALC;
bool isLaidOut(const CEq* n) { return (n->m_Flags & kCalcState) == EQF_CALCED; }

void makeClean(CEq* c) {
    CEqLayout::clear_calced_flag(c);
    CEqLayout::clear_recalc_flag(c);
    CEqLayout::clear_added_flag(c);
}

void placeTop(CEq* c, long top) { moveY(c, top - c->m_Rect.top); }
void placeLeft(CEq* c, long left) { moveX(c, left - c->m_Rect.left); }
// A row whose children stay where it placed them (any but a line of a row
// box, which its alignment moves), so that the runs it keeps hold.
bool keepsItsRuns(const CEq* box) { return !box->m_Parent || box->m_Parent->m_Type != EQ_ROWBOX; }

// How many runs a long row keeps whole before its child `S`, the first that
// changed since the row's last layout (0 for any other row).
unsigned runsKeptBefore(const CEq* box, const CEq* S) {
    const CEqArray& a = box->m_Array;
    if (a.RunsKept() == 0 || a.At(0) != box->m_Child || !keepsItsRuns(box)) return 0;
    const int at = a.Find(S);
    return at < 0 ? 0u : std::min(a.RunsKept(), unsigned(at) >> CEqArray::kRunShift);
}
// Where a row layout left the row: `c` the baseline, `x` the right end, `h`
// the bottom; `start` the first child whose state flags are cleared (null
// when the row was laid out whole), `rowFrom` the first child that moved
// when only the tail of the row did, `keptAll` true when no child moved or
// was laid out anew, and `last` the last child when the row placed its
// tail.
struct RowPlacing {
    long c = 0;
    long x = 0;
    long h = 0;
    CEq* start = nullptr;
    CEq* rowFrom = nullptr;
    bool keptAll = false;
    CEq* last = nullptr;
};

// How many runs a long row keeps before its restart child `S`, looked up
// once when asked.
class RunsKeptBeforeRestart {
public:
    RunsKeptBeforeRestart(const CEq* box, const CEq* S) : m_Box(box), m_S(S) {}
    unsigned operator()() {
        if (m_Kept < 0) m_Kept = int(runsKeptBefore(m_Box, m_S));
        return unsigned(m_Kept);
    }

private:
    const CEq* m_Box;
    const CEq* m_S;
    int m_Kept = -1;
};

// The left edge of a row's first child: its left side bearing when the row
// keeps side bearings.
long rowFirstLeft(const CEqLayout& lay, CEq* F) {
    if (F->m_Type == EQ_CHAR && lay.raw(kRowSideBearings) == 1.0f && ci_lsb(F) > 0) return ci_lsb(F);
    return 0;
}

// A row not laid out before: every child placed.  A long row does not fit
// the cache: each walk of it reads every child from memory again, so the
// highest baseline is taken on the horizontal walk (spacing changes no
// baseline) and the state flags are cleared on the vertical one.
void layOutWholeRow(CEqLayout& lay, CEq* box, long floorBase, RowPlacing& r) {
    CEq* F = box->m_Child;
    r.c = floorBase;
    r.x = rowFirstLeft(lay, F);
    for (CEq* n = F; n; n = n->m_Next) {
        r.c = std::max<long>(r.c, n->m_Baseline);
        placeLeft(n, r.x);
        r.x += lay.eq_fix_auto_space(n);
    }
    for (CEq* n = F; n; n = n->m_Next) {
        placeTop(n, r.c - n->m_Baseline);
        r.h = std::max<long>(r.h, n->m_Rect.bottom);
        makeClean(n);
    }
    r.start = nullptr;
}

// The baseline of a row laid out again from its child `S`, whose old
// baseline was `e`: the highest baseline of the children from `S` on that
// changed; children that did not change keep baselines no higher than the
// row's old baseline.
long rowBaselineFrom(CEq* box, CEq* S, long floorBase, long e, RunsKeptBeforeRestart& runsBeforeS) {
    long cw = floorBase;
    for (CEq* n = S; n; n = n->m_Next)
        if (!isLaidOut(n)) cw = std::max<long>(cw, n->m_Baseline);
    if (cw > e) return cw;
    long c = std::max(cw, floorBase);
    // The children before the restart keep their baselines: a long
    // row's runs kept before it hold the highest of them, and when
    // that is not above the old baseline the children after them are
    // read from there.
    CEq* n = box->m_Child;
    if (const unsigned k = c < e ? runsBeforeS() : 0u) {
        const CEqArray& a = box->m_Array;
        if (a.Runs()[k - 1].baseline <= e) {
            c = std::max<long>(c, a.Runs()[k - 1].baseline);
            n = a.At(k << CEqArray::kRunShift);
        }
    }
    for (; n && c < e; n = n->m_Next) c = std::max<long>(c, n->m_Baseline);
    return c;
}

// Horizontally: from two children of width before the restart node, so
// that every advance that can depend on the change is taken again.  A long
// row reads the extents of its children from its runs up to the first child
// whose extent may differ from the last layout's: one laid out anew, or
// moved (those from S on are placed on the baseline `r.c` when it stays).
// The children before it keep what the runs and the frame hold for them.
void placeRowTailAcross(CEqLayout& lay, CEq* box, CEq* S, RowPlacing& r) {
    CEq* F = box->m_Child;
    CEq* hs = S;
    int back = 0;
    while (hs->m_Prev && back < 2) {
        hs = hs->m_Prev;
        if (!isZeroWidthKind(hs)) ++back;
    }
    r.x = hs == F ? rowFirstLeft(lay, F) : hs->m_Rect.left;
    if (box->m_Array.Count() < kRunRowMin) {
        for (CEq* n = hs; n; n = n->m_Next) {
            placeLeft(n, r.x);
            r.x += lay.eq_fix_auto_space(n);
        }
        r.rowFrom = hs;
        return;
    }
    CEq* moved = nullptr;
    bool fromS = false;
    for (CEq* n = hs; n; n = n->m_Next) {
        r.last = n;
        fromS = fromS || n == S;
        const int32_t left = n->m_Rect.left;
        placeLeft(n, r.x);
        if (!moved && (!isLaidOut(n) || n->m_Rect.left != left || (fromS && n->m_Rect.top != r.c - n->m_Baseline)))
            moved = n;
        r.x += lay.eq_fix_auto_space(n);
    }
    r.rowFrom = moved;
    r.keptAll = !moved;
}

// Vertically: every child when the baseline moved from `e`, else those from
// `S` on, the bottom of the others looked for only while the row may reach
// lower than these.
void placeRowTailDown(CEq* box, CEq* S, long e, long oldHeight, RunsKeptBeforeRestart& runsBeforeS, RowPlacing& r) {
    CEq* F = box->m_Child;
    if (r.c != e) {
        r.rowFrom = nullptr;
        r.keptAll = false;
        for (CEq* n = F; n; n = n->m_Next) {
            placeTop(n, r.c - n->m_Baseline);
            r.h = std::max<long>(r.h, n->m_Rect.bottom);
        }
        return;
    }
    long hc = 0;
    for (CEq* n = S; n; n = n->m_Next) {
        placeTop(n, r.c - n->m_Baseline);
        hc = std::max<long>(hc, n->m_Rect.bottom);
    }
    r.h = hc;
    if (hc < oldHeight) {
        // The children before the restart stayed where they were: a
        // long row's runs kept before it hold the lowest bottom of
        // their rectangles, and only the children after them are read.
        CEq* n = F;
        if (const unsigned k = runsBeforeS()) {
            r.h = std::max<long>(r.h, box->m_Array.Runs()[k - 1].rectBottom);
            n = box->m_Array.At(k << CEqArray::kRunShift);
        }
        for (; n != S && r.h < oldHeight; n = n->m_Next) r.h = std::max<long>(r.h, n->m_Rect.bottom);
    }
}
} // namespace

void CEqLayout::eq_fix_box(CEq* box) {
    if (!box || !box->m_Child) return;
    // A row laid out before restarts at its first changed child: the bars
    // before that pair as they did.
    CEq* changed = box->m_RecalcFrom;
    RowBarPairs bars(box, (box->m_Flags & EQF_CALCED) && changed && changed->m_Parent == box ? changed : nullptr);
    float s = px(level_pts(box->m_Size));
    float base = (100.0f - raw(kBaselineShare)) / 100.0f * s;
    eq_get_font_info(box);
    CEq* F = box->m_Child;
    const long floorBase = static_cast<long>(base);
    RowPlacing r;
    r.start = F;

    if (!(box->m_Flags & EQF_CALCED)) {
        box->m_Baseline = static_cast<int32_t>(nearest(base));
        layOutWholeRow(*this, box, floorBase, r);
    } else {
        CEq* S = box->m_RecalcFrom;
        if (!S || S->m_Parent != box) S = F;
        r.start = S;
        if ((F->m_Flags & EQF_ADDED) && !F->m_Next) box->m_Baseline = static_cast<int32_t>(nearest(base));
        // The row's baseline of the last layout, read from a child that did not
        // change (a template may have moved the box's own baseline since).
        long e = box->m_Baseline;
        for (CEq* n = F; n; n = n->m_Next)
            if (isLaidOut(n)) {
                e = n->m_Rect.top + n->m_Baseline;
                break;
            }
        const long oldHeight = std::abs(box->m_Rect.bottom - box->m_Rect.top);
        RunsKeptBeforeRestart runsBeforeS(box, S);
        r.c = rowBaselineFrom(box, S, floorBase, e, runsBeforeS);
        placeRowTailAcross(*this, box, S, r);
        placeRowTailDown(box, S, e, oldHeight, runsBeforeS, r);
    }

    for (CEq* n = r.start; n; n = n->m_Next) {
        if (isLaidOut(n) && r.start != F) continue;
        makeClean(n);
    }
    box->m_Flags &= ~kCalcState;
    box->m_Flags |= EQF_CALCED;
    box->m_RecalcFrom = nullptr;
    setRect(box->m_Rect, 0, 0, std::max<long>(r.x, 0), std::max<long>(r.h, 0));
    box->m_Baseline = static_cast<int32_t>(r.c);
    if (r.keptAll)
        fix_rect_row_kept(box, r.last);
    else
        fix_rect_row(box, r.rowFrom);
}

void CEqLayout::eq_fix_equation(CEq* t) {
    if (!t || !t->m_Child) return;
    eq_get_font_info(t);
    fix_frame(t);
    CEq* first = t->m_Child;
    t->m_Baseline = static_cast<int32_t>(nearest(first->m_Baseline + t->m_Rect.top));
    fix_rect(t);
}

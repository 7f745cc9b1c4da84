// The layout driver: the full and the incremental walk over the tree, the
// layout flags, the dispatch to each node kind and template kind, and the
// layout rectangle and ink frame of containers.
#include <algorithm>
#include <cassert>
#include <vector>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "layout/TemplateKindLayout.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"

using namespace qnlayout;

namespace {

constexpr uint32_t kState = EQF_ADDED | EQF_CALCED | EQF_RECALC;

bool isClean(const CEq* n) { return (n->m_Flags & kState) == EQF_CALCED; }
bool isSettled(const CEq* n) { return (n->m_Flags & (EQF_CALCED | EQF_RECALC)) == EQF_CALCED; }
bool isPhantom(const CEq* n) { return n->m_Type == EQ_VPHANTOM || n->m_Type == EQ_HPHANTOM; }

void markNew(CEq* n) {
    n->m_Flags |= EQF_ADDED | EQF_RECALC;
    n->m_Flags &= ~EQF_CALCED;
}

void markChanged(CEq* n) {
    n->m_Flags |= EQF_RECALC;
    n->m_Flags &= ~EQF_DRAWN;
}

// Kinds passed over when a script template looks for its base.
bool isScriptSkip(const CEq* n) {
    switch (n->m_Type) {
    case EQ_MATHSTRUCT:
    case EQ_ALIGN:
    case EQ_TAB:
    case EQ_SPACE:
    case EQ_HFILL:
    case EQ_MATHSTRUCT_ASCENT:
    case EQ_MATHSTRUCT_DESCENT: return true;
    case EQ_TEMPLATE: return n->m_SubType >= EQTEMP_SUB_SUPER && n->m_SubType <= EQTEMP_LSUPER;
    default: return false;
    }
}

bool isRightScript(const CEq* n) {
    return n->m_Type == EQ_TEMPLATE && n->m_SubType >= EQTEMP_SUB_SUPER && n->m_SubType <= EQTEMP_SUPER;
}
bool isLeftScript(const CEq* n) {
    return n->m_Type == EQ_TEMPLATE && n->m_SubType >= EQTEMP_LSUB_LSUPER && n->m_SubType <= EQTEMP_LSUPER;
}

// Does a come before b among the siblings of one row?
bool precedes(const CEq* a, const CEq* b) {
    for (const CEq* n = a; n; n = n->m_Next)
        if (n == b) return true;
    return false;
}

// Whether a node stands in its parent's chain of children (a node taken out
// keeps its own links).
bool linkedIn(const CEq* n, const CEq* parent) {
    if (!n || n->m_Parent != parent) return false;
    return n->m_Prev ? n->m_Prev->m_Next == n : parent->m_Child == n;
}

// A line of a multi-line box changed: the box restarts at the earliest line marked.
// The box keeps the last line marked too, so that the layout can stop after it.
void noteChangedLine(CEq* multi, CEq* line) {
    CEq* old = multi->m_RecalcFrom;
    if (!linkedIn(old, multi)) {
        multi->m_RecalcFrom = multi->m_RecalcTo = line;
        return;
    }
    if (old != line && precedes(line, old)) multi->m_RecalcFrom = line;
    CEq* to = multi->m_RecalcTo;
    if (!linkedIn(to, multi) || (to != line && precedes(to, line))) multi->m_RecalcTo = line;
}

} // namespace

// ---------------------------------------------------------------------------
// Full and incremental layout

void CEqLayout::eq_calc_all(CEq* node) {
    if (!node) return;
    {
        const NamingPass pass(*this);
        // Fonts made usable since the style fonts were worked out: they are
        // worked out again, and the full walk measures every node anew.
        if (m_Eqn.eq_follow_installed_fonts()) forget_kept_fonts();
        m_Full = true;
        eq_calc_all_walk(node);
        m_Full = false;
        node->m_Flags &= ~kState;
        node->m_Flags |= EQF_CALCED;
    }
    if (qn_model::hooks().updateSizeInfo) qn_model::hooks().updateSizeInfo();
}

void CEqLayout::eq_calc(CEq* node) {
    if (!node) return;
    {
        const NamingPass pass(*this);
        // Fonts made usable since the style fonts were worked out: nothing
        // measured before holds, in this part or in the rest of the equation.
        const bool fontsChanged = m_Eqn.eq_follow_installed_fonts();
        if (fontsChanged) forget_kept_fonts();
        if (fontsChanged && m_Eqn.m_Root && node != m_Eqn.m_Root) eq_calc_all(m_Eqn.m_Root);
        if (m_Eqn.m_ViewRate == m_Eqn.m_DrawnViewRate && !fontsChanged) {
            eq_calc_walk(node);
        } else {
            m_Full = true;
            eq_calc_all_walk(node);
            m_Full = false;
        }
        node->m_Flags &= ~kState;
        node->m_Flags |= EQF_CALCED;
    }
    if (qn_model::hooks().updateSizeInfo) qn_model::hooks().updateSizeInfo();
}

// Fences and radicals give their slots their own size level.  That is done
// before the slots are laid out, so that a slot is measured at the level it
// ends up with, in the first layout as in every later one.
static void presizeSlots(CEq* t) {
    if (t->m_Type != EQ_TEMPLATE) return;
    auto setLevel = [](CEq* s, EQSIZE level) {
        if (s && s->m_Size != level) {
            s->m_Size = level;
            markNew(s);
        }
    };
    switch (t->m_SubType) {
    case EQTEMP_LEFT_RIGHT:
    case EQTEMP_LEFT:
    case EQTEMP_RIGHT:
    case EQTEMP_MID:
        for (unsigned i = 0; i < 3; ++i) setLevel(t->m_Array.At(i), t->m_Size);
        break;
    case EQTEMP_SQRT:
    case EQTEMP_RSQRT:
        setLevel(t->m_Array.At(0), t->m_Size);
        setLevel(t->m_Array.At(1), t->m_Size);
        break;
    case EQTEMP_ROOT_OF:
    case EQTEMP_RROOT_OF:
        setLevel(t->m_Array.At(0), t->m_Size);
        setLevel(t->m_Array.At(1), CEqLayout::eq_size_script(t->m_Size));
        setLevel(t->m_Array.At(2), t->m_Size);
        break;
    default: break;
    }
}

void CEqLayout::eq_calc_all_walk(CEq* node) {
    if (!node) return;
    presizeSlots(node);
    markNew(node);
    for (CEq* c = node->m_Child; c; c = c->m_Next) {
        c->m_Fixed = 0;
        markNew(c);
    }
    if (isPhantom(node)) {
        if (node->m_Phantom) eq_calc_all_walk(node->m_Phantom);
    } else {
        RowScripts scripts(*this, node->m_Child);
        for (CEq* c = node->m_Child; c; c = c->m_Next) {
            if (c->m_Fixed == 0) {
                scripts.enter(c);
                eq_calc_all_walk(c);
            }
            scripts.passed(c);
        }
    }
    eq_fixed(node);
    node->m_Flags &= ~EQF_ADDED;
    node->m_Flags |= EQF_CALCED;
}

void CEqLayout::eq_calc_walk(CEq* node) {
    if (!node) return;
    presizeSlots(node);
    if (isPhantom(node)) {
        // The content is laid out again whenever something in it changed.
        CEq* content = node->m_Phantom;
        if (content && !isSettled(content)) eq_calc_walk(content);
    } else {
        CEq* start = node->m_Child;
        if (node->m_Type == EQ_BOX && node->m_RecalcFrom && node->m_RecalcFrom->m_Parent == node)
            start = node->m_RecalcFrom;
        if (node->m_Type == EQ_MULTIBOX && linkedIn(node->m_RecalcFrom, node) && isSettled(node->m_Child)) {
            // The lines before the first one marked are settled: only the
            // lines from it on are walked.
            start = node->m_RecalcFrom;
#ifndef NDEBUG
            for (CEq* c = node->m_Child; c != start; c = c->m_Next) assert(isSettled(c));
#endif
        }
        // The lines after the last one marked are settled: the walk stops there.
        CEq* end = nullptr;
        if (node->m_Type == EQ_MULTIBOX && start == node->m_RecalcFrom)
            if (CEq* to = last_changed_line(node, start)) end = to->m_Next;
#ifndef NDEBUG
        for (CEq* c = end; c; c = c->m_Next) assert(isSettled(c));
#endif
        for (CEq* c = start; c != end; c = c->m_Next) c->m_Fixed = 0;
        RowScripts scripts(*this, start);
        for (CEq* c = start; c != end; c = c->m_Next) {
            if (c->m_Fixed == 0 && !isSettled(c)) {
                scripts.enter(c);
                eq_calc_walk(c);
            }
            scripts.passed(c);
        }
    }
    if ((node->m_Flags & kState) != EQF_CALCED) eq_fixed(node);
    node->m_Flags &= ~EQF_ADDED;
    node->m_Flags |= EQF_CALCED;
}

// ---------------------------------------------------------------------------
// One node

void CEqLayout::eq_fixed(CEq* node) {
    if (!node) return;
    if (node->m_Child) {
        switch (node->m_Type) {
        case EQ_TEMPLATE:
            for (CEq* c = node->m_Child; c; c = c->m_Next) {
                moveX(c, -c->m_Rect.left);
                moveY(c, -c->m_Rect.top);
                restore_slot(c);
            }
            if (node->m_SubType < EQTEMP_COUNT) qnlayout::kTemplateKindLayout[node->m_SubType].fix(*this, node);
            break;
        case EQ_MULTIBOX: eq_fix_multibox(node); break;
        case EQ_BOX: eq_fix_box(node); break;
        default: break; // the columns of a matrix: the matrix places them
        }
    } else if (node->m_Type == EQ_VARIABLE) {
        // Stretchy shapes are sized by their template; they start from an
        // empty rectangle so that nothing of an earlier layout is kept.
        setRect(node->m_Rect, 0, 0, 0, 0);
        setRect(node->m_Frame, 0, 0, 0, 0);
        node->m_Baseline = 0;
    } else if (!(node->m_Flags & EQF_CALCED)) {
        switch (node->m_Type) {
        case EQ_BOX:
            eq_size_box(node);
            node->m_Flags &= ~kState;
            node->m_Flags |= EQF_CALCED;
            break;
        case EQ_CHAR: eq_size_char(node); break;
        case EQ_ACCENT: eq_size_accent(node); break;
        case EQ_LARGE_SYMBOL: eq_size_large_symbol(node); break;
        case EQ_INTEGRAL: eq_size_integral(node); break;
        case EQ_MATHSTRUCT: eq_size_mathstruct(node); break;
        case EQ_VPHANTOM: eq_size_vphantom(node); break;
        case EQ_HPHANTOM: eq_size_hphantom(node); break;
        case EQ_ALIGN: eq_size_align(node); break;
        case EQ_TAB: eq_size_tab(node); break;
        case EQ_SPACE: eq_size_space(node); break;
        case EQ_HFILL: eq_size_hfill(node); break;
        case EQ_MATHSTRUCT_ASCENT: eq_size_mathstruct_ascent(node); break;
        case EQ_MATHSTRUCT_DESCENT: eq_size_mathstruct_descent(node); break;
        case EQ_MATHSTRUCT_H: eq_size_mathstruct_h(node); break;
        default: break; // stretchy shapes and wide symbols: their template sizes them
        }
    } else {
        switch (node->m_Type) {
        case EQ_BOX:
            eq_size_box(node);
            node->m_Flags &= ~EQF_RECALC;
            break;
        case EQ_CHAR: eq_size_char(node); break;
        case EQ_SPACE: eq_size_space(node); break; // a negative space depends on its neighbour
        case EQ_HFILL: node->m_Rect.right = node->m_Rect.left; break;
        default:
            moveX(node, -node->m_Rect.left);
            moveY(node, -node->m_Rect.top);
            break;
        }
    }
    node->m_Fixed = 1;
}

// A template's layout may change the baseline (and, for an empty slot, the
// width) of its slots.  Before it runs again on slots that were not laid out
// anew, they get back what their own layout gave them.
void CEqLayout::restore_slot(CEq* s) {
    if (s->m_Type == EQ_VARIABLE) {
        setRect(s->m_Rect, 0, 0, 0, 0);
        setRect(s->m_Frame, 0, 0, 0, 0);
        s->m_Baseline = 0;
        return;
    }
    if (!(s->m_Flags & EQF_CALCED) || (s->m_Flags & EQF_ADDED)) return;
    if (s->m_Type == EQ_BOX) {
        float sz = px(level_pts(s->m_Size));
        float base = (100.0f - raw(kBaselineShare)) / 100.0f * sz;
        if (!s->m_Child) {
            eq_size_box(s);
            return;
        }
        long c = static_cast<long>(base);
        for (CEq* n = s->m_Child; n; n = n->m_Next) c = std::max<long>(c, n->m_Baseline);
        s->m_Baseline = static_cast<int32_t>(c);
    } else if (s->m_Type == EQ_MULTIBOX && s->m_Child) {
        eq_fix_multibox(s);
    }
}

// ---------------------------------------------------------------------------
// Rectangle and ink frame of containers

void CEqLayout::fix_frame(CEq* node) {
    if (!node || !node->m_Child) return;
    HRect r = makeRect(0, 0, 0, 0);
    bool first = true;
    for (CEq* c = node->m_Child; c; c = c->m_Next) {
        if (first) {
            r.right = c->m_Rect.right;
            r.bottom = c->m_Rect.bottom;
            first = false;
        } else {
            r.right = std::max(r.right, c->m_Rect.right);
            r.bottom = std::max(r.bottom, c->m_Rect.bottom);
        }
    }
    if (node->m_Type == EQ_TEMPLATE && node->m_SubType == EQTEMP_MATRIX && node->HasMatrixInfo()) {
        // Only the lines between rows and between columns are placed.
        MATRIX_INFO* mi = node->GetMatrixInfo();
        for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
            CEq* rl = i + 1 < mi->m_Rows ? mi->m_RowLine[i].m_Line : nullptr;
            CEq* cl = i + 1 < mi->m_Columns ? mi->m_ColLine[i].m_Line : nullptr;
            if (CEq* l = rl) {
                r.left = std::min(r.left, l->m_Rect.left);
                r.right = std::max(r.right, l->m_Rect.right);
            }
            if (CEq* l = cl) {
                r.top = std::min(r.top, l->m_Rect.top);
                r.bottom = std::max(r.bottom, l->m_Rect.bottom);
            }
        }
    }
    node->m_Rect = r;
}

namespace {
// A row whose children stay where its row layout placed them, so that the
// extents it keeps for them hold: any row but a line of a row box.  The
// lines of a multi-line box keep theirs too; its alignment drops them where
// it moves a line's children (marks).
bool keepsChildPlaces(const CEq* box) { return !box->m_Parent || box->m_Parent->m_Type != EQ_ROWBOX; }
} // namespace

CEq* qnlayout::last_changed_line(const CEq* box, CEq* from) {
    CEq* to = box->m_RecalcTo;
    if (!linkedIn(from, box) || !linkedIn(to, box)) return nullptr;
    // The place of `from` at the last stacking, and of each line after it.
    long at = 0;
    if (CEq* prev = from->m_Prev) {
        if (prev->StackIndex() < 0 || !isSettled(prev)) return nullptr;
        at = long(prev->StackIndex()) + 1;
    }
    CEq* l = from;
    for (; l && l != to; l = l->m_Next) ++at;
    if (!l) return nullptr;
    CEq* next = to->m_Next;
    if (!next) return to;
    ++at;
    const unsigned count = box->m_Array.Count();
    CEq* last = count ? box->m_Array.At(count - 1) : nullptr;
    if (!linkedIn(last, box) || last->m_Next || !isSettled(last) || !isSettled(next)) return nullptr;
    if (next->StackIndex() != at || box->m_Array.At(unsigned(at)) != next || last->StackIndex() != long(count) - 1)
        return nullptr;
    return to;
}

bool qnlayout::union_by_runs(CEq* parent, unsigned from, RunUnion& u) {
    CEqArray& a = parent->m_Array;
    const unsigned n = a.Count();
    const unsigned whole = n >> CEqArray::kRunShift;
    CEqRunExtent* runs = a.EditRuns(whole);
    if (!runs || a.At(0) != parent->m_Child) return false;
    const unsigned start = std::min(from >> CEqArray::kRunShift, a.RunsKept());
    // The tail record, when it was written after these whole runs and ends
    // at or before the changed place: the entries before its end are taken
    // from it as those of the kept runs are.
    unsigned tailFrom = 0, tailTo = 0;
    const CEqRunExtent* keptTail = start == whole ? a.KeptTail(tailFrom, tailTo) : nullptr;
    const bool byTail = keptTail && tailFrom == whole << CEqArray::kRunShift && tailTo > tailFrom &&
                        tailTo <= from && tailTo <= n;
    const CEqRunExtent tail = byTail ? *keptTail : CEqRunExtent{};
    a.KeepRuns(0);
    CEq* c = a.At(start << CEqArray::kRunShift);
    // Run r holds the union over the runs up to it: the kept ones before
    // the changed place answer in one entry.  The union is made in locals
    // (the stores into the runs could otherwise reach `u`) and given to `u`
    // when the runs hold.
    HRect ext = childExtent(parent->m_Child);
    int32_t rectBottom = parent->m_Child->m_Rect.bottom;
    int32_t baseline = parent->m_Child->m_Baseline;
    // What a run or the tail record keeps of the children before its end.
    auto takeKept = [&](const CEqRunExtent& k) {
        HRect e;
        e.left = k.left;
        e.top = k.top;
        e.right = k.right;
        e.bottom = k.bottom;
        uniteExtent(ext, e);
        rectBottom = std::max(rectBottom, k.rectBottom);
    };
    // The pairing of the plain bars walked along, from the state the last
    // kept run left.
    BarWalk walk;
    if (start > 0) {
        takeKept(runs[start - 1]);
        baseline = std::max(baseline, runs[start - 1].baseline);
        // (From the tail record's end instead, below, when it is read.)
        if (!byTail) walk = bar_walk_after_run(parent, start);
    }
    for (unsigned r = start; r < whole; ++r) {
        if (!c || c != a.At(r << CEqArray::kRunShift)) return false;
        uint32_t low = UINT32_MAX;
        for (unsigned k = 0; k < CEqArray::kRunLength; ++k, c = c->m_Next) {
            if (!c) return false;
            uniteExtent(ext, childExtent(c));
            rectBottom = std::max(rectBottom, c->m_Rect.bottom);
            baseline = std::max(baseline, c->m_Baseline);
            walk.pass(c);
            low = std::min(low, walk.open);
        }
        runs[r] = CEqRunExtent{ext.left, ext.top,   ext.right, ext.bottom, rectBottom,
                               baseline, walk.open, low,       walk.open,  walk.kept_before()};
    }
    uint32_t tailLow = UINT32_MAX;
    unsigned i = whole << CEqArray::kRunShift;
    if (byTail) {
        takeKept(tail);
        walk = bar_walk_at(parent, tailTo, tail);
        tailLow = tail.barLow;
        i = tailTo;
        c = a.At(i);
    }
    // The state before the changed place (or at the row's end), for the
    // tail record written below.
    CEqRunExtent atFrom{};
    const unsigned recordAt = from > (whole << CEqArray::kRunShift) && from <= n ? from : 0u;
    auto record = [&] {
        atFrom = CEqRunExtent{ext.left, ext.top, ext.right, ext.bottom, rectBottom,
                              baseline, walk.open, tailLow, walk.open, walk.kept_before()};
    };
    for (; c; c = c->m_Next, ++i) {
        if (c != a.At(i)) return false;
        if (i == recordAt) record();
        uniteExtent(ext, childExtent(c));
        rectBottom = std::max(rectBottom, c->m_Rect.bottom);
        walk.pass(c);
        tailLow = std::min(tailLow, walk.open);
    }
    if (i != n) return false;
    if (i == recordAt) record();
    a.KeepRuns(whole);
    if (recordAt != 0) a.KeepTail(whole << CEqArray::kRunShift, recordAt, atFrom);
    // How many of the bars open at each run's end find no partner.
    uint32_t lone = tailLow;
    unsigned r = whole;
    for (; r > start; --r) {
        CEqRunExtent& k = runs[r - 1];
        k.barLone = std::min(k.plainBars, lone);
        lone = std::min(k.barLow, k.barLone);
    }
    if (r > 0) settle_bar_lone(parent, r, lone);
    u.ext = ext;
    u.rectBottom = rectBottom;
    return true;
}

void CEqLayout::fix_rect(CEq* node) {
    if (!node || !node->m_Child) return;
    RunUnion u;
    if (node->m_Type == EQ_BOX && node->m_Array.Count() >= kRunRowMin && keepsChildPlaces(node) &&
        union_by_runs(node, 0, u)) {
        finish_rect(node, u.ext);
        return;
    }
    // Children placed by a later step would leave kept runs behind.
    node->m_Array.KeepRuns(0);
    HRect f = childExtent(node->m_Child);
    for (CEq* c = node->m_Child->m_Next; c; c = c->m_Next) uniteExtent(f, childExtent(c));
    finish_rect(node, f);
}

void CEqLayout::fix_rect_row(CEq* box, CEq* from) {
    if (!box || !box->m_Child) return;
    CEq* F = box->m_Child;
    if (!from || from == F || !keepsChildPlaces(box) || !row_raw_valid(box)) {
        fix_rect(box);
        return;
    }
    // The children before `from` kept their places: their extents lie inside
    // the last frame.  Each side comes from the changed children unless they
    // fall short of it; then a long row takes the rest from the runs of
    // extents it keeps (making those it lacks), any other scans the unchanged
    // children until one reaches it.
    const HRect old = makeRect(box->m_Frame.left, row_raw_top(box), box->m_Frame.right, row_raw_bottom(box));
    HRect f = childExtent(from);
    for (CEq* c = from->m_Next; c; c = c->m_Next) uniteExtent(f, childExtent(c));
    const bool reached = f.left <= old.left && f.top <= old.top && f.right >= old.right && f.bottom >= old.bottom;
    if (reached) {
        // The runs from the changed place on no longer hold.  A long row
        // whose runs fall short of the changed place (one grown long by
        // typing at its end) makes them up to there, once.
        CEqArray& a = box->m_Array;
        const unsigned kept = a.RunsKept();
        if (kept || a.Count() >= kRunRowMin) {
            const int at = a.Find(from);
            const unsigned need = at < 0 ? 0u : unsigned(at) >> CEqArray::kRunShift;
            RunUnion u;
            if (at >= 0 && kept < need && a.Count() >= kRunRowMin)
                union_by_runs(box, unsigned(at), u);
            else if (at < 0)
                a.KeepRuns(0);
            else
                a.KeepBefore(unsigned(at));
        }
        finish_rect(box, f);
        return;
    }
    // A long row takes the rest from its runs, making those it lacks up to
    // the changed place once (a row grown long by typing has none).
    int at = -1;
    if (box->m_Array.Count() >= kRunRowMin) {
        at = box->m_Array.Find(from);
        RunUnion u;
        if (at >= 0 && union_by_runs(box, unsigned(at), u)) {
            finish_rect(box, u.ext);
            return;
        }
        if (at < 0) box->m_Array.KeepRuns(0);
    }
    if (f.left > old.left) {
        for (CEq* c = F; c != from && f.left > old.left; c = c->m_Next)
            f.left = std::min(f.left, childExtent(c).left);
    }
    if (f.top > old.top) {
        for (CEq* c = F; c != from && f.top > old.top; c = c->m_Next)
            f.top = std::min(f.top, childExtent(c).top);
    }
    if (f.right < old.right) {
        for (CEq* c = F; c != from && f.right < old.right; c = c->m_Next)
            f.right = std::max(f.right, childExtent(c).right);
    }
    if (f.bottom < old.bottom) {
        for (CEq* c = F; c != from && f.bottom < old.bottom; c = c->m_Next)
            f.bottom = std::max(f.bottom, childExtent(c).bottom);
    }
    finish_rect(box, f);
}

void CEqLayout::fix_rect_row_kept(CEq* box, CEq* last) {
    if (!box || !box->m_Child || !last) return;
    // A long row reads the union from its runs: the kept ones hold, and
    // only the children after the last of them are read.
    CEqArray& a = box->m_Array;
    RunUnion u;
    if (keepsChildPlaces(box) && a.Count() >= kRunRowMin && union_by_runs(box, a.Count(), u)) {
        finish_rect(box, u.ext);
        return;
    }
    fix_rect_row(box, last);
}

void CEqLayout::finish_rect(CEq* node, HRect f) {
    if (node->m_Type == EQ_BOX) set_row_raw(node, f.top, f.bottom);
    if (node->m_Type == EQ_BOX && node->m_Size <= EQSIZE_SUBSUB && node->m_Baseline > 0) {
        float pts = level_pts(node->m_Size);
        if (node->m_Flags & EQF_MIN_ASCENT) {
            float a = sp(kMinAscent, pts);
            if (a > 0 && a > node->m_Baseline - f.top) f.top = static_cast<int32_t>(node->m_Baseline - a);
        }
        if (node->m_Flags & EQF_MIN_DESCENT) {
            float d = sp(kMinDescent, pts);
            if (d > 0 && f.bottom - node->m_Baseline < d) f.bottom = static_cast<int32_t>(node->m_Baseline + d);
        }
    }
    node->m_Frame = f;
}

// ---------------------------------------------------------------------------
// Layout flags

void CEqLayout::eq_set_all_flag(CEq* node, unsigned int bits, unsigned char set) {
    if (!node) return;
    auto apply = [&](CEq* n) {
        if (set)
            n->m_Flags |= bits;
        else {
            n->m_Flags &= ~bits;
            if (bits & EQF_CALCED) n->m_Flags |= EQF_RECALC;
        }
    };
    if (node->m_Type == EQ_CHAR)
        for (CEq* a = node->GetAccentInfo().m_First; a; a = a->m_NextAccent) apply(a);
    if (isPhantom(node) && node->m_Phantom) eq_set_all_flag(node->m_Phantom, bits, set);
    if (node->m_Type == EQ_TEMPLATE && node->m_SubType == EQTEMP_MATRIX && node->HasMatrixInfo()) {
        MATRIX_INFO* mi = node->GetMatrixInfo();
        for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
            if (mi->m_RowLine[i].m_Line) eq_set_all_flag(mi->m_RowLine[i].m_Line, bits, set);
            if (mi->m_ColLine[i].m_Line) eq_set_all_flag(mi->m_ColLine[i].m_Line, bits, set);
        }
    }
    for (CEq* c = node->m_Child; c; c = c->m_Next) eq_set_all_flag(c, bits, set);
    apply(node);
}

void CEqLayout::clear_added_flag(CEq* node) {
    if (!node) return;
    node->m_Flags &= ~EQF_ADDED;
    for (CEq* c = node->m_Child; c; c = c->m_Next)
        if (c->m_Flags & EQF_ADDED) clear_added_flag(c);
}

void CEqLayout::clear_calced_flag(CEq* node) {
    if (!node) return;
    node->m_Flags |= EQF_CALCED;
    for (CEq* c = node->m_Child; c; c = c->m_Next)
        if (!(c->m_Flags & EQF_CALCED)) clear_calced_flag(c);
}

void CEqLayout::clear_recalc_flag(CEq* node) {
    if (!node) return;
    node->m_Flags &= ~EQF_RECALC;
    for (CEq* c = node->m_Child; c; c = c->m_Next)
        if (c->m_Flags & EQF_RECALC) clear_recalc_flag(c);
}

// ---------------------------------------------------------------------------
// Marking a change

void CEqLayout::mark_gap_neighbours(CEq* before, CEq* after) {
    if (after && (after->m_Type == EQ_CHAR || after->m_Type == EQ_SPACE)) markChanged(after);
    for (CEq* n = after; n && isScriptSkip(n); n = n->m_Next)
        if (isRightScript(n)) markChanged(n);
    for (CEq* n = before; n && isScriptSkip(n); n = n->m_Prev)
        if (isLeftScript(n)) markChanged(n);
}

namespace {
// A bar the pairing now leaves without a partner or gives one: true when
// that differs from what its layout state says (and notes the new state).
bool settleBar(CEq* bar, bool lone) {
    if (((bar->m_Flags & EQF_BAR_LONE) != 0) == lone) return false;
    bar->m_Flags ^= EQF_BAR_LONE;
    return true;
}

// A bar met by the marking walk and still open, with its place after the
// walk's start (kNotBefore: from the restart on).
struct OpenBar {
    CEq* bar;
    unsigned place;
};
constexpr unsigned kNotBefore = ~0u;
} // namespace

void CEqLayout::mark_bar_pairs(CEq* row) {
    if (!row || row->m_Type != EQ_BOX) return;
    CEq* from = row->m_RecalcFrom;
    if (from && from->m_Parent != row) from = nullptr;
    CEqArray& a = row->m_Array;
    const int at = from && a.RunsKept() > 0 && a.At(0) == row->m_Child ? a.Find(from) : -1;
    const unsigned kb = at < 0 ? 0u : std::min(a.RunsKept(), unsigned(at) >> CEqArray::kRunShift);
    if (kb > 0) {
        // The children before the restart did not change, so neither did
        // the pairing's walk up to there: it starts at the end of the last
        // run kept before the restart, in the state kept there.  Of the bars
        // before the restart only those still open there may change their
        // class: the bars open at the run's end by how many of them the
        // children after it leave without a partner (what the run kept
        // against what the walk finds now), those after the run's end by
        // their layout state.  Those from the restart on are placed again
        // anyway.
        const CEqRunExtent& kept = a.Runs()[kb - 1];
        CEq* const runEnd = a.At(kb << CEqArray::kRunShift);
        // Mostly no bar follows the run's end and every bar open there
        // already finds no partner: then no bar changes its class.
        if (kept.barLone == kept.plainBars) {
            CEq* c = runEnd;
            while (c && c->m_Code != '|') c = c->m_Next;
            if (!c) return;
        }
        BarWalk walk = bar_walk_after_run(row, kb);
        const uint32_t loneBefore = kept.barLone;
        uint32_t low = walk.open;
        thread_local std::vector<OpenBar> open;
        open.clear();
        CEq* first = nullptr; // the first bar before the restart whose class changed
        unsigned firstPlace = kNotBefore;
        auto settle = [&](const OpenBar& o, bool lone) {
            if (!settleBar(o.bar, lone) || o.place == kNotBefore) return;
            markChanged(o.bar);
            if (o.place < firstPlace) {
                firstPlace = o.place;
                first = o.bar;
            }
        };
        unsigned place = 0;
        bool before = true;
        for (CEq* c = runEnd; c; c = c->m_Next, ++place) {
            if (c == from) before = false;
            if (c->m_Code == '|' && is_plain_bar(c)) {
                const OpenBar here{c, before ? place : kNotBefore};
                if (walk.opens()) {
                    open.push_back(here);
                } else {
                    if (!open.empty()) {
                        settle(open.back(), false);
                        open.pop_back();
                    }
                    settle(here, false);
                }
                if (!before) markChanged(c);
            }
            walk.pass(c);
            low = std::min(low, walk.open);
        }
        for (const OpenBar& o : open) settle(o, true);
        // Those of the bars open at the run's end whose partner came or went;
        // they stand before every bar above, the lowest level first.
        const uint32_t levelTo = std::max(low, loneBefore);
        CEq* lowest = nullptr;
        for (uint32_t level = std::min(low, loneBefore) + 1; level <= levelTo; ++level) {
            CEq* bar = open_bar_at_level(row, kb, level);
            if (!bar) continue;
            settleBar(bar, low >= level);
            markChanged(bar);
            if (!lowest) lowest = bar;
        }
        settle_bar_lone(row, kb, low);
        if (lowest) first = lowest;
        if (first) row->m_RecalcFrom = first;
        return;
    }
    bool fromFirst = false; // the noted restart comes before every bar
    // Most rows hold no bar: the walk that finds the first one reads only
    // each child's code, and the restart is looked for when there is one.
    CEq* c = row->m_Child;
    while (c && !(c->m_Code == '|' && is_plain_bar(c))) c = c->m_Next;
    if (!c) return;
    CEq* const firstBar = c;
    for (CEq* n = row->m_Child; n != firstBar && !fromFirst; n = n->m_Next) fromFirst = n == from;
    fromFirst = fromFirst || firstBar == from;
    for (; c; c = c->m_Next)
        if (is_plain_bar(c)) markChanged(c);
    // No restart noted: the row is laid out whole, or the caller notes one
    // after this.
    if (from && !fromFirst) row->m_RecalcFrom = firstBar;
}

void CEqLayout::set_recalc_flag(CEq* node) {
    if (!node) return;
    CEq* cur = node;
    bool first = true;
    for (;;) {
        while (cur->m_Parent && cur->m_Parent->m_Type != EQ_BOX) {
            markChanged(cur);
            if (cur->m_Parent->m_Type == EQ_MULTIBOX) noteChangedLine(cur->m_Parent, cur);
            first = false;
            cur = cur->m_Parent;
        }
        if (!cur->m_Parent) {
            markChanged(cur);
            return;
        }
        CEq* P = cur->m_Parent;
        CEq* R = cur;
        if (first || (cur->m_Flags & EQF_ADDED)) {
            CEq* r = eq_check_math_style(P, cur);
            if (r && r->m_Parent == P) R = r;
        }
        // Script templates take their geometry from the neighbour they stand
        // beside: the right scripts after the changed node and the left
        // scripts before it are laid out again with it.
        for (CEq* n = cur->m_Next; n && isScriptSkip(n); n = n->m_Next)
            if (isRightScript(n)) markChanged(n);
        for (CEq* n = cur->m_Prev; n && isScriptSkip(n); n = n->m_Prev)
            if (isLeftScript(n)) {
                markChanged(n);
                if (precedes(n, R)) R = n;
            }
        // A character right after the changed node may take its width from a
        // horizontal strut before it, a negative space its width from having
        // a neighbour at all.
        if (cur->m_Next && (cur->m_Next->m_Type == EQ_CHAR || cur->m_Next->m_Type == EQ_SPACE))
            markChanged(cur->m_Next);

        bool overhang = false;
        for (CEq* s = R->m_Prev; s; s = s->m_Prev) {
            if (s->m_Type == EQ_HFILL) {
                s->m_Flags &= ~EQF_DRAWN;
                R = s;
                continue;
            }
            if (s->m_Type == EQ_CHAR && ci_lsb(s) + std::abs(ci_right(s) - ci_left(s)) > ci_width(s)) {
                markChanged(s);
                overhang = true;
                R = s;
            } else if (!isClean(s)) {
                s->m_Flags &= ~EQF_DRAWN;
                R = s;
            }
            break;
        }
        CEq* n = cur->m_Next;
        for (; n && n->m_Type == EQ_HFILL; n = n->m_Next) markChanged(n);
        for (; n; n = n->m_Next) {
            if (n->m_Flags & EQF_CALCED) {
                if (n->m_Type == EQ_CHAR && (overhang || ci_lsb(n) < 0)) n->m_Flags &= ~EQF_DRAWN;
                break;
            }
        }
        // Two changes before one layout: the row restarts at the earlier one.
        CEq* old = P->m_RecalcFrom;
        if (old && old->m_Parent == P && old != R && precedes(old, R)) R = old;
        P->m_RecalcFrom = R;
        markChanged(cur);
        if (cur == node) mark_bar_pairs(P);
        first = false;
        cur = P;
    }
}

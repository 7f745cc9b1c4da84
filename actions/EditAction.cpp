#include "actions/EditAction.h"

#include "actions/CActionMgr.h"
#include "layout/CEqLayout.h"
#include "model/NodeFactory.h"

CEqEdit& CEditAction::Ed() const {
    if (!m_Edit) throw kActionAssert;
    return *m_Edit;
}

void CEditAction::ClearTypingMerge() const {
    if (CActionMgr* mgr = Mgr()) mgr->SetTypingMerge(false);
}

void CEditAction::RequireNew() const {
    if (!m_Edit || m_State != ACTION_STATE_NEW) throw kActionAssert;
}

void CEditAction::RelayoutAll(uint32_t needs) const {
    CEqEdit& e = Ed();
    if (!e.m_Root) return;
    CEqLayout::eq_set_all_flag(e.m_Root, needs, 1);
    CEqLayout::eq_set_all_flag(e.m_Root, EQF_CALCED | EQF_DRAWN, 0);
    CEqLayout(e).eq_calc_all(e.m_Root);
}

void CEditAction::RelayoutFrom(CEq* changed) const {
    CEqEdit& e = Ed();
    if (!e.m_Root) return;
    if (!changed) return RelayoutAll();
    CEqLayout lay(e);
    CEqLayout::eq_set_all_flag(changed, EQF_NEEDS_LAYOUT, 1);
    CEqLayout::eq_set_all_flag(changed, EQF_CALCED | EQF_DRAWN, 0);
    lay.set_recalc_flag(changed);
    lay.eq_calc(e.m_Root);
}

void CEditAction::RelayoutBox(CEq* box, CEq* first, CEq* last) const {
    CEqEdit& e = Ed();
    if (!e.m_Root) return;
    if (!box) return RelayoutAll();
    CEq* end = first;
    for (CEq* n = first; n; n = n == last ? nullptr : n->m_Next) {
        CEqLayout::eq_set_all_flag(n, EQF_NEEDS_LAYOUT, 1);
        CEqLayout::eq_set_all_flag(n, EQF_CALCED | EQF_DRAWN, 0);
        end = n;
    }
    // What stands beside the run that came back may take its geometry from it.
    if (first) CEqLayout::mark_gap_neighbours(first->m_Prev, end->m_Next);
    CEqLayout lay(e);
    box->m_Flags &= ~uint32_t(EQF_CALCED | EQF_DRAWN);
    lay.set_recalc_flag(box);
    lay.eq_calc(e.m_Root);
}

void CEditAction::RelayoutRow(CEq* box, CEq* first, CEq* last) const {
    for (CEq* c = box ? box->m_Child : nullptr; c; c = c->m_Next) c->m_Flags |= EQF_RECALC;
    RelayoutBox(box, first, last);
}

namespace {
constexpr uint32_t kLayoutState = EQF_ADDED | EQF_CALCED | EQF_RECALC;

// Whether the row can be placed again from one of its children on: laid out
// before, and no restart noted in it yet.
bool RowKept(const CEq* box) {
    return box && box->m_Type == EQ_BOX && (box->m_Flags & EQF_CALCED) &&
           !(box->m_RecalcFrom && box->m_RecalcFrom->m_Parent == box);
}

// Kinds a script passes over to find its base.
bool ScriptSkip(const CEq* n) {
    if (n->m_Type == EQ_TEMPLATE) return n->m_SubType >= EQTEMP_SUB_SUPER && n->m_SubType <= EQTEMP_LSUPER;
    return CEq::IsZeroWidthKind(EQTYPE(n->m_Type)) || n->m_Type == EQ_SPACE || n->m_Type == EQ_TAB ||
           n->m_Type == EQ_HFILL;
}

// Where the row restarts for a change at `at`: the earliest node before it
// that the change left to be laid out again, among the letters of its word
// (the style check restyles a word that became or stopped being a function
// name) and the scripts that take it for their base.  The look back ends
// after sixteen settled nodes.
CEq* RestartAt(CEq* at) {
    CEq* r = at;
    int settled = 0;
    for (CEq* n = at->m_Prev; n && (n->m_Type == EQ_CHAR || ScriptSkip(n)) && settled < 16; n = n->m_Prev) {
        if ((n->m_Flags & kLayoutState) != EQF_CALCED) {
            r = n;
            settled = 0;
        } else {
            ++settled;
        }
    }
    return r;
}
} // namespace

void CEditAction::RelayoutGap(CEq* box, CEq* before) const {
    CEqEdit& e = Ed();
    if (!e.m_Root) return;
    CEq* after = before ? before->m_Next : (box ? box->m_Child : nullptr);
    CEq* at = before ? before : after;
    if (!RowKept(box) || !at || at->m_Parent != box) return RelayoutRow(box);
    CEqLayout::mark_gap_neighbours(before, after);
    // The node at the gap keeps its own geometry (what follows a node does
    // not size it; what takes its geometry from across the gap was marked
    // just now): it is only placed and drawn again.
    at->m_Flags &= ~uint32_t(EQF_DRAWN);
    box->m_RecalcFrom = RestartAt(at);
    // The bars left in the row pair up anew.
    CEqLayout::mark_bar_pairs(box);
    CEqLayout lay(e);
    lay.set_recalc_flag(box);
    lay.eq_calc(e.m_Root);
}

void CEditAction::RelayoutRun(CEq* box, CEq* first, CEq* last) const {
    CEqEdit& e = Ed();
    if (!e.m_Root) return;
    if (!RowKept(box) || !first || !last || first->m_Parent != box) return RelayoutRow(box, first, last);
    for (CEq* n = first; n; n = n == last ? nullptr : n->m_Next) {
        CEqLayout::eq_set_all_flag(n, EQF_NEEDS_LAYOUT, 1);
        CEqLayout::eq_set_all_flag(n, EQF_CALCED | EQF_DRAWN, 0);
    }
    CEqLayout::mark_gap_neighbours(first->m_Prev, last->m_Next);
    if (first->m_Prev) first->m_Prev->m_Flags &= ~uint32_t(EQF_DRAWN);
    box->m_RecalcFrom = RestartAt(first);
    // The row's bars pair up anew with what came back.
    CEqLayout::mark_bar_pairs(box);
    CEqLayout lay(e);
    lay.set_recalc_flag(box);
    lay.eq_calc(e.m_Root);
}

void CEditAction::LayoutMarked() const {
    CEqEdit& e = Ed();
    if (e.m_Root) CEqLayout(e).eq_calc(e.m_Root);
}

void CEditAction::RefreshCaret() const {
    CEqEdit& e = Ed();
    e.ed_set_current_index();
    e.ed_set_current_style();
    e.ed_set_caret_pos();
    e.ed_set_ref_caret_pos();
}

void CEditAction::SelectRange(CEq* startBox, CEq* endBox, CEq* startNode, CEq* endNode) const {
    CEqEdit& e = Ed();
    e.m_BlockStartBox = startBox;
    e.m_BlockEndBox = endBox;
    e.m_BlockStartNode = startNode;
    e.m_BlockEndNode = endNode;
    e.m_CurrentNode = nullptr;
    e.m_Blocking = 1;
}

void CEditAction::ClearSelection() const {
    CEqEdit& e = Ed();
    e.m_Blocking = 0;
    e.m_Extending = 0;
    e.m_BlockStartBox = e.m_BlockEndBox = nullptr;
    e.m_BlockStartNode = e.m_BlockEndNode = nullptr;
}

void CEditAction::PlaceCaret(CEq* box, CEq* node) const {
    CEqEdit& e = Ed();
    e.m_CurrentBox = box;
    e.m_CurrentNode = node;
}

namespace {
bool HoldsNudges(const CEq* n, int depth) {
    if (n->m_NudgeX || n->m_NudgeY) return true;
    // Beyond any depth a document may reach, assume the worst.
    if (depth > 10000) return true;
    if (n->m_Type == EQ_CHAR)
        for (const CEq* a = n->GetAccentInfo().m_First; a; a = a->m_NextAccent)
            if (a->m_NudgeX || a->m_NudgeY) return true;
    if (n->m_Type == EQ_TEMPLATE && n->HasMatrixInfo()) {
        const MATRIX_INFO* mi = const_cast<CEq*>(n)->GetMatrixInfo();
        for (int i = 0; i < EQ_MATRIX_MAX; ++i)
            for (const CEq* l : {mi->m_RowLine[i].m_Line, mi->m_ColLine[i].m_Line})
                if (l && (l->m_NudgeX || l->m_NudgeY)) return true;
    }
    if ((n->m_Type == EQ_VPHANTOM || n->m_Type == EQ_HPHANTOM) && n->m_Phantom && n->m_Phantom != n->m_Child &&
        HoldsNudges(n->m_Phantom, depth + 1))
        return true;
    for (const CEq* c = n->m_Child; c; c = c->m_Next)
        if (HoldsNudges(c, depth + 1)) return true;
    return false;
}
} // namespace

bool RunHoldsNudges(const CEq* first, const CEq* last) {
    for (const CEq* n = first; n; n = n == last ? nullptr : n->m_Next)
        if (HoldsNudges(n, 0)) return true;
    return false;
}

void FreeDetached(CEq* node) {
    if (!node) return;
    node->m_Parent = nullptr;
    node->m_Prev = nullptr;
    node->m_Next = nullptr;
    eq_dispose_all(node);
}

std::size_t NodeBytes() {
    // The node, the heap's own words around it, and its child index or
    // accent record.
    return sizeof(CEq) + 64;
}

std::size_t DetachedBytes(const CEq* node) {
    if (!node) return 0;
    std::size_t bytes = NodeBytes();
    for (const CEq* c = node->m_Child; c; c = c->m_Next) bytes += DetachedBytes(c);
    if (node->m_Type == EQ_CHAR) {
        for (const CEq* a = node->GetAccentInfo().m_First; a; a = a->m_NextAccent) bytes += NodeBytes();
    } else if (node->m_Type == EQ_VPHANTOM || node->m_Type == EQ_HPHANTOM) {
        bytes += DetachedBytes(node->m_Phantom);
    }
    return bytes;
}

std::size_t DetachedRunBytes(const CEq* first, const CEq* last) {
    std::size_t bytes = 0;
    for (const CEq* n = first; n; n = n->m_Next) {
        bytes += DetachedBytes(n);
        if (n == last) break;
    }
    return bytes;
}

void FreeBlockCopy(ed_block_copy_t* copy) {
    if (!copy) return;
    if (copy->kind >= ED_BLOCK_MULTILINE && copy->kind <= ED_BLOCK_UNIT && (copy->copyFirst || copy->copyStartBox)) {
        try {
            CEqEdit::ed_dispose_block_copy(copy);
        } catch (...) {}
    }
    delete copy;
}

std::size_t BlockCopyBytes(const ed_block_copy_t* copy) {
    if (!copy) return 0;
    switch (copy->kind) {
    case ED_BLOCK_LINES: return DetachedRunBytes(copy->copyStartBox, nullptr);
    case ED_BLOCK_UNIT: return DetachedBytes(copy->copyFirst);
    case ED_BLOCK_MULTILINE:
    case ED_BLOCK_BOX:
    case ED_BLOCK_RANGE: return DetachedBytes(copy->copyStartBox);
    default: return 0;
    }
}

void FreeDetachedRun(CEq* first, CEq* last) {
    for (CEq* n = first; n;) {
        CEq* next = n->m_Next;
        const bool end = n == last;
        FreeDetached(n);
        if (end) break;
        n = next;
    }
}

/*
 * Moves the selection by a step or to a set offset and makes that undoable by comparing node
 * offsets before and after. Each Do requires a selection, saves the editor's state and hands
 * Record a function that makes the change; Record walks the whole tree twice and keeps the nodes
 * that differ. Apply writes the kept offsets back for both undo and redo, so the move itself is
 * not run again.
 */
#include "actions/NudgeActions.h"

#include <cmath>
#include <unordered_map>

namespace {

// Every node of the tree whose offset a nudge may change: children,
// accents, matrix lines and phantom contents.
template <class F>
void ForEachNode(CEq* node, F&& f) {
    // The node itself comes first, then what hangs beside the child list. Accents and matrix lines
    // are visited but not descended into, while phantom contents are walked like children.
    if (!node) return;
    f(node);
    if (node->m_Type == EQ_CHAR)
        for (CEq* a = node->GetAccentInfo().m_First; a; a = a->m_NextAccent) f(a);
    if (node->m_Type == EQ_TEMPLATE && node->HasMatrixInfo()) {
        MATRIX_INFO* mi = node->GetMatrixInfo();
        for (const MATRIX_LINE& l : mi->m_RowLine)
            if (l.m_Line) f(l.m_Line);
        for (const MATRIX_LINE& l : mi->m_ColLine)
            if (l.m_Line) f(l.m_Line);
    }
    if (node->m_Phantom) ForEachNode(node->m_Phantom, f);
    for (CEq* c = node->m_Child; c; c = c->m_Next) ForEachNode(c, f);
}

} // namespace

void CAction_NudgeBase::SaveState() {
    CEqEdit& e = Ed();
    m_Sel[0] = e.m_BlockStartBox;
    m_Sel[1] = e.m_BlockEndBox;
    m_Sel[2] = e.m_BlockStartNode;
    m_Sel[3] = e.m_BlockEndNode;
    m_CaretBox = e.m_CurrentBox;
    m_CaretNode = e.m_CurrentNode;
    m_ClickBox = e.m_AnchorBox;
    m_ClickNode = e.m_AnchorNode;
}

template <class F>
unsigned char CAction_NudgeBase::Record(F&& change) {
    CEqEdit& e = Ed();
    std::unordered_map<CEq*, std::pair<int32_t, int32_t>> before;
    ForEachNode(e.m_Root, [&](CEq* n) {
        // Only nonzero offsets are stored; a node absent from the map counts as 0, 0 in the second
        // walk.
        if (n->m_NudgeX || n->m_NudgeY) before[n] = {n->m_NudgeX, n->m_NudgeY};
    });
    change(e);
    m_Changes.clear();
    ForEachNode(e.m_Root, [&](CEq* n) {
        auto it = before.find(n);
        const int32_t ox = it == before.end() ? 0 : it->second.first;
        const int32_t oy = it == before.end() ? 0 : it->second.second;
        if (ox != n->m_NudgeX || oy != n->m_NudgeY) m_Changes.push_back({n, ox, oy, n->m_NudgeX, n->m_NudgeY});
    });
    RelayoutAll();
    SetFlags(0x01 | 0x04 | 0x08);
    e.eq_register_all_nudge(e.m_Root);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_NudgeBase::Apply(bool redo) {
    // Undo works only on a done step and redo only on an undone one, so a repeated call changes
    // nothing.
    if (m_State != (redo ? ACTION_STATE_UNDONE : ACTION_STATE_DONE)) return 0;
    CEqEdit& e = Ed();
    e.m_BlockStartBox = m_Sel[0];
    e.m_BlockEndBox = m_Sel[1];
    e.m_BlockStartNode = m_Sel[2];
    e.m_BlockEndNode = m_Sel[3];
    if (m_CaretBox) e.m_CurrentBox = m_CaretBox;
    e.m_CurrentNode = m_CaretNode;
    e.m_AnchorBox = m_ClickBox;
    e.m_AnchorNode = m_ClickNode;
    // Do refuses to run without a selection, so the saved one was active and is switched on again,
    // for undo and redo alike.
    e.m_Blocking = 1;
    for (const Change& c : m_Changes) {
        c.node->m_NudgeX = redo ? c.newX : c.oldX;
        c.node->m_NudgeY = redo ? c.newY : c.oldY;
    }
    RelayoutAll();
    SetFlags(0x01 | 0x08);
    e.eq_register_all_nudge(e.m_Root);
    m_State = redo ? ACTION_STATE_DONE : ACTION_STATE_UNDONE;
    return 1;
}

int16_t CAction_NudgeStep::StepAt(int16_t viewRate) {
    // Keeps a zero rate out of the division. A rate of 100 gives 32 units, 150 gives 21 (21.33
    // rounded), and 256 gives 13 (12.5 rounded up).
    if (viewRate <= 0) return 0;
    return int16_t(std::lround(3200.0 / viewRate));
}

unsigned char CAction_NudgeStep::Do() {
    CEqEdit& e = Ed();
    if (!e.m_Blocking) return 0;
    // Kept for GetStep; the ed_nudge calls below are not passed this value.
    m_Step = StepAt(e.m_ViewRate);
    SaveState();
    return Record([this](CEqEdit& ed) {
        switch (m_Dir) {
        case kLeft: ed.ed_nudge_left(); break;
        case kRight: ed.ed_nudge_right(); break;
        case kUp: ed.ed_nudge_up(); break;
        case kDown: ed.ed_nudge_down(); break;
        }
    });
}

unsigned char CAction_Nudge_Set::Do(long x, long y) {
    CEqEdit& e = Ed();
    if (!e.m_Blocking) return 0;
    SaveState();
    return Record([x, y](CEqEdit& ed) { ed.ed_nudge_block_move(x, y); });
}

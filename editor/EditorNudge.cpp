// Nudging: small offsets that move nodes away from their laid-out place,
// limited to 10 pixels at 100 per cent, and the equation's registry of nudged
// nodes kept in step with the tree.
#include <cmath>
#include <cstdlib>
#include <functional>

#include "editor/CEqEdit.h"
#include "editor/EditorTree.h"
#include "foundation/Alerts.h"

namespace {

// Climbs from the node to the root and takes EQF_DRAWN off every node on the way, the starting one
// included. A null node does nothing, so the parent of a root can be passed straight in.
void clear_drawn(CEq* n) {
    for (; n; n = n->m_Parent) n->m_Flags &= ~uint32_t(EQF_DRAWN);
}

} // namespace

// The step shrinks as the view rate grows, so one nudge covers about the same distance on screen:
// 32 at rate 100, 16 at 200, 43 at 75 (42.67 rounded). A rate of zero or less counts as 100.
int32_t CEqEdit::ed_nudge_step() const {
    int rate = m_ViewRate > 0 ? m_ViewRate : 100;
    return int32_t(std::lround(3200.0 / rate));
}

// Moves by a difference and tests the axes apart: an axis that would pass the limit is dropped
// with a beep, not clamped, while the other still moves. Landing exactly on the limit is allowed.
void CEqEdit::ed_nudge_offset_move(CEq* node, long dx, long dy) {
    if (!node) return;
    if (std::labs(node->m_NudgeX + dx) > kEdNudgeLimit) {
        SysBeep();
        dx = 0;
    }
    if (std::labs(node->m_NudgeY + dy) > kEdNudgeLimit) {
        SysBeep();
        dy = 0;
    }
    if (dx == 0 && dy == 0) return;
    // Must be read before the offsets change. The registry gains a node on the way from zero to
    // non-zero and loses it on the way back, so a second nudge does not add the node twice.
    bool wasZero = node->m_NudgeX == 0 && node->m_NudgeY == 0;
    node->m_NudgeX += int32_t(dx);
    node->m_NudgeY += int32_t(dy);
    node->m_Flags &= ~uint32_t(EQF_DRAWN);
    if (node->m_NudgeX == 0 && node->m_NudgeY == 0)
        m_NudgeList.Delete(node);
    else if (wasZero)
        m_NudgeList.Add(node);
}

// Sets an absolute offset. Unlike ed_nudge_offset_move, an axis beyond the limit is clamped to the
// limit of the same sign, so the node still moves.
void CEqEdit::ed_nudge_move(CEq* node, long x, long y) {
    if (!node) return;
    if (std::labs(x) > kEdNudgeLimit) {
        SysBeep();
        x = x < 0 ? -kEdNudgeLimit : kEdNudgeLimit;
    }
    if (std::labs(y) > kEdNudgeLimit) {
        SysBeep();
        y = y < 0 ? -kEdNudgeLimit : kEdNudgeLimit;
    }
    bool wasZero = node->m_NudgeX == 0 && node->m_NudgeY == 0;
    node->m_NudgeX = int32_t(x);
    node->m_NudgeY = int32_t(y);
    node->m_Flags &= ~uint32_t(EQF_DRAWN);
    bool isZero = x == 0 && y == 0;
    if (wasZero && !isZero) m_NudgeList.Add(node);
    if (!wasZero && isZero) m_NudgeList.Delete(node);
}

// Runs a node operation over the selection.
static void nudge_block(CEqEdit& e, const std::function<void(CEq*)>& op) {
    CEq* sb = e.m_BlockStartBox;
    CEq* eb = e.m_BlockEndBox;
    if (!sb || !eb) return;
    if (e.ed_is_unit_selection()) {
        op(e.m_CurrentNode);
        return;
    }
    if (sb->m_Type == EQ_MULTIBOX) {
        op(sb);
        clear_drawn(sb->m_Parent);
        return;
    }
    // With one box at both ends, the box itself moves when it is empty or has no boundary node
    // set; otherwise its walked nodes move one by one and the box keeps its own offset.
    if (sb == eb) {
        if (!sb->m_Child || (!e.m_BlockStartNode && !e.m_BlockEndNode)) {
            op(sb);
        } else {
            e.ed_walk_selection(false, [&](CEq* n) {
                op(n);
                return true;
            });
        }
        clear_drawn(sb);
        return;
    }
    e.ed_walk_selection(false, [&](CEq* n) {
        op(n);
        return true;
    });
    sb->m_Flags &= ~uint32_t(EQF_DRAWN);
    eb->m_Flags &= ~uint32_t(EQF_DRAWN);
    clear_drawn(sb->m_Parent);
}

// The limit is tested per node, so in a mixed selection one node may beep and stay while its
// neighbours move.
void CEqEdit::ed_nudge_block_offset_move(long dx, long dy) {
    nudge_block(*this, [&](CEq* n) { ed_nudge_offset_move(n, dx, dy); });
}

void CEqEdit::ed_nudge_block_move(long x, long y) {
    nudge_block(*this, [&](CEq* n) { ed_nudge_move(n, x, y); });
}

// Without a selection nothing moves and the equation is not marked as edited.
static void nudge_step(CEqEdit& e, long dx, long dy) {
    if (!e.m_Blocking) return;
    if (e.ed_is_unit_selection())
        e.ed_nudge_offset_move(e.m_CurrentNode, dx, dy);
    else
        e.ed_nudge_block_offset_move(dx, dy);
    e.m_EdFlags |= ED_FLAG_EDITED | ED_FLAG_STYLE_STALE;
}

// Vertical offsets grow downwards, so up is the negative step: (0, -32) at rate 100.
void CEqEdit::ed_nudge_up() { nudge_step(*this, 0, -ed_nudge_step()); }
void CEqEdit::ed_nudge_down() { nudge_step(*this, 0, ed_nudge_step()); }
void CEqEdit::ed_nudge_left() { nudge_step(*this, -ed_nudge_step(), 0); }
void CEqEdit::ed_nudge_right() { nudge_step(*this, ed_nudge_step(), 0); }

// True when the node and its whole m_Child subtree carry exactly this offset; the first mismatch
// ends the recursion, and a null node gives false.
bool CEqEdit::ed_equal_nudge_offset(CEq* node, HPoint p) {
    if (!node || node->m_NudgeX != p.h || node->m_NudgeY != p.v) return false;
    for (CEq* c = node->m_Child; c; c = c->m_Next)
        if (!ed_equal_nudge_offset(c, p)) return false;
    return true;
}

// Finds the one offset that stands for the selection, or for the current node when nothing is
// selected. On false the caller's point is left untouched.
bool CEqEdit::ed_get_block_nudge_offset(HPoint& out) {
    if (!m_Blocking) {
        if (!m_CurrentNode) return false;
        out = HPoint{m_CurrentNode->m_NudgeX, m_CurrentNode->m_NudgeY};
        return true;
    }
    if (ed_is_unit_selection()) {
        out = HPoint{m_CurrentNode->m_NudgeX, m_CurrentNode->m_NudgeY};
        return true;
    }
    CEq* sb = m_BlockStartBox;
    CEq* eb = m_BlockEndBox;
    if (!sb || !eb) return false;
    const HPoint zero{0, 0};
    auto children_free = [&](CEq* n) {
        for (CEq* c = n->m_Child; c; c = c->m_Next)
            if (!ed_equal_nudge_offset(c, zero)) return false;
        return true;
    };
    // Same cases as in nudge_block where the box moves as a whole, so the box's own offset is the
    // answer, provided nothing below it has an offset of its own.
    if (sb->m_Type == EQ_MULTIBOX || (sb == eb && (!sb->m_Child || (!m_BlockStartNode && !m_BlockEndNode)))) {
        if (!children_free(sb)) return false;
        out = HPoint{sb->m_NudgeX, sb->m_NudgeY};
        return true;
    }
    bool have = false;
    bool ok = true;
    HPoint cand{0, 0};
    auto visit = [&](CEq* n) {
        // The first node sets the candidate and later ones must match it: (32,0) and (32,0) give
        // (32,0), while (32,0) and (0,0) give false.
        if (!have) {
            cand = HPoint{n->m_NudgeX, n->m_NudgeY};
            have = true;
        }
        if (n->m_NudgeX != cand.h || n->m_NudgeY != cand.v || !children_free(n)) ok = false;
    };
    ed_walk_selection(false, [&](CEq* n) {
        visit(n);
        return true;
    });
    if (!have || !ok) return false;
    out = cand;
    return true;
}

// The entering half: every nudged node of the subtree joins the registry.
void CEqEdit::add_nudges_below(CEq* node) {
    if (!node) return;
    if (node->m_NudgeX || node->m_NudgeY) m_NudgeList.Add(node);
    if (node->m_Type == EQ_CHAR)
        for (CEq* a = node->GetAccentInfo().m_First; a; a = a->m_NextAccent)
            if (a->m_NudgeX || a->m_NudgeY) m_NudgeList.Add(a);
    // Row and column lines hang on the matrix record, not in the child list, so the walk over
    // m_Child below would miss them.
    if (node->m_Type == EQ_TEMPLATE && node->m_SubType == EQTEMP_MATRIX && node->HasMatrixInfo()) {
        MATRIX_INFO* mi = node->GetMatrixInfo();
        for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
            for (CEq* l : {mi->m_RowLine[i].m_Line, mi->m_ColLine[i].m_Line})
                if (l && (l->m_NudgeX || l->m_NudgeY)) m_NudgeList.Add(l);
        }
    }
    if (node->m_Phantom) add_nudges_below(node->m_Phantom);
    for (CEq* c = node->m_Child; c; c = c->m_Next) add_nudges_below(c);
}

// The removing half: the nudged nodes of the subtree leave the registry.
void CEqEdit::remove_nudges_below(CEq* node) {
    if (!node) return;
    // The offset decides whether the node is taken out, so this has to run while the offsets are
    // still set; a node zeroed by hand beforehand would stay registered. The walk must reach the
    // same places as add_nudges_below.
    if (node->m_NudgeX || node->m_NudgeY) m_NudgeList.Delete(node);
    if (node->m_Type == EQ_CHAR)
        for (CEq* a = node->GetAccentInfo().m_First; a; a = a->m_NextAccent)
            if (a->m_NudgeX || a->m_NudgeY) m_NudgeList.Delete(a);
    if (node->m_Type == EQ_TEMPLATE && node->m_SubType == EQTEMP_MATRIX && node->HasMatrixInfo()) {
        MATRIX_INFO* mi = node->GetMatrixInfo();
        for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
            for (CEq* l : {mi->m_RowLine[i].m_Line, mi->m_ColLine[i].m_Line})
                if (l && (l->m_NudgeX || l->m_NudgeY)) m_NudgeList.Delete(l);
        }
    }
    if (node->m_Phantom) remove_nudges_below(node->m_Phantom);
    for (CEq* c = node->m_Child; c; c = c->m_Next) remove_nudges_below(c);
}

void CEqEdit::ed_adjust_register_nudge(CEq* node, unsigned char add) {
    if (add)
        add_nudges_below(node);
    else
        remove_nudges_below(node);
}

// Deleting the selection: a run of one box, the whole content of a box, lines
// of a multi-line box, or a whole multi-line box.
#include "actions/DeleteActions.h"
#include "foundation/Alerts.h"
#include "layout/CEqLayout.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

// Position of a node in its sibling chain; -1 for null.
long ChainIndex(CEq* node) {
    if (!node) return -1;
    long i = 0;
    for (CEq* n = node->m_Prev; n; n = n->m_Prev) ++i;
    return i;
}

// The place of a child in its box, from the box's child index (a long row
// is not walked); -1 for none.
long RowIndex(CEq* box, CEq* node) {
    if (!node) return -1;
    const int i = node->m_Parent == box ? box->m_Array.Find(node) : -1;
    return i >= 0 ? i : ChainIndex(node);
}

CEq* LastChild(CEq* box) {
    CEq* n = box ? box->m_Child : nullptr;
    while (n && n->m_Next) n = n->m_Next;
    return n;
}

// Puts `node` back where its own links say it stood.
void Restore(CEqEdit& e, CEq* node) {
    if (node->m_Prev)
        node->m_Prev->m_Next = node;
    else if (node->m_Parent)
        node->m_Parent->m_Child = node;
    else
        e.m_Root = node;
    if (node->m_Next) node->m_Next->m_Prev = node;
}

} // namespace

// Puts `node` where `place` stands: parent, neighbours, first-child link or
// the equation's root.  `place` keeps its own links.
void ReplaceNode(CEqEdit& e, CEq* place, CEq* node) {
    node->m_Parent = place->m_Parent;
    node->m_Prev = place->m_Prev;
    node->m_Next = place->m_Next;
    if (place->m_Prev)
        place->m_Prev->m_Next = node;
    else if (place->m_Parent)
        place->m_Parent->m_Child = node;
    else
        e.m_Root = node;
    if (place->m_Next) place->m_Next->m_Prev = node;
}

CAction_BlockDelete::~CAction_BlockDelete() {
    if (m_State == ACTION_STATE_DONE) {
        switch (m_Mode) {
        case kLines:
        case kLinesCollapsed: {
            for (CEq* line = m_FirstRemovedLine; line && line != m_LowerLine;) {
                CEq* next = line->m_Next;
                FreeDetached(line);
                line = next;
            }
            // The lower line's head, from its last node back to its first.
            for (CEq* n = m_LastRemoved; n;) {
                CEq* prev = n->m_Prev;
                FreeDetached(n);
                n = prev;
            }
            if (m_LowerLine) {
                m_LowerLine->m_Child = nullptr;
                FreeDetached(m_LowerLine);
            }
            FreeDetachedRun(m_FirstRemoved, nullptr);
            if (m_Mode == kLinesCollapsed && m_RemovedBox) {
                m_RemovedBox->m_Child = nullptr;
                FreeDetached(m_RemovedBox);
            }
            break;
        }
        case kRun: FreeDetachedRun(m_FirstRemoved, m_LastRemoved); break;
        case kMultiBox: FreeDetached(m_RemovedBox); break;
        case kContent: FreeDetachedRun(m_FirstRemoved, nullptr); break;
        default: break;
        }
    } else if (m_State == ACTION_STATE_UNDONE && m_Mode == kMultiBox) {
        FreeDetached(m_KeptBox);
    }
}

std::size_t CAction_BlockDelete::HeldBytes() const {
    // What the destructor frees in the present state.
    std::size_t bytes = kRecordBytes;
    if (m_State == ACTION_STATE_DONE) {
        switch (m_Mode) {
        case kLines:
        case kLinesCollapsed:
            for (const CEq* line = m_FirstRemovedLine; line && line != m_LowerLine; line = line->m_Next)
                bytes += DetachedBytes(line);
            for (const CEq* n = m_LastRemoved; n; n = n->m_Prev) bytes += DetachedBytes(n);
            if (m_LowerLine) bytes += NodeBytes();
            bytes += DetachedRunBytes(m_FirstRemoved, nullptr);
            if (m_Mode == kLinesCollapsed && m_RemovedBox) bytes += NodeBytes();
            break;
        case kRun: bytes += DetachedRunBytes(m_FirstRemoved, m_LastRemoved); break;
        case kMultiBox: bytes += DetachedBytes(m_RemovedBox); break;
        case kContent: bytes += DetachedRunBytes(m_FirstRemoved, nullptr); break;
        default: break;
        }
    } else if (m_State == ACTION_STATE_UNDONE && m_Mode == kMultiBox) {
        bytes += DetachedBytes(m_KeptBox);
    }
    return bytes;
}

unsigned char CAction_BlockDelete::Do() {
    CEqEdit& e = Ed();
    if (!e.m_Blocking) return 0;
    m_Mode = kNone;
    m_KeptBox = m_CaretNode = m_RemovedBox = nullptr;
    m_FirstRemovedLine = m_LowerLine = m_FirstRemoved = m_LastRemoved = nullptr;
    if (e.ed_is_unit_selection()) {
        SysBeep(1);
        return 0;
    }
    CEq* sb = e.m_BlockStartBox;
    CEq* eb = e.m_BlockEndBox;
    CEq* sn = e.m_BlockStartNode;
    CEq* en = e.m_BlockEndNode;
    if (!sb || !eb) return 0;
    // Order the ends.
    if (sb != eb) {
        if (sb->m_Parent != eb->m_Parent || !sb->m_Parent || sb->m_Parent->m_Type != EQ_MULTIBOX) return 0;
        if (ChainIndex(sb) > ChainIndex(eb)) {
            std::swap(sb, eb);
            std::swap(sn, en);
        }
        // An upper end after the last node of its line starts the next line; a
        // lower end at the start of its line ends the line before.
        // Neither move is made when it would leave nothing selected: then the
        // line break itself is what goes.
        if (!m_Exact && sn && !sn->m_Next && sb->m_Next && !(sb->m_Next == eb && !en)) {
            sb = sb->m_Next;
            sn = nullptr;
        }
        if (!m_Exact && !en && eb->m_Prev && eb != sb && !(eb->m_Prev == sb && sn == LastChild(sb))) {
            eb = eb->m_Prev;
            en = LastChild(eb);
        }
    }
    if (sb == eb && RowIndex(sb, sn) > RowIndex(sb, en)) std::swap(sn, en);
    e.m_BlockStartBox = m_SelStartBox = sb;
    e.m_BlockEndBox = m_SelEndBox = eb;
    e.m_BlockStartNode = m_SelStartNode = sn;
    e.m_BlockEndNode = m_SelEndNode = en;

    if (sb == eb && sb->m_Type == EQ_MULTIBOX) {
        // The whole multi-line box gives way to an empty box like its first line.
        CEq* first = sb->m_Child;
        CEq* p = eq_create_node_box(first ? first->m_SubType : EQBOX_NORMAL);
        if (!p) return 0;
        if (first) {
            p->m_Size = first->m_Size;
            p->m_Style = first->m_Style;
            p->m_Flags = first->m_Flags;
            p->m_SubType = first->m_SubType;
            p->m_Color = first->m_Color;
            p->m_BkColor = first->m_BkColor;
            p->CopyLineSpacing(*first);
        }
        ReplaceNode(e, sb, p);
        PlaceCaret(p, nullptr);
        m_Mode = kMultiBox;
        m_KeptBox = p;
        m_RemovedBox = sb;
    } else if (sb == eb && !sn && !en) {
        if (!sb->m_Child) return 0;
        m_FirstRemoved = sb->m_Child;
        sb->m_Child = nullptr;
        PlaceCaret(sb, nullptr);
        m_Mode = kContent;
        m_KeptBox = sb;
    } else if (sb == eb) {
        if (!sb->m_Child || sn == en) return 0;
        CEq* before = sn; // the ordered ends: sn may be null (start of the box)
        CEq* last = en;
        CEq* first = before ? before->m_Next : sb->m_Child;
        if (!first) return 0;
        CEq* after = last->m_Next;
        if (before)
            before->m_Next = after;
        else
            sb->m_Child = after;
        if (after) after->m_Prev = before;
        PlaceCaret(sb, before);
        m_Mode = kRun;
        m_KeptBox = sb;
        m_CaretNode = before;
        m_FirstRemoved = first;
        m_LastRemoved = last;
    } else {
        m_KeptBox = sb;
        m_CaretNode = sn;
        m_FirstRemoved = sn ? sn->m_Next : sb->m_Child;
        m_FirstRemovedLine = sb->m_Next;
        m_LowerLine = eb;
        m_LastRemoved = en;
        JoinLines();
        m_Mode = (sb->m_Prev || sb->m_Next) ? kLines : kLinesCollapsed;
        if (m_Mode == kLinesCollapsed) {
            m_RemovedBox = sb->m_Parent;
            ReplaceNode(e, m_RemovedBox, sb);
        }
        PlaceCaret(sb, sn);
    }
    if (m_Restyle) CheckStyles();
    Finish();
    return 1;
}

// The content that stays meets at the caret node (none at a line's start);
// a box left empty has nothing to check.
void CAction_BlockDelete::CheckStyles() {
    if (m_Mode != kRun && m_Mode != kLines && m_Mode != kLinesCollapsed) return;
    if (!m_KeptBox || m_KeptBox->m_Type != EQ_BOX) return;
    m_Styles.Begin();
    CEqLayout(Ed()).eq_check_math_style(m_KeptBox, m_CaretNode);
    m_Styles.End();
}

// The upper line keeps its head and receives the lower line's rest; the
// lines from the one after it to the lower line leave the chain.
void CAction_BlockDelete::JoinLines() {
    CEq* upper = m_KeptBox;
    CEq* lower = m_LowerLine;
    CEq* rest = m_LastRemoved ? m_LastRemoved->m_Next : lower->m_Child;
    if (m_CaretNode) {
        m_CaretNode->m_Next = rest;
    } else {
        upper->m_Child = rest;
    }
    if (rest) {
        rest->m_Prev = m_CaretNode;
        eq_set_leaf(upper, rest);
    }
    CEq* after = lower->m_Next;
    upper->m_Next = after;
    if (after) after->m_Prev = upper;
}

bool CAction_BlockDelete::KeepsNudgedNodes() const {
    switch (m_Mode) {
    case kRun: return !RunHoldsNudges(m_FirstRemoved, m_LastRemoved);
    case kContent: return !RunHoldsNudges(m_FirstRemoved, nullptr);
    default: return false;
    }
}

void CAction_BlockDelete::Finish() {
    CEqEdit& e = Ed();
    ClearSelection();
    if (m_Mode == kRun && e.m_CurrentBox == m_KeptBox) {
        // A run left one row: the lines around it did not change.
        CEqn::eq_array_unlinked(m_KeptBox, m_FirstRemoved, m_LastRemoved);
    } else {
        CEqn::eq_reset_array(e.m_CurrentBox);
        if (e.m_CurrentBox) CEqn::eq_reset_array(e.m_CurrentBox->m_Parent);
    }
    e.ed_set_current_index();
    if (m_Mode == kRun)
        RelayoutGap(m_KeptBox, m_CaretNode);
    else
        Relayout(nullptr, nullptr);
    e.ed_set_current_style();
    e.ed_set_caret_pos();
    e.ed_set_ref_caret_pos();
    SetFlags(0x04 | 0x01 | 0x08);
    if (!KeepsNudgedNodes()) e.eq_register_all_nudge(e.m_Root);
    m_State = ACTION_STATE_DONE;
}

// What changed is the kept box's content (and, for lines, its multi-line
// box): only that and its ancestors are laid out again, with the nodes that
// came back.
void CAction_BlockDelete::Relayout(CEq* first, CEq* last) {
    CEq* box = m_KeptBox;
    if (m_Mode == kRun || m_Mode == kLines || m_Mode == kLinesCollapsed) {
        // The nodes on either side of the place the run left (or where the
        // lines were joined) may now be what a script stands beside.
        CEqLayout::mark_gap_neighbours(m_CaretNode, m_CaretNode ? m_CaretNode->m_Next : box->m_Child);
    }
    if (m_Mode == kLines || m_Mode == kLinesCollapsed) {
        CEq* multi = box->m_Parent && box->m_Parent->m_Type == EQ_MULTIBOX ? box->m_Parent : nullptr;
        if (multi) {
            for (CEq* line = multi->m_Child; line; line = line->m_Next)
                line->m_Flags &= ~uint32_t(EQF_CALCED | EQF_DRAWN);
            box = multi;
        }
    }
    RelayoutBox(box, first, last);
}

unsigned char CAction_BlockDelete::UnDo() {
    CEqEdit& e = Ed();
    if (m_State != ACTION_STATE_DONE) return 0;
    // The restyled letters get their styles back before the removed nodes
    // return; the layout below measures them.
    m_Styles.Undo();
    CEq* box = m_KeptBox;
    switch (m_Mode) {
    case kLinesCollapsed:
        Restore(e, m_RemovedBox);
        box->m_Parent = m_RemovedBox;
        box->m_Prev = nullptr;
        box->m_Next = nullptr;
        [[fallthrough]];
    case kLines: {
        CEq* lower = m_LowerLine;
        CEq* rest = m_CaretNode ? m_CaretNode->m_Next : box->m_Child;
        if (m_LastRemoved) {
            if (rest) rest->m_Prev = m_LastRemoved;
            eq_set_leaf(lower, m_LastRemoved);
        } else {
            if (rest) {
                rest->m_Prev = nullptr;
                eq_set_leaf(lower, rest);
            } else {
                lower->m_Child = nullptr;
            }
        }
        if (m_CaretNode)
            m_CaretNode->m_Next = m_FirstRemoved;
        else
            box->m_Child = m_FirstRemoved;
        if (m_FirstRemoved) m_FirstRemoved->m_Prev = m_CaretNode;
        CEq* after = box->m_Next;
        if (after) after->m_Prev = lower;
        lower->m_Next = after;
        box->m_Next = m_FirstRemovedLine;
        if (m_FirstRemovedLine) m_FirstRemovedLine->m_Prev = box;
        if (m_Mode == kLinesCollapsed) eq_set_leaf(m_RemovedBox, box);
        CEqn::eq_reset_array(box->m_Parent);
        CEqn::eq_reset_array(box);
        CEqn::eq_reset_array(lower);
        if (box->m_Parent) CEqn::eq_reset_array(box->m_Parent->m_Parent);
        break;
    }
    case kRun: {
        if (m_CaretNode)
            m_CaretNode->m_Next = m_FirstRemoved;
        else
            box->m_Child = m_FirstRemoved;
        if (m_LastRemoved->m_Next) m_LastRemoved->m_Next->m_Prev = m_LastRemoved;
        CEqn::eq_array_linked(box, m_FirstRemoved, m_LastRemoved);
        break;
    }
    case kMultiBox:
        Restore(e, m_RemovedBox);
        CEqn::eq_reset_array(m_RemovedBox->m_Parent);
        break;
    case kContent:
        box->m_Child = m_FirstRemoved;
        eq_set_leaf(box, m_FirstRemoved);
        CEqn::eq_reset_array(box);
        break;
    default: return 0;
    }
    e.m_BlockStartBox = m_SelStartBox;
    e.m_BlockEndBox = m_SelEndBox;
    e.m_BlockStartNode = m_SelStartNode;
    e.m_BlockEndNode = m_SelEndNode;
    // The caret stands in a box that holds nodes: with a whole multi-line
    // box selected, at the start of its first line.
    CEq* caretBox = m_SelStartBox;
    if (caretBox && caretBox->m_Type == EQ_MULTIBOX && caretBox->m_Child) caretBox = caretBox->m_Child;
    PlaceCaret(caretBox, nullptr);
    e.m_Blocking = 1;
    e.ed_set_current_index();
    if (m_Mode == kRun)
        RelayoutRun(box, m_FirstRemoved, m_LastRemoved);
    else if (m_Mode == kContent)
        RelayoutBox(box, m_FirstRemoved, nullptr);
    else if (m_Mode == kMultiBox)
        RelayoutBox(m_RemovedBox);
    else
        RelayoutAll();
    e.ed_set_current_style();
    e.ed_set_caret_pos();
    e.ed_set_ref_caret_pos();
    SetFlags(0x04 | 0x01 | 0x08);
    if (!KeepsNudgedNodes()) e.eq_register_all_nudge(e.m_Root);
    m_State = ACTION_STATE_UNDONE;
    return 1;
}

unsigned char CAction_BlockDelete::ReDo() {
    CEqEdit& e = Ed();
    if (m_State != ACTION_STATE_UNDONE) return 0;
    CEq* box = m_KeptBox;
    switch (m_Mode) {
    case kLines:
    case kLinesCollapsed:
        JoinLines();
        if (m_Mode == kLinesCollapsed) ReplaceNode(e, m_RemovedBox, box);
        break;
    case kRun: {
        CEq* after = m_LastRemoved->m_Next;
        if (m_CaretNode)
            m_CaretNode->m_Next = after;
        else
            box->m_Child = after;
        if (after) after->m_Prev = m_CaretNode;
        break;
    }
    case kMultiBox: ReplaceNode(e, m_RemovedBox, box); break;
    case kContent: box->m_Child = nullptr; break;
    default: return 0;
    }
    m_Styles.Redo();
    PlaceCaret(box, m_CaretNode);
    Finish();
    return 1;
}

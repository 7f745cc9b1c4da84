// The forward delete and the backspace: one node beside the caret, an
// accent of a character, an accent template, or the line break beside the
// caret; a selection goes through the nested block delete.
#include "actions/DeleteActions.h"
#include "layout/CEqLayout.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

// Gives null for a missing or an empty box, which as a caret node means the place before the box's
// first node.
CEq* LastInBox(CEq* box) {
    CEq* n = box ? box->m_Child : nullptr;
    while (n && n->m_Next) n = n->m_Next;
    return n;
}

// An accented character is handled apart by both keys: they take an accent off it and leave the
// letter standing.
bool HasAccents(CEq* n) { return n->m_Type == EQ_CHAR && n->GetAccentInfo().m_First; }

// Backspace tests this before the general template case, because an accent template is unwrapped
// while another template is first selected.
bool IsAccentTemplate(CEq* n) {
    return n->m_Type == EQ_TEMPLATE && (n->m_SubType == EQTEMP_LEFT_ACCENT || n->m_SubType == EQTEMP_UPPER_ACCENT ||
                                        n->m_SubType == EQTEMP_RIGHT_ACCENT);
}

// Links chain b after chain a (either may be empty); the head of the result.
CEq* Concat(CEq* a, CEq* b) {
    // Only the sibling links at the seam change. Parents are not touched here, so both callers
    // hand the result to eq_set_leaf together with the box that takes it. With a = x y and b = z
    // the result is x y z; with a empty it is b itself.
    CEq* lastA = nullptr;
    for (CEq* n = a; n; n = n->m_Next) lastA = n;
    if (!lastA) return b;
    lastA->m_Next = b;
    if (b) b->m_Prev = lastA;
    return a;
}

} // namespace

// The cases mirror the destructor's, so a change to what one kind keeps out of the tree has to be
// made in both.
std::size_t CAction_DeleteBase::HeldBytes() const {
    // What the destructor frees in the present state.
    if (m_Delete) return kRecordBytes + m_Delete->HeldBytes();
    std::size_t bytes = kRecordBytes;
    if (m_State == ACTION_STATE_DONE) {
        switch (m_Kind) {
        case kNodes: bytes += DetachedRunBytes(m_FirstRemoved, m_LastRemoved); break;
        // The removed line still points at its old content, but those nodes now stand in the
        // staying line, so the line's own box alone is counted.
        case kJoinLines: bytes += m_Node3 ? NodeBytes() : 0; break;
        case kCollapse:
            // The multi-line box and its line boxes are out of the tree; the content of the lines
            // lives on in the box that replaced them.
            if (m_Node1) {
                bytes += NodeBytes();
                for (const CEq* line = m_Node1->m_Child; line; line = line->m_Next) bytes += NodeBytes();
            }
            break;
        case kAccent: bytes += m_Node2 ? NodeBytes() : 0; break;
        case kUnwrap: bytes += DetachedBytes(m_Node1); break;
        default: break;
        }
    } else if (m_State == ACTION_STATE_UNDONE && m_Kind == kCollapse && m_Node2) {
        bytes += NodeBytes();
    }
    return bytes;
}

CAction_DeleteBase::~CAction_DeleteBase() {
    if (m_Delete) {
        delete m_Delete;
        return;
    }
    if (m_State == ACTION_STATE_DONE) {
        switch (m_Kind) {
        case kNodes: FreeDetachedRun(m_FirstRemoved, m_LastRemoved); break;
        case kJoinLines:
            if (m_Node3) {
                // The child link still leads to nodes that now belong to the staying line. It is
                // cut first, or disposing of the line would free nodes of the live equation.
                m_Node3->m_Child = nullptr;
                FreeDetached(m_Node3);
            }
            break;
        case kCollapse:
            if (m_Node1) {
                // As with a joined line, the old line boxes still point at content that moved to
                // the replacement box, so they are emptied before the multi-line box goes with
                // them.
                for (CEq* line = m_Node1->m_Child; line; line = line->m_Next) line->m_Child = nullptr;
                FreeDetached(m_Node1);
            }
            break;
        case kAccent:
            if (m_Node2) {
                // The accent is cut from its chain so that it is disposed of alone.
                m_Node2->m_NextAccent = nullptr;
                FreeDetached(m_Node2);
            }
            break;
        case kUnwrap: FreeDetached(m_Node1); break;
        default: break;
        }
    } else if (m_State == ACTION_STATE_UNDONE && m_Kind == kCollapse && m_Node2) {
        m_Node2->m_Child = nullptr;
        FreeDetached(m_Node2);
    }
}

bool CAction_DeleteBase::DeleteSelection() {
    m_Delete = new CAction_BlockDelete(m_Edit);
    m_Delete->SetRestyle(true);
    if (!m_Delete->Do()) {
        delete m_Delete;
        m_Delete = nullptr;
        return false;
    }
    m_Kind = kSelection;
    m_State = ACTION_STATE_DONE;
    return true;
}

bool CAction_DeleteBase::RemoveAccent(CEq* ch) {
    CEq* acc = eq_remove_accent(ch);
    if (!acc) return false;
    m_Kind = kAccent;
    m_Node1 = ch;
    m_Node2 = acc;
    return true;
}

// Returns false on purpose: the key that meets a template merely selects it, and Do reports that
// nothing was deleted. A later key that finds this selection goes through DeleteSelection. The
// start node of a selection is the node before it, hence m_Prev.
bool CAction_DeleteBase::SelectTemplate(CEq* tpl) {
    SelectRange(tpl->m_Parent, tpl->m_Parent, tpl->m_Prev, tpl);
    Ed().ed_set_current_index();
    return false;
}

// The removed nodes stay linked to one another as one run from m_FirstRemoved to m_LastRemoved,
// which undo puts back whole. m_Node2 is the node before the gap (null at the box's start) and
// m_Node3 the node removed last.
void CAction_DeleteBase::RemoveNode(CEq* node, CEq* box) {
    CEq* prev = node->m_Prev;
    CEq* after = node->m_Next;
    if (prev)
        prev->m_Next = after;
    else
        box->m_Child = after;
    if (after) after->m_Prev = prev;
    // The state stays new until FinalRefresh sets it, so this tells the first key of a run from
    // those that extend it.
    const bool first = m_State == ACTION_STATE_NEW;
    if (Forward()) {
        if (first) {
            m_FirstRemoved = node;
        } else {
            // Take A B C D with the caret after A. Removing B makes A the previous node of C,
            // while B still points on to C. When C goes next, its back link must be turned from A
            // to B, so that the run reads B C.
            node->m_Prev = m_Node3;
        }
        m_LastRemoved = node;
        m_Node2 = Ed().m_CurrentNode;
    } else {
        if (first) {
            m_LastRemoved = node;
        } else {
            // The mirror case: with A B C D and the caret after C, removing C links B to D. When B
            // goes next, its forward link is turned from D to C, and the run again reads B C.
            node->m_Next = m_Node3;
        }
        m_FirstRemoved = node;
        m_Node2 = prev;
        Ed().m_CurrentNode = prev;
    }
    // Once a nudged node has left, the run counts as nudged for all later keys too; the first key
    // starts the note afresh.
    m_RemovedNudged = (!first && m_RemovedNudged) || RunHoldsNudges(node, node);
    m_Kind = kNodes;
    m_Node1 = box;
    m_Node3 = node;
}

// caretNode is the last node of the first line, or null if that line is empty. It marks the seam
// where undo cuts the content again. A failed allocation returns before anything has changed.
bool CAction_DeleteBase::Collapse(CEq* multi, CEq* first, CEq* caretNode) {
    CEq* p = eq_create_node_box(EQBOX_NORMAL);
    if (!p) return false;
    p->m_Size = first->m_Size;
    p->m_Baseline = first->m_Baseline;
    p->m_Style = first->m_Style;
    p->m_Flags = first->m_Flags;
    p->m_Color = first->m_Color;
    p->m_BkColor = first->m_BkColor;
    p->m_SubType = EQBOX_NORMAL;
    p->m_Rect = first->m_Rect;
    m_Kind = kCollapse;
    m_Node1 = multi;
    m_Node2 = p;
    m_Node3 = caretNode;
    // The replacement box is made once; redo calls CollapseAgain directly and uses the same box
    // again.
    CollapseAgain();
    return true;
}

// P stands where the multi-line box stood and holds both lines' content.
void CAction_DeleteBase::CollapseAgain() {
    CEqEdit& e = Ed();
    CEq* multi = m_Node1;
    CEq* p = m_Node2;
    CEq* a = multi->m_Child;
    CEq* b = a ? a->m_Next : nullptr;
    ReplaceNode(e, multi, p);
    // With lines x y and z the new box gets x y z and the caret stands after y. The old line boxes
    // keep their child links, now stale; undo overwrites them and the destructor clears them.
    CEq* content = Concat(a ? a->m_Child : nullptr, b ? b->m_Child : nullptr);
    p->m_Child = content;
    if (content) eq_set_leaf(p, content);
    CEqn::eq_reset_array(p->m_Parent);
    CEqn::eq_reset_array(p);
    PlaceCaret(p, m_Node3);
}

// m_Node2 must already hold the last node of the staying line (null if it was empty), because it
// serves here as the caret and in Split as the place to cut.
void CAction_DeleteBase::JoinInto(CEq* staying, CEq* removed) {
    CEq* content = Concat(staying->m_Child, removed->m_Child);
    staying->m_Child = content;
    if (content) eq_set_leaf(staying, content);
    // The removed line keeps its own m_Next, from which Split finds the line below it again.
    staying->m_Next = removed->m_Next;
    if (removed->m_Next) removed->m_Next->m_Prev = staying;
    CEqn::eq_reset_array(staying->m_Parent);
    CEqn::eq_reset_array(staying);
    m_Kind = kJoinLines;
    m_Node1 = staying;
    m_Node3 = removed;
    PlaceCaret(staying, m_Node2);
}

// Undoes a join: the staying line is cut after node field 2 and the removed
// line takes back what followed.
void CAction_DeleteBase::Split() {
    CEq* staying = m_Node1;
    CEq* removed = m_Node3;
    // Has to be read before the cut below. A null m_Node2 means the staying line was empty before
    // the join, so its whole content goes back to the removed line.
    CEq* rest = m_Node2 ? m_Node2->m_Next : staying->m_Child;
    if (m_Node2)
        m_Node2->m_Next = nullptr;
    else
        staying->m_Child = nullptr;
    removed->m_Child = rest;
    if (rest) {
        rest->m_Prev = nullptr;
        eq_set_leaf(removed, rest);
    }
    removed->m_Prev = staying;
    if (removed->m_Next) removed->m_Next->m_Prev = removed;
    staying->m_Next = removed;
    CEqn::eq_reset_array(staying->m_Parent);
    CEqn::eq_reset_array(staying);
    CEqn::eq_reset_array(removed);
}

// Serves both the key and redo, and reads the template's neighbours from its own links, which
// Rewrap has restored before a redo.
void CAction_DeleteBase::Unwrap() {
    CEq* tpl = m_Node1;
    CEq* box = m_UnwrapBox;
    CEq* slot = tpl->m_Child;
    CEq* content = slot ? slot->m_Child : nullptr;
    CEq* last = content;
    while (last && last->m_Next) last = last->m_Next;
    // The emptied slot stays with the template, so freeing or measuring the detached template does
    // not reach the content that moved out.
    if (slot) slot->m_Child = nullptr;
    CEq* before = tpl->m_Prev;
    CEq* after = tpl->m_Next;
    // With empty content, head and tail fall back to the template's neighbours, which are then
    // linked directly to each other.
    CEq* head = content ? content : after;
    CEq* tail = content ? last : before;
    if (content) {
        content->m_Prev = before;
        last->m_Next = after;
        // The walk must stop at last, whose m_Next already leads on to the nodes after the
        // template.
        for (CEq* n = content; n; n = n == last ? nullptr : n->m_Next) n->m_Parent = box;
    }
    if (before)
        before->m_Next = head;
    else
        box->m_Child = head;
    if (after) after->m_Prev = tail;
    // Since the template forgets its place here, the box and the node before it have to be noted
    // in m_UnwrapBox and m_UnwrapBefore beforehand.
    tpl->m_Prev = tpl->m_Next = tpl->m_Parent = nullptr;
    m_Node2 = content;
    m_Node3 = last;
    CEqn::eq_reset_all_array(box);
    PlaceCaret(box, last ? last : before);
}

void CAction_DeleteBase::Rewrap() {
    CEq* tpl = m_Node1;
    CEq* box = m_UnwrapBox;
    CEq* before = m_UnwrapBefore;
    CEq* first = m_Node2;
    CEq* last = m_Node3;
    // Found before any link is changed: what follows the content, or, if the template was empty,
    // what follows the node before it or heads the box.
    CEq* after = last ? last->m_Next : (before ? before->m_Next : box->m_Child);
    if (before)
        before->m_Next = tpl;
    else
        box->m_Child = tpl;
    tpl->m_Prev = before;
    tpl->m_Next = after;
    tpl->m_Parent = box;
    if (after) after->m_Prev = tpl;
    // A non-null first node came out of the template's slot, so the slot exists here. Both ends
    // are cut from the row before the slot takes the content back.
    if (first) {
        first->m_Prev = nullptr;
        last->m_Next = nullptr;
        CEq* slot = tpl->m_Child;
        slot->m_Child = first;
        eq_set_leaf(slot, first);
    }
    CEqn::eq_reset_all_array(box);
    PlaceCaret(box, tpl);
}

// The node before the gap (none at a line's start) and the word it ends, or
// the word after it, are checked as a letter typed there would be: a word
// the key joined or cut may become a function name or stop being one.
void CAction_DeleteBase::CheckStylesAt(CEq* box, CEq* before) {
    if (!box || box->m_Type != EQ_BOX) return;
    CEqLayout(Ed()).eq_check_math_style(box, before);
}

// Runs after the nodes have moved and before FinalRefresh, so that the layout measures the new
// styles. A deleted selection has no case here, as the nested delete checks its own words.
void CAction_DeleteBase::CheckStyles() {
    m_Styles.Begin();
    switch (m_Kind) {
    case kNodes: CheckStylesAt(m_Node1, m_Node2); break;
    case kJoinLines: CheckStylesAt(m_Node1, m_Node2); break;
    case kCollapse: CheckStylesAt(m_Node2, m_Node3); break;
    case kAccent: CheckStylesAt(m_Node1->m_Parent, m_Node1); break;
    // Unwrapping opens two seams, before and after the former content. With no content they are
    // one place and the first check covers it.
    case kUnwrap:
        CheckStylesAt(m_UnwrapBox, m_UnwrapBefore);
        if (m_Node3) CheckStylesAt(m_UnwrapBox, m_Node3);
        break;
    default: break;
    }
    m_Styles.End();
}

bool CAction_DeleteBase::KeepsNudgedNodes() const {
    if (m_Delete) return m_Delete->KeepsNudgedNodes();
    return m_Kind == kNodes && !m_RemovedNudged;
}

// Plain nodes left one box or came back to it: that box's row is laid out
// again (with the nodes that came back), its other children refitted from
// their own content, as typing lays out the box it types into.  The other kinds change lines or templates and lay everything out.
void CAction_DeleteBase::FinalRefresh(uint32_t state) {
    CEqEdit& e = Ed();
    e.ed_set_current_index();
    if (m_Kind == kNodes && m_Node1) {
        if (state == ACTION_STATE_UNDONE)
            RelayoutRun(m_Node1, m_FirstRemoved, m_LastRemoved);
        else
            RelayoutGap(m_Node1, m_Node2);
    } else {
        RelayoutAll();
    }
    e.ed_set_current_style();
    e.ed_set_caret_pos();
    e.ed_set_ref_caret_pos();
    SetFlags(0x04 | 0x01 | 0x08);
    // Any kind other than plain nodes, or a run with a nudged node, has the list of nudged nodes
    // built from the whole tree.
    if (!KeepsNudgedNodes()) e.eq_register_all_nudge(e.m_Root);
    m_State = state;
}

unsigned char CAction_Delete::Do() {
    CEqEdit& e = Ed();
    // A template's part that a quick click selected is no selection to
    // delete: the key deletes from where the click pointed.
    if (m_State == ACTION_STATE_NEW) e.ed_end_unit_selection();
    if (m_State == ACTION_STATE_NEW && e.m_Blocking) return DeleteSelection();
    // A call on a step already done extends it, which works for a run of plain nodes with no
    // selection open. Returning 0 leaves the step as it was.
    if (m_State != ACTION_STATE_NEW && (m_Kind != kNodes || e.m_Blocking)) return 0;
    CEq* box = e.m_CurrentBox;
    if (!box) return 0;
    // A null caret node stands for the start of the box, so the next node is then the box's first
    // child.
    CEq* next = e.m_CurrentNode ? e.m_CurrentNode->m_Next : box->m_Child;
    if (next) {
        const bool plain = !HasAccents(next) && next->m_Type != EQ_TEMPLATE;
        // A run of plain deletes never turns into another kind of step.
        if (m_State != ACTION_STATE_NEW && !plain) return 0;
        if (HasAccents(next)) {
            // Accents go before their letter, one for a key, and such a step does not merge with
            // the next one.
            RemoveAccent(next);
        } else if (next->m_Type == EQ_TEMPLATE) {
            return SelectTemplate(next);
        } else {
            RemoveNode(next, box);
            CEqn::eq_array_unlinked(box, next, next);
        }
    } else {
        if (m_State != ACTION_STATE_NEW) return 0;
        CEq* multi = box->m_Parent;
        if (!multi || multi->m_Type != EQ_MULTIBOX || !box->m_Next) return 0;
        // True when the box has exactly two lines: none above this one and a single one below.
        // With three lines the multi-line box stays and two of its lines are joined.
        if (!box->m_Prev && !box->m_Next->m_Next) {
            if (!Collapse(multi, box, e.m_CurrentNode)) return 0;
        } else {
            // Noted before JoinInto, which places the caret by it.
            m_Node2 = e.m_CurrentNode;
            JoinInto(box, box->m_Next);
        }
    }
    CheckStyles();
    FinalRefresh(ACTION_STATE_DONE);
    return 1;
}

unsigned char CAction_BackDelete::Do() {
    CEqEdit& e = Ed();
    // A template's part that a quick click selected is no selection to
    // delete: the key deletes from where the click pointed.
    if (m_State == ACTION_STATE_NEW) e.ed_end_unit_selection();
    if (m_State == ACTION_STATE_NEW && e.m_Blocking) return DeleteSelection();
    if (m_State != ACTION_STATE_NEW && (m_Kind != kNodes || e.m_Blocking)) return 0;
    CEq* box = e.m_CurrentBox;
    if (!box) return 0;
    CEq* prev = e.m_CurrentNode;
    if (prev) {
        const bool plain = !HasAccents(prev) && prev->m_Type != EQ_TEMPLATE;
        if (m_State != ACTION_STATE_NEW && !plain) return 0;
        if (HasAccents(prev)) {
            RemoveAccent(prev);
        } else if (IsAccentTemplate(prev)) {
            // The template goes and its content (possibly none) takes its place.
            m_Kind = kUnwrap;
            m_Node1 = prev;
            m_UnwrapBox = box;
            // Must be read before Unwrap, which clears the template's links.
            m_UnwrapBefore = prev->m_Prev;
            Unwrap();
        } else if (prev->m_Type == EQ_TEMPLATE) {
            return SelectTemplate(prev);
        } else {
            RemoveNode(prev, box);
            CEqn::eq_array_unlinked(box, prev, prev);
        }
    } else {
        if (m_State != ACTION_STATE_NEW) return 0;
        CEq* multi = box->m_Parent;
        if (!multi || multi->m_Type != EQ_MULTIBOX || !box->m_Prev) return 0;
        CEq* above = box->m_Prev;
        // Taken before the lines are joined, since afterwards the last node of the upper line
        // would be the end of the joined content.
        CEq* caret = LastInBox(above);
        // The same two-line test seen from the lower line. The upper line is passed on as the
        // first, so the new box takes its size and style from there whichever key was used.
        if (!above->m_Prev && !box->m_Next) {
            if (!Collapse(multi, above, caret)) return 0;
        } else {
            m_Node2 = caret;
            JoinInto(above, box);
        }
    }
    CheckStyles();
    FinalRefresh(ACTION_STATE_DONE);
    return 1;
}

unsigned char CAction_DeleteBase::UnDo() {
    CEqEdit& e = Ed();
    if (m_State != ACTION_STATE_DONE) return 0;
    if (m_Delete) {
        // If the nested action refuses, this step stays done and can still be undone later.
        if (!m_Delete->UnDo()) return 0;
        m_State = ACTION_STATE_UNDONE;
        return 1;
    }
    // The restyled letters get their styles back before the removed nodes
    // return: the layout below measures them with the row.
    m_Styles.Undo();
    switch (m_Kind) {
    case kNodes: {
        CEq* box = m_Node1;
        // Read afresh from the row rather than from the run's own end link, then stored in that
        // link for the next redo.
        CEq* following = m_Node2 ? m_Node2->m_Next : box->m_Child;
        if (following) following->m_Prev = m_LastRemoved;
        m_LastRemoved->m_Next = following;
        m_FirstRemoved->m_Prev = m_Node2;
        if (m_Node2)
            m_Node2->m_Next = m_FirstRemoved;
        else
            box->m_Child = m_FirstRemoved;
        CEqn::eq_array_linked(box, m_FirstRemoved, m_LastRemoved);
        // The nodes that came back are left selected. The start node is the one before them, the
        // end node the last of them; PlaceCaret then sets the current box, which SelectRange
        // leaves alone.
        SelectRange(box, box, m_Node2, m_LastRemoved);
        PlaceCaret(box, nullptr);
        break;
    }
    case kJoinLines:
        Split();
        ClearSelection();
        PlaceCaret(m_Node1, m_Node2);
        break;
    case kCollapse: {
        CEq* multi = m_Node1;
        CEq* p = m_Node2;
        CEq* a = multi->m_Child;
        CEq* b = a->m_Next;
        ReplaceNode(e, p, multi);
        CEq* content = p->m_Child;
        p->m_Child = nullptr;
        // Splits the content at the seam: x y z with m_Node3 = y gives x y to the first line and z
        // to the second. A null seam means the first line was empty and the second takes
        // everything.
        CEq* rest = m_Node3 ? m_Node3->m_Next : content;
        if (m_Node3) {
            m_Node3->m_Next = nullptr;
            a->m_Child = content;
            eq_set_leaf(a, content);
        } else {
            a->m_Child = nullptr;
        }
        b->m_Child = rest;
        if (rest) {
            rest->m_Prev = nullptr;
            eq_set_leaf(b, rest);
        }
        CEqn::eq_reset_array(multi->m_Parent);
        CEqn::eq_reset_array(a);
        CEqn::eq_reset_array(b);
        ClearSelection();
        PlaceCaret(a, m_Node3);
        break;
    }
    case kAccent:
        eq_set_accent_at_position(m_Node1, m_Node2);
        ClearSelection();
        // The caret returns to the side the key worked from: before the character for the forward
        // delete, after it for the backspace.
        PlaceCaret(m_Node1->m_Parent, Forward() ? m_Node1->m_Prev : m_Node1);
        break;
    case kUnwrap:
        Rewrap();
        ClearSelection();
        break;
    default: return 0;
    }
    FinalRefresh(ACTION_STATE_UNDONE);
    return 1;
}

unsigned char CAction_DeleteBase::ReDo() {
    if (m_State != ACTION_STATE_UNDONE) return 0;
    if (m_Delete) {
        if (!m_Delete->ReDo()) return 0;
        m_State = ACTION_STATE_DONE;
        return 1;
    }
    // Undoing a run of nodes leaves it selected, and that selection would otherwise outlast the
    // nodes it names.
    ClearSelection();
    switch (m_Kind) {
    case kNodes: {
        CEq* box = m_Node1;
        // The run's end link was set by undo to the node that follows it, so the run can be taken
        // out in one piece, however many keys built it.
        CEq* after = m_LastRemoved->m_Next;
        if (m_Node2)
            m_Node2->m_Next = after;
        else
            box->m_Child = after;
        if (after) after->m_Prev = m_Node2;
        CEqn::eq_array_unlinked(box, m_FirstRemoved, m_LastRemoved);
        PlaceCaret(box, m_Node2);
        break;
    }
    case kJoinLines: JoinInto(m_Node1, m_Node3); break;
    case kCollapse: CollapseAgain(); break;
    case kAccent:
        eq_remove_accent(m_Node1);
        PlaceCaret(m_Node1->m_Parent, Forward() ? m_Node1->m_Prev : m_Node1);
        break;
    case kUnwrap: Unwrap(); break;
    default: return 0;
    }
    // The recorded styles are put back rather than checked anew, and, as in Do, before the layout
    // measures the row.
    m_Styles.Redo();
    FinalRefresh(ACTION_STATE_DONE);
    return 1;
}

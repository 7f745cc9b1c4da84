/*
 * Changes a construct already in the equation: where limits sit, how an integral sign is stored, a
 * frame's style, a large operator's symbol, a fence's delimiters or a horizontal brace. Each Do
 * settles on a target, calls Record to keep the caret, stores the wanted values in the action and
 * has them traded with the node's current ones. Because Swap leaves the old values in the action,
 * running it again reverses the change, and Exchange relies on that. Finish then lays the equation
 * out and sets the state. Nodes that a change takes out of the tree belong to the action until
 * they are linked again or its destructor frees them.
 */
#include "actions/KindChangeActions.h"

#include <utility>

#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

// Stands for a side without a delimiter or brace. A fence given this on both sides is removed,
// while a horizontal brace refuses it.
constexpr EQVARIABLE kNoShape = EQVARIABLE(-1);

// Counts from zero, so n = 1 gives the second child. A null parent or a chain that is too short
// gives null, which lets callers check only the result.
CEq* NthChild(CEq* parent, int n) {
    CEq* c = parent ? parent->m_Child : nullptr;
    for (int i = 0; c && i < n; ++i) c = c->m_Next;
    return c;
}

CEq* CaretStart(CEqEdit& e) { return e.ed_template_search_start(); }

CEq* FindKinds(CEqEdit& e, std::initializer_list<EQTEMP> kinds) {
    std::vector<EQTEMP> list(kinds);
    return CEqn::eq_find_template(CaretStart(e), list.data(), unsigned(list.size()), nullptr);
}

// Leaves m_Parent set, so a caller that keeps the node out of the tree clears that link itself.
void Unlink(CEq* n) {
    if (n->m_Prev)
        n->m_Prev->m_Next = n->m_Next;
    else if (n->m_Parent)
        n->m_Parent->m_Child = n->m_Next;
    if (n->m_Next) n->m_Next->m_Prev = n->m_Prev;
    n->m_Prev = n->m_Next = nullptr;
}

// `at` must already be in the tree, since the parent comes from it. Its old next link is read
// before the last line overwrites it.
void LinkAfter(CEq* at, CEq* n) {
    n->m_Parent = at->m_Parent;
    n->m_Prev = at;
    n->m_Next = at->m_Next;
    if (at->m_Next) at->m_Next->m_Prev = n;
    at->m_Next = n;
}

} // namespace

// ---------------------------------------------------------------- frame

void CAction_KindChange::Record(bool selection) {
    CEqEdit& e = Ed();
    m_CaretBox = e.m_CurrentBox;
    m_CaretNode = e.m_CurrentNode;
    m_HasSel = selection;
    if (selection) {
        m_Sel[0] = e.m_BlockStartBox;
        m_Sel[1] = e.m_BlockEndBox;
        m_Sel[2] = e.m_BlockStartNode;
        m_Sel[3] = e.m_BlockEndNode;
        // Only the blocking flag is dropped here; the four ends are kept in m_Sel so that Exchange
        // can put them back.
        e.m_Blocking = 0;
    }
}

// Lays out everything, because a new kind or shape can change sizes far outside the node itself.
// The state is set last, after the layout has run.
unsigned char CAction_KindChange::Finish(uint32_t state) {
    RelayoutAll(0x400);
    SetFlags(0x01 | 0x08);
    m_State = state;
    return 1;
}

// Serves either direction: `state` is simply the state the step ends in. The caret goes back
// before Swap because taking a fence out moves the caret again, away from nodes that leave the
// tree with the template. When Swap refuses, neither the layout nor the state is touched.
unsigned char CAction_KindChange::Exchange(uint32_t state) {
    CEqEdit& e = Ed();
    if (m_CaretBox) e.m_CurrentBox = m_CaretBox;
    e.m_CurrentNode = m_CaretNode;
    if (m_HasSel) {
        e.m_BlockStartBox = m_Sel[0];
        e.m_BlockEndBox = m_Sel[1];
        e.m_BlockStartNode = m_Sel[2];
        e.m_BlockEndNode = m_Sel[3];
    } else {
        e.m_BlockStartBox = e.m_BlockEndBox = e.m_BlockStartNode = e.m_BlockEndNode = nullptr;
    }
    e.m_Blocking = 0;
    if (!Swap()) return 0;
    return Finish(state);
}

// ---------------------------------------------------------------- limits

EQTEMP CAction_Change_Limit_Position::Partner(EQTEMP kind) {
    // The pairs are symmetric, so applying this twice gives the first kind again: EQTEMP_OP_SUB
    // becomes EQTEMP_OP_UNDER and then EQTEMP_OP_SUB. Swap needs this, as it stores no old value.
    // A new kind must be added in both directions.
    switch (kind) {
    case EQTEMP_OP_SUB_SUPER: return EQTEMP_OP_UNDER_OVER;
    case EQTEMP_OP_SUB: return EQTEMP_OP_UNDER;
    case EQTEMP_OP_SUPER: return EQTEMP_OP_OVER;
    case EQTEMP_OP_UNDER_OVER: return EQTEMP_OP_SUB_SUPER;
    case EQTEMP_OP_UNDER: return EQTEMP_OP_SUB;
    case EQTEMP_OP_OVER: return EQTEMP_OP_SUPER;
    case EQTEMP_INT_SUB_BOX: return EQTEMP_INT_UNDER_BOX;
    case EQTEMP_INT_SUB_SUPER_BOX: return EQTEMP_INT_UNDER_OVER_BOX;
    case EQTEMP_INT_UNDER_BOX: return EQTEMP_INT_SUB_BOX;
    case EQTEMP_INT_UNDER_OVER_BOX: return EQTEMP_INT_SUB_SUPER_BOX;
    case EQTEMP_OP_SUB_BOX: return EQTEMP_OP_UNDER_BOX;
    case EQTEMP_OP_SUB_SUPER_BOX: return EQTEMP_OP_UNDER_OVER_BOX;
    case EQTEMP_OP_UNDER_BOX: return EQTEMP_OP_SUB_BOX;
    case EQTEMP_OP_UNDER_OVER_BOX: return EQTEMP_OP_SUB_SUPER_BOX;
    default: return kind;
    }
}

unsigned char CAction_Change_Limit_Position::Do() {
    CEqEdit& e = Ed();
    Record(false);
    m_Template = FindKinds(e, {31, 32, 33, 34, 36, 37, 38, 39, 25, 26, 24, 28, 29, 27});
    if (!m_Template) return 0;
    Swap();
    return Finish(ACTION_STATE_DONE);
}

bool CAction_Change_Limit_Position::Swap() {
    if (!m_Template) return false;
    m_Template->m_SubType = Partner(m_Template->m_SubType);
    return true;
}

// ---------------------------------------------------------------- integral sign

unsigned char CAction_Change_Variable_Integral::Do() {
    CEqEdit& e = Ed();
    Record(false);
    CEq* tpl = FindKinds(e, {30, 31, 32, 33, 34});
    if (!tpl) return 0;
    // The sign comes after the main box and the limit boxes, so its index grows with them: 1
    // without limits, 2 with one, 3 with two.
    const int index = tpl->m_SubType == EQTEMP_INT_BOX                                                   ? 1
                      : (tpl->m_SubType == EQTEMP_INT_SUB_BOX || tpl->m_SubType == EQTEMP_INT_UNDER_BOX) ? 2
                                                                                                         : 3;
    CEq* sign = NthChild(tpl, index);
    if (!sign || (sign->m_Type != EQ_VARIABLE && sign->m_Type != EQ_INTEGRAL)) return 0;
    m_Sign = sign;
    // The position in this table is the subtype of an EQ_INTEGRAL node, and the entry is the
    // matching subtype of an EQ_VARIABLE node. Both branches read it, so the order matters:
    // EQV_OINT_ARROWL corresponds to 2.
    static const EQVARIABLE kShapes[] = {EQV_INTEGRAL, EQV_OINTEGRAL, EQV_OINT_ARROWL, EQV_OINT_ARROWR};
    if (sign->m_Type == EQ_VARIABLE) {
        // A character outside the table becomes the plain integral. Undo still gives the exact
        // character back, since Swap keeps the old subtype.
        EQINTEGRAL kind = EQINT_INTEGRAL;
        for (uint32_t k = 0; k < 4; ++k)
            if (kShapes[k] == sign->m_SubType) kind = k;
        m_OtherType = EQ_INTEGRAL;
        m_OtherSub = kind;
        m_OtherCode = sign->m_Code;
        m_OtherCount = int16_t(sign->m_Code & 0xFFFF);
    } else {
        m_OtherType = EQ_VARIABLE;
        m_OtherSub = sign->m_SubType < 4 ? kShapes[sign->m_SubType] : EQVARIABLE(EQV_INTEGRAL);
        // Widened with its sign: a count of -1 becomes the code 0xFFFFFFFF, and 5 stays 5.
        m_OtherCode = uint32_t(int32_t(int16_t(sign->m_IntCount)));
        m_OtherCount = sign->m_IntCount;
    }
    Swap();
    return Finish(ACTION_STATE_DONE);
}

// All four fields trade places together, because the type decides how the subtype is to be read.
bool CAction_Change_Variable_Integral::Swap() {
    if (!m_Sign) return false;
    std::swap(m_Sign->m_Type, m_OtherType);
    std::swap(m_Sign->m_SubType, m_OtherSub);
    std::swap(m_Sign->m_Code, m_OtherCode);
    std::swap(m_Sign->m_IntCount, m_OtherCount);
    return true;
}

// ---------------------------------------------------------------- frame style

unsigned char CAction_Change_Frame_Type::Do(BOX_STYLE style) {
    CEqEdit& e = Ed();
    // Found before the selection ends: a framed box selected whole is the one changed.
    CEq* tpl = CEqn::eq_find_template(CaretStart(e), EQTEMP_BOX);
    Record(true);
    // Also covers a search that found nothing, since NthChild gives null for a null parent.
    CEq* frame = NthChild(tpl, 1);
    if (!frame) return 0;
    m_Frame = frame;
    m_Other = style;
    Swap();
    return Finish(ACTION_STATE_DONE);
}

bool CAction_Change_Frame_Type::Swap() {
    if (!m_Frame) return false;
    std::swap(m_Frame->m_ShapeStyle, m_Other);
    return true;
}

// ---------------------------------------------------------------- large operator

unsigned char CAction_Change_LargeOp::Do(CEq* op, unsigned int symbol) {
    Ed();
    if (!op) return 0;
    Record(true);
    m_Op = op;
    m_Other = symbol;
    Swap();
    return Finish(ACTION_STATE_DONE);
}

// After the trade m_Other holds the previous symbol, ready for the next call. The operator stays
// in the tree throughout, so the action never owns it.
bool CAction_Change_LargeOp::Swap() {
    if (!m_Op) return false;
    std::swap(m_Op->m_SubType, m_Other);
    return true;
}

// ---------------------------------------------------------------- fences

std::size_t CAction_Change_Fence_Type::HeldBytes() const {
    // Counts what the destructor would free. With the fence out, that is the template and the bare
    // shell of the copy, whose children are in the equation; with the fence back in, it is the
    // copy with its children.
    std::size_t bytes = kRecordBytes + DetachedBytes(m_Second);
    if (m_Removed) bytes += m_Out ? DetachedBytes(m_Template) + (m_Copy ? NodeBytes() : 0) : DetachedBytes(m_Copy);
    return bytes;
}

CAction_Change_Fence_Type::~CAction_Change_Fence_Type() {
    if (m_Second) FreeDetached(m_Second);
    if (m_Removed) {
        if (m_Out) {
            FreeDetached(m_Template);
            if (m_Copy) {
                // While the fence is out, the copied content lives in the row, so the shell must
                // hold no children when it is freed.
                m_Copy->m_Child = nullptr;
                FreeDetached(m_Copy);
            }
        } else if (m_Copy) {
            FreeDetached(m_Copy);
        }
    }
}

unsigned char CAction_Change_Fence_Type::Do(EQVARIABLE left, EQVARIABLE right) {
    CEqEdit& e = Ed();
    // Found before the selection ends: a fence selected whole is the one changed.
    CEq* tpl = FindKinds(e, {0, 1, 2});
    Record(true);
    if (!tpl) return 0;
    CEq* first = NthChild(tpl, 1);
    if (!first) return 0;
    m_Template = tpl;
    if (left == kNoShape && right == kNoShape) {
        // The row receives a copy of the content, and the original stays whole inside the
        // template. The recorded caret and selection may name nodes in there, and they are valid
        // again once the template returns.
        CEq* copy = CEqEdit::ed_copy_node(tpl->m_Child);
        if (!copy) return 0;
        m_Copy = copy;
        m_Removed = true;
        m_Box = tpl->m_Parent;
        m_Before = tpl->m_Prev;
        m_After = tpl->m_Next;
        // Both ends of the run stay null when the fence is empty; Remove and PutBack then only
        // take the template out or put it in.
        m_FirstIn = copy->m_Child;
        m_LastIn = m_FirstIn;
        while (m_LastIn && m_LastIn->m_Next) m_LastIn = m_LastIn->m_Next;
        Remove();
        return Finish(ACTION_STATE_DONE);
    }
    EQTEMP kind;
    int64_t s1, s2 = -1;
    if (left != kNoShape && right != kNoShape) {
        kind = EQTEMP_LEFT_RIGHT;
        s1 = left;
        s2 = right;
    } else if (left == kNoShape) {
        kind = EQTEMP_RIGHT;
        // A single delimiter is child 1 whichever side it stands on, so a lone right shape also
        // travels in the left slot.
        s1 = right;
    } else {
        kind = EQTEMP_LEFT;
        s1 = left;
    }
    // A node is made only when one delimiter becomes two. A fence that already has both reuses
    // them.
    if (kind == EQTEMP_LEFT_RIGHT && tpl->m_SubType != EQTEMP_LEFT_RIGHT) {
        // A second delimiter like the first.
        m_Second = eq_create_node_variable(EQVARIABLE(s2), 0);
        if (!m_Second) return 0;
        m_Second->m_Size = first->m_Size;
        m_Second->m_Color = first->m_Color;
    }
    m_OtherKind = kind;
    m_OtherLeft = s1;
    m_OtherRight = s2;
    Swap();
    e.ed_set_caret_pos();
    return Finish(ACTION_STATE_DONE);
}

bool CAction_Change_Fence_Type::Remove() {
    CEqEdit& e = Ed();
    CEq* tpl = m_Template;
    // Unlinking first joins the two neighbours; the content is then spliced in between them,
    // giving m_Before, m_FirstIn to m_LastIn, m_After.
    Unlink(tpl);
    tpl->m_Parent = nullptr;
    if (m_FirstIn) {
        m_Copy->m_Child = nullptr;
        m_FirstIn->m_Prev = m_Before;
        m_LastIn->m_Next = m_After;
        // The last node already points on to m_After, so the loop has to stop at m_LastIn instead
        // of at the end of the chain.
        for (CEq* n = m_FirstIn; n; n = n == m_LastIn ? nullptr : n->m_Next) n->m_Parent = m_Box;
        if (m_Before)
            m_Before->m_Next = m_FirstIn;
        else
            m_Box->m_Child = m_FirstIn;
        if (m_After) m_After->m_Prev = m_LastIn;
    }
    // From here the action owns the template; the destructor and HeldBytes go by this flag.
    m_Out = true;
    e.m_CurrentBox = m_Box;
    e.m_CurrentNode = m_After ? m_After->m_Prev : m_Before;
    CEqn::eq_reset_all_array(m_Box);
    e.ed_set_caret_pos();
    return true;
}

void CAction_Change_Fence_Type::PutBack() {
    CEqEdit& e = Ed();
    CEq* tpl = m_Template;
    // Closes off both ends of the run before it returns to the copy, so that the copy does not
    // reach into the row. This counts on the row standing as Remove left it, with the same
    // neighbours.
    if (m_FirstIn) {
        m_FirstIn->m_Prev = nullptr;
        m_LastIn->m_Next = nullptr;
        m_Copy->m_Child = m_FirstIn;
        eq_set_leaf(m_Copy, m_FirstIn);
    }
    tpl->m_Parent = m_Box;
    tpl->m_Prev = m_Before;
    tpl->m_Next = m_After;
    if (m_Before)
        m_Before->m_Next = tpl;
    else
        m_Box->m_Child = tpl;
    if (m_After) m_After->m_Prev = tpl;
    m_Out = false;
    CEqn::eq_reset_all_array(m_Box);
    (void)e;
}

bool CAction_Change_Fence_Type::Swap() {
    CEq* tpl = m_Template;
    if (!tpl) return false;
    // m_Out tells which way to go, so the same call takes the fence out or puts it back.
    if (m_Removed) {
        if (m_Out)
            PutBack();
        else
            Remove();
        return true;
    }
    CEq* first = NthChild(tpl, 1);
    if (!first) return false;
    const EQTEMP nowKind = tpl->m_SubType;
    CEq* second = nowKind == EQTEMP_LEFT_RIGHT ? NthChild(tpl, 2) : nullptr;
    // The present shapes are read before anything moves, because they become the stored values at
    // the end.
    const int64_t nowLeft = first->m_SubType;
    const int64_t nowRight = second ? int64_t(second->m_SubType) : -1;
    if (m_OtherKind == EQTEMP_LEFT_RIGHT && nowKind != EQTEMP_LEFT_RIGHT) {
        if (!m_Second) return false;
        LinkAfter(first, m_Second);
        second = m_Second;
        // The tree owns the delimiter now; keeping the pointer would make the destructor free a
        // linked node.
        m_Second = nullptr;
    } else if (m_OtherKind != EQTEMP_LEFT_RIGHT && second) {
        Unlink(second);
        second->m_Parent = nullptr;
        m_Second = second;
        second = nullptr;
    }
    // Going from shapes A and B to a lone right B, the first delimiter takes B and the second is
    // set aside. The action then holds A and B, so the next Swap links the second again and
    // restores A on the first.
    first->m_SubType = EQVARIABLE(m_OtherLeft);
    if (second && m_OtherRight >= 0) second->m_SubType = EQVARIABLE(m_OtherRight);
    tpl->m_SubType = m_OtherKind;
    m_OtherKind = nowKind;
    m_OtherLeft = nowLeft;
    m_OtherRight = nowRight;
    CEqn::eq_reset_all_array(tpl);
    return true;
}

// ---------------------------------------------------------------- horizontal braces

CAction_Change_Horizontal_Fence::~CAction_Change_Horizontal_Fence() {
    // m_Label is set only while the label box is out of the tree.
    if (m_Label) FreeDetached(m_Label);
}

unsigned char CAction_Change_Horizontal_Fence::Do(EQVARIABLE over, EQVARIABLE under, bool label) {
    if (over == kNoShape && under == kNoShape) return 0;
    CEqEdit& e = Ed();
    CEq* tpl = FindKinds(e, {45, 46, 3, 4});
    Record(true);
    if (!tpl) return 0;
    const bool labelled = tpl->m_SubType == EQTEMP_UPPER_HORIZONTAL || tpl->m_SubType == EQTEMP_LOWER_HORIZONTAL;
    // A label box sits between the main box and the brace, which moves the brace from index 1 to
    // 2.
    CEq* brace = NthChild(tpl, labelled ? 2 : 1);
    if (!brace) return 0;
    // When both shapes are given, the one above wins and `under` is ignored.
    const bool isOver = over != kNoShape;
    m_OtherKind =
        label ? (isOver ? EQTEMP_UPPER_HORIZONTAL : EQTEMP_LOWER_HORIZONTAL) : (isOver ? EQTEMP_OVER : EQTEMP_UNDER);
    m_OtherShape = isOver ? over : under;
    // An existing label is kept when the brace changes sides; a new empty box is made only where
    // there was none, in the main box's colour and at the script size derived from it.
    if (label && !labelled) {
        CEq* main = tpl->m_Child;
        m_Label = eq_create_node_box(EQBOX_SUB);
        if (!m_Label) return 0;
        m_Label->m_Size = CEqn::eq_size_script(main->m_Size);
        m_Label->m_Color = main->m_Color;
    }
    m_Template = tpl;
    m_Brace = brace;
    Swap();
    return Finish(ACTION_STATE_DONE);
}

bool CAction_Change_Horizontal_Fence::Swap() {
    CEq* tpl = m_Template;
    if (!tpl || !m_Brace) return false;
    const EQTEMP nowKind = tpl->m_SubType;
    const bool hasLabel = nowKind == EQTEMP_UPPER_HORIZONTAL || nowKind == EQTEMP_LOWER_HORIZONTAL;
    const bool wantLabel = m_OtherKind == EQTEMP_UPPER_HORIZONTAL || m_OtherKind == EQTEMP_LOWER_HORIZONTAL;
    if (hasLabel && !wantLabel) {
        CEq* labelBox = tpl->m_Child ? tpl->m_Child->m_Next : nullptr;
        // Refuses before any change if the node in the label's place is missing or is the brace
        // itself.
        if (!labelBox || labelBox == m_Brace) return false;
        Unlink(labelBox);
        labelBox->m_Parent = nullptr;
        // The box is kept with whatever it contains, so the label's text returns when the change
        // is reversed.
        m_Label = labelBox;
    } else if (!hasLabel && wantLabel) {
        if (!m_Label || !tpl->m_Child) return false;
        LinkAfter(tpl->m_Child, m_Label);
        m_Label = nullptr;
    }
    const EQVARIABLE nowShape = m_Brace->m_SubType;
    // The brace is reached through its pointer, not its index, so adding or removing the label
    // beside it does not matter here.
    m_Brace->m_SubType = m_OtherShape;
    tpl->m_SubType = m_OtherKind;
    m_OtherKind = nowKind;
    m_OtherShape = nowShape;
    CEqn::eq_reset_all_array(tpl);
    return true;
}

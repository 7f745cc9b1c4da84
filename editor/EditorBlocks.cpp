// Operations on the selected part of the tree: deep copies of nodes, the
// selection snapshot, the exchange of attributes between a snapshot and the
// live selection (undo and redo of attribute changes), the replacement of one
// node by another and the deletion of the selected nodes.  None records an
// action or redraws.
#include <utility>

#include "editor/CEqEdit.h"
#include "editor/EditorTree.h"
#include "foundation/Alerts.h"
#include "layout/CEqLayout.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

using qn_editor::ed_last_child;

namespace {

// Takes, swaps and frees snapshots of the selection, and splices nodes in and out of the tree.
// ed_block_copy sorts the selection into a kind and keeps pointers to the live nodes beside deep
// copies of them. ed_block_exchange pairs both sides and swaps their attributes, so a second call
// restores what the first one changed; the live nodes must still be in place for it.
// ed_dispose_block_copy then frees the copies by kind. Deletion works on the live tree directly,
// through free_run and ed_replace_node. States that contradict a snapshot's kind throw the assert
// exception.
[[noreturn]] void broken() { throw kEqAssertException; }

// A font record copied as it is (the name is not looked up).
void copy_char_info(HCharInfo& to, const HCharInfo& from) {
    to.name = from.name;
    to.face = from.face;
    to.size = from.size;
    to.ascent = from.ascent;
    to.descent = from.descent;
    to.widMax = from.widMax;
    to.leading = from.leading;
    to.code = from.code;
    to.width = from.width;
    to.lsb = from.lsb;
    to.bounds = from.bounds;
}

void swap_char_info(HCharInfo& a, HCharInfo& b) {
    HCharInfo t;
    copy_char_info(t, a);
    copy_char_info(a, b);
    copy_char_info(b, t);
}

bool is_matrix(CEq* n) { return n && n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_MATRIX; }

// Frees a chain of siblings.
void dispose_chain(CEq* first) {
    // The next pointer is read before the node is cut loose, since the node is gone after
    // eq_dispose_all.
    while (first) {
        CEq* next = first->m_Next;
        first->m_Next = first->m_Prev = nullptr;
        first->m_Parent = nullptr;
        eq_dispose_all(first);
        first = next;
    }
}

} // namespace

// Copies a node's own values and leaves its parent, sibling and child links alone, so `to` may
// already hang in a tree. m_Phantom is copied as a bare pointer, which still names the source's
// content; ed_copy_node replaces it.
void CEqEdit::ed_copy_info(CEq* from, CEq* to) {
    if (!from || !to) return;
    to->m_Type = from->m_Type;
    to->m_SubType = from->m_SubType;
    to->m_Code = from->m_Code;
    to->m_Flags = from->m_Flags;
    to->m_Style = from->m_Style;
    to->m_Size = from->m_Size;
    to->m_Color = from->m_Color;
    to->m_BkColor = from->m_BkColor;
    to->m_Relation = from->m_Relation;
    to->m_NudgeX = from->m_NudgeX;
    to->m_NudgeY = from->m_NudgeY;
    to->m_FuncIdx = from->m_FuncIdx;
    to->CopyLineSpacing(*from);
    to->m_AlignH = from->m_AlignH;
    to->m_AlignV = from->m_AlignV;
    to->m_TempParam = from->m_TempParam;
    to->m_TempAlign = from->m_TempAlign;
    to->m_Accent = from->m_Accent;
    to->m_ShapeStyle = from->m_ShapeStyle;
    to->m_Count = from->m_Count;
    to->m_IntCount = from->m_IntCount;
    to->m_Phantom = from->m_Phantom;
    to->m_Rect = from->m_Rect;
    to->m_Rect2 = from->m_Rect2;
    to->m_Frame = from->m_Frame;
    to->m_DrawOffsetX = from->m_DrawOffsetX;
    to->m_DrawOffsetY = from->m_DrawOffsetY;
    to->m_Baseline = from->m_Baseline;
    to->m_Fixed = from->m_Fixed;
    copy_char_info(to->m_CharInfo, from->m_CharInfo);
    // Accents are nodes of their own, so the copy starts with none and ed_copy_node attaches
    // copies of them.
    if (to->m_Type == EQ_CHAR) to->ClearAccentInfo();
    if (from->m_Type == EQ_TEMPLATE && from->HasMatrixInfo()) {
        MATRIX_INFO* src = from->GetMatrixInfo();
        MATRIX_INFO* dst = to->GetMatrixInfo();
        if (dst) {
            *dst = *src;
            // The line nodes stay the source's: the copy's records point to none.
            for (MatrixLines* t : {&dst->m_RowLine, &dst->m_ColLine})
                for (int i = 0; t->Made() && i < EQ_MATRIX_MAX; ++i)
                    if ((*t)[i].m_Line) t->Edit(i).m_Line = nullptr;
        }
    }
}

// Builds the copy top-down: own values, phantom content, accents, matrix lines, then the children
// by recursion. The result has no parent or siblings; the caller links it. A failure at any depth,
// exceptions included, disposes of the partial copy and comes back as null, so each level only has
// to test for null.
CEq* CEqEdit::ed_copy_node(CEq* node) {
    if (!node) return nullptr;
    CEq* copy = nullptr;
    try {
        copy = eq_create_node();
        if (!copy) return nullptr;
        ed_copy_info(node, copy);
        // Drops the pointer shared with the source. Only the two phantom types get content again,
        // as a copy of their own.
        copy->m_Phantom = nullptr;
        if (node->m_Type == EQ_VPHANTOM || node->m_Type == EQ_HPHANTOM) {
            if (node->m_Phantom) {
                CEq* content = ed_copy_node(node->m_Phantom);
                if (!content) {
                    eq_dispose_all(copy);
                    return nullptr;
                }
                content->m_Parent = copy;
                copy->m_Phantom = content;
            }
        }
        if (node->m_Type == EQ_CHAR) {
            for (CEq* a = node->GetAccentInfo().m_First; a; a = a->m_NextAccent) {
                CEq* ac = eq_create_node();
                if (!ac) {
                    eq_dispose_all(copy);
                    return nullptr;
                }
                ed_copy_info(a, ac);
                if (!eq_set_accent_at_position(copy, ac)) {
                    // An accent of an unknown position stays with the character as
                    // its first accent, so that nothing of it is lost.
                    SysBeep();
                    eq_set_upper_accent(copy, ac);
                }
            }
        }
        if (is_matrix(node) && node->HasMatrixInfo()) {
            MATRIX_INFO* src = node->GetMatrixInfo();
            MATRIX_INFO* dst = copy->GetMatrixInfo();
            // ed_copy_info has cleared the line pointers in the copied record, so each line node
            // is duplicated here and hung under the new matrix. Slots without a line are skipped
            // and stay null.
            for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
                if (CEq* l = src->m_RowLine[i].m_Line) {
                    CEq* lc = eq_create_node();
                    ed_copy_info(l, lc);
                    lc->m_Parent = copy;
                    dst->m_RowLine.Edit(i).m_Line = lc;
                }
                if (CEq* l = src->m_ColLine[i].m_Line) {
                    CEq* lc = eq_create_node();
                    ed_copy_info(l, lc);
                    lc->m_Parent = copy;
                    dst->m_ColLine.Edit(i).m_Line = lc;
                }
            }
        }
        CEq* last = nullptr;
        for (CEq* c = node->m_Child; c; c = c->m_Next) {
            CEq* cc = ed_copy_node(c);
            if (!cc) {
                eq_dispose_all(copy);
                return nullptr;
            }
            cc->m_Parent = copy;
            cc->m_Prev = last;
            if (last)
                last->m_Next = cc;
            else
                copy->m_Child = cc;
            last = cc;
        }
        return copy;
    } catch (...) {
        if (copy) eq_dispose_all(copy);
        return nullptr;
    }
}

// Copies of the nodes from `first` through `last` (siblings), hung in order
// under a new plain box; null when a copy fails.
static CEq* copy_range_into_box(CEq* first, CEq* last, CEq*& copyFirst, CEq*& copyLast) {
    CEq* box = eq_create_node_box(EQBOX_NORMAL);
    if (!box) return nullptr;
    copyFirst = copyLast = nullptr;
    CEq* prev = nullptr;
    // With a null `last` the loop runs to the end of the siblings, which ed_block_copy uses for
    // the tail of an upper line.
    for (CEq* n = first; n; n = n->m_Next) {
        CEq* c = CEqEdit::ed_copy_node(n);
        if (!c) {
            eq_dispose_all(box);
            copyFirst = copyLast = nullptr;
            return nullptr;
        }
        c->m_Parent = box;
        c->m_Prev = prev;
        if (prev)
            prev->m_Next = c;
        else
            box->m_Child = c;
        prev = c;
        if (!copyFirst) copyFirst = c;
        copyLast = c;
        if (n == last) break;
    }
    // The children were linked by hand, so the box's array is reset once they are all in place.
    CEqn::eq_reset_array(box);
    return box;
}

// Fills `bc` with a snapshot and leaves the tree unchanged. An end node marks the position just
// after it, and a null end node the start of its box. On failure, or when nothing lies between the
// ends, `bc` is left in its empty state. On success the copies belong to the snapshot until
// ed_dispose_block_copy, while the src pointers refer to live nodes.
bool CEqEdit::ed_block_copy(ed_block_copy_t* bc) {
    if (!bc) return false;
    *bc = ed_block_copy_t{};
    if (!m_Blocking) return false;
    if (ed_is_unit_selection()) {
        bc->kind = ED_BLOCK_UNIT;
        bc->srcFirst = bc->srcLast = m_CurrentNode;
        bc->copyFirst = bc->copyLast = ed_copy_node(m_CurrentNode);
        if (!bc->copyFirst) {
            *bc = ed_block_copy_t{};
            return false;
        }
        return true;
    }
    if (!m_BlockStartBox || !m_BlockEndBox) return false;
    if (m_BlockStartBox->m_Type == EQ_MULTIBOX) {
        bc->kind = ED_BLOCK_MULTILINE;
        bc->srcStartBox = bc->srcEndBox = m_BlockStartBox;
        bc->copyStartBox = bc->copyEndBox = ed_copy_node(m_BlockStartBox);
        if (!bc->copyStartBox) {
            *bc = ed_block_copy_t{};
            return false;
        }
        return true;
    }
    if (m_BlockStartBox == m_BlockEndBox) {
        CEq* box = m_BlockStartBox;
        if (!box->m_Child) return false;
        if (!m_BlockStartNode && !m_BlockEndNode) {
            bc->kind = ED_BLOCK_BOX;
            bc->srcStartBox = bc->srcEndBox = box;
            bc->copyStartBox = bc->copyEndBox = ed_copy_node(box);
            if (!bc->copyStartBox) {
                *bc = ed_block_copy_t{};
                return false;
            }
            return true;
        }
        CEq* first;
        CEq* last;
        if (m_BlockStartNode && m_BlockEndNode) {
            // The ends may have been set in either direction, so the indexes decide which is
            // earlier. The early node itself is outside the range: in A B C D with ends C and A,
            // `early` is A, `first` is B and `last` is C.
            int a = ed_get_node_index(box, m_BlockStartNode);
            int b = ed_get_node_index(box, m_BlockEndNode);
            CEq* early = a <= b ? m_BlockStartNode : m_BlockEndNode;
            last = a <= b ? m_BlockEndNode : m_BlockStartNode;
            first = early->m_Next;
        } else {
            // One end is null and so lies before the first child: the range runs from that child
            // through the other end.
            first = box->m_Child;
            last = m_BlockStartNode ? m_BlockStartNode : m_BlockEndNode;
        }
        // Both ends on the same node select nothing: `first` is then the node after `last`.
        if (!first || first == last->m_Next) return false;
        bc->kind = ED_BLOCK_RANGE;
        bc->srcStartBox = bc->srcEndBox = box;
        bc->srcFirst = first;
        bc->srcLast = last;
        CEq* cb = copy_range_into_box(first, last, bc->copyFirst, bc->copyLast);
        if (!cb) {
            *bc = ed_block_copy_t{};
            return false;
        }
        bc->copyStartBox = bc->copyEndBox = cb;
        return true;
    }
    // Two lines of one multi-line box.
    HRect ra, rb, ia, ib;
    eq_get_rect(m_BlockStartBox, ra, ia);
    eq_get_rect(m_BlockEndBox, rb, ib);
    // The smaller top is the upper line. Equal tops, such as two of 0, say nothing about order, so
    // the indexes in the parent decide instead.
    bool startUpper = ra.top <= rb.top;
    if (ra.top == rb.top)
        startUpper = qn_editor::ed_child_count(m_BlockStartBox->m_Parent) &&
                     ed_get_node_index(m_BlockStartBox->m_Parent, m_BlockStartBox) <=
                         ed_get_node_index(m_BlockEndBox->m_Parent, m_BlockEndBox);
    CEq* upper = startUpper ? m_BlockStartBox : m_BlockEndBox;
    CEq* lower = startUpper ? m_BlockEndBox : m_BlockStartBox;
    CEq* upperNode = startUpper ? m_BlockStartNode : m_BlockEndNode;
    CEq* lowerNode = startUpper ? m_BlockEndNode : m_BlockStartNode;
    bc->kind = ED_BLOCK_LINES;
    bc->srcStartBox = upper;
    bc->srcEndBox = lower;
    // May be null when the upper end sits after the last node of its line; the snapshot then gets
    // an empty box as its first line. srcLast is likewise null when nothing of the lower line is
    // selected.
    bc->srcFirst = upperNode ? upperNode->m_Next : upper->m_Child;
    bc->srcLast = lowerNode;
    CEq* cf = nullptr;
    CEq* cl = nullptr;
    CEq* head = bc->srcFirst ? copy_range_into_box(bc->srcFirst, nullptr, cf, cl) : eq_create_node_box(EQBOX_NORMAL);
    if (!head) {
        *bc = ed_block_copy_t{};
        return false;
    }
    bc->copyFirst = cf;
    // The first line's own colour travels with the snapshot: colouring a
    // selection over lines colours that line too, and undo must bring it back.
    head->m_Color = upper->m_Color;
    // Only the EQF_COLOR bit is taken from the live line; the other flags remain those of the new
    // box.
    head->m_Flags = (head->m_Flags & ~uint32_t(EQF_COLOR)) | (upper->m_Flags & EQF_COLOR);
    // The snapshot becomes a chain of sibling boxes without a parent: the selected tail of the
    // upper line, full copies of the lines between, and the selected head of the lower line. For
    // three lines that is one box of each sort. Because they are chained from `head`, a failure
    // along the way frees them all through dispose_chain.
    CEq* tail = head;
    for (CEq* line = upper->m_Next; line && line != lower; line = line->m_Next) {
        CEq* lc = ed_copy_node(line);
        if (!lc) {
            dispose_chain(head);
            *bc = ed_block_copy_t{};
            return false;
        }
        tail->m_Next = lc;
        lc->m_Prev = tail;
        tail = lc;
    }
    CEq* lf = nullptr;
    CEq* ll = nullptr;
    CEq* end = lowerNode ? copy_range_into_box(lower->m_Child, lowerNode, lf, ll) : eq_create_node_box(EQBOX_NORMAL);
    if (!end) {
        dispose_chain(head);
        *bc = ed_block_copy_t{};
        return false;
    }
    tail->m_Next = end;
    end->m_Prev = tail;
    bc->copyStartBox = head;
    bc->copyEndBox = end;
    bc->copyLast = ll;
    return true;
}

// Swaps values only. Links, m_SubType, the counts, m_TempParam and the phantom pointer stay with
// their node, so the shape of both trees is unchanged.
void CEqEdit::ed_exchange_info(CEq* a, CEq* b) {
    if (!a || !b) return;
    std::swap(a->m_Type, b->m_Type);
    std::swap(a->m_Style, b->m_Style);
    std::swap(a->m_Size, b->m_Size);
    std::swap(a->m_Relation, b->m_Relation);
    std::swap(a->m_Color, b->m_Color);
    std::swap(a->m_BkColor, b->m_BkColor);
    std::swap(a->m_Code, b->m_Code);
    std::swap(a->m_Rect, b->m_Rect);
    std::swap(a->m_Rect2, b->m_Rect2);
    std::swap(a->m_Frame, b->m_Frame);
    std::swap(a->m_NudgeX, b->m_NudgeX);
    std::swap(a->m_NudgeY, b->m_NudgeY);
    std::swap(a->m_DrawOffsetX, b->m_DrawOffsetX);
    std::swap(a->m_DrawOffsetY, b->m_DrawOffsetY);
    std::swap(a->m_Baseline, b->m_Baseline);
    std::swap(a->m_Fixed, b->m_Fixed);
    swap_char_info(a->m_CharInfo, b->m_CharInfo);
    // The alignment of lines and the template words travel with the other
    // attributes, so that alignment changes undo through the same exchange.
    std::swap(a->m_AlignH, b->m_AlignH);
    std::swap(a->m_AlignV, b->m_AlignV);
    std::swap(a->m_TempAlign, b->m_TempAlign);
    // The swap is uneven: `a`, which ed_block_exchange passes as the snapshot's node, takes the
    // flags without the calculated and drawn bits, while `b` takes the old word of `a` whole. For
    // boxes, lines and ranges ed_block_exchange resets those two bits on the live side afterwards.
    uint32_t fa = a->m_Flags;
    a->m_Flags = b->m_Flags & ~uint32_t(EQF_CALCED | EQF_DRAWN);
    b->m_Flags = fa;
    if (is_matrix(a) && is_matrix(b) && a->HasMatrixInfo() && b->HasMatrixInfo()) {
        MATRIX_INFO* ma = a->GetMatrixInfo();
        MATRIX_INFO* mb = b->GetMatrixInfo();
        // The spans of the lines trade places; records that agree stay as
        // they are (no record is made for two matrices without lines).
        auto swapSpans = [](MatrixLines& x, MatrixLines& y) {
            for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
                if (x[i].m_From == y[i].m_From && x[i].m_To == y[i].m_To) continue;
                MATRIX_LINE& p = x.Edit(i);
                MATRIX_LINE& q = y.Edit(i);
                std::swap(p.m_From, q.m_From);
                std::swap(p.m_To, q.m_To);
            }
        };
        swapSpans(ma->m_RowLine, mb->m_RowLine);
        swapSpans(ma->m_ColLine, mb->m_ColLine);
        std::swap(ma->m_AlignH, mb->m_AlignH);
        std::swap(ma->m_AlignV, mb->m_AlignV);
        std::swap(ma->m_EqualWidth, mb->m_EqualWidth);
        std::swap(ma->m_Option2, mb->m_Option2);
    }
}

// Swaps two trees of the same shape node by node, pairing phantom contents, accents, matrix lines
// and children by position. Where one side has more accents or children, the extra ones stay
// untouched. Returns the last node reached on the side of `b`: `b` itself for a leaf, or the last
// child when `b` has two leaf children.
CEq* CEqEdit::ed_exchange_node(CEq* a, CEq* b) {
    if (!a || !b) return b;
    ed_exchange_info(a, b);
    if ((a->m_Type == EQ_VPHANTOM || a->m_Type == EQ_HPHANTOM) && a->m_Phantom && b->m_Phantom)
        ed_exchange_node(a->m_Phantom, b->m_Phantom);
    if (a->m_Type == EQ_CHAR) {
        CEq* x = a->GetAccentInfo().m_First;
        CEq* y = b->GetAccentInfo().m_First;
        for (; x && y; x = x->m_NextAccent, y = y->m_NextAccent) ed_exchange_info(x, y);
    }
    if (is_matrix(a) && a->HasMatrixInfo() && b->HasMatrixInfo()) {
        MATRIX_INFO* ma = a->GetMatrixInfo();
        MATRIX_INFO* mb = b->GetMatrixInfo();
        for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
            if (ma->m_RowLine[i].m_Line && mb->m_RowLine[i].m_Line)
                ed_exchange_info(ma->m_RowLine[i].m_Line, mb->m_RowLine[i].m_Line);
            // The two negations turn the pointers into yes or no, so a column line present on one
            // side only throws. Row lines are swapped only where both sides have one.
            if (!ma->m_ColLine[i].m_Line != !mb->m_ColLine[i].m_Line) broken();
            if (ma->m_ColLine[i].m_Line) ed_exchange_info(ma->m_ColLine[i].m_Line, mb->m_ColLine[i].m_Line);
        }
    }
    CEq* last = b;
    CEq* x = a->m_Child;
    CEq* y = b->m_Child;
    for (; x && y; x = x->m_Next, y = y->m_Next) last = ed_exchange_node(x, y);
    return last;
}

// Undo and redo are the same call, since each exchange leaves the former live values in the
// snapshot. A block must be selected, but its ends are not read: the nodes come from `bc`.
bool CEqEdit::ed_block_exchange(ed_block_copy_t* bc) {
    if (!bc || !m_Blocking) return false;
    CEqLayout lay(*this);
    switch (bc->kind) {
    case ED_BLOCK_MULTILINE:
    case ED_BLOCK_BOX: {
        CEq* src = bc->srcStartBox;
        EQTYPE want = bc->kind == ED_BLOCK_MULTILINE ? EQ_MULTIBOX : EQ_BOX;
        // The live box must still be of the type its kind was taken from and have children,
        // otherwise the pairing below would have no meaning.
        if (!src || src->m_Type != want || !src->m_Child || !bc->copyStartBox) broken();
        lay.set_recalc_flag(src->m_Child);
        ed_exchange_node(bc->copyStartBox, src);
        lay.eq_check_all_math_style(src);
        CEqLayout::eq_set_all_flag(src, EQF_CALCED | EQF_DRAWN, 0);
        lay.set_recalc_flag(src);
        return true;
    }
    case ED_BLOCK_LINES: {
        // The lines case goes in three parts: the selected tail of the upper line, the whole lines
        // between, and the selected head of the lower line. Either end part may be empty, and its
        // loop then does nothing.
        CEq* live = bc->srcFirst;
        for (CEq* c = bc->copyStartBox ? bc->copyStartBox->m_Child : nullptr; c && live;
             c = c->m_Next, live = live->m_Next)
            ed_exchange_node(c, live);
        if (bc->copyStartBox) {
            // The first box of the snapshot was made new and stands for only part of the live
            // line, so the two boxes trade their colour and its flag bit and nothing else.
            std::swap(bc->copyStartBox->m_Color, bc->srcStartBox->m_Color);
            uint32_t a = bc->copyStartBox->m_Flags & EQF_COLOR;
            uint32_t b = bc->srcStartBox->m_Flags & EQF_COLOR;
            bc->copyStartBox->m_Flags = (bc->copyStartBox->m_Flags & ~uint32_t(EQF_COLOR)) | b;
            bc->srcStartBox->m_Flags = (bc->srcStartBox->m_Flags & ~uint32_t(EQF_COLOR)) | a;
        }
        CEq* line = bc->srcStartBox->m_Next;
        CEq* cl = bc->copyStartBox ? bc->copyStartBox->m_Next : nullptr;
        // Stops before the end boxes on both sides, because the last line may be selected only in
        // part.
        for (; cl && cl != bc->copyEndBox && line && line != bc->srcEndBox; cl = cl->m_Next, line = line->m_Next)
            ed_exchange_node(cl, line);
        live = bc->srcLast;
        // Pairs the lower line backwards from the last selected node, so live nodes after srcLast
        // are never reached.
        for (CEq* c = bc->copyLast; c && live; c = c->m_Prev, live = live->m_Prev) ed_exchange_node(c, live);
        CEq* mb = bc->srcStartBox->m_Parent;
        if (!mb || mb->m_Type != EQ_MULTIBOX) broken();
        // Style check and flag reset cover the whole multi-line box, not just the lines that were
        // swapped.
        lay.eq_check_all_math_style(mb);
        CEqLayout::eq_set_all_flag(mb, EQF_CALCED | EQF_DRAWN, 0);
        lay.set_recalc_flag(bc->srcStartBox);
        return true;
    }
    case ED_BLOCK_RANGE: {
        CEq* live = bc->srcFirst;
        for (CEq* c = bc->copyFirst; c && live; c = c->m_Next, live = live->m_Next) {
            ed_exchange_node(c, live);
            if (c == bc->copyLast) break;
        }
        CEqLayout::eq_set_all_flag(bc->srcStartBox, EQF_CALCED | EQF_DRAWN, 0);
        lay.eq_check_all_math_style(bc->srcStartBox);
        lay.set_recalc_flag(bc->srcStartBox);
        return true;
    }
    case ED_BLOCK_UNIT:
        ed_exchange_node(bc->copyFirst, bc->srcFirst);
        lay.set_recalc_flag(bc->srcFirst);
        return true;
    default: broken();
    }
}

// The kind tells what owns the copies: a chain of boxes for lines, a single node for a unit, one
// box for the rest. In the last case copyFirst and copyLast point inside that box and must not be
// freed on their own. The pointers are nulled at the end, so a second call for the same snapshot
// throws.
void CEqEdit::ed_dispose_block_copy(ed_block_copy_t* bc) {
    if (!bc) return;
    switch (bc->kind) {
    case ED_BLOCK_LINES:
        if (!bc->copyStartBox) broken();
        dispose_chain(bc->copyStartBox);
        break;
    case ED_BLOCK_UNIT:
        if (!bc->copyFirst) broken();
        eq_dispose_all(bc->copyFirst);
        break;
    case ED_BLOCK_MULTILINE:
    case ED_BLOCK_BOX:
    case ED_BLOCK_RANGE:
        if (!bc->copyStartBox) broken();
        eq_dispose_all(bc->copyStartBox);
        break;
    default: broken();
    }
    bc->copyStartBox = bc->copyEndBox = bc->copyFirst = bc->copyLast = nullptr;
}

// Puts newNode in the place of a node of the same type, at the root too, and moves the caret if it
// was at or inside the old node. oldNode comes back detached but not freed; it is the caller's
// from here on.
bool CEqEdit::ed_swap_node(CEq* oldNode, CEq* newNode) {
    if (!oldNode || !newNode || oldNode->m_Type != newNode->m_Type) return false;
    CEq* parent = oldNode->m_Parent;
    newNode->m_Parent = parent;
    newNode->m_Prev = oldNode->m_Prev;
    newNode->m_Next = oldNode->m_Next;
    if (oldNode->m_Prev) oldNode->m_Prev->m_Next = newNode;
    if (oldNode->m_Next) oldNode->m_Next->m_Prev = newNode;
    if (!oldNode->m_Prev) {
        if (parent)
            parent->m_Child = newNode;
        else
            m_Root = newNode;
    }
    oldNode->m_Parent = oldNode->m_Prev = oldNode->m_Next = nullptr;
    eq_reset_all_array(parent ? parent : newNode);
    // The caret must not stay inside the node taken out.
    if (qn_editor::ed_in_tree(oldNode, m_CurrentBox) || m_CurrentNode == oldNode) {
        // Puts the caret just after newNode in its box. If newNode is now the root, m_Root becomes
        // the current box with no current node.
        m_CurrentBox = newNode->m_Parent ? newNode->m_Parent : m_Root;
        m_CurrentNode = m_CurrentBox == newNode->m_Parent ? newNode : nullptr;
        // A parent such as a template or a multi-line box is no place for the caret, so it goes to
        // the start of the first box inside newNode.
        if (m_CurrentBox && m_CurrentBox->m_Type != EQ_BOX) {
            m_CurrentBox = eq_get_first_box(newNode);
            m_CurrentNode = nullptr;
        }
    }
    return true;
}

// Frees the siblings from `first` through `last`, unlinking them from their box.
static void free_run(CEq* first, CEq* last) {
    if (!first) return;
    // The neighbours are noted before anything is freed and joined at the end: freeing B through C
    // in A B C D links A to D. A null `last` frees to the end of the line. The box's array is not
    // reset here; that is left to the caller.
    CEq* box = first->m_Parent;
    CEq* before = first->m_Prev;
    CEq* after = last ? last->m_Next : nullptr;
    CEq* n = first;
    while (n) {
        CEq* next = n->m_Next;
        // Compared before the node is freed, while `n` still points to a live node.
        bool end = n == last;
        n->m_Next = n->m_Prev = nullptr;
        n->m_Parent = nullptr;
        eq_dispose_all(n);
        if (end) break;
        n = next;
    }
    if (before)
        before->m_Next = after;
    else if (box)
        box->m_Child = after;
    if (after) after->m_Prev = before;
}

// Unlike ed_swap_node it accepts a different type and leaves the caret alone. `node` is detached
// with its children still in it, and the caller must free it.
void CEqEdit::ed_replace_node(CEq* node, CEq* replacement) {
    CEq* parent = node->m_Parent;
    replacement->m_Parent = parent;
    replacement->m_Prev = node->m_Prev;
    replacement->m_Next = node->m_Next;
    if (node->m_Prev)
        node->m_Prev->m_Next = replacement;
    else if (parent)
        parent->m_Child = replacement;
    if (node->m_Next) node->m_Next->m_Prev = replacement;
    if (!parent) m_Root = replacement;
    node->m_Parent = node->m_Prev = node->m_Next = nullptr;
    if (parent) CEqn::eq_reset_array(parent);
}

// Removes the selected nodes and leaves the caret where they were. Each branch calls
// ed_adjust_register_nudge on the selected nodes while they still exist, and only then frees them.
// An empty box counts as success, with nothing removed and no recalculation.
bool CEqEdit::ed_block_delete() {
    if (!m_Blocking || !m_BlockStartBox || !m_BlockEndBox) return false;
    if (ed_is_unit_selection()) {
        SysBeep();
        return false;
    }
    CEq* start = m_BlockStartBox;
    if (start->m_Type == EQ_MULTIBOX) {
        CEq* first = start->m_Child;
        if (!first || first->m_Type != EQ_BOX) broken();
        // A deleted multi-line box leaves one empty box behind, with the subtype of its first line
        // and the size of the whole, so its place in the parent is not left vacant.
        CEq* box = eq_create_node_box(first->m_SubType);
        box->m_Size = start->m_Size;
        ed_replace_node(start, box);
        ed_adjust_register_nudge(start, 0);
        eq_dispose_all(start);
        m_CurrentBox = box;
        m_CurrentNode = nullptr;
    } else if (start == m_BlockEndBox) {
        CEq* box = start;
        if (!box->m_Child) {
            m_CurrentBox = box;
            m_CurrentNode = nullptr;
            ed_clear_selection();
            return true;
        }
        if (!m_BlockStartNode && !m_BlockEndNode) {
            while (box->m_Child) {
                ed_adjust_register_nudge(box->m_Child, 0);
                free_run(box->m_Child, box->m_Child);
            }
            m_CurrentNode = nullptr;
        } else if (!m_BlockStartNode || !m_BlockEndNode) {
            // One end is at the start of the box, so the nodes from the first child through the
            // other end go.
            CEq* last = m_BlockStartNode ? m_BlockStartNode : m_BlockEndNode;
            for (CEq* n = box->m_Child; n; n = n->m_Next) {
                ed_adjust_register_nudge(n, 0);
                if (n == last) break;
            }
            free_run(box->m_Child, last);
            m_CurrentNode = nullptr;
        } else {
            int a = ed_get_node_index(box, m_BlockStartNode);
            int b = ed_get_node_index(box, m_BlockEndNode);
            // Falls back to counting along the sibling chain when an index comes back negative, so
            // the order of the ends is still known.
            if (a < 0 || b < 0) {
                a = 0;
                b = 0;
                for (CEq* n = box->m_Child; n && n != m_BlockStartNode; n = n->m_Next) ++a;
                for (CEq* n = box->m_Child; n && n != m_BlockEndNode; n = n->m_Next) ++b;
            }
            CEq* early = a <= b ? m_BlockStartNode : m_BlockEndNode;
            CEq* late = a <= b ? m_BlockEndNode : m_BlockStartNode;
            // The early node survives and the late one goes: in A B C D with ends A and C, B and C
            // are freed and the caret stays after A. With both ends on one node nothing is
            // removed.
            if (early != late) {
                for (CEq* n = early->m_Next; n; n = n->m_Next) {
                    ed_adjust_register_nudge(n, 0);
                    if (n == late) break;
                }
                free_run(early->m_Next, late);
            }
            m_CurrentNode = early;
        }
        m_CurrentBox = box;
    } else {
        CEq* mb = start->m_Parent;
        int ia = ed_get_node_index(mb, start);
        int ib = ed_get_node_index(mb, m_BlockEndBox);
        // E and L are the earlier and later line by their index in the multi-line box, and e and l
        // the end nodes that belong to them, whichever way the selection was made.
        CEq* E = ia <= ib ? start : m_BlockEndBox;
        CEq* L = ia <= ib ? m_BlockEndBox : start;
        CEq* e = ia <= ib ? m_BlockStartNode : m_BlockEndNode;
        CEq* l = ia <= ib ? m_BlockEndNode : m_BlockStartNode;
        // E's tail after e.
        CEq* tail = e ? e->m_Next : E->m_Child;
        for (CEq* n = tail; n; n = n->m_Next) ed_adjust_register_nudge(n, 0);
        if (tail) free_run(tail, nullptr);
        // The whole lines between.
        while (E->m_Next && E->m_Next != L) {
            CEq* line = E->m_Next;
            ed_adjust_register_nudge(line, 0);
            free_run(line, line);
        }
        // L's head through l.
        if (l) {
            for (CEq* n = L->m_Child; n; n = n->m_Next) {
                ed_adjust_register_nudge(n, 0);
                if (n == l) break;
            }
            free_run(L->m_Child, l);
        }
        // L's rest joins E; L goes.
        CEq* rest = L->m_Child;
        // The remaining nodes are taken out of L first, so that freeing L below does not take them
        // along.
        L->m_Child = nullptr;
        if (rest) {
            for (CEq* n = rest; n; n = n->m_Next) n->m_Parent = E;
            CEq* lastE = ed_last_child(E);
            if (lastE) {
                lastE->m_Next = rest;
                rest->m_Prev = lastE;
            } else {
                E->m_Child = rest;
                rest->m_Prev = nullptr;
            }
        }
        free_run(L, L);
        // If E is the only line left, the multi-line box gives way to it. ed_replace_node changes
        // the parent of E but not the child pointer of mb, which must be cleared before mb is
        // freed or E would still hang from it.
        if (mb->m_Child == E && !E->m_Next) {
            ed_replace_node(mb, E);
            mb->m_Child = nullptr;
            eq_dispose_all(mb);
        }
        m_CurrentBox = E;
        // The caret lands where the two lines were joined: after e, or at the start of E when e is
        // null.
        m_CurrentNode = e;
        if (E->m_Parent) eq_reset_array(E->m_Parent);
    }
    // Cleared only now, because the branches above still read the block's ends.
    ed_clear_selection();
    eq_reset_array(m_CurrentBox);
    CEqLayout lay(*this);
    // The recalculation is flagged from the caret's node, or from the first child or the box
    // itself when the caret is at the start.
    CEq* mark = m_CurrentNode ? m_CurrentNode : (m_CurrentBox->m_Child ? m_CurrentBox->m_Child : m_CurrentBox);
    lay.set_recalc_flag(mark);
    return true;
}

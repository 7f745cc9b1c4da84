// Hit testing and mouse selection: a point becomes a caret position (after
// a node once the point passes its first third) or a unit; clicks, double
// and triple clicks, Shift-click and drags with auto-scroll; and the
// selection from the anchor to the caret.
#include <cmath>
#include <cstdlib>

#include "drawing/CEqDraw.h"
#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "editor/EditorTree.h"
#include "foundation/Keys.h"

using qn_editor::ed_last_child;

namespace {

// All four edges count as inside, so a point on an edge shared by two rectangles is in both, and
// the one tested first gets it.
bool contains(const HRect& r, HPoint p) { return p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom; }

// Nudged nodes are drawn away from their laid-out place, so the ordinary search passes them over
// and hit_nudged looks for them first.
bool nudged(const CEq* n) { return n->m_NudgeX != 0 || n->m_NudgeY != 0; }

// These kinds hold other nodes, so a unit search does not take them as units themselves.
bool is_slot_kind(const CEq* n) { return n->m_Type == EQ_BOX || n->m_Type == EQ_MULTIBOX || n->m_Type == EQ_ROWBOX; }

// Offsets a node's rectangle for the length of a scope.
struct Shift {
    CEq* n;
    int32_t dx, dy;
    // The offset is kept in the object so that the destructor takes back exactly what was added,
    // on whichever return the scope ends.
    Shift(CEq* node, int32_t x, int32_t y) : n(node), dx(x), dy(y) { offset_rect(n->m_Rect, dx, dy); }
    ~Shift() { offset_rect(n->m_Rect, -dx, -dy); }
};

bool option_key_down() { return is_pressed(kVKOption) || is_pressed(kVKRightOption); }

} // namespace

// True means that the point is in the box; node is then the node the caret follows, or null for
// the front of the box. In unit mode a null node means that no unit was hit. The box's m_Rect has
// to be in the same coordinates as p when this is called, while its children stay relative to the
// box.
bool CEqEdit::ed_get_node_in_box(CEq*& node, CEq* box, HPoint p, unsigned char unitMode) {
    node = nullptr;
    if (!box || box->m_Type != EQ_BOX) return false;
    HRect area;
    // The lines of a root multibox come with rectangles that the callers have already stretched,
    // so m_Rect is used for them. An inner box uses its m_Frame, moved to the box's position.
    bool rootLine = box->m_Parent && box->m_Parent == m_Root && m_Root->m_Type == EQ_MULTIBOX;
    if (box == m_Root) {
        area = box->m_Rect;
        area.right = kEdFarEdge;
    } else if (rootLine) {
        area = box->m_Rect;
    } else {
        area = box->m_Frame;
        offset_rect(area, box->m_Rect.left, box->m_Rect.top);
    }
    if (!contains(area, p)) return false;
    // An empty box still takes the caret.
    if (!box->m_Child) return true;
    const int32_t L = box->m_Rect.left;
    const int32_t T = box->m_Rect.top;
    if (unitMode) {
        for (CEq* n = box->m_Child; n; n = n->m_Next) {
            if (n->m_Type == EQ_CHAR) {
                // An accent's rectangle is relative to its character, so the offsets of the box
                // and the character are both added.
                for (CEq* a = n->GetAccentInfo().m_First; a; a = a->m_NextAccent) {
                    if (nudged(a) || is_slot_kind(a)) continue;
                    HRect r = a->m_Rect;
                    offset_rect(r, L + n->m_Rect.left, T + n->m_Rect.top);
                    if (contains(r, p)) {
                        node = a;
                        return true;
                    }
                }
            } else if (n->m_Type == EQ_TEMPLATE) {
                const int32_t tl = L + n->m_Rect.left, tt = T + n->m_Rect.top;
                if (n->m_SubType == EQTEMP_MATRIX && n->HasMatrixInfo()) {
                    MATRIX_INFO* mi = n->GetMatrixInfo();
                    // The row lines are tried before the column lines, so where two cross the row
                    // line is taken.
                    for (int pass = 0; pass < 2; ++pass)
                        for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
                            CEq* l = pass == 0 ? mi->m_RowLine[i].m_Line : mi->m_ColLine[i].m_Line;
                            if (!l) continue;
                            HRect r = l->m_Rect;
                            offset_rect(r, tl, tt);
                            if (contains(r, p)) {
                                node = l;
                                return true;
                            }
                        }
                } else {
                    for (CEq* c = n->m_Child; c; c = c->m_Next) {
                        // Slots are passed over because ed_get_node_in_frame has already searched
                        // inside them before it came to this box.
                        if (nudged(c) || is_slot_kind(c)) continue;
                        HRect r = c->m_Rect;
                        offset_rect(r, tl, tt);
                        if (contains(r, p)) {
                            node = c;
                            return true;
                        }
                    }
                }
            }
        }
        return true;
    }
    // The position where the caret changes from before a node to after it. With the box at 100 and
    // a node from 30 to 60 it is 100 + 30 + 10 = 140.
    auto third = [&](CEq* n) { return L + n->m_Rect.left + std::abs(n->m_Rect.right - n->m_Rect.left) / 3; };
    if (p.h <= third(box->m_Child)) return true;
    for (CEq* n = box->m_Child; n; n = n->m_Next) {
        // A node owns the stretch from its own first third to that of the next node. If the next
        // one runs from 60 to 90, its third is at 170, so a point from 140 to 170 puts the caret
        // after this node.
        int32_t limit = n->m_Next ? third(n->m_Next) : area.right;
        if (p.h >= third(n) && p.h <= limit) {
            node = n;
            return true;
        }
    }
    // Where rectangles overlap or leave the point in no stretch, the end of the box is taken.
    node = ed_last_child(box);
    return true;
}

// Searches from the outside in and answers from the inside out: the children are tried before the
// box itself, so the innermost box under the point wins. frame is the parent's rectangle in the
// coordinates of p, and sub's own rectangle is moved by it for the length of the call, which lets
// the recursion pass sub->m_Rect on as the next frame.
bool CEqEdit::ed_get_node_in_frame(CEq*& box, CEq*& node, CEq* sub, HRect frame, HPoint p, unsigned char unitMode) {
    box = node = nullptr;
    // A nudged node is refused here together with all it contains; hit_nudged clears the nudge for
    // its own call to get past this test. A node other than a box has nothing to search unless it
    // has children.
    if (!sub || nudged(sub) || (sub->m_Type != EQ_BOX && !sub->m_Child)) return false;
    Shift shift(sub, frame.left, frame.top);
    bool isRoot = sub == m_Root;
    // The root skips this test so that a click outside its rectangle can still reach a line or the
    // root box.
    if (!isRoot && !contains(sub->m_Rect, p)) return false;
    if (sub->m_Type == EQ_MULTIBOX || sub->m_Type == EQ_ROWBOX) {
        for (CEq* c = sub->m_Child; c; c = c->m_Next) {
            HRect saved = c->m_Rect;
            // Each line is stretched down to the top of the next, so that a click in the gap
            // between them belongs to the upper one.
            if (c->m_Next) c->m_Rect.bottom = c->m_Next->m_Rect.top;
            if (isRoot) {
                // The line's rectangle is relative to sub, and the recursive call will add sub's
                // position again, so it is subtracted here to end up at kEdFarEdge.
                c->m_Rect.right = kEdFarEdge - sub->m_Rect.left;
                if (!c->m_Next) c->m_Rect.bottom = kEdFarEdge - sub->m_Rect.top;
            }
            bool hit = ed_get_node_in_frame(box, node, c, sub->m_Rect, p, unitMode);
            // Put back before the result is looked at, so the layout is unchanged on a hit as well
            // as on a miss.
            c->m_Rect = saved;
            if (hit) return true;
        }
        return false;
    }
    for (CEq* c = sub->m_Child; c; c = c->m_Next) {
        if (c->m_Type != EQ_BOX && !c->m_Child) continue;
        if (ed_get_node_in_frame(box, node, c, sub->m_Rect, p, unitMode)) return true;
    }
    if (sub->m_Type == EQ_BOX) {
        HRect saved = sub->m_Rect;
        // Only the bottom is stretched here; ed_get_node_in_box stretches the right side of a root
        // box itself.
        if (isRoot) sub->m_Rect.bottom = kEdFarEdge;
        CEq* n = nullptr;
        bool hit = ed_get_node_in_box(n, sub, p, unitMode);
        sub->m_Rect = saved;
        if (hit) {
            box = sub;
            node = n;
            return true;
        }
    }
    return false;
}

// Climbs from start to the root and returns the first box around it that holds the point. A drag
// searches this way so that its end lies in the anchor's own box, a box around it, or a sister
// line of one of these, and not deep inside some other template.
bool CEqEdit::ed_get_ascend_node(CEq*& box, CEq*& node, CEq* start, HPoint p) {
    box = node = nullptr;
    for (CEq* b = start; b; b = b->m_Parent) {
        if (b->m_Type != EQ_BOX) continue;
        CEq* parent = b->m_Parent;
        if (parent && parent->m_Type == EQ_MULTIBOX) {
            HRect mr, mi;
            // The lines' rectangles are relative to the multibox, so its place is fetched once and
            // added to each line before the test.
            eq_get_frame_nudge(parent, mr, mi);
            bool rootMulti = parent == m_Root;
            for (CEq* line = parent->m_Child; line; line = line->m_Next) {
                HRect saved = line->m_Rect;
                offset_rect(line->m_Rect, mr.left, mr.top);
                if (line->m_Next) line->m_Rect.bottom = mr.top + line->m_Next->m_Rect.top;
                if (rootMulti) {
                    line->m_Rect.right = kEdFarEdge;
                    if (!line->m_Next) line->m_Rect.bottom = kEdFarEdge;
                }
                CEq* n = nullptr;
                bool hit = line->m_Type == EQ_BOX && ed_get_node_in_box(n, line, p, 0);
                line->m_Rect = saved;
                if (hit) {
                    box = line;
                    node = n;
                    return true;
                }
            }
            // The box was itself one of the lines just tried, so it need not be tested again.
            continue;
        }
        HRect r, inner;
        eq_get_frame_nudge(b, r, inner);
        HRect saved = b->m_Rect;
        // ed_get_node_in_box reads the box's own rectangle, so the place worked out by
        // eq_get_frame_nudge stands in for it during the call.
        b->m_Rect = r;
        if (b == m_Root) {
            b->m_Rect.right = kEdFarEdge;
            b->m_Rect.bottom = kEdFarEdge;
        }
        CEq* n = nullptr;
        bool hit = ed_get_node_in_box(n, b, p, 0);
        b->m_Rect = saved;
        if (hit) {
            box = b;
            node = n;
            return true;
        }
    }
    return false;
}

// The hit of a point on the nudged nodes, each tested in its drawn place.
static bool hit_nudged(CEqEdit& e, HPoint p, bool unit, CEq*& box, CEq*& node) {
    for (CEqNudgeNode* entry = e.m_NudgeList.Head()->m_Next; entry && entry != e.m_NudgeList.Tail();
         entry = entry->m_Next) {
        CEq* n = entry->m_Node;
        if (!n) continue;
        // The nudge is scaled to the present view: a nudge of 64 at a view rate of 1600 moves the
        // node by 64 * 1600 / 3200 = 32.
        int32_t dx = int32_t(std::lround(double(n->m_NudgeX) * e.m_ViewRate / 3200.0));
        int32_t dy = int32_t(std::lround(double(n->m_NudgeY) * e.m_ViewRate / 3200.0));
        int32_t sx = n->m_NudgeX, sy = n->m_NudgeY;
        HRect frame{0, 0, 0, 0};
        if (n->m_Parent) {
            HRect inner;
            e.eq_get_frame_nudge(n->m_Parent, frame, inner);
        }
        offset_rect(n->m_Rect, dx, dy);
        // ed_get_node_in_frame refuses a nudged node, so the nudge is taken off while the
        // rectangle itself carries the shift. Both are put back before a hit is returned.
        n->m_NudgeX = n->m_NudgeY = 0;
        bool hit = e.ed_get_node_in_frame(box, node, n, frame, p, unit ? 1 : 0);
        offset_rect(n->m_Rect, -dx, -dy);
        n->m_NudgeX = sx;
        n->m_NudgeY = sy;
        if (hit) return true;
    }
    return false;
}

// Tells whether a plain click at this point would meet a unit, without moving the caret or the
// selection. It tries the nudged nodes first, in the same order as ed_do_click, so that the two
// agree.
bool CEqEdit::ed_is_unit_at(HPoint p) {
    if (!m_Root || option_key_down()) return false;
    CEq* box = nullptr;
    CEq* node = nullptr;
    // A nudged node takes the click at once.
    if (hit_nudged(*this, p, false, box, node)) return false;
    HRect origin{0, 0, 0, 0};
    return ed_get_node_in_frame(box, node, m_Root, origin, p, 1) && node &&
           qn_editor::ed_is_unit_parent(node->m_Parent);
}

// Tries the nudged nodes, then a unit, then a caret position. A hit sets the caret and the anchor
// to the same place, ready for a drag or a Shift-click, while a miss clears the anchor and leaves
// the caret where it was. The return value tells whether anything was hit.
bool CEqEdit::ed_do_click(HPoint p) {
    if (!m_Root) {
        m_AnchorBox = m_AnchorNode = nullptr;
        ed_show_caret();
        return false;
    }
    ed_hide_caret();
    CEq* box = nullptr;
    CEq* node = nullptr;
    bool option = option_key_down();
    bool hit = false;
    // The place remembered for an earlier unit click is dropped before any branch can return.
    m_UnitClickBox = m_UnitClickNode = m_UnitClickFor = nullptr;
    if (hit_nudged(*this, p, option, box, node)) {
        hit = true;
        // A selection with no ends would follow an Option-click on the unit
        // part of a nudged node; the click places the caret after the unit's
        // holder instead.
        if (option && node && qn_editor::ed_is_unit_parent(node->m_Parent)) {
            CEq* holder = node->m_Parent;
            box = holder->m_Parent;
            node = holder;
        }
        m_Blocking = 0;
    } else {
        HRect origin{0, 0, 0, 0};
        bool unitHit = ed_get_node_in_frame(box, node, m_Root, origin, p, 1);
        // In unit mode a hit only says that the point is in a box, so the node and the kind of its
        // parent are checked too.
        bool unitPart = unitHit && node && qn_editor::ed_is_unit_parent(node->m_Parent);
        bool quickRelease = false;
        if (unitPart) {
            // Wait for the button: a release within a second and two pixels
            // selects the unit.
            auto& h = qn_editor::host();
            // Without a host call to ask about the button, the click counts as a quick release.
            quickRelease = true;
            if (h.mouseStillDown) {
                uint32_t start = h.tickCount ? h.tickCount() : 0;
                // The time of the press itself is preferred, so that any delay before this point
                // counts towards the second.
                if (h.mouseDownTick)
                    if (std::optional<uint32_t> down = h.mouseDownTick()) start = *down;
                HPoint where = p;
                while (h.mouseStillDown(where)) {
                    // Without a clock the first pass already exceeds 60 ticks, so a held button
                    // counts as held and the loop can't run on without a limit.
                    uint32_t now = h.tickCount ? h.tickCount() : start + 61;
                    if (now - start > 60 || std::abs(where.h - p.h) > 2 || std::abs(where.v - p.v) > 2) {
                        quickRelease = false;
                        break;
                    }
                }
            }
        }
        if (unitPart && (quickRelease || option)) {
            CEq* holder = node->m_Parent;
            box = holder->m_Parent;
            m_BlockStartBox = m_BlockEndBox = box;
            // A unit selection has the unit itself as both start and end node, where an ordinary
            // selection starts after its start node. The box is the one around the unit's holder.
            m_BlockStartNode = m_BlockEndNode = node;
            m_Blocking = 1;
            hit = true;
            // Where the same click puts the caret when held: a key typed
            // over the unit goes there.
            CEq* caretBox = nullptr;
            CEq* caretNode = nullptr;
            if (ed_get_node_in_frame(caretBox, caretNode, m_Root, origin, p, 0)) {
                m_UnitClickBox = caretBox;
                m_UnitClickNode = caretNode;
                m_UnitClickFor = node;
            }
        } else if (option) {
            if (!unitHit) {
                m_AnchorBox = m_AnchorNode = nullptr;
                ed_show_caret();
                return false;
            }
            // An Option-click away from any unit sets a selection with no nodes at either end.
            m_BlockStartBox = m_BlockEndBox = box;
            m_BlockStartNode = m_BlockEndNode = nullptr;
            m_Blocking = 1;
            node = nullptr;
            hit = true;
        } else {
            // The unit search gave no caret position, so the point is searched again in caret
            // mode. A unit whose button was held or dragged comes here too and gets an ordinary
            // caret.
            hit = ed_get_node_in_frame(box, node, m_Root, origin, p, 0);
            if (hit) m_Blocking = 0;
        }
    }
    if (!hit) {
        m_AnchorBox = m_AnchorNode = nullptr;
        ed_show_caret();
        return false;
    }
    if (box) m_CurrentBox = box;
    m_CurrentNode = node;
    m_AnchorBox = m_CurrentBox;
    m_AnchorNode = m_CurrentNode;
    m_LastTabMove = 0;
    ed_after_move();
    ed_show_caret();
    return true;
}

bool CEqEdit::ed_do_dbl_click() {
    // A double click on a unit selects its template (or its character):
    // the run is looked for among the siblings of what holds the unit.
    if (ed_is_unit_selection()) {
        CEq* holder = m_CurrentNode->m_Parent;
        if (!holder->m_Parent) return false;
        m_CurrentBox = holder->m_Parent;
        m_CurrentNode = holder;
        m_UnitClickBox = m_UnitClickNode = m_UnitClickFor = nullptr;
    }
    if (!m_CurrentBox || (!m_CurrentBox->m_Child && !m_CurrentNode)) return false;
    // At the front of a box the first child stands for the caret.
    CEq* a = m_CurrentNode ? m_CurrentNode : m_CurrentBox->m_Child;
    if (!a) return false;
    ed_hide_caret();
    m_Blocking = 1;
    m_BlockStartBox = m_BlockEndBox = m_CurrentBox;
    // The run grows in both directions while the neighbours have the same m_Type. For two
    // characters, a template and a character with the caret after the second, it covers the first
    // two and stops at the template.
    CEq* end = a;
    while (end->m_Next && end->m_Next->m_Type == a->m_Type) end = end->m_Next;
    CEq* begin = a;
    while (begin->m_Prev && begin->m_Prev->m_Type == a->m_Type) begin = begin->m_Prev;
    m_BlockEndNode = end;
    // The start is the node before the run, or null when the run opens the box.
    m_BlockStartNode = begin->m_Prev;
    m_CurrentNode = nullptr;
    m_AnchorBox = m_CurrentBox;
    // The anchor keeps the node that was clicked, so a later Shift-click can extend from it
    // although the caret node is null.
    m_AnchorNode = a;
    m_LastTabMove = 0;
    ed_after_move();
    ed_show_caret();
    return true;
}

bool CEqEdit::ed_do_triple_click() {
    if (!m_CurrentBox) return false;
    ed_hide_caret();
    m_Blocking = 1;
    m_BlockStartBox = m_BlockEndBox = m_CurrentBox;
    // A null start and the last child as end take in the whole box.
    m_BlockStartNode = nullptr;
    m_BlockEndNode = ed_last_child(m_CurrentBox);
    m_CurrentNode = nullptr;
    m_AnchorBox = m_CurrentBox;
    m_AnchorNode = nullptr;
    m_LastTabMove = 0;
    ed_after_move();
    ed_show_caret();
    return true;
}

bool CEqEdit::ed_do_shift_click() {
    // A unit selection extends from the place its click pointed at.
    ed_end_unit_selection();
    // Raised only around the drag. The anchor is set from the caret only if nothing is selected,
    // so a Shift-click on an existing selection keeps its fixed end.
    m_Extending = 1;
    if (!m_Blocking) {
        m_AnchorBox = m_CurrentBox;
        m_AnchorNode = m_CurrentNode;
    }
    ed_do_drag();
    m_Extending = 0;
    return true;
}

// The anchor's reference node: the anchor node, the anchor box's first
// child, or for an empty anchor box the box's parent.
static CEq* anchor_reference(CEqEdit& e) {
    if (e.m_AnchorNode) return e.m_AnchorNode;
    if (!e.m_AnchorBox) return nullptr;
    return e.m_AnchorBox->m_Child ? e.m_AnchorBox->m_Child : e.m_AnchorBox->m_Parent;
}

// Sets the selection start from the anchor, for an end in (box, node).
// False when the anchor has no ancestor in that box.
static bool start_from_anchor(CEqEdit& e) {
    CEq* cur = e.m_BlockEndBox;
    if (!e.m_AnchorBox || !cur) return false;
    bool line = cur->m_Parent && cur->m_Parent->m_Type == EQ_MULTIBOX;
    // When anchor and end stand in lines of the same multibox, or in the same line, the anchor is
    // already a usable start.
    if (e.m_AnchorBox->m_Parent == cur->m_Parent && line) {
        e.m_BlockStartBox = e.m_AnchorBox;
        e.m_BlockStartNode = e.m_AnchorNode;
        return true;
    }
    CEq* r = anchor_reference(e);
    // Otherwise the climb goes from the anchor up to the node that lies directly in the end's box
    // or in a sister line of it. With the anchor inside a fraction and the end in the box around
    // it, this is the fraction's template.
    while (r && r->m_Parent != cur &&
           !(line && r->m_Parent && r->m_Parent->m_Parent == cur->m_Parent && r->m_Parent->m_Type == EQ_BOX))
        r = r->m_Parent;
    if (!r) return false;
    e.m_BlockStartBox = r->m_Parent;
    // In the anchor's own box the exact anchor node is kept, which may be null for the front. In
    // an outer box the selection starts after the node that holds the anchor.
    e.m_BlockStartNode = r->m_Parent == e.m_AnchorBox ? e.m_AnchorNode : r;
    return true;
}

void CEqEdit::ed_check_anchor() {
    if (!m_AnchorBox) return;
    // Searched from the tree, never read through the anchor: an edit may
    // have freed what it names.
    bool valid = qn_editor::ed_in_tree(m_Root, m_AnchorBox);
    if (valid && m_AnchorNode) {
        valid = false;
        for (CEq* c = m_AnchorBox->m_Child; c && !valid; c = c->m_Next) valid = c == m_AnchorNode;
    }
    if (valid) return;
    // The start of the present selection is the nearest substitute for a lost anchor; without a
    // selection there is none.
    if (m_Blocking && m_BlockStartBox) {
        m_AnchorBox = m_BlockStartBox;
        m_AnchorNode = m_BlockStartNode;
    } else {
        m_AnchorBox = m_AnchorNode = nullptr;
    }
}

// Makes the selection from the anchor to the caret. The end is stored first because
// start_from_anchor reads m_BlockEndBox, and the old end is kept so that it can be put back when
// no start is found.
void CEqEdit::ed_set_blocking() {
    ed_check_anchor();
    CEq* endBox = m_BlockEndBox;
    CEq* endNode = m_BlockEndNode;
    m_BlockEndBox = m_CurrentBox;
    m_BlockEndNode = m_CurrentNode;
    // An empty box has nothing to select, so the anchor and the selection are both dropped.
    if (m_AnchorBox && m_AnchorBox == m_CurrentBox && !m_CurrentBox->m_Child) {
        m_AnchorBox = m_AnchorNode = nullptr;
        m_Extending = 0;
        m_Blocking = 0;
        return;
    }
    if (!m_AnchorBox || !m_CurrentBox || !start_from_anchor(*this)) {
        // No start for this end: the selection stays as it was, both ends.
        m_BlockEndBox = endBox;
        m_BlockEndNode = endNode;
        return;
    }
    // Equal ends mean an empty selection, which is stored as none.
    if (m_BlockStartBox != m_BlockEndBox || m_BlockStartNode != m_BlockEndNode) {
        m_Blocking = 1;
    } else {
        m_AnchorBox = m_AnchorNode = nullptr;
        m_Extending = 0;
        m_Blocking = 0;
    }
}

bool CEqEdit::ed_do_drag() {
    if (!m_Draw) return false;
    // A unit selection has its node as both ends, which the code below would take for an empty
    // selection.
    if (ed_is_unit_selection()) return false;
    ed_check_anchor();
    auto& h = qn_editor::host();
    CEq* savedBox = m_CurrentBox;
    CEq* savedNode = m_CurrentNode;
    HRect vis = m_WorkRect;
    HPoint last{-1, -1};
    int32_t lastScrollX = m_Draw->m_ScrollX, lastScrollY = m_Draw->m_ScrollY;
    HPoint where{0, 0};
    while (h.mouseStillDown && h.mouseStillDown(where)) {
        // The scroll step grows with the distance outside the view: 30 beyond the edge gives 5, 60
        // gives 10 and 120 gives 15.
        auto band = [](int32_t d) { return d > 100 ? 15 : d > 50 ? 10 : 5; };
        long dx = 0, dy = 0;
        if (where.h < vis.left) dx = -band(vis.left - where.h);
        if (where.h > vis.right) dx = band(where.h - vis.right);
        if (where.v < vis.top) dy = -band(vis.top - where.v);
        if (where.v > vis.bottom) dy = band(where.v - vis.bottom);
        if (dx || dy) m_Draw->eq_offset_scroll(dx, dy);
        // The real scroll position is compared, since a requested scroll may not change it.
        bool scrolled = m_Draw->m_ScrollX != lastScrollX || m_Draw->m_ScrollY != lastScrollY;
        if (scrolled) m_Draw->eq_draw_equation(1);
        ed_caret();
        // A resting pointer costs no new search unless the view moved under it, which is how a
        // selection keeps growing while the pointer is held outside the view.
        if (!scrolled && where == last) continue;
        last = where;
        lastScrollX = m_Draw->m_ScrollX;
        lastScrollY = m_Draw->m_ScrollY;
        // From view to equation coordinates, held at 0 so that a point above or left of the
        // equation still counts as its edge.
        HPoint p{std::max<int32_t>(0, where.h + m_Draw->m_ScrollX), std::max<int32_t>(0, where.v + m_Draw->m_ScrollY)};
        ed_hide_caret();
        CEq* eb = nullptr;
        CEq* en = nullptr;
        if (ed_get_ascend_node(eb, en, m_AnchorBox, p)) {
            // Back at the anchor nothing is selected, so the caret returns to where it was before
            // the drag.
            if (eb == m_AnchorBox && (!m_AnchorBox->m_Child || en == m_AnchorNode)) {
                m_CurrentBox = savedBox;
                m_CurrentNode = savedNode;
                m_Blocking = 0;
            } else {
                m_BlockEndBox = eb;
                m_BlockEndNode = en;
                if (start_from_anchor(*this)) {
                    // Applies when the anchor lies deeper than the selection's start. B is the
                    // node in the start box that holds it, and an anchor in the left half of B
                    // takes B into the selection. With B from 100 to 200 the middle is 150: a
                    // right edge at 130 starts before B, one at 170 starts after it.
                    if (m_BlockStartNode && m_BlockStartBox != m_AnchorBox) {
                        CEq* r = anchor_reference(*this);
                        CEq* B = r;
                        while (B && B->m_Parent != m_BlockStartBox) B = B->m_Parent;
                        if (r && B) {
                            HRect rr, ri, br, bi;
                            eq_get_rect(r, rr, ri);
                            eq_get_rect(B, br, bi);
                            if (rr.right < (br.left + br.right) / 2) m_BlockStartNode = B->m_Prev;
                        }
                    }
                    if (m_BlockStartBox == m_BlockEndBox && m_BlockStartNode == m_BlockEndNode) {
                        m_CurrentBox = savedBox;
                        m_CurrentNode = savedNode;
                        m_Blocking = 0;
                    } else {
                        m_Blocking = 1;
                    }
                }
            }
        }
        ed_after_move();
        ed_show_caret();
    }
    // During the drag only the block's end follows the pointer; the caret moves there once, after
    // the button is up.
    if (m_Blocking && !ed_is_unit_selection() && m_BlockEndBox) {
        m_CurrentBox = m_BlockEndBox;
        m_CurrentNode = m_BlockEndNode;
    }
    m_LastTabMove = 0;
    ed_after_move();
    m_CurrentColor = m_CurrentColorId;
    return true;
}

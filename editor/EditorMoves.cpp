// Caret moves: one step left and right (entering and leaving templates),
// skipping whole templates, Home and End, top and bottom, Up and Down by the
// remembered x, Tab and Shift-Tab through the slots, and collapsing a
// selection to its start or end.  Each move only changes the current box and
// node; the caller recomputes the derived fields.
#include "editor/CEqEdit.h"
#include "editor/EditorTree.h"
#include "model/ModelHooks.h"
#include "model/TemplateBuilders.h"

using qn_editor::ed_last_child;

namespace {

// Signals a broken precondition, such as a caret move with no root. It is noreturn, so the code
// after a failed check can rely on the condition without an else path.
[[noreturn]] void move_broken() { throw kEqAssertException; }

bool is_box(const CEq* n) { return n && n->m_Type == EQ_BOX; }
bool is_multi(const CEq* n) { return n && n->m_Type == EQ_MULTIBOX; }
bool is_row(const CEq* n) { return n && n->m_Type == EQ_ROWBOX; }
bool is_template(const CEq* n) { return n && n->m_Type == EQ_TEMPLATE; }

// The index of a node among its siblings, by the links.
int sibling_index(CEq* n) {
    // The first sibling gives 0 and the third gives 2. Left and Right use the number to find the
    // matching cell in the neighbouring row box.
    int i = 0;
    for (CEq* p = n; p && p->m_Prev; p = p->m_Prev) ++i;
    return i;
}

// A cell as a box to enter: the first (or last) line of a multi-line cell.
CEq* cell_box(CEq* cell, bool last) {
    // Anything that is neither a multi-line cell nor a plain box, including null, gives null, so
    // Left and Right test the result before placing the caret.
    if (is_multi(cell)) return last ? ed_last_child(cell) : cell->m_Child;
    return is_box(cell) ? cell : nullptr;
}

} // namespace

// ---- positions that leave a node ----
static bool place_before(CEqEdit& e, CEq* node) {
    // The caret is stored as the node it stands right after, so "before node" means after its
    // previous sibling; a first child gives null, the start of the box. When the parent is not a
    // box the caret stays untouched and the result is false, which lets ed_left try the enclosing
    // template instead.
    if (!node || !is_box(node->m_Parent)) return false;
    e.m_CurrentBox = node->m_Parent;
    e.m_CurrentNode = node->m_Prev;
    return true;
}

static bool place_after(CEqEdit& e, CEq* node) {
    // Same contract as place_before: a null node or a parent that is not a box changes nothing and
    // returns false, so callers may pass the result of eq_get_template unchecked.
    if (!node || !is_box(node->m_Parent)) return false;
    e.m_CurrentBox = node->m_Parent;
    e.m_CurrentNode = node;
    return true;
}

static void place_end(CEqEdit& e, CEq* box) {
    e.m_CurrentBox = box;
    e.m_CurrentNode = ed_last_child(box);
}

static void place_start(CEqEdit& e, CEq* box) {
    // A null current node stands for the position in front of the first child, and is also the
    // only position in an empty box.
    e.m_CurrentBox = box;
    e.m_CurrentNode = nullptr;
}

void CEqEdit::ed_left() {
    // With a node to the left the caret steps over it, or enters it if it is a template. At the
    // start of a box the move depends on what kind of parent holds the box. The root box has no
    // parent that matches a case, so the caret stays there.
    if (!m_Root) move_broken();
    CEq* box = m_CurrentBox;
    if (!box) return;
    if (m_CurrentNode) {
        CEq* n = m_CurrentNode;
        if (is_template(n)) {
            if (!n->m_Child) move_broken();
            // A matrix is entered from its last child because that is the part nearest to a caret
            // coming from the right; other templates are entered through their first slot. The
            // caret lands at the end of the box found, and stays put if there is none.
            CEq* run = n->m_SubType == EQTEMP_MATRIX ? ed_last_child(n) : n->m_Child;
            CEq* target = eq_get_first_box(run);
            if (target) place_end(*this, target);
            return;
        }
        m_CurrentNode = n->m_Prev;
        return;
    }
    CEq* p = box->m_Parent;
    if (is_template(p)) {
        place_before(*this, p);
    } else if (is_row(p)) {
        // Left goes to the cell with the same index in the previous row box, while ed_up goes to
        // the previous cell within one row box. The moves thus treat an EQ_ROWBOX as a stack of
        // cells, with the row boxes side by side. While a selection is being extended, the caret
        // leaves the whole template instead of changing cell.
        if (p->m_Prev && !m_Extending) {
            CEq* cell = qn_editor::ed_child_at(p->m_Prev, unsigned(sibling_index(box)));
            if (CEq* t = cell_box(cell, true)) place_end(*this, t);
        } else {
            place_before(*this, eq_get_template(p));
        }
    } else if (is_multi(p)) {
        if (box->m_Prev) {
            place_end(*this, box->m_Prev);
        } else if (p != m_Root) {
            // On the first line of a nested multi-line box, place_before succeeds only if that box
            // itself sits in a box. In a template slot or a matrix cell it returns false, and the
            // caret goes in front of the enclosing template. On the first line of the root nothing
            // moves.
            if (!(p->m_Prev && place_before(*this, p))) place_before(*this, eq_get_template(p));
        }
    }
}

void CEqEdit::ed_right() {
    if (!m_Root) move_broken();
    CEq* box = m_CurrentBox;
    if (!box) return;
    // At the start of the box there is no current node, so the node to the right is the first
    // child.
    CEq* next = m_CurrentNode ? m_CurrentNode->m_Next : box->m_Child;
    if (next) {
        if (!is_template(next)) {
            m_CurrentNode = next;
            return;
        }
        // A template is entered at the start of its first box, so the next step right meets that
        // box's first node. If no box is found the caret does not move.
        if (CEq* target = eq_get_first_box(next->m_Child)) place_start(*this, target);
        return;
    }
    CEq* p = box->m_Parent;
    if (is_template(p)) {
        place_after(*this, p);
    } else if (is_row(p)) {
        // The mirror of ed_left: the same index in the next row box, or out behind the template
        // after the last one or while extending.
        if (p->m_Next && !m_Extending) {
            CEq* cell = qn_editor::ed_child_at(p->m_Next, unsigned(sibling_index(box)));
            if (CEq* t = cell_box(cell, false)) place_start(*this, t);
        } else {
            place_after(*this, eq_get_template(p));
        }
    } else if (is_multi(p)) {
        if (box->m_Next) {
            place_start(*this, box->m_Next);
        } else if (p != m_Root) {
            // place_after fails when the multi-line box is a slot or a cell rather than a child of
            // a box; then the caret goes behind the enclosing template.
            if (!place_after(*this, p)) place_after(*this, eq_get_template(p));
        }
    }
}

void CEqEdit::ed_skip_left() {
    // A selection that is present but not being extended has to be collapsed before this move; the
    // same check guards the other moves that carry it.
    if (m_Blocking && !m_Extending) move_broken();
    if (!m_CurrentBox) return;
    if (m_CurrentNode) {
        // The step is the same for every node type, so a template is passed as one unit and never
        // entered.
        m_CurrentNode = m_CurrentNode->m_Prev;
        return;
    }
    CEq* p = m_CurrentBox->m_Parent;
    if (is_multi(p)) {
        if (m_CurrentBox->m_Prev) {
            // The current node is null here, so ed_left cannot enter a template and takes its
            // multi-line branch, ending at the end of the previous line.
            ed_left();
            return;
        }
        if (p == m_Root) return;
    }
    // Outside any template place_before gets null and returns false, so the caret stays at the
    // start of the box.
    place_before(*this, eq_get_template(m_CurrentBox));
}

void CEqEdit::ed_skip_right() {
    if (!m_CurrentBox) return;
    CEq* next = m_CurrentNode ? m_CurrentNode->m_Next : m_CurrentBox->m_Child;
    if (next) {
        m_CurrentNode = next;
        return;
    }
    CEq* p = m_CurrentBox->m_Parent;
    if (is_multi(p)) {
        if (m_CurrentBox->m_Next) {
            // No node follows the caret here, so ed_right goes straight to leaving the box and
            // lands at the start of the next line.
            ed_right();
            return;
        }
        if (p == m_Root) return;
    }
    place_after(*this, eq_get_template(m_CurrentBox));
}

void CEqEdit::ed_home() { m_CurrentNode = nullptr; }

void CEqEdit::ed_end() {
    if (!m_CurrentBox) move_broken();
    m_CurrentNode = ed_last_child(m_CurrentBox);
}

void CEqEdit::ed_top() {
    if (!m_Root) move_broken();
    if (m_Blocking && !m_Extending) move_broken();
    // A multi-line root holds lines, and the caret has to be in a line, so its first line becomes
    // the current box. A single-line root is itself the box.
    m_CurrentBox = is_multi(m_Root) && m_Root->m_Child ? m_Root->m_Child : m_Root;
    m_CurrentNode = nullptr;
}

void CEqEdit::ed_bottom() {
    if (!m_Root) move_broken();
    if (m_Blocking && !m_Extending) move_broken();
    if (is_multi(m_Root) && m_Root->m_Child) {
        place_end(*this, ed_last_child(m_Root));
    } else {
        m_CurrentBox = m_Root;
        // ed_end works on m_CurrentBox, so the root must be made current first.
        ed_end();
    }
}

// ---- Up and Down ----

static int32_t middle_of(CEq* n) { return n->m_Rect.top + (n->m_Frame.bottom - n->m_Frame.top) / 2; }

CEq* CEqEdit::ed_get_up_near_box(CEq* box) {
    if (!box || !box->m_Parent) return nullptr;
    int32_t mine = middle_of(box);
    for (CEq* c = box->m_Parent->m_Child; c; c = c->m_Next) {
        if (c == box || !(is_box(c) || is_multi(c))) continue;
        // The first sibling in list order with a higher middle is taken; distance is not compared.
        // A multi-line slot is entered by its last line, the one nearest when coming from below.
        if (middle_of(c) < mine) return is_multi(c) ? ed_last_child(c) : c;
    }
    return nullptr;
}

CEq* CEqEdit::ed_get_down_near_box(CEq* box) {
    if (!box || !box->m_Parent) return nullptr;
    int32_t mine = middle_of(box);
    for (CEq* c = box->m_Parent->m_Child; c; c = c->m_Next) {
        if (c == box || !(is_box(c) || is_multi(c))) continue;
        // Mirrors the upward search, except that a multi-line slot is entered by its first line.
        if (middle_of(c) > mine) return is_multi(c) ? c->m_Child : c;
    }
    return nullptr;
}

// The caret in `box` at the absolute x: after the node under x.
static void place_at_x(CEqEdit& e, CEq* box, long x) {
    if (!box) return;
    HRect r, inner;
    // The node rectangles are relative to the box, so the absolute left edge of the box is added
    // to them before comparing with x.
    e.eq_get_rect(box, r, inner);
    e.m_CurrentBox = box;
    e.m_CurrentNode = nullptr;
    CEq* prev = nullptr;
    for (CEq* n = box->m_Child; n; n = n->m_Next) {
        // The first node is tested against its own left edge, later ones against the right edge of
        // the node before. With the box at 100, A from 0 to 10 and B from 10 to 20, x = 105 passes
        // 100 but not 110, so the caret lands after A; x = 115 lands after B, and x = 100 stays at
        // the start.
        long edge = prev ? r.left + prev->m_Rect.right : r.left + n->m_Rect.left;
        if (x > edge)
            e.m_CurrentNode = n;
        else
            break;
        prev = n;
    }
}

void CEqEdit::ed_up(unsigned int ux) {
    if (m_Blocking && !m_Extending) move_broken();
    // The x arrives unsigned; going through int32_t restores a negative position, so 0xFFFFFFFF
    // becomes -1 rather than a huge value.
    long x = long(int32_t(ux));
    CEq* box = m_CurrentBox;
    if (!box || box == m_Root) return;
    CEq* p = box->m_Parent;
    if (is_template(p)) {
        // Between the slots of a template x is not used: the caret goes to the start of the slot
        // above. With no slot above, the move is handed to ELeft.
        if (CEq* up = ed_get_up_near_box(box))
            place_start(*this, up);
        else
            ELeft();
    } else if (is_row(p)) {
        // Cells of one row box are stacked, so the cell above is the previous sibling, entered on
        // its last line. From the top cell, or while extending, the caret leaves in front of the
        // matrix.
        if (box->m_Prev && !m_Extending)
            place_at_x(*this, cell_box(box->m_Prev, true), x);
        else
            place_before(*this, p->m_Parent);
    } else if (is_multi(p)) {
        if (box->m_Prev) {
            place_at_x(*this, box->m_Prev, x);
        } else if (m_Extending) {
            ELeft();
        } else if (p == m_Root) {
        } else if (is_template(p->m_Parent)) {
            // The box is the first line of a multi-line slot, so the slot to compare by height is
            // the multi-line box p, not the line.
            if (CEq* up = ed_get_up_near_box(p))
                place_start(*this, up);
            else
                place_before(*this, p->m_Parent);
        } else if (is_row(p->m_Parent)) {
            if (p->m_Prev) place_at_x(*this, cell_box(p->m_Prev, true), x);
        } else {
            ELeft();
        }
    } else {
        // Going to the start of the box first makes ed_left leave the box instead of stepping over
        // a node inside it.
        m_CurrentNode = nullptr;
        ed_left();
    }
}

void CEqEdit::ed_down(unsigned int ux) {
    if (m_Blocking && !m_Extending) move_broken();
    long x = long(int32_t(ux));
    CEq* box = m_CurrentBox;
    if (!box || box == m_Root) return;
    CEq* p = box->m_Parent;
    if (is_template(p)) {
        // With no slot below, the caret stays where it is; only ed_up has a sideways fallback in
        // this case.
        if (CEq* down = ed_get_down_near_box(box)) place_start(*this, down);
    } else if (is_row(p)) {
        if (box->m_Next && !m_Extending)
            place_at_x(*this, cell_box(box->m_Next, false), x);
        else
            place_after(*this, p->m_Parent);
    } else if (is_multi(p)) {
        // Lines are tried first. Past the last line, an extending selection moves on through
        // ERight, the root stops, and a slot or cell looks below its multi-line box.
        if (box->m_Next) {
            place_at_x(*this, box->m_Next, x);
        } else if (m_Extending) {
            ERight();
        } else if (p == m_Root) {
        } else if (is_template(p->m_Parent)) {
            if (CEq* down = ed_get_down_near_box(p))
                place_start(*this, down);
            else
                place_after(*this, p->m_Parent);
        } else if (is_row(p->m_Parent)) {
            if (p->m_Next)
                place_at_x(*this, cell_box(p->m_Next, false), x);
            else
                place_after(*this, p->m_Parent);
        }
    } else {
        // Going to the end first makes ed_right leave the box rather than step over or enter the
        // next node.
        ed_end();
        ed_right();
    }
}

// ---- Tab and Shift-Tab ----

CEq* CEqEdit::ed_prev_box(CEq* node) {
    // The search begins with node itself and goes backwards. Multi-line and row boxes are searched
    // from their last child, so the last box inside them is found; one that holds no box is passed
    // over. Templates are not entered, as they are neither boxes nor containers here.
    for (CEq* n = node; n; n = n->m_Prev) {
        if (is_box(n)) return n;
        if (is_multi(n) || is_row(n)) {
            if (CEq* b = ed_prev_box(ed_last_child(n))) return b;
        }
    }
    return nullptr;
}

// The divider test of the caret-move preference: horizontal lines, arrows,
// harpoons and the reverse division.
static bool is_divider(CEq* c) {
    // Subtype numbers are compared only for EQ_VARIABLE nodes, as the same number on another node
    // type says nothing about a divider.
    if (!c || c->m_Type != EQ_VARIABLE) return false;
    switch (c->m_SubType) {
    case EQV_HLINE:
    case EQV_HDOUBLE_LINE:
    case EQV_LEFTARROW:
    case EQV_RIGHTARROW:
    case EQV_LEFTRIGHTARROW:
    case EQV_RDIVISION:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case EQV_HTRIPLE_LINE:
    case 59: return true;
    default: return false;
    }
}

static bool preference_template(CEq* box) {
    // The special Tab order applies only when the box is a direct child of one of these templates.
    // A line inside a multi-line slot has the multi-line box as its parent and so follows the
    // normal order.
    if (qn_model::prefs().cursorMove != 1 || !box || !is_template(box->m_Parent)) return false;
    switch (box->m_Parent->m_SubType) {
    case EQTEMP_VERTICAL_FRACTION:
    case EQTEMP_SCRIPT_VERTICAL_FRACTION:
    case EQTEMP_LONGARROW_UNDER_OVER:
    case EQTEMP_BUILDREL:
    case EQTEMP_RDIVISION_QUOTIENT: return true;
    default: return false;
    }
}

static void remember_tab(CEqEdit& e, int move) {
    // Tab state is keyed by the enclosing template, or by the topmost ancestor outside any
    // template. Both values are static and therefore shared by all editors.
    CEq* t = CEqn::eq_get_template(e.m_CurrentBox);
    if (!t) {
        t = e.m_CurrentBox;
        while (t && t->m_Parent) t = t->m_Parent;
    }
    // Repeated moves in one direction (1 for Tab, 2 for Shift-Tab) within one template keep the
    // first start box. Changing direction or template records a new one.
    if (e.m_LastTabMove == move && CEqEdit::sTabTemplate == t) return;
    CEqEdit::sTabTemplate = t;
    CEqEdit::sTabStartBox = e.m_CurrentBox;
}

CEq* CEqEdit::ed_get_next_box(CEq* start, CEq* box, CEq* node, CEq*& caretNode) {
    // The result is a box plus a caret node passed back through the reference; null there means
    // the start of the box.
    caretNode = nullptr;
    if (!box) return nullptr;
    if (node) {
        // With a node given, the search runs from that node to the right and enters the first
        // template that has a box, at its start.
        for (CEq* n = node; n; n = n->m_Next) {
            if (!is_template(n)) continue;
            if (CEq* b = eq_get_first_box(n->m_Child)) return b;
            return box;
        }
        caretNode = node->m_Next ? ed_last_child(box) : nullptr;
        return box;
    }
    CEq* p = box->m_Parent;
    // A null node means the content of this box is done. The search then widens step by step:
    // later siblings, later row boxes, and finally out of the template.
    if (CEq* b = eq_get_first_box(box->m_Next)) return b;
    if (is_row(p)) {
        if (box->m_Next) return cell_box(box->m_Next, false);
        for (CEq* r = p->m_Next; r; r = r->m_Next)
            if (CEq* c = cell_box(r->m_Child, false)) return c;
    } else if (is_multi(p)) {
        if (is_row(p->m_Parent)) {
            if (p->m_Next) return cell_box(p->m_Next, false);
            for (CEq* r = p->m_Parent->m_Next; r; r = r->m_Next)
                if (CEq* c = cell_box(r->m_Child, false)) return c;
        } else if (p == m_Root) {
            // The last line of the root wraps round to the first, so Tab cycles through the lines.
            return p->m_Child;
        }
    }
    CEq* t = eq_get_template(box);
    if (t && is_box(t->m_Parent)) {
        // When the slots are used up the caret goes right behind the template, in the box that
        // holds it, so the next Tab carries on from there.
        caretNode = t;
        return t->m_Parent;
    }
    return nullptr;
}

CEq* CEqEdit::ed_get_prev_box(CEq* start, CEq* box, CEq* node, CEq*& caretNode) {
    caretNode = nullptr;
    if (!box || !is_box(box)) move_broken();
    if (node) {
        for (CEq* n = node; n; n = n->m_Prev) {
            if (!is_template(n)) continue;
            if (CEq* b = eq_get_end_box(n->m_Child)) {
                // Going backwards, a template is entered through its end box with the caret at the
                // end, the reverse of the Tab order.
                caretNode = ed_last_child(b);
                return b;
            }
            return box;
        }
        // No template lies to the left, so Shift-Tab first stops at the start of the current box;
        // the next press leaves it.
        return box;
    }
    CEq* found = ed_prev_box(box->m_Prev);
    CEq* p = box->m_Parent;
    if (!found) {
        if (is_row(p)) {
            for (CEq* r = p->m_Prev; r && !found; r = r->m_Prev) found = cell_box(ed_last_child(r), true);
        } else if (is_multi(p)) {
            if (is_row(p->m_Parent)) {
                if (p->m_Prev) found = cell_box(p->m_Prev, true);
                for (CEq* r = p->m_Parent->m_Prev; r && !found; r = r->m_Prev) found = cell_box(ed_last_child(r), true);
            } else if (p == m_Root) {
                // The first line of the root wraps to the last one, matching the wrap in
                // ed_get_next_box.
                found = ed_last_child(p);
            }
        }
    }
    if (found) {
        caretNode = ed_last_child(found);
        return found;
    }
    CEq* t = eq_get_template(box);
    if (t && is_box(t->m_Parent)) {
        // Leaving a template backwards puts the caret in front of it, that is, after its previous
        // sibling.
        caretNode = t->m_Prev;
        return t->m_Parent;
    }
    // Nowhere to go: the current position is handed back, so Shift-Tab leaves the caret where it
    // was.
    caretNode = m_CurrentNode;
    return box;
}

void CEqEdit::ed_tab() {
    if (m_Blocking && !m_Extending) move_broken();
    CEq* box = m_CurrentBox;
    if (!box) return;
    remember_tab(*this, 1);
    bool pref = preference_template(box);
    CEq* c = pref ? box->m_Next : nullptr;
    // Under the preference, a slot followed by a divider, or the last slot of a EQTEMP_BUILDREL,
    // sends Tab back to the slot before it.
    bool toPrev = pref && (is_divider(c) || (box->m_Parent->m_SubType == EQTEMP_BUILDREL && !c));
    CEq* target = nullptr;
    CEq* caret = nullptr;
    if (m_CurrentNode) {
        CEq* s = m_CurrentNode->m_Next;
        if (!s && box == m_Root) {
            // At the end of the root box the caret node stays null, so Tab wraps to the start.
            target = m_Root;
        } else if (pref) {
            // With children A, B and a divider, Tab from B goes to A. From A, c is B, and the
            // search starts behind B, so B is not visited a second time.
            if (toPrev && box->m_Prev) {
                target = box->m_Prev;
            } else if (c) {
                target = ed_get_next_box(sTabStartBox, c, nullptr, caret);
            }
        } else {
            target = ed_get_next_box(sTabStartBox, box, s, caret);
        }
    } else if (box->m_Child) {
        CEq* first = nullptr;
        for (CEq* n = box->m_Child; n; n = n->m_Next)
            if (is_template(n)) {
                first = n;
                break;
            }
        if (!first) {
            // A box with content but no template takes two presses: the first goes to its end, the
            // second leaves it.
            target = box;
            caret = ed_last_child(box);
        } else if (!pref) {
            target = ed_get_next_box(sTabStartBox, box, first, caret);
        } else if (is_divider(c) && box->m_Prev && is_box(box->m_Prev)) {
            target = ed_get_prev_box(sTabStartBox, box->m_Prev, first, caret);
        } else if (toPrev) {
            target = ed_get_prev_box(sTabStartBox, box, nullptr, caret);
        } else if (c && is_box(c)) {
            target = ed_get_next_box(sTabStartBox, c, first, caret);
        }
    } else {
        if (!pref) {
            target = ed_get_next_box(sTabStartBox, box, nullptr, caret);
        } else if (box == m_Root) {
        } else if (toPrev) {
            target = ed_get_prev_box(sTabStartBox, box, nullptr, caret);
        } else if (c && is_box(c)) {
            target = ed_get_next_box(sTabStartBox, c, nullptr, caret);
        }
    }
    // The direction is stored even if no target was found, so a following Tab still counts as a
    // repeat.
    m_LastTabMove = 1;
    if (!target) return;
    // The caret must be in a box, so a multi-line target is replaced by its first line. The caret
    // node is dropped because it would not belong to that line.
    if (is_multi(target)) {
        target = target->m_Child;
        caret = nullptr;
    }
    m_CurrentBox = target;
    m_CurrentNode = caret;
}

void CEqEdit::ed_back_tab() {
    if (m_Blocking && !m_Extending) move_broken();
    if (!m_CurrentBox) return;
    remember_tab(*this, 2);
    CEq* caret = nullptr;
    CEq* target = ed_get_prev_box(sTabStartBox, m_CurrentBox, m_CurrentNode, caret);
    // Checked before the caret is changed, so a failure leaves the old position in place.
    if (!is_box(target)) move_broken();
    m_LastTabMove = 2;
    m_CurrentBox = target;
    m_CurrentNode = caret;
}

// ---- collapsing a selection ----

void CEqEdit::ed_goto_block_begin() {
    if (!m_Blocking) move_broken();
    // For a unit, the current node is a child of the holder. The caret goes to the box around the
    // holder, in front of it; ed_goto_block_end puts it behind.
    if (ed_is_unit_selection()) {
        CEq* holder = m_CurrentNode->m_Parent;
        m_CurrentBox = holder->m_Parent;
        m_CurrentNode = holder->m_Prev;
        return;
    }
    // When an end of the selection is a multi-line box, whole lines are selected, so the beginning
    // is the start of its first line.
    if (is_multi(m_BlockStartBox) || is_multi(m_BlockEndBox)) {
        CEq* m = is_multi(m_BlockEndBox) ? m_BlockEndBox : m_BlockStartBox;
        place_start(*this, m->m_Child ? m->m_Child : m);
        return;
    }
    if (!m_BlockStartBox || !m_BlockEndBox) return;
    if (m_BlockStartBox != m_BlockEndBox) {
        HRect a, b, ia, ib;
        eq_get_rect(m_BlockStartBox, a, ia);
        eq_get_rect(m_BlockEndBox, b, ib);
        // Ends in different boxes are ordered by absolute top. On equal tops the start counts as
        // upper here, while ed_goto_block_end then picks the end, so the two moves never choose
        // the same box.
        bool startUpper = a.top <= b.top;
        m_CurrentBox = startUpper ? m_BlockStartBox : m_BlockEndBox;
        m_CurrentNode = startUpper ? m_BlockStartNode : m_BlockEndNode;
        return;
    }
    m_CurrentBox = m_BlockStartBox;
    // A null node is the start of the box, which no other position can precede, so no index is
    // needed.
    if (!m_BlockStartNode || !m_BlockEndNode) {
        m_CurrentNode = nullptr;
        return;
    }
    int a = ed_get_node_index(m_BlockStartBox, m_BlockStartNode);
    int b = ed_get_node_index(m_BlockEndBox, m_BlockEndNode);
    // Each end is the node the caret stands after. With indexes 1 and 4, this goes after node 1
    // and ed_goto_block_end after node 4, whichever end was set first.
    m_CurrentNode = a <= b ? m_BlockStartNode : m_BlockEndNode;
}

void CEqEdit::ed_goto_block_end() {
    if (!m_Blocking) move_broken();
    if (ed_is_unit_selection()) {
        CEq* holder = m_CurrentNode->m_Parent;
        m_CurrentBox = holder->m_Parent;
        m_CurrentNode = holder;
        return;
    }
    if (is_multi(m_BlockStartBox) || is_multi(m_BlockEndBox)) {
        CEq* m = is_multi(m_BlockEndBox) ? m_BlockEndBox : m_BlockStartBox;
        place_end(*this, m->m_Child ? ed_last_child(m) : m);
        return;
    }
    if (!m_BlockStartBox || !m_BlockEndBox) return;
    if (m_BlockStartBox != m_BlockEndBox) {
        HRect a, b, ia, ib;
        eq_get_rect(m_BlockStartBox, a, ia);
        eq_get_rect(m_BlockEndBox, b, ib);
        // The strict comparison is the exact opposite of the one in ed_goto_block_begin, so each
        // box is picked by one of the two moves.
        bool startLower = a.top > b.top;
        m_CurrentBox = startLower ? m_BlockStartBox : m_BlockEndBox;
        m_CurrentNode = startLower ? m_BlockStartNode : m_BlockEndNode;
        return;
    }
    m_CurrentBox = m_BlockStartBox;
    // With neither end set there is no index to compare, and the end of the box is used.
    if (!m_BlockStartNode && !m_BlockEndNode) {
        m_CurrentNode = ed_last_child(m_CurrentBox);
        return;
    }
    int a = ed_get_node_index(m_BlockStartBox, m_BlockStartNode);
    int b = ed_get_node_index(m_BlockEndBox, m_BlockEndNode);
    m_CurrentNode = a >= b ? m_BlockStartNode : m_BlockEndNode;
}

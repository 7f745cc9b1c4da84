// Alignment: the horizontal and vertical alignment of multi-line boxes and
// matrices, and the alignment word of the fence, large-operator and
// root-like template families.
#include <functional>

#include "editor/CEqEdit.h"
#include "editor/EditorTree.h"
#include "foundation/Alerts.h"
#include "layout/CEqLayout.h"

namespace {

// Writes and reads two kinds of alignment in the node tree. The first is a horizontal and vertical
// pair held by multi-line boxes and matrices; a mask picks what a setter writes, bit 1 for
// horizontal and bit 2 for vertical. The second is the single word m_TempAlign of a template,
// found by climbing from the caret. The subtree functions, which also serve block selections,
// reach nested holders, while the caret functions touch only the nearest enclosing one. Setters
// flag the changed node for a new layout; the member getters write an alignment only when they
// return true.
bool is_matrix_node(const CEq* n) { return n && n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_MATRIX; }

// Any family other than 0 and 1 falls to the last list. Two of the tests are ranges, so they
// depend on the order of the EQTEMP enumerators: a value inserted between EQTEMP_INT_BOX and
// EQTEMP_OP_UNDER_OVER_BOX would join family 1.
bool in_family(EQTEMP k, int family) {
    switch (family) {
    case 0: return k == EQTEMP_LEFT_RIGHT || k == EQTEMP_LEFT || k == EQTEMP_RIGHT || k == EQTEMP_MID;
    case 1: return k >= EQTEMP_INT_BOX && k <= EQTEMP_OP_UNDER_OVER_BOX;
    default:
        return k == EQTEMP_UPPER_HORIZONTAL || k == EQTEMP_LOWER_HORIZONTAL ||
               (k >= EQTEMP_VERTICAL_FRACTION && k <= EQTEMP_DIVISION_QUOTIENT) || k == EQTEMP_UNDERARROW ||
               k == EQTEMP_OVERARROW || k == EQTEMP_UNDER || k == EQTEMP_OVER || k == EQTEMP_RDIVISION ||
               k == EQTEMP_RDIVISION_QUOTIENT || k == EQTEMP_BOX || k == EQTEMP_ANGLE_DIVISION || k == EQTEMP_RSQRT ||
               k == EQTEMP_RROOT_OF || k == EQTEMP_CENTERARROW;
    }
}

void set_holder(CEq* n, unsigned mask, EQALIGN_H h, EQALIGN_V v) {
    if (mask & 1) n->m_AlignH = h;
    if (mask & 2) n->m_AlignV = v;
}

// Writes the matrix record and the fields of the first m_Columns children; later children keep
// theirs. Reading goes by the record alone, see holder_value. Without a record the column count is
// 0 and nothing is written.
void set_matrix(CEq* m, unsigned mask, EQALIGN_H h, EQALIGN_V v) {
    MATRIX_INFO* mi = m->GetMatrixInfo();
    int cols = mi ? mi->m_Columns : 0;
    int i = 0;
    for (CEq* c = m->m_Child; c && i < cols; c = c->m_Next, ++i) set_holder(c, mask, h, v);
    if (mi) {
        if (mask & 1) mi->m_AlignH = h;
        if (mask & 2) mi->m_AlignV = v;
    }
}

} // namespace

// Works bottom-up: children first, then the node itself if it is a holder. The result tells
// whether the subtree had a holder at all, not whether a value changed, and each node on the way
// up from a holder is flagged for recalculation.
bool CEqEdit::ed_set_align(CEq* node, unsigned int mask, EQALIGN_H h, EQALIGN_V v) {
    if (!node || !(mask & 3)) return false;
    bool any = false;
    for (CEq* c = node->m_Child; c; c = c->m_Next)
        if (ed_set_align(c, mask, h, v)) any = true;
    if (node->m_Type == EQ_MULTIBOX) {
        set_holder(node, mask, h, v);
        any = true;
    } else if (is_matrix_node(node)) {
        set_matrix(node, mask, h, v);
        any = true;
    }
    if (!any) return false;
    CEqLayout(*this).set_recalc_flag(node);
    return true;
}

bool CEqEdit::ed_set_block_align(unsigned int mask, EQALIGN_H h, EQALIGN_V v) {
    if (!m_Blocking) return false;
    if (ed_is_unit_selection()) {
        SysBeep();
        return false;
    }
    if (!m_BlockStartBox) return false;
    // A whole multi-line box, or a whole box (same box at both ends and no end nodes), is one
    // subtree and needs no walk over the selection.
    if (m_BlockStartBox->m_Type == EQ_MULTIBOX ||
        (m_BlockStartBox == m_BlockEndBox && !m_BlockStartNode && !m_BlockEndNode))
        return ed_set_align(m_BlockStartBox, mask, h, v);
    if (!m_BlockEndBox) return false;
    bool any = false;
    ed_walk_selection(false, [&](CEq* n) {
        if (ed_set_align(n, mask, h, v)) any = true;
        return true;
    });
    return any;
}

bool CEqEdit::ed_set_normal_align(unsigned int mask, EQALIGN_H h, EQALIGN_V v) {
    if (m_Blocking || !(mask & 3) || !m_CurrentBox) return false;
    // The climb begins at the parent of this node. With a node or a first child that parent is the
    // caret's box; in an empty box the start is the box itself, so the first candidate is what
    // encloses it.
    CEq* start = m_CurrentNode ? m_CurrentNode : (m_CurrentBox->m_Child ? m_CurrentBox->m_Child : m_CurrentBox);
    for (CEq* n = start->m_Parent; n; n = n->m_Parent) {
        if (n->m_Type == EQ_MULTIBOX) {
            set_holder(n, mask, h, v);
        } else if (is_matrix_node(n)) {
            set_matrix(n, mask, h, v);
        } else {
            continue;
        }
        CEqLayout(*this).set_recalc_flag(n);
        return true;
    }
    return false;
}

// Climbs from the caret's node itself, so a template directly at the caret counts. Templates of
// other families are passed over: with the caret in a fraction inside a fence, family 0 skips the
// fraction and changes the fence. The previous word goes to `old` only on success.
static bool set_family_align(CEqEdit& e, int family, uint32_t a, uint32_t& old) {
    if (e.m_Blocking) return false;
    for (CEq* n = e.m_CurrentNode ? e.m_CurrentNode : e.m_CurrentBox; n; n = n->m_Parent) {
        if (n->m_Type != EQ_TEMPLATE || !in_family(n->m_SubType, family)) continue;
        old = n->m_TempAlign;
        n->m_TempAlign = a;
        CEqLayout(e).set_recalc_flag(n);
        return true;
    }
    return false;
}

bool CEqEdit::ed_set_fence_align(EQALIGN_FENCE a, EQALIGN_FENCE& old) { return set_family_align(*this, 0, a, old); }
bool CEqEdit::ed_set_largeOp_align(EQALIGN_LARGEOP a, EQALIGN_LARGEOP& old) {
    return set_family_align(*this, 1, a, old);
}
bool CEqEdit::ed_set_template_align(EQALIGN_TEMPLATE a, EQALIGN_TEMPLATE& old) {
    return set_family_align(*this, 2, a, old);
}

// The value of a holder, when the node is one.
static bool holder_value(CEq* n, bool horizontal, uint32_t& v) {
    if (n->m_Type == EQ_MULTIBOX) {
        v = horizontal ? n->m_AlignH : n->m_AlignV;
        return true;
    }
    // A matrix without a record counts as no holder, so the search goes on past it.
    if (is_matrix_node(n) && n->HasMatrixInfo()) {
        MATRIX_INFO* mi = n->GetMatrixInfo();
        v = horizontal ? mi->m_AlignH : mi->m_AlignV;
        return true;
    }
    return false;
}

// The value common to all holders in a subtree: true with `value`; `found`
// when any holder was met; false on a difference or when none was met.
static bool common_align(CEq* node, bool horizontal, unsigned char& found, uint32_t& value) {
    found = 0;
    if (!node) return false;
    bool have = false;
    for (CEq* c = node->m_Child; c; c = c->m_Next) {
        unsigned char f = 0;
        uint32_t v = 0;
        bool ok = common_align(c, horizontal, f, v);
        if (f) found = 1;
        // A child with holders that disagree settles the answer for the whole subtree. `found` is
        // already 1 here, which lets callers tell mixed values (false, 1) from no holder (false,
        // 0).
        if (f && !ok) return false;
        if (ok) {
            if (have && v != value) return false;
            value = v;
            have = true;
        }
    }
    uint32_t own;
    if (!holder_value(node, horizontal, own)) return have;
    found = 1;
    // The node's own value must match the one below it: a multi-line box with 2 around a matrix
    // with 1 gives false with `found` set. `value` may hold a partial result by then, so callers
    // use it only on true.
    if (have && own != value) return false;
    value = own;
    return true;
}

bool CEqEdit::ed_get_align_h(CEq* node, unsigned char& found, EQALIGN_H& h) {
    uint32_t v = 0;
    bool ok = common_align(node, true, found, v);
    if (ok) h = v;
    return ok;
}

bool CEqEdit::ed_get_align_v(CEq* node, unsigned char& found, EQALIGN_V& v) {
    uint32_t x = 0;
    bool ok = common_align(node, false, found, x);
    if (ok) v = x;
    return ok;
}

// Sorts the selection into the same cases as ed_set_block_align, so what is read matches what
// would be set. It makes no sound for a unit selection.
static bool block_align(CEqEdit& e, bool horizontal, unsigned char& found, uint32_t& out) {
    found = 0;
    if (!e.m_Blocking || !e.m_BlockStartBox || e.ed_is_unit_selection()) return false;
    CEq* sb = e.m_BlockStartBox;
    if (sb->m_Type == EQ_MULTIBOX || (sb == e.m_BlockEndBox && !e.m_BlockStartNode && !e.m_BlockEndNode)) {
        uint32_t v = 0;
        if (!common_align(sb, horizontal, found, v)) return false;
        out = v;
        found = 1;
        return true;
    }
    bool have = false;
    bool differ = false;
    uint32_t value = 0;
    auto visit = [&](CEq* n) {
        unsigned char f = 0;
        uint32_t v = 0;
        bool ok = common_align(n, horizontal, f, v);
        if (f) found = 1;
        // A mixed node or two nodes with different values only set `differ`; the walk goes on and
        // the verdict falls after it.
        if (f && !ok) differ = true;
        if (ok) {
            if (have && v != value) differ = true;
            value = v;
            have = true;
        }
    };
    if (!e.m_BlockEndBox) return false;
    e.ed_walk_selection(true, [&](CEq* n) {
        visit(n);
        return true;
    });
    if (differ || !have) return false;
    out = value;
    return true;
}

bool CEqEdit::ed_get_block_align_h(unsigned char& found, EQALIGN_H& h) {
    uint32_t v = 0;
    bool ok = block_align(*this, true, found, v);
    if (ok) h = v;
    return ok;
}

bool CEqEdit::ed_get_block_align_v(unsigned char& found, EQALIGN_V& v) {
    uint32_t x = 0;
    bool ok = block_align(*this, false, found, x);
    if (ok) v = x;
    return ok;
}

// The holder nearest the caret's row (a node holds both alignments or
// neither); null when none holds it or a block is selected.
static CEq* normal_holder(CEqEdit& e) {
    if (e.m_Blocking) return nullptr;
    uint32_t v = 0;
    // Testing the horizontal value alone is enough, because a holder has both.
    for (CEq* n = e.m_CurrentBox; n; n = n->m_Parent)
        if (holder_value(n, true, v)) return n;
    return nullptr;
}

static bool normal_align(CEqEdit& e, bool horizontal, uint32_t& out) {
    CEq* n = normal_holder(e);
    return n && holder_value(n, horizontal, out);
}

// One walk up from the caret for both alignments.
bool CEqEdit::ed_get_normal_align(EQALIGN_H& h, EQALIGN_V& v) {
    CEq* n = normal_holder(*this);
    if (!n) return false;
    uint32_t x = 0;
    // The results need no check: normal_holder returned this node because holder_value accepted
    // it.
    holder_value(n, true, x);
    h = x;
    holder_value(n, false, x);
    v = x;
    return true;
}

bool CEqEdit::ed_get_normal_align_h(EQALIGN_H& h) {
    uint32_t v = 0;
    if (!normal_align(*this, true, v)) return false;
    h = v;
    return true;
}

bool CEqEdit::ed_get_normal_align_v(EQALIGN_V& v) {
    uint32_t x = 0;
    if (!normal_align(*this, false, x)) return false;
    v = x;
    return true;
}

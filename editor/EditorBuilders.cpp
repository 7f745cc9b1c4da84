// The template builders: each makes one template through the model's
// builders, gives it the caret's attributes, replaces (or adopts) the
// selection, links it at the caret and puts the caret into its target slot.
// Also the matrix builder and the accent-template builders, which wrap the
// template before the caret.
#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "editor/EditorTree.h"
#include "foundation/Keys.h"
#include "layout/CEqLayout.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

using qn_editor::ed_last_child;

namespace {

// Stops a build whose tree breaks the model's own rules. It throws instead of returning 0, because
// 0 is the ordinary answer for "nothing was made".
[[noreturn]] void build_broken() { throw kEqAssertException; }

// Reads the keys at the moment of the call, so Option has to be held while the template is being
// built; either Option key counts.
bool option_down() { return is_pressed(kVKOption) || is_pressed(kVKRightOption); }

// Templates whose shapes, signs or operators an Option key makes bold.
bool has_bold_part(EQTEMP kind) {
    // Both ranges rest on the numeric order of EQTEMP. A value inserted inside a range or before
    // EQTEMP_DIVISION_QUOTIENT joins the bold templates without any change here.
    return kind <= EQTEMP_DIVISION_QUOTIENT || (kind >= EQTEMP_OP_SUB_SUPER && kind <= EQTEMP_OP_UNDER_OVER_BOX) ||
           kind == EQTEMP_RSQRT || kind == EQTEMP_RROOT_OF;
}

// Picks which children of a template from has_bold_part turn bold. The choice depends on the kind,
// since the operator of some templates is a box with content of its own and not a single sign.
bool is_bold_part(const CEq* c, EQTEMP kind) {
    // From EQTEMP_OP_SUB_SUPER to EQTEMP_OP_OVER only the operator box qualifies; a variable child
    // of such a template stays as it is. The other kinds fall through to the test for signs.
    if (kind >= EQTEMP_OP_SUB_SUPER && kind <= EQTEMP_OP_OVER)
        return c->m_Type == EQ_BOX && c->m_SubType == EQBOX_OPERATOR;
    return c->m_Type == EQ_VARIABLE || c->m_Type == EQ_INTEGRAL || c->m_Type == EQ_LARGE_SYMBOL;
}

// The slot that receives the caret and an adopted selection.
int target_index(EQTEMP kind) {
    // The cursorMove preference matters only for the four kinds listed first: with 1 the caret
    // goes to child 1, otherwise to child 0. EQTEMP_RDIVISION_QUOTIENT takes child 1 whatever the
    // preference says.
    bool pref = qn_model::prefs().cursorMove == 1;
    switch (kind) {
    case EQTEMP_VERTICAL_FRACTION:
    case EQTEMP_SCRIPT_VERTICAL_FRACTION:
    case EQTEMP_LONGARROW_UNDER_OVER:
    case EQTEMP_BUILDREL: return pref ? 1 : 0;
    case EQTEMP_RDIVISION_QUOTIENT: return 1;
    default: return 0;
    }
}

} // namespace

// The size level a part of a new template takes at the caret's level.
static EQSIZE part_size(const CEq* c, EQSIZE current) {
    // Two boxes in one template can differ: at caret size s, an EQBOX_SUPER child gets
    // eq_size_script(s), an EQBOX_OPERATOR child gets eq_size_symbol(s), and a box of another
    // subtype keeps s.
    if (c->m_Type == EQ_BOX) {
        if (c->m_SubType == EQBOX_SUB || c->m_SubType == EQBOX_SUPER) return CEqn::eq_size_script(current);
        if (c->m_SubType == EQBOX_OPERATOR) return CEqn::eq_size_symbol(current);
        return current;
    }
    if (c->m_Type == EQ_INTEGRAL || c->m_Type == EQ_LARGE_SYMBOL) return CEqn::eq_size_symbol(current);
    return current;
}

// Sets one node only and does not descend, so callers walk the children themselves and can give
// each its own size.
static void give_attributes(CEqEdit& e, CEq* n, EQSIZE size) {
    n->m_Size = size;
    n->m_CharInfo = e.m_CurrentFont;
    // Only the bits in kEdAttributeMask come from the caret; the others keep what the model
    // builder put there.
    n->m_Flags = (n->m_Flags & ~kEdAttributeMask) | (e.m_CurrentFlags & kEdAttributeMask);
    n->m_Color = e.m_CurrentColor;
}

// Returns true when the caret is ready for an insertion, including when nothing was selected, and
// false only when the delete action fails. With `keep`, the caller receives a copy of the old
// selection and owns it if its kind is set.
bool CEqEdit::ed_replace_selection(do_info_t* info, ed_block_copy_t* keep) {
    // A unit is not replaced: what is inserted goes where its click pointed.
    ed_end_unit_selection();
    if (!m_Blocking) return true;
    // A block counts as empty only when it starts and ends in the same box, has no boundary nodes
    // and that box has no children. Two null nodes alone do not prove it empty, because the box
    // may still hold content.
    bool content = m_BlockStartBox != m_BlockEndBox || m_BlockStartNode || m_BlockEndNode ||
                   (m_BlockStartBox && m_BlockStartBox->m_Child);
    // An empty block is simply dropped and the caret put into its box. No delete action runs, so
    // info->deleteAction stays as the caller set it.
    if (!content) {
        if (m_BlockStartBox) m_CurrentBox = m_BlockStartBox;
        m_CurrentNode = nullptr;
        m_Blocking = 0;
        m_EdFlags |= ED_FLAG_EDITED | ED_FLAG_STYLE_STALE;
        ed_set_current_index();
        return true;
    }
    // The copy has to be made before the delete action runs, while the selected nodes are still in
    // the tree. A failed copy does not stop the replacement: `keep` is reset and the new template
    // then starts with an empty slot.
    if (keep && qn_editor::prefs().keepSelection) {
        if (!ed_block_copy(keep)) *keep = ed_block_copy_t{};
    }
    CAction* action = nullptr;
    // On failure the copy is freed and `keep` reset here, so a caller that gets false has only its
    // own template to dispose of.
    if (!ed_run_block_delete_action(action)) {
        if (keep && keep->kind) ed_dispose_block_copy(keep);
        if (keep) *keep = ed_block_copy_t{};
        return false;
    }
    if (info) info->deleteAction = action;
    return true;
}

// Steps 3 to 13 of every template builder, for a template just made.
static unsigned char run_frame(CEqEdit& e, do_info_t* info, CEq* tpl) {
    if (!tpl) return 0;
    // The kind is read from the finished template, not passed in by the wrapper. A new template
    // kind therefore gets its caret slot and bold handling from target_index and has_bold_part.
    EQTEMP kind = tpl->m_SubType;
    // The child index must agree with the child list.
    unsigned i = 0;
    for (CEq* c = tpl->m_Child; c; c = c->m_Next, ++i)
        if (tpl->m_Array.At(i) != c) {
            // The template is not linked to any parent yet, so nobody else would free it once the
            // exception leaves.
            eq_dispose_all(tpl);
            build_broken();
        }
    EQSIZE cur = e.m_CurrentSize;
    // EQTEMP_SLOT_SYMBOL is the one kind whose template node itself takes the symbol size; its
    // children still go through part_size with the caret's size.
    give_attributes(e, tpl, kind == EQTEMP_SLOT_SYMBOL ? CEqn::eq_size_symbol(cur) : cur);
    for (CEq* c = tpl->m_Child; c; c = c->m_Next) give_attributes(e, c, part_size(c, cur));
    if (has_bold_part(kind) && option_down()) {
        for (CEq* c = tpl->m_Child; c; c = c->m_Next)
            if (is_bold_part(c, kind)) {
                // This has to follow give_attributes, which overwrites m_CharInfo with the caret's
                // font. The flag goes with the face, as readers of the face may consult EQF_FACE
                // first.
                c->m_CharInfo.face = 1;
                c->m_Flags |= EQF_FACE;
            }
        CEqLayout::eq_set_all_flag(e.m_Root, EQF_DRAWN, 0);
    }
    ed_block_copy_t keep;
    // The template is complete but still unlinked here, so a failed replacement is undone on this
    // side by disposing of it.
    if (!e.ed_replace_selection(info, &keep)) {
        eq_dispose_all(tpl);
        return 0;
    }
    // Filled in only after the selection is gone. On the earlier returns info->node[0] stays null,
    // as the caller's frame set it.
    info->kind = DO_INFO_TEMPLATE;
    info->node[0] = tpl;
    CEq* target = qn_editor::ed_child_at(tpl, unsigned(target_index(kind)));
    if (!target) target = tpl->m_Child;
    // The old selection moves into the target slot while the template is still detached. Its
    // children change behind the model builder's back, so the index arrays are rebuilt straight
    // after.
    if (keep.kind) {
        CEqEdit::set_box_block(target, &keep);
        CEqn::eq_reset_all_array(target);
    }
    // Linking uses the editor's current caret, so it must come before the caret moves into
    // `target`; the other way round the template would be linked inside its own slot.
    e.ed_link_at_caret(tpl);
    CEqLayout(e).set_recalc_flag(tpl);
    e.m_CurrentBox = target;
    // A null current node means the caret stands before the first child of the box, which also
    // holds for a slot filled with the old selection.
    e.m_CurrentNode = nullptr;
    e.m_CaretOffset = 0;
    // Adopted content stays selected in its new place: a null start node means from the beginning
    // of the slot, and the end node is the last child. The indexes and the default style are
    // derived from the block, so they come after its fields.
    if (keep.kind) {
        e.m_BlockStartBox = e.m_BlockEndBox = target;
        e.m_BlockStartNode = nullptr;
        e.m_BlockEndNode = CEqn::eq_get_end_node(target->m_Child);
        e.m_CurrentNode = nullptr;
        e.m_Blocking = 1;
        e.ed_set_current_index();
        e.ed_block_set_default_style();
        e.m_EdFlags |= ED_FLAG_STYLE_STALE;
    }
    return 1;
}

// `call` is expanded in the return statement, after the null check, so no template is made when
// there is no info to hand it over in. The two fields are cleared first so that a failed build
// leaves no pointers from an earlier use.
#define QN_FRAME(call)                                                                                                 \
    if (!info) return 0;                                                                                               \
    info->deleteAction = nullptr;                                                                                      \
    info->node[0] = nullptr;                                                                                           \
    return run_frame(*this, info, call)

// This and the wrappers below differ only in the model builder they name and the arguments they
// pass on. A null from the builder comes back as 0 with the selection untouched.
unsigned char CEqEdit::ed_make_temp_left_right(do_info_t* info, EQVARIABLE l, EQVARIABLE r) {
    QN_FRAME(eq_make_left_right(l, r));
}
unsigned char CEqEdit::ed_make_temp_left(do_info_t* info, EQVARIABLE s) { QN_FRAME(eq_make_left(s)); }
unsigned char CEqEdit::ed_make_temp_right(do_info_t* info, EQVARIABLE s) { QN_FRAME(eq_make_right(s)); }
unsigned char CEqEdit::ed_make_temp_mid(do_info_t* info, EQVARIABLE s) { QN_FRAME(eq_make_mid(s)); }
unsigned char CEqEdit::ed_make_temp_upper_horizontal(do_info_t* info, EQVARIABLE s, int p) {
    QN_FRAME(eq_make_upper_horizontal(s, p));
}
unsigned char CEqEdit::ed_make_temp_lower_horizontal(do_info_t* info, EQVARIABLE s, int p) {
    QN_FRAME(eq_make_lower_horizontal(s, p));
}
unsigned char CEqEdit::ed_make_temp_over(do_info_t* info, EQVARIABLE s, int p) { QN_FRAME(eq_make_over(s, p)); }
unsigned char CEqEdit::ed_make_temp_under(do_info_t* info, EQVARIABLE s, int p) { QN_FRAME(eq_make_under(s, p)); }
unsigned char CEqEdit::ed_make_temp_vertical_fraction(do_info_t* info, EQVARIABLE bar) {
    QN_FRAME(eq_make_vertical_fraction(bar));
}
unsigned char CEqEdit::ed_make_temp_script_vertical_fraction(do_info_t* info) {
    QN_FRAME(eq_make_script_vertical_fraction());
}
unsigned char CEqEdit::ed_make_temp_diagonal_fraction(do_info_t* info) { QN_FRAME(eq_make_diagonal_fraction()); }
unsigned char CEqEdit::ed_make_temp_script_diagonal_fraction(do_info_t* info) {
    QN_FRAME(eq_make_script_diagonal_fraction());
}
unsigned char CEqEdit::ed_make_temp_slash_fraction(do_info_t* info) { QN_FRAME(eq_make_slash_fraction()); }
unsigned char CEqEdit::ed_make_temp_sqrt(do_info_t* info) { QN_FRAME(eq_make_sqrt()); }
unsigned char CEqEdit::ed_make_temp_root_of(do_info_t* info) { QN_FRAME(eq_make_root_of()); }
unsigned char CEqEdit::ed_make_temp_rsqrt(do_info_t* info) { QN_FRAME(eq_make_rsqrt()); }
unsigned char CEqEdit::ed_make_temp_rroot_of(do_info_t* info) { QN_FRAME(eq_make_rroot_of()); }
unsigned char CEqEdit::ed_make_temp_division(do_info_t* info) { QN_FRAME(eq_make_division()); }
unsigned char CEqEdit::ed_make_temp_division_quotient(do_info_t* info) { QN_FRAME(eq_make_division_quotient()); }
unsigned char CEqEdit::ed_make_temp_rdivision(do_info_t* info) { QN_FRAME(eq_make_rdivision()); }
unsigned char CEqEdit::ed_make_temp_rdivision_quotient(do_info_t* info) { QN_FRAME(eq_make_rdivision_quotient()); }
unsigned char CEqEdit::ed_make_temp_angle_division(do_info_t* info, EQVARIABLE s) {
    QN_FRAME(eq_make_angle_division(s));
}
unsigned char CEqEdit::ed_make_temp_superscript(do_info_t* info) { QN_FRAME(eq_make_superscript()); }
unsigned char CEqEdit::ed_make_temp_subscript(do_info_t* info) { QN_FRAME(eq_make_subscript()); }
unsigned char CEqEdit::ed_make_temp_subscript_superscript(do_info_t* info) {
    QN_FRAME(eq_make_subscript_superscript());
}
unsigned char CEqEdit::ed_make_temp_lsuperscript(do_info_t* info) { QN_FRAME(eq_make_lsuperscript()); }
unsigned char CEqEdit::ed_make_temp_lsubscript(do_info_t* info) { QN_FRAME(eq_make_lsubscript()); }
unsigned char CEqEdit::ed_make_temp_lsubscript_lsuperscript(do_info_t* info) {
    QN_FRAME(eq_make_lsubscript_lsuperscript());
}
unsigned char CEqEdit::ed_make_temp_over_script(do_info_t* info) { QN_FRAME(eq_make_over_script()); }
unsigned char CEqEdit::ed_make_temp_under_script(do_info_t* info) { QN_FRAME(eq_make_under_script()); }
unsigned char CEqEdit::ed_make_temp_under_over_script(do_info_t* info) { QN_FRAME(eq_make_under_over_script()); }
unsigned char CEqEdit::ed_make_temp_slot_full(do_info_t* info) { QN_FRAME(eq_make_slot_full()); }
unsigned char CEqEdit::ed_make_temp_slot_symbol(do_info_t* info) { QN_FRAME(eq_make_slot_symbol()); }
unsigned char CEqEdit::ed_make_temp_op_super(do_info_t* info) { QN_FRAME(eq_make_op_super()); }
unsigned char CEqEdit::ed_make_temp_op_sub(do_info_t* info) { QN_FRAME(eq_make_op_sub()); }
unsigned char CEqEdit::ed_make_temp_op_sub_super(do_info_t* info) { QN_FRAME(eq_make_op_sub_super()); }
unsigned char CEqEdit::ed_make_temp_op_over(do_info_t* info) { QN_FRAME(eq_make_op_over()); }
unsigned char CEqEdit::ed_make_temp_op_under(do_info_t* info) { QN_FRAME(eq_make_op_under()); }
unsigned char CEqEdit::ed_make_temp_op_under_over(do_info_t* info) { QN_FRAME(eq_make_op_under_over()); }
unsigned char CEqEdit::ed_make_temp_buildrel(do_info_t* info) { QN_FRAME(eq_make_buildrel()); }
unsigned char CEqEdit::ed_make_temp_int_box(do_info_t* info, unsigned char v, EQINTEGRAL k, int n) {
    QN_FRAME(eq_make_int_box(v, k, n));
}
unsigned char CEqEdit::ed_make_temp_int_under_box(do_info_t* info, unsigned char v, EQINTEGRAL k, int n) {
    QN_FRAME(eq_make_int_under_box(v, k, n));
}
unsigned char CEqEdit::ed_make_temp_int_sub_box(do_info_t* info, unsigned char v, EQINTEGRAL k, int n) {
    QN_FRAME(eq_make_int_sub_box(v, k, n));
}
unsigned char CEqEdit::ed_make_temp_int_under_over_box(do_info_t* info, unsigned char v, EQINTEGRAL k, int n) {
    QN_FRAME(eq_make_int_under_over_box(v, k, n));
}
unsigned char CEqEdit::ed_make_temp_int_sub_super_box(do_info_t* info, unsigned char v, EQINTEGRAL k, int n) {
    QN_FRAME(eq_make_int_sub_super_box(v, k, n));
}
unsigned char CEqEdit::ed_make_temp_op_box(do_info_t* info, int row, int n) { QN_FRAME(eq_make_op_box(row, n)); }
unsigned char CEqEdit::ed_make_temp_op_under_box(do_info_t* info, int row, int n) {
    QN_FRAME(eq_make_op_under_box(row, n));
}
unsigned char CEqEdit::ed_make_temp_op_under_over_box(do_info_t* info, int row, int n) {
    QN_FRAME(eq_make_op_under_over_box(row, n));
}
unsigned char CEqEdit::ed_make_temp_op_sub_box(do_info_t* info, int row, int n) {
    QN_FRAME(eq_make_op_sub_box(row, n));
}
unsigned char CEqEdit::ed_make_temp_op_sub_super_box(do_info_t* info, int row, int n) {
    QN_FRAME(eq_make_op_sub_super_box(row, n));
}
unsigned char CEqEdit::ed_make_temp_overarrow(do_info_t* info, EQVARIABLE s) { QN_FRAME(eq_make_overarrow(s)); }
unsigned char CEqEdit::ed_make_temp_underarrow(do_info_t* info, EQVARIABLE s) { QN_FRAME(eq_make_underarrow(s)); }
unsigned char CEqEdit::ed_make_temp_centerarrow(do_info_t* info, EQVARIABLE s) { QN_FRAME(eq_make_centerarrow(s)); }
unsigned char CEqEdit::ed_make_temp_longarrow_over(do_info_t* info, EQVARIABLE s) {
    QN_FRAME(eq_make_longarrow_over_box(s));
}
unsigned char CEqEdit::ed_make_temp_longarrow_under(do_info_t* info, EQVARIABLE s) {
    QN_FRAME(eq_make_longarrow_under_box(s));
}
unsigned char CEqEdit::ed_make_temp_longarrow_under_over(do_info_t* info, EQVARIABLE s) {
    QN_FRAME(eq_make_longarrow_under_over_box(s));
}
unsigned char CEqEdit::ed_make_temp_wide(do_info_t* info, unsigned int row) { QN_FRAME(eq_make_wide(row)); }
unsigned char CEqEdit::ed_make_temp_negate(do_info_t* info, EQVARIABLE s) { QN_FRAME(eq_make_negate(s)); }
unsigned char CEqEdit::ed_make_temp_box(do_info_t* info, BOX_STYLE style) { QN_FRAME(eq_make_box(style)); }

#undef QN_FRAME

// A matrix does not go through run_frame because its slots lie one level deeper: the template's
// children are columns, and the cells are the children of those. The order of steps is the same,
// without the Option key's bold.
unsigned char CEqEdit::ed_make_temp_matrix(do_info_t* info, int columns, int rows, EQALIGN_H h, EQALIGN_V v) {
    if (!info) return 0;
    info->deleteAction = nullptr;
    info->node[0] = nullptr;
    CEq* tpl = eq_make_matrix(columns, rows, h, v);
    if (!tpl) return 0;
    // The template node takes only the colour from the caret; its size, font and flags stay as the
    // builder set them.
    tpl->m_Color = m_CurrentColor;
    for (CEq* col = tpl->m_Child; col; col = col->m_Next) {
        give_attributes(*this, col, m_CurrentSize);
        // Cells keep the full caret size, with no reduction through part_size.
        for (CEq* cell = col->m_Child; cell; cell = cell->m_Next) give_attributes(*this, cell, m_CurrentSize);
    }
    ed_block_copy_t keep;
    if (!ed_replace_selection(info, &keep)) {
        eq_dispose_all(tpl);
        return 0;
    }
    info->kind = DO_INFO_TEMPLATE;
    info->node[0] = tpl;
    // The first cell of the first column. For 3 columns and 2 rows that is the top cell of column
    // one, and it receives both the caret and an adopted selection.
    CEq* target = tpl->m_Child ? tpl->m_Child->m_Child : nullptr;
    if (!target) build_broken();
    if (keep.kind) {
        set_box_block(target, &keep);
        eq_reset_all_array(target);
    }
    // As in run_frame, the link has to be made while the caret is still outside the matrix.
    ed_link_at_caret(tpl);
    CEqLayout(*this).set_recalc_flag(tpl);
    m_CurrentBox = target;
    m_CurrentNode = nullptr;
    m_CaretOffset = 0;
    if (keep.kind) {
        m_BlockStartBox = m_BlockEndBox = target;
        m_BlockStartNode = nullptr;
        m_BlockEndNode = eq_get_end_node(target->m_Child);
        m_Blocking = 1;
        ed_set_current_index();
        ed_block_set_default_style();
        m_EdFlags |= ED_FLAG_STYLE_STALE;
    }
    return 1;
}

// ---- accent templates: wrap the template before the caret ----

static unsigned char accent_template(CEqEdit& e, do_info_t* info, CEq* tpl) {
    // From here the method wraps copies, not the nodes themselves: it copies what stands before
    // the caret into the template's first slot, selects the originals, has them removed by a block
    // delete action and links the template in their place.
    if (!tpl) return 0;
    unsigned i = 0;
    for (CEq* c = tpl->m_Child; c; c = c->m_Next, ++i)
        if (tpl->m_Array.At(i) != c) {
            eq_dispose_all(tpl);
            build_broken();
        }
    // Every child takes the caret's size here, since an accent has no part that shrinks as a
    // script does.
    give_attributes(e, tpl, e.m_CurrentSize);
    for (CEq* c = tpl->m_Child; c; c = c->m_Next) give_attributes(e, c, e.m_CurrentSize);
    CEq* N = e.m_CurrentNode;
    CEq* chain = CEqEdit::ed_copy_node(N);
    if (!chain) {
        eq_dispose_all(tpl);
        return 0;
    }
    // The start node of a block is the one before the first selected node. With a, b, c in a line
    // and the caret after c, start b and end c select c alone; a null start means from the
    // beginning of the box.
    CEq* startNode = N->m_Prev;
    // A script belongs to what stands before it, so its base is wrapped too. For x, subscript,
    // superscript with the caret last, the loop copies the subscript, then x, and stops there
    // because x is not a script; startNode ends as the node before x.
    if (CEqn::is_script_template(N)) {
        CEq* sib = N->m_Prev;
        while (sib) {
            CEq* c = CEqEdit::ed_copy_node(sib);
            if (!c) {
                // The copies are not in the template yet, so they are freed one by one, reading
                // each next pointer before its node goes.
                while (chain) {
                    CEq* next = chain->m_Next;
                    eq_dispose_all(chain);
                    chain = next;
                }
                eq_dispose_all(tpl);
                return 0;
            }
            // The walk goes backwards, so each copy is put in front of the chain, which keeps the
            // nodes in their original order.
            c->m_Next = chain;
            chain->m_Prev = c;
            chain = c;
            startNode = sib->m_Prev;
            if (!CEqn::is_script_template(sib)) break;
            sib = sib->m_Prev;
        }
    }
    // The block is set up by hand because the delete action works on the current selection, not on
    // nodes passed to it.
    e.m_BlockStartBox = e.m_BlockEndBox = e.m_CurrentBox;
    e.m_BlockStartNode = startNode;
    e.m_BlockEndNode = N;
    e.m_Blocking = 1;
    e.ed_set_current_index();
    CEq* slot = tpl->m_Child;
    // From here the template owns the chain, and disposing of the template frees the copies as
    // well.
    eq_set_leaf(slot, chain);
    CEqn::eq_reset_all_array(slot);
    CAction* action = nullptr;
    if (!e.ed_run_block_delete_action(action)) {
        eq_dispose_all(tpl);
        // The block was made by this method, so it is dropped again and does not remain as a
        // selection.
        e.m_Blocking = 0;
        return 0;
    }
    info->kind = DO_INFO_TEMPLATE;
    info->deleteAction = action;
    info->node[0] = tpl;
    e.ed_link_at_caret(tpl);
    // The box has lost the wrapped nodes and gained the template, so its index arrays are rebuilt
    // before the layout runs.
    CEqn::eq_reset_all_array(e.m_CurrentBox);
    // The template and the copies it wraps are laid out afresh: a copy keeps
    // the layout state of its original, which stood beside other nodes.
    CEqLayout::eq_set_all_flag(tpl, EQF_NEEDS_LAYOUT, 1);
    CEqLayout::eq_set_all_flag(tpl, EQF_CALCED | EQF_DRAWN, 0);
    CEqLayout(e).set_recalc_flag(tpl);
    // The layout is calculated at once here, while run_frame only marks the template for
    // recalculation.
    e.ed_calc();
    // The caret ends behind the template and not in its slot. A second accent made right away
    // therefore finds this template as its current node and wraps it in turn.
    e.m_CurrentNode = tpl;
    e.ed_set_current_index();
    return 1;
}

// Needs a node before the caret: at the start of a box it returns 0 before touching info or making
// a template.
unsigned char CEqEdit::ed_make_temp_upper_accent(do_info_t* info, ACCENT a) {
    if (!info || !m_CurrentNode) return 0;
    info->deleteAction = nullptr;
    info->node[0] = nullptr;
    return accent_template(*this, info, eq_make_temp_upper_accent(a));
}

// Clears info itself instead of using the shared frame, because the accent path never adopts a
// selection and needs the current node checked first.
unsigned char CEqEdit::ed_make_temp_left_accent(do_info_t* info, ACCENT a) {
    if (!info || !m_CurrentNode) return 0;
    info->deleteAction = nullptr;
    info->node[0] = nullptr;
    return accent_template(*this, info, eq_make_temp_left_accent(a));
}

// The three accent methods differ only in the model builder; the wrapping and the final caret
// position are the same for each.
unsigned char CEqEdit::ed_make_temp_right_accent(do_info_t* info, ACCENT a) {
    if (!info || !m_CurrentNode) return 0;
    info->deleteAction = nullptr;
    info->node[0] = nullptr;
    return accent_template(*this, info, eq_make_temp_right_accent(a));
}

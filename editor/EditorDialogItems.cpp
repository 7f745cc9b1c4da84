// The palette items that ask a modal dialog first: fence type, horizontal
// fence, large operator, frame style and matrix size.  Each inserts a new
// template with the choice, or hands the change of the enclosing template to
// its undoable command and records nothing itself.
#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "editor/EditorTree.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

using qn_editor::dialogs;

namespace {

// A shape the dialog answered: a known shape kind, or -1 for none.
int checked_shape(int32_t s) { return s >= 0 && s < int32_t(EQV_COUNT) ? s : -1; }

// Gives the number passed as the last argument to the horizontal fence builders, for example 471
// for EQV_OVERBRACE. A shape outside these six yields 0, and the builder is still called with it.
int horizontal_row(int shape) {
    switch (shape) {
    case EQV_UNDERBRACE: return 646;
    case EQV_UNDERBRACKET: return 651;
    case EQV_UNDERPAREN: return 655;
    case EQV_OVERBRACE: return 471;
    case EQV_OVERBRACKET: return 476;
    case EQV_OVERPAREN: return 480;
    default: return 0;
    }
}

// Index into m_LargeOpSymbolTbl, preselected when no enclosing operator is found or its symbol is
// not in the table.
constexpr int kDefaultOperatorButton = 7; // \bigsqcup
constexpr int kDefaultFrameButton = 10;
// Valid styles run from 0 to 36; both the enclosing frame's style and the dialog's answer are held
// against this bound.
constexpr int kFrameStyles = 37;

} // namespace

// Returns nonzero only when a builder made a new template and filled `info`. A cancelled dialog,
// an empty choice and a change to the enclosing fence all return 0.
int CEqEdit::ed_dialog_fence(do_info_t* info) {
    qn_editor::FenceTypeAnswer a = dialogs().fenceType(*this);
    if (!a.ok) return 0;
    int left = checked_shape(a.left);
    int right = checked_shape(a.right);
    if (a.changeEnclosing) {
        // Either side, or both, can still be -1 here, because the test for an empty pair applies
        // only to new templates.
        EChange_Fence_Type(EQVARIABLE(left), EQVARIABLE(right));
        return 0;
    }
    unsigned char r;
    if (left < 0 && right < 0)
        return 0;
    else if (left < 0)
        r = ed_make_temp_right(info, EQVARIABLE(right));
    else if (right < 0)
        r = ed_make_temp_left(info, EQVARIABLE(left));
    else
        r = ed_make_temp_left_right(info, EQVARIABLE(left), EQVARIABLE(right));
    // A step of 0 keeps whatever m_TempParam the builder set; another value overwrites it on the
    // node the builder left in `info`.
    if (r && a.step != 0 && info->node[0]) info->node[0]->m_TempParam = int16_t(a.step);
    return r;
}

int CEqEdit::ed_dialog_horizontal_fence(do_info_t* info) {
    qn_editor::HorizontalFenceAnswer a = dialogs().horizontalFence(*this);
    if (!a.ok) return 0;
    int over = checked_shape(a.over);
    int under = checked_shape(a.under);
    // Tested before the change branch, so EChange_Horizontal_Fence gets at least one real shape;
    // the other may be -1.
    if (over < 0 && under < 0) return 0;
    if (a.changeEnclosing) {
        EChange_Horizontal_Fence(EQVARIABLE(over), EQVARIABLE(under), a.labelSlot);
        return 0;
    }
    // A new template takes one shape, and `over` wins. With EQV_OVERBRACE over and EQV_UNDERBRACE
    // under, the row is 471 and the lower shape is dropped.
    int shape = over >= 0 ? over : under;
    int param = horizontal_row(shape);
    // The labelled templates return straight from their builder, so a.step affects only the
    // unlabelled ones below.
    if (a.labelSlot)
        return over >= 0 ? ed_make_temp_upper_horizontal(info, EQVARIABLE(over), param)
                         : ed_make_temp_lower_horizontal(info, EQVARIABLE(under), param);
    unsigned char r = over >= 0 ? ed_make_temp_over(info, EQVARIABLE(over), param)
                                : ed_make_temp_under(info, EQVARIABLE(under), param);
    if (r && a.step != 0 && info->node[0]) info->node[0]->m_TempParam = int16_t(a.step);
    return r;
}

// Looks for an enclosing operator to preselect its symbol, asks the dialog, then either changes
// that operator or builds the template that `shape` picks. `row` stays 0 when there is no operator
// to change.
int CEqEdit::ed_dialog_large_op(do_info_t* info, int shape) {
    CEq* tpl = nullptr;
    CEq* op = nullptr;
    unsigned row = 0;
    if (!m_Blocking) {
        static const EQTEMP kinds[] = {EQTEMP_OP_BOX, EQTEMP_OP_SUB_BOX, EQTEMP_OP_SUB_SUPER_BOX, EQTEMP_OP_UNDER_BOX,
                                       EQTEMP_OP_UNDER_OVER_BOX};
        tpl = eq_find_template(m_CurrentNode ? m_CurrentNode : m_CurrentBox, kinds, 5, nullptr);
        if (tpl) {
            // The operator's child position depends on the template kind: 1 for the plain box, 2
            // for the kinds with one limit, 3 for those with two.
            unsigned at = tpl->m_SubType == EQTEMP_OP_BOX                                                  ? 1
                          : (tpl->m_SubType == EQTEMP_OP_SUB_BOX || tpl->m_SubType == EQTEMP_OP_UNDER_BOX) ? 2
                                                                                                           : 3;
            op = qn_editor::ed_child_at(tpl, at);
            // A child that is not a large symbol is dropped, so the dialog then opens as if no
            // operator enclosed the caret.
            if (op && op->m_Type == EQ_LARGE_SYMBOL)
                row = op->m_SubType;
            else
                op = nullptr;
        }
    }
    // Turns the symbol into its button index. It stays -1 for a symbol missing from the table, and
    // then even the default button counts as a change below.
    int current = -1;
    for (int j = 0; j < int(EQ_LARGEOP_SYMBOL_COUNT); ++j)
        if (m_LargeOpSymbolTbl[j] == row) current = j;
    qn_editor::RadioDialogState state;
    if (row) {
        state.chosen = current >= 0 ? current : kDefaultOperatorButton;
        state.checkEnabled = true;
        // The box starts ticked when the caret is inside the template, and unticked when the
        // template itself is the current node.
        state.checkOn = tpl != m_CurrentNode;
    } else {
        state.chosen = kDefaultOperatorButton;
    }
    qn_editor::RadioDialogAnswer a = dialogs().largeOperator(state);
    if (!a.ok || a.chosen < 0 || a.chosen >= int(EQ_LARGEOP_SYMBOL_COUNT)) return 0;
    bool checkOn = state.checkEnabled && a.checkOn;
    // Choosing the symbol already there ends without a change; with the box unticked the same
    // symbol still makes a new template.
    if (checkOn && a.chosen == current) return 0;
    int chosenRow = int(m_LargeOpSymbolTbl[a.chosen]);
    if (op && checkOn) {
        EChange_LargeOpSymbol(op, unsigned(chosenRow));
        return 0;
    }
    switch (shape) {
    case 0: return ed_make_temp_op_box(info, chosenRow, 1);
    case 1: return ed_make_temp_op_under_box(info, chosenRow, 1);
    case 2: return ed_make_temp_op_under_over_box(info, chosenRow, 1);
    case 3: return ed_make_temp_op_sub_box(info, chosenRow, 1);
    default: return ed_make_temp_op_sub_super_box(info, chosenRow, 1);
    }
}

// Works like ed_dialog_large_op, with the frame's m_ShapeStyle serving directly as the button
// index, so no table lookup is needed.
int CEqEdit::ed_dialog_frame(do_info_t* info) {
    CEq* tpl = nullptr;
    CEq* frame = nullptr;
    int current = -1;
    if (!m_Blocking) {
        tpl = eq_find_template(m_CurrentNode ? m_CurrentNode : m_CurrentBox, EQTEMP_BOX);
        frame = tpl ? qn_editor::ed_child_at(tpl, 1) : nullptr;
        if (frame && frame->m_Type == EQ_VARIABLE && frame->m_SubType == EQV_BOX)
            current = frame->m_ShapeStyle;
        else
            frame = nullptr;
    }
    qn_editor::RadioDialogState state;
    // A style outside 0 to 36 leaves the box disabled, so the answer can only insert a new frame.
    if (current >= 0 && current < kFrameStyles) {
        state.chosen = current;
        state.checkEnabled = true;
        state.checkOn = tpl != m_CurrentNode;
    } else {
        state.chosen = kDefaultFrameButton;
    }
    qn_editor::RadioDialogAnswer a = dialogs().frameStyle(state);
    if (!a.ok || a.chosen < 0 || a.chosen >= kFrameStyles) return 0;
    bool checkOn = state.checkEnabled && a.checkOn;
    if (checkOn && a.chosen == current) return 0;
    if (tpl && frame && checkOn) {
        EChange_Frame_Type(BOX_STYLE(a.chosen));
        return 0;
    }
    return ed_make_temp_box(info, BOX_STYLE(a.chosen));
}

// Proposes 1 by 4 for `which` 0, 4 by 1 for 1 and 4 by 4 otherwise. The dialog answers with a
// finished matrix or with sizes to build one from.
int CEqEdit::ed_dialog_matrix(do_info_t* info, int which) {
    int rows = 4, columns = 4;
    if (which == 0) rows = 1;
    if (which == 1) columns = 1;
    qn_editor::MatrixAnswer a = dialogs().matrix(rows, columns);
    CEq* m = a.built;
    // Until it is inserted the matrix belongs to this function, so each refusal must free it.
    // Capturing `m` by reference also covers one made further down.
    auto refuse = [&m] {
        if (m) eq_dispose_all(m);
        return 0;
    };
    if (!a.ok) return refuse();
    if (!m) {
        if (a.rows < 1 || a.rows > EQ_MATRIX_MAX || a.columns < 1 || a.columns > EQ_MATRIX_MAX) return 0;
        // Columns come before rows here, the reverse of the order dialogs().matrix takes.
        m = eq_make_matrix(a.columns, a.rows, a.alignH, a.alignV);
        if (!m) return 0;
    } else if (m->m_Type != EQ_TEMPLATE || m->m_SubType != EQTEMP_MATRIX) {
        return refuse();
    }
    // The replaced selection goes through the block-delete action, so that
    // undoing the matrix brings it back.
    if (!ed_replace_selection(info, nullptr)) return refuse();
    m_EdFlags |= ED_FLAG_STYLE_STALE;
    ed_set_current_index();
    ed_set_current_style();
    if (!m_CurrentBox) return refuse();
    // From here the tree holds the matrix, so refuse() must not be used any more.
    ed_insert_eq(m);
    // Moves the caret to the start of the box two levels down, or leaves the current box when the
    // matrix has no such child.
    m_CurrentBox = m->m_Child && m->m_Child->m_Child ? m->m_Child->m_Child : m_CurrentBox;
    m_CurrentNode = nullptr;
    m_CaretOffset = 0;
    info->kind = DO_INFO_TEMPLATE;
    info->node[0] = m;
    return 1;
}

// What the layout knows of each template kind, one row per kind: the roles of
// its slots (for the default sizes and styles), its spacing classes towards
// its neighbours, and the function that places its parts.
#include "layout/TemplateKindLayout.h"

#include "layout/LayoutTables.h"

namespace qnlayout {

// Slot roles: 'B' box at the template's level, 'b' box at the script level,
// 'Y' box at the symbol level, 'N' node at the template's level, 'y' node at
// the symbol level, 'I' integral sign (the template's level when it is a
// stretchy shape, else the symbol level).  The matrix resets its cells itself.
constexpr TemplateKindLayout kTemplateKindLayout[] = {
    {EQTEMP_LEFT_RIGHT, "BNN", kClassOpening, kClassClosing, fixer<&CEqLayout::eq_fix_left_right>},
    {EQTEMP_LEFT, "BN", kClassOpening, kClassClosing, fixer<&CEqLayout::eq_fix_left>},
    {EQTEMP_RIGHT, "BN", kClassOpening, kClassClosing, fixer<&CEqLayout::eq_fix_right>},
    {EQTEMP_UPPER_HORIZONTAL, "BbN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_upper_horizontal>},
    {EQTEMP_LOWER_HORIZONTAL, "BbN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_lower_horizontal>},
    {EQTEMP_MID, "BBN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_mid>},
    {EQTEMP_VERTICAL_FRACTION, "BBN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_vertical_fraction>},
    {EQTEMP_SCRIPT_VERTICAL_FRACTION, "bbN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_vertical_fraction>},
    {EQTEMP_DIAGONAL_FRACTION, "BBN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_diagonal_fraction>},
    {EQTEMP_SCRIPT_DIAGONAL_FRACTION, "bbN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_diagonal_fraction>},
    {EQTEMP_SLASH_FRACTION, "BBN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_slash_fraction>},
    {EQTEMP_SQRT, "BN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_sqrt>},
    {EQTEMP_ROOT_OF, "BbN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_root_of>},
    {EQTEMP_DIVISION, "B", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_division>},
    {EQTEMP_DIVISION_QUOTIENT, "BB", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_division_quotient>},
    {EQTEMP_SUB_SUPER, "bb", kClassOrdinary, kClassInner, fixer<&CEqLayout::eq_fix_subscript_superscript>},
    {EQTEMP_SUB, "b", kClassOrdinary, kClassInner, fixer<&CEqLayout::eq_fix_subscript>},
    {EQTEMP_SUPER, "b", kClassOrdinary, kClassInner, fixer<&CEqLayout::eq_fix_superscript>},
    {EQTEMP_LSUB_LSUPER, "bb", kClassInner, kClassOrdinary, fixer<&CEqLayout::eq_fix_lsubscript_lsuperscript>},
    {EQTEMP_LSUB, "b", kClassInner, kClassOrdinary, fixer<&CEqLayout::eq_fix_lsubscript>},
    {EQTEMP_LSUPER, "b", kClassInner, kClassOrdinary, fixer<&CEqLayout::eq_fix_lsuperscript>},
    {EQTEMP_UNDER_OVER_SCRIPT, "Bbb", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_under_over_script>},
    {EQTEMP_UNDER_SCRIPT, "Bb", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_under_script>},
    {EQTEMP_OVER_SCRIPT, "Bb", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_over_script>},
    {EQTEMP_OP_SUB_SUPER, "Ybb", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_sub_super>},
    {EQTEMP_OP_SUB, "Yb", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_sub>},
    {EQTEMP_OP_SUPER, "Yb", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_super>},
    {EQTEMP_OP_UNDER_OVER, "Ybb", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_under_over>},
    {EQTEMP_OP_UNDER, "Yb", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_under>},
    {EQTEMP_OP_OVER, "Yb", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_over>},
    {EQTEMP_INT_BOX, "BI", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_int_box>},
    {EQTEMP_INT_SUB_BOX, "BbI", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_int_sub_box>},
    {EQTEMP_INT_SUB_SUPER_BOX, "BbbI", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_int_sub_super_box>},
    {EQTEMP_INT_UNDER_BOX, "BbI", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_int_under_box>},
    {EQTEMP_INT_UNDER_OVER_BOX, "BbbI", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_int_under_over_box>},
    {EQTEMP_OP_BOX, "By", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_box>},
    {EQTEMP_OP_SUB_BOX, "Bby", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_sub_box>},
    {EQTEMP_OP_SUB_SUPER_BOX, "Bbby", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_sub_super_box>},
    {EQTEMP_OP_UNDER_BOX, "Bby", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_under_box>},
    {EQTEMP_OP_UNDER_OVER_BOX, "Bbby", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_op_under_over_box>},
    {EQTEMP_LONGARROW_UNDER_OVER, "bbN", kClassRelation, kClassRelation,
     fixer<&CEqLayout::eq_fix_longarrow_under_over_box>},
    {EQTEMP_LONGARROW_UNDER, "bN", kClassRelation, kClassRelation, fixer<&CEqLayout::eq_fix_longarrow_under_box>},
    {EQTEMP_LONGARROW_OVER, "bN", kClassRelation, kClassRelation, fixer<&CEqLayout::eq_fix_longarrow_over_box>},
    {EQTEMP_UNDERARROW, "BN", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_underarrow>},
    {EQTEMP_OVERARROW, "BN", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_overarrow>},
    {EQTEMP_UNDER, "BN", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_under>},
    {EQTEMP_OVER, "BN", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_over>},
    {EQTEMP_MATRIX, "", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_matrix>},
    {EQTEMP_LEFT_ACCENT, "BN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_left_accent>},
    {EQTEMP_UPPER_ACCENT, "BN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_upper_accent>},
    {EQTEMP_RIGHT_ACCENT, "BN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_right_accent>},
    {EQTEMP_MULTILINE, "B", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_equation>},
    {EQTEMP_BUILDREL, "BB", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_buildrel>},
    {EQTEMP_WIDE, "BN", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_wide>},
    {EQTEMP_RDIVISION, "B", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_rdivision>},
    {EQTEMP_RDIVISION_QUOTIENT, "BB", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_rdivision_quotient>},
    {EQTEMP_NEGATE, "B", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_negate>},
    {EQTEMP_BOX, "B", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_templ_box>},
    {EQTEMP_SLOT_FULL, "B", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_templ_box_slot>},
    {EQTEMP_SLOT_SYMBOL, "Y", kClassLargeOp, kClassOrdinary, fixer<&CEqLayout::eq_fix_templ_box_slot>},
    {EQTEMP_ANGLE_DIVISION, "B", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_angle_division>},
    {EQTEMP_RSQRT, "BN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_rsqrt>},
    {EQTEMP_RROOT_OF, "BbN", kClassInner, kClassInner, fixer<&CEqLayout::eq_fix_rroot_of>},
    {EQTEMP_CENTERARROW, "BN", kClassOrdinary, kClassOrdinary, fixer<&CEqLayout::eq_fix_centerarrow>},
};
// The check runs at compile time, which is why the table has to stay constexpr. A new template
// kind needs its row here at the same position it holds among the kinds, or the build stops with
// this message. Order matters because a misplaced row can look plausible: EQTEMP_SUB and
// EQTEMP_SUPER both have the slots "b" and the classes kClassOrdinary and kClassInner, so if one
// were taken for the other, only the placing function would differ, eq_fix_subscript against
// eq_fix_superscript. The message speaks of row count and order only, so compare a changed role
// string with the slots its eq_fix function uses.
static_assert(kind_rows_in_order(kTemplateKindLayout, EQTEMP_COUNT), "one layout row per template kind, in kind order");

} // namespace qnlayout

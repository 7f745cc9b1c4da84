// The layout function of each template kind.
#include "layout/CEqLayout.h"

namespace {
// Defines one free function per use that calls the named member on the layout object it is given
// and hands the node on unchanged. A pointer to member would need an object and its own call
// syntax; with the object as first argument, the table further down can hold entries of one
// ordinary signature. For example, QN_FIX(__fix_sqrt, eq_fix_sqrt) yields a function whose whole
// body is l.eq_fix_sqrt(n). The member must be accessible from outside the class and accept a
// CEq*. The macro body ends in a brace, so its uses take no semicolon.
#define QN_FIX(name, method) \
    void name(CEqLayout& l, CEq* n) { l.method(n); }
// The functions have internal linkage, so other source files reach them only through the table.
// The order of these lines carries no meaning, as the table names each function itself.
// __fix_templ_slot_full and __fix_templ_slot_symbol both forward to eq_fix_templ_box_slot, so a
// change to that method affects two table entries.
QN_FIX(__fix_left_right, eq_fix_left_right)
QN_FIX(__fix_left, eq_fix_left)
QN_FIX(__fix_right, eq_fix_right)
QN_FIX(__fix_upper_horizontal, eq_fix_upper_horizontal)
QN_FIX(__fix_lower_horizontal, eq_fix_lower_horizontal)
QN_FIX(__fix_mid, eq_fix_mid)
QN_FIX(__fix_vertical_fraction, eq_fix_vertical_fraction)
QN_FIX(__fix_diagonal_fraction, eq_fix_diagonal_fraction)
QN_FIX(__fix_slash_fraction, eq_fix_slash_fraction)
QN_FIX(__fix_sqrt, eq_fix_sqrt)
QN_FIX(__fix_root_of, eq_fix_root_of)
QN_FIX(__fix_division, eq_fix_division)
QN_FIX(__fix_division_quotient, eq_fix_division_quotient)
QN_FIX(__fix_subscript_superscript, eq_fix_subscript_superscript)
QN_FIX(__fix_subscript, eq_fix_subscript)
QN_FIX(__fix_superscript, eq_fix_superscript)
QN_FIX(__fix_lsubscript_lsuperscript, eq_fix_lsubscript_lsuperscript)
QN_FIX(__fix_lsubscript, eq_fix_lsubscript)
QN_FIX(__fix_lsuperscript, eq_fix_lsuperscript)
QN_FIX(__fix_under_over_script, eq_fix_under_over_script)
QN_FIX(__fix_under_script, eq_fix_under_script)
QN_FIX(__fix_over_script, eq_fix_over_script)
QN_FIX(__fix_op_sub_super, eq_fix_op_sub_super)
QN_FIX(__fix_op_sub, eq_fix_op_sub)
QN_FIX(__fix_op_super, eq_fix_op_super)
QN_FIX(__fix_op_under_over, eq_fix_op_under_over)
QN_FIX(__fix_op_under, eq_fix_op_under)
QN_FIX(__fix_op_over, eq_fix_op_over)
QN_FIX(__fix_int_box, eq_fix_int_box)
QN_FIX(__fix_int_sub_box, eq_fix_int_sub_box)
QN_FIX(__fix_int_sub_super_box, eq_fix_int_sub_super_box)
QN_FIX(__fix_int_under_box, eq_fix_int_under_box)
QN_FIX(__fix_int_under_over_box, eq_fix_int_under_over_box)
QN_FIX(__fix_op_box, eq_fix_op_box)
QN_FIX(__fix_op_sub_box, eq_fix_op_sub_box)
QN_FIX(__fix_op_sub_super_box, eq_fix_op_sub_super_box)
QN_FIX(__fix_op_under_box, eq_fix_op_under_box)
QN_FIX(__fix_op_under_over_box, eq_fix_op_under_over_box)
QN_FIX(__fix_longarrow_under_over_box, eq_fix_longarrow_under_over_box)
QN_FIX(__fix_longarrow_under_box, eq_fix_longarrow_under_box)
QN_FIX(__fix_longarrow_over_box, eq_fix_longarrow_over_box)
QN_FIX(__fix_underarrow, eq_fix_underarrow)
QN_FIX(__fix_overarrow, eq_fix_overarrow)
QN_FIX(__fix_under, eq_fix_under)
QN_FIX(__fix_over, eq_fix_over)
QN_FIX(__fix_matrix, eq_fix_matrix)
QN_FIX(__fix_left_accent, eq_fix_left_accent)
QN_FIX(__fix_upper_accent, eq_fix_upper_accent)
QN_FIX(__fix_right_accent, eq_fix_right_accent)
QN_FIX(__fix_equation, eq_fix_equation)
QN_FIX(__fix_buildrel, eq_fix_buildrel)
QN_FIX(__fix_wide, eq_fix_wide)
QN_FIX(__fix_rdivision, eq_fix_rdivision)
QN_FIX(__fix_rdivision_quotient, eq_fix_rdivision_quotient)
QN_FIX(__fix_negate, eq_fix_negate)
QN_FIX(__fix_templ_box, eq_fix_templ_box)
QN_FIX(__fix_templ_slot_full, eq_fix_templ_box_slot)
QN_FIX(__fix_templ_slot_symbol, eq_fix_templ_box_slot)
QN_FIX(__fix_angle_division, eq_fix_angle_division)
QN_FIX(__fix_rsqrt, eq_fix_rsqrt)
QN_FIX(__fix_rroot_of, eq_fix_rroot_of)
QN_FIX(__fix_centerarrow, eq_fix_centerarrow)
#undef QN_FIX
}  // namespace

// Position alone ties an entry to its index, and since all entries share one type, two swapped
// names still compile. Entries 6 and 7 are both __fix_vertical_fraction, and 8 and 9 both
// __fix_diagonal_fraction, so from there on the index runs two ahead of the order of the wrappers
// above: __fix_sqrt is wrapper 9 counting from 0, but entry 11. The list fills all 64 places,
// ending with __fix_centerarrow at 63. An extra name would not compile, while a dropped one would
// shift those after it and leave the last entry empty without an error.
const CEqLayout::FixFn CEqLayout::fix_action[64] = {
    __fix_left_right, __fix_left, __fix_right, __fix_upper_horizontal, __fix_lower_horizontal,
    __fix_mid, __fix_vertical_fraction, __fix_vertical_fraction, __fix_diagonal_fraction,
    __fix_diagonal_fraction, __fix_slash_fraction, __fix_sqrt, __fix_root_of, __fix_division,
    __fix_division_quotient, __fix_subscript_superscript, __fix_subscript, __fix_superscript,
    __fix_lsubscript_lsuperscript, __fix_lsubscript, __fix_lsuperscript, __fix_under_over_script,
    __fix_under_script, __fix_over_script, __fix_op_sub_super, __fix_op_sub, __fix_op_super,
    __fix_op_under_over, __fix_op_under, __fix_op_over, __fix_int_box, __fix_int_sub_box,
    __fix_int_sub_super_box, __fix_int_under_box, __fix_int_under_over_box, __fix_op_box,
    __fix_op_sub_box, __fix_op_sub_super_box, __fix_op_under_box, __fix_op_under_over_box,
    __fix_longarrow_under_over_box, __fix_longarrow_under_box, __fix_longarrow_over_box,
    __fix_underarrow, __fix_overarrow, __fix_under, __fix_over, __fix_matrix, __fix_left_accent,
    __fix_upper_accent, __fix_right_accent, __fix_equation, __fix_buildrel, __fix_wide,
    __fix_rdivision, __fix_rdivision_quotient, __fix_negate, __fix_templ_box,
    __fix_templ_slot_full, __fix_templ_slot_symbol, __fix_angle_division, __fix_rsqrt,
    __fix_rroot_of, __fix_centerarrow,
};

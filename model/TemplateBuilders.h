/*
 * Declares the functions that make new equation nodes, either a whole template with its empty
 * boxes or a single node. Each successful call returns a separate tree that the caller owns and
 * has to attach or delete. Some builders return null for arguments they refuse, so their results
 * need a check before use.
 */
#pragma once
// Builders of complete, empty templates of every kind, and of the nodes that
// stand without a template.
#include "model/CEq.h"
#include "model/EqTypes.h"

// Null only when both shapes are 0.
CEq* eq_make_left_right(EQVARIABLE l, EQVARIABLE r);
// Null for shape 0, as is eq_make_right.
CEq* eq_make_left(EQVARIABLE s);
CEq* eq_make_right(EQVARIABLE s);
CEq* eq_make_upper_horizontal(EQVARIABLE s, int p);
CEq* eq_make_lower_horizontal(EQVARIABLE s, int p);
CEq* eq_make_mid(EQVARIABLE s);
CEq* eq_make_vertical_fraction(EQVARIABLE s);
CEq* eq_make_script_vertical_fraction();
CEq* eq_make_diagonal_fraction();
CEq* eq_make_script_diagonal_fraction();
CEq* eq_make_slash_fraction();
CEq* eq_make_sqrt();
CEq* eq_make_root_of();
CEq* eq_make_division();
CEq* eq_make_division_quotient();
CEq* eq_make_subscript_superscript();
CEq* eq_make_subscript();
CEq* eq_make_superscript();
CEq* eq_make_lsubscript_lsuperscript();
CEq* eq_make_lsubscript();
CEq* eq_make_lsuperscript();
CEq* eq_make_under_over_script();
CEq* eq_make_under_script();
CEq* eq_make_over_script();
CEq* eq_make_op_sub_super();
CEq* eq_make_op_sub();
CEq* eq_make_op_super();
CEq* eq_make_op_under_over();
CEq* eq_make_op_under();
CEq* eq_make_op_over();
// In the integral builders a nonzero `variable` selects a shape node for the sign; k above 3 then
// gives null.
CEq* eq_make_int_box(int variable, EQINTEGRAL k, int n);
CEq* eq_make_int_sub_box(int variable, EQINTEGRAL k, int n);
CEq* eq_make_int_sub_super_box(int variable, EQINTEGRAL k, int n);
CEq* eq_make_int_under_box(int variable, EQINTEGRAL k, int n);
CEq* eq_make_int_under_over_box(int variable, EQINTEGRAL k, int n);
// The op builders that take a row return null for row 0.
CEq* eq_make_op_box(int row, int n);
CEq* eq_make_op_sub_box(int row, int n);
CEq* eq_make_op_sub_super_box(int row, int n);
CEq* eq_make_op_under_box(int row, int n);
CEq* eq_make_op_under_over_box(int row, int n);
CEq* eq_make_longarrow_under_over_box(EQVARIABLE s);
CEq* eq_make_longarrow_under_box(EQVARIABLE s);
CEq* eq_make_longarrow_over_box(EQVARIABLE s);
CEq* eq_make_underarrow(EQVARIABLE s);
CEq* eq_make_overarrow(EQVARIABLE s);
CEq* eq_make_under(EQVARIABLE s, int p);
CEq* eq_make_over(EQVARIABLE s, int p);
// Null unless both counts lie between 1 and EQ_MATRIX_MAX. The alignments are copied to the matrix
// record and to every column.
CEq* eq_make_matrix(int columns, int rows, EQALIGN_H h, EQALIGN_V v);
// The three accent builders return null for accent 0.
CEq* eq_make_temp_left_accent(ACCENT a);
CEq* eq_make_temp_upper_accent(ACCENT a);
CEq* eq_make_temp_right_accent(ACCENT a);
CEq* eq_make_buildrel();
CEq* eq_make_wide(unsigned row);
CEq* eq_make_rdivision();
CEq* eq_make_rdivision_quotient();
CEq* eq_make_negate(EQVARIABLE s);
CEq* eq_make_box(BOX_STYLE b);
CEq* eq_make_slot_full();
CEq* eq_make_slot_symbol();
CEq* eq_make_angle_division(EQVARIABLE s); // throws 'asrt' unless s is 55 or 56
CEq* eq_make_rsqrt();
CEq* eq_make_rroot_of();
CEq* eq_make_centerarrow(EQVARIABLE s);

CEq* eq_make_align();
CEq* eq_make_mathstruct();
CEq* eq_make_mathstruct_ascent();
CEq* eq_make_mathstruct_descent();
// The value of m is kept in the node's m_Code.
CEq* eq_make_mathstruct_horizontal(MATH_STRUCT m);
CEq* eq_make_space(char kind);

// The framework's assertion exception.
constexpr uint32_t kEqAssertException = 0x61737274; // 'asrt'

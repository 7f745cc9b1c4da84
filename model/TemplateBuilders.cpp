/*
 * Builds the node trees of empty equation templates. Each template function hands a kind number, a
 * list of boxes and often a shape code to a shared helper, which drives a Builder: it creates the
 * template node, adds the parts in order and releases the finished tree to the caller. The order
 * of the parts matters, because it fixes their index in the template's m_Array. Helpers that
 * refuse an argument return null instead of a tree. Nodes that stand alone are made by simple_node
 * or directly by the node factory.
 */
#include "model/TemplateBuilders.h"

#include "model/NodeFactory.h"

namespace {

// A template under construction: parts are linked in order and indexed.
class Builder {
public:
    // Owns the new template until done() is called.
    Builder(EQTEMP kind, bool vline = false) : t_(eq_create_node_template(kind, vline)) { t_->m_Size = 0; }
    // Still holding the template here means that building stopped early, so the template is
    // deleted with what was attached to it.
    ~Builder() {
        if (t_) eq_delete_all(t_);
    }
    // The part goes both into the child list and into m_Array, so its index equals the number of
    // parts added before it. Adding to only one of them would let the two orders drift apart.
    CEq* add(CEq* part, EQSIZE size) {
        part->m_Size = size;
        eq_append_child(t_, part);
        t_->m_Array.Add(part);
        return part;
    }
    CEq* box(EQBOX kind, EQSIZE size) { return add(eq_create_node_box(kind), size); }
    CEq* shape(EQVARIABLE s, int p, EQSIZE size = 0) {
        return add(eq_create_node_variable(s, static_cast<short>(p)), size);
    }
    CEq* node() { return t_; }
    // Clearing t_ passes ownership to the caller and keeps the destructor from deleting the
    // returned tree.
    CEq* done() {
        CEq* t = t_;
        t_ = nullptr;
        return t;
    }

private:
    CEq* t_;
};

// For these shape codes the template node itself is created with the vline flag set.
bool vline_shape(EQVARIABLE s) { return s == 22 || s == 24 || s == 57; }

CEq* boxes(EQTEMP kind, std::initializer_list<std::pair<EQBOX, EQSIZE>> parts) {
    Builder b(kind);
    for (auto& p : parts) b.box(p.first, p.second);
    return b.done();
}

// The shape is added after the boxes, so its index equals the number of boxes: 2 for {B00, B11}.
// With codeIsShape the shape code is also stored in the shape node's m_Code.
CEq* boxes_shape(EQTEMP kind, std::initializer_list<std::pair<EQBOX, EQSIZE>> parts, EQVARIABLE s, int p,
                 bool codeIsShape = false) {
    Builder b(kind);
    for (auto& part : parts) b.box(part.first, part.second);
    CEq* v = b.shape(s, p);
    if (codeIsShape) v->m_Code = s;
    return b.done();
}

// A nonzero `variable` makes the sign a shape node, zero makes it an integral node. Either way it
// is the last part and has size 3.
CEq* integral(EQTEMP kind, std::initializer_list<std::pair<EQBOX, EQSIZE>> parts, int variable, EQINTEGRAL k, int n) {
    Builder b(kind);
    for (auto& part : parts) b.box(part.first, part.second);
    if (variable) {
        static const EQVARIABLE kShape[] = {1, 2, 43, 44};
        if (k > 3) return nullptr; // the builder frees the template
        // The table turns the integral kind into a shape code, for example k = 2 into shape 43,
        // and n travels on as the shape's second argument.
        b.shape(kShape[k], n, 3);
    } else {
        b.add(eq_create_node_integral(k, n), 3);
    }
    return b.done();
}

// Row 0 is refused with null. The row is kept in m_SubType, while n goes into both m_Code and
// m_Count; the operator follows the boxes as the last part.
CEq* large_op(EQTEMP kind, std::initializer_list<std::pair<EQBOX, EQSIZE>> parts, int row, int n) {
    if (row == 0) return nullptr;
    Builder b(kind);
    for (auto& part : parts) b.box(part.first, part.second);
    CEq* op = eq_create_node();
    op->m_Type = EQ_LARGE_SYMBOL;
    op->m_SubType = static_cast<uint32_t>(row);
    op->m_Code = static_cast<uint32_t>(n);
    op->m_Count = n;
    b.add(op, 3);
    return b.done();
}

// Accent 0 is refused before anything is allocated. Otherwise the box is part 0 and the accent
// part 1.
CEq* accent_template(EQTEMP kind, EQACCENT pos, ACCENT a) {
    if (a == 0) return nullptr;
    Builder b(kind);
    b.box(0, 0);
    b.add(eq_create_node_accent(pos, a), 0);
    return b.done();
}

// A box with a fence on one side; none for shape 0.
CEq* one_fence(EQTEMP kind, EQVARIABLE s) {
    if (s == 0) return nullptr;
    Builder b(kind, vline_shape(s));
    b.box(0, 0);
    b.shape(s, 0);
    return b.done();
}

// The digits in each name are the box kind and then the size, so B43 is a box of kind 4 at size 3.
const std::pair<EQBOX, EQSIZE> B00{0, 0}, B11{1, 1}, B21{2, 1}, B43{4, 3};

CEq* simple_node(EQTYPE type) {
    CEq* n = eq_create_node();
    n->m_Type = type;
    n->m_Size = 0;
    return n;
}

} // namespace

// One side may be 0 but not both. A side of 0 still gets its shape node, so the parts are always
// box, left, right at indexes 0, 1 and 2.
CEq* eq_make_left_right(EQVARIABLE l, EQVARIABLE r) {
    if (l == 0 && r == 0) return nullptr;
    Builder b(0, vline_shape(l));
    b.box(0, 0);
    b.shape(l, 0);
    b.shape(r, 0);
    return b.done();
}

CEq* eq_make_left(EQVARIABLE s) { return one_fence(1, s); }

CEq* eq_make_right(EQVARIABLE s) { return one_fence(2, s); }

CEq* eq_make_upper_horizontal(EQVARIABLE s, int p) { return boxes_shape(3, {B00, B11}, s, p); }
CEq* eq_make_lower_horizontal(EQVARIABLE s, int p) { return boxes_shape(4, {B00, B11}, s, p); }

// Both boxes come before the shape, which is therefore part 2. Shape 0 is not refused here as it
// is in one_fence.
CEq* eq_make_mid(EQVARIABLE s) {
    Builder b(5, vline_shape(s));
    b.box(0, 0);
    b.box(0, 0);
    b.shape(s, 0);
    return b.done();
}

CEq* eq_make_vertical_fraction(EQVARIABLE s) { return boxes_shape(6, {B00, B00}, s, 0); }
CEq* eq_make_script_vertical_fraction() { return boxes_shape(7, {B11, B21}, 23, 0); }
CEq* eq_make_diagonal_fraction() { return boxes_shape(8, {B00, B00}, 21, 0); }
// The boxes stand in the opposite order to kind 7: here the box of kind 2 is part 0.
CEq* eq_make_script_diagonal_fraction() { return boxes_shape(9, {B21, B11}, 21, 0); }
CEq* eq_make_slash_fraction() { return boxes_shape(10, {B00, B00}, 21, 0); }
// Shape code 0 is passed on like any other, so the template does get a shape node as its last
// part.
CEq* eq_make_sqrt() { return boxes_shape(11, {B00}, 0, 0); }
CEq* eq_make_root_of() { return boxes_shape(12, {B00, B11}, 0, 0); }
CEq* eq_make_division() { return boxes_shape(13, {B00}, 32, 0); }
CEq* eq_make_division_quotient() { return boxes_shape(14, {B00, B00}, 32, 0); }
CEq* eq_make_subscript_superscript() { return boxes(15, {B11, B21}); }
CEq* eq_make_subscript() { return boxes(16, {B11}); }
CEq* eq_make_superscript() { return boxes(17, {B21}); }
CEq* eq_make_lsubscript_lsuperscript() { return boxes(18, {B11, B21}); }
CEq* eq_make_lsubscript() { return boxes(19, {B11}); }
CEq* eq_make_lsuperscript() { return boxes(20, {B21}); }
CEq* eq_make_under_over_script() { return boxes(21, {B00, B11, B21}); }
CEq* eq_make_under_script() { return boxes(22, {B00, B11}); }
CEq* eq_make_over_script() { return boxes(23, {B00, B21}); }
// Kinds 24 to 26 hold the same parts as kinds 27 to 29, and only the kind number tells them apart.
// The operator's own box comes first, at size 3.
CEq* eq_make_op_sub_super() { return boxes(24, {B43, B11, B21}); }
CEq* eq_make_op_sub() { return boxes(25, {B43, B11}); }
CEq* eq_make_op_super() { return boxes(26, {B43, B21}); }
CEq* eq_make_op_under_over() { return boxes(27, {B43, B11, B21}); }
CEq* eq_make_op_under() { return boxes(28, {B43, B11}); }
CEq* eq_make_op_over() { return boxes(29, {B43, B21}); }
// In this family the scripts follow the main box and the sign comes last, so its index is 1, 2 or
// 3 depending on the number of scripts.
CEq* eq_make_int_box(int v, EQINTEGRAL k, int n) { return integral(30, {B00}, v, k, n); }
CEq* eq_make_int_sub_box(int v, EQINTEGRAL k, int n) { return integral(31, {B00, B11}, v, k, n); }
CEq* eq_make_int_sub_super_box(int v, EQINTEGRAL k, int n) { return integral(32, {B00, B11, B21}, v, k, n); }
CEq* eq_make_int_under_box(int v, EQINTEGRAL k, int n) { return integral(33, {B00, B11}, v, k, n); }
CEq* eq_make_int_under_over_box(int v, EQINTEGRAL k, int n) { return integral(34, {B00, B11, B21}, v, k, n); }
CEq* eq_make_op_box(int row, int n) { return large_op(35, {B00}, row, n); }
CEq* eq_make_op_sub_box(int row, int n) { return large_op(36, {B00, B11}, row, n); }
CEq* eq_make_op_sub_super_box(int row, int n) { return large_op(37, {B00, B11, B21}, row, n); }
CEq* eq_make_op_under_box(int row, int n) { return large_op(38, {B00, B11}, row, n); }
CEq* eq_make_op_under_over_box(int row, int n) { return large_op(39, {B00, B11, B21}, row, n); }
// The arrow templates set codeIsShape, so the arrow's code can be read from m_Code as well. The
// three long arrows have script boxes only and no box of kind 0.
CEq* eq_make_longarrow_under_over_box(EQVARIABLE s) { return boxes_shape(40, {B11, B21}, s, 0, true); }
CEq* eq_make_longarrow_under_box(EQVARIABLE s) { return boxes_shape(41, {B11}, s, 0, true); }
CEq* eq_make_longarrow_over_box(EQVARIABLE s) { return boxes_shape(42, {B21}, s, 0, true); }
CEq* eq_make_underarrow(EQVARIABLE s) { return boxes_shape(43, {B00}, s, 0, true); }
CEq* eq_make_overarrow(EQVARIABLE s) { return boxes_shape(44, {B00}, s, 0, true); }
CEq* eq_make_under(EQVARIABLE s, int p) { return boxes_shape(45, {B00}, s, p); }
CEq* eq_make_over(EQVARIABLE s, int p) { return boxes_shape(46, {B00}, s, p); }

// Sizes outside 1 to EQ_MATRIX_MAX give null, which also keeps `cols` within its bounds. The tree
// is stored by column: the template's m_Array is indexed by column and each column's m_Array by
// row.
CEq* eq_make_matrix(int columns, int rows, EQALIGN_H h, EQALIGN_V v) {
    if (columns < 1 || rows < 1 || columns > EQ_MATRIX_MAX || rows > EQ_MATRIX_MAX) return nullptr;
    Builder b(EQTEMP_MATRIX);
    MATRIX_INFO* mi = b.node()->GetMatrixInfo();
    mi->m_Rows = static_cast<int16_t>(rows);
    mi->m_Columns = static_cast<int16_t>(columns);
    mi->m_AlignV = v;
    mi->m_AlignH = h;
    CEq* cols[EQ_MATRIX_MAX];
    // The first pass makes every column with its top cell, the second adds the other cells. For 2
    // columns and 3 rows that is 2 cells here and 2 x 2 = 4 below.
    for (int c = 0; c < columns; ++c) {
        CEq* col = eq_create_node();
        col->m_Type = EQ_ROWBOX;
        col->m_AlignH = h;
        col->m_AlignV = v;
        b.add(col, 0);
        CEq* cell = eq_create_node_box(0);
        cell->m_Size = 0;
        eq_set_leaf(col, cell);
        col->m_Array.Add(cell);
        cols[c] = col;
    }
    for (int c = 0; c < columns; ++c) {
        // Relies on the first pass having set the top cell as the column's child.
        CEq* last = cols[c]->m_Child;
        for (int r = 1; r < rows; ++r) {
            CEq* cell = eq_create_node_box(0);
            cell->m_Size = 0;
            eq_set_append(last, cell);
            cols[c]->m_Array.Add(cell);
            // Moving on to the new cell keeps the sibling chain in row order, matching m_Array.
            last = cell;
        }
    }
    return b.done();
}

CEq* eq_make_temp_left_accent(ACCENT a) { return accent_template(48, EQACCENT_LEFT, a); }
CEq* eq_make_temp_upper_accent(ACCENT a) { return accent_template(49, EQACCENT_UPPER, a); }
CEq* eq_make_temp_right_accent(ACCENT a) { return accent_template(50, EQACCENT_RIGHT, a); }
CEq* eq_make_buildrel() { return boxes(52, {B00, B00}); }

// The symbol row is stored in m_Code as given, without a range check.
CEq* eq_make_wide(unsigned row) {
    Builder b(53);
    b.box(0, 0);
    CEq* w = eq_create_node();
    w->m_Type = EQ_WIDE_SYMBOL;
    w->m_Code = row;
    b.add(w, 0);
    return b.done();
}

CEq* eq_make_rdivision() { return boxes_shape(54, {B00}, 35, 0); }
CEq* eq_make_rdivision_quotient() { return boxes_shape(55, {B00, B00}, 35, 0); }
CEq* eq_make_negate(EQVARIABLE s) { return boxes_shape(56, {B00}, s, 0); }

CEq* eq_make_box(BOX_STYLE style) {
    Builder b(57);
    b.box(0, 0);
    CEq* v = b.shape(38, 0);
    // The style belongs to the shape node, not to the template around it.
    v->m_ShapeStyle = style;
    return b.done();
}

CEq* eq_make_slot_full() { return boxes(58, {B00}); }
CEq* eq_make_slot_symbol() { return boxes(59, {B43}); }

CEq* eq_make_angle_division(EQVARIABLE s) {
    // Throws a plain uint32_t, so a handler for std::exception does not catch it.
    if (s != 55 && s != 56) throw kEqAssertException;
    return boxes_shape(60, {B00}, s, 0);
}

CEq* eq_make_rsqrt() { return boxes_shape(61, {B00}, 62, 0); }
// The 62 given as template kind and the 62 given as shape code are separate numberings that happen
// to meet here.
CEq* eq_make_rroot_of() { return boxes_shape(62, {B00, B11}, 62, 0); }
CEq* eq_make_centerarrow(EQVARIABLE s) { return boxes_shape(63, {B00}, s, 0, true); }

// These nodes have no parts; the type and a size of 0 are all that is set.
CEq* eq_make_align() { return simple_node(EQ_ALIGN); }
CEq* eq_make_mathstruct() { return simple_node(EQ_MATHSTRUCT); }
CEq* eq_make_mathstruct_ascent() { return simple_node(EQ_MATHSTRUCT_ASCENT); }
CEq* eq_make_mathstruct_descent() { return simple_node(EQ_MATHSTRUCT_DESCENT); }

CEq* eq_make_mathstruct_horizontal(MATH_STRUCT m) {
    CEq* n = simple_node(EQ_MATHSTRUCT_H);
    n->m_Code = m;
    return n;
}

CEq* eq_make_space(char kind) { return eq_create_node_space(kind, 0); }

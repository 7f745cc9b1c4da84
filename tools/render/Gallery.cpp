/*
 * Builds small equations, one per template kind, stretchy shape or frame style, and hands each
 * back as named QNF text. The public functions loop over numbers, turn each into a CEq tree
 * through build_template, build_shape or eq_make_box, and pass the tree to as_qnf, which fills its
 * empty slots, sets it between two letters and saves it. A null tree means there is nothing to
 * show for that number, and the sample is skipped. The numbers end up in the sample names, so
 * renumbering a case changes which equation a name stands for.
 */
#include "Gallery.h"

#include <cstdio>
#include <functional>

#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/SymbolTable.h"
#include "model/TemplateBuilders.h"

namespace qnrender {

namespace {

// Walks depth first and appends each childless EQ_BOX, n itself included. Only the siblings of
// children are followed, so the neighbours of the starting node are left alone, and null adds
// nothing.
void collect_empty_boxes(CEq* n, std::vector<CEq*>& out) {
    if (!n) return;
    if (n->m_Type == EQ_BOX && !n->m_Child) out.push_back(n);
    for (CEq* c = n->m_Child; c; c = c->m_Next) collect_empty_boxes(c, out);
    // A phantom holds a further subtree in m_Phantom, apart from the m_Child chain, so its empty
    // boxes would stay unfilled without this second descent.
    if ((n->m_Type == EQ_VPHANTOM || n->m_Type == EQ_HPHANTOM) && n->m_Phantom) collect_empty_boxes(n->m_Phantom, out);
}

// The QNF text of a template with every slot filled with letters, between "a" and "b".
std::string as_qnf(CEq* t, const char* fill = "xyzw") {
    // The list is complete before the first letter goes in, so filling never changes the tree
    // during the walk. A t that is itself an empty EQ_BOX is in the list too.
    std::vector<CEq*> boxes;
    collect_empty_boxes(t, boxes);
    int i = 0;
    for (CEq* s : boxes) {
        // The letters repeat after four: six slots get x, y, z, w, x, y. A caller's own fill must
        // hold at least four characters, since the index reaches 3 whatever its length.
        eq_append_child(s, eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>(fill[i % 4])));
        ++i;
    }
    CEqn e;
    CEq* root = eq_create_node_box(0);
    eq_append_child(root, eq_create_node_char(EQCHAR_ENGLISH, 'a'));
    // This links t into the new root, so each call needs a freshly built tree.
    eq_append_child(root, t);
    eq_append_child(root, eq_create_node_char(EQCHAR_ENGLISH, 'b'));
    e.SetContent(root, 0); // rebuilds the child indexes
    return e.eq_save_all_text();
}

// Looks the symbol up by name at each call, so the operator cases below carry no fixed row
// numbers.
int row(const char* name) { return qn_model::eq_symbol_find(name); }

// kind picks the builder and is not what the builder receives: kind 3 calls
// eq_make_upper_horizontal with 15. Kinds without a sample, 51 and everything above 63, give null.
CEq* build_template(unsigned kind) {
    switch (kind) {
    case 0: return eq_make_left_right(3, 4);
    case 1: return eq_make_left(7);
    case 2: return eq_make_right(10);
    case 3: return eq_make_upper_horizontal(15, 0);
    case 4: return eq_make_lower_horizontal(16, 0);
    case 5: return eq_make_mid(22);
    case 6: return eq_make_vertical_fraction(23);
    case 7: return eq_make_script_vertical_fraction();
    case 8: return eq_make_diagonal_fraction();
    case 9: return eq_make_script_diagonal_fraction();
    case 10: return eq_make_slash_fraction();
    case 11: return eq_make_sqrt();
    case 12: return eq_make_root_of();
    case 13: return eq_make_division();
    case 14: return eq_make_division_quotient();
    case 15: return eq_make_subscript_superscript();
    case 16: return eq_make_subscript();
    case 17: return eq_make_superscript();
    case 18: return eq_make_lsubscript_lsuperscript();
    case 19: return eq_make_lsubscript();
    case 20: return eq_make_lsuperscript();
    case 21: return eq_make_under_over_script();
    case 22: return eq_make_under_script();
    case 23: return eq_make_over_script();
    case 24: return eq_make_op_sub_super();
    case 25: return eq_make_op_sub();
    case 26: return eq_make_op_super();
    case 27: return eq_make_op_under_over();
    case 28: return eq_make_op_under();
    case 29: return eq_make_op_over();
    case 30: return eq_make_int_box(0, 0, 1);
    case 31: return eq_make_int_sub_box(0, 0, 2);
    case 32: return eq_make_int_sub_super_box(0, 0, 1);
    case 33: return eq_make_int_under_box(0, 1, 1);
    case 34: return eq_make_int_under_over_box(0, 0, 3);
    case 35: return eq_make_op_box(row("\\sum"), 1);
    case 36: return eq_make_op_sub_box(row("\\prod"), 1);
    case 37: return eq_make_op_sub_super_box(row("\\sum"), 1);
    case 38: return eq_make_op_under_box(row("\\sum"), 1);
    case 39: return eq_make_op_under_over_box(row("\\prod"), 1);
    case 40: return eq_make_longarrow_under_over_box(30);
    case 41: return eq_make_longarrow_under_box(29);
    case 42: return eq_make_longarrow_over_box(31);
    case 43: return eq_make_underarrow(29);
    case 44: return eq_make_overarrow(30);
    case 45: return eq_make_under(16, 0);
    case 46: return eq_make_over(15, 0);
    case 47: {
        CEq* t = eq_make_matrix(2, 2, 1, 1);
        MATRIX_INFO* mi = t->GetMatrixInfo();
        // Entry 0 of the row lines and entry 0 of the column lines each get a variable node of
        // their own, so the sample shows a matrix with lines in both directions.
        mi->m_RowLine.Edit(0) = {0, 1, eq_create_node_variable(23, 0)};
        mi->m_ColLine.Edit(0) = {0, 1, eq_create_node_variable(22, 0)};
        return t;
    }
    case 48: return eq_make_temp_left_accent(16); // the reversed prime the palette puts before a box
    case 49: return eq_make_temp_upper_accent(3);
    case 50: return eq_make_temp_right_accent(2);
    case 51: return nullptr; // lines of a box: shown by the other samples
    case 52: return eq_make_buildrel();
    case 53: return eq_make_wide(unsigned(row("\\widetilde")));
    case 54: return eq_make_rdivision();
    case 55: return eq_make_rdivision_quotient();
    case 56: return eq_make_negate(21);
    case 57: return eq_make_box(0);
    case 58: return eq_make_slot_full();
    case 59: return eq_make_slot_symbol();
    case 60: return eq_make_angle_division(56);
    case 61: return eq_make_rsqrt();
    case 62: return eq_make_rroot_of();
    case 63: return eq_make_centerarrow(30);
    default: return nullptr;
    }
}

// Turns any exception from a builder into null, so one kind that cannot be built drops its own
// sample and the loop goes on. The callers run as_qnf outside this guard.
template <typename F>
CEq* guarded(F&& f) {
    try {
        return f();
    } catch (...) {
        return nullptr;
    }
}

// The template that shows a stretchy shape of a kind best.
CEq* build_shape(unsigned kind) {
    // Unlike in build_template, kind is mostly passed on as the shape number itself; the cases
    // name the shapes that need another builder than the left-right pair of the default.
    switch (kind) {
    case 0: return eq_make_sqrt();
    case 62: return eq_make_rsqrt();
    // The four shapes 1, 2, 43 and 44 differ only in the second argument, which runs 0, 1, 2, 3.
    case 1: return eq_make_int_box(1, 0, 1);
    case 2: return eq_make_int_box(1, 1, 1);
    case 43: return eq_make_int_box(1, 2, 1);
    case 44: return eq_make_int_box(1, 3, 1);
    case 32: return eq_make_division();
    case 35: return eq_make_rdivision();
    case 55:
    case 56: return eq_make_angle_division(kind);
    case 38: return eq_make_box(0);
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 23:
    case 25:
    case 41:
    case 42:
    case 58:
    case 59:
    case 60:
    case 61:
    case 69:
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 76:
    case 77:
    case 78:
    case 79:
    case 80:
    case 81:
    case 82:
    case 83:
    case 84:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
    case 90:
    case 91:
    case 92:
    case 93:
    // Parity picks the side for this whole group: odd 15 goes over its box, even 16 under it. A
    // number added to the list must fit that pattern.
    case 94: return kind % 2 ? eq_make_over(kind, 0) : eq_make_under(kind, 0);
    case 29:
    case 30:
    case 31:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54: return eq_make_longarrow_over_box(kind);
    // Any other number is taken as a fence and shown on both sides: 5 gives eq_make_left_right(5,
    // 5).
    default: return eq_make_left_right(kind, kind);
    }
}

std::string two(unsigned k) {
    char b[8];
    // Zero padding makes the names sort as the numbers do, 07 before 10. Two digits suffice, as
    // the largest number used is 94.
    std::snprintf(b, sizeof b, "%02u", k);
    return b;
}

} // namespace

std::vector<Sample> template_samples() {
    std::vector<Sample> out;
    // Numbers without a sample leave a gap in the names: template_50 is followed by template_52.
    for (unsigned k = 0; k < 64; ++k) {
        CEq* t = guarded([&] { return build_template(k); });
        if (t) out.push_back({"template_" + two(k), as_qnf(t)});
    }
    return out;
}

std::vector<Sample> shape_samples() {
    std::vector<Sample> out;
    for (unsigned k = 0; k <= 94; ++k) {
        CEq* t = guarded([&] { return build_shape(k); });
        if (t) out.push_back({"shape_" + two(k), as_qnf(t)});
    }
    return out;
}

std::vector<Sample> frame_samples() {
    std::vector<Sample> out;
    for (int s = 0; s <= 36; ++s) {
        CEq* t = guarded([&] { return eq_make_box(s); });
        if (t) out.push_back({"frame_" + two(unsigned(s)), as_qnf(t)});
    }
    return out;
}

std::vector<Sample> golden_samples() {
    std::vector<Sample> out;
    // These are the same numbers as in the full galleries, so golden_template_47 shows the same
    // equation as template_47. Changing a case there changes the golden picture too.
    const unsigned templates[] = {0, 6, 11, 12, 15, 30, 35, 40, 47, 57};
    for (unsigned k : templates)
        if (CEq* t = guarded([&] { return build_template(k); }))
            out.push_back({"golden_template_" + two(k), as_qnf(t)});
    const unsigned shapes[] = {5, 7, 9, 15, 26, 27, 31, 33, 41, 53, 63, 77, 83, 86, 93};
    for (unsigned k : shapes)
        if (CEq* t = guarded([&] { return build_shape(k); })) out.push_back({"golden_shape_" + two(k), as_qnf(t)});
    const int frames[] = {0, 7, 10, 11, 14, 24, 29, 35, 36};
    for (int s : frames)
        if (CEq* t = guarded([&] { return eq_make_box(s); }))
            out.push_back({"golden_frame_" + two(unsigned(s)), as_qnf(t)});
    return out;
}

} // namespace qnrender

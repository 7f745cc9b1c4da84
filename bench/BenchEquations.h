#pragma once
// The large equations the benchmarks work on: lines of fractions, sums and
// roots, ten of each to a line, with about the number of nodes asked for.
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

namespace qnbench {

inline void text(CEq* box, const char* s) {
    for (; *s; ++s) eq_append_child(box, eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned char>(*s)));
}

// The nodes of a chain and everything below it.
inline long count(CEq* n) {
    long c = 0;
    for (; n; n = n->m_Next) c += 1 + count(n->m_Child);
    return c;
}

// A new multi-line root of about `nodes` nodes (the caller owns it), in
// lines of ten fractions, sums and roots, or of about `line_nodes` nodes.
inline CEq* equation_lines(long nodes, long line_nodes = 0) {
    CEq* root = eq_create_node_align_box(EQALIGN_LEFT, 0);
    long made = 0;
    while (made < nodes) {
        CEq* line = eq_create_node_box(EQBOX_NORMAL);
        long in_line = 0;
        for (int k = 0; line_nodes > 0 ? in_line < line_nodes : k < 10; ++k) {
            CEq* f = eq_make_vertical_fraction(EQV_HLINE);
            text(f->m_Child, "ab");
            text(f->m_Child->m_Next, "c");
            eq_append_child(line, f);
            text(line, "+x");
            CEq* r = eq_make_sqrt();
            text(r->m_Child, "y");
            eq_append_child(line, r);
            in_line += count(f) - count(f->m_Next) + 2 + count(r) - count(r->m_Next);
        }
        eq_append_child(root, line);
        made += count(line);
    }
    return root;
}

// A new single row of about `nodes` nodes (the caller owns it): the same
// fractions, sums and roots as the lines above, all in the one box that a
// new equation starts with.  Linked in one pass, so that a long row is made
// in linear time.
inline CEq* equation_row(long nodes) {
    CEq* row = eq_create_node_box(EQBOX_NORMAL);
    CEq* last = nullptr;
    auto add = [&](CEq* n) {
        n->m_Parent = row;
        if (last) {
            last->m_Next = n;
            n->m_Prev = last;
        } else {
            row->m_Child = n;
        }
        last = n;
    };
    long made = 0;
    while (made < nodes) {
        CEq* f = eq_make_vertical_fraction(EQV_HLINE);
        text(f->m_Child, "ab");
        text(f->m_Child->m_Next, "c");
        add(f);
        add(eq_create_node_char(EQCHAR_ENGLISH, '+'));
        add(eq_create_node_char(EQCHAR_ENGLISH, 'x'));
        CEq* r = eq_make_sqrt();
        text(r->m_Child, "y");
        add(r);
        made += count(f->m_Child) + 1 + 2 + count(r->m_Child) + 1;
    }
    return row;
}

// A new multi-line root of about `nodes` nodes (the caller owns it): one
// line of everyday length, then a last line holding all the rest.
inline CEq* equation_long_last_line(long nodes) {
    CEq* root = equation_lines(1);
    CEq* row = equation_row(nodes - count(root));
    // The row becomes the last line.
    eq_append_child(root, row);
    return root;
}

} // namespace qnbench

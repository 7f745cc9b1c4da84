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

// A new multi-line root of about `nodes` nodes (the caller owns it).
inline CEq* equation_lines(long nodes) {
    CEq* root = eq_create_node_align_box(EQALIGN_LEFT, 0);
    long made = 0;
    while (made < nodes) {
        CEq* line = eq_create_node_box(EQBOX_NORMAL);
        for (int k = 0; k < 10; ++k) {
            CEq* f = eq_make_vertical_fraction(EQV_HLINE);
            text(f->m_Child, "ab");
            text(f->m_Child->m_Next, "c");
            eq_append_child(line, f);
            text(line, "+x");
            CEq* r = eq_make_sqrt();
            text(r->m_Child, "y");
            eq_append_child(line, r);
        }
        eq_append_child(root, line);
        made += count(line);
    }
    return root;
}

} // namespace qnbench

// Full layout of a large equation, and the incremental layout after typing one
// character at its end.
#include <benchmark/benchmark.h>

#include "bench/BenchEquations.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

namespace {

void append(CEq* parent, CEq* child) {
    eq_append_child(parent, child);
    parent->m_Array.Add(child);
}

// Appends to a row while remembering its last child, so that building a long
// row stays linear.
struct Row {
    CEq* box;
    CEq* last = nullptr;
    int nodes = 0;
    void add(CEq* n) {
        n->m_Parent = box;
        if (last) {
            last->m_Next = n;
            n->m_Prev = last;
        } else {
            box->m_Child = n;
        }
        last = n;
        box->m_Array.Add(n);
    }
};

// A row of about n nodes: letters, operators and now and then a fraction or a
// superscript, each template holding a few characters.
void buildEquation(CEq* root, int n) {
    Row row{root};
    const char* text = "a+b=cd-xy*z";
    int i = 0;
    while (row.nodes < n) {
        if (i % 17 == 16) {
            CEq* f = eq_make_vertical_fraction(23);
            append(f->m_Array.At(0), eq_create_node_char(EQCHAR_ENGLISH, 'x'));
            append(f->m_Array.At(1), eq_create_node_char(EQCHAR_ENGLISH, '2'));
            row.add(f);
            row.nodes += 6;
        } else if (i % 11 == 10) {
            CEq* s = eq_make_superscript();
            append(s->m_Array.At(0), eq_create_node_char(EQCHAR_ENGLISH, '2'));
            row.add(s);
            row.nodes += 3;
        } else {
            row.add(eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>(text[i % 11])));
            row.nodes += 1;
        }
        ++i;
    }
}

void BM_FullLayout(benchmark::State& st) {
    CEqn eqn;
    buildEquation(eqn.m_Root, static_cast<int>(st.range(0)));
    CEqLayout lay(eqn);
    lay.eq_calc_all(eqn.m_Root);
    for (auto _ : st) lay.eq_calc_all(eqn.m_Root);
}
BENCHMARK(BM_FullLayout)->Arg(10000)->Unit(benchmark::kMillisecond);

// A letter with a chain of n superscripts after it (x^2^2^2...) and, on its
// other side, a chain of n left superscripts: every script of a chain has
// the same base.
void BM_ScriptChains(benchmark::State& st) {
    CEqn eqn;
    Row row{eqn.m_Root};
    const int n = static_cast<int>(st.range(0));
    auto script = [](bool left) {
        CEq* s = left ? eq_make_lsuperscript() : eq_make_superscript();
        append(s->m_Array.At(0), eq_create_node_char(EQCHAR_ENGLISH, '2'));
        return s;
    };
    for (int i = 0; i < n; ++i) row.add(script(true));
    row.add(eq_create_node_char(EQCHAR_ENGLISH, 'x'));
    for (int i = 0; i < n; ++i) row.add(script(false));
    CEqLayout lay(eqn);
    for (auto _ : st) lay.eq_calc_all(eqn.m_Root);
}
BENCHMARK(BM_ScriptChains)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_TypeAtEnd(benchmark::State& st) {
    CEqn eqn;
    eqn.m_DrawnViewRate = eqn.m_ViewRate;
    buildEquation(eqn.m_Root, static_cast<int>(st.range(0)));
    CEqLayout lay(eqn);
    lay.eq_calc_all(eqn.m_Root);
    CEq* root = eqn.m_Root;
    CEq* last = root->m_Child;
    while (last->m_Next) last = last->m_Next;
    static const char kTyped[] = "x+y=z";
    int k = 0;
    for (auto _ : st) {
        // Type one more character at the end and lay the equation out again.
        CEq* c = eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>(kTyped[k++ % 5]));
        c->m_Parent = root;
        c->m_Prev = last;
        last->m_Next = c;
        last = c;
        lay.set_recalc_flag(c);
        lay.eq_calc(root);
    }
}
// A fixed number of keystrokes, so that the equation grows by at most 2,000
// characters whatever its size.
BENCHMARK(BM_TypeAtEnd)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The lines of a long pile after its first line moved down and back: a
// fraction of fractions put at the end of the first line (it grows taller)
// and taken out again, each followed by the layout.  Every line after the
// first is stacked again twice.
void BM_FirstLineTallerAndBack(benchmark::State& st) {
    CEqn eqn;
    eqn.m_DrawnViewRate = eqn.m_ViewRate;
    CEq* root = qnbench::equation_lines(st.range(0));
    eq_dispose_all(eqn.m_Root);
    eqn.m_Root = root;
    eqn.eq_reset_all_array(root);
    CEqLayout lay(eqn);
    lay.eq_calc_all(root);
    CEq* line = root->m_Child;
    CEq* last = line->m_Child;
    while (last->m_Next) last = last->m_Next;
    const int32_t height = root->m_Rect.bottom - root->m_Rect.top;
    int32_t taller = 0;
    for (auto _ : st) {
        CEq* f = eq_make_vertical_fraction(EQV_HLINE);
        CEq* inner = eq_make_vertical_fraction(EQV_HLINE);
        append(inner->m_Array.At(0), eq_create_node_char(EQCHAR_ENGLISH, 'p'));
        append(inner->m_Array.At(1), eq_create_node_char(EQCHAR_ENGLISH, 'q'));
        append(f->m_Array.At(0), inner);
        append(f->m_Array.At(1), eq_create_node_char(EQCHAR_ENGLISH, 'r'));
        f->m_Parent = line;
        f->m_Prev = last;
        last->m_Next = f;
        CEqn::eq_array_linked(line, f, f);
        lay.set_recalc_flag(f);
        lay.eq_calc(root);
        taller = root->m_Rect.bottom - root->m_Rect.top - height;
        last->m_Next = nullptr;
        CEqn::eq_array_unlinked(line, f, f);
        f->m_Prev = f->m_Parent = nullptr;
        eq_dispose_all(f);
        lay.set_recalc_flag(last);
        lay.eq_calc(root);
    }
    st.counters["taller"] = double(taller);
}
BENCHMARK(BM_FirstLineTallerAndBack)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

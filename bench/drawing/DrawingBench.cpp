// Full drawing pass of a 1,000-node equation at 100 % and 400 %, and the
// incremental pass after typing one character.
#include <benchmark/benchmark.h>

#include "drawing/CEqViewDraw.h"
#include "drawing/EquationRenderer.h"
#include "layout/CEqLayout.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

namespace {

// Appends one character node per byte. The cast keeps a byte above 127 from turning negative where
// char is signed.
void text(CEq* box, const char* s) {
    for (; *s; ++s) eq_append_child(box, eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned char>(*s)));
}

void collect_empty_boxes(CEq* n, std::vector<CEq*>& out) {
    if (!n) return;
    if (n->m_Type == EQ_BOX && !n->m_Child) out.push_back(n);
    for (CEq* c = n->m_Child; c; c = c->m_Next) collect_empty_boxes(c, out);
}

// Counts n, the siblings after it and everything below them; null gives 0. Siblings are walked by
// the loop, so the recursion goes only as deep as the nesting.
long count(CEq* n) {
    long c = 0;
    for (; n; n = n->m_Next) c += 1 + count(n->m_Child);
    return c;
}

// A matrix of cells, each a fraction, a sum and a root: about 1,000 nodes.
CEqn* make_equation(int rate) {
    qndraw::prepare_engine();
    CEqn* e = new CEqn;
    CEq* m = eq_make_matrix(8, 9, 1, 1);
    std::vector<CEq*> cells;
    // The empty boxes are gathered before the filling starts, so boxes that come with the new
    // fractions and roots are not taken for cells.
    collect_empty_boxes(m, cells);
    for (CEq* cell : cells) {
        CEq* f = eq_make_vertical_fraction(23);
        text(f->m_Child, "ab");
        text(f->m_Child->m_Next, "c");
        eq_append_child(cell, f);
        text(cell, "+x");
        CEq* r = eq_make_sqrt();
        text(r->m_Child, "y");
        eq_append_child(cell, r);
    }
    eq_append_child(e->m_Root, m);
    e->eq_reset_all_array(e->m_Root);
    // Set before the layout runs, because callers size their work area from the rectangle of the
    // root.
    e->m_ViewRate = e->m_DrawnViewRate = int16_t(rate);
    CEqLayout(*e).eq_calc_all(e->m_Root);
    return e;
}

void full_pass(benchmark::State& state) {
    int rate = int(state.range(0));
    CEqViewDraw view;
    view.setEquation(make_equation(rate));
    CEqn* e = view.equation();
    const HRect& r = e->m_Root->m_Rect;
    view.eq_set_work_rect(unsigned(r.right - r.left + 1), unsigned(r.bottom - r.top + 1));
    // Without this, passes after the first could draw only what changed, and nothing changes
    // between iterations.
    view.setForceFullPass(true);
    for (auto _ : state) view.eq_draw_equation(1);
    state.counters["nodes"] = double(count(e->m_Root));
    state.counters["pixels"] = double(r.right - r.left) * double(r.bottom - r.top);
}
BENCHMARK(full_pass)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void incremental_after_typing(benchmark::State& state) {
    int rate = int(state.range(0));
    CEqViewDraw view;
    view.setEquation(make_equation(rate));
    CEqn* e = view.equation();
    const HRect& r = e->m_Root->m_Rect;
    // The 40 extra units of width leave room for the typed character.
    view.eq_set_work_rect(unsigned(r.right - r.left + 40), unsigned(r.bottom - r.top + 1));
    // Drawn once untimed, so that the timed passes start from a picture already made.
    view.eq_draw_equation(1);
    // The matrix, the root's only child here; cutting the list after it below relies on that.
    CEq* last = e->m_Root->m_Child;
    for (auto _ : state) {
        // Inserting the node and laying out again stay outside the timing; only the drawing is
        // measured.
        state.PauseTiming();
        CEq* c = eq_create_node_char(EQCHAR_ENGLISH, 'z');
        eq_append_child(e->m_Root, c);
        e->eq_reset_array(e->m_Root);
        CEqLayout lay(*e);
        lay.set_recalc_flag(c);
        lay.eq_calc(e->m_Root);
        state.ResumeTiming();
        view.eq_draw_equation(1);
        state.PauseTiming();
        // Takes the character out again so the equation does not grow. Its links are cleared
        // before disposal so that none leads back into the tree. The removal is not drawn: the
        // next timed pass starts from a picture that still shows the previous character.
        last->m_Next = nullptr;
        c->m_Parent = nullptr;
        c->m_Prev = nullptr;
        eq_dispose_all(c);
        e->eq_reset_array(e->m_Root);
        lay.set_recalc_flag(last);
        lay.eq_calc(e->m_Root);
        state.ResumeTiming();
    }
}
BENCHMARK(incremental_after_typing)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

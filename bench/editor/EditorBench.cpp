// The editor's interactive paths on 1,000- to 100,000-node equations of four
// shapes (shape:0, many lines of thirty-odd nodes; shape:1, one long row;
// shape:2, lines of 1,000 nodes; shape:3, a short line and a long last line):
// typing one character at the end (command, action, incremental layout,
// incremental drawing into the off-screen bitmap), inserting a palette
// template over a one-character selection, and undoing the paste of 1,000
// nodes.  Typing undoes its run every kTypedRun characters outside the
// timing, so the line keeps its everyday length however many iterations run
// (a line grown by thousands of characters would measure the line instead).
// Three more shapes are made of the everyday formulas of the LaTeX corpus
// (tests/data/latexreader/corpus.tex) pasted one after another as clipboard
// text, the way a user pastes them: shape:4, one row of them; shape:5, that
// row saved and opened again (the save joins neighbouring characters into
// runs); shape:6, a short line and a last line of them.  Shapes 7 and 8 are
// the row of shape 4 after a formula whose bar finds no partner anywhere in
// the row: a conditional probability, P(A|B) (shape:7), and an evaluation
// bar, x^2|_{x=0} (shape:8).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchEquations.h"
#include "document/EditorViewDraw.h"
#include "drawing/CEqViewDraw.h"
#include "drawing/EquationRenderer.h"
#include "editor/CEqEdit.h"
#include "editor/EditorTree.h"
#include "foundation/Clipboard.h"
#include "layout/CEqLayout.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"
#if __has_include("actions/CActionMgr.h")
#include "actions/CActionMgr.h"
#define QN_BENCH_UNDO 1
#endif
#if __has_include("actions/PasteSource.h") && defined(QN_LATEX_CORPUS)
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "actions/PasteSource.h"
#define QN_BENCH_PASTED 1
#endif

namespace {

using qnbench::count;

enum Shape {
    kLines = 0,
    kOneRow = 1,
    kLongLines = 2,
    kLongLastLine = 3,
    kPastedRow = 4,
    kPastedRowReopened = 5,
    kPastedLastLine = 6,
    kPastedAfterConditional = 7,
    kPastedAfterEvaluation = 8
};

#ifdef QN_BENCH_PASTED
// The lines of the LaTeX corpus, each as the display formula a user copies.
const std::vector<std::string>& corpus_formulas() {
    static const std::vector<std::string> formulas = [] {
        std::vector<std::string> out;
        std::ifstream in(QN_LATEX_CORPUS);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back("\\[" + line + "\\]");
        return out;
    }();
    return formulas;
}

// The caret after the last node of the last row of the editor's equation.
void caret_at_the_end(CEqEdit* e) {
    e->m_CurrentBox = e->m_Root->m_Type == EQ_BOX ? e->m_Root : qn_editor::ed_last_child(e->m_Root);
    e->m_CurrentNode = qn_editor::ed_last_child(e->m_CurrentBox);
    e->ed_after_move();
}

// The corpus formulas pasted one after another at the end of a new
// equation's row (or of the last line after a short one) until the row holds
// about `nodes` nodes; with kPastedRowReopened the equation is then saved and
// opened again.  The undo history of the pastes is cleared.
CEqEdit* make_pasted_editor(long nodes, long shape) {
    static const bool readers = (CMlInstallLatexReader(), true);
    (void)readers;
    auto* e = new CEqEdit;
    CEq* root = eq_create_node_box(EQBOX_NORMAL);
    if (shape == kPastedLastLine) {
        root = qnbench::equation_lines(1);
        eq_append_child(root, eq_create_node_box(EQBOX_NORMAL));
    }
    e->SetContent(root, 1);
    caret_at_the_end(e);
    CEq* row = e->m_CurrentBox;
    const std::vector<std::string>& formulas = corpus_formulas();
    if (shape == kPastedAfterConditional || shape == kPastedAfterEvaluation) {
        qn::defaultClipboard().clear();
        qn::defaultClipboard().putFlavor(qn_actions::kFlavorUTF8,
                                         shape == kPastedAfterConditional ? "\\[P(A|B)\\]" : "\\[x^2|_{x=0}\\]");
        e->EPaste();
    }
    for (size_t i = 0; count(row->m_Child) < nodes; ++i) {
        qn::defaultClipboard().clear();
        qn::defaultClipboard().putFlavor(qn_actions::kFlavorUTF8, formulas[i % formulas.size()]);
        if (!e->EPaste() && i > 4 * formulas.size()) break;
    }
    if (shape == kPastedRowReopened) {
        const std::string saved = e->eq_save_all_text();
        delete e;
        e = new CEqEdit;
        e->SetContent(e->eq_load(std::string_view(saved), EQSIZE_FULL), 1);
        caret_at_the_end(e);
    }
    e->m_ActionMgr->Clear();
    return e;
}
#endif

// Fractions, sums and roots, about `nodes` nodes, in the given shape.  The
// caret ends after the last node of the last line.
CEqEdit* make_editor(long nodes, long shape = kLines) {
    qndraw::prepare_engine();
#ifdef QN_BENCH_PASTED
    if (shape >= kPastedRow) return make_pasted_editor(nodes, shape);
#endif
    auto* e = new CEqEdit;
    CEq* root = shape == kOneRow         ? qnbench::equation_row(nodes)
                : shape == kLongLines    ? qnbench::equation_lines(nodes, 1000)
                : shape == kLongLastLine ? qnbench::equation_long_last_line(nodes)
                                         : qnbench::equation_lines(nodes);
    e->SetContent(root, 1);
    e->m_CurrentBox = shape == kOneRow ? e->m_Root : qn_editor::ed_last_child(e->m_Root);
    e->m_CurrentNode = qn_editor::ed_last_child(e->m_CurrentBox);
    e->ed_after_move();
    return e;
}

void shapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"nodes", "shape"});
    for (long n : {1000L, 10000L, 100000L})
        for (long shape : {kLines, kOneRow, kLongLines, kLongLastLine})
            if (n > 1000 || shape < kLongLines) b->Args({n, shape});
}

// Rows of the corpus formulas: 1,000, 4,000 and 10,000 nodes.
void formula_shapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"nodes", "shape"});
    for (long n : {1000L, 4000L, 10000L})
        for (long shape : {kPastedRow, kPastedRowReopened, kPastedLastLine, kPastedAfterConditional,
                           kPastedAfterEvaluation})
            b->Args({n, shape});
}

struct View {
    CEqViewDraw view;
    CEqEdit* e;
    explicit View(long nodes, long shape = kLines) : e(make_editor(nodes, shape)) {
        view.setEquation(e);
        // A window's worth of the equation: the off-screen bitmap is the view's.
        view.eq_set_work_rect(1200, 800);
        view.eq_draw_equation(1);
    }
};

constexpr int kTypedRun = 32;
constexpr int64_t kGrowingKeys = 10000;

// Takes back the characters typed so far and starts the next run with its
// first character, outside the timing: the timed keys are the ones that join
// a run of typing, as almost every key of a word does (the first key of a
// run records a new undo step; first_key_of_a_run times it).
void take_back_typing(benchmark::State& state, View& v, int& typed, bool draw) {
    if (++typed < kTypedRun) return;
    typed = 0;
#ifdef QN_BENCH_UNDO
    state.PauseTiming();
    v.e->m_ActionMgr->Undo();
    v.e->EChar('z');
    if (draw) v.view.eq_draw_equation(1);
    state.ResumeTiming();
#else
    (void)state, (void)v, (void)draw;
#endif
}

void typing_one_character(benchmark::State& state) {
    View v(state.range(0));
    CEqEdit* e = v.e;
    e->EChar('z');
    v.view.eq_draw_equation(1);
    int typed = 1;
    for (auto _ : state) {
        e->EChar('z');
        v.view.eq_draw_equation(1);
        take_back_typing(state, v, typed, true);
    }
    state.counters["nodes"] = double(count(e->m_Root));
}
BENCHMARK(typing_one_character)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A key as the document window's view takes it: the command, then the
// view's own steps (caret, scroll to the caret, the drawing, direct when
// the view scrolled) in a 1200 x 800 view.  `scrolls_per_key` counts the
// keys after which the view scrolled.
struct EditorView {
    EditorViewDraw view;
    CEqEdit* e;
    long scrolls = 0;
    explicit EditorView(long nodes, long shape) : e(make_editor(nodes, shape)) {
        view.SetEditor(e);
        view.eq_set_work_rect(1200, 800);
        steps_after_key();
    }
    void steps_after_key() {
        e->ed_hide_caret();
        e->ed_set_current_index();
        e->ed_set_current_style();
        e->ed_set_caret_pos();
        e->ed_set_ref_caret_pos();
        const int32_t x = view.m_ScrollX, y = view.m_ScrollY;
        view.eq_adjust_scroll();
        if (x != view.m_ScrollX || y != view.m_ScrollY) {
            view.setDirectDrawing(true);
            ++scrolls;
        }
        view.eq_draw_equation(1);
        e->ed_show_caret();
    }
};

void typing_drawn_scrolling_to_the_caret(benchmark::State& state) {
    EditorView v(state.range(0), state.range(1));
    CEqEdit* e = v.e;
    int typed = 0;
    v.scrolls = 0;
    for (auto _ : state) {
        e->EChar('z');
        v.steps_after_key();
#ifdef QN_BENCH_UNDO
        if (++typed == kTypedRun) {
            typed = 0;
            state.PauseTiming();
            const long scrolls = v.scrolls;
            e->m_ActionMgr->Undo();
            v.steps_after_key();
            v.scrolls = scrolls;
            state.ResumeTiming();
        }
#endif
    }
    state.counters["scrolls_per_key"] = double(v.scrolls) / double(state.iterations());
}
BENCHMARK(typing_drawn_scrolling_to_the_caret)
    ->ArgNames({"nodes", "shape"})
    ->Args({10000, kLines})
    ->Args({10000, kOneRow})
    ->Args({10000, kLongLastLine})
    ->Unit(benchmark::kMicrosecond);

// The same without the drawing: the command, its action and the layout.
void typing_one_character_without_drawing(benchmark::State& state) {
    View v(state.range(0), state.range(1));
    CEqEdit* e = v.e;
    e->EChar('z');
    int typed = 1;
    for (auto _ : state) {
        e->EChar('z');
        take_back_typing(state, v, typed, false);
    }
}
BENCHMARK(typing_one_character_without_drawing)->Apply(shapes)->Unit(benchmark::kMicrosecond);
#ifdef QN_BENCH_PASTED
BENCHMARK(typing_one_character_without_drawing)->Apply(formula_shapes)->Unit(benchmark::kMicrosecond);
#endif

// Typing on without undo: 10,000 keys at the end of the last line, which
// grows by them (short terms, "a+b=c-" over and over, as formulas are
// typed: one word of 10,000 letters would time the word's style check).
// The figure is the mean of all the keys; `last_1000_us` is the mean of the
// last thousand, where a cost that grows with the line shows.
void growing_a_line_without_drawing(benchmark::State& state) {
    static const char kTerms[] = "a+b=c-";
    View v(state.range(0), state.range(1));
    CEqEdit* e = v.e;
    int64_t keys = 0;
    auto lastFrom = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (++keys == kGrowingKeys - 999) lastFrom = std::chrono::steady_clock::now();
        e->EChar(kTerms[keys % (sizeof kTerms - 1)]);
    }
    const auto lastTo = std::chrono::steady_clock::now();
    state.counters["last_1000_us"] = std::chrono::duration<double, std::micro>(lastTo - lastFrom).count() / 1000;
    state.counters["nodes"] = double(count(e->m_Root));
}
BENCHMARK(growing_a_line_without_drawing)
    ->Apply(shapes)
    ->Iterations(kGrowingKeys)
    ->Unit(benchmark::kMicrosecond);

// Cold: the first key typed into an equation just opened and laid out (a new
// editor for each key, made outside the timing), without drawing.
void first_key_after_opening_without_drawing(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CEqEdit* e = make_editor(state.range(0), state.range(1));
        state.ResumeTiming();
        e->EChar('z');
        state.PauseTiming();
        delete e;
        state.ResumeTiming();
    }
}
BENCHMARK(first_key_after_opening_without_drawing)->Apply(shapes)->Iterations(20)->Unit(benchmark::kMicrosecond);

// Typing at the end of the first line: the lines after it keep their
// layout and are only moved if the line's height changes.
void typing_in_the_first_line_without_drawing(benchmark::State& state) {
    View v(state.range(0));
    CEqEdit* e = v.e;
    e->m_CurrentBox = e->m_Root->m_Child;
    e->m_CurrentNode = qn_editor::ed_last_child(e->m_CurrentBox);
    e->ed_after_move();
    e->EChar('z');
    int typed = 1;
    for (auto _ : state) {
        e->EChar('z');
        take_back_typing(state, v, typed, false);
    }
}
BENCHMARK(typing_in_the_first_line_without_drawing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Backspace at the end of the last line, over letters typed there outside
// the timing (kTypedRun at a time): the command, its action, the style check
// of the word before the gap and the layout of the row.
void backspace_one_character_without_drawing(benchmark::State& state) {
    View v(state.range(0), state.range(1));
    CEqEdit* e = v.e;
    int left = 0;
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            for (int i = 0; i < kTypedRun; ++i) e->EChar('z');
            left = kTypedRun;
            state.ResumeTiming();
        }
        e->EBackDelete();
        --left;
    }
}
BENCHMARK(backspace_one_character_without_drawing)->Apply(shapes)->Unit(benchmark::kMicrosecond);
#ifdef QN_BENCH_PASTED
BENCHMARK(backspace_one_character_without_drawing)->Apply(formula_shapes)->Unit(benchmark::kMicrosecond);
#endif

#ifdef QN_BENCH_UNDO
// A key that starts a run of typing (a new undo step) and its undo, without
// drawing: the pair leaves the equation as it was.
void key_and_its_undo_without_drawing(benchmark::State& state) {
    View v(state.range(0), state.range(1));
    CEqEdit* e = v.e;
    for (auto _ : state) {
        e->EChar('z');
        e->m_ActionMgr->Undo();
    }
}
BENCHMARK(key_and_its_undo_without_drawing)->Apply(shapes)->Unit(benchmark::kMicrosecond);
#ifdef QN_BENCH_PASTED
BENCHMARK(key_and_its_undo_without_drawing)->Apply(formula_shapes)->Unit(benchmark::kMicrosecond);
#endif
#endif

#ifdef QN_BENCH_UNDO
// The first key of a run of typing, which records a new undo step, drawn.
void first_key_of_a_run(benchmark::State& state) {
    View v(state.range(0));
    CEqEdit* e = v.e;
    for (auto _ : state) {
        e->EChar('z');
        v.view.eq_draw_equation(1);
        state.PauseTiming();
        e->m_ActionMgr->Undo();
        v.view.eq_draw_equation(1);
        state.ResumeTiming();
    }
}
BENCHMARK(first_key_of_a_run)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
#endif

void template_over_one_character(benchmark::State& state) {
    View v(state.range(0));
    CEqEdit* e = v.e;
    CEq* line = e->m_CurrentBox;
    for (auto _ : state) {
        state.PauseTiming();
        e->ed_clear_selection();
        e->m_CurrentBox = line;
        e->m_CurrentNode = qn_editor::ed_last_child(line);
        e->EChar('q');
        e->m_BlockStartBox = e->m_BlockEndBox = line;
        e->m_BlockEndNode = qn_editor::ed_last_child(line);
        e->m_BlockStartNode = e->m_BlockEndNode->m_Prev;
        e->m_Blocking = 1;
        e->ed_set_current_index();
        state.ResumeTiming();
        e->ETemplate(1, 0);
    }
}
BENCHMARK(template_over_one_character)->Arg(10000)->Unit(benchmark::kMicrosecond);

#ifdef QN_BENCH_UNDO
void undo_paste_of_1000_nodes(benchmark::State& state) {
    View v(state.range(0));
    CEqEdit* e = v.e;
    // The text of 1,000 nodes to paste.
    auto source = make_editor(1000);
    source->ed_select_all();
    source->ed_set_current_index();
    HString qnf;
    source->ed_block_to_export(qnf);
    delete source;
    qn::defaultClipboard().clear();
    qn::defaultClipboard().putFlavor(qn_fourcc("QNFM"), std::string(qnf.c_str(), size_t(qnf.length())));
    for (auto _ : state) {
        state.PauseTiming();
        e->ed_clear_selection();
        bool pasted = e->EPaste();
        state.ResumeTiming();
        if (pasted) e->m_ActionMgr->Undo();
        if (!pasted) state.SkipWithError("paste failed");
    }
}
BENCHMARK(undo_paste_of_1000_nodes)->Arg(10000)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();

// Undo and redo on large equations: one typed character in about 10,000
// nodes, and a 100-step random script on about 1,000 nodes undone and
// redone in full.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "actions/CActionMgr.h"
#include "editor/CEqEdit.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"

namespace {

// Siblings are walked in the loop and only children by recursion, so the call depth follows the
// nesting and not the length of a row. A null node counts as 0, which ends the recursion at the
// leaves.
long CountNodes(CEq* n) {
    long count = 0;
    for (; n; n = n->m_Next) count += 1 + CountNodes(n->m_Child);
    return count;
}

// An editor holding `units` fractions "ab/cd" side by side in one box.
std::unique_ptr<CEqEdit> MakeEquation(int units, qnlayout::FakeMetrics& metrics) {
    // The metrics are made current here because the unit is already edited, and the whole text
    // loaded, before this function returns.
    qnlayout::ScopedMetrics scope(&metrics);
    auto unitEditor = std::make_unique<CEqEdit>();
    unitEditor->ETemplate(1, 0);
    for (char c : std::string("ab")) unitEditor->EChar(static_cast<unsigned char>(c));
    unitEditor->ETab();
    for (char c : std::string("cd")) unitEditor->EChar(static_cast<unsigned char>(c));
    const std::string qnf = unitEditor->eq_save_all_text();
    // The unit: what the root box holds.
    const size_t open = qnf.find("\\CONTENT\r{\r");
    // The cut starts just after the root box's opening brace and ends before the pair of closing
    // braces of the box and of the content block. In "\B{X}" inside the content block the unit is
    // X, so copies of X can follow each other in one box.
    const size_t body = qnf.find('{', qnf.find("\\B", open)) + 1;
    const size_t close = qnf.rfind("}\r}\r");
    const std::string unit = qnf.substr(body, close - body);
    std::string text = qnf.substr(0, body);
    for (int i = 0; i < units; ++i) text += unit;
    text += "}\r}\r";
    auto ed = std::make_unique<CEqEdit>();
    CEq* root = ed->eq_load(std::string_view(text), EQSIZE_FULL);
    ed->SetContent(root, 1);
    // The script below counts its steps by the growth of the undo count, which would stop growing
    // at a lower limit.
    ed->m_ActionMgr->SetLimits(CActionMgr::kMaxDepth);
    return ed;
}

void BM_UndoRedoTypedCharacter(benchmark::State& state) {
    qnlayout::FakeMetrics metrics;
    qnlayout::ScopedMetrics scope(&metrics);
    auto ed = MakeEquation(int(state.range(0)), metrics);
    state.counters["nodes"] = double(CountNodes(ed->m_Root));
    ed->EEnd();
    ed->EChar('q');
    // Each undo is paired with a redo, so each iteration starts from the same equation with the
    // character in it.
    for (auto _ : state) {
        ed->m_ActionMgr->Undo();
        ed->m_ActionMgr->Redo();
    }
    state.SetLabel("one undo and one redo per iteration");
}
BENCHMARK(BM_UndoRedoTypedCharacter)->Arg(1250)->Unit(benchmark::kMillisecond);

void BM_UndoRedoScript(benchmark::State& state) {
    qnlayout::FakeMetrics metrics;
    qnlayout::ScopedMetrics scope(&metrics);
    auto ed = MakeEquation(int(state.range(0)), metrics);
    state.counters["nodes"] = double(CountNodes(ed->m_Root));
    // The fixed seed gives the same script on every run with the same standard library.
    std::mt19937 rng(7);
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    static const char kTyped[] = "abcxyz0123+-= ";
    int recorded = 0;
    while (recorded < 100) {
        const unsigned before = ed->m_ActionMgr->GetUndoCount();
        switch (pick(8)) {
        case 0:
        case 1:
        // The 1 taken off leaves out the terminating null, so the index runs from 0 to 13 over the
        // 14 characters.
        case 2: ed->EChar(static_cast<unsigned char>(kTyped[pick(sizeof kTyped - 1)])); break;
        case 3: ed->ETemplate(short(pick(3)), 0); break;
        case 4: ed->EBackDelete(); break;
        case 5: ed->ELeft(); break;
        case 6: ed->EReturn(); break;
        default: ed->ERight(); break;
        }
        // Caret moves that record nothing add 0 and the loop goes on. The cast turns a fall in the
        // count into a negative number: from 5 to 4 adds -1.
        recorded += int(ed->m_ActionMgr->GetUndoCount() - before);
    }
    const unsigned steps = ed->m_ActionMgr->GetUndoCount();
    state.counters["steps"] = steps;
    for (auto _ : state) {
        while (ed->m_ActionMgr->GetUndoCount()) ed->m_ActionMgr->Undo();
        while (ed->m_ActionMgr->GetRedoCount()) ed->m_ActionMgr->Redo();
    }
    state.SetLabel("all steps undone and redone per iteration");
}
BENCHMARK(BM_UndoRedoScript)->Arg(125)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/LayoutBenchMain.h"

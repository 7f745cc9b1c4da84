// Writing a 200-element tree: MathML text (goal 20,000 trees a second) and
// LaTeX (goal 50,000 trees a second).
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "foundation/CMlXMLDocument.h"
#include "tests/mlelements/MlElemTestUtil.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds one equation tree and times turning it into text, once as MathML and once as LaTeX. This
// count steers the building: it takes an element as 1 and, if it is a template, adds the counts of
// its children recursively. MakeTree uses it to decide when to stop adding, and both benchmarks
// report it as a counter beside their rate. The tree is made once per benchmark run, outside the
// timed loop, and the same tree is written in each iteration.
int CountElements(const CMlBase* e) {
    int n = 1;
    if (auto* t = dynamic_cast<const CMlTemplate*>(e))
        for (int i = 0; i < t->GetNumOfChildren(); ++i) n += CountElements(t->GetChild(i));
    return n;
}

// Blocks of "x + a/2" and "sqrt(y)" and "(z_i)" until the tree holds 200 elements.
std::unique_ptr<CMlTopEquation> MakeTree() {
    auto top = mltest::Top();
    auto* row = new CMlBox();
    // The row must hang under top before the loops below, since they count from top; left
    // detached, it would never raise the count and the first loop would not end.
    top->AddChild(row);
    int block = 0;
    // Stops short of 200 because a whole block is added at a time: the last one can start at 189,
    // so it may add up to 11 elements without passing 200. The loop after it fills the rest with
    // single characters.
    while (CountElements(top.get()) < 190) {
        row->AddChild(mltest::Face("x", 4));
        row->AddChild(mltest::Face("+", 1));
        // Blocks take turns: 0 gives a fraction, 1 a root, 2 a fence, 3 a fraction again.
        switch (block++ % 3) {
        case 0: {
            auto* f = new CMlFraction(6, -1);
            row->AddChild(f);
            f->GetNumeBox()->AddChild(mltest::Face("a", 4));
            f->GetDenoBox()->AddChild(mltest::Face("2", 1));
            break;
        }
        case 1: {
            auto* r = new CMlRoot(11);
            row->AddChild(r);
            r->m_pRadicandBox->AddChild(mltest::Face("y", 4));
            break;
        }
        default: {
            auto* f = new CMlFence(0, 3, 4);
            row->AddChild(f);
            auto* s = new CMlScript(25);
            f->m_pBox->AddChild(s);
            s->m_pBaseBox->AddChild(mltest::Face("z", 4));
            s->m_pLowerBox->AddChild(mltest::Face("i", 4));
            break;
        }
        }
    }
    while (CountElements(top.get()) < 200) row->AddChild(mltest::Face("1", 1));
    return top;
}

void BM_WriteMathML(benchmark::State& state) {
    auto top = MakeTree();
    st_export_param param;
    param.bWarningComment = 0;
    // Keeps the XML library initialised between the documents, as a running
    // application does.
    CMlXMLDocument keepAlive;
    // Each iteration pays for a new document, filling it from the tree and turning it into text.
    for (auto _ : state) {
        CMlXMLDocument doc;
        doc.CreateByRoot("math", "http://www.w3.org/1998/Math/MathML");
        CMlXMLElement root = doc.GetRootElement();
        top->GenerateMathML(doc, root, false, false, param);
        std::string text = doc.GetXML(0);
        benchmark::DoNotOptimize(text);
    }
    state.counters["elements"] = CountElements(top.get());
    // The library divides a rate counter by the elapsed time, so 40,000 iterations in 2 seconds
    // show as 20,000.
    state.counters["trees/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteMathML);

void BM_WriteLatex(benchmark::State& state) {
    auto top = MakeTree();
    st_export_param_ltx param;
    param.iDialect = 1;
    param.ulPackages = 1;
    // No XML document is involved here; the tree returns its text directly.
    for (auto _ : state) {
        std::string text = top->GenerateLatex(param);
        benchmark::DoNotOptimize(text);
    }
    state.counters["elements"] = CountElements(top.get());
    state.counters["trees/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteLatex);

} // namespace

BENCHMARK_MAIN();

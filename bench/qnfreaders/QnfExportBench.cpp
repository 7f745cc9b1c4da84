// Export of a 200-node equation through the facade: QNF to MathML and to
// LaTeX, per conversion.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfLtx.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "bench/qnfreaders/QnfBenchText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// An equation of 200 nodes (characters, symbols, templates, slots and
// shapes, as the editor counts them): a box, seven letters, then twelve
// groups of sixteen nodes each: a fraction (7 nodes), a symbol, a letter
// with a superscript (4) and a square root (4).
std::string Equation() {
    std::string content = "\\B{\\C(abcdefg)";
    for (int i = 0; i < 12; ++i) {
        content += "\\T(6){\\B{\\C(b)}\\B{\\C(a1)}\\V(23)}\\S(378)";
        content += "\\C(x)\\T(17){\\B{\\C(2)}}";
        content += "\\T(11){\\B{\\C(y)}\\V(0)}";
    }
    content += "}";
    return qnbench::Document(content);
}

void BM_QnfToMathML(benchmark::State& state) {
    CMlInstallQnfReaders();
    const std::string qnf = Equation();
    st_export_param param;
    param.bCompact = 0;
    param.bXhtmlPage = 0;
    std::string out;
    for (auto _ : state) {
        if (!ExportToMathML(qnf, out, param, "Quillnote", "", "")) state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QnfToMathML);

void BM_QnfToLatex(benchmark::State& state) {
    CMlInstallQnfReaders();
    const std::string qnf = Equation();
    st_export_param_ltx param;
    param.bCompact = 0;
    param.iDialect = 1;
    param.bDocument = 0;
    std::string out;
    for (auto _ : state) {
        if (!ExportToLatex(qnf, out, param, "Quillnote", "", "")) state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QnfToLatex);

// Reading alone, without writing the tree.
void BM_ReadQnf(benchmark::State& state) {
    const std::string qnf = Equation();
    st_export_param_ltx param;
    param.bCompact = 0;
    for (auto _ : state) {
        CMlQnfLtx reader(param, "", "", "");
        if (!reader.ReadQnf(qnf)) state.SkipWithError("reading failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadQnf);

} // namespace

BENCHMARK_MAIN();

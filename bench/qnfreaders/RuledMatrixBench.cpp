// Export of square matrices with many rules, at growing sizes: n x n cells
// and 80,000 x (n / 1024)^2 rules, to LaTeX and to MathML.  The time per
// cell (the counter "cells" gives the rate) must stay about the same from
// 128 x 128 to 1024 x 1024; a growing time per cell is a super-linear part.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "bench/qnfreaders/QnfBenchText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using qnbench::Repeat;

std::string RuledMatrixDocument(int n) {
    const long rules = 80000L * n / 1024 * n / 1024;
    std::string content = "\\B{\\T(47," + std::to_string(n) + "," + std::to_string(n) + ",0,1){";
    for (long i = 0; i < rules; ++i)
        content +=
            (i % 2 ? "\\HL(23," : "\\VL(22,") + std::to_string(i % (n - 1)) + ",0," + std::to_string(n - 1) + ")";
    content += Repeat("\\R(0,1){" + Repeat("\\B{\\C(x)}", static_cast<size_t>(n)) + "}", static_cast<size_t>(n));
    content += "}}";
    return qnbench::Document(content);
}

void BM_RuledMatrixToLatex(benchmark::State& state) {
    CMlInstallQnfReaders();
    const int n = static_cast<int>(state.range(0));
    const std::string qnf = RuledMatrixDocument(n);
    st_export_param_ltx param;
    param.bCompact = 0;
    param.iDialect = 1;
    std::string out;
    for (auto _ : state) {
        if (!ExportToLatex(qnf, out, param, "", "", "")) state.SkipWithError("export failed");
        benchmark::DoNotOptimize(out);
    }
    state.counters["cells"] =
        benchmark::Counter(static_cast<double>(n) * n * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RuledMatrixToLatex)->RangeMultiplier(2)->Range(128, 1024)->Unit(benchmark::kMillisecond);

void BM_RuledMatrixToMathML(benchmark::State& state) {
    CMlInstallQnfReaders();
    const int n = static_cast<int>(state.range(0));
    const std::string qnf = RuledMatrixDocument(n);
    st_export_param param;
    param.bCompact = 0;
    param.bXhtmlPage = 0;
    std::string out;
    for (auto _ : state) {
        if (!ExportToMathML(qnf, out, param, "", "", "")) state.SkipWithError("export failed");
        benchmark::DoNotOptimize(out);
    }
    state.counters["cells"] =
        benchmark::Counter(static_cast<double>(n) * n * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RuledMatrixToMathML)->RangeMultiplier(2)->Range(128, 1024)->Unit(benchmark::kMillisecond);

} // namespace

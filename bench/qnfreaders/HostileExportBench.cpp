// Hostile QNF texts through the exports, each with the time and the memory it
// may take: an export must run in time about linear in its input and with
// bounded memory, or refuse the text quickly.  A case over its limits is
// reported as an error of the benchmark; the counters show the figures.
//
// The same texts, at the fuzzers' size, are seeds of fuzz/qnfreaders.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "bench/qnfreaders/QnfBenchText.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using qnbench::Document;
using qnbench::Repeat;

enum class Target { MathML, Latex };

struct HostileCase {
    const char* name;
    Target target;
    bool mayRefuse; // refusing the text is a right answer
    double seconds; // most time one export may take (release build)
    long megabytes; // most growth of the peak resident memory
    std::function<std::string()> make;
};

// One row, 100,000 characters beside a symbol: LaTeX used to look at the
// whole row for every character.
std::string LongRow() { return "\\B{\\S(378)" + Repeat("\\C(a)", 100000) + "}"; }

// 100,000 symbols that MathML cannot write, each with its warning comment.
std::string ManyWarnings() { return "\\B{" + Repeat("\\S(9999)", 100000) + "}"; }

// A 1024 x 1024 matrix with 80,000 rules: every cell was checked against
// every rule.
std::string RuledMatrix() {
    const int n = 1024;
    std::string content = "\\B{\\T(47," + std::to_string(n) + "," + std::to_string(n) + ",0,1){";
    for (int i = 0; i < 80000; ++i)
        content +=
            (i % 2 ? "\\HL(23," : "\\VL(22,") + std::to_string(i % (n - 1)) + ",0," + std::to_string(n - 1) + ")";
    const std::string column = "\\R(0,1){" + Repeat("\\B{\\C(x)}", n) + "}";
    content += Repeat(column, n) + "}}";
    return content;
}

// 10^6 nested matrices: refused at the depth limit.
std::string NestedMatrices() {
    const size_t n = 1000000;
    return Repeat("\\B{\\T(47,1,1,0,1){\\R(0,1){", n) + "\\B{\\C(x)}" + Repeat("}}}", n);
}

// 99 nested fractions, the deepest the editor's own reader loads: exported.
std::string DeepFractions() {
    const size_t n = 99;
    return Repeat("\\B{\\T(6){\\B{\\C(a)}", n) + "\\B{\\C(b)}" + Repeat("\\V(23)}}", n);
}

const std::vector<HostileCase>& Cases() {
    static const std::vector<HostileCase> cases = {
        {"LatexLongRow", Target::Latex, false, 2.0, 512, LongRow},
        {"MathMLManyWarnings", Target::MathML, false, 4.0, 1024, ManyWarnings},
        {"LatexRuledMatrix", Target::Latex, false, 20.0, 2048, RuledMatrix},
        {"MathMLNestedMatrices", Target::MathML, true, 2.0, 512, NestedMatrices},
        {"MathMLDeepFractions", Target::MathML, false, 1.0, 256, DeepFractions},
        {"LatexDeepFractions", Target::Latex, false, 1.0, 256, DeepFractions},
    };
    return cases;
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void BM_HostileExport(benchmark::State& state) {
    CMlInstallQnfReaders();
    const HostileCase& c = Cases()[static_cast<size_t>(state.range(0))];
    state.SetLabel(c.name);
    const std::string qnf = Document(c.make());
    const long before = PeakMegabytes();
    double worst = 0;
    std::string out;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bool ok = false;
        if (c.target == Target::MathML) {
            st_export_param param;
            param.bCompact = 0;
            param.bXhtmlPage = 0;
            ok = ExportToMathML(qnf, out, param, "", "", "");
        } else {
            st_export_param_ltx param;
            param.bCompact = 0;
            param.iDialect = 1;
            ok = ExportToLatex(qnf, out, param, "", "", "");
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = seconds > worst ? seconds : worst;
        if (!ok && !c.mayRefuse) state.SkipWithError("export failed");
        benchmark::DoNotOptimize(out);
    }
    const long grown = PeakMegabytes() - before;
    state.counters["input_MB"] = static_cast<double>(qnf.size()) / (1024.0 * 1024.0);
    state.counters["worst_s"] = worst;
    state.counters["peak_growth_MB"] = static_cast<double>(grown);
    if (worst > c.seconds)
        state.SkipWithError("over its time limit");
    else if (grown > c.megabytes)
        state.SkipWithError("over its memory limit");
}
BENCHMARK(BM_HostileExport)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

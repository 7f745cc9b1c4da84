// What the editor's paths cost after a large document was read and freed:
// the blocks that document gave back must not slow every later allocation.
// A large LaTeX row read again (the first read and the later ones of one
// process, side by side), and a batch run's reading and MathML export of an
// 18 KB document forty times, in a process that read nothing large and after
// a 0.9 MB LaTeX text (near the largest the readers take) was read and freed.
#include <benchmark/benchmark.h>

#include "batch/EquationFiles.h"
#include "bench/BenchEquations.h"
#include "export/FileFormats.h"
#include "model/CEqn.h"
#include "MathMLConvert/core/CMlConvert.h"

#include <chrono>
#include <string>

namespace {

// The text the editor saves for an equation of about `nodes` nodes in lines.
std::string saved_document(long nodes) {
    CEqn e;
    e.SetContent(qnbench::equation_lines(nodes), 0);
    return e.eq_save_all_text();
}

// A LaTeX row of `terms` subscripted terms, as a pasted or batch-read formula.
std::string latex_row(int terms) {
    std::string latex = "\\[";
    for (int i = 1; i <= terms; ++i) latex += (i > 1 ? "+a_{" : "a_{") + std::to_string(i % 100) + "}";
    return latex + "\\]";
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The batch run's path for one QNF document: read, loaded and saved, then
// written as MathML with the editor's options.
bool read_and_export(const std::string& document) {
    std::string qnf, why, mathml;
    if (!qn::batch::ReadEquationText(document, file_types::kQNFF, qnf, why)) return false;
    st_export_param p;
    p.bCompact = 0;
    p.bXhtmlPage = 0;
    return ExportToMathML(qnf, mathml, p, "Quillnote Deskmate", "", "");
}

// range(0) 0: in a process that has read nothing large; 1: after a 0.9 MB
// LaTeX text was read as a formula and freed.  Registered first, so that 0 runs before any
// large read of this program.
void BM_ReadAndExportAfterLargeDocument(benchmark::State& state) {
    static const std::string small = saved_document(1050);
    // One read and export first: the engine's first use (its fonts, tables
    // and kept heads) is not what is timed.
    if (!read_and_export(small)) state.SkipWithError("the document did not read");
    if (state.range(0) == 1) {
        const std::string large = latex_row(120000);
        std::string qnf, why;
        if (!qn::batch::ReadEquationText(large, file_types::kLTeX, qnf, why)) state.SkipWithError(why.c_str());
        state.counters["large_bytes"] = double(large.size());
    }
    for (auto _ : state)
        for (int i = 0; i < 40; ++i)
            if (!read_and_export(small)) state.SkipWithError("the document did not read");
    state.counters["document_bytes"] = double(small.size());
}
BENCHMARK(BM_ReadAndExportAfterLargeDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 32,000-term LaTeX row read as the batch run reads a formula, three times
// in one process: the first read and the mean of the later ones.
void BM_LargeLatexReadAgain(benchmark::State& state) {
    const std::string latex = latex_row(32000);
    for (auto _ : state) {
        double first = 0, later = 0;
        for (int round = 0; round < 3; ++round) {
            const auto start = std::chrono::steady_clock::now();
            std::string qnf, why;
            if (!qn::batch::ReadEquationText(latex, file_types::kLTeX, qnf, why)) state.SkipWithError(why.c_str());
            (round ? later : first) += seconds_since(start);
        }
        state.counters["first_s"] = first;
        state.counters["later_s"] = later / 2;
    }
}
BENCHMARK(BM_LargeLatexReadAgain)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qn::batch::PrepareConversions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

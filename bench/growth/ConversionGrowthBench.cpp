// How the cost of a conversion on the editor's path grows with the shape a
// user makes larger: a LaTeX matrix read in as a document opens it (rows
// doubling), and the AsciiMath that Copy As writes for fractions nested in
// each other's numerators (depth doubling).  Each row's time should double
// with its size; the Complexity line under each family says how it grows.
//
// Run the release build: build/release/bench/growth/bench_conversion_growth.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "batch/EquationFiles.h"
#include "drawing/EquationRenderer.h"
#include "export/FileFormats.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void Install() {
    static const bool installed = (CMlInstallQnfReaders(), CMlInstallLatexReader(), qndraw::prepare_engine(), true);
    (void)installed;
}

// A matrix of `rows` rows of four cells, each a letter with a script or a
// small sum, as a pasted or opened LaTeX text holds it.
std::string LatexMatrix(int rows) {
    std::string text = "\\[\\begin{pmatrix}";
    for (int r = 0; r < rows; ++r) text += "a_{1} & b^2 & c+d & \\frac{e}{f} \\\\ ";
    return text + "\\end{pmatrix}\\]";
}

// `depth` fractions nested in each other's numerators (shape 0), or in each
// other's denominators as a continued fraction (1).
std::string LatexNestedFractions(int depth, int shape) {
    std::string text = "\\[";
    for (int i = 0; i < depth; ++i) text += shape == 1 ? "\\frac{1}{1+" : "\\frac{";
    text += "x";
    for (int i = 0; i < depth; ++i) text += shape == 1 ? "}" : "}{y}";
    return text + "\\]";
}

// The QNF text the editor holds for a LaTeX text: read as a document opens it.
std::string EditorQnf(const std::string& latex) {
    std::string qnf, why;
    if (!qn::batch::ReadEquationText(latex, file_types::kLTeX, qnf, why)) return {};
    return qnf;
}

void BM_LatexMatrixRows(benchmark::State& state) {
    Install();
    const std::string latex = LatexMatrix(int(state.range(0)));
    std::string qnf, why;
    for (auto _ : state) {
        if (!qn::batch::ReadEquationText(latex, file_types::kLTeX, qnf, why)) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(qnf);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LatexMatrixRows)->Arg(100)->Arg(200)->Arg(400)->Arg(800);

void BM_AsciiMathNestedFractions(benchmark::State& state) {
    Install();
    const std::string qnf = EditorQnf(LatexNestedFractions(int(state.range(0)), int(state.range(1))));
    if (qnf.empty()) state.SkipWithError("the nested fractions were not read");
    st_export_param_asciimath param{};
    std::string out;
    for (auto _ : state) {
        if (!ExportToAsciiMath(qnf, out, param)) state.SkipWithError("the export failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AsciiMathNestedFractions)->ArgsProduct({{6, 12, 24, 48}, {0, 1}});

} // namespace

BENCHMARK_MAIN();

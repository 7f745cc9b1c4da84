// LaTeX side by side with the browser engines, in one run on three corpora:
// ours (tests/data/latexreader/corpus.tex), the formulas of KaTeX's own
// accessibility-string tests (MIT licence, Khan Academy and contributors),
// read from the installed katex package, and an everyday corpus written by
// others, the LaTeX inputs of SymPy's parser tests
// (tests/data/corpus/latex_sympy.txt, BSD licence).  Our
// LaTeX to MathML (ConvertLatexToMathML; BM_LatexToMathMLOtherPaths times
// ImportFromLatex then ExportToMathML, the same MathML by way of QNF text,
// and a batch conversion's path: the batch library's read of a LaTeX file,
// then the export with the editor's options)
// and LaTeX to a PNG file (import, then the PNG export: layout, drawing at
// 100 %, encoding, the QNF data chunk) against KaTeX's renderToString with
// MathML output,
// Temml, MathJax's TeX input to MathML and MathJax's TeX input to SVG (node,
// with the packages tools/deps.sh installs).  Both sides are measured the
// same way: after a warm-up (QN_PEER_WARMUP_MS, 8000 by default, for every
// side and conversion: the JavaScript engines need it), wall clock per
// formula as the main figure and
// process processor time as the second; latex_peers.sh pins the benchmark
// to one core and node inherits that pinning.  The ratios (wall clock) are
// counters of the peer benchmark.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlLatexMathML.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "batch/EquationFiles.h"
#include "drawing/EquationRenderer.h"
#include "editor/EditorClipboard.h"
#include "export/FileFormats.h"
#include "export/RasterExports.h"
#include "bench/peers/LatexConversions.h"
#include "bench/peers/PeerCorpora.h"
#include "tests/TestProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <ctime>
#include <sched.h>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace latexpeers {

std::string NodeModules() { return peers::node_modules(); }

const std::vector<std::string>& Corpus(int64_t kind) {
    static const std::vector<std::string> ours = peers::non_empty_lines(QN_CORPUS);
    static const std::vector<std::string> katex = peers::katex_a11y_formulas(NodeModules());
    static const std::vector<std::string> sympy = peers::non_empty_lines(QN_SYMPY_CORPUS);
    return kind == kKatexTests ? katex : kind == kSympy ? sympy : ours;
}

// Milliseconds every side converts its corpus before it is timed.
int WarmupMs() {
    const char* text = std::getenv("QN_PEER_WARMUP_MS");
    const int ms = text ? std::atoi(text) : 8000;
    return ms > 0 ? ms : 0;
}

namespace {

// Cores this process may run on: 1 when pinned, as the comparison wants.
double AllowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? double(CPU_COUNT(&set)) : 0.0;
}

st_export_param MathMLParam() {
    st_export_param p;
    p.bXhtmlPage = 0;
    p.bPretty = 0;
    p.bWarningComment = 0;
    return p;
}

} // namespace

bool ToMathML(const std::string& latex, std::string& mathml) {
    std::string tex;
    bool block = false;
    st_import_param param;
    return ConvertLatexToMathML("\\[" + latex + "\\]", mathml, param, MathMLParam(), "", "", "", block, tex) &&
           !block;
}

namespace {

// The same MathML by way of the QNF text.
bool ToMathMLThroughQnf(const std::string& latex, std::string& mathml) {
    std::string qnf, tex;
    bool block = false;
    st_import_param param;
    return ImportFromLatex("\\[" + latex + "\\]", qnf, param, block, tex) &&
           ExportToMathML(qnf, mathml, MathMLParam(), "", "", "");
}

// What a batch conversion of a LaTeX file to MathML passes (the one-call
// path takes the same options).
st_import_param EditorImportParam() {
    st_import_param p;
    p.bLocalDTD = 0;
    return p;
}

st_export_param EditorMathMLParam() {
    st_export_param p;
    p.bCompact = 0;
    p.bXhtmlPage = 0;
    return p;
}

const char kEditorCreator[] = "Quillnote Deskmate";

} // namespace

bool ToMathMLAsEditor(const std::string& latex, std::string& mathml) {
    std::string qnf, why;
    return qn::batch::ReadEquationText("\\[" + latex + "\\]", file_types::kLTeX, qnf, why) &&
           ExportToMathML(qnf, mathml, EditorMathMLParam(), kEditorCreator, "", "");
}

bool ToMathMLAsCopied(const std::string& latex, std::string& mathml) {
    static const qn_editor::ClipboardOptions defaults;
    static const st_export_param param = qn_editor::mathml_copy_param(defaults);
    // The creator comment Copy writes: the program, the converter, the date.
    static const std::string creator =
        std::string("Quillnote Deskmate Zerizaz Mac v9.33") + MathMLConverterName(defaults.mathmlFormat) + "2026.12.16 22:00";
    std::string qnf, why;
    if (!qn::batch::ReadEquationText("\\[" + latex + "\\]", file_types::kLTeX, qnf, why)) return false;
    return ExportToMathML(qnf, mathml, param, creator, defaults.mathmlQNFData ? qnf : std::string(), "");
}

bool ToMathMLAsEditorInOneCall(const std::string& latex, std::string& mathml) {
    std::string tex;
    bool block = false;
    return ConvertLatexToMathML("\\[" + latex + "\\]", mathml, EditorImportParam(), EditorMathMLParam(),
                                kEditorCreator, "", "", block, tex) &&
           !block;
}

// The PNG a user gets: the export at 72 dpi (the equation at 100 %) on a
// white background, with the equation's QNF data in its text chunk.
bool ToPng(const std::string& latex, std::string& png) {
    std::string qnf, tex;
    bool block = false;
    st_import_param param;
    if (!ImportFromLatex("\\[" + latex + "\\]", qnf, param, block, tex)) return false;
    qn::exporter::ExportResult result = qn::exporter::ExportPNG(qnf, qn::exporter::RasterOptions());
    png = std::move(result.data);
    return result.error.empty() && result.warnings.empty() && !png.empty();
}

void Install() {
    static const bool installed = (CMlInstallQnfReaders(), CMlInstallLatexReader(), qndraw::prepare_engine(), true);
    (void)installed;
}


} // namespace latexpeers

namespace {

using namespace latexpeers;

struct PerFormula {
    double wall_ns = 0;
    double cpu_ns = 0;
};

// Wall-clock and processor nanoseconds per formula of a conversion over the
// corpus, after the benchmark loop has warmed it up.
template <typename Convert>
PerFormula NanosecondsPerFormula(const std::vector<std::string>& corpus, int rounds, Convert convert) {
    std::string out;
    // The benchmark library calls a benchmark more than once (to choose its
    // iteration count): each conversion of each corpus is warmed up once.
    static std::set<std::pair<const void*, const void*>> warmed;
    if (warmed.insert({&corpus, reinterpret_cast<const void*>(convert)}).second) {
        const auto warmEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(WarmupMs());
        while (std::chrono::steady_clock::now() < warmEnd)
            for (const std::string& latex : corpus) convert(latex, out);
    }
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    for (int r = 0; r < rounds; ++r)
        for (const std::string& latex : corpus) convert(latex, out);
    const double n = double(rounds) * double(corpus.size());
    PerFormula p;
    p.cpu_ns = double(std::clock() - cpu) / CLOCKS_PER_SEC * 1e9 / n;
    p.wall_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - wall).count() / n;
    return p;
}

// Our figures per corpus and conversion, for the peer benchmark's ratios.
std::map<std::pair<int64_t, std::string>, PerFormula> g_ours;

void BM_LatexToMathML(benchmark::State& state) {
    Install();
    const std::vector<std::string>& corpus = Corpus(state.range(0));
    std::string out;
    int failed = 0;
    for (const std::string& latex : corpus) failed += ToMathML(latex, out) ? 0 : 1;
    for (auto _ : state)
        for (const std::string& latex : corpus) benchmark::DoNotOptimize(ToMathML(latex, out));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
    state.counters["formulas"] = double(corpus.size());
    state.counters["failed"] = failed;
    state.counters["cores"] = AllowedCores();
    const PerFormula p = g_ours[{state.range(0), "mathml"}] = NanosecondsPerFormula(corpus, 50, ToMathML);
    state.counters["us_per_formula"] = p.wall_ns / 1000;
    state.counters["cpu_us_per_formula"] = p.cpu_ns / 1000;
}
BENCHMARK(BM_LatexToMathML)->Arg(kOurCorpus)->Arg(kKatexTests)->Arg(kSympy)->Unit(benchmark::kMillisecond);

// Our MathML by other paths, each beside the one-call benchmark path:
// by way of the QNF text with the same options (0), as the editor converts
// a LaTeX file (1), the editor's options in one call (2), and Copy As
// MathML with the editor's default options, its QNF annotation included (3).
void BM_LatexToMathMLOtherPaths(benchmark::State& state) {
    Install();
    const std::vector<std::string>& corpus = Corpus(state.range(0));
    using Convert = bool (*)(const std::string&, std::string&);
    const Convert paths[] = {ToMathMLThroughQnf, ToMathMLAsEditor, ToMathMLAsEditorInOneCall, ToMathMLAsCopied};
    const Convert convert = paths[state.range(1)];
    std::string out;
    int failed = 0;
    for (const std::string& latex : corpus) failed += convert(latex, out) ? 0 : 1;
    for (auto _ : state)
        for (const std::string& latex : corpus) benchmark::DoNotOptimize(convert(latex, out));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
    state.counters["failed"] = failed;
    const PerFormula p = NanosecondsPerFormula(corpus, 50, convert);
    state.counters["us_per_formula"] = p.wall_ns / 1000;
    state.counters["cpu_us_per_formula"] = p.cpu_ns / 1000;
}
BENCHMARK(BM_LatexToMathMLOtherPaths)
    ->ArgNames({"corpus", "path"})
    ->ArgsProduct({{kOurCorpus, kKatexTests, kSympy}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

void BM_LatexToPng(benchmark::State& state) {
    Install();
    const std::vector<std::string>& corpus = Corpus(state.range(0));
    std::string out;
    int failed = 0;
    for (const std::string& latex : corpus) failed += ToPng(latex, out) ? 0 : 1;
    for (auto _ : state)
        for (const std::string& latex : corpus) benchmark::DoNotOptimize(ToPng(latex, out));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
    state.counters["failed"] = failed;
    state.counters["formulas"] = double(corpus.size());
    const PerFormula p = g_ours[{state.range(0), "png"}] = NanosecondsPerFormula(corpus, 10, ToPng);
    state.counters["us_per_formula"] = p.wall_ns / 1000;
    state.counters["cpu_us_per_formula"] = p.cpu_ns / 1000;
}
BENCHMARK(BM_LatexToPng)->Arg(kOurCorpus)->Arg(kKatexTests)->Arg(kSympy)->Unit(benchmark::kMillisecond);

// The reader's worst case: text near the input cap nested near the depth
// cap, where every level cuts the text inside it again.
void BM_DeepNestingNearTheCaps(benchmark::State& state) {
    Install();
    std::string body;
    for (int i = 0; i < 450000; ++i) body += "x ";
    const std::string latex = "$" + std::string(60, '{') + body + std::string(60, '}') + "$";
    std::string qnf, tex;
    bool block = false;
    st_import_param param;
    for (auto _ : state) benchmark::DoNotOptimize(ImportFromLatex(latex, qnf, param, block, tex));
    state.counters["bytes"] = double(latex.size());
}
BENCHMARK(BM_DeepNestingNearTheCaps)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peers, timed inside node on the same corpus; the iterations report
// KaTeX's wall-clock time per formula, the counters every figure and ratio.
void BM_Peers(benchmark::State& state) {
    const std::vector<std::string>& corpus = Corpus(state.range(0));
    char path[] = "/tmp/qn_bench_latex_XXXXXX";
    const int fd = ::mkstemp(path);
    const std::string json = peers::json_array(corpus);
    if (fd < 0 || ::write(fd, json.data(), json.size()) != static_cast<ssize_t>(json.size())) {
        state.SkipWithError("no temporary file");
        return;
    }
    ::close(fd);
    std::string output;
    const bool ran =
        qntest::RunCapture({"node", QN_BENCH_DIR "/latex_peers.js", NodeModules(), path, "100", std::to_string(WarmupMs())}, output);
    ::unlink(path);
    std::map<std::string, PerFormula> peers;
    std::istringstream lines(output);
    for (std::string name; lines >> name;) {
        PerFormula p;
        double refused = 0;
        lines >> p.wall_ns >> p.cpu_ns >> refused;
        peers[name] = p;
        state.counters[name + "_refused"] = refused;
    }
    if (!ran || peers["katex_mathml"].wall_ns <= 0) {
        state.SkipWithError("node did not run the peers (tools/deps.sh installs them)");
        return;
    }
    for (auto _ : state) state.SetIterationTime(peers["katex_mathml"].wall_ns / 1e9);
    state.counters["cores"] = AllowedCores();
    for (const auto& [name, p] : peers) {
        state.counters[name + "_us"] = p.wall_ns / 1000;
        state.counters[name + "_cpu_us"] = p.cpu_ns / 1000;
    }
    const PerFormula mathml = g_ours[{state.range(0), "mathml"}];
    const PerFormula png = g_ours[{state.range(0), "png"}];
    state.counters["ours_mathml_us"] = mathml.wall_ns / 1000;
    state.counters["ours_mathml_cpu_us"] = mathml.cpu_ns / 1000;
    state.counters["ours_png_us"] = png.wall_ns / 1000;
    state.counters["ours_png_cpu_us"] = png.cpu_ns / 1000;
    if (mathml.wall_ns > 0) {
        state.counters["mathml_vs_katex_x"] = peers["katex_mathml"].wall_ns / mathml.wall_ns;
        state.counters["mathml_vs_temml_x"] = peers["temml"].wall_ns / mathml.wall_ns;
        state.counters["mathml_vs_mathjax_x"] = peers["mathjax_mathml"].wall_ns / mathml.wall_ns;
    }
    if (png.wall_ns > 0) state.counters["png_vs_mathjax_svg_x"] = peers["mathjax_svg"].wall_ns / png.wall_ns;
}
BENCHMARK(BM_Peers)->Arg(kOurCorpus)->Arg(kKatexTests)->Arg(kSympy)->UseManualTime()->Iterations(10);

} // namespace

// "--paired [PAIRS] [SLICE_MS]" runs the paired race instead of the
// benchmarks (latex_paired.sh).
namespace {

// "--each corpus passes [path [index]]": converts every formula of a corpus
// (or the one at `index`) the given number of times, one after the other, and
// prints the MathML of the last pass, one formula after another with an empty
// line between.  For counting
// instructions a call under callgrind (corpus 0 ours, 1 KaTeX's tests,
// 2 SymPy's; path 0 the one call, 1 the batch path, 2 the batch path's options
// in one call, 3 Copy As MathML with its default options) and for checking that a
// change leaves the MathML of every formula as it was.
int RunEach(int argc, char** argv) {
    using namespace latexpeers;
    if (argc < 2) {
        std::fprintf(stderr, "usage: --each corpus passes [path [index]]\n");
        return 2;
    }
    const int kind = std::atoi(argv[0]);
    const int passes = std::max(1, std::atoi(argv[1]));
    const int path = argc > 2 ? std::atoi(argv[2]) : 0;
    using Convert = bool (*)(const std::string&, std::string&);
    const Convert paths[] = {ToMathML, ToMathMLAsEditor, ToMathMLAsEditorInOneCall, ToMathMLAsCopied};
    if (path < 0 || path > 3) return 2;
    if (kind < kOurCorpus || kind > kSympy) return 2;
    const long only = argc > 3 ? std::atol(argv[3]) : -1;
    if (only >= static_cast<long>(Corpus(kind).size())) return 2;
    Install();
    std::string out;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < Corpus(kind).size(); ++i) {
            if (only >= 0 && static_cast<long>(i) != only) continue;
            const std::string& latex = Corpus(kind)[i];
            const bool ok = paths[path](latex, out);
            if (pass + 1 == passes) std::printf("%s\n%s\n\n", ok ? "ok" : "failed", out.c_str());
        }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--paired") return latexpeers::RunPairedRace(argc - 2, argv + 2);
    if (argc > 1 && std::string(argv[1]) == "--each") return RunEach(argc - 2, argv + 2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

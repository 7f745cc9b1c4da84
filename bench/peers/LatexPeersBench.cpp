// LaTeX side by side with the browser engines, on one corpus of formulas
// (tests/data/latexreader/corpus.tex) and in one run: our LaTeX to MathML
// (ImportFromLatex then ExportToMathML) and LaTeX to a PNG picture (import,
// layout, drawing at 100 %, PNG encoding), against KaTeX's renderToString
// with MathML output, Temml, MathJax's TeX input to MathML and MathJax's TeX
// input to SVG (node, with the packages tools/deps.sh installs).  Times are
// processor time per formula on both sides; the ratios are reported as
// counters of the peer benchmark.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "drawing/EquationRenderer.h"
#include "platform/images/ImageEncoders.h"
#include "tests/TestProcess.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> Corpus() {
    std::ifstream in(QN_CORPUS);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

st_export_param MathMLParam() {
    st_export_param p;
    p.bXhtmlPage = 0;
    p.bPretty = 0;
    p.bWarningComment = 0;
    return p;
}

bool ToMathML(const std::string& latex, std::string& mathml) {
    std::string qnf, tex;
    bool block = false;
    st_import_param param;
    return ImportFromLatex("\\[" + latex + "\\]", qnf, param, block, tex) &&
           ExportToMathML(qnf, mathml, MathMLParam(), "", "", "");
}

bool ToPng(const std::string& latex, std::string& png) {
    std::string qnf, tex, error;
    bool block = false;
    st_import_param param;
    if (!ImportFromLatex("\\[" + latex + "\\]", qnf, param, block, tex)) return false;
    qndraw::RenderOptions options;
    options.rate = 100;
    auto picture = qndraw::render_qnf(qnf, options, &error);
    if (!picture) return false;
    png.clear();
    return qn::images::encode_png(qn::images::rgba_from_surface(*picture), {}, png, error);
}

// Processor nanoseconds per formula of a conversion over the corpus.
template <typename Convert>
double NanosecondsPerFormula(const std::vector<std::string>& corpus, int rounds, Convert convert) {
    std::string out;
    const std::clock_t start = std::clock();
    for (int r = 0; r < rounds; ++r)
        for (const std::string& latex : corpus) convert(latex, out);
    return double(std::clock() - start) / CLOCKS_PER_SEC * 1e9 / (double(rounds) * double(corpus.size()));
}

std::map<std::string, double> g_ours;

void Install() {
    static const bool installed = (CMlInstallQnfReaders(), CMlInstallLatexReader(), qndraw::prepare_engine(), true);
    (void)installed;
}

void BM_LatexToMathML(benchmark::State& state) {
    Install();
    const std::vector<std::string> corpus = Corpus();
    std::string out;
    int failed = 0;
    for (const std::string& latex : corpus) failed += ToMathML(latex, out) ? 0 : 1;
    for (auto _ : state)
        for (const std::string& latex : corpus) benchmark::DoNotOptimize(ToMathML(latex, out));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
    state.counters["formulas"] = double(corpus.size());
    state.counters["failed"] = failed;
    g_ours["mathml"] = NanosecondsPerFormula(corpus, 50, ToMathML);
    state.counters["us_per_formula"] = g_ours["mathml"] / 1000;
}
BENCHMARK(BM_LatexToMathML)->Unit(benchmark::kMillisecond);

void BM_LatexToPng(benchmark::State& state) {
    Install();
    const std::vector<std::string> corpus = Corpus();
    std::string out;
    int failed = 0;
    for (const std::string& latex : corpus) failed += ToPng(latex, out) ? 0 : 1;
    for (auto _ : state)
        for (const std::string& latex : corpus) benchmark::DoNotOptimize(ToPng(latex, out));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
    state.counters["failed"] = failed;
    g_ours["png"] = NanosecondsPerFormula(corpus, 10, ToPng);
    state.counters["us_per_formula"] = g_ours["png"] / 1000;
}
BENCHMARK(BM_LatexToPng)->Unit(benchmark::kMillisecond);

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

std::string NodeModules() {
    if (const char* dir = std::getenv("QN_NODE_MODULES")) return dir;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/root") + "/.cache/quillnote/node/node_modules";
}

std::string JsonArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const std::string& text : texts) {
        if (out.size() > 1) out += ",";
        out += "\"";
        for (const unsigned char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += static_cast<char>(c);
        }
        out += "\"";
    }
    return out + "]";
}

// The peers, timed inside node on the same corpus; the iterations report
// KaTeX's time per formula, the counters every figure and ratio.
void BM_Peers(benchmark::State& state) {
    const std::vector<std::string> corpus = Corpus();
    char path[] = "/tmp/qn_bench_latex_XXXXXX";
    const int fd = ::mkstemp(path);
    const std::string json = JsonArray(corpus);
    if (fd < 0 || ::write(fd, json.data(), json.size()) != static_cast<ssize_t>(json.size())) {
        state.SkipWithError("no temporary file");
        return;
    }
    ::close(fd);
    std::string output;
    const bool ran = qntest::RunCapture({"node", QN_BENCH_DIR "/latex_peers.js", NodeModules(), path, "100"}, output);
    ::unlink(path);
    std::map<std::string, double> peers;
    std::istringstream lines(output);
    for (std::string name; lines >> name;) {
        double ns = 0, refused = 0;
        lines >> ns >> refused;
        peers[name] = ns;
        state.counters[name + "_refused"] = refused;
    }
    if (!ran || peers["katex_mathml"] <= 0) {
        state.SkipWithError("node did not run the peers (tools/deps.sh installs them)");
        return;
    }
    for (auto _ : state) state.SetIterationTime(peers["katex_mathml"] / 1e9);
    for (const auto& [name, ns] : peers) state.counters[name + "_us"] = ns / 1000;
    state.counters["ours_mathml_us"] = g_ours["mathml"] / 1000;
    state.counters["ours_png_us"] = g_ours["png"] / 1000;
    if (g_ours["mathml"] > 0) {
        state.counters["mathml_vs_katex_x"] = peers["katex_mathml"] / g_ours["mathml"];
        state.counters["mathml_vs_temml_x"] = peers["temml"] / g_ours["mathml"];
        state.counters["mathml_vs_mathjax_x"] = peers["mathjax_mathml"] / g_ours["mathml"];
    }
    if (g_ours["png"] > 0) state.counters["png_vs_mathjax_svg_x"] = peers["mathjax_svg"] / g_ours["png"];
}
BENCHMARK(BM_Peers)->UseManualTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();

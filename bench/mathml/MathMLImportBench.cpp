// Import of a 200-node presentation MathML document through the facade,
// and, in the same run, mathjax-full's MathML input parsing the same
// document into its own tree (node, when mathjax-full is installed).

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/mathml/MlLightXML.h"
#include "foundation/CMlXMLDocument.h"
#include "tests/TestProcess.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// 200 elements: the math element, a row, then 18 groups of 11 elements: a
// fraction (3), an operator, a superscript (3), an operator and a square
// root (2), with one more identifier.
std::string Document() {
    std::string body;
    for (int i = 0; i < 18; ++i) {
        body += "<mfrac><mi>a</mi><mn>2</mn></mfrac><mo>+</mo><msup><mi>x</mi><mn>2</mn></msup>"
                "<mo>&#x2212;</mo><msqrt><mi>y</mi></msqrt>";
    }
    return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow>" + body + "<mi>z</mi></mrow></math>";
}

double g_ourNanoseconds = 0;

void BM_MathMLToQnf(benchmark::State& state) {
    CMlInstallMathMLReader();
    const std::string mathml = Document();
    st_import_param param;
    param.szDTDPath.clear();
    std::string out;
    for (auto _ : state) {
        out.clear();
        if (!ImportFromMathML(mathml, out, param)) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
    // Processor time per document, as the node side measures it.
    const std::clock_t start = std::clock();
    for (int i = 0; i < 2000; ++i) ImportFromMathML(mathml, out, param);
    g_ourNanoseconds = double(std::clock() - start) / CLOCKS_PER_SEC * 1e9 / 2000;
}
BENCHMARK(BM_MathMLToQnf);

// The XML parse alone, for comparison with the whole import.
void BM_ParseOnly(benchmark::State& state) {
    const std::string mathml = Document();
    for (auto _ : state) {
        CMlXMLDocument document;
        benchmark::DoNotOptimize(document.CreateByXML(mathml));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseOnly);

// The quick XML reading alone, and the reader without writing QNF.
void BM_LightParseOnly(benchmark::State& state) {
    const std::string mathml = Document();
    for (auto _ : state) benchmark::DoNotOptimize(MlParseLightXML(mathml));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LightParseOnly);

void BM_ReadOnly(benchmark::State& state) {
    const std::string mathml = Document();
    st_import_param param;
    param.szDTDPath.clear();
    for (auto _ : state) {
        CMlMathML reader(param);
        benchmark::DoNotOptimize(reader.ReadMathML(mathml));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadOnly);

// The facade's preparation of the text alone.
void BM_PrepareOnly(benchmark::State& state) {
    const std::string mathml = Document();
    st_import_param param;
    param.szDTDPath.clear();
    for (auto _ : state) benchmark::DoNotOptimize(PrepareMathMLText(mathml, param));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrepareOnly);

std::string NodeModules() {
    if (const char* dir = std::getenv("QN_NODE_MODULES")) return dir;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/root") + "/.cache/quillnote/node/node_modules";
}

// mathjax-full parsing the same document, timed inside node; each
// iteration reports node's time per document.
void BM_MathJaxMathMLInput(benchmark::State& state) {
    char path[] = "/tmp/qn_bench_mathml_XXXXXX";
    const int fd = ::mkstemp(path);
    const std::string mathml = Document();
    if (fd < 0 || ::write(fd, mathml.data(), mathml.size()) != static_cast<ssize_t>(mathml.size())) {
        state.SkipWithError("no temporary file");
        return;
    }
    ::close(fd);
    std::string output;
    const bool ran =
        qntest::RunCapture({"node", QN_BENCH_DIR "/mathjax_mathml_input.js", NodeModules(), path, "3000"}, output);
    ::unlink(path);
    const double ns = ran ? std::strtod(output.c_str(), nullptr) : 0;
    if (ns <= 0) {
        state.SkipWithError("mathjax-full did not run (tools/deps.sh installs it)");
        return;
    }
    for (auto _ : state) state.SetIterationTime(ns / 1e9);
    state.SetItemsProcessed(state.iterations());
    if (g_ourNanoseconds > 0) state.counters["ours_faster_x"] = ns / g_ourNanoseconds;
    state.counters["mathjax_us"] = ns / 1000;
    state.counters["ours_us"] = g_ourNanoseconds / 1000;
}
BENCHMARK(BM_MathJaxMathMLInput)->UseManualTime()->Iterations(100);

} // namespace

BENCHMARK_MAIN();

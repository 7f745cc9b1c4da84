// Vector and picture exports of a 200-node equation (lines of fractions, sums
// and roots), each from its QNF text on one thread: EPS (with its embedded
// fonts), PDF (drawn in process, fonts embedded), SVG and PNG at 72 dpi; and a
// batch of 100 different equations written as PDF.
#include <benchmark/benchmark.h>

#include "BenchEquations.h"
#include "drawing/EquationRenderer.h"
#include "export/EpsWriter.h"
#include "export/PdfWriter.h"
#include "export/RasterExports.h"
#include "model/CEqn.h"
#include "svg/SvgExport.h"

#include <string>
#include <vector>

namespace {

std::string qnf_of(long nodes) {
    qndraw::prepare_engine();
    CEqn e;
    eq_append_child(e.m_Root, qnbench::equation_lines(nodes));
    e.eq_reset_all_array(e.m_Root);
    return e.eq_save_all_text();
}

const std::string& equation200() {
    static const std::string text = qnf_of(200);
    return text;
}

void eps200(benchmark::State& s) {
    const std::string& q = equation200();
    for (auto _ : s) {
        auto r = qn::exporter::ExportEpsfFromQnf(q);
        if (!r.ok()) s.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.data.data());
    }
    s.counters["exports/s"] = benchmark::Counter(double(s.iterations()), benchmark::Counter::kIsRate);
}
void pdf200(benchmark::State& s) {
    const std::string& q = equation200();
    for (auto _ : s) {
        auto r = qn::exporter::ExportPdfFromQnf(q);
        if (!r.ok()) s.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.data.data());
    }
    s.counters["exports/s"] = benchmark::Counter(double(s.iterations()), benchmark::Counter::kIsRate);
}
void svg200(benchmark::State& s) {
    const std::string& q = equation200();
    for (auto _ : s) {
        auto r = svg_from_qnf(q);
        if (!r) s.SkipWithError("no SVG");
        benchmark::DoNotOptimize(r);
    }
    s.counters["exports/s"] = benchmark::Counter(double(s.iterations()), benchmark::Counter::kIsRate);
}
void png200(benchmark::State& s) {
    const std::string& q = equation200();
    for (auto _ : s) {
        auto r = qn::exporter::ExportPNG(q);
        if (!r.ok()) s.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.data.data());
    }
    s.counters["exports/s"] = benchmark::Counter(double(s.iterations()), benchmark::Counter::kIsRate);
}

// 100 equations of a document, each a little different, written as PDF files' bytes.
void batch100pdf(benchmark::State& s) {
    static const std::vector<std::string> equations = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 100; ++i) v.push_back(qnf_of(20 + (i % 10) * 8));
        return v;
    }();
    for (auto _ : s) {
        for (const std::string& q : equations) {
            qn::exporter::ExportResult r = qn::exporter::ExportPdfFromQnf(q, qn::exporter::PdfOptions{});
            if (!r.ok()) s.SkipWithError(r.error.c_str());
            benchmark::DoNotOptimize(r.data.data());
        }
    }
    s.counters["equations/s"] = benchmark::Counter(100.0 * double(s.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(eps200)->Unit(benchmark::kMillisecond);
BENCHMARK(pdf200)->Unit(benchmark::kMillisecond);
BENCHMARK(svg200)->Unit(benchmark::kMillisecond);
BENCHMARK(png200)->Unit(benchmark::kMillisecond);
BENCHMARK(batch100pdf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

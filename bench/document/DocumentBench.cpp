// Opening a 1,000-node QNF document (read, load, lay out; no window) and
// saving it (QNF text written through a temporary file and renamed); the
// salvage of a damaged 64 MB recovery text (its own work: the reader
// refuses every text it is handed).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "MathMLConvert/install/CMlInstallReaders.h"
#include "app/CEqPref.h"
#include "document/CEqDocument.h"
#include "document/CFileInspector.h"
#include "document/DamagedQnf.h"
#include "drawing/EquationRenderer.h"
#include "editor/CEqEdit.h"
#include "tests/QtTestApp.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNodes = 1000;

fs::path document_file() {
    static const fs::path file = [] {
        qntest::QtApp();
        // What the editor's composition root installs before any document.
        qndraw::prepare_engine();
        CMlInstallAllReaders();
        CEqPref::sAutoRecoveryON = 0;
        const fs::path f = fs::temp_directory_path() / ("qn_bench_doc_" + std::to_string(::getpid()) + ".qnf");
        CEqDocument doc;
        // Letters and operators: one node each.
        for (int i = 0; i < kNodes; ++i)
            doc.GetEditor()->EChar(static_cast<unsigned char>(i % 7 == 6 ? '+' : 'a' + i % 7));
        doc.Plug_In_DoAESave(f, doc_types::kQNFF);
        return f;
    }();
    return file;
}

void BM_OpenDocument(benchmark::State& state) {
    const fs::path file = document_file();
    for (auto _ : state) {
        CEqDocument doc(nullptr, &file);
        benchmark::DoNotOptimize(doc.GetEditor()->m_Root);
    }
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

void BM_SaveDocument(benchmark::State& state) {
    const fs::path file = document_file();
    CEqDocument doc(nullptr, &file);
    const fs::path out = file.string() + ".saved.qnf";
    for (auto _ : state) benchmark::DoNotOptimize(doc.Plug_In_DoAESave(out, doc_types::kQNFF));
    fs::remove(out);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_SalvageLargeDamagedText(benchmark::State& state) {
    // 64 MB of boxes of letters, with stray closers after each: every
    // closing bracket is a place to try.
    const std::string unit = "\\B{\\C(abcdefgh)]";
    std::string text = "\\INFORMATION\r{\r}\r\\CONTENT\r{\r\\B{";
    text.reserve((std::size_t(64) << 20) + unit.size());
    while (text.size() < (std::size_t(64) << 20)) text += unit;
    SalvageWork work;
    for (auto _ : state) {
        const auto s = SalvageQnf(
            text, [](const std::string&) { return false; }, &work);
        benchmark::DoNotOptimize(s);
    }
    state.counters["work_per_byte"] = double(work.Total()) / double(text.size()) / double(state.iterations());
}
BENCHMARK(BM_SalvageLargeDamagedText)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

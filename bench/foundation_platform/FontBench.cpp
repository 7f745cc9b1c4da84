// Font layer speed: cached metric look-ups (goal: 10 million a second or
// more) and the start-up cost of the catalogue, of registering a font folder
// and of opening fonts (goal: 50 ms or less).
#include "foundation/HCharInfo.h"
#include "foundation/HFontInfo.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/ScaledFont.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using qn::fonts::FontCatalogue;

namespace {

// The folder registered by the start-up benchmarks: the product fonts when
// they are built, else the test fixture.
fs::path fontFolder() {
    fs::path product = fs::path(QN_BUILD_DATA_DIR) / "fonts";
    std::error_code ec;
    if (fs::exists(product / "ZUZuvodurEzo-Regular.otf", ec)) return product;
    return fs::path(QN_SOURCE_DIR) / "tests" / "data" / "fonts";
}

// First use of the catalogue in this process: fontconfig set-up, the product
// folder, the index of installed fonts; then four fonts opened and measured.
void BM_CatalogueStartUpAndFirstFonts(benchmark::State& state) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto& cat = FontCatalogue::instance();
        for (const char* name : {"Times New Roman", "Symbol", "DejaVu Sans", "ZUZuvodurEzo"}) {
            auto& f = qn::fonts::scaledFont(cat.findFamily(name), 0, 12);
            benchmark::DoNotOptimize(f.byteMetrics('x'));
        }
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_CatalogueStartUpAndFirstFonts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Registering a folder of fonts (a fresh copy each time, so each one is new
// to fontconfig) and opening and measuring three fonts afterwards.
void BM_RegisterFolderAndOpenFonts(benchmark::State& state) {
    fs::path source = fontFolder();
    fs::path base = fs::temp_directory_path() / ("qn-bench-fonts-" + std::to_string(getpid()));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::path folder = base / std::to_string(n++);
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().extension() == ".otf" || entry.path().extension() == ".ttf")
                fs::copy_file(entry.path(), folder / entry.path().filename());
        qn::fonts::clearScaledFontCache();
        state.ResumeTiming();
        FontCatalogue::instance().registerFontFolder(folder);
        for (const char* name : {"ZUZuvodurEzo", "QN Fixture Sans", "Liberation Serif"}) {
            auto& f = qn::fonts::scaledFont(FontCatalogue::instance().findFamily(name), 0, 12);
            benchmark::DoNotOptimize(f.byteMetrics('x'));
        }
    }
    fs::remove_all(base);
}
BENCHMARK(BM_RegisterFolderAndOpenFonts)->Iterations(10)->Unit(benchmark::kMillisecond);

// The font layer's own cached look-up: one glyph's metrics of an opened font.
void BM_CachedGlyphMetrics(benchmark::State& state) {
    short family = FontCatalogue::instance().findFamily("Liberation Serif");
    unsigned c = 0;
    for (auto _ : state) {
        auto& f = qn::fonts::scaledFont(family, 0, 12);
        benchmark::DoNotOptimize(f.byteMetrics(uint8_t(32 + (c++ & 63))).advance);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedGlyphMetrics);

// The same through the metrics objects the layout uses: apply the font to the
// port, measure one character, put the port back.
void BM_CachedCharInfo(benchmark::State& state) {
    HCharInfo info;
    info.name = "Times New Roman";
    info.size = 12;
    unsigned c = 0;
    for (auto _ : state) {
        info.code = uint16_t(32 + (c++ & 63));
        info.get_char_info();
        benchmark::DoNotOptimize(info.width);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedCharInfo);

void BM_CachedFontInfo(benchmark::State& state) {
    HFontInfo info;
    info.name = "DejaVu Sans";
    info.size = 10;
    for (auto _ : state) {
        info.get_font_info();
        benchmark::DoNotOptimize(info.ascent);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedFontInfo);

} // namespace

BENCHMARK_MAIN();

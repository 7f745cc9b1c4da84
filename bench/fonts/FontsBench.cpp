// Speed of the product fonts: cached glyph-metric look-ups, and the start-up
// cost of registering the generated fonts and opening each of them (measured
// in child processes, since registration happens once per process).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/ScaledFont.h"

// Measures glyph-metric look-ups in this process and font start-up in child processes. For the
// start-up part the program runs itself again with a mode argument, which main checks first: the
// child either opens the fonts or exits at once. In a normal run main stores the program's own
// path in g_self before the benchmarks start, since runChild needs it to spawn the child.
extern char** environ;

namespace {

const char* const kProductFonts[] = {"ZUZuvodurEzo", "QNCenturyOldGreek", "VIRuzer", "QNBinary", "QNNegate",
                                     "QNRelation",   "ZURizadide2",       "QNEtc",   "QNExtra",  "ZUZovuvoroV"};
std::string g_self;

// The font is fetched once, outside the loop, so only byteMetrics is timed.
// BM_ByteMetricsThroughFontCache also calls scaledFont for each look-up, and so shows what finding
// the font adds.
void BM_ByteMetricsCached(benchmark::State& state) {
    auto& cat = qn::fonts::FontCatalogue::instance();
    auto& font = qn::fonts::scaledFont(cat.findFamily("QNRelation"), 0, 12.0);
    // Asks for all 256 codes beforehand, so that first-time work on a glyph stays out of the loop.
    for (int c = 0; c < 256; ++c) font.byteMetrics(uint8_t(c));
    unsigned code = 33;
    double sum = 0;
    for (auto _ : state) {
        sum += font.byteMetrics(uint8_t(code)).advance;
        // Cycles through the 95 codes 33 to 127: after 127 comes 33 again.
        code = code == 127 ? 33 : code + 1;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ByteMetricsCached);

void BM_ByteMetricsThroughFontCache(benchmark::State& state) {
    auto& cat = qn::fonts::FontCatalogue::instance();
    auto fam = cat.findFamily("ZURizadide2");
    qn::fonts::scaledFont(fam, 0, 12.0).byteMetrics(33);
    unsigned code = 33;
    double sum = 0;
    for (auto _ : state) {
        sum += qn::fonts::scaledFont(fam, 0, 12.0).byteMetrics(uint8_t(code)).advance;
        code = code == 127 ? 33 : code + 1;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ByteMetricsThroughFontCache);

// Returns the raw wait status, not the exit code: 0 when the child exits with 0, and -1 when it
// could not be spawned.
int runChild(const char* mode) {
    char* argv[] = {const_cast<char*>(g_self.c_str()), const_cast<char*>(mode), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, g_self.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    // Waiting here makes the measured time cover the child's whole life, from spawn to exit.
    waitpid(pid, &status, 0);
    return status;
}

// A process that registers the product fonts and opens every one of them,
// against a process that does nothing: the difference is the start-up cost.
void BM_StartupRegisterAndOpenFonts(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(runChild("--child-startup"));
}
// Wall-clock time is the figure to read, since the CPU time reported is that of this process and
// leaves out the child's.
BENCHMARK(BM_StartupRegisterAndOpenFonts)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartupEmptyProcess(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(runChild("--child-empty"));
}
BENCHMARK(BM_StartupEmptyProcess)->Unit(benchmark::kMillisecond)->Iterations(10);

// Asking for one glyph's metrics makes each font really open. The sum becomes the exit code: 0
// when it is positive, 1 otherwise.
int childStartup() {
    auto& cat = qn::fonts::FontCatalogue::instance();
    double sum = 0;
    for (const char* name : kProductFonts)
        sum += qn::fonts::scaledFont(cat.findFamily(name), 0, 12.0).byteMetrics(65).advance;
    return sum > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // The child modes are handled before the benchmark library is initialised, so its set-up does
    // not count towards the start-up times.
    if (argc > 1 && std::strcmp(argv[1], "--child-startup") == 0) return childStartup();
    if (argc > 1 && std::strcmp(argv[1], "--child-empty") == 0) return 0;
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink adds no terminating zero, so the string is built from the returned length. If the
    // link can't be read, argv[0] is used instead.
    g_self = n > 0 ? std::string(buf, size_t(n)) : std::string(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

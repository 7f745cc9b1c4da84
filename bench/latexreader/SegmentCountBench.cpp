// Counting the math segments of a long LaTeX text: one pass over the text
// however many segments it holds, and the count stops at its largest value
// (65,535).  The text holds 70,000 "$a$" segments; the time per count should
// grow with the length of the text only, not with the square of the segments.

#include "MathMLConvert/readers/CMlLatex.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ManySegments(int n) {
    std::string text;
    text.reserve(size_t(n) * 3);
    for (int i = 0; i < n; ++i) text += "$a$";
    return text;
}

void BM_CountSegments(benchmark::State& state) {
    const std::string text = ManySegments(int(state.range(0)));
    CMlLatex reader{st_import_param{}};
    uint16_t count = 0;
    for (auto _ : state) {
        reader.GetNumOfMath(text, count, false);
        benchmark::DoNotOptimize(count);
    }
    state.counters["segments"] = count;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CountSegments)->RangeMultiplier(4)->Range(1000, 70000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();

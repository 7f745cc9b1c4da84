// Symbol and entity look-ups by name, by code and by LaTeX command.
#include "MathMLConvert/core/CMlEntities.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Gathers the keys for the timed look-ups by running the given field reader over each row of the
// symbol table, in table order. Rows whose field reads "?" are left out, while repeated keys stay
// in. The benchmarks below build their key lists before the timed loop, so scanning the table and
// copying strings are not measured. Each loop then asks for one key per iteration and goes round
// the list, which spreads the time over the whole table instead of one entry.
template <typename F>
std::vector<std::string> collect(F field) {
    std::vector<std::string> keys;
    for (int i = 0; i < CMlEntities::GetSymbolRowCount(); ++i) {
        const std::string key = field(CMlEntities::GetSymbolRow(i));
        if (key != "?") keys.push_back(key);
    }
    return keys;
}

// The loop reads keys[i] before it tests the index, so the list must hold at least one key.
void BM_SymbolByEntityName(benchmark::State& state) {
    const auto keys = collect([](const stsymbolrow& r) { return std::string(r.szEntity); });
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CMlEntities::GetSymbolId(std::string_view(keys[i])));
        // Wraps without a division: with three keys the index runs 0, 1, 2, 0.
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SymbolByEntityName);

void BM_SymbolByCode(benchmark::State& state) {
    std::vector<uint32_t> codes;
    // Rows with code 0 are skipped, so the loop below only looks up nonzero codes.
    for (int i = 0; i < CMlEntities::GetSymbolRowCount(); ++i)
        if (CMlEntities::GetSymbolRow(i).ulCode) codes.push_back(CMlEntities::GetSymbolRow(i).ulCode);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CMlEntities::GetSymbolId(codes[i]));
        if (++i == codes.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SymbolByCode);

void BM_SymbolByLatexCommand(benchmark::State& state) {
    const auto keys = collect([](const stsymbolrow& r) { return std::string(r.szLatex); });
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CMlEntities::GetSymbolIdByLatex(keys[i]));
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SymbolByLatexCommand);

void BM_EntityByName(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < CMlEntities::GetEntityNameCount(); ++i)
        names.emplace_back(CMlEntities::GetEntityName(i).szName);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CMlEntities::FindEntityName(names[i]));
        if (++i == names.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntityByName);

void BM_EntityByCode(benchmark::State& state) {
    std::vector<uint32_t> codes;
    // Unlike the symbol codes above, these are taken unfiltered, repeats and zeros included.
    for (int i = 0; i < CMlEntities::GetEntityNameCount(); ++i) codes.push_back(CMlEntities::GetEntityName(i).ulCode);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CMlEntities::FindEntityNameByCode(codes[i]));
        if (++i == codes.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntityByCode);

} // namespace

BENCHMARK_MAIN();

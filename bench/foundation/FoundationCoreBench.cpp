// Speed of the building blocks the QNF writer and reader lean on: printf-style
// appending to HString, the red-black tree, and Mac Roman <-> Unicode.
#include "foundation/HString.h"
#include "foundation/RBTree.h"
#include "foundation/TextConvert.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Times string appending, the red-black tree, Mac Roman conversion and number formatting
// separately, on input made in memory. The string and tree benchmarks take their size from Arg and
// report items per second as iterations times that size, while the conversion reports bytes. Each
// string iteration starts from an empty HString, so the cost of growing it is included.
void BM_HStringCatFormatted(benchmark::State& state) {
    for (auto _ : state) {
        HString s;
        for (int i = 0; i < state.range(0); ++i) s.cat("\\C(%d,%s)", i, "x");
        benchmark::DoNotOptimize(s.length());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HStringCatFormatted)->Arg(1000)->Arg(10000);

void BM_HStringCatChar(benchmark::State& state) {
    for (auto _ : state) {
        HString s;
        // The sum 'a' + i % 26 is an int; the cast back to char selects the single-character cat.
        for (int i = 0; i < state.range(0); ++i) s.cat(static_cast<char>('a' + i % 26));
        benchmark::DoNotOptimize(s.length());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HStringCatChar)->Arg(10000);

// Gives -1, 0 or 1 instead of a difference, which might not fit in a short: 65536 - 0 narrowed to
// 16 bits would be 0 and look like a match, and the larger run has keys up to 99999.
short compareInts(const void* key, const void* payload) {
    int a = *static_cast<const int*>(key);
    int b = *static_cast<const int*>(payload);
    return static_cast<short>((a > b) - (a < b));
}

void BM_RBTreeInsertDelete(benchmark::State& state) {
    std::vector<int> values(static_cast<std::size_t>(state.range(0)));
    std::iota(values.begin(), values.end(), 0);
    // The fixed seed repeats the same insertion order on each run, and shuffling avoids feeding
    // the tree sorted keys.
    std::shuffle(values.begin(), values.end(), std::mt19937(1));
    for (auto _ : state) {
        rb_tree_t* head = rb_make_node();
        // The tree is given the addresses of the vector's elements, so values must not be resized
        // while the tree is in use.
        for (int& v : values) rb_insert(head, &v, compareInts);
        for (int& v : values) benchmark::DoNotOptimize(rb_search(head, &v, compareInts));
        for (int& v : values) rb_delete(head, &v, compareInts, nullptr);
        rb_dispose(head, nullptr);
    }
    // One item stands for a key's whole round: insert, search and delete.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RBTreeInsertDelete)->Arg(1000)->Arg(100000);

void BM_MacRomanRoundTrip(benchmark::State& state) {
    std::string text;
    // Cycles through the 224 codes 32 to 255, so both ASCII and the upper half of Mac Roman are
    // converted; 4096 characters make 18 full cycles and 64 more.
    for (int i = 0; i < 4096; ++i) text += static_cast<char>(32 + i % 224);
    for (auto _ : state) {
        std::string utf8 = qn::macRomanToUtf8(text);
        benchmark::DoNotOptimize(qn::utf8ToMacRoman(utf8));
    }
    // Counts the Mac Roman length, not the UTF-8 length, and counts it once for the two
    // conversions.
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_MacRomanRoundTrip);

void BM_Float2Str(benchmark::State& state) {
    char out[64];
    float v = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(float2str(v, 4, out, false));
        v += 0.37f;
    }
}
BENCHMARK(BM_Float2Str);

} // namespace

BENCHMARK_MAIN();

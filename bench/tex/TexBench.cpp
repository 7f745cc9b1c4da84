// The TeX dialect: parsing a formula of about 200 tokens, and writing an
// equation of about 200 nodes.
#include <benchmark/benchmark.h>

#include <string>

#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "tex/TexImport.h"
#include "tex/TexWriter.h"

namespace {

// About 200 tokens: sums, fractions, roots, scripts, fences and a matrix.
std::string formula() {
    std::string piece = "\\sum_{i=1}^{n} {a_i^2 \\over b+1} + \\sqrt{x+y} - \\left( {c \\over d} \\right) ";
    std::string text = "$$";
    // Four copies of the piece inside one display formula; the matrix comes once, after them.
    for (int i = 0; i < 4; ++i) text += piece;
    text += "\\pmatrix{a&b\\cr c&d}$$";
    return text;
}

void BM_ParseFormula(benchmark::State& state) {
    const std::string text = formula();
    for (auto _ : state) {
        CEq* tree = nullptr;
        if (!tex_to_eq(text, &tree)) state.SkipWithError("parse failed");
        // The tree is deleted inside the loop, so the time per parse includes freeing it.
        eq_delete_list(tree);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseFormula);

// Counts the node itself, its descendants and the accents on characters, but not the node's own
// siblings. A character with two accents counts as 3. Accent information is read only from EQ_CHAR
// nodes.
long count(CEq* n) {
    long c = 1;
    for (CEq* k = n->m_Child; k; k = k->m_Next) c += count(k);
    for (CEq* a = n->m_Type == EQ_CHAR ? n->GetAccentInfo().m_First : nullptr; a; a = a->m_NextAccent) ++c;
    return c;
}

void BM_WriteEquation(benchmark::State& state) {
    CEq* tree = nullptr;
    // Parsing and counting are done before the loop, so only ExportTex and the release of its
    // result are timed.
    tex_to_eq(formula(), &tree);
    CEqn eqn;
    eqn.SetContent(tree, 0);
    long nodes = count(eqn.m_Root);
    for (auto _ : state) {
        auto text = ExportTex(&eqn, eqn.m_Root, false);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_WriteEquation);

} // namespace

BENCHMARK_MAIN();

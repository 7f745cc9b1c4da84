// Import of a 200-record MTEF 5 equation through the facade, bare and in
// MathType's text form.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/mathtype/MlMathType.h"
#include "tests/mathtype/MtefBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 201 records: a line, 18 groups of 11 records (x, =, a fraction of two
// one-character slots, +) and the two ENDs.
mtefgen::Bytes Equation() {
    mtefgen::Mtef5 m;
    m.Header().Line();
    for (int i = 0; i < 18; ++i) {
        m.Var("x").Char(mtefgen::kText, '=');
        m.Tmpl(11, 0).Slot('a').Line().Char(mtefgen::kNumber, '2').End().End();
        m.Char(mtefgen::kText, '+');
    }
    m.End().End();
    return m.Data();
}

void Import(benchmark::State& state, const mtefgen::Bytes& bytes) {
    CMlInstallMathTypeReader();
    st_import_param param;
    param.szDTDPath.clear();
    std::string out;
    for (auto _ : state) {
        out.clear();
        if (!ImportFromMathType(bytes.data(), bytes.size(), out, param)) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MtefToQnf(benchmark::State& state) { Import(state, Equation()); }
BENCHMARK(BM_MtefToQnf);

void BM_TextFormToQnf(benchmark::State& state) {
    const std::string text = mtefgen::TextForm(Equation());
    Import(state, mtefgen::Bytes(text.begin(), text.end()));
}
BENCHMARK(BM_TextFormToQnf);

} // namespace

BENCHMARK_MAIN();

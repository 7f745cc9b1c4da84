// XML wrapper speed: parsing a MathML document of moderate size and
// serialising it back.
#include "foundation/CMlXMLDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times parsing generated MathML into a CMlXMLDocument and writing it back as text. The input is
// one row of powers of x, each followed by a plus sign, closed by an alpha so that the last plus
// has a right operand.
std::string mathml(int terms) {
    std::string s = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow>";
    for (int i = 0; i < terms; ++i) s += "<msup><mi>x</mi><mn>" + std::to_string(i) + "</mn></msup><mo>+</mo>";
    s += "<mi>&#x3b1;</mi></mrow></math>";
    return s;
}

void BM_ParseAndSerialise(benchmark::State& state) {
    std::string text = mathml(int(state.range(0)));
    for (auto _ : state) {
        // A fresh document each time, so its construction and destruction are measured too.
        CMlXMLDocument doc;
        benchmark::DoNotOptimize(doc.CreateByXML(text));
        benchmark::DoNotOptimize(doc.GetXML(0).size());
    }
    // Counts the input once, though each iteration both reads and writes it.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseAndSerialise)->Arg(10)->Arg(1000);

} // namespace

BENCHMARK_MAIN();

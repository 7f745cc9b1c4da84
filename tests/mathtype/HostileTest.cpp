// Damaged and hostile MTEF: every cut, flipped bytes and deep nesting end
// in a clean result or a clear error, never a read outside the data.
#include "tests/mathtype/MathTypeTestUtil.h"

#include <gtest/gtest.h>

using namespace mtefgen;

namespace {

// Imports the bytes; a failure must name an error of the MathType reader.
void ExpectClean(const Bytes& bytes, const std::string& what) {
    std::string out;
    const bool ok = ImportFromMathType(bytes.data(), bytes.size(), out, mttest::Param());
    if (ok) {
        EXPECT_NE(out.find("\\CONTENT"), std::string::npos) << what;
        return;
    }
    const int code = mttest::ErrorCode();
    EXPECT_TRUE(code == 1 || (code >= 13 && code <= 16)) << what << ": error " << code << " " << mttest::ErrorPlace();
}

} // namespace

TEST(MathTypeHostile, SamplesImport) {
    mttest::Install();
    EXPECT_EQ(mttest::Import(RichMtef5()).rfind("\\B{\\M(", 0), 0u) << mttest::Import(RichMtef5());
    EXPECT_EQ(mttest::Import(RichMtef3()).rfind("\\B{\\M(", 0), 0u) << mttest::Import(RichMtef3());
}

TEST(MathTypeHostile, TruncatedAtEveryByte) {
    mttest::Install();
    for (const Bytes& full : {RichMtef5(), RichMtef3(), Pict(RichMtef5(), false), Wmf(RichMtef3(), true)}) {
        for (size_t n = 0; n < full.size(); ++n)
            ExpectClean(Bytes(full.begin(), full.begin() + n), "cut at " + std::to_string(n));
    }
    // A cut inside a nested list is an error, not a shorter equation.
    const Bytes full = RichMtef5();
    const Bytes cut(full.begin(), full.begin() + full.size() / 2);
    EXPECT_EQ(mttest::Import(cut).rfind("ERR 15", 0), 0u);
}

TEST(MathTypeHostile, FlippedBytes) {
    mttest::Install();
    for (const Bytes& full : {RichMtef5(), RichMtef3()}) {
        for (size_t i = 0; i < full.size(); ++i)
            for (uint8_t mask : {0x01, 0x10, 0x80, 0xFF}) {
                Bytes damaged = full;
                damaged[i] ^= mask;
                ExpectClean(damaged, "byte " + std::to_string(i) + " ^ " + std::to_string(mask));
            }
    }
}

TEST(MathTypeHostile, DeepNesting) {
    mttest::Install();
    // Two bytes a level: lines in lines, templates in templates, piles in
    // piles, embellishment lists; both versions.
    Mtef5 lines;
    lines.Header();
    for (int i = 0; i < 50000; ++i) lines.Line();
    EXPECT_EQ(mttest::Import(lines.Data()), "ERR 15 CMlMathType nesting depth");
    Mtef5 templates;
    templates.Header();
    for (int i = 0; i < 20000; ++i) templates.Line().Tmpl(10, 0);
    EXPECT_EQ(mttest::Import(templates.Data()), "ERR 15 CMlMathType nesting depth");
    Mtef3 old;
    old.Header();
    for (int i = 0; i < 50000; ++i) old.Line().Pile(1, 1);
    EXPECT_EQ(mttest::Import(old.Data()), "ERR 15 CMlMathType nesting depth");
    // One character with a long list of embellishments, each built around
    // the ones before it.
    Mtef5 embellished;
    embellished.Header().Line().Char(kVariable, 'y', 1);
    for (int i = 0; i < 100000; ++i) embellished.Embell(5);
    embellished.End().End().End();
    EXPECT_EQ(mttest::Import(embellished.Data()), "ERR 15 CMlMathType nesting depth");
    Mtef3 oldEmbellished;
    oldEmbellished.Header().Line().Char(kVariable, 'y', 2);
    for (int i = 0; i < 100000; ++i) oldEmbellished.Embell(2);
    oldEmbellished.End().End().End();
    EXPECT_EQ(mttest::Import(oldEmbellished.Data()), "ERR 15 CMlMathType nesting depth");
    // Nesting inside the limit reads.
    Mtef5 fine;
    fine.Header();
    for (int i = 0; i < 20; ++i) fine.Line().Tmpl(10, 0);
    fine.Line().Var("x").End();
    for (int i = 0; i < 20; ++i) fine.Slot().End().End();
    fine.End();
    EXPECT_EQ(mttest::Import(fine.Data()).rfind("\\B{", 0), 0u) << mttest::Import(fine.Data());
}

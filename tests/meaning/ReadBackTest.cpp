// Our own writers read back through our own readers: a set of 45 everyday
// formulas (fractions, scripts, radicals, matrices, fences, accents, arrows,
// text), written as LaTeX, AsciiMath and spoken text and read again,
// gives the same equation, or the writer or reader says what it lost.
#include "MeaningUtil.h"
#include "tools/readback/ReadBack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Formulas() {
    std::ifstream in(std::string(QN_TEST_DATA_DIR) + "/meaning/readback45.tex");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

TEST(ReadBack, EveryWriterReadsBackOrSaysWhatItLost) {
    meaning::Install();
    const std::vector<std::string> formulas = Formulas();
    ASSERT_EQ(formulas.size(), 45u);
    for (const std::string& formula : formulas) {
        std::string qnf;
        ASSERT_TRUE(readback::ReadSource(formula, qnf)) << formula;
        for (int w : {readback::kLatex, readback::kAsciiMath, readback::kSpeech}) {
            const readback::Result r = readback::RoundTrip(qnf, w);
            EXPECT_NE(r.verdict, readback::kSilent)
                << readback::WriterName(w) << ": " << formula << "\n  text: " << r.text << "\n  was:  " << r.before
                << "\n  back: " << r.after;
        }
    }
}

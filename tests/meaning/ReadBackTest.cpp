// Our own writers read back through our own readers: a set of 45 everyday
// formulas (fractions, scripts, radicals, matrices, fences, accents, arrows,
// text), written as LaTeX, AsciiMath and spoken text and read again,
// gives the same equation, or the writer or reader says what it lost.
#include "MeaningUtil.h"
#include "tools/readback/ReadBack.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Formulas() {
    std::ifstream in(qntest::TestDataDir() + "/meaning/readback45.tex");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

TEST(ReadBack, EveryWriterReadsBackOrSaysWhatItLost) {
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

// The smallest formulas of the losses the MathML and LaTeX writers had:
// each reads back the same through our own MathML reader, or the LaTeX
// writer says what it could not carry.
TEST(ReadBack, SmallestLossesReadBackOrWarn) {
    const struct {
        const char* source; // LaTeX, or MathML when it starts with "<"
        int writer;
        readback::Verdict verdict;
    } cases[] = {
        // An accent over one letter is the accent again, not a decoration.
        {"\\hat{a}", readback::kMathML, readback::kFaithful},
        {"\\vec{v}+\\tilde{n}", readback::kMathML, readback::kFaithful},
        // A wide accent stays the decoration.
        {"\\widehat{xy}", readback::kMathML, readback::kFaithful},
        // Sans-serif and monospace letters keep their alphabet.
        {"<mi>&#x1d5a5;</mi>", readback::kMathML, readback::kFaithful},
        {"<mtext mathvariant=\"monospace\">hello</mtext>", readback::kMathML, readback::kFaithful},
        {"\\mathsf{ab}", readback::kMathML, readback::kFaithful},
        // A text with a blank.
        {"\\text{is even}", readback::kMathML, readback::kFaithful},
        // A sign from the text font and the same sign from the symbol font.
        {"x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}", readback::kMathML, readback::kFaithful},
        {"<mo>&#xB1;</mo><mi>&#x3C0;</mi><mo>&#xB7;</mo><mi>&#x221E;</mi>", readback::kLatex, readback::kFaithful},
        {"\\sin x+\\log_2 y", readback::kMathML, readback::kFaithful},
        // LaTeX has no Greek capital alpha of its own: said.
        {"<mi>&#913;</mi>", readback::kLatex, readback::kWarned},
        // Spoken alphabets, and characters that are symbols said as such.
        {"\\mathbb{R}+\\mathcal{F}+\\mathsf{x}", readback::kSpeech, readback::kFaithful},
        {"<mo>&#xB1;</mo><mi>&#x3A9;</mi><mi>&#x221E;</mi>", readback::kSpeech, readback::kFaithful},
        {"x\\wedge y", readback::kSpeech, readback::kFaithful},
        // AsciiMath: a typed asterisk, an ellipsis and a letter without a name.
        {"1*2", readback::kAsciiMath, readback::kFaithful},
        {"<mn>1</mn><mo>,</mo><mi>&#8230;</mi>", readback::kAsciiMath, readback::kFaithful},
        {"<mi>&#x3B6;</mi><mo>&#x2227;</mo><mi>y</mi>", readback::kAsciiMath, readback::kFaithful},
    };
    for (const auto& c : cases) {
        std::string qnf;
        ASSERT_TRUE(readback::ReadSource(c.source, qnf)) << c.source;
        const readback::Result r = readback::RoundTrip(qnf, c.writer);
        EXPECT_EQ(r.verdict, c.verdict) << readback::WriterName(c.writer) << ": " << c.source << "\n  text: " << r.text
                                        << "\n  was:  " << r.before << "\n  back: " << r.after
                                        << "\n  warn: " << r.warnings;
    }
}

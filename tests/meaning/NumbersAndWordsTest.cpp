// A number is one token and one spoken number however its digits are kept;
// a text is spoken as words.
#include "tests/meaning/MeaningUtil.h"

#include <gtest/gtest.h>

using namespace meaning;

namespace {

// The elements of the MathML between <mstyle> and </mstyle>.
std::string Tokens(const std::string& mathml) {
    const size_t open = mathml.find("<mstyle>");
    const size_t close = mathml.rfind("</mstyle>");
    if (open == std::string::npos || close == std::string::npos || close < open) return mathml;
    return mathml.substr(open + 8, close - open - 8);
}

std::string SpeechOf(const std::string& qnf, bool wholeNumbers) {
    st_export_param_mathspeech p;
    p.bCompact = 0;
    p.bReadWholeNumber = wholeNumbers ? 1 : 0;
    std::string out;
    return ExportToMathSpeech(qnf, out, p) ? out : Failure();
}

} // namespace

TEST(NumberTokens, OneNumberIsOneMnHoweverItIsKept) {
    struct Case {
        const char* name;
        std::string qnf;
        const char* tokens;
    } cases[] = {
        // As the editor saves a typed "x=12.5": the digits and the point in runs of their own.
        {"typed", qnftest::Doc("\\B{\\C(x)\\S(187)\\C(12)\\C(.)\\C(5)}"), "<mn>12.5</mn>"},
        {"styled", qnftest::Doc("\\B{\\C(x=)\\C[,,,6](12)\\C(.)\\C[,,,6](5)}"), "<mi>x</mi><mo>=</mo><mn>12.5</mn>"},
        {"point in the digits' run", qnftest::Doc("\\B{\\C[,,,6](12.)\\C[,,,6](5)}"), "<mn>12.5</mn>"},
        {"leading point", qnftest::Doc("\\B{\\C(=)\\C(.)\\C[,,,6](5)}"), "<mo>=</mo><mn>.5</mn>"},
        {"one run", qnftest::Doc("\\B{\\C(3.14)}"), "<mn>3.14</mn>"},
        {"LaTeX", QnfOfLatex("12.5"), "<mn>12.5</mn>"},
        {"LaTeX in a fraction", QnfOfLatex("\\frac{1.25}{2}"), "<mfrac><mn>1.25</mn><mn>2</mn></mfrac>"},
        // Not one number: a full stop after digits, a digit of another size.
        {"full stop", qnftest::Doc("\\B{\\C[,,,6](12)\\C(.)\\C(x)}"), "<mn>12</mn><mi>.</mi><mi>x</mi>"},
        {"sizes", qnftest::Doc("\\B{\\C(1)\\C[,,,,,,14](2)}"), "<mn>1</mn><mn mathsize"},
    };
    for (const Case& c : cases) {
        const std::string tokens = Tokens(MathMLOf(c.qnf));
        EXPECT_NE(tokens.find(c.tokens), std::string::npos) << c.name << ": " << tokens;
    }
}

TEST(NumberTokens, SpeechSaysADecimalNumberAndTextAsWords) {
    struct Case {
        std::string qnf;
        bool whole;
        const char* speech;
    } cases[] = {
        // Whole, a speech engine reads "3.14" as "three point one four".
        {qnftest::Doc("\\B{\\C(x=3.14)}"), true, "x equals 3.14"},
        {qnftest::Doc("\\B{\\C(x=3.14)}"), false, "x equals 3 point 1 4"},
        {qnftest::Doc("\\B{\\C[,,,6](3)\\C(.)\\C[,,,6](14)}"), false, "3 point 1 4"},
        {QnfOfLatex("12.5"), true, "12.5"},
        {QnfOfLatex("\\text{for all } x"), true, "for all x"},
        {qnftest::Doc("\\B{\\C[,,,7](if and only if)}"), true, "if and only if"},
    };
    for (const Case& c : cases) EXPECT_EQ(SpeechOf(c.qnf, c.whole), c.speech) << Content(c.qnf);
}

// The spoken reader reads both forms of a decimal number back as the number.
TEST(NumberTokens, SpokenNumbersReadBack) {
    for (const char* spoken : {"x equals 3.14", "x equals 3 point 1 4"}) {
        const std::string back = QnfOfSpeech(spoken);
        EXPECT_NE(Tokens(MathMLOf(back)).find("<mn>3.14</mn>"), std::string::npos)
            << spoken << " read as " << Content(back);
    }
    // "point" elsewhere is a word's letters.
    EXPECT_EQ(Content(QnfOfSpeech("x point")).find("\\C(.)"), std::string::npos);
}

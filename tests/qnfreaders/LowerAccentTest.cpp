// A mark under a box (a lower accent, alone or as the Upper Accent
// template's accent) keeps its box in every text format: Copy As MathML,
// LaTeX and AsciiMath write the box with the mark under it, and a mark a
// format has no form for is said while the box stays.  Each output is read
// back by our own reader and judged by the structure it gives.
#include "QnfReaderTestUtil.h"
#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "tests/QnfShape.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace {

st_import_param LowerAccentReadBack() {
    st_import_param p;
    p.iPlatform = 1;
    p.iVersion = 933;
    p.iMathIndex = 1;
    return p;
}

// The Latin letters of a shape, in order.
std::string LettersOfShape(const std::string& shape) {
    std::string out;
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == '{') { // a symbol or other character: "{S123}"
            i = shape.find('}', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (shape[i] == 'T' && i + 1 < shape.size() && std::isdigit(static_cast<unsigned char>(shape[i + 1]))) {
            while (i + 1 < shape.size() && shape[i + 1] != '(') ++i; // a template's kind
            continue;
        }
        if (std::islower(static_cast<unsigned char>(shape[i]))) out += shape[i];
    }
    return out;
}

class LowerAccent : public ::testing::Test {
protected:
    void SetUp() override {
        CMlInstallQnfReaders();
        CMlInstallMathMLReader();
        CMlInstallLatexReader();
        CMlInstallAsciiMathReader();
    }
};

TEST_F(LowerAccent, TheBoxUnderTheMarkIsWrittenInEveryFormat) {
    const struct {
        const char* content;
        bool mark; // the formats have a mark for the accent kind
    } contents[] = {
        {"\\B{\\C(a)\\T(49){\\B{\\C(k)}\\A(3,5)}\\C(b)}", true},
        {"\\B{\\C(a)\\A(3,5){\\C(k)}\\C(b)}", true},
        {"\\B{\\C(a)\\T(49){\\B{\\C(k)}\\A(3,2)}\\C(b)}", true},
        {"\\B{\\C(a)\\T(49){\\B{\\C(k)}\\A(3,99)}\\C(b)}", false},
    };
    const struct {
        const char* format;
        std::function<std::string(const std::string&)> write;
        std::function<bool(const std::string&, std::string&)> readBack;
    } formats[] = {
        {"MathML", [](const std::string& c) { return qnftest::ToMathML(c); },
         [](const std::string& t, std::string& qnf) { return ImportFromMathML(t, qnf, LowerAccentReadBack()); }},
        {"LaTeX", [](const std::string& c) { return "$" + qnftest::ToLatex(c) + "$"; },
         [](const std::string& t, std::string& qnf) {
             bool block = false;
             std::string tex;
             return ImportFromLatex(t, qnf, LowerAccentReadBack(), block, tex) && !block;
         }},
        {"AsciiMath", [](const std::string& c) { return qnftest::ToAsciiMath(c); },
         [](const std::string& t, std::string& qnf) { return ImportFromAsciiMath(t, qnf, LowerAccentReadBack()); }},
    };
    for (const auto& c : contents) {
        for (const auto& f : formats) {
            SCOPED_TRACE(std::string(f.format) + " of " + c.content);
            const std::string written = f.write(c.content);
            const std::string warnings = qnftest::Warnings();
            std::string qnf;
            ASSERT_TRUE(f.readBack(written, qnf)) << written;
            const std::string shape = qnfshape::EquationShape(qnf);
            // Every letter stays, in its place.
            EXPECT_EQ(LettersOfShape(shape), "akb") << written << "\n" << shape;
            if (c.mark) {
                // The k is the base of what stands under it.
                EXPECT_NE(shape.find("(k|"), std::string::npos) << written << "\n" << shape;
            } else {
                EXPECT_NE(warnings.find("ccent"), std::string::npos) << written << "\n" << warnings;
            }
        }
    }
}

} // namespace

// A text pasted into the editor stays one text in every export after the
// document is saved and opened again: its signs (+, =, −) are characters of
// the text, not math symbols between pieces of it, and its letters that
// the save writes by their number (č, ř) do not cut it into pieces either.
#include "tests/meaning/MeaningUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace meaning;

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

} // namespace

TEST(TextStaysText, OneTextInEveryExport) {
    const struct {
        const char* input; // LaTeX to paste, or MathML (starting with "<")
        const char* mathml; // the one text element of the MathML export
        const char* latex;  // the LaTeX export
        const char* asciimath;
    } cases[] = {
        {"\\text{a+b=c}", "<mtext>a+b=c</mtext>", "\\text{a+b=c}", "\"a+b=c\""},
        {"\\text{x = 5}", "<mtext>x&#xa0;=&#xa0;5</mtext>", "\\text{x = 5}", "\"x = 5\""},
        {"\\text{a − b}", "<mtext>a&#xa0;−&#xa0;b</mtext>", "\\text{a − b}", "\"a − b\""},
        {"\\text{Učitel}", "<mtext>Učitel</mtext>", "\\text{Učitel}", "\"Učitel\""},
        {"\\text{Dvořák}", "<mtext>Dvořák</mtext>", "\\text{Dvořák}", "\"Dvořák\""},
        {"\\text{50 \\% + 1}", "<mtext>50&#xa0;%&#xa0;+&#xa0;1</mtext>", "\\text{50 \\% + 1}", "\"50 % + 1\""},
        {"<mtext>+ 5 %</mtext>", "<mtext>+&#xa0;5&#xa0;%</mtext>", "\\text{+ 5 \\%}", "\"+ 5 %\""},
        {"<mtext>a &#x2212; b</mtext>", "<mtext>a&#xa0;−&#xa0;b</mtext>", "\\text{a − b}", "\"a − b\""},
        {"<mtext>U&#x10d;itel</mtext>", "<mtext>Učitel</mtext>", "\\text{Učitel}", "\"Učitel\""},
    };
    for (const auto& c : cases) {
        const std::string input = c.input;
        const std::string saved =
            SavedAsDocument(input[0] == '<' ? QnfOfMathML(Math(input)) : QnfOfLatex("\\[" + input + "\\]"));
        ASSERT_FALSE(saved.empty()) << c.input;
        SCOPED_TRACE(std::string(c.input) + "\n  saved " + Content(saved));
        const std::string mathml = MathMLOf(saved);
        EXPECT_EQ(Count(mathml, "<mtext"), 1u) << mathml;
        EXPECT_NE(mathml.find(c.mathml), std::string::npos) << mathml;
        EXPECT_EQ(Count(mathml, "<mo"), 0u) << mathml;
        std::string latex = LatexOf(saved, 1);
        latex.erase(0, latex.find_first_not_of("$\n"));
        latex.erase(latex.find_last_not_of("$\n") + 1);
        EXPECT_EQ(latex, c.latex);
        std::string asciimath = AsciiMathOf(saved);
        asciimath.erase(0, asciimath.find_first_not_of(' '));
        asciimath.erase(asciimath.find_last_not_of(' ') + 1);
        EXPECT_EQ(asciimath, c.asciimath);
    }
}

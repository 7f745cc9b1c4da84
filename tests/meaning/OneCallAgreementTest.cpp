// One conversion call (pasted LaTeX straight to an export) and the editor's
// path (the same paste loaded into a document, saved and reopened, then
// exported) give the same text: whatever the document's save keeps of an
// equation, it keeps of every construct a reader of LaTeX knows.
#include "tests/meaning/MeaningUtil.h"

#include <gtest/gtest.h>

using namespace meaning;

namespace {

// Formulas of the kinds other programs draw in their own screenshot tests:
// arrays with their column alignments and rules, matrices, cases, fractions
// of every style, roots, accents, fences, operators with limits, colours,
// text, spaces and strokes.  (AsciiMath is left out: the text of one call
// carries no style definitions, and its writer takes letters for text.)
const char* const kAgreementFormulas[] = {
    "\\left(\\begin{array}{|rl:c||}1&2&3\\\\\\hline 4&5&6\\\\ 7&8&9\\end{array}\\right)",
    "\\begin{array}{rcl}a&=&b+c\\\\d+e&=&f\\end{array}",
    "\\begin{array}{lr}x&10\\\\yy&2\\end{array}",
    "\\begin{array}{cc}a&b\\\\c&d\\end{array}",
    "\\begin{matrix}a&b\\\\c&d\\end{matrix}\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}",
    "\\begin{bmatrix}1&0\\\\0&1\\end{bmatrix}\\begin{vmatrix}a&b\\\\c&d\\end{vmatrix}",
    "f(x)=\\begin{cases}1&x\\ge0\\\\0&x<0\\end{cases}",
    "\\begin{aligned}a&=b\\\\c&=d+e\\end{aligned}",
    "\\dfrac{a}{b}\\frac{a}{b}\\tfrac{a}{b}\\;-\\dfrac12\\;1\\tfrac12\\;{1 \\atop 2}",
    "\\dbinom{a}{b}\\tbinom{a}{b}^{\\binom{a}{b}+17}",
    "\\sqrt{\\sqrt{\\sqrt{x}}}_{\\sqrt{\\sqrt{x}}}^{\\sqrt{\\sqrt{\\sqrt{x}}}}",
    "\\sqrt[3]{x}+\\sqrt[n]{1+x}",
    "a^{a^a_a}_{a^a_a}",
    "\\left( x^2 \\right) \\left\\{ x^{x^{x^{x^x}}} \\right.",
    "\\left\\langle a\\middle| b\\right\\rangle",
    "\\bigl(\\Bigl(\\biggl(\\Biggl(x\\Biggr)\\biggr)\\Bigr)\\bigr)",
    "\\lim_{x\\to\\infty}f(x)=\\max_{y}g(y)",
    "\\hat{a}\\tilde{b}\\bar{c}\\vec{d}\\dot{e}\\ddot{f}\\acute{g}",
    "\\widehat{abc}\\widetilde{def}\\overline{xy}\\underline{z}",
    "\\overbrace{a+b}^{n}\\underbrace{c+d}_{m}",
    "\\xrightarrow{f}\\xleftarrow[g]{h}",
    "\\mathbf{A}^2+\\mathbf{B}_3*\\mathcal{C}'",
    "\\boxed{F=ma}\\quad\\boxed{ax^2+bx+c=0}",
    "\\color{red}{x}+\\color{blue}{y}",
    "\\text{if } x>0 \\text{ and } y",
    "a\\,b\\:c\\;d\\quad e\\qquad f\\!g",
    "\\phantom{x}y\\hphantom{z}w",
    "\\cancel{x}+\\not= y",
    "x\\equiv y\\pmod{n}\\quad a\\bmod b",
    "{}_nC_k\\quad T^{\\mu}{}_{\\nu}",
    "\\stackrel{!}{=}\\overset{a}{b}\\underset{c}{d}",
};

} // namespace

TEST(OneCallAgreement, TheEditorPathGivesWhatOneCallGives) {
    for (const char* latex : kAgreementFormulas) {
        const std::string qnf = QnfOfLatex(std::string("\\[") + latex + "\\]");
        ASSERT_EQ(qnf.rfind("ERR", 0), std::string::npos) << latex << ": " << qnf;
        const std::string saved = SavedAsDocument(qnf);
        ASSERT_FALSE(saved.empty()) << latex;
        EXPECT_EQ(MathMLOf(saved), MathMLOf(qnf)) << latex << "\n  read  " << Content(qnf) << "\n  saved "
                                                 << Content(saved);
        EXPECT_EQ(LatexOf(saved, 1), LatexOf(qnf, 1)) << latex;
        EXPECT_EQ(LatexOf(saved, 4), LatexOf(qnf, 4)) << latex;
    }
}

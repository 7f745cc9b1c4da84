// Templates written with empty slots, as the LaTeX exports write a template
// the user left unfilled, are read as those templates: a root with an empty
// index, an empty operator with limits, an arrow with an empty label under
// it; mathrsfs's script letters are the script alphabet; a function's
// name set bold stays the name, apart from bold letters that spell it.
#include "LatexTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(LatexReadAsMeant, TemplatesWithEmptySlotsAreThoseTemplates) {
    ltxtest::Install();
    const struct {
        const char* latex;
        const char* read; // a part of the content read
    } cases[] = {
        // An index given, if empty: the n-th root (12), not the square root (11).
        {"$\\sqrt[]{x}$", "(12, 0){\\B{\\C(x)}\\B{}"},
        {"$a\\sqrt[ ]{}b$", "\\C(a)\\T[,,,,,,,,0,](12, 0){\\B{}\\B{}"},
        {"$\\sqrt{}$", "(11, 0){\\B{}\\V"},
        {"$\\sqrt{x}$", "(11, 0){\\B{\\C(x)}\\V"},
        // An empty operator with limits: limits under and over a slot (21,
        // 22, 23), not scripts before what follows.
        {"$\\mathop{}\\limits^{}_{}$", "](21){\\B{}\\B{}\\B{}}"},
        {"$a\\mathop{}\\limits_{}\\limits^{}b$", "\\C(a)\\T[,,,,,,,,0,](21){\\B{}\\B{}\\B{}}\\C(b)"},
        {"$a\\mathop{}\\limits_{}b$", "\\C(a)\\T[,,,,,,,,0,](22){\\B{}\\B{}}\\C(b)"},
        {"$a\\mathop{}\\limits^{}b$", "\\C(a)\\T[,,,,,,,,0,](23){\\B{}\\B{}}\\C(b)"},
        {"$\\mathop{}\\limits^{a}_{b}x$", "](21){\\B{}\\B{\\C(b)}\\B{\\C(a)}}\\C(x)"},
        // Scripts on an empty group without \limits stay scripts before what follows.
        {"$\\mathop{}^{a}_{b}x$", "](18){\\B{\\C(b)}\\B{\\C(a)}}\\C(x)"},
        {"${}^{a}_{b}x$", "](18){\\B{\\C(b)}\\B{\\C(a)}}\\C(x)"},
        // An operator slot left empty, written in a size of its own, with
        // scripts: the scripts stand before what follows, as on an empty
        // group, not on the item before.
        {"$a\\mathop{\\text{\\Large $$}}\\nolimits_{}^{}b$", "\\C(a)\\T[,,,,,,,,0,](18){\\B{}\\B{}}\\C(b)"},
        {"$a\\mathop{\\text{\\Large $$}}\\nolimits_{x}b$", "\\C(a)\\T[,,,,,,,,0,](19){\\B{\\C(x)}}\\C(b)"},
        {"$a\\mathop{\\text{\\Large $$}}\\nolimits^{y}b$", "\\C(a)\\T[,,,,,,,,0,](20){\\B{\\C(y)}}\\C(b)"},
        // An empty label under an arrow: both labels (40); without the
        // brackets the label over it only (42).
        {"$a\\xrightarrow[]{}b$", "\\C(a)\\T[,,,,,,,,0,](40){\\B{}\\B{}\\V"},
        {"$\\xrightarrow[]{a}$", "](40){\\B{}\\B{\\C(a)}\\V"},
        {"$\\xrightarrow{a}$", "](42){\\B{\\C(a)}\\V"},
        {"$\\xrightarrow[b]{}$", "](41){\\B{\\C(b)}\\V"},
        // mathrsfs's script letters.
        {"$\\mathscr{F}+\\mathscr{L}$", "\\C[,,,34,,,,1,,1](F)"},
    };
    for (const auto& c : cases) {
        const std::string read = ltxtest::Import(c.latex);
        EXPECT_NE(read.find(c.read), std::string::npos) << c.latex << "\n  " << read;
        EXPECT_EQ(ltxtest::Warnings(), "") << c.latex;
    }
    EXPECT_EQ(ltxtest::Import("$\\mathscr{F}$"), ltxtest::Import("$\\mathcal{F}$"));
}

// A function's name inside \boldsymbol or \mathbf is the name, bold, in
// every export (as the web's readers read it), not its letters; bold letters
// that spell a name stay letters.
TEST(LatexReadAsMeant, ABoldFunctionNameIsTheName) {
    ltxtest::Install();
    const struct {
        const char* latex;
        const char* mathml; // a part of the MathML export
        const char* written; // a part of the LaTeX export
    } cases[] = {
        {"$\\boldsymbol{\\log x}$", "<mi mathvariant=\"bold\">log</mi>", "\\operatorname{\\mathbf{log}}"},
        {"$\\mathbf{\\log} x$", "<mi mathvariant=\"bold\">log</mi><mi>x</mi>", "\\operatorname{\\mathbf{log}}x"},
        {"$\\mathbf{\\sin}\\theta$", "<mi mathvariant=\"bold\">sin</mi>", "\\operatorname{\\mathbf{sin}}"},
        {"$\\mathbf{log} x$", "<mi mathvariant=\"bold\">l</mi><mi mathvariant=\"bold\">o</mi>", "\\mathbf{log}x"},
    };
    for (const auto& c : cases) {
        std::string qnf, tex, mathml, latex;
        bool block = false;
        ASSERT_TRUE(ImportFromLatex(c.latex, qnf, ltxtest::Param(), block, tex)) << c.latex;
        st_export_param mp;
        mp.bXhtmlPage = 0;
        mp.bPretty = 0;
        mp.bCompact = 1;
        mp.bWarningComment = 0;
        ASSERT_TRUE(ExportToMathML(qnf, mathml, mp, "", "", "")) << c.latex;
        st_export_param_ltx lp;
        lp.bCompact = 1;
        lp.iDialect = 4;
        lp.bWarningComment = 0;
        lp.bDocument = 0;
        ASSERT_TRUE(ExportToLatex(qnf, latex, lp, "", "", "")) << c.latex;
        EXPECT_NE(mathml.find(c.mathml), std::string::npos) << c.latex << "\n  " << mathml;
        EXPECT_NE(latex.find(c.written), std::string::npos) << c.latex << "\n  " << latex;
    }
}

} // namespace

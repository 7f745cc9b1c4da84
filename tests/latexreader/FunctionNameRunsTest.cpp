// Function names inside longer runs of letters ("sinx", "ln(1", "asinx"),
// whether one run or one run a letter, are written as the editor shows
// them: the name upright as one operator, the other letters as they are.
// A run whose style is given (a variable, text) keeps its letters.
#include "LatexTestUtil.h"

#include <gtest/gtest.h>

namespace {

std::string Latex(const std::string& qnf) {
    st_export_param_ltx p;
    p.bCompact = 1;
    p.iDialect = 4; // the bare formula
    p.bWarningComment = 0;
    p.bDocument = 0;
    std::string out;
    if (!ExportToLatex(qnf, out, p, "", "", "")) return "EXPORT FAILED";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string MathML(const std::string& qnf) {
    st_export_param p;
    p.bXhtmlPage = 0;
    p.bPretty = 0;
    p.bCompact = 1;
    p.bWarningComment = 0;
    std::string out;
    if (!ExportToMathML(qnf, out, p, "", "", "")) return "EXPORT FAILED";
    const size_t open = out.find("<mstyle>");
    const size_t close = out.rfind("</mstyle>");
    if (open == std::string::npos || close == std::string::npos) return out;
    return out.substr(open + 8, close - open - 8);
}

struct Row {
    const char* qnf; // the content of the equation's box
    const char* latex; // nullptr: not checked
    const char* mathml;
};

} // namespace

TEST(FunctionNameRuns, NamesInsideRunsAreWrittenAsTheEditorShowsThem) {
    ltxtest::Install();
    const Row rows[] = {
        // One run.
        {"\\C(sinx)", "\\sin x", "<mi>sin</mi><mi>x</mi>"},
        {"\\C(asinx)", "a\\sin x", "<mi>a</mi><mi>sin</mi><mi>x</mi>"},
        {"\\C(ln\\(1)", "\\ln(1", "<mi>ln</mi><mo stretchy=\"false\">(</mo><mn>1</mn>"},
        {"\\C(cosec)", "\\operatorname{cosec}", "<mi>cosec</mi>"},
        {"\\C(sin)", "\\sin", "<mi>sin</mi>"},
        // One run a letter, as the LaTeX import and the editor write letters.
        {"\\C(s)\\C(i)\\C(n)\\C(x)", "\\sin x", "<mi>sin</mi><mi>x</mi>"},
        {"\\C(l)\\C(n)\\C(\\()\\C(1)", "\\ln(1", "<mi>ln</mi><mo stretchy=\"false\">(</mo><mn>1</mn>"},
        {"\\C(x)\\C(m)\\C(a)\\C(x)", "x\\max", "<mi>x</mi><mi>max</mi>"},
        // No function name: the letters stay italic letters.
        {"\\C(xyz)", "xyz", "<mi>x</mi><mi>y</mi><mi>z</mi>"},
        {"\\C(s)\\C(i)", "si", "<mi>s</mi><mi>i</mi>"},
        // A run whose style is given keeps its letters: a variable style, text.
        // Variables holding a name say they are italic, which a reader that
        // styles plain letters as typed ones would not find a name in.
        {"\\C[,,,2,,,,4,,](sinx)", "\\mathit{sinx}",
         "<mi mathvariant=\"italic\">s</mi><mi mathvariant=\"italic\">i</mi><mi mathvariant=\"italic\">n</mi>"
         "<mi mathvariant=\"italic\">x</mi>"},
        {"\\C[,,,2,,,,4,,](xy)", "xy", "<mi>x</mi><mi>y</mi>"},
        {"\\C[,,,7,,,,0,,1](sin x)", "\\text{sin x}", "<mtext>sin&#xa0;x</mtext>"},
        // A function name that takes a script is the script's base, as in
        // the run the editor saves ("\\C(sin)").
        {"\\C(s)\\C(i)\\C(n)\\T(17){\\B{\\C(2)}}", "\\sin^{2}", "<msup><mi>sin</mi><mn>2</mn></msup>"},
        {"\\C(x)\\C(y)\\T(17){\\B{\\C(2)}}", "x{y}^{2}", "<mi>x</mi><msup><mi>y</mi><mn>2</mn></msup>"},
    };
    for (const Row& row : rows) {
        const std::string qnf = ltxtest::Document(row.qnf);
        if (row.latex) {
            EXPECT_EQ(Latex(qnf), row.latex) << row.qnf;
        }
        EXPECT_EQ(MathML(qnf), row.mathml) << row.qnf;
    }
}

TEST(FunctionNameRuns, PlainLettersOfLatexComeBackAsFunctionNames) {
    ltxtest::Install();
    // LaTeX in, LaTeX out through the editor's QNF.
    const std::pair<const char*, const char*> rows[] = {
        {"sinx", "\\sin x"},
        {"\\ln(1+x)", "\\ln(1+x)"},
        {"ln(1+x)", "\\ln(1+x)"},
        {"a\\,logb", "a\\,\\log b"},
        {"\\sin^{2}\\theta", "\\sin^{2}\\theta"},
        {"\\log_{2}x", "\\log_{2}x"},
    };
    for (const auto& [in, expected] : rows) {
        std::string qnf, tex;
        bool block = false;
        ASSERT_TRUE(ImportFromLatex(in, qnf, ltxtest::Param(), block, tex)) << in;
        EXPECT_EQ(Latex(qnf), expected) << in;
    }
}

// Letters set italic ("\mathit") are variables: their record says so, and
// they come back as italic letters, never as a function's name; plain
// letters are styled as typed ones.  The text commands are text in their
// face: one run in the text style, bold or italic, written back with the
// same command; "\mathbf" stays bold upright letters.
TEST(FunctionNameRuns, ItalicLettersAndTextCommandsKeepWhatTheySay) {
    ltxtest::Install();
    const struct {
        const char* latex;
        const char* content; // the QNF content read
        const char* back;    // the LaTeX written of it
    } rows[] = {
        {"\\mathit{cost}", "\\B{\\C[,,,2,,,,,,1](c)\\C[,,,2,,,,,,1](o)\\C[,,,2,,,,,,1](s)\\C[,,,2,,,,,,1](t)}",
         "\\mathit{c}\\mathit{o}\\mathit{s}\\mathit{t}"},
        {"\\mathit{xy}", "\\B{\\C[,,,2,,,,,,1](x)\\C[,,,2,,,,,,1](y)}", "xy"},
        {"\\mathit{x2}", "\\B{\\C[,,,2,,,,,,1](x)\\C[,,,,,,,4,,1](2)}", nullptr},
        {"cost", "\\B{\\C(c)\\C(o)\\C(s)\\C(t)}", "\\cos t"},
        {"\\textbf{a b}x", "\\B{\\C[,,,7,,,,2,,1](a b)\\C(x)}", "\\textbf{a b}x"},
        {"\\textit{a b}x", "\\B{\\C[,,,7,,,,4,,1](a b)\\C(x)}", "\\textit{a b}x"},
        {"\\textrm{a b}x", "\\B{\\C[,,,7,,,,0,,1](a b)\\C(x)}", "\\text{a b}x"},
        {"\\mathbf{ab}", "\\B{\\C[,,,,,0,,2,,1](a)\\C[,,,,,0,,2,,1](b)}", "\\mathbf{a}\\mathbf{b}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.latex);
        std::string qnf, tex;
        bool block = false;
        ASSERT_TRUE(ImportFromLatex(row.latex, qnf, ltxtest::Param(), block, tex));
        EXPECT_EQ(ltxtest::Content(qnf), row.content);
        if (row.back) {
            EXPECT_EQ(Latex(qnf), row.back);
        }
    }
}

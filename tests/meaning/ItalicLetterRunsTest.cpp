// Letters set as variables keep their italics in the MathML export, also
// where they spell a function's name ("\mathit{max}", or m, a, x given the
// Variable style): each letter is an <mi> of its own, which renderers set
// italic, not one <mi>max</mi>, which they set upright and read as the name.
// A function's name (the Function style, "\max", letters the editor found to
// be a name) stays one <mi>.  Each formula goes the editor's way: pasted as
// LaTeX or typed, saved, opened again and copied as MathML; that MathML is
// pasted back, saved and copied again, and must come back the same, with the
// same style in the document.  MathJax's MathML input, where installed, must
// read the letters as italic variables and the name as a function's.
#include "tests/meaning/MeaningUtil.h"
#include "tests/meaning/PeerReaders.h"

#include "model/CEqn.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace meaning;

// A namespace of its own: the test files of the folder are built together.
namespace italicruns {

// The formula of a MathML export, inside the top equation's style.
std::string Body(const std::string& mathml) {
    const size_t open = mathml.find("<mstyle>");
    const size_t close = mathml.rfind("</mstyle>");
    if (open == std::string::npos || close == std::string::npos || close < open) return "NO BODY " + mathml;
    return mathml.substr(open + 8, close - open - 8);
}

// The identifiers MathJax reads, as mathjax_identifiers.js gives them.
std::string Italic(const std::string& letters) {
    std::string out;
    for (const char c : letters) out += std::string(out.empty() ? "" : " ") + c + ":italic:ORD";
    return out;
}
std::string ItalicMi(const std::string& letters) {
    std::string out;
    for (const char c : letters) out += "<mi mathvariant=\"italic\">" + std::string(1, c) + "</mi>";
    return out;
}

// Bold upright letters, each an <mi> of its own, and as MathJax reads them.
std::string BoldMi(const std::string& letters) {
    std::string out;
    for (const char c : letters) out += "<mi mathvariant=\"bold\">" + std::string(1, c) + "</mi>";
    return out;
}
std::string Bold(const std::string& letters) {
    std::string out;
    for (const char c : letters) out += std::string(out.empty() ? "" : " ") + c + ":bold:ORD";
    return out;
}

struct RunCase {
    std::string input;   // LaTeX to paste, or QNF content as typed (a backslash and a capital first)
    std::string mathml;  // the MathML export's formula
    std::string mathjax; // MathJax's identifiers
    std::string back;    // the document's content after the MathML is pasted back
};

// The document's row holding `content`, and runs of letters in the
// Variable and Function styles, as the editor saves them.
std::string Row(const std::string& content) { return "\\B[,,,,,,,,,1,]{" + content + "}"; }
std::string Var(const std::string& letters) { return "\\C[,,,2,,,,,,](" + letters + ")"; }
std::string Fn(const std::string& letters) { return "\\C[,,,1,,,,,,](" + letters + ")"; }
// Bold upright letters as the editor holds them pasted ("\\mathbf"), and a bold run.
std::string BoldLetters(const std::string& letters) { return "\\C[,,,,,0,,2,,](" + letters + ")"; }
std::string BoldRun(const std::string& text) { return "\\C[,,,,,,,2,,](" + text + ")"; }

std::vector<RunCase> Cases() {
    return {
        // Variables that spell a function's name: pasted, and typed in the Variable style.
        {"\\mathit{max}", ItalicMi("max"), Italic("max"), Row(Var("max"))},
        {"\\mathit{sin}x", ItalicMi("sin") + "<mi>x</mi>", Italic("sinx"), Row(Var("sin") + "\\C(x)")},
        {"\\mathit{log}", ItalicMi("log"), Italic("log"), Row(Var("log"))},
        {"\\mathit{lim}", ItalicMi("lim"), Italic("lim"), Row(Var("lim"))},
        {"\\mathit{det}A", ItalicMi("det") + "<mi>A</mi>", Italic("detA"), Row(Var("det") + "\\C(A)")},
        {"\\C[,,,2](max)", ItalicMi("max"), Italic("max"), Row(Var("max"))},
        {"\\C[,,,2](det)", ItalicMi("det"), Italic("det"), Row(Var("det"))},
        {"\\boldsymbol{max}",
         "<mi mathvariant=\"bold-italic\">m</mi><mi mathvariant=\"bold-italic\">a</mi>"
         "<mi mathvariant=\"bold-italic\">x</mi>",
         "m:bold-italic:ORD a:bold-italic:ORD x:bold-italic:ORD", Row("\\C[,,,,,,,6,,](max)")},
        // Variables that do not: a name among them ("cos") is marked; letters
        // holding none come back as typed letters, which are variables.
        {"\\mathit{cost}", ItalicMi("cost"), Italic("cost"), Row(Var("cost"))},
        {"\\mathit{ab}", "<mi>a</mi><mi>b</mi>", Italic("ab"), Row("\\C(ab)")},
        {"\\C[,,,2](ab)", "<mi>a</mi><mi>b</mi>", Italic("ab"), Row("\\C(ab)")},
        // Names: the function pasted, typed in the Function style, typed
        // letters in which the editor finds a name.  Text is text.
        {"\\max", "<mi>max</mi>", "max:normal:OP", Row(Fn("max"))},
        {"\\C[,,,1](max)", "<mi>max</mi>", "max:normal:OP", Row(Fn("max"))},
        {"\\C(max)", "<mi>max</mi>", "max:normal:OP", Row(Fn("max"))},
        {"\\operatorname{det}A", "<mi>det</mi><mi>A</mi>", "det:normal:OP A:italic:ORD", Row(Fn("det") + "\\C(A)")},
        {"\\text{max}", "<mtext>max</mtext>", "", Row("\\C[,,,7,,,,,,](max)")},
        // Mixed: variables beside the function, in a script, and bearing one.
        {"\\C[,,,2](max)\\C[,,,1](max)", ItalicMi("max") + "<mi>max</mi>", Italic("max") + " max:normal:OP",
         Row(Var("max") + Fn("max"))},
        {"\\max_x f+\\mathit{max}",
         "<munder><mi>max</mi><mi>x</mi></munder><mi>f</mi><mo>&#x2b;</mo>" + ItalicMi("max"),
         "max:normal:OP x:italic:ORD f:italic:ORD " + Italic("max"),
         Row("\\T[,,,,,,,,,](22){" + Row(Fn("max")) + Row("\\C(x)") + "}\\C(f)\\S(378)" + Var("max"))},
        {"x_{\\mathit{max}}", "<msub><mi>x</mi><mrow>" + ItalicMi("max") + "</mrow></msub>", Italic("xmax"),
         Row("\\C(x)\\T[,,,,,,,,,](16){" + Row(Var("max")) + "}")},
        {"\\mathit{max}_2", ItalicMi("ma") + "<msub>" + ItalicMi("x") + "<mn>2</mn></msub>", Italic("max") + " 2:normal:ORD",
         Row(Var("max") + "\\T[,,,,,,,,,](16){" + Row("\\C(2)") + "}")},
    };
}

std::vector<RunCase> BoldCases() {
    return {
        // Bold upright letters, each letter its own <mi>,
        // also where they spell a function's name: pasted ("\\mathbf"), set
        // Bold from the toolbar (a face and no style), in the bold vector style.
        {"\\mathbf{max}", BoldMi("max"), Bold("max"), Row(BoldLetters("max"))},
        {"\\mathbf{sin}x", BoldMi("sin") + "<mi>x</mi>", Bold("sin") + " x:italic:ORD",
         Row(BoldLetters("sin") + "\\C(x)")},
        {"\\mathbf{x}", BoldMi("x"), Bold("x"), Row(BoldLetters("x"))},
        {"\\mathbf{ab}", BoldMi("ab"), Bold("ab"), Row(BoldLetters("ab"))},
        {"\\C[,,,,,,,2,,](max)", BoldMi("max"), Bold("max"), Row(BoldLetters("max"))},
        {"\\C[,,,,,,,2,,](ab)", BoldMi("ab"), Bold("ab"), Row(BoldLetters("ab"))},
        {"\\C[,,,5](max)", BoldMi("max"), Bold("max"), Row(BoldLetters("max"))},
        // Bold italic letters, bold Greek letters, bold digits.
        {"\\boldsymbol{x}", "<mi mathvariant=\"bold-italic\">x</mi>", "x:bold-italic:ORD", Row("\\C[,,,,,,,6,,](x)")},
        {"\\boldsymbol{\\alpha}", "<mi mathvariant=\"bold-italic\">&#x3b1;</mi>", "\u03b1:bold-italic:ORD",
         Row("\\S[,,,,,,,2,,](57)")},
        {"\\mathbf{\\Gamma}", "<mi mathvariant=\"bold\">&#x393;</mi>", "\u0393:bold:ORD", Row("\\S[,,,,,,,2,,](14)")},
        {"\\mathbf{12}", "<mn mathvariant=\"bold\">12</mn>", "12:bold:ORD", Row(BoldRun("12"))},
        {"\\C[,,,,,,,2,,](2.5)", "<mn mathvariant=\"bold\">2.5</mn>", "2.5:bold:ORD",
         Row(BoldRun("2") + BoldRun(".") + BoldRun("5"))},
        {"\\mathbf{x2}", BoldMi("x") + "<mn mathvariant=\"bold\">2</mn>", "x:bold:ORD 2:bold:ORD",
         Row(BoldLetters("x") + BoldRun("2"))},
        // A name in the Function style set bold stays one name, bold.
        {"\\C[,,,1,,,,2,,](max)", "<mi mathvariant=\"bold\">max</mi>", "max:bold:ORD", Row("\\C[,,,1,,,,2,,](max)")},
    };
}

// Each case on the editor's path, and MathJax reading the exports.
// Runs a peer's script of this folder over the exported texts and gives its
// answer for each, by the text's index; fails when a line is not "index<TAB>
// answer" or when the script did not get through every text.
void PeerAnswers(const std::string& script, const std::string& modules, const std::vector<std::string>& exported,
                 std::vector<std::string>& answers) {
    std::string output;
    ASSERT_TRUE(qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/meaning/" + script, modules,
                                      qntest::JsonArray(exported), output))
        << output;
    ASSERT_NE(output.find("done\t" + std::to_string(exported.size())), std::string::npos) << output;
    answers.assign(exported.size(), "(no answer)");
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("done", 0) == 0) continue;
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const size_t k = std::stoul(line.substr(0, tab));
        ASSERT_LT(k, exported.size()) << line;
        answers[k] = line.substr(tab + 1);
    }
}

void CheckRuns(const std::vector<RunCase>& cases) {
    std::vector<std::string> exported;
    for (const RunCase& c : cases) {
        const bool typed = c.input.size() > 1 && c.input[0] == '\\' && c.input[1] >= 'A' && c.input[1] <= 'Z';
        const std::string pasted = typed ? qnftest::Doc("\\B{" + c.input + "}") : QnfOfLatex("\\[" + c.input + "\\]");
        // Saved, and opened again.
        const std::string reopened = SavedAsDocument(SavedAsDocument(pasted));
        ASSERT_FALSE(reopened.empty()) << c.input;
        const std::string mathml = MathMLOf(reopened);
        EXPECT_EQ(Body(mathml), c.mathml) << c.input << "\n  saved " << Content(reopened);
        // Pasted back: the same letters in the same style.
        const std::string back = SavedAsDocument(QnfOfMathML(mathml));
        EXPECT_EQ(Content(back), c.back) << c.input << "\n  " << mathml;
        EXPECT_EQ(Body(MathMLOf(back)), Body(mathml)) << c.input << "\n  back " << Content(back);
        exported.push_back(mathml);
    }

    const std::string modules = qntest::NodeModules();
    QN_NEED_PEERS(PeersInstalled(modules), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh)");
    std::vector<std::string> answers;
    ASSERT_NO_FATAL_FAILURE(PeerAnswers("mathjax_identifiers.js", modules, exported, answers));
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(answers[k], cases[k].mathjax) << cases[k].input << "\n  " << exported[k];
}

// Bold upright letters and bold digits in AsciiMath: "bb" on the letters
// (apart where a name would form among them) and on the number, which our
// reader and MathJax's read as bold letters and digits, not as bold text.
struct AsciiCase {
    std::string input; // as in RunCase
    std::string ascii; // the AsciiMath export
    std::string back;  // the document's content after it is pasted back
};

void CheckAsciiMath(const std::vector<AsciiCase>& cases) {
    for (const AsciiCase& c : cases) {
        const bool typed = c.input.size() > 1 && c.input[0] == '\\' && c.input[1] >= 'A' && c.input[1] <= 'Z';
        const std::string pasted = typed ? qnftest::Doc("\\B{" + c.input + "}") : QnfOfLatex("\\[" + c.input + "\\]");
        const std::string saved = SavedAsDocument(pasted);
        ASSERT_FALSE(saved.empty()) << c.input;
        const std::string ascii = AsciiMathOf(saved);
        EXPECT_EQ(ascii, c.ascii) << c.input << "\n  saved " << Content(saved);
        const std::string back = SavedAsDocument(QnfOfAsciiMath(ascii));
        EXPECT_EQ(Content(back), c.back) << c.input << "\n  " << ascii;
        EXPECT_EQ(AsciiMathOf(back), ascii) << c.input << "\n  back " << Content(back);
    }
}

// A name in the Function style set bold, through LaTeX and back: the bold
// name, which KaTeX draws as a bold operator.
struct LatexCase {
    std::string input; // QNF content as typed
    std::string latex; // the LaTeX export's formula
};

void CheckLatex(const std::vector<LatexCase>& cases) {
    std::vector<std::string> exported;
    for (const LatexCase& c : cases) {
        const std::string saved = SavedAsDocument(qnftest::Doc("\\B{" + c.input + "}"));
        ASSERT_FALSE(saved.empty()) << c.input;
        std::string latex = LatexOf(saved, 1);
        while (!latex.empty() && (latex.back() == '\n' || latex.back() == '$')) latex.pop_back();
        latex.erase(0, latex.find_first_not_of("$\n"));
        EXPECT_EQ(latex, c.latex) << c.input << "\n  saved " << Content(saved);
        // Pasted back: the same bold name (the font the reader names for it
        // is the function style's own), written the same.
        const std::string back = SavedAsDocument(QnfOfLatex("\\[" + latex + "\\]"));
        EXPECT_EQ(Body(MathMLOf(back)), Body(MathMLOf(saved))) << c.input << "\n  back " << Content(back);
        EXPECT_EQ(LatexOf(back, 1), LatexOf(saved, 1)) << c.input << "\n  back " << Content(back);
        exported.push_back(latex);
    }
    const std::string modules = qntest::NodeModules();
    QN_NEED_PEERS(PeersInstalled(modules), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh)");
    std::vector<std::string> answers;
    ASSERT_NO_FATAL_FAILURE(PeerAnswers("katex_operators.js", modules, exported, answers));
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(answers[k], "bold") << cases[k].input << "\n  " << exported[k];
}

} // namespace italicruns

using namespace italicruns;

TEST(ItalicLetterRuns, VariablesThatSpellANameStayItalicLetters) { CheckRuns(Cases()); }

// Bold letters (pasted "\\mathbf", set Bold from the toolbar, in the vector
// style), bold Greek letters and bold digits keep their bold through the
// MathML export and back, and MathJax reads them bold; a bold letter run
// that spells a name is letters, a bold name in the Function style one <mi>.
TEST(ItalicLetterRuns, BoldLettersKeepTheirBold) { CheckRuns(BoldCases()); }

// Bold upright letters, also where they spell a function's name, and bold
// digits go through AsciiMath and back as the same bold letters and digits.
TEST(ItalicLetterRuns, BoldLettersAndDigitsInAsciiMath) {
    CheckAsciiMath({
        {"\\mathbf{max}", " bb(m ax) ", Row(BoldLetters("max"))},
        {"\\mathbf{sin}x", " bb(s i n) x ", Row(BoldLetters("sin") + "\\C(x)")},
        {"\\mathbf{x}", " bb x ", Row(BoldLetters("x"))},
        {"\\mathbf{b}", " bb b ", Row(BoldLetters("b"))},
        {"\\mathbf{ab}", " bb(ab) ", Row(BoldLetters("ab"))},
        // The writer cuts the run where the name begins: the same letters.
        {"\\mathbf{cost}", " bb(c os) bb t ", Row(BoldLetters("cos") + BoldLetters("t"))},
        {"\\C[,,,,,,,2,,](max)", " bb(m ax) ", Row(BoldLetters("max"))},
        {"\\C[,,,5](max)", " bb(m ax) ", Row(BoldLetters("max"))},
        {"\\mathbf{12}x", " bb(12) x ", Row(BoldRun("12") + "\\C(x)")},
        {"\\C[,,,,,,,2,,](2.5)", " bb(2) bb(.) bb(5) ", Row(BoldRun("2") + BoldRun(".") + BoldRun("5"))},
        {"\\mathbf{x2}", " bb x bb(2) ", Row(BoldLetters("x") + BoldRun("2"))},
        // Bold text stays bold text.
        {"\\text{\\textbf{max}}", " bb\"max\" ", Row("\\C[,,,7,,,,2,,](max)")},
    });
}

// A name in the Function style set bold keeps its bold in LaTeX: an
// operator's name in bold, read back as the same bold name.
TEST(ItalicLetterRuns, BoldFunctionNamesInLatex) {
    CheckLatex({
        {"\\C[,,,1,,,,2,,](max)", "\\operatorname{\\mathbf{max}}"},
        {"\\C[,,,1,,,,2,,](sin)\\C(x)", "\\operatorname{\\mathbf{sin}}x"},
        {"\\C[,,,1,,,,2,,](tr)\\C(A)", "\\operatorname{\\mathbf{tr}}A"},
        // Bare before its scripts, as the plain name is.
        {"\\C[,,,1,,,,2,,](sin)\\T(17){\\B{\\C(2)}}\\C(x)", "\\operatorname{\\mathbf{sin}}^{2}x"},
    });
}

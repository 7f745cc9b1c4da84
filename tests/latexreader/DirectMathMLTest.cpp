// LaTeX straight to MathML (ConvertLatexToMathML) against the trip through
// QNF text (ImportFromLatex, then ExportToMathML of its QNF): the same
// result, the same MathML byte for byte, the same error and warnings, over
// every corpus the LaTeX tests read, the LaTeX inputs of the reader's tests
// (tests/data/latexreader/direct_mathml_inputs.tex) and cases made for the
// places where the two trees differ before the export's reading evens them.
#include "LatexTestUtil.h"

#include "MathMLConvert/readers/CMlLatexMathML.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ltxtest::Data;
using ltxtest::Lines;

struct DirectOutcome {
    bool ok = false;
    bool block = false;
    std::string text;
    std::string tex;
    int error = 0;
    std::string place;
    std::string warnings;
};

// The trip through QNF.  Warnings: the import's, then the export's.
DirectOutcome ViaQnf(const std::string& latex, const st_import_param& import, const st_export_param& param,
                     const std::string& creator, const std::string& qnfAnnotation, const std::string& texAnnotation) {
    DirectOutcome o;
    std::string qnf;
    o.ok = ImportFromLatex(latex, qnf, import, o.block, o.tex);
    std::string warnings = ltxtest::Warnings();
    if (o.ok && !o.block) {
        o.ok = ExportToMathML(qnf, o.text, param, creator, qnfAnnotation, texAnnotation);
        warnings += ltxtest::Warnings();
    }
    o.error = ltxtest::ErrorCode();
    o.place = ltxtest::ErrorPlace();
    o.warnings = warnings;
    return o;
}

DirectOutcome Direct(const std::string& latex, const st_import_param& import, const st_export_param& param,
                     const std::string& creator, const std::string& qnfAnnotation, const std::string& texAnnotation) {
    DirectOutcome o;
    o.ok = ConvertLatexToMathML(latex, o.text, import, param, creator, qnfAnnotation, texAnnotation, o.block, o.tex);
    o.error = ltxtest::ErrorCode();
    o.place = ltxtest::ErrorPlace();
    o.warnings = ltxtest::Warnings();
    return o;
}

st_export_param PlainParam() {
    st_export_param p;
    p.bXhtmlPage = 0;
    p.bPretty = 0;
    p.bWarningComment = 0;
    return p;
}

// Export options that change what the writer looks at.
std::vector<st_export_param> ParamVariants() {
    std::vector<st_export_param> variants;
    variants.push_back(PlainParam());
    st_export_param p = PlainParam();
    p.bPretty = 1;
    p.iNamespace = 1;
    p.bWarningComment = 1;
    variants.push_back(p);
    p = PlainParam();
    p.bXhtmlPage = 1;
    p.iNamespace = 2;
    p.bDisplayBlock = 1;
    p.bMinimizeAttr = 1;
    variants.push_back(p);
    return variants;
}

class DirectMathML : public ::testing::Test {
protected:
    void SetUp() override { ltxtest::Install(); }

    // Both ways over the texts, with each export variant and each target;
    // returns how many conversions went without QNF text.
    int ExpectSame(const std::vector<std::string>& texts, bool wrap) {
        int direct = 0;
        const st_import_param targets[] = {ltxtest::Param(), ltxtest::Param(0, 933), ltxtest::Param(1, 500)};
        for (const std::string& text : texts) {
            const std::string latex = wrap ? "\\[" + text + "\\]" : text;
            for (const st_import_param& import : targets) {
                for (const st_export_param& param : ParamVariants()) {
                    const DirectOutcome a = ViaQnf(latex, import, param, "", "", "");
                    const DirectOutcome b = Direct(latex, import, param, "", "", "");
                    direct += MlLatexLastConversionWasDirect() ? 1 : 0;
                    SCOPED_TRACE(latex + " on platform " + std::to_string(import.iPlatform) + " release " +
                                 std::to_string(import.iVersion));
                    EXPECT_EQ(a.ok, b.ok);
                    EXPECT_EQ(a.block, b.block);
                    if (a.block) {
                        EXPECT_EQ(a.tex, b.tex);
                    }
                    if (a.ok && !a.block) {
                        EXPECT_EQ(a.text, b.text);
                    }
                    if (!a.ok) {
                        EXPECT_EQ(a.error, b.error);
                        EXPECT_EQ(a.place, b.place);
                    }
                    EXPECT_EQ(a.warnings, b.warnings);
                }
            }
        }
        return direct;
    }
};

} // namespace

TEST_F(DirectMathML, OurCorpusGivesTheSameMathML) {
    const std::vector<std::string> corpus = Lines(Data("latexreader/corpus.tex"));
    ASSERT_GE(corpus.size(), 50u);
    // Every everyday formula goes without QNF text.
    EXPECT_EQ(ExpectSame(corpus, true), static_cast<int>(corpus.size() * 9));
}

TEST_F(DirectMathML, CorporaOfOthersGiveTheSameMathML) {
    for (const char* name : {"corpus/latex_katex_a11y.txt", "corpus/latex_sympy.txt", "meaning/readback45.tex"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> corpus = Lines(Data(name));
        ASSERT_GE(corpus.size(), 40u);
        ExpectSame(corpus, true);
    }
}

// The LaTeX the MathML corpora were turned into (tests/data/mathml/
// corpus_latex.txt): the bare formulas and the AMS-LaTeX documents, read
// back as a user pastes them.
TEST_F(DirectMathML, LatexWrittenFromTheMathMLCorporaGivesTheSameMathML) {
    std::ifstream in(Data("mathml/corpus_latex.txt"), std::ios::binary);
    ASSERT_TRUE(in);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Records: a header line "%% corpus line form length", then that many bytes.
    std::vector<std::string> bare, documents;
    for (size_t at = all.find("%% "); at != std::string::npos; at = all.find("\n%% ", at) + 1) {
        const size_t eol = all.find('\n', at);
        ASSERT_NE(eol, std::string::npos);
        std::istringstream header(all.substr(at + 3, eol - at - 3));
        std::string corpus, form;
        size_t line = 0, length = 0;
        header >> corpus >> line >> form >> length;
        ASSERT_LE(eol + 1 + length, all.size());
        if (form == "bare") bare.push_back(all.substr(eol + 1, length));
        if (form == "ams") documents.push_back(all.substr(eol + 1, length));
        at = eol + length;
        if (all.find("\n%% ", at) == std::string::npos) break;
    }
    ASSERT_GE(bare.size(), 100u);
    ASSERT_EQ(documents.size(), bare.size());
    ExpectSame(bare, true);
    ExpectSame(documents, false);
}

TEST_F(DirectMathML, TheReaderTestsInputsGiveTheSameResult) {
    const std::vector<std::string> inputs = Lines(Data("latexreader/direct_mathml_inputs.tex"));
    ASSERT_GE(inputs.size(), 100u);
    ExpectSame(inputs, false);
}

// The places where the LaTeX reader's tree and the export's differ before
// the export's reading evens them: runs cut by class and at function names,
// runs joined across a function name, scripts whose base is the last part
// of a group, nested boxes, left scripts, symbols the target lacks, colours,
// sizes, text, arrays and the constructs read from their own QNF.
TEST_F(DirectMathML, ConstructsWhoseTreesDifferGiveTheSameMathML) {
    const std::vector<std::string> cases = {
        "$\\mathrm{abc1}$",
        "$\\mathrm{sin}x + \\mathit{cos}\\,y$",
        "$s{in}x$",
        "$si{n}^{2}x$",
        "${ab}^2 + {{x}}_1 + {}^{14}_{6}C + {}_a b$",
        "$x^{y^{z^{w}}}_{i_{j_k}}$",
        "$\\sideset{_a^b}{_c^d}\\sum x$",
        "$f'(x) + g''^2_1 + h^{\\prime}$",
        "$\\color{red}{x^2} + \\textcolor{blue}{\\frac{a}{b}}$",
        "$\\large x \\small y \\Huge{z}$",
        "$\\text{if } x > 0 \\text{ é}$",
        "$\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}^T$",
        "$\\begin{array}{c|c} 1 & 2 \\\\ \\hline 3 & 4 \\end{array}$",
        "$\\begin{cases} x & x > 0 \\\\ -x & \\text{else} \\end{cases}$",
        "$\\left( \\frac{a}{b} \\right)^2 \\left. x \\right|_0^1$",
        "$\\sqrt[3]{x} \\overbrace{a+b}^{n} \\underset{x}{\\lim}$",
        "$\\not= \\not\\in \\phantom{x} \\hphantom{y}$",
        "$\\int\\!\\!\\int_D \\oint x \\, dx \\; dy \\quad dz$",
        "$\\mathbb{R}^n \\mathcal{L} \\mathfrak{g} \\boldsymbol{\\alpha}$",
        "$\\xrightarrow[below]{above} \\overset{!}{=}$",
        "$\\begin{aligned} a &= b \\\\ &= c \\end{aligned}$",
        "$\\unicodesymbol \\alpha^\\beta_\\gamma$",
        "$$\\eqalign{a &= b\\cr}$$",
        "$\\frac{}{}^{}_{}$",
        "$^2$",
        "$_1^2$",
        "$$",
        "",
        "no math here",
    };
    ExpectSame(cases, false);
}

// The conversion writes plain trees as the LaTeX reader built them: each
// case stands on one side of what makes a tree plain (a number or a letter
// before a script, function names alone, across runs and side by side,
// limits, large operators, integrals, fences, accents, braces, frames,
// matrices and their rules, spaces, symbols with and without their own
// face, text and alphabets, scripts on scripts, formatting), and must give
// what the trip through QNF gives.
TEST_F(DirectMathML, TreesWrittenAsTheyStandGiveTheSameMathML) {
    const std::vector<std::string> cases = {
        R"(90^\circ)", R"(2.5^2)", R"(10^{-3})", R"(x2^2)", R"(ab^2)", R"(2x^2)", R"(\alpha\beta^2)", R"(2\pi^2)",
        R"(\log\sin x)", R"(sinx)", R"(\sin^2 x)", R"(x\sin^2 y)", R"(\sin x^2)",
        R"(\lim_{x \to 0} \frac{\sin x}{x})", R"(\max_{i} a_i)", R"(\det A)", R"(\gcd(a,b))", R"(\sum_{i=1}^{n} i)",
        R"(\prod_p p)", R"(\int_0^1 x\,dx)", R"(\oint_C f)", R"(\iint_D g)", R"(\left( \frac{1}{2} \right)^2)",
        R"(\left. x \right|_0)", R"(\left[ x \right])", R"(x\,y\;z\quad w\!v \qquad u)", R"(e^{i\pi})",
        R"(\alpha^2_\beta)", R"(\Gamma(n))", R"(\infty^2)", R"(\sqrt{x})", R"(\sqrt[3]{y})", R"(\frac{a}{b}^2)",
        R"(\frac{\frac{1}{2}}{3})", R"(x^{\frac{1}{2}})", R"(x_{i_j})", R"(x^{y^z})", R"(x_1^2)", R"(x^{\sqrt{2}})",
        R"(\large \frac{a}{b})", R"(\color{red}{\sqrt{x}})", R"(\mathbf{v}^2)", R"(\mathrm{d}x)",
        R"(\operatorname{sinc} x)", R"(\text{area})", R"(\mathit{sin}\,x)", R"(1 + {}^2)", R"(x^{})", R"({x}^2)",
        R"({ab}_1)", R"(a \bmod b)", R"(a \pmod n)", R"(\ln 2)", R"(\exp(x))", R"(\sum\nolimits_{i} a_i)",
        R"(\sum\limits_{k} b_k)", R"(\int\limits_0^1 f)", R"(\not=)", R"(\neq)", R"(\le \ge)", R"(\cdots \ldots)",
        R"(x')", R"(f'(x))", R"(\{x\})", R"(\left\{ x \right\})", R"(\left\langle u, v \right\rangle)",
        R"(\left\lfloor x \right\rfloor)", R"(\sin)", R"(\lim)", R"(x^2^3)", R"(a_{}^{})", R"(0.5x)", R"(.5^2)",
        R"(x.5^2)", R"(x\hat{{}}2)", R"(\hat{x})", R"(\hat{\hat{x}})", R"(\widehat{xyz})", R"(\overline{AB})",
        R"(\underline{x}^2)", R"(\overbrace{a+b}^{n})", R"(\underbrace{x}_{2})", R"(\boxed{E=mc^2})",
        R"(\vec{F}\cdot d\vec{r})", R"(\bar{})", R"(\overset{!}{=})", R"(\stackrel{def}{=})", R"(\dot{x}^2)",
        R"(\begin{pmatrix}1&2\\3&4\end{pmatrix})", R"(\begin{array}{)", R"(c)", R"(c)",
        R"(}\hline x&y\\\hline\end{array})", R"(\begin{array}{lr} 1 & 2 \end{array})",
        R"(\begin{cases} x & \text{if } x>0 \\ 0 & \text{else}\end{cases})", R"(\begin{matrix}\end{matrix})",
        R"(\begin{matrix}a\end{matrix}^2)", R"(\begin{aligned} a&=b\\&=c\end{aligned})",
        R"(\begin{vmatrix} a & b \\ c & d \end{vmatrix})", R"(\begin{bmatrix} x \\ y \end{bmatrix}_1)",
        R"(\mathbb{R}^n)", R"(\mathcal{L}\{f\})", R"(\mathbf{v})", R"(\text{if } x)", R"(\text{a b}^2)",
        R"(\mathrm{d}x^2)", R"(\mathbf{0.5})", R"(\mathfrak{g})", R"(\texttt{x})", R"(\boldsymbol{\alpha})",
        R"(\mathrm{sin})", R"(\text{sin}x)", R"(x\text{ and }y)", R"(\mathbf{ab})", R"(\mathit{x}_1)",
        R"(\hat{x}+\vec{v})", R"(\frac{\hat{a}}{\bar{b}})", R"(x^{\tilde{n}})", R"(\left(\dot{x}\right)^2)", R"(\hat{xy})",
        R"(\sqrt{\ddot{y}})", R"(\vec{\alpha})", R"(\overline{\hat{x}})", R"(\hat{x}_1^2)", R"(a\hat{b}c)",
        R"(\overbrace{}^{n})", R"(\underbrace{a})", R"(\overline{x})", R"(\overline{xy}^2)", R"(\underline{abc})",
        R"(\boxed{})", R"(\boxed{x}^2)", R"(\left|x\right|)", R"(\left\|x\right\|)", R"(\left\langle x\right.)",
        R"(\left.x\right.)", R"(\left(\right))", R"(\bigl(x\bigr))", R"(\sum)", R"(\sum^{n})", R"(\int)", R"(\int_a)",
        R"(\iiint_V)", R"(\bigcup_{i} A_i)", R"(\lim_{})", R"(\max)", R"(\begin{array}{c}x\end{array})",
        R"(\begin{pmatrix}\end{pmatrix})", R"(\begin{smallmatrix}a&b\end{smallmatrix})",
        R"(\begin{array}{|l|r|}\hline a&b\\\hline c&d\\\hline\end{array})", R"(\begin{cases}a\end{cases})",
        R"(\text{})", R"(\text{ })", R"(\text{a}^2)", R"(\mathbb{})", R"(\mathrm{ab})", R"(\mathcal{AB})", R"(x\,)",
        R"(\,x)", R"(\quad)", R"(\hat{})", R"(\hat{x}^2)", R"(\widehat{x})", R"(\widetilde{ab})", R"(\check{1})",
        R"(\vec{})",
    };
    ExpectSame(cases, true);
}

// Formulas made at random from the pieces users write most (letters,
// numbers, signs, function names, spaces, text, alphabets, accents, scripts,
// fractions, roots, fences, large operators, limits, braces, frames and
// matrices, nested), each converted both ways on the first target with
// plain options: what the check lets through must always read back the same.
TEST_F(DirectMathML, RandomFormulasGiveTheSameMathML) {
    std::mt19937 random(20261215);
    const auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    const char* const atoms[] = {"a", "b", "x", "y", "n", "i", "2", "10", "2.5", "0", "+", "-", "=", "(", ")", "[",
                                 "]", ",", "|", "'", "\\alpha", "\\pi", "\\infty", "\\cdot", "\\to", "\\le",
                                 "\\sin", "\\cos", "\\log", "\\exp", "\\max", "\\,", "\\;", "\\quad", "\\!",
                                 "\\text{if }", "\\text{a b}", "\\mathbb{R}", "\\mathrm{d}", "\\mathbf{v}",
                                 "\\mathcal{L}", "\\hat{x}", "\\vec{v}", "\\bar{y}", "si", "n", "l", "og", "ab",
                                 "\\{", "\\}", "\\|", "x'", "\\not=", "\\dots", "\\prime", ".", "3.", "\\Gamma"};
    std::function<std::string(int)> row = [&](int depth) {
        std::string out;
        const size_t length = 1 + pick(4);
        for (size_t k = 0; k < length; ++k) {
            const size_t kind = depth <= 0 ? 0 : pick(18);
            const std::string a = depth > 0 ? row(depth - 1) : std::string("x");
            const std::string b = depth > 0 ? row(depth - 1) : std::string("1");
            switch (kind) {
            case 1: out += "\\frac{" + a + "}{" + b + "}"; break;
            case 2: out += "\\sqrt{" + a + "}"; break;
            case 3: out += std::string(atoms[pick(std::size(atoms))]) + "^{" + a + "}"; break;
            case 4: out += std::string(atoms[pick(std::size(atoms))]) + "_{" + a + "}^{" + b + "}"; break;
            case 5: out += "\\left(" + a + "\\right)"; break;
            case 6: out += "\\left|" + a + "\\right|^{" + b + "}"; break;
            case 7: out += "\\sum_{" + a + "}^{" + b + "}"; break;
            case 8: out += "\\int_{" + a + "}^{" + b + "}"; break;
            case 9: out += "\\lim_{" + a + "}"; break;
            case 10: out += "\\overbrace{" + a + "}^{" + b + "}"; break;
            case 11: out += "\\boxed{" + a + "}"; break;
            case 12: out += "\\begin{pmatrix}" + a + "&" + b + "\\\\" + b + "&" + a + "\\end{pmatrix}"; break;
            case 13: out += "\\begin{cases}" + a + "&" + b + "\\\\" + b + "\\end{cases}"; break;
            case 14: out += "{" + a + "}"; break;
            case 15: out += "\\sqrt[" + b + "]{" + a + "}"; break;
            default: out += atoms[pick(std::size(atoms))]; break;
            }
            out += ' ';
        }
        return out;
    };
    const st_import_param import = ltxtest::Param();
    const st_export_param param = PlainParam();
    int direct = 0;
    for (int n = 0; n < 3000; ++n) {
        const std::string latex = "\\[" + row(static_cast<int>(pick(3))) + "\\]";
        const DirectOutcome a = ViaQnf(latex, import, param, "", "", "");
        const DirectOutcome b = Direct(latex, import, param, "", "", "");
        direct += MlLatexLastConversionWasDirect() ? 1 : 0;
        SCOPED_TRACE(latex);
        EXPECT_EQ(a.ok, b.ok);
        if (a.ok && !a.block) {
            EXPECT_EQ(a.text, b.text);
        }
        EXPECT_EQ(a.warnings, b.warnings);
    }
    EXPECT_GT(direct, 0);
}

// A tree beyond the direct conversion's limits takes the trip through QNF
// and gives the same result, errors included.
TEST_F(DirectMathML, LargeAndDeepTreesTakeTheTripThroughQnf) {
    std::string wide;
    for (int i = 0; i < kMlDirectMaxElements / 2 + 10; ++i) wide += "x+";
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "\\frac{1}{";
    deep += "x";
    for (int i = 0; i < 40; ++i) deep += "}";
    std::string scripts = "x";
    for (int i = 0; i < 60; ++i) scripts += "^{x";
    for (int i = 0; i < 60; ++i) scripts += "}";
    const std::vector<std::string> cases = {"$" + wide + "$", "$" + deep + "$", "$" + scripts + "$"};
    EXPECT_EQ(ExpectSame(cases, false), 0);
}

// Annotations and the creator comment are written as by the export.
TEST_F(DirectMathML, AnnotationsAndCreatorAreWrittenAsByTheExport) {
    const std::string latex = "$x^2 \\sin y$";
    std::string qnf, tex;
    bool block = false;
    ASSERT_TRUE(ImportFromLatex(latex, qnf, ltxtest::Param(), block, tex));
    for (const st_export_param& param : ParamVariants()) {
        const DirectOutcome a = ViaQnf(latex, ltxtest::Param(), param, "Quillnote -- test", qnf, "x^2 & y");
        const DirectOutcome b = Direct(latex, ltxtest::Param(), param, "Quillnote -- test", qnf, "x^2 & y");
        ASSERT_TRUE(a.ok);
        EXPECT_EQ(a.text, b.text);
        EXPECT_TRUE(MlLatexLastConversionWasDirect());
    }
}

// MathML that other programs write, made in the test: presentation MathML
// from LaTeX by KaTeX and by Temml (npm), content MathML from SymPy's
// content printer (python3-sympy).  Every formula imports without error;
// a subset is checked against the QNF it must give.
#include "MathMLTestUtil.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// True for whatever stat can reach, a directory included; a path that cannot be examined counts as
// absent.
bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A temporary file holding text; removed with the object.
class TempFile {
public:
    // mkstemp writes the chosen name over the X's, so the template must be a writable array. The
    // path is stored before the write, so that a file left incomplete by a failed write is still
    // removed.
    explicit TempFile(const std::string& text) {
        char name[] = "/tmp/qn_mathml_peers_XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) {
            m_path = name;
            // A short write counts as failure: the file then exists, but Ok() is false.
            m_ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            ::close(fd);
        }
    }
    ~TempFile() {
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    // To be checked before Path() is used, which is empty if no file was created and may name an
    // incomplete one if the write failed.
    bool Ok() const { return m_ok; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    bool m_ok = false;
};

// Empty lines are dropped: "a\n\nb\n" gives two entries. Callers pair the entries with their
// inputs by position, so they compare the counts first.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The formulas of the corpus: one or more of every construct the
// presentation readers know.
const std::vector<std::string> kFormulas = {
    "x",
    "x+1=y",
    "a-b\\cdot c",
    "\\frac{a}{b}",
    "\\tfrac{1}{2}",
    "\\sqrt{x+1}",
    "\\sqrt[3]{x}",
    "x^2",
    "x_i",
    "x_i^2",
    "f'(x)",
    "f''",
    "e^{i\\pi}+1=0",
    "\\int_0^1 x\\,dx",
    "\\iint_D f",
    "\\oint_C F",
    "\\sum_{k=1}^{n} k^2",
    "\\prod_{i} a_i",
    "\\lim_{x\\to 0}\\frac{\\sin x}{x}",
    "\\left(\\frac{a}{b}\\right)",
    "\\left[x\\right]",
    "\\{x\\}",
    "\\langle a, b\\rangle",
    "|x|",
    "\\lVert v\\rVert",
    "\\lfloor x\\rfloor",
    "\\hat{x}",
    "\\bar{x}",
    "\\vec{v}",
    "\\dot{x}+\\ddot{y}",
    "\\tilde{n}",
    "\\widehat{xy}",
    "\\overline{AB}",
    "\\underline{x}",
    "\\overbrace{a+b}^{n}",
    "\\underbrace{a+b}_{m}",
    "\\xrightarrow{f}",
    "\\overset{!}{=}",
    "\\stackrel{def}{=}",
    "\\binom{n}{k}",
    "\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}",
    "\\begin{cases}1&x>0\\\\0&x\\le 0\\end{cases}",
    "\\mathbb{R}^n",
    "\\mathcal{L}",
    "\\mathfrak{g}",
    "\\mathbf{v}\\cdot\\mathbf{w}",
    "\\boldsymbol{\\alpha}",
    "\\alpha\\beta\\Gamma\\Delta",
    "\\infty\\neq 0",
    "a\\leq b\\geq c",
    "\\forall x\\in A",
    "A\\cup B\\cap C",
    "\\nabla\\times F",
    "\\partial_x f",
    "\\text{if } x",
    "\\mathrm{d}x",
    "x \\pmod{p}",
    "\\cancel{x}",
    "\\boxed{E=mc^2}",
    "{}^{14}C",
    "\\color{red}{x}",
    "\\sin^2 x+\\cos^2 x=1",
    "\\log_2 n",
    "n!",
    "\\dots",
    "x\\quad y\\;z",
};

// Runs all of kFormulas through one engine in a single node process, then imports each result and
// stores its QNF content under the formula's LaTeX. A failed ASSERT leaves only this function: the
// calling test goes on with a map that may be empty or partly filled.
void ImportEach(const std::string& engine, std::map<std::string, std::string>& qnfOf) {
    const std::string modules = qntest::NodeModules();
    ASSERT_TRUE(FileExists(modules + "/" + engine + "/package.json"))
        << engine << " is missing in " << modules << " (tools/deps.sh installs it with npm)";
    // Builds one JSON array, with a comma before every element but the first.
    std::string json = "[";
    for (size_t i = 0; i < kFormulas.size(); ++i) json += (i ? "," : "") + qntest::JsonString(kFormulas[i]);
    json += "]";
    // The file is removed when this object goes out of scope, so it must outlive the node run that
    // reads it.
    TempFile file(json);
    ASSERT_TRUE(file.Ok());
    std::string output;
    ASSERT_TRUE(qntest::RunCapture(
        {"node", qntest::SourceDir() + "/tests/mathml/peer_mathml.js", engine, modules, file.Path()}, output));
    const std::vector<std::string> lines = SplitLines(output);
    // Line i belongs to formula i; without equal counts the indexing below could pair wrongly or
    // run past the end.
    ASSERT_EQ(lines.size(), kFormulas.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // A JSON string holds its line breaks escaped, so MathML of several lines still arrives as
        // one line of output.
        const std::string mathml = qntest::FromJsonString(lines[i]);
        // rfind with position 0 is a prefix test. An ERROR line ends the whole loop, so the
        // formulas after it are not tried.
        ASSERT_EQ(mathml.rfind("ERROR", 0), std::string::npos) << kFormulas[i] << ": " << mathml;
        const std::string qnf = mmltest::Import(mathml);
        // Import() reports failure as text starting with "ERR"; EXPECT lets the remaining formulas
        // run.
        EXPECT_EQ(qnf.rfind("ERR", 0), std::string::npos) << engine << " " << kFormulas[i] << "\n"
                                                          << mathml << "\n"
                                                          << qnf;
        // Warnings are held in a singleton shared by all conversions, so they are read before the
        // dump below imports the formula again.
        EXPECT_EQ(mmltest::Warnings(), "") << engine << " " << kFormulas[i] << "\n" << mathml;
        qnfOf[kFormulas[i]] = qnf;
        // The variable names a directory that must already exist, as ofstream creates none. Files
        // are numbered by position in kFormulas from 0: \frac{a}{b} from KaTeX becomes katex_3.mml
        // and katex_3.qnf.
        if (const char* dump = std::getenv("QN_PEERS_DUMP")) {
            std::ofstream(std::string(dump) + "/" + engine + "_" + std::to_string(i) + ".mml") << mathml;
            // Import() returned only the content block; a second import is needed to get the
            // complete QNF.
            std::string full;
            ImportFromMathML(mathml, full, mmltest::MacParam());
            std::ofstream(std::string(dump) + "/" + engine + "_" + std::to_string(i) + ".qnf") << full;
        }
    }
}

class Peers : public ::testing::Test {
protected:
    void SetUp() override { mmltest::Install(); }
};

} // namespace

TEST_F(Peers, KatexMathMLImports) {
    std::map<std::string, std::string> qnf;
    ImportEach("katex", qnf);
    // Each key must match an entry of kFormulas exactly: operator[] below gives an empty string
    // for an unknown one, and the comparison fails.
    const std::map<std::string, std::string> expected = {
        {"\\frac{a}{b}", R"x(\B{\T[,,,,,,,,0,](6){\B{\C(b)}\B{\C(a)}\V[,,,,,,12,,,1](23)}})x"},
    };
    for (const auto& [tex, want] : expected) EXPECT_EQ(qnf[tex], want) << tex;
}

// No QNF is compared here; the checks for errors and warnings are those inside ImportEach.
TEST_F(Peers, TemmlMathMLImports) {
    std::map<std::string, std::string> qnf;
    ImportEach("temml", qnf);
}

TEST_F(Peers, SympyContentMathMLImports) {
    // (SymPy's Product is left out: its content printer writes a "product"
    // element around a "tuple", which is no content MathML.)
    const std::vector<std::string> expressions = {
        "x + 2*y",
        "x - y",
        "x*y*z",
        "x/y",
        "Rational(1, 3)",
        "x**2",
        "sqrt(x)",
        "root(x, 3)",
        "exp(x)",
        "log(x)",
        "log(x, 2)",
        "sin(x) + cos(y)",
        "tan(x)**2",
        "asin(x)",
        "sinh(x)",
        "Abs(x)",
        "factorial(n)",
        "floor(x)",
        "ceiling(x)",
        "conjugate(z)",
        "re(z) + im(z)",
        "Eq(x, y)",
        "Ne(x, y)",
        "Lt(x, y)",
        "Ge(x, y)",
        "And(x > 0, y < 1)",
        "Or(x > 0, y < 1)",
        "Not(x > 0)",
        "Implies(x > 0, y > 0)",
        "Integral(x**2, (x, 0, 1))",
        "Integral(f(x), x)",
        "Derivative(f(x), x)",
        "Derivative(f(x), (x, 2))",
        "Derivative(f(x, y), x, y)",
        "Sum(k**2, (k, 1, n))",
        "Limit(sin(x)/x, x, 0)",
        "Interval(0, 1)",
        "Interval.open(a, b)",
        "FiniteSet(1, 2, 3)",
        "Union(Interval(0, 1), Interval(2, 3))",
        "Intersection(Interval(0, 2), Interval(1, 3))",
        "S.Integers",
        "S.Reals",
        "S.Naturals",
        "S.Complexes",
        "S.EmptySet",
        "pi",
        "E",
        "I",
        "oo",
        "S.EulerGamma",
        "Matrix([[1, 2], [3, 4]])",
        "Min(x, y)",
        "Max(x, y, z)",
        "gcd(a, b)",
        "lcm(a, b)",
        "f(x, y)",
        "Piecewise((x, x > 0), (-x, True))",
        "1.5e-3",
        "3*pi",
        "Mod(x, 3)",
        "Lambda(x, x**2)",
        "x**Rational(1, 2)",
        "atan2(y, x)",
    };
    // The script gets one expression per line, so an expression must not contain a line break.
    std::string source;
    for (const std::string& e : expressions) source += e + "\n";
    TempFile file(source);
    ASSERT_TRUE(file.Ok());
    std::string output;
    ASSERT_TRUE(
        qntest::RunCapture({"python3", qntest::SourceDir() + "/tests/mathml/sympy_content.py", file.Path()}, output))
        << "python3-sympy is needed (tools/deps.sh installs it)";
    const std::vector<std::string> lines = SplitLines(output);
    // Expressions without a content form must still produce their ERROR line, or the counts differ
    // and the test stops here.
    ASSERT_EQ(lines.size(), expressions.size()) << output;
    std::map<std::string, std::string> qnf;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("ERROR", 0) == 0) continue; // SymPy has no content form for it
        // The script's lines lack the outer math element, so it is added here, whereas the output
        // of the LaTeX engines is imported as it comes.
        const std::string mathml = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + lines[i] + "</math>";
        const std::string out = mmltest::Import(mathml);
        EXPECT_EQ(out.rfind("ERR", 0), std::string::npos) << expressions[i] << "\n" << mathml << "\n" << out;
        EXPECT_EQ(mmltest::Warnings(), "") << expressions[i] << "\n" << mathml;
        qnf[expressions[i]] = out;
        if (const char* dump = std::getenv("QN_PEERS_DUMP")) {
            // Numbered by position in the expression list, so a skipped expression leaves a gap in
            // the numbers.
            std::ofstream(std::string(dump) + "/sympy_" + std::to_string(i) + ".mml") << mathml;
            std::string full;
            ImportFromMathML(mathml, full, mmltest::MacParam());
            std::ofstream(std::string(dump) + "/sympy_" + std::to_string(i) + ".qnf") << full;
        }
    }
}

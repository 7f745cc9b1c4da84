// The AsciiMath, WolframAlpha and spoken-text exports keep the meaning of
// everyday constructs: limits, binomials, double integrals, norms, slashed
// fractions with more than one token, bars, and tokens that would fuse.
// Then the meaning of the AsciiMath of fifteen everyday formulas as
// MathJax's AsciiMath input reads it.
#include "AsciiReaderTestUtil.h"
#include "tests/TestProcess.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* content;
    const char* text;
};

std::string AsciiMath(const std::string& content) {
    st_export_param_asciimath p;
    p.bCompact = 0;
    p.iDelimiter = 0;
    std::string out;
    if (!ExportToAsciiMath(qnftest::Doc(content), out, p)) return "ERR " + std::to_string(asciitest::ErrorCode());
    return out;
}

std::string Wolfram(const std::string& content) {
    st_export_param_asciimath p;
    p.bCompact = 0;
    p.iDelimiter = 0;
    std::string out;
    if (!ExportToWolframAlpha(qnftest::Doc(content), out, p)) return "ERR " + std::to_string(asciitest::ErrorCode());
    return out;
}

std::string Spoken(const std::string& content) {
    st_export_param_mathspeech p;
    p.bCompact = 0;
    std::string out;
    if (!ExportToMathSpeech(qnftest::Doc(content), out, p)) return "ERR " + std::to_string(asciitest::ErrorCode());
    return out;
}

// Everyday constructs as QNF contents.
constexpr const char* kLimit = "\\B{\\T(22){\\B{\\C(lim)}\\B{\\C(x)\\S(401)\\C(0)}}\\C(f)}";
constexpr const char* kBinomial = "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(k)}\\B{\\C(n)}}}\\V(3)\\V(4)}}";
constexpr const char* kDoubleIntegral = "\\B{\\T(31,0){\\B{\\C(f)}\\B{\\C(D)}\\I(0,2)}}";
constexpr const char* kNorm = "\\B{\\T(0,3){\\B{\\C(v)}\\V(24)\\V(24)}}";
constexpr const char* kSlash = "\\B{\\T(10){\\B{\\C(x)}\\B{\\C(y)\\S(378)\\C(1)}\\V(21)}}";

class WriterText : public ::testing::Test {
protected:
    void SetUp() override { asciitest::Install(); }
};

} // namespace

TEST_F(WriterText, AsciiMathKeepsTheMeaning) {
    const std::vector<Case> cases = {
        {kLimit, " lim _( x -> 0) f "},
        {"\\B{\\T(21){\\B{\\C(A)}\\B{\\C(a)}\\B{\\C(b)}}}", "underset( a )(overset( b )( A ))"},
        {kBinomial, "(( n ),( k ))"},
        {"\\B{\\T(30,0){\\B{\\C(f)}\\I(0,2)}}", "int int f "},
        {kNorm, "norm( v )"},
        {kSlash, " x //( y + 1)"},
        // A relation struck through is its negation, not the relation.
        {"\\B{\\C(a)\\S(320)\\C(=)\\C(b)}", " a != b "},
        {"\\B{\\C(x)\\S(320)\\S(226)\\C(A)}", " x !in A "},
        // ":" and "|" written together read as the token ":|".
        {"\\B{\\C(0)\\C(:)\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}", "0: | x |"},
    };
    for (const Case& c : cases) EXPECT_EQ(AsciiMath(c.content), c.text) << c.content;
}

TEST_F(WriterText, WolframAlphaKeepsTheMeaning) {
    const std::vector<Case> cases = {
        // A subscript limit alone names what the sum runs over.
        {"\\B{\\T(36,0){\\B{\\C(a)}\\B{\\C(i)}\\L(450,1)}}", "sum a over i"},
        {"\\B{\\T(36,0){\\B{\\C(a)}\\B{\\C(i)\\S(187)\\C(1)}\\L(450,1)}}", "sum a from i = 1 to \\[Infinity]"},
        {kSlash, " x /( y + 1)"},
        {"\\B{\\A(2,2){\\C(x)}}", "OverBar[x]"},
        {"\\B{\\C(a)\\S(320)\\C(=)\\C(b)}", " a != b "},
        {"\\B{\\C(x)\\S(320)\\S(226)\\C(A)}", " x \\[NotElement] A "},
        // The binomial coefficient is a function of its own.
        {kBinomial, "Binomial[n, k]"},
        {"\\B{\\C(2)\\T(0,3){\\B{\\T(52){\\B{\\C(k)}\\B{\\C(n)\\S(378)\\C(1)}}}\\V(3)\\V(4)}}", "2Binomial[n + 1, k]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Wolfram(c.content), c.text) << c.content;
}

TEST_F(WriterText, SpokenTextKeepsTheBinomial) {
    // A binomial is said as people say it.
    EXPECT_EQ(Spoken(kBinomial), "n choose k");
    // And the spoken-text reader reads it back as the binomial.
    std::string qnf;
    ASSERT_TRUE(ImportFromMathSpeech(Spoken(kBinomial), qnf, asciitest::Param()));
    EXPECT_EQ(asciitest::Content(qnf), "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(k)}\\B{\\C(n)}}}\\V(3)\\V(4)}}");
}

TEST_F(WriterText, SpokenTextSeparatesLettersAndKeepsWords) {
    // The letters of variables are quantities of their own, each spoken
    // alone; function names and text stay words.  Words and letters are
    // separated by one blank.
    struct SpokenCase {
        const char* content;
        const char* text;
        const char* readBack; // the spoken text of what the reader reads
    };
    const std::vector<SpokenCase> cases = {
        {"\\B{\\C(xy)}", "x y", "x y"},
        {"\\B{\\C(x)\\C(y)}", "x y", "x y"},
        {"\\B{\\C(xx)\\C[,,,7]( in )\\C(A)}", "x x in A", "x x i n A"},
        {"\\B{\\C(x)\\S(129)\\C(x)\\S(226)\\C(A)}", "x dot x element-of A", "x dot x element-of A"},
        {"\\B{\\C(sin)\\C(x)}", "sine x", "sine x"},
        // The reader gives the letters of "det", which are written as the
        // editor shows them: the function name again.
        {"\\B{\\C[,,,1](det)\\C(A)}", "det A", "det A"},
        {"\\B{\\C[,,,7](if)\\C(x)}", "if x", "i f x"},
        {"\\B{\\C(12)\\C(ab)}", "12 a b", "12 a b"},
        {"\\B{\\C(2)\\C(a)\\C(b)\\C(c)}", "2 a b c", "2 a b c"},
        {"\\B{\\T(6){\\B{\\C(dy)}\\B{\\C(dx)}\\V(23)}}", "fraction d x over d y", "fraction d x over d y"},
    };
    for (const SpokenCase& c : cases) {
        const std::string text = Spoken(c.content);
        EXPECT_EQ(text, c.text) << c.content;
        // The spoken-text reader reads the text back: the same letters and
        // symbols; a word it does not know comes back as its letters.
        std::string qnf;
        ASSERT_TRUE(ImportFromMathSpeech(text, qnf, asciitest::Param())) << text;
        EXPECT_EQ(Spoken(asciitest::Content(qnf)), c.readBack) << text << " -> " << asciitest::Content(qnf);
    }
}

TEST_F(WriterText, MathJaxReadsTheAsciiMathOfEverydayFormulasWithTheirMeaning) {
    const std::string modules = qnftest::NodeModules();
    if (::access((modules + "/mathjax-full/package.json").c_str(), R_OK) != 0)
        GTEST_SKIP() << "mathjax-full is not installed (tools/deps.sh)";
    // Each formula with what its MathML must hold (a structure MathJax
    // builds only when it read the formula as meant).
    struct Formula {
        const char* name;
        const char* content;
        std::vector<const char*> holds;
    };
    const std::vector<Formula> formulas = {
        {"quadratic formula",
         "\\B{\\C(x)\\S(187)\\T(6){\\B{\\C(2)\\C(a)}\\B{\\S(291)\\C(b)\\S(379)\\T(11,0){\\B{\\C(b)\\T(17){\\B{\\C(2)}}"
         "\\S(291)\\C(4)\\C(a)\\C(c)}\\V(0)}}\\V(23)}}",
         {"<mfrac>", "<msqrt>", "<msup>"}},
        {"limit", kLimit, {"<munder><mo>lim</mo>"}},
        {"limit to infinity",
         "\\B{\\T(22){\\B{\\C(lim)}\\B{\\C(n)\\S(401)\\S(227)}}\\C(a)}",
         {"<munder><mo>lim</mo>", "&#x221E;"}},
        {"sum",
         "\\B{\\T(37,0){\\B{\\C(i)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}",
         {"<munderover><mo>&#x2211;</mo>"}},
        {"integral", "\\B{\\T(32,0){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}", {"<msubsup><mo>&#x222B;</mo>"}},
        {"double integral", kDoubleIntegral, {"<mo>&#x222B;</mo><msub><mo>&#x222B;</mo>"}},
        {"binomial", kBinomial, {"<mtable", "<mo>(</mo>"}},
        {"matrix",
         "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}\\V(5)"
         "\\V(6)}}",
         {"<mtable", "<mo>[</mo>"}},
        {"norm", kNorm, {"&#x2225;"}},
        {"absolute value", "\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}", {"<mo>|</mo>"}},
        {"piecewise",
         "\\B{\\C(f)\\S(187)\\T(1,3){\\B{\\T(47,2,2,0,0){\\R(0,0){\\B{\\C(x)}\\B{\\S(291)\\C(x)}}\\R(0,0){\\B{\\C(x)"
         "\\S(198)\\C(0)}\\B{\\C(x)\\S(575)\\C(0)}}}}\\V(7)}}",
         {"<mtable", "<mo>{</mo>"}},
        {"slashed fraction", kSlash, {"<mo>/</mo><mrow><mo>(</mo>"}},
        {"bar", "\\B{\\A(2,2){\\C(x)}}", {"<mover>", "&#xAF;"}},
        {"n-th root", "\\B{\\T(12,0){\\B{\\C(x)}\\B{\\C(n)}\\V(0)}}", {"<mroot>"}},
        {"derivative", "\\B{\\T(6){\\B{\\C(d)\\C(x)}\\B{\\C(d)\\C(y)}\\V(23)}}", {"<mfrac>"}},
    };
    std::vector<std::string> texts;
    for (const Formula& f : formulas) texts.push_back(AsciiMath(f.content));
    std::string json = "[";
    for (const std::string& t : texts) {
        json += json.size() > 1 ? ",\"" : "\"";
        for (const char c : t) {
            if (c == '"' || c == '\\') json += '\\';
            json += c;
        }
        json += "\"";
    }
    json += "]";
    char path[] = "/tmp/qn_asciireader_XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, json.data(), json.size()), static_cast<ssize_t>(json.size()));
    ::close(fd);
    std::string output;
    const bool ran = qntest::RunCapture(
        {"node", std::string(QN_SOURCE_DIR) + "/tests/qnfreaders/asciimath_check.js", modules, path, "mathml"}, output);
    ::unlink(path);
    ASSERT_TRUE(ran) << output;
    for (size_t i = 0; i < formulas.size(); ++i) {
        const std::string tag = std::to_string(i) + "\t";
        const size_t at = output.find("\n" + tag) != std::string::npos
                              ? output.find("\n" + tag) + 1
                              : (output.rfind(tag, 0) == 0 ? 0 : std::string::npos);
        ASSERT_NE(at, std::string::npos) << formulas[i].name << "\n" << output;
        // The MathML with no blanks between tags.
        std::string line;
        for (size_t k = at; k < output.size() && output[k] != '\n'; ++k) {
            if (output[k] == ' ' && !line.empty() && line.back() == '>' && k + 1 < output.size() &&
                output[k + 1] == '<')
                continue;
            line += output[k];
        }
        EXPECT_EQ(line.find("merror"), std::string::npos) << formulas[i].name << ": " << texts[i] << "\n" << line;
        for (const char* part : formulas[i].holds)
            EXPECT_NE(line.find(part), std::string::npos)
                << formulas[i].name << ": " << texts[i] << " lacks " << part << "\n"
                << line;
    }
}

// Prints, for each line of QN_ASCII_OUT ("a:" AsciiMath or "s:" spoken text),
// the QNF read and the AsciiMath and speech written back; a tool for
// looking, not a check.
TEST(AsciiExplore, PrintsReadAndWritten) {
    asciitest::Install();
    const char* env = std::getenv("QN_ASCII_OUT");
    if (!env) GTEST_SKIP() << "set QN_ASCII_OUT to look at formulas";
    std::istringstream in(env);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 2) continue;
        std::string qnf;
        const bool spoken = line.rfind("s:", 0) == 0;
        const std::string text = line.substr(2);
        const bool ok = spoken ? ImportFromMathSpeech(text, qnf, asciitest::Param())
                               : ImportFromAsciiMath(text, qnf, asciitest::Param());
        std::string ascii, speech;
        st_export_param_asciimath ap;
        ExportToAsciiMath(qnf, ascii, ap);
        st_export_param_mathspeech sp;
        ExportToMathSpeech(qnf, speech, sp);
        std::cout << line << "\n  read " << ok << " " << asciitest::Content(qnf) << "\n  ascii " << ascii
                  << "\n  speech " << speech << "\n";
    }
}

// A bare script ends at a blank, so that the next number stays apart.
TEST(AsciiWriterText, BareScriptIsKeptApartFromTheNextNumber) {
    asciitest::Install();
    std::string qnf, ascii;
    ASSERT_TRUE(ImportFromAsciiMath("log_2 8", qnf, asciitest::Param()));
    st_export_param_asciimath p;
    ASSERT_TRUE(ExportToAsciiMath(qnf, ascii, p));
    EXPECT_NE(ascii.find("_2 8"), std::string::npos) << ascii;
    std::string back;
    ASSERT_TRUE(ImportFromAsciiMath(ascii, back, asciitest::Param()));
    EXPECT_EQ(asciitest::Content(back), asciitest::Content(qnf));
}

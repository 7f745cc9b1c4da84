// The AsciiMath syntax table of mathjax-full's AsciiMath input (installed by
// tools/deps.sh for the tests) read as data: every token it names is put
// into an example of its kind and imported.  No example may fail the read;
// the report lists the tokens this reader has no meaning for (they come out
// as plain characters) and at least as many as today must be understood.
// Then everyday formulas as people write them, with the expected tree for
// each.
#include "AsciiReaderTestUtil.h"
#include "tests/TestPaths.h"
#include "tests/TestProcess.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using asciitest::Ascii;

// Tokens of the syntax table this reader gives a meaning today.
constexpr int kUnderstoodToday = 218;

namespace {

class MathJaxSyntax : public ::testing::Test {
protected:
    void SetUp() override { asciitest::Install(); }
};

struct Token {
    std::string input;
    std::string type;
};

std::vector<Token> SyntaxTable() {
    const std::string path =
        qnftest::NodeModules() + "/mathjax-full/js/input/asciimath/mathjax2/legacy/jax/input/AsciiMath/jax.js";
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string source = s.str();
    std::vector<Token> tokens;
    static const std::regex entry(R"re(\{input:"((?:[^"\\]|\\.)*)"[^}]*?ttype:([A-Z]+))re");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), entry); it != std::sregex_iterator(); ++it) {
        std::string input = (*it)[1].str();
        // The table's own escapes: \\ is a backslash, \" a quote.
        std::string plain;
        for (size_t i = 0; i < input.size(); ++i) {
            if (input[i] == '\\' && i + 1 < input.size()) ++i;
            plain += input[i];
        }
        tokens.push_back({plain, (*it)[2].str()});
    }
    return tokens;
}

// An example that uses the token as its kind asks.
std::string Example(const Token& t) {
    if (t.type == "UNARY" || t.type == "UNARYUNDEROVER") return t.input + "(x+1)";
    if (t.type == "BINARY") return t.input + "(a)(b)";
    if (t.type == "LEFTBRACKET") return t.input + "x)";
    if (t.type == "RIGHTBRACKET") return "(x" + t.input;
    if (t.type == "UNDEROVER") return t.input + "_(i=1)^n a_i";
    if (t.type == "TEXT") return t.input == "\"" ? "\"text\"" : t.input + "(abc)";
    return "a " + t.input + " b";
}

bool OnlyCharacters(const std::string& content) {
    return content.find("\\S(") == std::string::npos && content.find("\\T(") == std::string::npos &&
           content.find("\\T[") == std::string::npos && content.find("\\S[") == std::string::npos &&
           content.find("\\A(") == std::string::npos && content.find("\\SP(") == std::string::npos &&
           content.find("\\M(") == std::string::npos;
}

} // namespace

TEST_F(MathJaxSyntax, EveryTokenOfTheSyntaxTableReads) {
    const std::vector<Token> tokens = SyntaxTable();
    if (tokens.empty()) GTEST_SKIP() << "mathjax-full is not installed (tools/deps.sh)";
    EXPECT_GT(tokens.size(), 200u);
    int understood = 0;
    std::string unknown;
    for (const Token& t : tokens) {
        const std::string example = Example(t);
        const std::string got = Ascii(example);
        EXPECT_NE(got.rfind("ERR", 0), 0u) << example << " -> " << got;
        // Letters-only examples show whether the token meant anything here.
        if (OnlyCharacters(got) && t.type != "TEXT")
            unknown += " " + t.input;
        else
            ++understood;
    }
    std::cout << understood << " of " << tokens.size() << " tokens understood; read as characters:" << unknown << "\n";
    EXPECT_GE(understood, kUnderstoodToday);
}

TEST_F(MathJaxSyntax, EverydayFormulasReadAsTheirEquations) {
    struct Case {
        const char* text;
        const char* qnf;
    };
    const std::vector<Case> cases = {
        {"x=(-b+-sqrt(b^2-4ac))/(2a)",
         "\\B{\\C(x)\\S(187)\\T(6){\\B{\\C(2)\\C(a)}\\B{\\S(291)\\C(b)\\S(379)\\T(11, 0){\\B{\\C(b)\\T(17){\\B{\\C(2)}}"
         "\\S(291)\\C(4)\\C(a)\\C(c)}\\V(0)}}\\V(23)}}"},
        {"a^2+b^2=c^2",
         "\\B{\\C(a)\\T(17){\\B{\\C(2)}}\\S(378)\\C(b)\\T(17){\\B{\\C(2)}}\\S(187)\\C(c)\\T(17){\\B{\\C(2)}}}"},
        {"int_a^b f(x) dx",
         "\\B{\\T(32){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,1)}\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}\\C(d)\\C(x)}"},
        {"sum_(k=1)^n k", "\\B{\\T(37,0){\\B{\\C(k)}\\B{\\C(k)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
        {"e^(i pi)+1=0", "\\B{\\C(e)\\T(17){\\B{\\C(i)\\S(376)}}\\S(378)\\C(1)\\S(187)\\C(0)}"},
        {"|x|", "\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}"},
        {"det[(a,b),(c,d)]", "\\B{\\C[,,,,,,,0,,1](det)\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}"
                             "\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}\\V(5)\\V(6)}}"},
        {"f'(x)", "\\B{\\C(f)\\S(388)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}"},
        {"x in RR", "\\B{\\C(x)\\S(226)\\C[,,,33,,,,0,,1](R)}"},
        {"sqrt(x^2+y^2)", "\\B{\\T(11, 0){\\B{\\C(x)\\T(17){\\B{\\C(2)}}\\S(378)\\C(y)\\T(17){\\B{\\C(2)}}}\\V(0)}}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ascii(c.text), c.qnf) << c.text;
    // These read without an error; their trees are checked by eye in the
    // report (limits written as subscripts, function words, vectors).
    for (const char* text : {"lim_(x->oo) (1+1/x)^x = e", "sin^2 x + cos^2 x = 1", "vec v * vec w = |v||w| cos theta",
                             "(n),(k)", "log_b x = (ln x)/(ln b)", "{(1, x>0),(0, x<=0):}", "a != b, a <= b, a >= b"}) {
        const std::string got = Ascii(text);
        EXPECT_NE(got.rfind("ERR", 0), 0u) << text << " -> " << got;
        std::cout << text << " -> " << got << "\n";
    }
}

namespace {

// MathJax's MathML of each AsciiMath text, blanks between tags removed
// ("" for a text it did not convert); empty when mathjax-full is not
// installed.
std::vector<std::string> MathJaxMathML(const std::vector<std::string>& texts) {
    const std::string modules = qnftest::NodeModules();
    if (::access((modules + "/mathjax-full/package.json").c_str(), R_OK) != 0) return {};
    std::string json = "[";
    for (const std::string& text : texts) {
        json += json.size() > 1 ? ",\"" : "\"";
        for (const char c : text) {
            if (c == '"' || c == '\\') json += '\\';
            json += c;
        }
        json += "\"";
    }
    json += "]";
    char path[] = "/tmp/qn_asciimathjax_XXXXXX";
    const int fd = ::mkstemp(path);
    EXPECT_GE(fd, 0);
    if (fd < 0) return {};
    EXPECT_EQ(::write(fd, json.data(), json.size()), static_cast<ssize_t>(json.size()));
    ::close(fd);
    std::string output;
    const bool ran = qntest::RunCapture(
        {"node", qntest::SourceDir() + "/tests/qnfreaders/asciimath_check.js", modules, path, "mathml"}, output);
    ::unlink(path);
    EXPECT_TRUE(ran) << output;
    std::vector<std::string> mathml(texts.size());
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        const size_t i = std::stoul(line.substr(0, tab));
        std::string packed;
        for (size_t k = tab + 1; k < line.size(); ++k) {
            if (line[k] == ' ' && !packed.empty() && packed.back() == '>' && k + 1 < line.size() && line[k + 1] == '<')
                continue;
            packed += line[k];
        }
        if (i < mathml.size()) mathml[i] = packed;
    }
    return mathml;
}

} // namespace

// Brackets, "frac" and words: this reader's tree beside what MathJax's
// AsciiMath input makes of the same text.  A matrix in a function's
// parentheses stays a matrix in parentheses, a single bracketed row is a row
// only when it has cells, "frac" takes two arguments.  Words of a text
// beyond ASCII keep their space, where MathJax (a reader of math only)
// drops it: no MathJax piece for those.
TEST_F(MathJaxSyntax, BracketsFracAndWordsReadAsMeant) {
    struct Case {
        const char* text;
        const char* qnf;
        const char* mathjax; // a piece of MathJax's MathML (blanks between tags removed), or none
    };
    const std::vector<Case> cases = {
        {"det([[a,b],[c,d]])",
         "\\B{\\C[,,,,,,,0,,1](det)\\T(0,3){\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}"
         "\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}\\V(5)\\V(6)}}\\V(3)\\V(4)}}",
         "<mo>(</mo><mrow><mo>[</mo><mtable"},
        {"frac(a)(b)", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}", "<mfrac><mrow><mi>a</mi></mrow><mrow><mi>b</mi>"},
        {"frac a b+1", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}\\S(378)\\C(1)}", "<mfrac><mi>a</mi><mi>b</mi></mfrac><mo>+</mo>"},
        {"([a,b])", "\\B{\\T(0,3){\\B{\\T(47,1,2,0,1){\\R(0,1){\\B{\\C(a)}}\\R(0,1){\\B{\\C(b)}}}}\\V(3)\\V(4)}}",
         "<mo>(</mo><mtable"},
        {"((x))", "\\B{\\T(0,3){\\B{\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}\\V(3)\\V(4)}}",
         "<mo>(</mo><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow><mo>)</mo>"},
        {"[(1,2),(3,4)]",
         "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(1)}\\B{\\C(3)}}\\R(0,1){\\B{\\C(2)}\\B{\\C(4)}}}}"
         "\\V(5)\\V(6)}}",
         "<mo>[</mo><mtable"},
        {"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xED\x85\x8D\xEC\x8A\xA4\xED\x8A\xB8",
         "\\B{\\u(54620,44397,50612)\\SP(5)\\u(53581,49828,53944)}", nullptr},
        {"caf\xC3\xA9 au lait", "\\B{\\C(c)\\C(a)\\C(f)\\u(233)\\SP(5)\\C(a)\\C(u)\\SP(5)\\C(l)\\C(a)\\C(i)\\C(t)}",
         nullptr},
        {"x y", "\\B{\\C(x)\\C(y)}", "<mi>x</mi><mi>y</mi>"},
        {"x \xE2\x89\xA4 y", "\\B{\\C(x)\\S(257)\\C(y)}", "<mi>x</mi><mo>&#x2264;</mo><mi>y</mi>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ascii(c.text), c.qnf) << c.text;
    std::vector<std::string> texts;
    for (const Case& c : cases) texts.push_back(c.text);
    const std::vector<std::string> mathml = MathJaxMathML(texts);
    if (mathml.empty()) GTEST_SKIP() << "mathjax-full is not installed (tools/deps.sh)";
    for (size_t i = 0; i < cases.size(); ++i) {
        if (!cases[i].mathjax) continue;
        EXPECT_NE(mathml[i].find(cases[i].mathjax), std::string::npos)
            << cases[i].text << " lacks " << cases[i].mathjax << "\n" << mathml[i];
    }
}

// Numbers, letters beside a function's name, words of text and a font word
// with nothing to set: this reader's tree beside MathJax's MathML of the
// same text.  A left-out asterisk between two numbers stays their times
// sign (MathJax's "⋅"), the letter before "mod" stays a letter, "and", "or"
// and "if" are words between spaces.  A bare font word ("a+bb") keeps its
// letters; MathJax sets an empty operator there, so no piece of its MathML
// is compared.
TEST_F(MathJaxSyntax, NumbersLettersAndWordsKeepEverySign) {
    struct Case {
        const char* text;
        const char* qnf;
        const char* mathjax;
    };
    const std::vector<Case> cases = {
        {"2*3=6", "\\B{\\C(2)\\S(129)\\C(3)\\S(187)\\C(6)}", "<mn>2</mn><mo>&#x22C5;</mo><mn>3</mn>"},
        {"x=1.5*2", "\\B{\\C(x)\\S(187)\\C(1.5)\\S(129)\\C(2)}", "<mn>1.5</mn><mo>&#x22C5;</mo><mn>2</mn>"},
        {"a -= b mod n",
         "\\B{\\C(a)\\S(188)\\C[,,,2,,,,,,1](b)\\C[,,,,,,,0,,1](mod)\\C[,,,2,,,,,,1](n)}",
         "<mi>b</mi><mo>mod</mo><mi>n</mi>"},
        {"p mod q", "\\B{\\C[,,,2,,,,,,1](p)\\C[,,,,,,,0,,1](mod)\\C[,,,2,,,,,,1](q)}",
         "<mi>p</mi><mo>mod</mo><mi>q</mi>"},
        {"x if y", "\\B{\\C(x)\\SP(5)\\C[,,,7,,,,0,,1](if)\\SP(5)\\C(y)}",
         "<mspace width=\"1ex\"></mspace><mo>if</mo><mspace width=\"1ex\"></mspace>"},
        {"a and b", "\\B{\\C(a)\\SP(5)\\C[,,,7,,,,0,,1](and)\\SP(5)\\C(b)}",
         "<mspace width=\"1ex\"></mspace><mtext>and</mtext><mspace width=\"1ex\"></mspace>"},
        {"a+bb", "\\B{\\C(a)\\S(378)\\C(b)\\C(b)}", nullptr},
        {"x+tt", "\\B{\\C(x)\\S(378)\\C(t)\\C(t)}", nullptr},
    };
    st_import_param omitting = asciitest::Param();
    omitting.bOmitAsterisk = 1;
    for (const Case& c : cases) EXPECT_EQ(Ascii(c.text, omitting), c.qnf) << c.text;
    std::vector<std::string> texts;
    for (const Case& c : cases) texts.push_back(c.text);
    const std::vector<std::string> mathml = MathJaxMathML(texts);
    if (mathml.empty()) GTEST_SKIP() << "mathjax-full is not installed (tools/deps.sh)";
    for (size_t i = 0; i < cases.size(); ++i) {
        if (!cases[i].mathjax) continue;
        EXPECT_NE(mathml[i].find(cases[i].mathjax), std::string::npos)
            << cases[i].text << " lacks " << cases[i].mathjax << "\n" << mathml[i];
    }
}

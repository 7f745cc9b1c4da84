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

#include "tests/TestPaths.h"
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TextCase {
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
    const std::vector<TextCase> cases = {
        {kLimit, " lim _( x -> 0) f "},
        {"\\B{\\T(21){\\B{\\C(A)}\\B{\\C(a)}\\B{\\C(b)}}}", "underset( a )(overset( b )( A ))"},
        {kBinomial, "((n),(k))"},
        {"\\B{\\T(30,0){\\B{\\C(f)}\\I(0,2)}}", "int int f "},
        {kNorm, "norm( v )"},
        {kSlash, " x //( y + 1)"},
        // A relation struck through is its negation, not the relation.
        {"\\B{\\C(a)\\S(320)\\C(=)\\C(b)}", " a != b "},
        {"\\B{\\C(x)\\S(320)\\S(226)\\C(A)}", " x !in A "},
        // ":" and "|" written together read as the token ":|".
        {"\\B{\\C(0)\\C(:)\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}", "0: | x |"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(AsciiMath(c.content), c.text) << c.content;
}

// Braced sums, arrows, tildes and braces: what the AsciiMath export writes
// and what the AsciiMath reader makes of it again.
TEST_F(WriterText, AsciiMathWritesAndReadsBackSumsArrowsTildesAndBraces) {
    struct RoundCase {
        const char* content;
        const char* text;
        const char* back; // the QNF content read back
    };
    const std::vector<RoundCase> cases = {
        {"\\B{\\T(37,0){\\B{\\C(k)}\\B{\\C(k)\\S(187)\\C(1)}\\B{\\C(n)}\\L(389,1)}}", "prod_( k = 1)^( n ) k ",
         "\\B{\\T(37,0){\\B{\\C(k)}\\B{\\C(k)\\S(187)\\C(1)}\\B{\\C(n)}\\L(389,1)}}"},
        {"\\B{\\C(A)\\S(37)\\C(B)\\S(20)\\C(C)\\S(21)\\C(D)}", " A => B lArr C hArr D ",
         "\\B{\\C(A)\\S(37)\\C(B)\\S(20)\\C(C)\\S(21)\\C(D)}"},
        {"\\B{\\S(493)\\S(177)\\S(252)\\S(248)\\S(401)\\S(286)\\S(477)}", " uarr darr harr larr -> |-> ->> ",
         "\\B{\\S(493)\\S(177)\\S(252)\\S(248)\\S(401)\\S(286)\\S(477)}"},
        // Long arrows are written as the arrows of their direction and
        // stroke: their own forms ("-->", "<==") read elsewhere as a sign and
        // an arrow.
        {"\\B{\\C(a)\\S(278)\\C(b)\\S(25)\\C(c)\\S(275)\\C(d)\\S(23)\\C(e)\\S(276)\\C(f)\\S(24)\\C(g)}",
         " a -> b => c larr d lArr e harr f hArr g ",
         "\\B{\\C(a)\\S(401)\\C(b)\\S(37)\\C(c)\\S(248)\\C(d)\\S(20)\\C(e)\\S(252)\\C(f)\\S(21)\\C(g)}"},
        // The tilde accent and the letters written with a tilde.
        {"\\B{\\A(2,4){\\C(x)}}", "tilde( x )", "\\B{\\A(2,4){\\C(x)}}"},
        {"\\B{\\u(227)\\S(378)\\u(241)}", " tilde(a) + tilde(n) ", "\\B{\\A(2,4){\\C(a)}\\S(378)\\A(2,4){\\C(n)}}"},
        {"\\B{\\u(252)\\u(226)}", " ddot(u) hat(a) ", "\\B{\\A(2,9){\\C(u)}\\A(2,12){\\C(a)}}"},
        {"\\B{\\T(46){\\B{\\C(x)\\C(y)}\\V(41)}}", "tilde( x y )", "\\B{\\T(49){\\B{\\C(x)\\C(y)}\\A(2,4)}}"},
        // Braces with their labels, as templates of their own or as a
        // brace with a script.
        {"\\B{\\T(4){\\B{\\C(a)\\S(378)\\C(b)}\\B{\\C(n)}\\V(16)}\\S(187)\\C(c)}", "ubrace( a + b )_( n ) = c ",
         "\\B{\\T(45){\\B{\\C(a)\\S(378)\\C(b)}\\V(16)}\\T(16){\\B{\\C(n)}}\\S(187)\\C(c)}"},
        // An empty label stays a slot.
        {"\\B{\\T(3){\\B{\\C(a)}\\B{}\\V(15)}}", "obrace( a )^{::}",
         "\\B{\\T(46){\\B{\\C(a)}\\V(15)}\\T(17){\\B{}}}"},
        {"\\B{\\T(45){\\B{\\C(a)\\S(378)\\C(b)}\\V(16)}\\T(16){\\B{\\C(n)}}}", "ubrace( a + b )_( n )",
         "\\B{\\T(45){\\B{\\C(a)\\S(378)\\C(b)}\\V(16)}\\T(16){\\B{\\C(n)}}}"},
        // Lines without delimiters between them stay apart as a column.
        {"\\M(0,0){\\B{\\C(a)\\S(187)\\C(b)}\\B{\\C(c)\\S(187)\\C(d)}}", "{:( a = b ),( c = d ):}",
         "\\B{\\T(47,2,1,0,1){\\R(0,1){\\B{\\C(a)\\S(187)\\C(b)}\\B{\\C(c)\\S(187)\\C(d)}}}}"},
    };
    for (const RoundCase& c : cases) {
        const std::string text = AsciiMath(c.content);
        EXPECT_EQ(text, c.text) << c.content;
        EXPECT_EQ(asciitest::Warnings(), "") << c.content;
        EXPECT_EQ(asciitest::Ascii(text), c.back) << text;
    }
}

// Letters that AsciiMath readers would take for names, norms with scripts,
// roots and binomials with digits, scripts on nothing, the two phis,
// dashes, a typed solidus and a bar alone: what the export writes and what
// our reader makes of it again (MathJax's reading is the meaning tests').
TEST_F(WriterText, AsciiMathKeepsLettersNormsDigitsAndBareScripts) {
    struct RoundCase {
        const char* content;
        const char* text;
        const char* back; // the QNF content read back
    };
    const std::vector<RoundCase> cases = {
        // "in", "xx", "tt" are the element sign, the cross and the typewriter font.
        {"\\B{\\C(V)\\T(16){\\B{\\C(in)}}}", " V _( i n )", "\\B{\\C(V)\\T(16){\\B{\\C(i)\\C(n)}}}"},
        {"\\B{\\S(418)\\T(16){\\B{\\C(xx)}}}", " sigma _( x x )", "\\B{\\S(418)\\T(16){\\B{\\C(x)\\C(x)}}}"},
        {"\\B{\\C(e)\\T(17){\\B{\\C(inx)}}}", " e ^( i nx )", "\\B{\\C(e)\\T(17){\\B{\\C(i)\\C(n)\\C(x)}}}"},
        {"\\B{\\C(u)\\T(16){\\B{\\C(tt)}}}", " u _( t t )", "\\B{\\C(u)\\T(16){\\B{\\C(t)\\C(t)}}}"},
        {"\\B{\\C(F)\\T(16){\\B{\\C(net)}}}", " F _( n et )", "\\B{\\C(F)\\T(16){\\B{\\C(n)\\C(e)\\C(t)}}}"},
        // Variables holding a function's name the editor knows ("arg"), apart
        // across it: read back, still variables.
        {"\\B{\\C[,,,2,,,,,,](target)}", " ta rg et ",
         "\\B{\\C[,,,2,,,,,,1](t)\\C[,,,2,,,,,,1](a)\\C[,,,2,,,,,,1](r)"
         "\\C[,,,2,,,,,,1](g)\\C[,,,2,,,,,,1](e)\\C[,,,2,,,,,,1](t)}"},
        // A norm's scripts stand on the whole norm.
        {"\\B{\\S(50)\\C(v)\\S(50)\\T(17){\\B{\\C(2)}}}", "norm( v )^2",
         "\\B{\\T(0,3){\\B{\\C(v)}\\V(24)\\V(24)}\\T(17){\\B{\\C(2)}}}"},
        {"\\B{\\S(50)\\C(A)\\S(50)\\T(15){\\B{\\C(F)}\\B{\\C(2)}}}", "norm( A )_( F )^2",
         "\\B{\\T(0,3){\\B{\\C(A)}\\V(24)\\V(24)}\\T(15){\\B{\\C(F)}\\B{\\C(2)}}}"},
        // A one-digit index and radicand stay two numbers.
        {"\\B{\\T(12,0){\\B{\\C(2)}\\B{\\C(3)}\\V(0)}}", "root3 2", "\\B{\\T(12, 0){\\B{\\C(2)}\\B{\\C(3)}\\V(0)}}"},
        // Both rows of a binomial are bracketed, a number too.
        {"\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(2)}\\B{\\C(n)}}}\\V(3)\\V(4)}}", "((n),(2))",
         "\\B{\\T(0,3){\\B{\\T(47,2,1,0,1){\\R(0,1){\\B{\\C(n)}\\B{\\C(2)}}}}\\V(3)\\V(4)}}"},
        // Scripts on nothing stand on an empty group; read back, before what follows.
        {"\\B{\\T(16){\\B{\\C(n)}}\\C(C)\\T(16){\\B{\\C(k)}}}", "{::}_( n ) C _( k )",
         "\\B{\\T(19){\\B{\\C(n)}}\\C(C)\\T(16){\\B{\\C(k)}}}"},
        {"\\B{\\C(a)\\T(19){\\B{\\C(x)}}\\C(b)}", " a {::}_( x ) b ", "\\B{\\C(a)\\T(19){\\B{\\C(x)}}\\C(b)}"},
        // MathJax's phi is U+03D5, its varphi U+03C6.
        {"\\B{\\S(375)\\C(\\,)\\S(503)}", " phi , varphi ", "\\B{\\S(375)\\C(\\,)\\S(503)}"},
        // Dashes are dashes, not minus signs.
        {"\\B{\\C(a)\\u(8212)\\C(b)\\u(8211)\\C(c)}", " a \xE2\x80\x94 b \xE2\x80\x93 c ",
         "\\B{\\C(a)\\u(8212)\\C(b)\\u(8211)\\C(c)}"},
        // A typed solidus is no fraction; f before a parenthesis with a
        // script is no function of it; a bar alone keeps its script.
        {"\\B{\\C(n/2)}", " n // 2", "\\B{\\T(10){\\B{\\C(n)}\\B{\\C(2)}\\V(21)}}"},
        {"\\B{\\C(f\\(x)\\C(\\))\\T(17){\\B{\\C(2)}}}", " {:f:} ( x )^2",
         "\\B{\\C(f)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}"},
        {"\\B{\\T(2,3){\\B{\\C(x)}\\V(22)}\\T(16){\\B{\\C(0)}}}", "{: x | :}_0",
         "\\B{\\T(2,3){\\B{\\C(x)}\\V(22)}\\T(16){\\B{\\C(0)}}}"},
    };
    for (const RoundCase& c : cases) {
        const std::string text = AsciiMath(c.content);
        EXPECT_EQ(text, c.text) << c.content;
        EXPECT_EQ(asciitest::Warnings(), "") << c.content;
        EXPECT_EQ(asciitest::Ascii(text), c.back) << text;
    }
    // "lt" and "gt" are the words of "<" and ">" (MathJax reads them so).
    EXPECT_EQ(asciitest::Ascii("x lt y gt z"), "\\B{\\C(x)\\S(574)\\C(y)\\S(575)\\C(z)}");
    EXPECT_EQ(asciitest::Ascii("a lt= b gt=c"), "\\B{\\C(a)\\S(257)\\C(b)\\S(198)\\C(c)}");
    EXPECT_EQ(asciitest::Ascii("alt"), "\\B{\\C(a)\\C(l)\\C(t)}");
}

// What the spoken text says of roots, characters typed as "=" and "+",
// lines, braces and accented letters, and what the spoken-text reader
// makes of it again.
TEST_F(WriterText, SpokenTextKeepsScopesCharactersLinesAndBraces) {
    struct SpokenCase {
        const char* content;
        const char* text;
        const char* back; // the QNF content read back
    };
    const std::vector<SpokenCase> cases = {
        // A root over more than one item says where it ends; a root over
        // one item ends with the comma.
        {"\\B{\\T(11,0){\\B{\\C(x)\\S(378)\\C(1)}\\V(0)}\\S(378)\\C(y)}", "squareroot x plus 1 end-squareroot plus y",
         "\\B{\\T(11, 0){\\B{\\C(x)\\S(378)\\C(1)}\\V(0)}\\S(378)\\C(y)}"},
        {"\\B{\\T(11,0){\\B{\\C(x)}\\V(0)}\\S(378)\\C(y)}", "squareroot x, plus y",
         "\\B{\\T(11, 0){\\B{\\C(x)}\\V(0)}\\S(378)\\C(y)}"},
        {"\\B{\\T(12,0){\\B{\\C(x)\\S(291)\\C(1)}\\B{\\C(n)}\\V(0)}\\S(187)\\C(0)}",
         "root-index n root x minus 1 end-root equals 0",
         "\\B{\\T(12, 0){\\B{\\C(x)\\S(291)\\C(1)}\\B{\\C(n)}\\V(0)}\\S(187)\\C(0)}"},
        {"\\B{\\T(11,0){\\B{\\T(11,0){\\B{\\C(x)}\\V(0)}\\S(378)\\C(1)}\\V(0)}\\S(378)\\C(y)}",
         "squareroot squareroot x, plus 1 end-squareroot plus y",
         "\\B{\\T(11, 0){\\B{\\T(11, 0){\\B{\\C(x)}\\V(0)}\\S(378)\\C(1)}\\V(0)}\\S(378)\\C(y)}"},
        // "=" and "+" typed as characters, alone or in a run.
        {"\\B{\\C(=)}", "equals", "\\B{\\S(187)}"},
        {"\\B{\\C(+)}", "plus", "\\B{\\S(378)}"},
        {"\\B{\\C(a)\\C(=)\\C(b)\\C(+)\\C(c)}", "a equals b plus c", "\\B{\\C(a)\\S(187)\\C(b)\\S(378)\\C(c)}"},
        // Lines one after the other, each a line of the text.
        {"\\M(0,0){\\B{\\C(a)\\S(187)\\C(b)}\\B{\\C(c)\\S(187)\\C(d)}}", "a equals b newline \nc equals d",
         "\\M(0,0){\\B{\\C(a)\\S(187)\\C(b)}\\B{\\C(c)\\S(187)\\C(d)}}"},
        {"\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}", "a newline \nb newline \nc",
         "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}"},
        // A brace under or over a group, with its label.
        {"\\B{\\T(4){\\B{\\C(a)\\S(378)\\C(b)}\\B{\\C(n)}\\V(16)}\\S(187)\\C(c)}",
         "underscript underscript a plus b under under-curly-bracket, under n, equals c",
         "\\B{\\T(22){\\B{\\T(45){\\B{\\C(a)\\S(378)\\C(b)}\\V(16)}}\\B{\\C(n)}}\\S(187)\\C(c)}"},
        {"\\B{\\T(3){\\B{\\C(x)}\\B{\\C(k)}\\V(15)}}", "overscript overscript x over over-curly-bracket, over k",
         "\\B{\\T(23){\\B{\\T(46){\\B{\\C(x)}\\V(15)}}\\B{\\C(k)}}}"},
        // A quote mark after a letter is its prime.
        {"\\B{\\C(f)\\C(')\\S(187)\\C(0)}", "f prime equals 0", "\\B{\\A(1,5){\\C(f)}\\S(187)\\C(0)}"},
        // A letter written with its tilde is said as the letter and the tilde.
        {"\\B{\\u(227)\\S(187)\\C(1)}", "a over tilde equals 1", "\\B{\\A(2,4){\\C(a)}\\S(187)\\C(1)}"},
    };
    for (const SpokenCase& c : cases) {
        const std::string text = Spoken(c.content);
        EXPECT_EQ(text, c.text) << c.content;
        // Only a line break of the equation breaks the text's line.
        EXPECT_EQ(text.find('\n') == std::string::npos, std::string(c.text).find("newline") == std::string::npos)
            << text;
        EXPECT_EQ(asciitest::Speech(text), c.back) << text;
    }
}

TEST_F(WriterText, WolframAlphaKeepsTheMeaning) {
    const std::vector<TextCase> cases = {
        // A summand that opens a bracket runs to its close, and the factors
        // after it; the bounds come after all of it.
        {"\\B{\\T(37,0){\\B{\\C(\\()}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}\\C(a)\\T(16){\\B{\\C(i)}}"
         "\\S(378)\\C(b)\\T(16){\\B{\\C(i)}}\\C(\\))\\C(c)\\S(378)\\C(d)}",
         "sum ( a _( i ) + b _( i )) c from i = 1 to ( n ) + d "},
        // The dashes are themselves.
        {"\\B{\\C(a)\\u(8212)\\C(b)}", " a \xE2\x80\x94 b "},
        // A subscript limit alone names what the sum runs over.
        {"\\B{\\T(36,0){\\B{\\C(a)}\\B{\\C(i)}\\L(450,1)}}", "sum a over i"},
        {"\\B{\\T(36,0){\\B{\\C(a)}\\B{\\C(i)\\S(187)\\C(1)}\\L(450,1)}}", "sum a from i = 1 to \\[Infinity]"},
        {kSlash, " x /( y + 1)"},
        {"\\B{\\A(2,2){\\C(x)}}", "OverBar[x]"},
        {"\\B{\\C(a)\\S(320)\\C(=)\\C(b)}", " a != b "},
        {"\\B{\\C(x)\\S(320)\\S(226)\\C(A)}", " x \\[NotElement] A "},
        // The binomial coefficient is a function of its own.
        {kBinomial, "Binomial[n, k]"},
        {"\\B{\\C(2)\\T(0,3){\\B{\\T(52){\\B{\\C(k)}\\B{\\C(n)\\S(378)\\C(1)}}}\\V(3)\\V(4)}}", "2 Binomial[n + 1, k]"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(Wolfram(c.content), c.text) << c.content;
}

// Integrals followed by their differentials are WolframAlpha's Integrate
// with the variables; without differentials the sign words stay, and a
// lower limit alone is the region the integral runs over.
TEST_F(WriterText, WolframAlphaWritesIntegralsWithTheirVariables) {
    const std::vector<TextCase> cases = {
        // Indefinite, with the differential apart or as one run, after a space.
        {"\\B{\\T(30){\\B{\\C(x)}\\I(0,1)}\\C(d)\\C(x)}", "Integrate[x, x]"},
        {"\\B{\\T(30){\\B{\\C(x)}\\I(0,1)}\\SP(2)\\C(dx)}", "Integrate[x, x]"},
        // Definite.
        {"\\B{\\T(32){\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}\\C(d)\\C(x)}",
         "Integrate[x ^2, {x, 0, 1}]"},
        {"\\B{\\T(34){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,1)}\\C(d)\\C(t)\\S(187)\\C(1)}",
         "Integrate[f, {t, a, b}] = 1"},
        // Nested integrals take the differentials innermost first.
        {"\\B{\\T(32){\\B{\\T(32){\\B{\\C(f)}\\B{\\C(c)}\\B{\\C(d)}\\I(0,1)}}\\B{\\C(a)}\\B{\\C(b)}"
         "\\I(0,1)}\\C(d)\\C(x)\\C(d)\\C(y)}",
         "Integrate[Integrate[f, {x, c, d}], {y, a, b}]"},
        // The factors after nested integrals continue the innermost integrand.
        {"\\B{\\T(32){\\B{\\T(32){\\B{\\C(x)}\\B{\\C(0)}\\B{\\C(2)}\\I(0,1)}}\\B{\\C(0)}\\B{\\C(1)}"
         "\\I(0,1)}\\C(y)\\SP(9)\\C(dx)\\SP(9)\\C(dy)}",
         "Integrate[Integrate[x y, {x, 0, 2}], {y, 0, 1}]"},
        // A lower limit that names the variable ("x = 0") gives its value.
        {"\\B{\\T(32){\\B{\\C(f)}\\B{\\C(x)\\S(187)\\C(0)}\\B{\\C(1)}\\I(0,1)}\\SP(9)\\C(dx)}",
         "Integrate[f, {x, 0, 1}]"},
        {"\\B{\\T(32){\\B{\\C(f)}\\B{\\C(xy)\\S(187)\\C(0)}\\B{\\C(1)}\\I(0,1)}\\SP(9)\\C(dx)}",
         "Integrate[f, {x, xy = 0, 1}]"},
        // A double integral over a region.
        {"\\B{\\T(31){\\B{\\C(f)}\\B{\\C(D)}\\I(0,2)}\\C(d)\\C(x)\\C(d)\\C(y)}", "Integrate[f, {x, y} \\[Element] D]"},
        // A triple integral, which has no sign word, with its differentials.
        {"\\B{\\T(30){\\B{\\C(f)}\\I(0,3)}\\C(dxdydz)}", "Integrate[f, x, y, z]"},
        // Without differentials: the words, a lower limit alone is "over".
        {"\\B{\\T(31){\\B{\\C(f)}\\B{\\C(D)}\\I(0,2)}}", "int int f over D"},
        {"\\B{\\T(31){\\B{\\C(F)}\\B{\\C(C)}\\I(1,1)}\\C(d)\\C(s)}", "\\[ContourIntegral] F d s over C"},
        {"\\B{\\T(32){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}", "int f from 0 to 1"},
        // The factors after the integral continue its integrand up to the
        // differentials, across a sum: the limits come after all of it.
        {"\\B{\\T(32){\\B{\\C(f)}\\B{\\C(0)}\\B{\\S(227)}\\I(0,1)}\\C(\\(t\\)e)\\T(17){\\B{\\S(291)\\C(st)}}"
         "\\SP(9)\\C(dt)}",
         "Integrate[f ( t ) e ^( - st ), {t, 0, \\[Infinity]}]"},
        {"\\B{\\T(30){\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\I(0,1)}\\S(378)\\C(1)\\SP(9)\\C(dx)}", "Integrate[x ^2 + 1, x]"},
        // Without differentials up to the sign that ends the term.
        {"\\B{\\T(32){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}\\C(\\(x\\)g)\\S(187)\\C(1)}", "int f ( x ) g from 0 to 1 = 1"},
        // Differentials that do not match the signs are left as they are.
        {"\\B{\\T(30){\\B{\\C(f)}\\I(0,2)}\\C(d)\\C(x)}", "int int f d x "},
        {"\\B{\\T(30){\\B{\\C(f)}\\I(0,1)}\\C(d)\\C(2)}", "int f d 2"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(Wolfram(c.content), c.text) << c.content;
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
        // The region belongs to both signs.
        {"double integral", kDoubleIntegral, {"<msub><mrow><mo>&#x222B;</mo><mo>&#x222B;</mo></mrow>"}},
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
        {"sum with braced limits", "\\B{\\T(37,0){\\B{\\C(k)}\\B{\\C(k)\\S(187)\\C(1)}\\B{\\C(n)}\\L(389,1)}}",
         {"<munderover><mo>&#x220F;</mo><mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow>"}},
        {"long arrows", "\\B{\\C(x)\\S(278)\\C(y)\\S(25)\\C(z)\\S(23)\\C(w)}",
         {"<mi>x</mi><mo>&#x2192;</mo><mi>y</mi><mo>&#x21D2;</mo><mi>z</mi><mo>&#x21D0;</mo><mi>w</mi>"}},
        {"arrows", "\\B{\\S(493)\\S(177)\\S(21)\\S(286)}", {"<mo>&#x2191;</mo><mo>&#x2193;</mo><mo>&#x21D4;</mo><mo>&#x21A6;</mo>"}},
        {"tilde", "\\B{\\A(2,4){\\C(x)}\\S(378)\\u(227)}", {"<mover><mrow><mi>x</mi></mrow><mo>~</mo></mover><mo>+</mo><mover><mrow><mi>a</mi></mrow><mo>~</mo></mover>"}},
        {"under brace with its label", "\\B{\\T(4){\\B{\\C(a)\\S(378)\\C(b)}\\B{\\C(n)}\\V(16)}}",
         {"<munder><munder><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mo>&#x23DF;</mo></munder><mrow><mi>n</mi></mrow></munder>"}},
        {"two lines", "\\M(0,0){\\B{\\C(a)\\S(187)\\C(b)}\\B{\\C(c)\\S(187)\\C(d)}}",
         {"<mtable", "<mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi>"}},
        {"over brace with its label", "\\B{\\T(3){\\B{\\C(a)}\\B{\\C(n)}\\V(15)}}",
         {"<mover><mover><mrow><mi>a</mi></mrow><mo>&#x23DE;</mo></mover><mrow><mi>n</mi></mrow></mover>"}},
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
        {"node", qntest::SourceDir() + "/tests/qnfreaders/asciimath_check.js", modules, path, "mathml"}, output);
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

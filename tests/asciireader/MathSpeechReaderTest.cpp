// The spoken-text reader: words, constructs, lines, and hostile inputs.
#include "AsciiReaderTestUtil.h"
#include "MathMLConvert/elements/MlSpeechWords.h"
#include "MathMLConvert/readers/CMlReaderLimits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using asciitest::Speech;

namespace {

struct SpeechCase {
    const char* text;
    const char* qnf;
};

class MathSpeechReader : public ::testing::Test {
protected:
    void SetUp() override { asciitest::Install(); }
};

} // namespace

TEST_F(MathSpeechReader, ReadsEachConstructAsItsElement) {
    const std::vector<SpeechCase> cases = {
        {"x squared", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
        {"fraction a over b end fraction", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}"},
        {"fraction a over b", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}"},
        // The dividend a under the bar (the first part), the quotient b above it.
        {"vertical division a with result b end vertical division", "\\B{\\T(14){\\B{\\C(a)}\\B{\\C(b)}\\V(32)}}"},
        {"vertical division a end vertical division", "\\B{\\T(13){\\B{\\C(a)}\\V(32)}}"},
        {"squareroot x end squareroot", "\\B{\\T(11, 0){\\B{\\C(x)}\\V(0)}}"},
        {"cuberoot x end root", "\\B{\\T(12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}"},
        {"root index n root x end root", "\\B{\\T(12, 0){\\B{\\C(x)}\\B{\\C(n)}\\V(0)}}"},
        {"x super 2 end super", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
        {"x to the power of 2 end super", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
        {"x sub i super 2 end subsuper", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}}"},
        {"x under right arrow end under", "\\B{\\T(43){\\B{\\C(x)}\\V(30)}}"},
        {"x over y end over", "\\B{\\T(23){\\B{\\C(x)}\\B{\\C(y)}}}"},
        {"subscript x sub i end subscript", "\\B{\\T(25){\\B{\\C(x)}\\B{\\C(i)}}}"},
        {"table 2 by 2 row 1 column 1 a column 2 b row 2 column 1 c column 2 d end table",
         "\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}"},
        {"x prime", "\\B{\\A(1,5){\\C(x)}}"},
        {"prime", "\\B{}"},
        {"integral sub 0 super 1 end subsuper x", "\\B{\\T(32){\\B{\\C(x)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}"},
        {"integral", "\\B{\\S(228)}"},
        {"sum under i end under i", "\\B{\\T(38,0){\\B{\\C(i)}\\B{\\C(i)}\\L(450,1)}}"},
        {"a slash b", "\\B{\\T(10){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}}"},
        {"slash b", "\\B{\\T(10){\\B{}\\B{\\C(b)}\\V(21)}}"},
        {"open left parenthesis x right parenthesis close", "\\B{\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}"},
        {"open left bracket x ,", "\\B{\\T(1,3){\\B{\\C(x)}\\V(5)}}"},
        {"open x right brace", "\\B{\\T(2,3){\\B{\\C(x)}\\V(8)}}"},
        {"crossout x end crossout", "\\B{\\T(56){\\B{\\C(x)}\\V(21)}}"},
        {"x space y", "\\B{\\C(x)\\SP(5)\\C(y)}"},
        {"x-y", "\\B{\\C(x)\\C(y)}"},
        {"   ", "\\B{}"},
        {"abc", "\\B{\\C(a)\\C(b)\\C(c)}"},
        {"12", "\\B{\\C(1)\\C(2)}"},
        {",", "\\B{\\C(\\,)}"},
        {"capital x", "\\B{\\C(X)}"},
        {"bold x", "\\B{\\C[,,,,,,,2,,1](x)}"},
        {"italic bold capital a", "\\B{\\C[,,,,,,,6,,1](A)}"},
        {"german g", "\\B{\\C[,,,35,,,,0,,1](g)}"},
        {"sine x", "\\B{\\C(sin)\\C(x)}"},
        {"sinewave", "\\B{\\C(s)\\C(i)\\C(n)\\C(e)\\C(w)\\C(a)\\C(v)\\C(e)}"},
        {"negative 5", "\\B{\\C(-)\\C(5)}"},
        {"bold", "\\B{}"},
        {"a newline b", "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}"},
        {"a newline newline b", "\\M(0,0){\\B{\\C(a)}\\B{}\\B{\\C(b)}}"},
        {"newline a", "\\B{\\C(a)}"},
        // A bar over, its clause closed: the letters after it are not "end".
        {"x over bar end over", "\\B{\\T(46){\\B{\\C(x)}\\V(23)}}"},
        {"x over bar end over y", "\\B{\\T(46){\\B{\\C(x)}\\V(23)}\\C(y)}"},
        // The bar drawn over x also where the separator closes its clause;
        // the accent where no closing word follows (as the writer says it).
        {"x over bar ,", "\\B{\\T(46){\\B{\\C(x)}\\V(23)}}"},
        {"x over bar , y", "\\B{\\T(46){\\B{\\C(x)}\\V(23)}\\C(y)}"},
        {"x over bar", "\\B{\\A(2,2){\\C(x)}}"},
        {"x over bar plus y", "\\B{\\A(2,2){\\C(x)}\\S(378)\\C(y)}"},
        // A table in a fence: the closing word closes the fence, not the last cell.
        {"open left parenthesis table 1 by 2 row 1 column 1 a column 2 b right parenthesis",
         "\\B{\\T(0,3){\\B{\\T(47,1,2,0,1){\\R(0,1){\\B{\\C(a)}}\\R(0,1){\\B{\\C(b)}}}}\\V(3)\\V(4)}}"},
        {"open left parenthesis table 1 by 2 row 1 column 1 a column 2 b right parenthesis close x",
         "\\B{\\T(0,3){\\B{\\T(47,1,2,0,1){\\R(0,1){\\B{\\C(a)}}\\R(0,1){\\B{\\C(b)}}}}\\V(3)\\V(4)}\\C(x)}"},
        // A decimal number said digit by digit.
        {"3 point 1 4", "\\B{\\C(3)\\C(.)\\C(1)\\C(4)}"},
    };
    for (const SpeechCase& c : cases) EXPECT_EQ(Speech(c.text), c.qnf) << c.text;
}

TEST_F(MathSpeechReader, RefusesWhatIsNotSpokenMathematics) {
    const std::vector<SpeechCase> cases = {
        {"", "ERR 18 CMlMathSpeech::ReadTop"},
        {"table two by 2 row 1 column 1 a end table", "ERR 18 CMlMathSpeech::ReadTable"},
        // A construct that fails at the end of the text fails the read.
        {"open x close", "ERR 18 CMlMathSpeech::ReadFence"},
        {"root index n", "ERR 18 CMlMathSpeech::ReadRoot"},
    };
    for (const SpeechCase& c : cases) EXPECT_EQ(Speech(c.text), c.qnf) << c.text;
    st_import_param strict = asciitest::Param();
    strict.bAcceptAnyText = 0;
    EXPECT_EQ(Speech("x @ y", strict), "ERR 18 CMlMathSpeech::ReadTop");
    EXPECT_EQ(Speech("x @ y"), "\\B{\\C(x)\\C(@)\\C(y)}");
}

TEST_F(MathSpeechReader, MendedFaults) {
    const std::vector<SpeechCase> cases = {
        // "squared plus" is no symbol here: x is squared.
        {"x squared plus 1", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}\\S(378)\\C(1)}"},
        // Closing phrases are whole words: "end sub" does not end "end subscript".
        {"subscript x sub i end subscript plus 1", "\\B{\\T(25){\\B{\\C(x)}\\B{\\C(i)}}\\S(378)\\C(1)}"},
        // A failing denominator, radicand or superscript fails the construct.
        {"fraction a over open x close end fraction", "ERR 18 CMlMathSpeech::ReadFence"},
        {"squareroot open x close", "ERR 18 CMlMathSpeech::ReadFence"},
        {"x super open x close", "ERR 18 CMlMathSpeech::ReadFence"},
        // The scripts and modifiers after a sum's or integral's operand are the operand's.
        {"sum sub k equals 1 super n, a sub k",
         "\\B{\\T(37,0){\\B{\\C(a)\\T(16){\\B{\\C(k)}}}\\B{\\C(k)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
        {"integral sub 0 super 1, x squared d x",
         "\\B{\\T(32){\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}\\C(d)\\C(x)}"},
    };
    for (const SpeechCase& c : cases) EXPECT_EQ(Speech(c.text), c.qnf) << c.text;
}

// A word the vocabulary does not hold is its letters: no character's,
// symbol's or function's name is looked for inside it ("that" holds no at
// sign, "xperiod" no full stop), while the names said as words are read.
TEST_F(MathSpeechReader, NoNameIsLookedForInsideAWord) {
    const std::vector<SpeechCase> cases = {
        {"cat", "\\B{\\C(c)\\C(a)\\C(t)}"},
        {"x such that y", "\\B{\\C(x)\\C(s)\\C(u)\\C(c)\\C(h)\\C(t)\\C(h)\\C(a)\\C(t)\\C(y)}"},
        {"xperiod", "\\B{\\C(x)\\C(p)\\C(e)\\C(r)\\C(i)\\C(o)\\C(d)}"},
        {"hat x", "\\B{\\C(h)\\C(a)\\C(t)\\C(x)}"},
        {"x at y", "\\B{\\C(x)\\C(@)\\C(y)}"},
        {"x period", "\\B{\\C(x)\\C(.)}"},
        {"capital x", "\\B{\\C(X)}"},
    };
    for (const SpeechCase& c : cases) EXPECT_EQ(Speech(c.text), c.qnf) << c.text;
}

TEST_F(MathSpeechReader, ReadsEverydayWordsAsWhatTheyName) {
    const std::vector<SpeechCase> cases = {
        // Ceilings said without "open" are the ceiling signs, as floors are.
        {"left ceil x right ceil", "\\B{\\S(245)\\C(x)\\S(396)}"},
        {"left floor x right floor", "\\B{\\S(266)\\C(x)\\S(397)}"},
        // A function applied to its argument.
        {"f of x", "\\B{\\C(f)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}"},
        {"f of x plus 1", "\\B{\\C(f)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}\\S(378)\\C(1)}"},
        {"sine of x", "\\B{\\C(sin)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}"},
        {"n factorial", "\\B{\\C(n)\\C(!)}"},
        // Words of the writer: prescripts, contour integrals.
        {"left sub 6, C", "\\B{\\T(19){\\B{\\C(6)}}\\C(C)}"},
        {"left sub 6 left super 14, C", "\\B{\\T(18){\\B{\\C(6)}\\B{\\C(1)\\C(4)}}\\C(C)}"},
        {"double contour integral x", "\\B{\\T(30){\\B{\\C(x)}\\I(1,2)}}"},
        {"clockwise contour integral x", "\\B{\\T(30){\\B{\\C(x)}\\I(2,1)}}"},
    };
    for (const SpeechCase& c : cases) EXPECT_EQ(Speech(c.text), c.qnf) << c.text;
}

// Numbers said in words are their digits, read as the same number said in
// digits is; words that only look like them stay letters.
TEST_F(MathSpeechReader, ReadsNumbersSaidInWords) {
    const std::vector<SpeechCase> cases = {
        {"x plus one", "\\B{\\C(x)\\S(378)\\C(1)}"},
        {"one plus x", "\\B{\\C(1)\\S(378)\\C(x)}"},
        {"zero", "\\B{\\C(0)}"},
        {"twelve", "\\B{\\C(1)\\C(2)}"},
        {"twenty", "\\B{\\C(2)\\C(0)}"},
        {"twenty one", "\\B{\\C(2)\\C(1)}"},
        {"twenty-one", "\\B{\\C(2)\\C(1)}"},
        {"one hundred", "\\B{\\C(1)\\C(0)\\C(0)}"},
        {"three hundred and five", "\\B{\\C(3)\\C(0)\\C(5)}"},
        {"two thousand nineteen", "\\B{\\C(2)\\C(0)\\C(1)\\C(9)}"},
        {"one million", "\\B{\\C(1)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)}"},
        {"two point five", "\\B{\\C(2)\\C(.)\\C(5)}"},
        {"zero point zero five", "\\B{\\C(0)\\C(.)\\C(0)\\C(5)}"},
        // A script and a fraction whose parts are said in words.
        {"x super two end super", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
        {"fraction one over two end fraction", "\\B{\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}}"},
        // A word that cannot go on with the number starts the next one.
        {"one two", "\\B{\\C(1)\\C(2)}"},
        {"one and", "\\B{\\C(1)\\S(522)}"},
        {"one hundred and x", "\\B{\\C(1)\\C(0)\\C(0)\\S(522)\\C(x)}"},
        {"hundred", "\\B{\\C(h)\\C(u)\\C(n)\\C(d)\\C(r)\\C(e)\\C(d)}"},
        {"two point x", "\\B{\\C(2)\\C(p)\\C(o)\\C(i)\\C(n)\\C(t)\\C(x)}"},
        // Inside another word a number word is letters.
        {"atone", "\\B{\\C(a)\\C(t)\\C(o)\\C(n)\\C(e)}"},
        {"tens", "\\B{\\C(t)\\C(e)\\C(n)\\C(s)}"},
    };
    for (const SpeechCase& c : cases) EXPECT_EQ(Speech(c.text), c.qnf) << c.text;
}

// Characters beyond ASCII are kept (a file opened as spoken text may hold
// any); bytes that are not UTF-8 are refused by name.
TEST_F(MathSpeechReader, KeepsCharactersBeyondAscii) {
    const std::vector<SpeechCase> cases = {
        {"x plus \u0436", "\\B{\\C(x)\\S(378)\\u(1078)}"},
        {"x plus \u00e9", "\\B{\\C(x)\\S(378)\\u(233)}"},
        {"\u041f \u0440 equals x", "\\B{\\u(1055)\\u(1088)\\S(187)\\C(x)}"},
        // A character the symbol table has is that symbol.
        {"\u03b1 plus 1", "\\B{\\S(57)\\S(378)\\C(1)}"},
        {"x plus \xe9", "ERR 18 CMlMathSpeech::ReadTop - not UTF-8 text: byte 0xE9"},
    };
    for (const SpeechCase& c : cases) {
        EXPECT_EQ(Speech(c.text), c.qnf) << c.text;
        EXPECT_EQ(asciitest::Warnings(), "") << c.text;
    }
}

TEST_F(MathSpeechReader, TheWordTablesServeWriterAndReader) {
    EXPECT_EQ(mlelem::GetMathSpeechTranslation("de"), "determinant");
    EXPECT_EQ(mlelem::GetMathSpeechTranslation("sine"), "");
    EXPECT_EQ(mlelem::GetMathSpeechTranslationChar("("), "left parenthesis");
    EXPECT_EQ(mlelem::GetMathSpeechTranslationChar("a"), "");
    size_t pos = 0;
    EXPECT_EQ(mlelem::GetQnfFromMathSpeech("hyperbolic sine x", pos), "sinh");
    EXPECT_EQ(pos, 15u);
    pos = 0;
    EXPECT_EQ(mlelem::GetQnfFromMathSpeech("sinewave", pos), "");
    EXPECT_EQ(pos, 0u);
    pos = 2;
    EXPECT_EQ(mlelem::GetQnfCharFromMathSpeech("a right brace", pos), "}");
}

TEST_F(MathSpeechReader, HostileInputIsRefusedQuickly) {
    using clock = std::chrono::steady_clock;
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += "squareroot ";
    std::string fences;
    for (int i = 0; i < 20000; ++i) fences += "open left parenthesis ";
    std::string fractions;
    for (int i = 0; i < 70; ++i) fractions += "x plus y squared over z plus ";
    // A text nested deeper than an equation holds is refused for its depth
    // and a table past the caps for its size (the errors a paste ends on),
    // the others as text the reader cannot take.
    const struct {
        std::string text;
        const char* error;
    } inputs[] = {
        {"table 99999999 by 99999999 row 1 column 1 a end table", "ERR 21"},
        {"table 1000 by 1000 row 1 column 1 a end table", "ERR 21"},
        {deep + "x", "ERR 20"},
        {fences + "x", "ERR 20"},
        {fractions, "ERR 20"},
        {std::string(mlreaders::kMaxTextInputBytes + 1, 'x'), "ERR 18"},
    };
    for (const auto& [text, error] : inputs) {
        const auto start = clock::now();
        const std::string got = Speech(text);
        const double seconds = std::chrono::duration<double>(clock::now() - start).count();
        EXPECT_EQ(got.rfind(error, 0), 0u) << text.substr(0, 40) << " -> " << got.substr(0, 80);
        EXPECT_LT(seconds, 20.0) << text.substr(0, 40);
    }
}

// The AsciiMath reader: tokens, constructs, segments, and the hostile
// inputs it must refuse quickly or read in bounded time.
#include "AsciiReaderTestUtil.h"
#include "MathMLConvert/readers/CMlReaderLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using asciitest::Ascii;

namespace {

struct Case {
    const char* text;
    const char* qnf;
};

class AsciiMathReader : public ::testing::Test {
protected:
    void SetUp() override { asciitest::Install(); }
};

} // namespace

TEST_F(AsciiMathReader, ReadsEachConstructAsItsElement) {
    const std::vector<Case> cases = {
        {"x^2", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
        {"x_i^2", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}}"},
        {"x^2_i", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}}"},
        {"a/b", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}"},
        {"(a+b)/c", "\\B{\\T(6){\\B{\\C(c)}\\B{\\C(a)\\S(378)\\C(b)}\\V(23)}}"},
        {"x^2/y", "\\B{\\T(6){\\B{\\C(y)}\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\V(23)}}"},
        {"(x+1)/(x-1)", "\\B{\\T(6){\\B{\\C(x)\\S(291)\\C(1)}\\B{\\C(x)\\S(378)\\C(1)}\\V(23)}}"},
        {"a//b", "\\B{\\T(10){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}}"},
        {"sqrt x", "\\B{\\T(11, 0){\\B{\\C(x)}\\V(0)}}"},
        {"sqrt(x+1)", "\\B{\\T(11, 0){\\B{\\C(x)\\S(378)\\C(1)}\\V(0)}}"},
        {"sqrt[x]", "\\B{\\T(11, 0){\\B{\\T(0,3){\\B{\\C(x)}\\V(5)\\V(6)}}\\V(0)}}"},
        {"root(3)(x)", "\\B{\\T(12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}"},
        {"int_0^1 f dx", "\\B{\\T(32){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}\\C(d)\\C(x)}"},
        {"sum_(i=1)^n i", "\\B{\\T(37,0){\\B{\\C(i)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
        {"nnn_(i) A", "\\B{\\T(36,0){\\B{\\C(A)}\\B{\\C(i)}\\L(84,1)}}"},
        {"bar x", "\\B{\\A(2,2){\\C(x)}}"},
        {"bar(xy)", "\\B{\\T(49){\\B{\\C(x)\\C(y)}\\A(2,2)}}"},
        {"hat(ab)", "\\B{\\T(49){\\B{\\C(a)\\C(b)}\\A(2,12)}}"},
        {"ul x", "\\B{\\T(45){\\B{\\C(x)}\\V(23)}}"},
        {"stackrel(f)(rarr)", "\\B{\\T(42){\\B{\\C(f)}\\V(30)}}"},
        {"stackrel(f)(->)", "\\B{\\T(42){\\B{\\C(f)}\\V(30)}}"},
        {"{:x, y:}", "\\B{\\C(x)\\C(\\,)\\C(y)}"},
        {"{: x )", "\\B{\\T(2,3){\\B{\\C(x)}\\V(4)}}"},
        {"{::}", "\\B{}"},
        {"|x|", "\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}"},
        {"[(1,2),(3,4)]", "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(1)}\\B{\\C(3)}}\\R(0,1){\\B{\\C(2)}\\B{"
                          "\\C(4)}}}}\\V(5)\\V(6)}}"},
        {"((1,2),(3))", "\\B{\\T(0,3){\\B{\\T(0,3){\\B{\\C(1)\\C(\\,)\\C(2)}\\V(3)\\V(4)}\\C(\\,)\\T(0,3){\\B{\\C(3)}"
                        "\\V(3)\\V(4)}}\\V(3)\\V(4)}}"},
        {"sin x", "\\B{\\C[,,,,,,,0,,1](sin)\\C(x)}"},
        {"abc", "\\B{\\C(a)\\C(b)\\C(c)}"},
        {"x to y", "\\B{\\C(x)\\S(401)\\C(y)}"},
        {"->", "\\B{\\S(401)}"},
        {"x in RR", "\\B{\\C(x)\\S(226)\\C[,,,33,,,,0,,1](R)}"},
        {"bb(AB)+c", "\\B{\\C[,,,,,0,,2,,1](AB)\\S(378)\\C(c)}"},
        {"bbx", "\\B{\\C[,,,,,0,,2,,1](x)}"},
        // A font word before a symbol's name makes the symbol bold, not the
        // first letter of its name; a lowercase Greek letter bold upright
        // names a font, as an upright bold Latin letter does.
        {"bb alpha+x", "\\B{\\S[,,,,,0,,2,,1](57)\\S(378)\\C(x)}"},
        {"bb(Gamma)", "\\B{\\S[,,,,,,,2,,1](14)}"},
        {"bb alphax", "\\B{\\C[,,,,,0,,2,,1](a)\\C(l)\\C(p)\\C(h)\\C(a)\\C(x)}"},
        {"text(if )x", "\\B{\\C[,,,7,,,,0,,1](if )\\C(x)}"},
        {"x quad y", "\\B{\\C(x)\\SP(6)\\C(y)}"},
        {"alpha+Gamma", "\\B{\\S(57)\\S(378)\\S(14)}"},
        {"a*b", "\\B{\\C(a)\\C(b)}"},
        {"a**b", "\\B{\\C(a)\\S(63)\\C(b)}"},
        {"(a+b)^2", "\\B{\\T(0,3){\\B{\\C(a)\\S(378)\\C(b)}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ascii(c.text), c.qnf) << c.text;
}

TEST_F(AsciiMathReader, OlderTargetsSetAScriptOnAGroupAsLimits) {
    EXPECT_EQ(Ascii("(a+b)^2", asciitest::Param(509)).find("\\T[,,,,,,,,,1](26)"), 3u)
        << Ascii("(a+b)^2", asciitest::Param(509));
}

// What the common AsciiMath readers make of these texts, rather than letters:
// a colour, a stroke through, a function with its argument over a fraction
// bar, a signed script, the triangle; and names and texts in a script at the
// script's size.
TEST_F(AsciiMathReader, ReadsWhatTheCommonReadersMean) {
    const std::vector<Case> cases = {
        {"color(red)(x)", "\\B{\\C[,,,,,,,,128,1](x)}"},
        {"color(#0000ff)(a+b)+c",
         "\\B{\\C[,,,,,,,,128,1](a)\\S[,,,,,,,,128,1](378)\\C[,,,,,,,,128,1](b)\\S(378)\\C(c)}"},
        {"cancel(x+1)", "\\B{\\T(56){\\B{\\C(x)\\S(378)\\C(1)}\\V(21)}}"},
        {"sin(x)/x", "\\B{\\T(6){\\B{\\C(x)}\\B{\\C[,,,,,,,0,,1](sin)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}\\V(23)}}"},
        {"x^-1", "\\B{\\C(x)\\T(17){\\B{\\S(291)\\C(1)}}}"},
        {"x_-n+1", "\\B{\\C(x)\\T(16){\\B{\\S(291)\\C(n)}}\\S(378)\\C(1)}"},
        {"S_max", "\\B{\\C(S)\\T(16){\\B{\\C[,,,,,,,0,,1](max)}}}"},
        {"e^(sin x)", "\\B{\\C(e)\\T(17){\\B{\\C[,,,,,,,0,,1](sin)\\C(x)}}}"},
        {"x_\"\xD0\xB0\"", "\\B{\\C(x)\\T(16){\\B{\\u[,,,7,,,,0,,1](1072)}}}"},
        // The triangle, by its two names; the wide triangle is written so.
        {"overset(triangle)(x)", "\\B{\\T(23){\\B{\\C(x)}\\B{\\S(93)}}}"},
        {"/_\\ A", "\\B{\\S(93)\\C(A)}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ascii(c.text), c.qnf) << c.text;
}

TEST_F(AsciiMathReader, MendedFaults) {
    const std::vector<Case> cases = {
        // Short forms are replaced as whole tokens only.
        {"top", "\\B{\\C(t)\\C(o)\\C(p)}"},
        {"RRR", "\\B{\\C(R)\\C(R)\\C(R)}"},
        {"RR^n", "\\B{\\C[,,,33,,,,0,,1](R)\\T(17){\\B{\\C(n)}}}"},
        // The longest of symbol and command word wins: "or" is the word,
        // text between spaces.
        {"or", "\\B{\\SP(5)\\C[,,,7,,,,0,,1](or)\\SP(5)}"},
        // A script after the denominator belongs to the denominator.
        {"a/b^2", "\\B{\\T(6){\\B{\\C(b)\\T(17){\\B{\\C(2)}}}\\B{\\C(a)}\\V(23)}}"},
        // Fractions in a row group to the left.
        {"a/b/c", "\\B{\\T(6){\\B{\\C(c)}\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(23)}}"},
        // An unclosed last backquote segment is read to the end.
        {"`x+1", "\\B{\\C(x)\\S(378)\\C(1)}"},
        // stackrel over anything but an arrow sets the first part over the second.
        {"stackrel(f)(=)", "\\B{\\T(23){\\B{\\S(187)}\\B{\\C(f)}}}"},
        // A quoted font target is text, as MathJax reads it, keeping the
        // font word's face: bold text.
        {"bb\"AB\"", "\\B{\\C[,,,7,,,,2,,1](AB)}"},
        {"bb\"a b\" x", "\\B{\\C[,,,7,,,,2,,1](a b)\\C(x)}"},
        // A font word with nothing after it is its letters.
        {"bb", "\\B{\\C(b)\\C(b)}"},
        // The scripts of a large operator's operand are the operand's.
        {"sum_(i=1)^n i^2",
         "\\B{\\T(37,0){\\B{\\C(i)\\T(17){\\B{\\C(2)}}}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
        {"int_0^1 x^2 dx", "\\B{\\T(32){\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}\\C(d)\\C(x)}"},
        // A bar inside brackets is a sign; bars alone pair.
        {"P(A|B)", "\\B{\\C(P)\\T(0,3){\\B{\\C(A)\\S(289)\\C(B)}\\V(3)\\V(4)}}"},
        {"(|x|+1)", "\\B{\\T(0,3){\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}\\S(378)\\C(1)}\\V(3)\\V(4)}}"},
        // A quoted capital is that letter as text, not a Greek capital.
        {"\"E\"=mc^2", "\\B{\\C[,,,7,,,,0,,1](E)\\S(187)\\C(m)\\C(c)\\T(17){\\B{\\C(2)}}}"},
        // Braces around a script only group it, as parentheses do.
        {"prod_{k=1}^n k", "\\B{\\T(37,0){\\B{\\C(k)}\\B{\\C(k)\\S(187)\\C(1)}\\B{\\C(n)}\\L(389,1)}}"},
        {"sum_{i=1}^{n} i^2",
         "\\B{\\T(37,0){\\B{\\C(i)\\T(17){\\B{\\C(2)}}}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
        {"x^{2}", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
        // Braces that are not an argument stay braces.
        {"{x}", "\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}"},
        // Every arrow name, written out or as its short form.
        {"A rArr B", "\\B{\\C(A)\\S(37)\\C(B)}"},
        {"A => B", "\\B{\\C(A)\\S(37)\\C(B)}"},
        {"A lArr B hArr C", "\\B{\\C(A)\\S(20)\\C(B)\\S(21)\\C(C)}"},
        {"uarr darr harr larr rarr", "\\B{\\S(493)\\S(177)\\S(252)\\S(248)\\S(401)}"},
        {"a |-> b", "\\B{\\C(a)\\S(286)\\C(b)}"},
        // A longer arrow form is not cut into a shorter one and a sign.
        {"f: A ->> B", "\\B{\\C(f)\\S(677)\\C(A)\\S(477)\\C(B)}"},
        {"f: A >-> B", "\\B{\\C(f)\\S(677)\\C(A)\\S(556)\\C(B)}"},
        // The tilde accent, over a letter and over a group.
        {"tilde a", "\\B{\\A(2,4){\\C(a)}}"},
        {"tilde(xy)", "\\B{\\T(49){\\B{\\C(x)\\C(y)}\\A(2,4)}}"},
        // Braces under and over a group, with their labels.
        {"ubrace(a+b)_(n)", "\\B{\\T(45){\\B{\\C(a)\\S(378)\\C(b)}\\V(16)}\\T(16){\\B{\\C(n)}}}"},
        {"obrace(a+b)^n", "\\B{\\T(46){\\B{\\C(a)\\S(378)\\C(b)}\\V(15)}\\T(17){\\B{\\C(n)}}}"},
        // The standard fence functions put their fence around the argument.
        {"abs(x)", "\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}"},
        {"floor(x)", "\\B{\\T(0,3){\\B{\\C(x)}\\V(11)\\V(12)}}"},
        {"ceil(x/2)", "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(2)}\\B{\\C(x)}\\V(23)}}\\V(13)\\V(14)}}"},
        {"norm(v)", "\\B{\\T(0,3){\\B{\\C(v)}\\V(24)\\V(24)}}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ascii(c.text), c.qnf) << c.text;
}

// A bracket word without its partner is that bracket's sign, as its short
// form is ("langle x" as "(: x"); a corner, which has no sign, is its
// character.  Paired, the words still make a fence.
TEST_F(AsciiMathReader, ABracketWordAloneIsItsSign) {
    const std::vector<Case> cases = {
        {"langle x", "\\B{\\S(241)\\C(x)}"},
        {"x rangle", "\\B{\\C(x)\\S(392)}"},
        {"lfloor x", "\\B{\\S(266)\\C(x)}"},
        {"x rfloor", "\\B{\\C(x)\\S(397)}"},
        {"lceiling x", "\\B{\\S(245)\\C(x)}"},
        {"x rceiling", "\\B{\\C(x)\\S(396)}"},
        {"ulcorner x", "\\B{\\u(8988)\\C(x)}"},
        {"x lrcorner", "\\B{\\C(x)\\u(8991)}"},
        {"langle x rangle", "\\B{\\T(0,3){\\B{\\C(x)}\\V(9)\\V(10)}}"},
        {"ulcorner x urcorner", "\\B{\\T(0,3){\\B{\\C(x)}\\V(63)\\V(64)}}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ascii(c.text), c.qnf) << c.text;
}

// AsciiMath's and, or and turnstile (^^, vv, |--) and the LaTeX names that
// AsciiMath takes for its symbols are those symbols: "leftarrow" is no "le"
// and letters, "forall" no "f", "or" and letters.
TEST_F(AsciiMathReader, SecondNamesOfSymbolsAreThoseSymbols) {
    const std::vector<Case> cases = {
        {"a ^^ b vv c |-- d", "\\B{\\C(a)\\S(522)\\C(b)\\S(519)\\C(c)\\S(516)\\C(d)}"},
        {"a leftarrow b rightarrow c", "\\B{\\C(a)\\S(248)\\C(b)\\S(401)\\C(c)}"},
        {"forall x exists y", "\\B{\\S(195)\\C(x)\\S(192)\\C(y)}"},
        {"p iff neg q", "\\B{\\C(p)\\S(21)\\S(306)\\C(q)}"},
        {"A subseteq B cap C", "\\B{\\C(A)\\S(438)\\C(B)\\S(128)\\C(C)}"},
        {"x approx infty", "\\B{\\C(x)\\S(60)\\S(227)}"},
        {"a vdots b", "\\B{\\C(a)\\S(517)\\C(b)}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ascii(c.text), c.qnf) << c.text;
}

// Empty slots as the AsciiMath export writes them ("{::}", and "vec(\"\")"
// under an arrow) and as people shorten them ("{:}", "()", "{}") are slots:
// an accent over one is the accent over an empty slot, scripts on one alone
// in their row are scripts on nothing, and "{:}" is no brace.
TEST_F(AsciiMathReader, EmptySlotsAreSlots) {
    const std::vector<Case> cases = {
        {"{:}", "\\B{}"},
        {"a+{:}", "\\B{\\C(a)\\S(378)}"},
        {"x^{:}", "\\B{\\C(x)\\T(17){\\B{}}}"},
        {"{:}/{:}", "\\B{\\T(6){\\B{}\\B{}\\V(23)}}"},
        {"sqrt{:}", "\\B{\\T(11, 0){\\B{}\\V(0)}}"},
        {"hat{::}", "\\B{\\T(49){\\B{}\\A(2,12)}}"},
        {"hat{:}", "\\B{\\T(49){\\B{}\\A(2,12)}}"},
        {"hat{}", "\\B{\\T(49){\\B{}\\A(2,12)}}"},
        {"bar()", "\\B{\\T(49){\\B{}\\A(2,2)}}"},
        {"bar{::} + x", "\\B{\\T(49){\\B{}\\A(2,2)}\\S(378)\\C(x)}"},
        {"vec(\"\") = 0", "\\B{\\T(49){\\B{}\\A(2,3)}\\S(187)\\C(0)}"},
        {"dot{::} ∥ tilde{::}", "\\B{\\T(49){\\B{}\\A(2,8)}\\S(366)\\T(49){\\B{}\\A(2,4)}}"},
        {"{::}^{::}", "\\B{\\T(17){\\B{}}}"},
        {"{::}_{::}", "\\B{\\T(16){\\B{}}}"},
        {"{:}_{:}", "\\B{\\T(16){\\B{}}}"},
        {"obrace( a )^{::}", "\\B{\\T(46){\\B{\\C(a)}\\V(15)}\\T(17){\\B{}}}"},
        {"ubrace{::}_{::}", "\\B{\\T(45){\\B{}\\V(16)}\\T(16){\\B{}}}"},
        {"x^{::} ∥ y_{::}", "\\B{\\C(x)\\T(17){\\B{}}\\S(366)\\C(y)\\T(16){\\B{}}}"},
        // What stays as it was: an accent on one letter, scripts on an empty
        // group before an item (its left scripts), a brace after "{:".
        {"hat x", "\\B{\\A(2,12){\\C(x)}}"},
        {"{::}^(a) b", "\\B{\\T(20){\\B{\\C(a)}}\\C(b)}"},
        {"{:x}", "\\B{\\T(2,3){\\B{\\C(x)}\\V(8)}}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ascii(c.text), c.qnf) << c.text;
}

// AsciiMath reads each letter that begins no name as a variable.  Letters
// side by side in the equation's own rows are left to the editor, which sets
// a function's name among them upright as it does for typed letters ("arg");
// letters the text keeps apart across such a name ("c ost", how the
// AsciiMath export writes the variables c, o, s, t) are variables, in which
// no name is looked for.
TEST_F(AsciiMathReader, LettersKeptApartAcrossAFunctionsNameAreVariables) {
    const std::string v = "\\C[,,,2,,,,,,1]";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"c ost", "\\B{" + v + "(c)" + v + "(o)" + v + "(s)" + v + "(t)}"},
        {"c o s t", "\\B{" + v + "(c)" + v + "(o)" + v + "(s)" + v + "(t)}"},
        {"c\"\"ost", "\\B{" + v + "(c)" + v + "(o)" + v + "(s)" + v + "(t)}"},
        {"ta rg et", "\\B{" + v + "(t)" + v + "(a)" + v + "(r)" + v + "(g)" + v + "(e)" + v + "(t)}"},
        // AsciiMath's own name, read as the function.
        {"cost", "\\B{\\C[,,,,,,,0,,1](cos)\\C(t)}"},
        // Letters side by side, or apart where no name spans the gap.
        {"arg", "\\B{\\C(a)\\C(r)\\C(g)}"},
        {"x arg", "\\B{\\C(x)\\C(a)\\C(r)\\C(g)}"},
        {"a b", "\\B{\\C(a)\\C(b)}"},
        // A script's letters keep apart as read: the editor looks for no
        // name across them.
        {"x_(c ost)", "\\B{\\C(x)\\T(16){\\B{\\C(c)\\C(o)\\C(s)\\C(t)}}}"},
    };
    for (const auto& [text, qnf] : cases) EXPECT_EQ(Ascii(text), qnf) << text;
}

TEST_F(AsciiMathReader, SegmentsAndLines) {
    EXPECT_EQ(Ascii("`a`\n`b`"), "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}");
    EXPECT_EQ(Ascii("`a` and `b`"), "\\B{\\C(a)\\C(b)}");
    EXPECT_EQ(Ascii("amath x+1"), "\\B{\\C(x)\\S(378)\\C(1)}");
    EXPECT_EQ(Ascii("see amath x endamath here"), "\\B{\\C(x)}");
    EXPECT_EQ(Ascii("x "), "\\B{\\C(x)}");
}

TEST_F(AsciiMathReader, ACommandWithoutItsArgumentFailsTheRead) {
    for (const char* text : {"sqrt", "x_", "root(3)"})
        EXPECT_EQ(Ascii(text), "ERR 17 CMlAsciiMath::GetNextElement") << text;
    // A line is read through token by token before its records are built:
    // a long line whose last command lacks its argument fails the same way,
    // on every line of a pile, while a symbol ending in a command's character
    // ("O/", the empty set) still reads.
    std::string longLine;
    for (int i = 0; i < 5000; ++i) longLine += "+-*/";
    for (const std::string& text : {longLine, std::string("a+b/ "), std::string("`x`\n`y^`"), std::string("(a+b)/")})
        EXPECT_EQ(Ascii(text), "ERR 17 CMlAsciiMath::GetNextElement") << text.substr(0, 20);
    EXPECT_EQ(Ascii("x+O/").rfind("ERR", 0), std::string::npos) << Ascii("x+O/");
    std::string sums;
    for (int i = 0; i < 5000; ++i) sums += "x+";
    EXPECT_EQ(Ascii(sums + "y").rfind("ERR", 0), std::string::npos);
    EXPECT_EQ(Ascii(sums + "y/"), "ERR 17 CMlAsciiMath::GetNextElement");
}

static std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Hostile inputs, each a family of texts that grows with n: read at n and at
// 2n, a refused one is refused with the same error at both sizes (a limit, not
// an accident of the size), and a readable one gives a document that grows in
// proportion.  The time each family takes as it grows is measured by
// bench/hostile (bench_hostile_growth, the asciimath_* families), not here.
TEST_F(AsciiMathReader, HostileInputIsRefusedOrReadInProportion) {
    // Refused for its depth (error 20, which no other reading of the text
    // mends), or as AsciiMath (error 17).
    constexpr const char* kTooDeep = "ERR 20";
    constexpr const char* kNotRead = "ERR 17";
    struct Hostile {
        const char* what;
        std::string (*make)(int n);
        const char* refusal; // null: readable
    };
    const Hostile inputs[] = {
        {"no pair closes: every bracket is a character", [](int n) { return std::string(size_t(n), '('); }, nullptr},
        {"nested too deeply", [](int n) { return std::string(size_t(n), '(') + std::string(size_t(n), ')'); },
         kTooDeep},
        {"arguments nested too deeply", [](int n) { return repeated("sqrt ", n) + "x"; }, kTooDeep},
        {"bars pair up one after another", [](int n) { return std::string(size_t(n) * 2, '|'); }, nullptr},
        // Each fraction takes the one before it as its numerator: the chain
        // nests ever deeper (and once copied every earlier fraction again).
        {"a chain of fractions", [](int n) { return repeated("x/", n) + "x"; }, kTooDeep},
        {"operators, the last one lacking its argument", [](int n) { return repeated("+-*/", n); }, kNotRead},
        {"scripts joining their denominators", [](int n) { return "a" + repeated("/b^2", n); }, kTooDeep},
        {"a long row", [](int n) { return repeated("x+", n * 4) + "y"; }, nullptr},
    };
    constexpr int kSize = 1000; // well beyond the nesting limit
    for (const Hostile& h : inputs) {
        SCOPED_TRACE(h.what);
        const std::string once = Ascii(h.make(kSize)), twice = Ascii(h.make(2 * kSize));
        EXPECT_EQ(once.rfind("ERR", 0) != 0, h.refusal == nullptr) << once.substr(0, 80);
        if (!h.refusal) {
            EXPECT_GT(twice.size(), once.size());
            EXPECT_LE(twice.size(), once.size() * 2 + 64) << "the document grows faster than the text";
        } else {
            EXPECT_EQ(once.rfind(h.refusal, 0), 0u) << once.substr(0, 80);
            EXPECT_EQ(twice, once);
        }
    }
    // Beyond the caps on the whole text and on a table's cells.
    std::string bigMatrix = "[";
    for (int r = 0; r < 300; ++r) {
        bigMatrix += r ? ",(" : "(";
        for (int c = 1; c <= 80; ++c) bigMatrix += std::to_string(c) + (c < 80 ? "," : ")");
    }
    bigMatrix += "]";
    // (the table refused for its size, the error a paste ends on).
    EXPECT_EQ(Ascii(std::string(mlreaders::kMaxTextInputBytes + 1, 'x')).rfind("ERR 17", 0), 0u);
    EXPECT_EQ(Ascii(bigMatrix).rfind("ERR 21", 0), 0u) << bigMatrix.substr(0, 40);
}

// A text whose equation would have more parts than a document holds (a row
// of a third of a million scripts: each a template, a slot and a letter) is
// refused while its tokens are counted, before its records are made, with
// an error of its own; lines count together; a chain that fits is read.
TEST_F(AsciiMathReader, TextsOfMorePartsThanADocumentHoldsAreRefusedWhileCounted) {
    auto chain = [](size_t scripts, const char* script) {
        std::string s = "a";
        for (size_t i = 0; i < scripts; ++i) s += script;
        return s + "b";
    };
    const struct {
        const char* what;
        std::string text;
        bool refused;
    } cases[] = {
        {"a chain of superscripts", chain(340000, "^a"), true},
        {"a chain of subscripts and superscripts in pairs", chain(200000, "_a^a"), true},
        {"two lines that make too many parts together", "`" + chain(170000, "^a") + "`\n`" + chain(170000, "^a") + "`",
         true},
        {"a chain that fits", chain(1000, "^a"), false},
    };
    for (const auto& c : cases) {
        const std::string got = Ascii(c.text);
        EXPECT_EQ(got.rfind("ERR 19", 0) == 0, c.refused) << c.what << ": " << got.substr(0, 80);
    }
}

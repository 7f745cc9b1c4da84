// Presentation MathML into QNF: one row per construct and its variants,
// with the QNF content each gives for a Macintosh target of release 9.33.
#include "MathMLTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace {

class Presentation : public ::testing::Test {
protected:
    void SetUp() override { mmltest::Install(); }
};

} // namespace

TEST_F(Presentation, ConstructsGiveTheirQnf) {
    const struct {
        const char* mathml;
        const char* qnf;
    } cases[] = {
        {R"x(<mi> x </mi><mi mathvariant="bold">x</mi><mi mathvariant="double-struck">R</mi><mi mathvariant="double-struck">x</mi>)x",
         R"x(\B{\C(x)\C[,,,,,0,,2,,1](x)\C[,,,33,,,,0,,1](R)\C[,,,33,,,,0,,1](x)})x"},
        {R"x(<mo>a+b</mo><mo>&#x2062;</mo><mtext>Hello World</mtext>)x",
         R"x(\B{\C[,,,,,,12,0,,1](a)\S(378)\C[,,,,,,12,0,,1](b)\C[,,,7,,,,0,,1](Hello World)})x"},
        // A named space is its width (thick: 5/18 em); a space without a width is none.
        {R"x(<ms>abc</ms><mspace width="thickmathspace"/><mspace/>)x", R"x(\B{\C(")\C(abc)\C(")\SP(3)})x"},
        {R"x(<mi>&#x1D53A;</mi><mi>&#x1D6C2;</mi><mn>&#x1D7D9;</mn><mi>&#x1D5BA;</mi>)x",
         R"x(\B{\C[,,,33,,,,0,,1](C)\S[,,,,,0,,2,,1](57)\C[,,,33,,,,0,,1](1)\C[,,,36,,,,0,,1](a)})x"},
        {R"x(<mo>&#x2A00;</mo><mo>&#x2211;</mo><mi>k</mi>)x",
         R"x(\B{\T(35,0){\B{\T(35,0){\B{}\L(450,1)}}\L(87,1)}\C(k)})x"},
        {R"x(<mo>&#x2211;</mo>)x", R"x(\B{\T(35,0){\B{}\L(450,1)}})x"},
        // A negative space (KaTeX's \!) pulls the next character back.
        {R"x(<mi>x</mi><mspace width="-0.1667em"/><mi>y</mi><mspace width="negativethinmathspace"/><mo>!</mo>)x",
         R"x(\B{\C(x)\C[-64,,,,,,,0,,1](y)\C[-64,,,,,,,0,,1](!)})x"},
        // Negative spaces adding up past 64 em stop there.
        {R"x(<mspace width="-99999999999em"/><mspace width="-99999999999em"/><mi>y</mi>)x",
         R"x(\B{\C[-14080,,,,,,,0,,1](y)})x"},
        // A symbol takes the nudge too, and a construct as a whole.
        {R"x(<mi>a</mi><mspace width="-0.1667em"/><mo>&#x2192;</mo><mspace width="-3mm"/><mfrac><mi>x</mi><mi>y</mi></mfrac>)x",
         R"x(\B{\C(a)\S[-64,,,,,,,0,,1](401)\T[-272,,,,,,,,0,](6){\B{\C(y)}\B{\C(x)}\V[,,,,,,12,,,1](23)}})x"},
        {R"x(<mfrac bevelled="true" linethickness="0"><mi>a</mi><mi>b</mi></mfrac><mfrac linethickness="0px"><mi>a</mi><mi>b</mi></mfrac><mfrac linethickness="0.0em"><mi>a</mi><mi>b</mi></mfrac>)x",
         R"x(\B{\T[,,,,,,,,0,](10){\B{\C(a)}\B{\C(b)}\V[,,,,,,12,,,1](21)}\T[,,,,,,,,0,](52){\B{\C(b)}\B{\C(a)}}\T[,,,,,,,,0,](52){\B{\C(b)}\B{\C(a)}}})x"},
        {R"x(<mrow dir="rtl"><msqrt><mi>x</mi></msqrt></mrow><mroot><mi>x</mi><mn>3</mn></mroot>)x",
         R"x(\B{\T[,,,,,,,,0,](61, 0){\B{\C(x)}\V[,,,,,,12,,,1](62)}\T[,,,,,,,,0,](12, 0){\B{\C(x)}\B{\C(3)}\V[,,,,,,12,,,1](0)}})x"},
        {R"x(<mphantom><mi>x</mi></mphantom><menclose><mi>x</mi></menclose><menclose notation="top left"><mi>x</mi></menclose><menclose notation="circle"><mi>x</mi></menclose><menclose notation="horizontalstrike"><mi>x</mi></menclose>)x",
         R"x(\B{\C[,,,,,,,0,128,1](x)\C(x)\T[,,,,,,,,0,](57){\B{\C(x)}\V[,,,,,,12,,,1](38,1)}\T[,,,,,,,,0,](57){\B{\C(x)}\V[,,,,,,12,,,1](38,7)}\T[,,,,,,,,0,](56){\B{\C(x)}\V[,,,,,,12,,,1](23)}})x"},
        {R"x(<mstyle mathcolor="red"><mi>a</mi><mi>b</mi></mstyle><mi mathcolor="Red">c</mi><mi mathcolor="#00ff00">d</mi>)x",
         R"x(\B{\C[,,,,,,,0,128,1](a)\C[,,,,,,,0,128,1](b)\C[,,,,,,,0,128,1](c)\C[,,,,,,,0,129,1](d)})x"},
        {R"x(<mfenced><mi>a</mi><mi>b</mi><mi>c</mi></mfenced>)x",
         R"x(\B{\T[,,,,,,,,0,](0,3){\B{\C(a)\C(\,)\C(b)\C(\,)\C(c)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}})x"},
        {R"x(<mfenced separators="; ,"><mi>a</mi><mi>b</mi><mi>c</mi><mi>d</mi></mfenced>)x",
         R"x(\B{\T[,,,,,,,,0,](0,3){\B{\C(a)\C(;)\C(b)\C(\,)\C(c)\C(\,)\C(d)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}})x"},
        {R"x(<mfenced open="[" close=""><mi>x</mi></mfenced><mfenced open="" close="" separators="|"><mi>a</mi><mi>b</mi></mfenced>)x",
         R"x(\B{\T[,,,,,,,,0,](1,3){\B{\C(x)}\V[,,,,,,12,,,1](5)}\T[,,,,,,,,0,](5){\B{\C(a)}\B{\C(b)}\V[,,,,,,12,,,1](22)}})x"},
        // A fence character no stretchy shape draws is set plainly beside the content.
        {R"x(<mfenced open="/" close="/"><mi>a</mi><mi>b</mi></mfenced><mfenced open="[" close="."><mi>x</mi></mfenced>)x",
         R"x(\B{\C(/)\C(a)\C(\,)\C(b)\C(/)\C(\[)\C(x)\C(.)})x"},
        {R"x(<mi>a</mi><mo>(</mo><mi>b</mi><mo>+</mo><mi>c</mi><mo>)</mo><mi>d</mi>)x",
         R"x(\B{\C(a)\T[,,,,,,,,0,](0,3){\B{\C(b)\S(378)\C(c)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}\C(d)})x"},
        // MathJax's \binom and \big put each bracket in a row of its own: the
        // two rows still pair into one fence.
        {R"x(<mrow data-mjx-texclass="OPEN"><mo minsize="2.047em" maxsize="2.047em">(</mo></mrow><mfrac linethickness="0"><mi>n</mi><mi>k</mi></mfrac><mrow data-mjx-texclass="CLOSE"><mo minsize="2.047em" maxsize="2.047em">)</mo></mrow>)x",
         R"x(\B{\T[,,,,,,,,0,](0,3){\B{\T[,,,,,,,,0,](52){\B{\C(k)}\B{\C(n)}}}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}})x"},
        {R"x(<mo>(</mo><mo>)</mo>)x", R"x(\B{\C(\()\C(\))})x"},
        {R"x(<mo>(</mo><mi>a</mi><mo>(</mo><mi>b</mi>)x",
         R"x(\B{\T[,,,,,,,,0,](1,3){\B{\C(a)}\V[,,,,,,12,,,1](3)}\T[,,,,,,,,0,](1,3){\B{\C(b)}\V[,,,,,,12,,,1](3)}})x"},
        {R"x(<mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo>)x",
         R"x(\B{\T[,,,,,,,,0,](2,3){\B{\C(a)\S(378)\C(b)}\V[,,,,,,12,,,1](4)}})x"},
        {R"x(<mi>f</mi><mo>(</mo><mi>x</mi><mo>]</mo>)x",
         R"x(\B{\C(f)\T[,,,,,,,,0,](0,3){\B{\C(x)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](6)}})x"},
        {R"x(<msub><mo>&#x222B;</mo><mn>0</mn></msub><mi>x</mi>)x",
         R"x(\B{\T[,,,,,,,,0,](31){\B{\C(x)}\B{\C(0)}\I[,,,,,,12,,,1](0,1)}})x"},
        {R"x(<msup><mo>&#x222B;</mo><mn>2</mn></msup>)x", R"x(\B{\T(30){\B{}\I(0,1)}\T[,,,,,,,,0,](17){\B{\C(2)}}})x"},
        {R"x(<msup><mrow><mi>a</mi><mi>b</mi></mrow><mo>&#x2032;</mo></msup>)x",
         R"x(\B{\T[,,,,,,,,0,](50){\B{\C(a)\C(b)}\A[,,,,,,12,,,1](1,5)}})x"},
        {R"x(<msubsup><mi>f</mi><mn>1</mn><mo>&#x2032;</mo></msubsup><msubsup><mi>f</mi><mo>&#x2032;</mo><mn>2</mn></msubsup>)x",
         R"x(\B{\C(f)\T[,,,,,,,,0,](15){\B{\C(1)}\B{\S(388)}}\C(f)\T[,,,,,,,,0,](15){\B{\S(388)}\B{\C(2)}}})x"},
        {R"x(<msub><mi>x</mi><mi>i</mi></msub><msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup>)x",
         R"x(\B{\C(x)\T[,,,,,,,,0,](16){\B{\C(i)}}\C(x)\T[,,,,,,,,0,](15){\B{\C(i)}\B{\C(2)}}})x"},
        {R"x(<munder><mi>x</mi><mo>&#x00AF;</mo></munder><mover><mi>x</mi><mo>&#x2192;</mo></mover><munder><mi>x</mi><mo>&#x2192;</mo></munder>)x",
         // An arrow over or under x decorates x (accent attribute or not).
         R"x(\B{\T[,,,,,,,,0,](45){\B{\C(x)}\V[,,,,,,12,,,1](23)}\T[,,,,,,,,0,](44){\B{\C(x)}\V[,,,,,,12,,,1](30)}\T[,,,,,,,,0,](43){\B{\C(x)}\V[,,,,,,12,,,1](30)}})x"},
        {R"x(<munder><mo>&#x2192;</mo><mtext>abc</mtext></munder><munderover><mo>&#x2192;</mo><mi>a</mi><mi>b</mi></munderover>)x",
         R"x(\B{\T[,,,,,,,,0,](41){\B{\C[,,,7,,,,0,,1](abc)}\V[,,,,,,12,,,1](30)}\T[,,,,,,,,0,](40){\B{\C(a)}\B{\C(b)}\V[,,,,,,12,,,1](30)}})x"},
        {R"x(<munderover><mo>=</mo><mtext>a</mtext><mtext>b</mtext></munderover><mover><mi>x</mi><mo>&#x0307;</mo></mover><mover><mi>x</mi><mo>&#x02DC;</mo></mover><mover><mi>x</mi><mo>&#x2227;</mo></mover>)x",
         R"x(\B{\T[,,,,,,,,0,](6){\B{\C[,,,7,,,,0,,1](a)}\B{\C[,,,7,,,,0,,1](b)}\V[,,,,,,12,,,1](25)}\A[,,,,,,12,,,1](2,8){\C(x)}\T[,,,,,,,,0,](46){\B{\C(x)}\V[,,,,,,12,,,1](41)}\T[,,,,,,,,0,](53){\B{\C(x)}\VS[,,,,,,12,,,1](523)}})x"},
        {R"x(<munder><mi>lim</mi><mrow><mi>x</mi><mo>&#x2192;</mo><mn>0</mn></mrow></munder>)x",
         R"x(\B{\T[,,,,,,,,0,](22){\B{\C[,,,1,,,,0,,1](lim)}\B{\C(x)\S(401)\C(0)}}})x"},
        {R"x(<mover><mi>x</mi><mo>^</mo></mover><mover><mi>x</mi><mo>~</mo></mover><mover><mrow><mi>a</mi><mi>b</mi></mrow><mo>&#x23DE;</mo></mover><munder><mrow><mi>a</mi><mi>b</mi></mrow><mo>&#x23DF;</mo></munder>)x",
         R"x(\B{\T[,,,,,,,,0,](46){\B{\C(x)}\V[,,,,,,12,,,1](42)}\T[,,,,,,,,0,](46){\B{\C(x)}\V[,,,,,,12,,,1](41)}\T[,,,,,,,,0,](46){\B{\C(a)\C(b)}\V[,,,,,,12,,,1](15)}\T[,,,,,,,,0,](45){\B{\C(a)\C(b)}\V[,,,,,,12,,,1](16)}})x"},
        {R"x(<mmultiscripts><mi>x</mi><mi>b</mi><mi>c</mi></mmultiscripts><mmultiscripts><mi>x</mi><mi>b</mi><none/></mmultiscripts><mmultiscripts><mi>x</mi><mprescripts/><mi>a</mi><mi>b</mi></mmultiscripts>)x",
         R"x(\B{\C(x)\T[,,,,,,,,0,](15){\B{\C(b)}\B{\C(c)}}\C(x)\T[,,,,,,,,0,](16){\B{\C(b)}}\T[,,,,,,,,0,](18){\B{\C(a)}\B{\C(b)}}\C(x)})x"},
        {R"x(<mmultiscripts><mi>x</mi><mprescripts/><none/><mo>&#x2035;</mo></mmultiscripts><mmultiscripts><mi>x</mi><mi>b</mi><mi>c</mi><mi>d</mi></mmultiscripts><mmultiscripts><mi>x</mi><mi>b</mi><mprescripts/><mi>c</mi></mmultiscripts>)x",
         R"x(\B{\A[,,,,,,12,,,1](0,16){\C(x)}\C(x)\T[,,,,,,,,0,](15){\B{\C(b)}\B{\C(c)}}\T[,,,,,,,,0,](16){\B{\C(d)}}\T[,,,,,,,,0,](19){\B{\C(c)}}\C(x)\T[,,,,,,,,0,](16){\B{\C(b)}}})x"},
        {R"x(<mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable>)x",
         R"x(\M(1,0){\B{\C(a)}\B{\C(b)}})x"},
        {R"x(<mi>x</mi><mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable>)x",
         R"x(\B{\C(x)\T[,,,,,,,,0,](47,2,1,0,1){\R(0,1){\B{\C(a)}\B{\C(b)}}}})x"},
        {R"x(<mtable rowalign="top bottom" columnalign="left right" rowlines="solid none" columnlines="solid"><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd><mtd><mi>c</mi></mtd></mtr><mtr><mtd><mi>d</mi></mtd></mtr><mtr columnalign="right"><mtd><mi>e</mi></mtd></mtr></mtable>)x",
         R"x(\B{\T[,,,,,,,,0,](47,3,3,1,0){\HL(23,0,0,2)\VL(22,0,0,2)\VL(22,1,0,0)\R(1,0){\B{\C(a)}\B{\C(d)}\B{\C(e)}}\R(1,2){\B{\C(b)}\B{}\B{}}\R(1,2){\B{\C(c)}\B{}\B{}}}})x"},
        {R"x(<mtable side="left"><mlabeledtr><mtd><mtext>(1)</mtext></mtd><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mlabeledtr></mtable>)x",
         R"x(\B{\T[,,,,,,,,0,](47,1,1,0,0){\R(0,0){\B{\C[,,,7,,,,0,,1](\(1\))}}}\SP(4)\SP(4)\SP(4)\SP(4)\SP(4)\T[,,,,,,,,0,](47,1,2,0,1){\R(0,1){\B{\C(a)}}\R(0,1){\B{\C(b)}}}})x"},
        // Labelled rows holding their labels alone: the labels are the table's column.
        {R"x(<mi>x</mi><mtable><mlabeledtr><mtd><mtext>(1)</mtext></mtd></mlabeledtr><mlabeledtr><mtd><mtext>(2)</mtext></mtd></mlabeledtr></mtable>)x",
         R"x(\B{\C(x)\T[,,,,,,,,0,](47,2,1,0,1){\R(0,1){\B{\C[,,,7,,,,0,,1](\(1\))}\B{\C[,,,7,,,,0,,1](\(2\))}}}})x"},
        {R"x(<merror><mi>x</mi></merror><mfoo><mi>y</mi></mfoo>)x", R"x(\B{\C[,,,,,,,0,128,1](x)})x"},
    };
    for (const auto& c : cases) EXPECT_EQ(mmltest::Import(mmltest::Math(c.mathml)), c.qnf) << c.mathml;
}

// A row of a table met outside any table, and anything but a row inside a
// table, is left out with a warning that names it; nothing of it joins the
// row around it, whose rest is read.
TEST_F(Presentation, TablePartsOutOfPlaceAreLeftOutWithAWarning) {
    const struct {
        const char* mathml;
        const char* without; // the same markup without the stray row
        const char* warning;
    } cases[] = {
        {"<mrow><mi>a</mi><mlabeledtr><mtd><mi>l</mi></mtd><mtd><mi>b</mi></mtd></mlabeledtr><mi>c</mi></mrow>",
         "<mrow><mi>a</mi><mrow/><mi>c</mi></mrow>", "mlabeledtr"},
        {"<mi>a</mi><mlabeledtr><mtd><mi>l</mi></mtd></mlabeledtr>", "<mi>a</mi>", "mlabeledtr"},
        {"<mfrac><mlabeledtr><mtd><mi>l</mi></mtd><mtd><mi>b</mi></mtd></mlabeledtr><mi>c</mi></mfrac>",
         "<mfrac><mrow/><mi>c</mi></mfrac>", "mlabeledtr"},
        {"<mrow><mi>a</mi><mtr><mtd><mi>b</mi></mtd></mtr><mi>c</mi></mrow>",
         "<mrow><mi>a</mi><mrow/><mi>c</mi></mrow>", "mtr"},
        {"<mi>a</mi><mtable><mtr><mtd><mi>b</mi></mtd></mtr><mi>z</mi></mtable>",
         "<mi>a</mi><mtable><mtr><mtd><mi>b</mi></mtd></mtr></mtable>", "mi"},
        {"<mtable><mtr><mtd><mi>a</mi></mtd></mtr><mrow><mi>z</mi></mrow><mtr><mtd><mi>b</mi></mtd></mtr></mtable>",
         "<mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable>", "mrow"},
        {"<mi>a</mi><mtable><mi>z</mi></mtable>", "<mi>a</mi><mtable/>", "mi"},
    };
    for (const auto& c : cases) {
        const std::string without = mmltest::Import(mmltest::Math(c.without));
        EXPECT_EQ(mmltest::Warnings(), "") << c.without;
        EXPECT_EQ(mmltest::Import(mmltest::Math(c.mathml)), without) << c.mathml;
        EXPECT_EQ(mmltest::Warnings(), std::string("The Tag is not supported. Ignored. : ") + c.warning + "\n")
            << c.mathml;
    }
}

namespace {

// The attribute list of the run of one letter, "" when it has none.
std::string ListOf(const std::string& qnf, char letter) {
    const size_t at = qnf.find(std::string("](") + letter + ")");
    if (at == std::string::npos) return {};
    const size_t open = qnf.rfind('[', at);
    return open == std::string::npos ? std::string() : qnf.substr(open, at - open);
}

} // namespace

// A table's own colour and size reach its cells as an mstyle around it
// gives them, whether the table becomes a matrix, a pile or an aligned pile.
TEST_F(Presentation, ATablesOwnAttributesReachItsCells) {
    const char* tables[] = {
        "<mtable%s><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable>",
        "<mi>x</mi><mtable%s><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr></mtable>",
        "<mtable columnalign=\"right left\" columnspacing=\"0em\"%s><mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</"
        "mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd><mtd><mo>=</mo><mi>d</mi></mtd></mtr></mtable>",
    };
    const char* attributes[] = {" mathcolor=\"red\"", " mathsize=\"200%\""};
    for (const char* table : tables) {
        for (const char* attribute : attributes) {
            std::string own = table, plain = table;
            own.replace(own.find("%s"), 2, attribute);
            plain.replace(plain.find("%s"), 2, "");
            const std::string styled =
                mmltest::Import(mmltest::Math(std::string("<mstyle") + attribute + ">" + plain + "</mstyle>"));
            const std::string got = mmltest::Import(mmltest::Math(own));
            EXPECT_NE(got, mmltest::Import(mmltest::Math(plain))) << own;
            // The cells are as the mstyle makes them (a matrix also keeps the
            // attribute on itself).
            for (const char letter : {'a', 'b'}) {
                EXPECT_NE(ListOf(styled, letter), "") << styled;
                EXPECT_EQ(ListOf(got, letter), ListOf(styled, letter)) << own << "\n" << got << "\n" << styled;
            }
        }
    }
}

// Two bars are one double bar (a norm), three one triple bar; a fence value
// of blanks is an empty fence.
TEST_F(Presentation, BarsAndBlankFences) {
    const struct {
        const char* mathml;
        const char* qnf;
    } cases[] = {
        {R"x(<mrow><mo fence="true">||</mo><mi>y</mi><mo fence="true">||</mo></mrow>)x",
         R"x(\B{\T[,,,,,,,,0,](0,3){\B{\C(y)}\V[,,,,,,12,,,1](24)\V[,,,,,,12,,,1](24)}})x"},
        {R"x(<mrow><mo fence="true">|||</mo><mi>y</mi><mo fence="true">|||</mo></mrow>)x",
         R"x(\B{\T[,,,,,,,,0,](0,3){\B{\C(y)}\V[,,,,,,12,,,1](57)\V[,,,,,,12,,,1](57)}})x"},
        {R"x(<mfenced open="||" close="||"><mi>y</mi></mfenced>)x",
         R"x(\B{\T[,,,,,,,,0,](0,3){\B{\C(y)}\V[,,,,,,12,,,1](24)\V[,,,,,,12,,,1](24)}})x"},
        {R"x(<mfenced open="" close=" "><mi>x</mi></mfenced>)x", R"x(\B{\C(x)})x"},
        {R"x(<mfenced open=" " close=")"><mi>x</mi></mfenced>)x",
         R"x(\B{\T[,,,,,,,,0,](2,3){\B{\C(x)}\V[,,,,,,12,,,1](4)}})x"},
    };
    for (const auto& c : cases) EXPECT_EQ(mmltest::Import(mmltest::Math(c.mathml)), c.qnf) << c.mathml;
}

TEST_F(Presentation, NegativeSpaceBeforeAConstructPullsItBack) {
    const std::string qnf = mmltest::Import(mmltest::Math(R"x(<mspace width="-3mm"/><msqrt><mi>x</mi></msqrt>)x"));
    EXPECT_EQ(qnf.rfind("\\B{\\T[-", 0), 0u) << qnf;
    EXPECT_EQ(mmltest::Warnings().find("mspace"), std::string::npos) << mmltest::Warnings();
}

TEST_F(Presentation, PrefixedMarkupReadsAsPlainMarkup) {
    // A prefixed math element is read by the XML library, plain markup by
    // the reader's quick path: both give the same equation.
    const char* inner[] = {
        "<mfrac><mi>a</mi><mn>2</mn></mfrac><mo>(</mo><mi>x</mi><mo>)</mo>",
        "<msubsup><mo>&#x222B;</mo><mn>0</mn><mn>1</mn></msubsup><mi>x</mi><mi>&#x1D53A;</mi><!-- c -->",
        "<mtable columnalign=\"left\"><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable>",
        "<mtext>a &amp; b &lt; c</mtext><ms lquote='&#x201C;'>q</ms>",
    };
    const std::regex tag("<(/?)([a-z])");
    for (const char* markup : inner) {
        const std::string prefixed = "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">" +
                                     std::regex_replace(std::string(markup), tag, "<$1m:$2") + "</m:math>";
        const std::string plain = mmltest::Import(mmltest::Math(markup));
        EXPECT_EQ(plain.rfind("ERR", 0), std::string::npos) << plain;
        EXPECT_EQ(mmltest::Import(prefixed), plain) << prefixed;
    }
}

// Characters other writers put in tokens keep their meaning: the two
// epsilons are Greek letters (only Word's own math markup means the open e).
TEST_F(Presentation, GreekEpsilonsStayEpsilons) {
    EXPECT_EQ(mmltest::Import(mmltest::Math("<mi>&#x3B5;</mi>")), R"(\B{\S(501)})");
    EXPECT_EQ(mmltest::Import(mmltest::Math("<mi>&#x3F5;</mi>")), R"(\B{\S(183)})");
    EXPECT_EQ(mmltest::Import(mmltest::Math("<mi>\xCF\xB5</mi><mo>=</mo><mn>0</mn>")), R"(\B{\S(183)\S(187)\C(0)})");
}

// Text beyond ASCII stays text with its blanks; a character in a script
// takes the script's size, not an explicit full size (π is the symbol
// typing gives).
TEST_F(Presentation, WideCharactersKeepTheirTextAndSize) {
    EXPECT_EQ(mmltest::Import(mmltest::Math("<mtext>\xC3\xA9 \xC3\xBC</mtext>")),
              R"(\B{\u[,,,7,,,,0,,1](233)\C[,,,7,,,,0,,1]( )\u[,,,7,,,,0,,1](252)})");
    EXPECT_EQ(mmltest::Import(mmltest::Math("<msup><mi>e</mi><mrow><mi>i</mi><mi>\xCF\x80</mi></mrow></msup>")),
              R"(\B{\C(e)\T[,,,,,,,,0,](17){\B{\C(i)\S(376)}}})");
}

// Markup that other writers use for letters, primes, accents and text keeps
// its meaning: each alphabet's small letters, a style's mathvariant, the
// capital digamma, primes on nothing or on a number, an accent over nothing
// and over a whole identifier, and a word of another script in a script at
// the script's size.
TEST_F(Presentation, ImportsKeepTheirMeaning) {
    const struct {
        const char* mathml;
        const char* qnf;
    } cases[] = {
        {R"x(<mi mathvariant="fraktur">g</mi><mi mathvariant="double-struck">k</mi><mi mathvariant="script">b</mi>)x",
         R"x(\B{\C[,,,35,,,,0,,1](g)\C[,,,33,,,,0,,1](k)\C[,,,34,,,,0,,1](b)})x"},
        {R"x(<mi mathvariant="bold-fraktur">g</mi><mi mathvariant="bold-script">h</mi>)x",
         R"x(\B{\C[,,,35,,,,2,,1](g)\C[,,,34,,,,2,,1](h)})x"},
        // Fraktur has no digits of its own: the digit stays plain.
        {R"x(<mstyle mathvariant="fraktur"><mi>g</mi><mi>G</mi><mn>1</mn></mstyle><mi>g</mi>)x",
         R"x(\B{\C[,,,35,,,,0,,1](g)\C[,,,35,,,,0,,1](G)\C(1)\C(g)})x"},
        {R"x(<mstyle mathvariant="double-struck"><mrow><mi>x</mi><mi mathvariant="normal">y</mi></mrow></mstyle>)x",
         R"x(\B{\C[,,,33,,,,0,,1](x)\C[,,,1,,,,0,,1](y)})x"},
        {R"x(<mi>&#x3DC;</mi><mi>&#x1D7CA;</mi><mi>&#x1D7CB;</mi>)x",
         R"x(\B{\u[,,,,,,,0,,1](988)\u[,,,,,,,2,,1](988)\S[,,,,,,,2,,1](168)})x"},
        {R"x(<msup><mrow/><mo>&#x2032;</mo></msup>)x", R"x(\B{\S(388)})x"},
        {R"x(<mn>10</mn><msup><mrow/><mo>&#x2032;&#x2032;</mo></msup>)x", R"x(\B{\C(10)\S(388)\S(388)})x"},
        {R"x(<msup><mn>10</mn><mo>&#x2032;&#x2032;</mo></msup>)x",
         R"x(\B{\T[,,,,,,,,0,](50){\B{\C(10)}\A[,,,,,,12,,,1](1,6)}})x"},
        {R"x(<msup><mi>x</mi><mo>&#x2032;&#x2032;&#x2032;</mo></msup>)x", R"x(\B{\A[,,,,,,12,,,1](1,7){\C(x)}})x"},
        // An accent over an empty slot (our own export of one) is the accent
        // over a slot, not a mark on nothing.
        {R"x(<mover><mspace/><mo accent="true">&#x302;</mo></mover><mo>+</mo><mi>x</mi>)x",
         R"x(\B{\T[,,,,,,,,0,](49){\B{}\A[,,,,,,12,,,1](2,12)}\S(378)\C(x)})x"},
        {R"x(<mover><mrow/><mo accent="true">&#x00AF;</mo></mover>)x",
         R"x(\B{\T[,,,,,,,,0,](49){\B{}\A[,,,,,,12,,,1](2,2)}})x"},
        {R"x(<mover><mi>xyz</mi><mo accent="true">&#x00AF;</mo></mover>)x",
         R"x(\B{\T[,,,,,,,,0,](49){\B{\C[,,,1,,,,0,,1](xyz)}\A[,,,,,,12,,,1](2,2)}})x"},
        {R"x(<msub><mi>x</mi><mtext>&#x43C;&#x430;</mtext></msub><msub><mi>x</mi><mi>&#x431;</mi></msub>)x",
         R"x(\B{\C(x)\T[,,,,,,,,0,](16){\B{\u[,,,7,,,,0,,1](1084)\u[,,,7,,,,0,,1](1072)}}\C(x)\T[,,,,,,,,0,](16){\B{\u[,,,,,,,0,,1](1073)}}})x"},
    };
    for (const auto& c : cases) EXPECT_EQ(mmltest::Import(mmltest::Math(c.mathml)), c.qnf) << c.mathml;
}

// An equation read from primes on an empty base is written again by every
// text writer.
TEST_F(Presentation, PrimesOnNothingAreWrittenAgain) {
    std::string qnf;
    ASSERT_TRUE(ImportFromMathML(mmltest::Math("<msup><mrow/><mo>&#x2032;&#x2032;</mo></msup><mi>x</mi>"), qnf,
                                 mmltest::MacParam()));
    std::string out;
    EXPECT_TRUE(ExportToMathML(qnf, out, st_export_param(), "", "", "")) << mmltest::ErrorCode();
    EXPECT_TRUE(ExportToLatex(qnf, out, st_export_param_ltx(), "", "", "")) << mmltest::ErrorCode();
    EXPECT_TRUE(ExportToAsciiMath(qnf, out, st_export_param_asciimath())) << mmltest::ErrorCode();
    EXPECT_TRUE(ExportToMathSpeech(qnf, out, st_export_param_mathspeech())) << mmltest::ErrorCode();
}

// An identifier set italic is variables, however many letters it holds: the
// record gives them the variable style, so that no function's name is
// looked for among them; without the variant a word is a name.  A bold
// text stays bold text.
TEST_F(Presentation, ItalicIdentifiersAreVariablesAndBoldTextStaysText) {
    const struct {
        const char* mathml;
        const char* qnf;
    } cases[] = {
        {R"x(<mi mathvariant="italic">cost</mi>)x", R"x(\B{\C[,,,2,,,,0,,1](cost)})x"},
        {R"x(<mi mathvariant="italic">c</mi><mi mathvariant="italic">o</mi>)x",
         R"x(\B{\C[,,,2,,,,0,,1](c)\C[,,,2,,,,0,,1](o)})x"},
        {R"x(<mi>cost</mi>)x", R"x(\B{\C[,,,1,,,,0,,1](cost)})x"},
        {R"x(<mi>c</mi><mi>o</mi>)x", R"x(\B{\C(c)\C(o)})x"},
        {R"x(<mtext mathvariant="bold">a b</mtext>)x", R"x(\B{\C[,,,7,,,,2,,1](a b)})x"},
        {R"x(<mtext mathvariant="italic">a b</mtext>)x", R"x(\B{\C[,,,7,,,,4,,1](a b)})x"},
    };
    for (const auto& c : cases) EXPECT_EQ(mmltest::Import(mmltest::Math(c.mathml)), c.qnf) << c.mathml;
}

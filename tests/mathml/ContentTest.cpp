// Content MathML into QNF: numbers, identifiers, the apply dispatch and
// its operators, containers and constants, with the QNF each gives for a
// Macintosh target of release 9.33.
#include "MathMLTestUtil.h"
#include "tests/QnfShape.h"

#include <gtest/gtest.h>

namespace {

// Feeds content MathML fragments to the importer and checks what comes out, mostly from tables of
// input and expected result. mmltest::Math wraps a fragment into a document, and the import then
// yields QNF, warnings or an error. Three kinds of check are used: the exact QNF text, the exact
// warning text, and a shorter shape string that leaves formatting out. Warnings are read after the
// import they belong to, so the order of the two calls matters. The fixture runs mmltest::Install
// before each test.
class Content : public ::testing::Test {
protected:
    void SetUp() override { mmltest::Install(); }
};

} // namespace

// Pins the exact QNF, so a change in attributes or template numbers shows up here even when the
// equation means the same. Some rows put several elements side by side, and their results follow
// one another in a single box. Grouping is visible in such a row: a + b inside times gets a fence
// template, while a times b inside plus gets none.
TEST_F(Content, ConstructsGiveTheirQnf) {
    const struct {
        // Raw strings hold both columns, so quotes in the attributes and backslashes in the QNF
        // stand unescaped.
        const char* mathml;
        // A row that must fail expects ERR, the code and the reading function, as for a power with
        // three arguments. Derived values are spelled out too: a partial derivative of degree 2 in
        // x and none given for y has total degree 2 + 1 = 3, but with degree n the total is
        // written n + 1. Matrix cells are listed by column, and a short row is filled with an
        // empty box: rows (1, 2) and (3) give the columns 1, 3 and 2, empty.
        const char* qnf;
    } cases[] = {
        {R"x(<cn type="rational">1<sep/>2</cn><cn type="complex-cartesian">3<sep/>4</cn>)x",
         R"x(\B{\C(1)\C(/)\C(2)\C(3)\S(378)\C(4)\C(i)})x"},
        {R"x(<cn type="complex-polar">2<sep/>&#x3C0;</cn>)x",
         R"x(\B{\C(Polar)\T[,,,,,,,,0,](0,3){\B{\C(2)\C(\,)\S[,,,,,,12,0,,1](376)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}})x"},
        {R"x(<cn base="16">FF</cn>)x", R"x(\B{\T(58){\B{\C(FF)}}\T[,,,,,,,,0,](16){\B{\C(16)}}})x"},
        {R"x(<cn type="e-notation">1.5<sep/>3</cn>)x", R"x(\B{\C(1.5)\S(464)\C(10)\T[,,,,,,,,0,](17){\B{\C(3)}}})x"},
        {R"x(<cn>3&#x3C0;</cn>)x", R"x(\B{\C[,,,,,,12,0,,1](3)\S[,,,,,,12,0,,1](376)})x"},
        {R"x(<cn type="rational">1<mi>x</mi></cn>)x", R"x(ERR 5 CMlMathML::ReadCN)x"},
        // A set as an operand is its name; as a condition alone, the set the variable runs over.
        {R"x(<apply><in/><ci type="set">A</ci><ci>B</ci></apply><apply><eq/><ci>x</ci><ci type="set">A</ci></apply><apply><card/><ci type="set">A</ci></apply>)x",
         R"x(\B{\C(A)\S(226)\C(B)\C(x)\S(187)\C(A)\T[,,,,,,,,0,](0,3){\B{\C(A)}\V[,,,,,,12,,,1](22)\V[,,,,,,12,,,1](22)}})x"},
        {R"x(<apply><sum/><bvar><ci>i</ci></bvar><condition><ci type="set">S</ci></condition><ci>i</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](36,0){\B{\C(i)}\B{\S(226)\C(S)}\L[,,,,,,,,,1](450,1)}})x"},
        {R"x(<apply><times/><apply><plus/><ci>a</ci><ci>b</ci></apply><ci>c</ci></apply><apply><plus/><apply><times/><ci>a</ci><ci>b</ci></apply><ci>c</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](0,3){\B{\C(a)\S(378)\C(b)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}\C(c)\C(a)\C(b)\S(378)\C(c)})x"},
        {R"x(<apply><minus/><ci>a</ci></apply><apply><minus/><ci>a</ci><ci>b</ci><ci>c</ci><ci>d</ci></apply>)x",
         R"x(\B{\S(291)\C(a)\C(a)\S(291)\C(b)\S(291)\C(c)\S(291)\C(d)})x"},
        // Set difference, not a subset (subset-or-equal struck) and not a proper subset
        // (subset struck) keep their signs.
        {R"x(<apply><setdiff/><ci>A</ci><ci>B</ci></apply><apply><notsubset/><ci>A</ci><ci>B</ci></apply><apply><notprsubset/><ci>A</ci><ci>B</ci></apply>)x",
         R"x(\B{\C(A)\S(414)\C(B)\C(A)\S(329)\C(B)\C(A)\S(557)\C(B)})x"},
        // A union or intersection over i = 1 to n: the limits under and over the sign, the
        // body after it; a condition alone under the sign.
        {R"x(<apply><intersect/><bvar><ci>i</ci></bvar><lowlimit><cn>1</cn></lowlimit><uplimit><ci>n</ci></uplimit><ci>A</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](21){\B{\S(128)}\B{\C(i)\S(187)\C(1)}\B{\C(n)}}\C(A)})x"},
        {R"x(<apply><union/><bvar><ci>i</ci></bvar><condition><apply><in/><ci>i</ci><ci>I</ci></apply></condition><ci>A</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](22){\B{\S(147)}\B{\C(i)\S(226)\C(I)}}\C(A)})x"},
        // An integral over two or three bound variables keeps a d for each, under a double or
        // triple sign.
        {R"x(<apply><int/><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><ci>f</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](30){\B{\C(f)\C(d)\C(x)\C(d)\C(y)}\I[,,,,,,12,,,1](0,2)}})x"},
        {R"x(<apply><int/><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><bvar><ci>z</ci></bvar><domainofapplication><ci>V</ci></domainofapplication><ci>f</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](31){\B{\C(f)\C(d)\C(x)\C(d)\C(y)\C(d)\C(z)}\B{\C(V)}\I[,,,,,,12,,,1](0,3)}})x"},
        {R"x(<apply><power/><ci>x</ci><cn>2</cn><cn>3</cn></apply>)x", R"x(ERR 5 CMlMathML::ReadPower)x"},
        {R"x(<apply><root/><degree><cn>3</cn></degree><ci>x</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](12, 0){\B{\C(x)}\B{\C(3)}\V[,,,,,,12,,,1](0)}})x"},
        {R"x(<apply><max/><bvar><ci>x</ci></bvar><condition><apply><in/><ci>x</ci><ci>S</ci></apply></condition><apply><sin/><ci>x</ci></apply></apply>)x",
         R"x(\B{\C(max)\T[,,,,,,,,0,](0,3){\B{\C(sin)\C(x)\C(|)\C(x)\S(226)\C(S)}\V[,,,,,,12,,,1](7)\V[,,,,,,12,,,1](8)}})x"},
        {R"x(<apply><union/><bvar><ci>i</ci></bvar><domainofapplication><ci>D</ci></domainofapplication><ci>A</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](22){\B{\S(147)}\B{\C(i)\S(226)\C(D)}}\C(A)})x"},
        {R"x(<apply><int/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><uplimit><cn>1</cn></uplimit><ci>f</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](32){\B{\C(f)\C(d)\C(x)}\B{\C(0)}\B{\C(1)}\I[,,,,,,12,,,1](0,1)}})x"},
        {R"x(<apply><int/><bvar><ci>x</ci></bvar><interval><ci>a</ci><ci>b</ci></interval><ci>f</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](32){\B{\C(f)\C(d)\C(x)}\B{\C(a)}\B{\C(b)}\I[,,,,,,12,,,1](0,1)}})x"},
        {R"x(<apply><diff/><bvar><ci>x</ci><degree><cn>2</cn></degree></bvar><ci>f</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](6){\B{\C(d)\C(x)\T[,,,,,,,,0,](17){\B{\C(2)}}}\B{\C(d)\T[,,,,,,,,0,](17){\B{\C(2)}}\C(f)}\V[,,,,,,12,,,1](23)}})x"},
        {R"x(<apply><diff/><ci>f</ci></apply>)x", R"x(\B{\A[,,,,,,12,,,1](1,5){\C(f)}})x"},
        {R"x(<apply><partialdiff/><bvar><ci>x</ci></bvar><ci>f</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](6){\B{\S(373)\C(x)}\B{\S(373)}\V[,,,,,,12,,,1](23)}\C(f)})x"},
        {R"x(<apply><partialdiff/><bvar><ci>x</ci><degree><cn>2</cn></degree></bvar><bvar><ci>y</ci></bvar><ci>f</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](6){\B{\S(373)\C(x)\T[,,,,,,,,0,](17){\B{\C(2)}}\S(373)\C(y)}\B{\S(373)\T[,,,,,,,,0,](17){\B{\C(3)}}}\V[,,,,,,12,,,1](23)}\C(f)})x"},
        {R"x(<apply><partialdiff/><bvar><ci>x</ci><degree><ci>n</ci></degree></bvar><bvar><ci>y</ci></bvar><ci>f</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](6){\B{\S(373)\C(x)\T[,,,,,,,,0,](17){\B{\C(n)}}\S(373)\C(y)}\B{\S(373)\T[,,,,,,,,0,](17){\B{\C(n)\S(378)\C(1)}}}\V[,,,,,,12,,,1](23)}\C(f)})x"},
        {R"x(<apply><sum/><bvar><ci>i</ci></bvar><lowlimit><cn>1</cn></lowlimit><uplimit><ci>n</ci></uplimit><ci>i</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](37,0){\B{\C(i)}\B{\C(i)\S(187)\C(1)}\B{\C(n)}\L[,,,,,,,,,1](450,1)}})x"},
        {R"x(<apply><sum/><ci>a</ci><ci>b</ci></apply>)x", R"x(ERR 5 CMlMathML::ReadSum)x"},
        {R"x(<apply><limit/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><ci>f</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](28){\B{\C(lim)}\B{\C(x)\S(401)\C(0)}}\C(f)})x"},
        {R"x(<apply><log/><logbase><cn>2</cn></logbase><ci>x</ci></apply>)x",
         R"x(\B{\T[,,,,,,,,0,](25){\B{\C(log)}\B{\C(2)}}\C(x)})x"},
        {R"x(<apply><sin/><ci>x</ci><ci>y</ci></apply><apply><fn><ci>f</ci></fn><ci>x</ci><ci>y</ci></apply>)x",
         R"x(\B{\C(sin)\T[,,,,,,,,0,](0,3){\B{\C(x)\C(\,)\C(y)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}\C(f)\T[,,,,,,,,0,](0,3){\B{\C(x)\C(\,)\C(y)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}})x"},
        {R"x(<apply><variance/><ci>X</ci></apply>)x",
         R"x(\B{\S(418)\T[,,,,,,,,0,](0,3){\B{\C(X)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}\T[,,,,,,,,0,](17){\B{\C(2)}}})x"},
        {R"x(<interval closure="open-closed"><ci>a</ci><ci>b</ci></interval>)x",
         R"x(\B{\T[,,,,,,,,0,](0,3){\B{\C(a)\C(\,)\C(b)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](6)}})x"},
        {R"x(<interval><ci>a</ci></interval>)x", R"x(ERR 5 CMlMathML::ReadInterval)x"},
        {R"x(<lambda><bvar><ci>x</ci></bvar><ci>e</ci></lambda>)x",
         R"x(\B{\S(240)\T[,,,,,,,,0,](0,3){\B{\C(x)\C(\,)\C(e)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}})x"},
        {R"x(<piecewise><piece><cn>1</cn><ci>P</ci></piece><otherwise><cn>0</cn></otherwise></piecewise>)x",
         R"x(\B{\T[,,,,,,,,0,](1,3){\B{\T[,,,,,,,,0,](47,2,2,0,0){\R(0,0){\B{\C(1)}\B{\C(0)}}\R(0,0){\B{\C(P)}\B{\C(otherwise)}}}}\V[,,,,,,12,,,1](7)}})x"},
        {R"x(<set><bvar><ci>x</ci></bvar><condition><ci>P</ci></condition></set>)x",
         R"x(\B{\T[,,,,,,,,0,](0,3){\B{\C(x)\C(|)\C(P)}\V[,,,,,,12,,,1](7)\V[,,,,,,12,,,1](8)}})x"},
        {R"x(<matrix><matrixrow><cn>1</cn><cn>2</cn></matrixrow><matrixrow><cn>3</cn></matrixrow></matrix>)x",
         R"x(\B{\T[,,,,,,,,0,](0,3){\B{\T[,,,,,,,,0,](47,2,2,0,1){\R(1,0){\B{\C(1)}\B{\C(3)}}\R(1,0){\B{\C(2)}\B{}}}}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}})x"},
        {R"x(<integers/><complexes/><naturalnumbers/>)x",
         R"x(\B{\C[,,,33,,,,0,,1](Z)\C[,,,33,,,,0,,1](C)\C[,,,33,,,,0,,1](N)})x"},
        {R"x(<semantics><mi>x</mi><annotation-xml encoding="MathML-Presentation"><mi>y</mi></annotation-xml></semantics>)x",
         R"x(\B{\C(y)})x"},
        {R"x(<apply><and/><apply><eq/><ci>a</ci><ci>b</ci></apply><apply><sin/><apply><plus/><ci>x</ci><ci>y</ci></apply></apply></apply>)x",
         R"x(\B{\C(a)\S(187)\C(b)\S(522)\C(sin)\T[,,,,,,,,0,](0,3){\B{\C(x)\S(378)\C(y)}\V[,,,,,,12,,,1](3)\V[,,,,,,12,,,1](4)}})x"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every differing row, named
    // by its MathML.
    for (const auto& c : cases) EXPECT_EQ(mmltest::Import(mmltest::Math(c.mathml)), c.qnf) << c.mathml;
}

// The second argument of Import lowers the target release to 440, and that alone brings out the
// replacement. The import still succeeds, but it must leave a warning that names the element.
TEST_F(Content, OperatorsWithoutASignWarn) {
    // A release before the not-an-element-of sign: a red question mark stands in its place.
    const std::string out =
        mmltest::Import(mmltest::Math("<apply><notin/><ci>a</ci><ci>B</ci></apply>"), mmltest::MacParam(440));
    // Matches just the end of the attribute list and the character, leaving the other attributes
    // and the two operands unchecked.
    EXPECT_NE(out.find(",128,1](?)"), std::string::npos) << out;
    // The whole text is compared, so a second warning would fail the test as well.
    EXPECT_EQ(mmltest::Warnings(), "The Tag is not supported. Converted to '?' : notin\n");
}

// An operator of a fixed number of arguments given more reads the ones it
// takes and says which it left out; given as many, it says nothing.
TEST_F(Content, ArgumentsPastAnOperatorsAreSaidToBeLeftOut) {
    // Covers operators that take one or two arguments, then forms where nothing is left over. The
    // degree of a root is a qualifier and not a surplus argument, and plus takes as many operands
    // as it is given. Surplus arguments are not tolerated everywhere: power with three is an error
    // in the table of the first test.
    const struct {
        const char* mathml;
        // One line per argument left out, in document order. Numbers start at 1 after the operator
        // element: abs with a, b, c takes a and reports 2 and 3. The name is that of the
        // argument's outer element, so a nested sum is reported once as apply.
        const char* warnings;
    } cases[] = {
        {"<apply><divide/><ci>a</ci><ci>b</ci><cn>2</cn></apply>",
         "The Tag is not supported. Ignored. : cn (argument 3 of divide)\n"},
        {"<apply><abs/><ci>a</ci><ci>b</ci><ci>c</ci></apply>",
         "The Tag is not supported. Ignored. : ci (argument 2 of abs)\n"
         "The Tag is not supported. Ignored. : ci (argument 3 of abs)\n"},
        {"<apply><floor/><ci>a</ci><apply><plus/><ci>b</ci><ci>c</ci></apply></apply>",
         "The Tag is not supported. Ignored. : apply (argument 2 of floor)\n"},
        {"<apply><divide/><ci>a</ci><ci>b</ci></apply>", ""},
        {"<apply><root/><degree><cn>3</cn></degree><ci>x</ci></apply>", ""},
        {"<apply><plus/><ci>a</ci><ci>b</ci><ci>c</ci></apply>", ""},
    };
    for (const auto& c : cases) {
        const std::string out = mmltest::Import(mmltest::Math(c.mathml));
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // ERR prefix: surplus arguments must not fail the import.
        EXPECT_EQ(out.rfind("ERR", 0), std::string::npos) << c.mathml << " " << out;
        // Relies on Warnings() covering the latest import alone, since the rows expecting an empty
        // text come after rows that warned.
        EXPECT_EQ(mmltest::Warnings(), c.warnings) << c.mathml;
    }
}

// The qualifiers of an integral, a sum or a limit (bound variables, limits)
// may stand in any order around the operand: the operand is the argument
// that is no qualifier, and every bound variable keeps its d.
TEST_F(Content, TheOperandIsTheArgumentThatIsNoQualifier) {
    // The qualifiers present select the template, whatever their order: an integral with both
    // limits gives 32, one with a condition gives 31.
    const struct {
        const char* mathml;
        // Slots are parted by bars, in the order the QNF writes them: for an integral the body
        // with its d's, the lower limit, the upper limit, then the sign. In T32(fdxdy|0|1|<10>)
        // the second variable stood after the limits and still lands in the body. For a limit the
        // operand follows the closing parenthesis, outside the template.
        const char* shape; // the equation as the model reads the QNF
    } cases[] = {
        {"<apply><int/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><uplimit><cn>1</cn></uplimit>"
         "<bvar><ci>y</ci></bvar><ci>f</ci></apply>",
         "T32(fdxdy|0|1|<10>)"},
        {"<apply><int/><lowlimit><cn>0</cn></lowlimit><uplimit><cn>1</cn></uplimit><bvar><ci>x</ci></bvar>"
         "<ci>f</ci></apply>",
         "T32(fdx|0|1|<10>)"},
        {"<apply><int/><bvar><ci>x</ci></bvar><ci>f</ci><lowlimit><cn>0</cn></lowlimit>"
         "<uplimit><cn>1</cn></uplimit></apply>",
         "T32(fdx|0|1|<10>)"},
        {"<apply><int/><condition><ci>D</ci></condition><bvar><ci>x</ci></bvar><ci>f</ci></apply>",
         "T31(fdx|D|<10>)"},
        {"<apply><sum/><lowlimit><cn>1</cn></lowlimit><uplimit><ci>n</ci></uplimit><bvar><ci>i</ci></bvar>"
         "<ci>a</ci></apply>",
         "T37(a|i{S233}1|n|<8>)"},
        {"<apply><limit/><lowlimit><cn>0</cn></lowlimit><bvar><ci>x</ci></bvar><ci>f</ci></apply>",
         "T28(lim|x{S533}0)f"},
        // As before: the qualifiers first.
        {"<apply><int/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><uplimit><cn>1</cn></uplimit>"
         "<ci>f</ci></apply>",
         "T32(fdx|0|1|<10>)"},
    };
    for (const auto& c : cases) {
        std::string qnf;
        // Calls the importer directly because EquationShape reads the whole document, not the
        // content alone. ASSERT ends the test on a failed import, as there would be no equation to
        // take a shape from.
        ASSERT_TRUE(ImportFromMathML(mmltest::Math(c.mathml), qnf, mmltest::MacParam()))
            << c.mathml << "\n" << mmltest::ErrorCode() << " " << mmltest::ErrorPlace();
        // Three rows expect the same T32(fdx|0|1|<10>), with the limits before the variable, after
        // the operand and between the two, which shows that order has no effect.
        EXPECT_EQ(qnfshape::EquationShape(qnf), c.shape) << c.mathml << "\n" << mmltest::Content(qnf);
    }
}

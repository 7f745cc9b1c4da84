// AsciiMath, WolframAlpha and spoken text of the element classes.
#include "MlElemTestUtil.h"
#include "MlRowTest.h"

#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/CMlWide.h"
#include "MathMLConvert/elements/MlElemUtil.h"

#include <gtest/gtest.h>

using namespace mltest;

namespace {

class TextTest : public RowTest {
protected:
    st_export_param_asciimath am;
};

TEST_F(TextTest, CharacterRuns) {
    EXPECT_EQ(Put(row, Var("x"))->GenerateAsciiMath(am), " x ");
    EXPECT_EQ(Put(row, Face("x", 2))->GenerateAsciiMath(am), " bb x ");
    EXPECT_EQ(Put(row, Face("abc", 0))->GenerateAsciiMath(am), " \"abc\" ");
    EXPECT_EQ(Put(row, Face("sin", 0))->GenerateAsciiMath(am), " sin ");
    EXPECT_EQ(Put(row, Num("12"))->GenerateAsciiMath(am), "12");

    auto* bb = Put(row, Face("RN", 1));
    CMlAttribute a = bb->GetAttribute();
    a.m_iStyle = 33;
    bb->SetAttribute(a);
    EXPECT_EQ(bb->GenerateAsciiMath(am), " bbbR bbbN ");
    EXPECT_EQ(bb->GenerateWolframAlpha(am), " \\[DoubleStruckCapitalR]\\[DoubleStruckCapitalN] ");

    int kind = -1;
    st_export_param_mathspeech sp = Speech();
    sp.bReadByWord = 0;
    EXPECT_EQ(Put(row, Var("AB"))->GenerateMathSpeechWithKind(sp, kind), "capital a capital b");
    EXPECT_EQ(kind, 0);
    sp.bReadWholeNumber = 0;
    EXPECT_EQ(Put(row, Num("123"))->GenerateMathSpeechWithKind(sp, kind), "1 2 3");
    EXPECT_EQ(Put(row, Face("x", 2))->GenerateMathSpeechWithKind(Speech(), kind), "bold x");
    EXPECT_EQ(Put(row, Face("sin", 0))->GenerateMathSpeechWithKind(Speech(), kind), "sine");
}

TEST_F(TextTest, FractionsInEveryTextFormat) {
    auto* f = Put(row, new CMlFraction(6, -1));
    Put(f->GetNumeBox(), Var("x"));
    Put(f->GetDenoBox(), Num("2"));
    EXPECT_EQ(f->GenerateAsciiMath(am), "( x )/2");
    EXPECT_EQ(f->GenerateWolframAlpha(am), "( x )/2");
    EXPECT_EQ(f->GenerateMathSpeech(Speech()), "fraction x over 2,");
    EXPECT_EQ(f->GenerateMathSpeech(Speech(true, true)), "fraction x over 2 end-fraction");

    auto* d = Put(row, new CMlFraction(6, -1));
    Put(d->GetNumeBox(), Var("d"));
    Put(d->GetDenoBox(), Var("dx"));
    EXPECT_EQ(d->GenerateWolframAlpha(am), "d/dx");

    // Long division: AsciiMath and WolframAlpha have none, so its parts are
    // written plainly with a warning (in AsciiMath the result over or under
    // the dividend, no bar that would read as an accent); speech says it.
    const struct {
        int kind;
        const char *ascii, *wolfram, *speech;
    } divisions[] = {
        {13, "{:12:}", "(12)", "vertical division 12,"},
        {14, "overset{:12:}{:3:}", "(12) (3)", "vertical division 3 with result 12,"},
        {54, "{:12:}", "(12)", "vertical division 12,"},
        {55, "underset{:3:}{:12:}", "(12) (3)", "vertical division 12 with result 3,"},
        {60, "{:12:}", "(12)", "vertical division 12,"},
    };
    for (const auto& c : divisions) {
        auto* div = Put(row, new CMlFraction(c.kind, -1));
        Put(div->GetNumeBox(), Num("12"));
        if (div->GetDenoBox()) Put(div->GetDenoBox(), Num("3"));
        Reset();
        EXPECT_EQ(div->GenerateAsciiMath(am), c.ascii) << c.kind;
        EXPECT_EQ(Warnings(), std::string(mlelem::kWrittenPlainly) + " : long division\n") << c.kind;
        EXPECT_EQ(div->GenerateWolframAlpha(am), c.wolfram) << c.kind;
        EXPECT_EQ(div->GenerateMathSpeech(Speech()), c.speech) << c.kind;
    }
    // One box over another is a column in WolframAlpha.
    auto* pile = Put(row, new CMlFraction(52, -1));
    Put(pile->GetNumeBox(), Var("a"));
    Put(pile->GetDenoBox(), Var("b"));
    EXPECT_EQ(pile->GenerateWolframAlpha(am), "Column[{a, b}]");
}

TEST_F(TextTest, FencesAndAccents) {
    auto* f = Put(row, new CMlFence(1, 3, -1));
    Put(f->m_pBox, Var("x"));
    EXPECT_EQ(f->GenerateAsciiMath(am), "( x :}");
    EXPECT_EQ(f->GenerateWolframAlpha(am), "( x  ");
    EXPECT_EQ(f->GenerateMathSpeech(Speech()), "open left parenthesis x,");
    auto* fl = Put(row, new CMlFence(0, 11, 12));
    Put(fl->m_pBox, Var("x"));
    EXPECT_EQ(fl->GenerateWolframAlpha(am), "Floor[ x ]");
    EXPECT_EQ(fl->GenerateAsciiMath(am), "lfloor x rfloor");
    auto* tri = Put(row, new CMlFence(0, 57, 57));
    EXPECT_EQ(tri->GenerateWolframAlpha(am), "");
    EXPECT_EQ(Warnings(), "The Equation was not converted : fence\n");

    auto* a = Put(row, new CMlAccent(2, 3, -1));
    Put(a->m_pBox, Var("x"));
    EXPECT_EQ(a->GenerateAsciiMath(am), "vec( x )");
    EXPECT_EQ(a->GenerateWolframAlpha(am), "OverScript[x,\\[RightArrow]]");
    EXPECT_EQ(a->GenerateMathSpeech(Speech()), "x vector");
    auto* p = Put(row, new CMlAccent(1, 6, -1));
    Put(p->m_pBox, Var("f"));
    EXPECT_EQ(p->GenerateMathSpeech(Speech()), "f double prime");
    EXPECT_EQ(p->GenerateAsciiMath(am), " f ''");
}

// The mark of a left or right accent template (or of an accent before or
// after a box) is a superscript of the box, or before it on nothing; a box
// of several units is one group.
TEST_F(TextTest, AccentsBesideTheBoxAreSuperscripts) {
    struct Row {
        int position, kind, templateNumber;
        std::vector<const char*> letters;
        std::string text;
        std::string warning = {}; // none where a row leaves it out
    };
    const Row rows[] = {
        {0, 16, 48, {"x"}, " {::}^(\u2035) x "},
        {0, 5, 48, {"x"}, " {::}^(') x "},
        {0, 16, 48, {"a", "b"}, " {::}^(\u2035){: a  b :}"},
        {0, 21, -1, {"x"}, " {::}^(\u00B0) x "},
        {1, 2, 50, {"x"}, " x ^(\u00AF) "},
        {1, 3, 50, {"v"}, " v ^(->) "},
        {1, 21, 50, {"T"}, " T ^(\u00B0) "},
        {1, 5, 50, {"f"}, " f '"},
        {1, 6, 50, {"a", "b"}, "{: a  b :}''"},
        {1, 2, 50, {"a", "b"}, "{: a  b :}^(\u00AF) "},
        {0, 1, 48, {"x"}, " x ", "left accent"},
        {1, 22, 50, {"x"}, " x ", "right accent"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        Reset();
        auto* a = Put(row, new CMlAccent(r.position, r.kind, r.templateNumber));
        for (const char* letter : r.letters) Put(a->m_pBox, Var(letter));
        EXPECT_EQ(a->GenerateAsciiMath(am), r.text);
        EXPECT_EQ(Warnings(), r.warning.empty() ? "" : "The Equation was not converted : " + r.warning + "\n");
    }
}

TEST_F(TextTest, IntegralsAndOperators) {
    auto* i = Put(row, new CMlIntegral(32, true, 0, 1));
    Put(i->m_pIntegrandBox, Var("x"));
    Put(i->m_pLowerBox, Num("0"));
    Put(i->m_pUpperBox, Num("10"));
    EXPECT_EQ(i->GenerateAsciiMath(am), "int_0^(10) x ");
    EXPECT_EQ(i->GenerateWolframAlpha(am), "int  x  from 0 to 10");
    EXPECT_EQ(i->GenerateMathSpeech(Speech(true, false)), "integral sub 0 super 10 end subsuper x");

    // The variable-height sign the editor writes for ordinary integrals.
    auto* v = Put(row, new CMlIntegral(30, false, 1, 2));
    Put(v->m_pIntegrandBox, Var("x"));
    EXPECT_EQ(v->GenerateWolframAlpha(am), "int int x ");
    EXPECT_EQ(v->GenerateMathSpeech(Speech(false, true)), "double-integral x");
    EXPECT_EQ(ErrorCode(), 0);

    // Every sign keeps its integrand: a format without a name for the sign
    // gets its character and a warning that names it.
    const struct {
        bool fixed;
        int family, count;
        const char *ascii, *wolfram, *speech, *warning;
    } signs[] = {
        {true, 0, 3, "int int int x ", "int int int x ", "triple-integral x", ""},
        {true, 1, 1, "oint x ", "\\[ContourIntegral] x ", "contour-integral x", ""},
        {true, 1, 2, "\u222F x ", "\\[DoubleContourIntegral] x ", "double-contour-integral x",
         "double contour integral"},
        {true, 1, 3, "\u2230 x ", "\u2230 x ", "triple-contour-integral x", "triple contour integral"},
        {true, 2, 1, "\u2232 x ", "\\[ClockwiseContourIntegral] x ", "clockwise-contour-integral x",
         "right arrow integral"},
        {false, 44, 1, "\u2233 x ", "\\[CounterClockwiseContourIntegral] x ", "counterclockwise-contour-integral x",
         "left arrow integral"},
    };
    for (const auto& c : signs) {
        auto* sign = Put(row, new CMlIntegral(30, c.fixed, c.family, c.count));
        Put(sign->m_pIntegrandBox, Var("x"));
        Reset();
        EXPECT_EQ(sign->GenerateAsciiMath(am), c.ascii) << c.family << " " << c.count;
        EXPECT_EQ(sign->GenerateWolframAlpha(am), c.wolfram) << c.family << " " << c.count;
        EXPECT_EQ(sign->GenerateMathSpeech(Speech(false, true)), c.speech) << c.family << " " << c.count;
        const std::string warned = *c.warning ? std::string(mlelem::kWrittenPlainly) + " : " + c.warning + "\n" : "";
        EXPECT_NE(Warnings().find(warned), std::string::npos) << Warnings();
    }
    Reset();

    // A plain or contour sign counted outside one to three (a file can say
    // \I(0,0)) has no word of its own; its integrand and limits are still
    // written, and the export goes on without an error.
    const struct {
        int kind, family, count;
        const char *ascii, *wolfram, *speech;
    } uncounted[] = {
        {30, 0, 0, " x ", " x ", " x"},
        {30, 1, 4, " x ", " x ", " x"},
        {32, 0, 0, "{::}_( a )^( b ) x ", "  x  from a to b", " sub a super b,x"},
        {33, 1, 0, "{::}_( a ) x ", "  x  over a", " under a,x"},
    };
    for (const auto& c : uncounted) {
        auto* sign = Put(row, new CMlIntegral(c.kind, true, c.family, c.count));
        Put(sign->m_pIntegrandBox, Var("x"));
        Put(sign->m_pLowerBox, Var("a"));
        Put(sign->m_pUpperBox, Var("b"));
        Reset();
        EXPECT_EQ(sign->GenerateAsciiMath(am), c.ascii) << c.kind << " " << c.family << " " << c.count;
        EXPECT_EQ(sign->GenerateWolframAlpha(am), c.wolfram) << c.kind << " " << c.family << " " << c.count;
        EXPECT_EQ(sign->GenerateMathSpeech(Speech(false, true)), c.speech) << c.kind << " " << c.family << " " << c.count;
        EXPECT_EQ(ErrorCode(), 0) << c.kind << " " << c.family << " " << c.count;
    }
    Reset();

    auto* s = Put(row, new CMlSum(39, 450));
    Put(s->m_pOperandBox, Var("x"));
    Put(s->m_pLowerBox, Var("i"));
    Put(s->m_pUpperBox, Var("n"));
    EXPECT_EQ(s->GenerateAsciiMath(am), "sum_( i )^( n ) x ");
    EXPECT_EQ(s->GenerateWolframAlpha(am), "sum  x  from i to n");
    // A number after the name stays apart from it: "sum 2", not the word "sum2".
    auto* bare = Put(row, new CMlSum(35, 450));
    Put(bare->m_pOperandBox, Num("2"));
    EXPECT_EQ(bare->GenerateWolframAlpha(am), "sum 2");
    EXPECT_EQ(Put(row, new CMlSum(35, 389))->GenerateWolframAlpha(am), "prod");
    // Every n-ary operator keeps its operand and limits: by its name where the
    // format has one, else as its character with a warning that names it.
    const struct {
        int id;
        const char *ascii, *wolfram, *speech, *warning;
    } operators[] = {
        {145, "\u2210_( i ) x ", "\\[Coproduct]  x  over i", "coproduct under i end-under x", "coproduct"},
        {90, "\u2A06_( i ) x ", "\\[SquareUnion]  x  over i", "square-union under i end-under x", "square union"},
        {96, "^^^_( i ) x ", "\\[And]  x  over i", "big-and under i end-under x", ""},
        {95, "vvv_( i ) x ", "\\[Or]  x  over i", "big-or under i end-under x", ""},
        {94, "\u2A04_( i ) x ", "\\[UnionPlus]  x  over i", "multiset-union under i end-under x", "multiset union"},
    };
    for (const auto& c : operators) {
        auto* op = Put(row, new CMlSum(38, c.id));
        Put(op->m_pOperandBox, Var("x"));
        Put(op->m_pLowerBox, Var("i"));
        Reset();
        EXPECT_EQ(op->GenerateAsciiMath(am), c.ascii) << c.id;
        EXPECT_EQ(op->GenerateWolframAlpha(am), c.wolfram) << c.id;
        EXPECT_EQ(op->GenerateMathSpeech(Speech(true, true)), c.speech) << c.id;
        const std::string warned = *c.warning ? std::string(mlelem::kWrittenPlainly) + " : " + c.warning + "\n" : "";
        EXPECT_EQ(Warnings(), warned) << c.id;
    }
}

TEST_F(TextTest, RootsAreUnambiguousPowersInWolframAlpha) {
    auto* r = Put(row, new CMlRoot(12));
    Put(r->m_pRadicandBox, Var("x"));
    Put(r->m_pIndexBox, Var("n"));
    EXPECT_EQ(r->GenerateWolframAlpha(am), "(x)^(1/(n))");
    EXPECT_EQ(r->GenerateAsciiMath(am), "root( n )( x )");
    EXPECT_EQ(r->GenerateMathSpeech(Speech()), "root index n root x,");
    auto* c = Put(row, new CMlRoot(62));
    Put(c->m_pRadicandBox, Var("x"));
    Put(c->m_pIndexBox, Num("3"));
    EXPECT_EQ(c->GenerateMathSpeech(Speech(true, false)), "cuberoot x end root");
    auto* sq = Put(row, new CMlRoot(11));
    Put(sq->m_pRadicandBox, Num("2"));
    EXPECT_EQ(sq->GenerateWolframAlpha(am), "sqrt2");
    // An empty square root does not take what follows it as its radicand.
    auto* pair = Put(row, new CMlBox());
    Put(pair, new CMlRoot(11));
    Put(pair, Var("x"));
    EXPECT_EQ(pair->GenerateWolframAlpha(am), "sqrt() x ");
}

TEST_F(TextTest, LogarithmBaseIsUnambiguous) {
    auto* log = Put(row, new CMlMultiScript(0, 1));
    log->SetRightTemplateNumber(0, 16);
    Put(log->m_pBaseBox, Face("log", 0));
    Put(log->GetRightDownScriptBox(0), Num("10"));
    Put(row, Var("x"));
    EXPECT_TRUE(log->CheckIsWolframAlphaLog(am));
    EXPECT_EQ(row->GenerateWolframAlpha(am), " log_(10)( x )");
}

TEST_F(TextTest, ScriptsAndLimits) {
    auto* lim = Put(row, new CMlScript(22));
    Put(lim->m_pBaseBox, Face("lim", 0));
    Put(lim->m_pLowerBox, Var("x"));
    std::string limit = "kept";
    EXPECT_TRUE(lim->CheckGenerateWolframAlphaLimit(am, limit));
    EXPECT_EQ(limit, " x ");
    // AsciiMath sets the scripts of "lim" under it.
    EXPECT_EQ(lim->GenerateAsciiMath(am), " lim _( x )");
    EXPECT_EQ(Warnings(), "");

    auto* sub = Put(row, new CMlScript(25));
    Put(sub->m_pBaseBox, Var("B"));
    Put(sub->m_pLowerBox, Num("10"));
    EXPECT_EQ(sub->GenerateAsciiMath(am), " B _(10)");
    EXPECT_EQ(sub->GenerateMathSpeech(Speech()), "subscript B sub 10,");

    auto* ms = Put(row, new CMlMultiScript(0, 1));
    ms->SetRightTemplateNumber(0, 17);
    Put(ms->m_pBaseBox, Var("x"));
    Put(ms->GetRightUpScriptBox(0), Num("2"));
    EXPECT_EQ(ms->GenerateWolframAlpha(am), " x ^2");
    EXPECT_EQ(ms->GenerateMathSpeech(Speech()), "x squared ");
    auto* pre = Put(row, new CMlMultiScript(1, 0));
    pre->SetLeftTemplateNumber(0, 20);
    Put(pre->m_pBaseBox, Var("C"));
    Put(pre->GetLeftUpScriptBox(0), Num("14"));
    EXPECT_EQ(pre->GenerateAsciiMath(am), "{::}^(14) C ");
}

TEST_F(TextTest, MatricesPilesAndTheRest) {
    auto* m = Put(row, new CMlMatrix(2, 2, 0, 1));
    const char* cells[2][2] = {{"a", "b"}, {"c", "d"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) Put(m->GetElementBox(r, c), Var(cells[r][c]));
    EXPECT_EQ(m->GenerateAsciiMath(am), "{:( a , b ),( c , d ):}");
    EXPECT_EQ(m->GenerateWolframAlpha(am), "{{ a , b },{ c , d }}");
    EXPECT_EQ(m->GenerateMathSpeech(Speech()), "table 2 by 2 row 1 column 1 a column 2 b row 2 column 1 c column 2 d,");
    // "{:( a ):}" reads as "(a)": a table of one cell is written as its cell.
    Reset();
    auto* one = Put(row, new CMlMatrix(1, 1, 0, 1));
    Put(one->GetElementBox(0, 0), Var("a"));
    EXPECT_EQ(one->GenerateAsciiMath(am), "{: a :}");
    EXPECT_EQ(Warnings(), std::string(mlelem::kWrittenPlainly) + " : table of one cell\n");
    EXPECT_EQ(one->GenerateWolframAlpha(am), "{{ a }}");
    auto* empty = Put(row, new CMlMatrix(0, 0, 0, 0));
    EXPECT_EQ(empty->GenerateAsciiMath(am), "{::}");
    EXPECT_EQ(empty->GenerateMathSpeech(Speech()), "table 0 by 0,");

    auto* pile = Put(row, new CMlMultiLine(1, 0, 2));
    Put(static_cast<CMlBox*>(pile->GetChild(0)), Num("1"));
    Put(static_cast<CMlBox*>(pile->GetChild(1)), Num("2"));
    EXPECT_EQ(pile->GenerateAsciiMath(am), "{:(1),(2):}");
    EXPECT_EQ(pile->GenerateMathSpeech(Speech()), "table 2 by 1 row 1 column 1 1 row 2 column 1 2,");
    // A pile of one line inside a formula is that line in a group, not a
    // parenthesised line.
    auto* single = Put(row, new CMlMultiLine(1, 0, 1));
    Put(static_cast<CMlBox*>(single->GetChild(0)), Var("ab"));
    EXPECT_EQ(single->GenerateAsciiMath(am), "{: ab :}");

    auto* w = Put(row, new CMlWide(523));
    Put(w->m_pBaseBox, Var("x"));
    EXPECT_EQ(w->GenerateAsciiMath(am), "hat( x )");
    EXPECT_EQ(w->GenerateWolframAlpha(am), "OverHat[x]");
    EXPECT_EQ(w->GenerateMathSpeech(Speech()), "x over hat");
    // The wide triangle has no accent of its own in AsciiMath and WolframAlpha:
    // the triangle is set over its body.
    Reset();
    auto* triangle = Put(row, new CMlWide(525));
    Put(triangle->m_pBaseBox, Var("x"));
    EXPECT_EQ(triangle->GenerateAsciiMath(am), "overset(triangle)( x )");
    EXPECT_EQ(triangle->GenerateWolframAlpha(am), "Overscript[x, \\[EmptyUpTriangle]]");
    EXPECT_EQ(triangle->GenerateMathSpeech(Speech()), "x over triangle");
    EXPECT_EQ(Warnings(), "");

    auto* uo = Put(row, new CMlUnderOver(46, 23));
    Put(uo->m_pBaseBox, Num("1"));
    EXPECT_EQ(uo->GenerateAsciiMath(am), "bar1");
    EXPECT_EQ(uo->GenerateMathSpeech(Speech(true, true)), "overscript 1 over bar end-overscript");

    auto* th = Put(row, new CMlThrough(21, -1));
    Put(th->m_pBox, Var("x"));
    EXPECT_EQ(th->GenerateMathSpeech(Speech()), "crossout x,");

    EXPECT_EQ(Put(row, new CMlSpace(6))->GenerateAsciiMath(am), "\\ ");
    EXPECT_EQ(Put(row, new CMlSpace(6))->GenerateWolframAlpha(am), " ");

    Reset();
    auto* la = Put(row, new CMlLongArrow(42, 30));
    Put(la->m_pUpperBox, Var("x"));
    EXPECT_EQ(la->GenerateAsciiMath(am), "stackrel( x )(rarr)");
    EXPECT_EQ(la->GenerateWolframAlpha(am), "Overscript[\\[LongRightArrow], x]");
    EXPECT_EQ(Warnings(), "");
    // Text under and over an arrow pair: AsciiMath has no name for the pair
    // (its character, and a warning), WolframAlpha and speech have.
    auto* pair = Put(row, new CMlLongArrow(40, 48));
    Put(pair->m_pLowerBox, Var("a"));
    Put(pair->m_pUpperBox, Var("b"));
    EXPECT_EQ(pair->GenerateAsciiMath(am), "underset( a )(overset( b )(\u21CC))");
    EXPECT_EQ(Warnings(), std::string(mlelem::kWrittenPlainly) + " : long arrow pair\n");
    EXPECT_EQ(pair->GenerateWolframAlpha(am), "Underoverscript[\\[Equilibrium], a, b]");
    EXPECT_EQ(pair->GenerateMathSpeech(Speech(true, true)),
              "underoverscript right-harpoon-over-left-harpoon under a over b end-underoverscript");
    // A single harpoon keeps its arrow: AsciiMath has no name for it (its
    // character, and a warning), WolframAlpha and speech name it.
    const struct {
        int arrow;
        const char *ascii, *wolfram, *speech;
    } harpoons[] = {
        {51, "\u21BC", "\\[LeftVector]", "symbol-of-leftharpoonup"},
        {52, "\u21BD", "\\[DownLeftVector]", "symbol-of-leftharpoondown"},
        {53, "\u21C0", "\\[RightVector]", "symbol-of-rightharpoonup"},
        {54, "\u21C1", "\\[DownRightVector]", "symbol-of-rightharpoondown"},
    };
    for (const auto& h : harpoons) {
        auto* one = Put(row, new CMlLongArrow(40, h.arrow));
        Put(one->m_pLowerBox, Var("a"));
        Put(one->m_pUpperBox, Var("b"));
        Reset();
        EXPECT_EQ(one->GenerateAsciiMath(am), std::string("underset( a )(overset( b )(") + h.ascii + "))") << h.arrow;
        EXPECT_EQ(Warnings(), std::string(mlelem::kWrittenPlainly) + " : long harpoon\n") << h.arrow;
        Reset();
        EXPECT_EQ(one->GenerateWolframAlpha(am), std::string("Underoverscript[") + h.wolfram + ", a, b]") << h.arrow;
        EXPECT_EQ(one->GenerateMathSpeech(Speech(true, true)),
                  std::string("underoverscript ") + h.speech + " under a over b end-underoverscript")
            << h.arrow;
        EXPECT_EQ(Warnings(), "") << h.arrow;
    }
    // A text that is a fraction keeps its parentheses in WolframAlpha.
    const struct {
        int template_;
        const char* wolfram;
    } fractions[] = {
        {42, "Overscript[\\[LongRightArrow], ( x )/( y )]"},
        {41, "Underscript[\\[LongRightArrow], ( x )/( y )]"},
        {40, "Underoverscript[\\[LongRightArrow], ( x )/( y ), ( x )/( y )]"},
    };
    for (const auto& f : fractions) {
        auto* labelled = Put(row, new CMlLongArrow(f.template_, 30));
        for (CMlBox* box : {labelled->m_pLowerBox, labelled->m_pUpperBox}) {
            auto* half = Put(box, new CMlFraction(6, -1));
            Put(half->GetNumeBox(), Var("x"));
            Put(half->GetDenoBox(), Var("y"));
        }
        EXPECT_EQ(labelled->GenerateWolframAlpha(am), f.wolfram) << f.template_;
    }
    auto* under = Put(row, new CMlLongArrow(41, 29));
    Put(under->m_pLowerBox, Var("a"));
    EXPECT_EQ(under->GenerateAsciiMath(am), "underset( a )(larr)");
    EXPECT_EQ(under->GenerateWolframAlpha(am), "Underscript[\\[LongLeftArrow], a]");
}

TEST_F(TextTest, SymbolsInEveryTextFormat) {
    auto* sum = Put(row, new CMlSymbol(450, 0));
    EXPECT_EQ(sum->GenerateLatex(Ltx(0)), "\\sum");
    EXPECT_EQ(sum->GenerateAsciiMath(am), " sum ");
    EXPECT_FALSE(sum->GenerateMathSpeech(Speech()).empty());
    EXPECT_EQ(Warnings(), "");
    auto* unknown = Put(row, new CMlSymbol(9999, 0));
    EXPECT_EQ(unknown->GenerateAsciiMath(am), "  ");
    EXPECT_EQ(unknown->GenerateLatex(Ltx(0, 0, true)), "%The Symbol was not converted:9999\n");
    EXPECT_EQ(unknown->GenerateMathSpeech(Speech()), "");
    EXPECT_EQ(Warnings(), "The Symbol was not converted : 9999\nThe Symbol was not converted : 9999\n"
                          "The Symbol was not converted : 9999\n");
    // A symbol WolframAlpha has no name for is written as its character, as
    // AsciiMath writes it, not left out of the query.
    const struct {
        int id;
        const char* text;
    } characters[] = {
        {603, " \u2209 "}, {103, " \u22A5 "}, {315, " \u2270 "}, {154, " \u2020 "}, {40, " \u00A7 "},
    };
    for (const auto& c : characters) {
        Reset();
        EXPECT_EQ(Put(row, new CMlSymbol(c.id, 0))->GenerateWolframAlpha(am), c.text) << c.id;
        EXPECT_EQ(Warnings(), "") << c.id;
    }
    // A keyboard sign LaTeX has no command for (the parentheses AsciiMath
    // and spoken text read) is written as itself.
    for (const auto& [id, latex] : {std::pair{282, "("}, std::pair{410, ")"}}) {
        Reset();
        EXPECT_EQ(Put(row, new CMlSymbol(id, 0))->GenerateLatex(Ltx(0)), latex) << id;
        EXPECT_EQ(Warnings(), "") << id;
    }
    Reset();
    EXPECT_EQ(unknown->GenerateWolframAlpha(am), "  ");
    EXPECT_EQ(Warnings(), "The Symbol was not converted : 9999\n");
    // A character run beside a symbol is not braced: the row keeps it apart
    // from a control word, and braces would make an operator ordinary.
    EXPECT_EQ(Put(row, Var("x"))->GenerateLatex(Ltx(0)), "x");
    EXPECT_EQ(Put(row, Num("="))->GenerateLatex(Ltx(0)), "=");
}

TEST_F(TextTest, TopEquationSpeechClosing) {
    auto* f = Put(row, new CMlFraction(6, -1));
    Put(f->GetNumeBox(), Var("a"));
    Put(f->GetDenoBox(), Var("b"));
    EXPECT_EQ(top->GenerateMathSpeech(Speech()), "fraction a over b");
    st_export_param_mathspeech all = Speech(true, true);
    all.bLastEndClause = 0;
    EXPECT_EQ(top->GenerateMathSpeech(all), "fraction a over b");
    all.bLastEndClause = 1;
    EXPECT_EQ(top->GenerateMathSpeech(all), "fraction a over b end-fraction");
}

} // namespace

namespace {

// A base whose WolframAlpha text warns: a hat over a letter, which
// WolframAlpha writes as the letter alone.
void PutHattedLetter(CMlBox* box) {
    auto* hat = Put(box, new CMlUnderOver(EQTEMP_OVER, EQV_OVERHAT));
    Put(hat->m_pBaseBox, Var("x"));
}

TEST_F(TextTest, WolframAlphaWarnsOnceForWhatItWrites) {
    // A label under an under-brace is written with the brace's own head:
    // nothing of it is left out, so nothing is reported as left out.
    auto* labelled = Put(row, new CMlMultiScript(0, 1));
    labelled->SetRightTemplateNumber(0, 16);
    auto* brace = Put(labelled->m_pBaseBox, new CMlUnderOver(EQTEMP_UNDER, EQV_UNDERBRACE));
    Put(brace->m_pBaseBox, Var("c"));
    Put(labelled->GetRightDownScriptBox(0), Var("k"));
    EXPECT_EQ(row->GenerateWolframAlpha(am), "UnderScript[UnderBrace[c],k]");
    EXPECT_EQ(Warnings(), "");

    // A subscript and an under-script on a base that warns: the base's
    // warning is reported once, however often its row looks at it.
    struct Case {
        const char* what;
        CMlTemplate* (*make)();
    };
    const Case cases[] = {
        {"subscript", [] {
             auto* s = new CMlMultiScript(0, 1);
             s->SetRightTemplateNumber(0, 16);
             PutHattedLetter(s->m_pBaseBox);
             Put(s->GetRightDownScriptBox(0), Var("i"));
             return static_cast<CMlTemplate*>(s);
         }},
        {"under-script", [] {
             auto* s = new CMlScript(EQTEMP_UNDER_SCRIPT);
             PutHattedLetter(s->m_pBaseBox);
             Put(s->m_pLowerBox, Var("i"));
             return static_cast<CMlTemplate*>(s);
         }},
    };
    for (const Case& c : cases) {
        Reset();
        auto* box = Put(top.get(), new CMlBox());
        box->AddChild(c.make());
        box->GenerateWolframAlpha(am);
        EXPECT_EQ(Warnings(), "The Equation was not converted : over hat\n") << c.what;
    }
}

} // namespace

// QNF text of the element classes, the form every import ends in.
#include "MlElemTestUtil.h"
#include "MlRowTest.h"

#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlPhantom.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUnicode.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/CMlWide.h"

#include <gtest/gtest.h>

using namespace mltest;

namespace {

// Builds small element trees by hand and compares the text GenerateQnf returns for them with exact
// expected strings. The inherited SetUp gives each test a new top equation holding one empty row,
// plus cleared error and warning records. Elements usually go into that row through Put but are
// serialised one by one, so earlier siblings in the row do not show up in the expected text. The
// import parameters choose platform and version, and several tests change them on the same element
// to show that the target alone alters the output.
class QnfTest : public RowTest {};

TEST_F(QnfTest, CharactersAndWords) {
    // Parentheses delimit QNF arguments, so those inside a run are written with a backslash. The
    // C++ literal doubles each backslash.
    EXPECT_EQ(Put(row, Raw("f(x)"))->GenerateQnf(Win()), "\\C(f\\(x\\))");
    // Two-byte text as the editor keeps it (16-bit values, reserved bytes
    // escaped); ASCII, which that form cannot hold, as Latin characters.
    EXPECT_EQ(Put(row, new CMlCharacter("f(x)", true, 0))->GenerateQnf(Win()), "\\C(f\\(x\\))");
    // The UTF-8 input is U+6F22 and U+5B57, written high byte first as 6F 22 5B 57. Byte 5B equals
    // '[', which is reserved, so it gets a backslash although it is half of a character; 57 reads
    // as 'W'.
    EXPECT_EQ(Put(row, new CMlCharacter("\xE6\xBC\xA2\xE5\xAD\x97", true, 0))->GenerateQnf(Win()),
              "\\W(\x6F\x22\\[W)");
    // A character whose bytes would not all read as themselves (a control
    // byte, an escaped ')' after a byte of 128 or more) as its Unicode number.
    EXPECT_EQ(Put(row, new CMlCharacter("a\xD0\x96\xF0\x9F\x98\x80", true, 0))->GenerateQnf(Win()),
              std::string("\\C(a)\\u(1046)\\u(128512)"));
    // \u010D (c caron: a CR byte), \u9029, then U+4E80 and U+2934, whose lead
    // byte ')' after the byte 0x80 cannot stay in the run.
    EXPECT_EQ(Put(row, new CMlCharacter("\xC4\x8D\xE9\x80\xA9\xE4\xBA\x80\xE2\xA4\xB4", true, 0))->GenerateQnf(Win()),
              std::string("\\u(269)\\u(36905)\\W(N\x80)\\u(10548)"));
    EXPECT_EQ(Put(row, Raw("a\\b,[]{}"))->GenerateQnf(Win()), "\\C(a\\\\b\\,\\[\\]\\{\\})");
}

TEST_F(QnfTest, FractionKindsAndShapes) {
    struct Row {
        int kind, shape;
        std::string text;
    };
    // A shape of -1 lets the kind choose its own \V number, for instance 23 for kind 6 and 21 for
    // kind 8, while an explicit 25 replaces it. Kinds 6 and 14 write the denominator box first,
    // kinds 8 and 52 the numerator. Kind 52 has no \V item.
    const Row rows[] = {
        {6, -1, "\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}"},
        {6, 25, "\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(25)}"},
        {8, -1, "\\T(8){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}"},
        {13, -1, "\\T(13){\\B{\\C(a)}\\V(32)}"},
        {14, -1, "\\T(14){\\B{\\C(b)}\\B{\\C(a)}\\V(32)}"},
        {52, -1, "\\T(52){\\B{\\C(a)}\\B{\\C(b)}}"},
        {60, -1, "\\T(60){\\B{\\C(a)}\\V(55)}"},
    };
    for (const Row& r : rows) {
        // Names the kind in a failure message, since the assertion below is shared by all rows of
        // the table.
        SCOPED_TRACE(r.kind);
        auto* f = Put(row, new CMlFraction(r.kind, r.shape));
        Put(f->GetNumeBox(), Raw("a"));
        // Kinds 13 and 60 are expected to write a single box, so the denominator is filled just
        // where the element has one.
        if (f->GetDenoBox()) Put(f->GetDenoBox(), Raw("b"));
        EXPECT_EQ(f->GenerateQnf(Win()), r.text);
    }
    // For kind 52 the box order depends on the target: Windows 933 above and Mac 553 write a
    // before b, Mac 554 writes b before a.
    auto* rel = Put(row, new CMlFraction(52, -1));
    Put(rel->GetNumeBox(), Raw("a"));
    Put(rel->GetDenoBox(), Raw("b"));
    st_import_param mac = Win();
    mac.iPlatform = 1;
    mac.iVersion = 553;
    // Old Mac targets mark every unformatted element with the platform item.
    EXPECT_EQ(rel->GenerateQnf(mac), "\\T[,,,,,,,,,1](52){\\B{\\C[,,,,,,,,,1](a)}\\B{\\C[,,,,,,,,,1](b)}}");
    // One version past the last one with the old order. The element is unchanged, so the swap
    // comes from the parameter alone.
    mac.iVersion = 554;
    EXPECT_EQ(rel->GenerateQnf(mac), "\\T[,,,,,,,,,1](52){\\B{\\C[,,,,,,,,,1](b)}\\B{\\C[,,,,,,,,,1](a)}}");
}

TEST_F(QnfTest, FencesAccentsAndAlignment) {
    auto* f = Put(row, new CMlFence(0, 3, 4));
    Put(f->m_pBox, Raw("x"));
    EXPECT_EQ(f->GenerateQnf(Win()), "\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}");
    // The -1 stands for an absent right fence and writes no \V item. The second number of \T stays
    // 3 although no constructor argument is 3 here, and the unfilled box still appears as \B{}.
    auto* left = Put(row, new CMlFence(1, 9, -1));
    EXPECT_EQ(left->GenerateQnf(Win()), "\\T(1,3){\\B{}\\V(9)}");

    auto* a = Put(row, new CMlAccent(2, 3, -1));
    Put(a->m_pBox, Raw("x"));
    EXPECT_EQ(a->GenerateQnf(Win()), "\\A(2,3){\\C(x)}");
    // With -1 as third argument the accent above wraps its content directly. With a template
    // number, here 49, the content goes into a box of that template and the accent command follows
    // it without content.
    auto* t = Put(row, new CMlAccent(2, 3, 49));
    Put(t->m_pBox, Raw("x"));
    EXPECT_EQ(t->GenerateQnf(Win()), "\\T(49){\\B{\\C(x)}\\A(2,3)}");

    EXPECT_EQ(Put(row, new CMlAlign())->GenerateQnf(Win()), "&");
}

TEST_F(QnfTest, IntegralsKeepTheirSignCommand) {
    // The third argument picks the sign command: true writes \I, false writes \V, each with the
    // last two arguments. Boxes come out as integrand, lower, upper.
    auto* i = Put(row, new CMlIntegral(32, true, 0, 1));
    Put(i->m_pIntegrandBox, Raw("x"));
    Put(i->m_pLowerBox, Raw("0"));
    Put(i->m_pUpperBox, Raw("1"));
    EXPECT_EQ(i->GenerateQnf(Win()), "\\T(32){\\B{\\C(x)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}");
    // Template 30 is written with the integrand box alone, without empty boxes for the limits.
    auto* v = Put(row, new CMlIntegral(30, false, 1, 2));
    Put(v->m_pIntegrandBox, Raw("x"));
    EXPECT_EQ(v->GenerateQnf(Win()), "\\T(30){\\B{\\C(x)}\\V(1,2)}");
}

TEST_F(QnfTest, MatrixWritesEveryRule) {
    auto* m = Put(row, new CMlMatrix(2, 4, 1, 1));
    for (int c = 0; c < 4; ++c) {
        Put(m->GetElementBox(0, c), Raw("a"));
        Put(m->GetElementBox(1, c), Raw("b"));
    }
    // Rules below the columns 0, 1 and 3 of row 0 (two runs); a rule right of
    // column 2 on the bottom row only.
    m->SetProperty(0, 0, 1, 1, true, false);
    // Continues the rule of column 0, so both merge into \HL(23,0,0,1): row 0, columns 0 to 1.
    // Column 2 has none, so column 3 starts a new run, \HL(23,0,3,3).
    m->SetProperty(0, 1, 1, 1, true, false);
    m->SetProperty(0, 3, 1, 1, true, false);
    m->SetProperty(1, 2, 1, 1, false, true);
    // Cells are written column by column: each \R group holds the a of row 0 and the b of row 1.
    // The rules come before the cells, horizontal ones first, and \VL(22,2,1,1) means column 2,
    // rows 1 to 1.
    EXPECT_EQ(m->GenerateQnf(Win()), "\\T(47,2,4,1,1){\\HL(23,0,0,1)\\HL(23,0,3,3)\\VL(22,2,1,1)"
                                     "\\R(1,1){\\B{\\C(a)}\\B{\\C(b)}}\\R(1,1){\\B{\\C(a)}\\B{\\C(b)}}"
                                     "\\R(1,1){\\B{\\C(a)}\\B{\\C(b)}}\\R(1,1){\\B{\\C(a)}\\B{\\C(b)}}}");

    auto* empty = Put(row, new CMlMatrix(0, 0, 0, 0));
    EXPECT_EQ(empty->GenerateQnf(Win()), "\\T(47,0,0,0,0){}");
}

TEST_F(QnfTest, MatrixColumnAlignmentOrderFollowsTheTarget) {
    auto* m = Put(row, new CMlMatrix(1, 1, 0, 0));
    // The two alignment values must differ, 2 and 1, or a swapped order would not be visible.
    // Windows writes them as \R(1,2), Mac 933 as \R(2,1).
    m->SetProperty(0, 0, 2, 1, false, false);
    EXPECT_EQ(m->GenerateQnf(Win()), "\\T(47,1,1,0,0){\\R(1,2){\\B{}}}");
    st_import_param mac = Win();
    mac.iPlatform = 1;
    mac.iVersion = 933;
    EXPECT_EQ(m->GenerateQnf(mac).find("\\R(2,1)") != std::string::npos, true);
}

TEST_F(QnfTest, TemplatesOfTheSecondGroup) {
    auto* r = Put(row, new CMlRoot(62));
    Put(r->m_pRadicandBox, Raw("x"));
    Put(r->m_pIndexBox, Raw("3"));
    // The space after the comma in "\T(62, 0)" is part of the expected text.
    EXPECT_EQ(r->GenerateQnf(Win()), "\\T(62, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(62)}");

    auto* s = Put(row, new CMlScript(25));
    Put(s->m_pBaseBox, Raw("x"));
    Put(s->m_pLowerBox, Raw("i"));
    // Template 25 writes base and lower box, so text put into the upper box must not reach the
    // output.
    Put(s->m_pUpperBox, Raw("ignored"));
    EXPECT_EQ(s->GenerateQnf(Win()), "\\T(25){\\B{\\C(x)}\\B{\\C(i)}}");

    auto* sum = Put(row, new CMlSum(35, 450));
    EXPECT_EQ(sum->GenerateQnf(Win()), "\\T(35){\\B{}\\L(450,1)}");
    st_import_param mac = Win();
    mac.iPlatform = 1;
    mac.iVersion = 570;
    // Starting with "\T(" means that this Mac version gets no bracketed attribute item, unlike 553
    // and 554 in the fraction test. The next check expects a second template number, 0, which
    // Windows does not get.
    EXPECT_EQ(sum->GenerateQnf(mac).substr(0, 3), "\\T(");
    EXPECT_NE(sum->GenerateQnf(mac).find("(35,0){"), std::string::npos);

    auto* la = Put(row, new CMlLongArrow(41, 30));
    Put(la->m_pLowerBox, Raw("a"));
    Put(la->m_pUpperBox, Raw("ignored"));
    EXPECT_EQ(la->GenerateQnf(Win()), "\\T(41){\\B{\\C(a)}\\V(30)}");

    // The argument is the \V number, not the template number, which is 5 here.
    auto* mid = Put(row, new CMlMid(22));
    EXPECT_EQ(mid->GenerateQnf(Win()), "\\T(5){\\B{}\\B{}\\V(22)}");

    auto* uo = Put(row, new CMlUnderOver(46, 69));
    Put(uo->m_pBaseBox, Raw("x"));
    EXPECT_EQ(uo->GenerateQnf(Win()), "\\T(46){\\B{\\C(x)}\\V(69)}");

    auto* h = Put(row, new CMlUpperLowerHorizontal(7, 16));
    EXPECT_EQ(h->GenerateQnf(Win()), "\\T(7){\\B{}\\B{}\\V(16)}");

    // The template number 53 differs from the argument 523, which goes into a \VS item instead of
    // \V.
    auto* w = Put(row, new CMlWide(523));
    Put(w->m_pBaseBox, Raw("x"));
    EXPECT_EQ(w->GenerateQnf(Win()), "\\T(53){\\B{\\C(x)}\\VS(523)}");

    auto* fr = Put(row, new CMlTempBox(7));
    EXPECT_EQ(fr->GenerateQnf(Win()), "\\T(57){\\B{}\\V(38,7)}");

    // A first argument of -1 falls back to \V(21).
    auto* th = Put(row, new CMlThrough(-1, 0));
    Put(th->m_pBox, Raw("x"));
    EXPECT_EQ(th->GenerateQnf(Win()), "\\T(56){\\B{\\C(x)}\\V(21)}");

    EXPECT_EQ(Put(row, new CMlSpace(30))->GenerateQnf(Win()), "\\SP(30)");
    EXPECT_EQ(Put(row, new CMlUnicode(8364, 0))->GenerateQnf(Win()), "\\u(8364)");

    // A slot writes just its box; its number 59 does not appear in the text.
    auto* slot = Put(row, new CMlSlot(59));
    Put(slot->m_pBox, Raw("x"));
    EXPECT_EQ(slot->GenerateQnf(Win()), "\\B{\\C(x)}");
}

TEST_F(QnfTest, MultiscriptsAndPiles) {
    auto* ms = Put(row, new CMlMultiScript(1, 1));
    ms->SetLeftTemplateNumber(0, 20);
    ms->SetRightTemplateNumber(0, 16);
    Put(ms->m_pBaseBox, Raw("C"));
    Put(ms->GetLeftUpScriptBox(0), Raw("14"));
    Put(ms->GetRightDownScriptBox(0), Raw("6"));
    // Left scripts come as a template of their own before the base, right scripts as another after
    // it. The base content stands between them without a \B of its own.
    EXPECT_EQ(ms->GenerateQnf(Win()), "\\T(20){\\B{\\C(14)}}\\C(C)\\T(16){\\B{\\C(6)}}");

    auto* pile = Put(row, new CMlMultiLine(1, 2, 2));
    Put(static_cast<CMlBox*>(pile->GetChild(0)), Raw("a"));
    EXPECT_EQ(pile->GenerateQnf(Win()), "\\M(2,1){\\B{\\C(a)}\\B{}}");

    auto* later = Put(row, new CMlMultiLine(0, 0, 0));
    later->AddChild(new CMlBox());
    later->AddChild(new CMlBox());
    later->AddChild(new CMlBox());
    // Takes the line count from the children, so it has to follow the AddChild calls: constructed
    // with 0 lines, the pile reports 3 afterwards.
    later->SetLinesLater();
    EXPECT_EQ(later->m_iLineCount, 3);
}

// A script pair's boxes are made when asked for: a superscript holds no
// lower box.  Boxes asked for in any order stand among the children as base,
// left pairs, right pairs, lower before upper; a box never made writes as an
// empty one in every format.
TEST_F(QnfTest, MultiscriptBoxesAreMadeWhenAskedFor) {
    auto* ms = Put(row, new CMlMultiScript(1, 2));
    EXPECT_EQ(ms->GetNumOfChildren(), 1);
    // Asked for from last to first on purpose, so that plain appending would leave the children in
    // the wrong order.
    CMlBox* up1 = ms->GetRightUpScriptBox(1);
    CMlBox* leftDown = ms->GetLeftDownScriptBox(0);
    CMlBox* down0 = ms->GetRightDownScriptBox(0);
    EXPECT_EQ(ms->GetRightDownScriptBox(0), down0);
    // Two right pairs allow indexes 0 and 1; index 2 returns null and adds no child, as the count
    // of four below confirms.
    EXPECT_EQ(ms->GetRightUpScriptBox(2), nullptr);
    const std::vector<const CMlBase*> order = {ms->m_pBaseBox, leftDown, down0, up1};
    // Stops the test on a wrong count, because the loop below uses the same indexes on both lists.
    ASSERT_EQ(ms->GetNumOfChildren(), int(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(ms->GetChild(int(i)), order[i]) << i;
        EXPECT_EQ(order[i]->GetParent(), ms) << i;
    }

    // The same sub- and superscript, once with its empty lower box made and
    // once without it.
    st_export_param_asciimath am;
    st_export_param_ltx ltx;
    ltx.iDialect = 1;
    std::string written[2];
    for (const bool made : {true, false}) {
        auto* pair = Put(row, new CMlMultiScript(0, 1));
        pair->SetRightTemplateNumber(0, 15);
        Put(pair->m_pBaseBox, Var("x"));
        Put(pair->GetRightUpScriptBox(0), Num("2"));
        // Called for its side effect: asking for the box creates it, which makes the child count 3
        // instead of 2.
        if (made) pair->GetRightDownScriptBox(0);
        EXPECT_EQ(pair->GetNumOfChildren(), made ? 3 : 2);
        // The bool serves as index, so slot 1 holds the text with the box made and slot 0 the text
        // without it. Joining five formats lets one comparison cover them.
        written[made] = pair->GenerateQnf(Win()) + "|" + pair->GenerateLatex(ltx) + "|" + pair->GenerateAsciiMath(am) +
                        "|" + pair->GenerateWolframAlpha(am) + "|" + pair->GenerateMathSpeech(Speech());
    }
    EXPECT_EQ(written[false], written[true]);
    // Equality alone would also hold if both texts lacked the lower box, so this checks that an
    // empty \B{} really precedes the upper one.
    EXPECT_NE(written[false].find("\\T(15){\\B{}\\B{"), std::string::npos) << written[false];
}

TEST_F(QnfTest, SymbolsAndTheTargetsLastSymbol) {
    auto* s = Put(row, new CMlSymbol(600, 0));
    // The limit is a static member shared by all symbols, so the test sets it explicitly before
    // relying on it.
    CMlSymbol::m_iMaxSymbolId = -1; // no version row: no limit
    EXPECT_EQ(s->GenerateQnf(Win()), "\\S(600)");
    EXPECT_EQ(Warnings(), "");
    CMlSymbol::m_iMaxSymbolId = 500;
    // 600 is above the limit of 500, so a question mark replaces the symbol and one warning names
    // its number.
    EXPECT_EQ(s->GenerateQnf(Win()), "\\C(?)");
    EXPECT_EQ(Warnings(), "The Symbol is not supported by the target version : 600\n");
    CMlSymbol::m_iMaxSymbolId = 715;
    EXPECT_EQ(s->GenerateQnf(Win()), "\\S(600)");
    // Puts the limit back to none, since a static value would outlast this test and affect symbols
    // in later ones.
    CMlSymbol::m_iMaxSymbolId = -1;
}

TEST_F(QnfTest, TopEquationContentBlock) {
    Put(row, Raw("x"));
    EXPECT_EQ(top->GenerateQnf(Win()), "\\CONTENT\n{\n\\B{\\C(x)}\n}\n");
    // Without any child the block keeps an empty line between its braces.
    auto empty = Top();
    EXPECT_EQ(empty->GenerateQnf(Win()), "\\CONTENT\n{\n\n}\n");
    auto two = Top();
    // Runs added directly to the top equation, without a row, are wrapped together in one \B.
    two->AddChild(Raw("a"));
    two->AddChild(Raw("b"));
    EXPECT_EQ(two->GenerateQnf(Win()), "\\CONTENT\n{\n\\B{\\C(a)\\C(b)}\n}\n");
}

TEST_F(QnfTest, PhantomColourReachesCompositeElements) {
    auto* ph = Put(row, new CMlPhantom());
    auto* f = Put(ph, new CMlFraction(6, -1));
    Put(f->GetNumeBox(), Raw("a"));
    Put(f->GetDenoBox(), Raw("b"));
    auto* outside = Put(row, Raw("c"));
    // Called on the top equation, it has to find the phantom further down and colour what lies
    // inside it. None of these elements had attributes before, so m_bExist shows which ones were
    // reached.
    top->SetPhantomColor(0xFFFFFF, 130, false);
    // The bar of the fraction turns white with its content; nothing outside.
    EXPECT_TRUE(f->GetAttribute().m_bExist);
    EXPECT_EQ(f->GetAttribute().m_iColorIndex, 130);
    EXPECT_EQ(static_cast<CMlBase*>(f->GetNumeBox()->GetChild(0))->GetAttribute().m_iColorIndex, 130);
    EXPECT_FALSE(outside->GetAttribute().m_bExist);
    // The colour index is the ninth item of the attribute list, hence eight commas before 130. The
    // \V item of the bar must carry it too, not just the boxes.
    EXPECT_NE(f->GenerateQnf(Win()).find("\\V[,,,,,,,,130,](23)"), std::string::npos);
}

} // namespace

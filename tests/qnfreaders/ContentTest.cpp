// Content and template reading: struts, script groups, piles, leaves and the
// template readers, seen in the element tree.

#include "QnfReaderTestUtil.h"

#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/elements/CMlUnicode.h"
#include "MathMLConvert/elements/CMlWide.h"
#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "MathMLConvert/qnf_readers/CMlQnfLtx.h"
#include "foundation/QnfNesting.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qnftest;

namespace {

// Reads a content with a LaTeX reader (or the MathML one) and keeps it.
struct Tree {
    explicit Tree(const std::string& content, bool mathml = false, const std::string& creator = "X Mac v9.33") {
        CMlSingleton<CMlError>::GetInstance()->ResetError();
        CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
        if (mathml) {
            const st_export_param p = MathMLParam();
            reader = std::make_unique<CMlQnf>(p, "", "", "");
        } else {
            const st_export_param_ltx p = LatexParam(0);
            reader = std::make_unique<CMlQnfLtx>(p, "", "", "");
        }
        ok = reader->ReadQnf(Doc(content, creator));
    }
    CMlTemplate* Top() const { return reader->GetTopEquation(); }
    // The first child of the top equation's first box.
    template <typename T>
    T* First(int index = 0) const {
        auto* box = static_cast<CMlTemplate*>(Top()->GetChild(0));
        return box ? dynamic_cast<T*>(box->GetChild(index)) : nullptr;
    }
    std::unique_ptr<CMlQnfReaderBase> reader;
    bool ok = false;
};

// The text of the character run in a slot box (box, inner box, character).
std::string SlotText(CMlTemplate* slot) {
    auto* inner = slot ? dynamic_cast<CMlTemplate*>(slot->GetChild(0)) : nullptr;
    auto* c = inner ? dynamic_cast<CMlCharacter*>(inner->GetChild(0)) : nullptr;
    return c ? c->m_strText : std::string("-");
}

} // namespace

TEST(QnfContent, StrutsReachTheNextLeafOnly) {
    Tree t("\\B{\\MS\\C(a)\\C(b)\\MS\\W(ab)\\C(c)\\MSH(4)\\S(187)\\MSH(7)\\C(d)}");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.First<CMlCharacter>(0)->m_iMathStruct, 1);
    EXPECT_EQ(t.First<CMlCharacter>(1)->m_iMathStruct, 0);
    EXPECT_EQ(t.First<CMlCharacter>(2)->m_iMathStruct, 1); // the word
    EXPECT_EQ(t.First<CMlCharacter>(3)->m_iMathStruct, 1); // still pending after the word
    EXPECT_EQ(t.First<CMlSymbol>(4)->m_iSpacing, 5);
    EXPECT_EQ(t.First<CMlCharacter>(5)->m_iMathStruct, 0);
}

TEST(QnfContent, ScriptGroups) {
    {
        Tree t("\\B{\\C(x)\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(2)}}\\C(y)}");
        ASSERT_TRUE(t.ok);
        auto* m = t.First<CMlMultiScript>(0);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_iLeftCount, 0);
        EXPECT_EQ(m->m_iRightCount, 2);
        EXPECT_EQ(m->RightKind(0), 16);
        EXPECT_EQ(SlotText(m->GetRightDownScriptBox(0)), "i");
        EXPECT_EQ(SlotText(m->GetRightUpScriptBox(1)), "2");
        EXPECT_NE(t.First<CMlCharacter>(1), nullptr);
    }
    {
        Tree t("\\B{\\T(20){\\B{\\C(a)}}\\C(X)\\T(16){\\B{\\C(i)}}\\T(19){\\B{\\C(b)}}}");
        ASSERT_TRUE(t.ok);
        auto* first = t.First<CMlMultiScript>(0);
        auto* second = t.First<CMlMultiScript>(1);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->m_iLeftCount, 1);
        EXPECT_EQ(first->m_iRightCount, 1);
        EXPECT_EQ(second->m_iLeftCount, 1);
        EXPECT_EQ(second->m_pBaseBox->GetNumOfChildren(), 0);
    }
    {
        // A right script with nothing before it keeps its script, on an
        // empty base, instead of being dropped with a warning.
        Tree t("\\B{\\T(17){\\B{\\C(2)}}}");
        ASSERT_TRUE(t.ok);
        auto* m = t.First<CMlMultiScript>(0);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_pBaseBox->GetNumOfChildren(), 0);
        EXPECT_EQ(SlotText(m->GetRightUpScriptBox(0)), "2");
        EXPECT_EQ(Warnings(), "");
    }
    {
        // A script template missing its slot is malformed.
        Tree t("\\B{\\C(x)\\T(15){\\B{\\C(i)}}}");
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(ErrorPlace(), "CMlQnfLtx::ReadMultiScript");
    }
    {
        Tree t("\\B{\\C(x)\\T(){\\B{\\C(i)}}}");
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(ErrorPlace(), "CMlQnfLtx::ReadContent");
    }
}

TEST(QnfContent, PilesAndAlignmentMarks) {
    Tree t("\\M(1,0){\\B{\\C(a)&\\C(b)}\\B{\\C(c)}}&");
    ASSERT_TRUE(t.ok);
    auto* pile = dynamic_cast<CMlMultiLine*>(t.Top()->GetChild(0));
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->m_iLineCount, 2);
    EXPECT_TRUE(pile->hasAlignMark);

    Tree bad("\\M(1){\\B{\\C(a)}}");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(ErrorPlace(), "CMlQnfLtx::ReadMultiBox");
}

TEST(QnfContent, CharactersAndTheirStyles) {
    Tree t("\\B{\\C(abc)\\C(x2)\\C(sin)\\C[,,,0](x)\\C[,,,33](ab)}");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.First<CMlCharacter>(0)->m_strText, "abc");
    EXPECT_EQ(t.First<CMlCharacter>(0)->GetAttribute().m_iFace, 4); // style 2, italic
    EXPECT_EQ(t.First<CMlCharacter>(1)->m_strText, "x");
    EXPECT_EQ(t.First<CMlCharacter>(2)->m_strText, "2");
    EXPECT_EQ(t.First<CMlCharacter>(3)->GetAttribute().m_iFace, 0); // a function name
    EXPECT_EQ(t.First<CMlCharacter>(4)->GetAttribute().m_iFace, 1); // style 0 face 0 on a letter
    EXPECT_EQ(t.First<CMlCharacter>(5)->GetAttribute().m_iFace, 0);

    Tree ml("\\B{\\C[,,,0](x)}", true);
    EXPECT_EQ(ml.First<CMlCharacter>(0)->GetAttribute().m_iFace, 0);

    // A run without any character, and an empty parameter list, are malformed.
    for (const char* content : {"\\B{\\C(,)}", "\\B{\\C()}", "\\B{\\S()}", "\\B{\\u()}", "\\B{\\SP()}",
                                "\\B{\\A(0){\\B{\\C(x)}}}", "\\B{\\A(0,3){}}"}) {
        Tree bad(content);
        EXPECT_FALSE(bad.ok) << content;
        EXPECT_EQ(ErrorCode(), 3) << content;
    }
}

TEST(QnfContent, EightBitAndTwoByteText) {
    // Mac Roman 0x8A is a-diaeresis; Windows-1252 0x80 is the euro sign.
    Tree mac(std::string("\\B{\\C(\x8A)}"));
    ASSERT_TRUE(mac.ok);
    EXPECT_EQ(mac.First<CMlCharacter>(0)->m_strText, "\xC3\xA4");
    Tree win(std::string("\\B{\\C(\x80)}"), false, "X Win v3.5");
    ASSERT_TRUE(win.ok);
    EXPECT_EQ(win.First<CMlCharacter>(0)->m_strText, "\xE2\x82\xAC");
    // Two-byte text is the characters' 16-bit Unicode values: 0x3042 is
    // hiragana a; the list style applies.
    Tree word(std::string("\\B{\\W[,,,,,,,,2](\x30\x42)}"));
    ASSERT_TRUE(word.ok);
    auto* c = word.First<CMlCharacter>(0);
    EXPECT_EQ(c->m_strText, "\xE3\x81\x82");
    EXPECT_TRUE(c->m_bWord);
    EXPECT_EQ(c->GetAttribute().m_uiColor, 0xFF0000u);
}

// The dashes the editor measures by a letter (codes 301, 464 and 465, the
// hyphen and the en and em dash with a high byte of 1) are the characters of
// their low byte in every text; the high byte reaches none of them.
TEST(QnfContent, DashesMeasuredByALetter) {
    Install();
    const struct {
        std::string run;
        const char* character;
    } dashes[] = {{"\x01-", "-"}, {"\x01\xD0", "\xE2\x80\x93"}, {"\x01\xD1", "\xE2\x80\x94"}};
    for (const auto& d : dashes) {
        const std::string content = "\\B{\\C(a" + d.run + "b)}";
        bool ok = false;
        const std::string mathml = ToMathML(content, &ok);
        EXPECT_TRUE(ok) << d.character;
        const std::string ascii = ToAsciiMath(content);
        EXPECT_NE(ascii.find(d.character), std::string::npos) << ascii;
        for (const std::string& text : {mathml, ascii, ToSpeech(content)})
            EXPECT_EQ(text.find('\x01'), std::string::npos) << d.character << ": " << text;
    }
}

TEST(QnfContent, TwoByteCharactersAsTheEditorWritesThem) {
    struct Case {
        const char* name;
        std::string run; // the \W parameter
        std::vector<std::string> characters;
    } cases[] = {
        {"bytes below 128", "\x6F\x22", {"\xE6\xBC\xA2"}},                                // 漢
        {"escaped reserved byte", "\\[W", {"\xE5\xAD\x97"}},                              // 字
        {"bare backslash at the end", "\xD5\\", {"\xED\x95\x9C"}},                        // 한
        {"bare braces after lead bytes", "\xFF{\xFF}", {"\xEF\xBD\xBB", "\xEF\xBD\xBD"}}, // ｻｽ
        {"escaped backslash", "\xD5\\\\\x30\x42", {"\xED\x95\x9C", "\xE3\x81\x82"}},      // 한あ
        {"control bytes", std::string("\x04\x16", 2), {"\xD0\x96"}},                      // Ж
        {"surrogate half", "\xD8\x01", {"\xEF\xBF\xBD"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Tree t("\\B{\\W(" + k.run + ")\\C(z)}");
        ASSERT_TRUE(t.ok);
        for (size_t i = 0; i < k.characters.size(); ++i) {
            auto* c = t.First<CMlCharacter>(int(i));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->m_strText, k.characters[i]);
        }
        // The run ends where the editor ends it: the next character follows.
        auto* after = t.First<CMlCharacter>(int(k.characters.size()));
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->m_strText, "z");
    }
}

// The editor writes a two-byte character as its Unicode number where a byte
// of it could not stand in a two-byte run (a control byte, a zero byte, an
// escaped ')' after a byte of 128 or more): read so, it is the same text as
// the run would give, in every format.
TEST(QnfContent, TwoByteCharactersWrittenAsNumbersReadAsTheirRuns) {
    Install();
    const struct {
        const char* name;
        const char* number;
        std::string run; // the same character as a two-byte run, where it can be one
        const char* utf8;
    } cases[] = {
        {"Cyrillic Zhe", "1046", std::string("\x04\x16", 2), "\xD0\x96"},
        {"account of", "8449", std::string("!\x01", 2), "\xE2\x84\x81"},
        {"combining acute", "769", std::string("\x03\x01", 2), "\xCC\x81"},
        {"c caron", "269", "", "\xC4\x8D"},
        {"Han one", "19968", "", "\xE4\xB8\x80"},
        {"U+9029", "36905", "", "\xE9\x80\xA9"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string number = std::string("\\B{\\u(") + k.number + ")}";
        Tree t(number);
        ASSERT_TRUE(t.ok);
        auto* c = t.First<CMlCharacter>(0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->m_strText, k.utf8);
        EXPECT_TRUE(c->m_bWord);
        if (k.run.empty()) continue;
        const std::string run = "\\B{\\W(" + k.run + ")}";
        EXPECT_EQ(ToMathML(number), ToMathML(run));
        EXPECT_EQ(ToLatex(number), ToLatex(run));
        EXPECT_EQ(ToAsciiMath(number), ToAsciiMath(run));
        EXPECT_EQ(ToSpeech(number), ToSpeech(run));
    }
}

TEST(QnfContent, UnicodeBeyondTheBasicPlane) {
    Tree t("\\B{\\u(8364)\\u(128512)\\u(55357)}");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.First<CMlUnicode>(0)->m_usCode, 8364);
    EXPECT_EQ(t.First<CMlCharacter>(1)->m_strText, "\xF0\x9F\x98\x80");
    EXPECT_EQ(t.First<CMlUnicode>(2)->m_usCode, 0xFFFD);
    EXPECT_NE(Warnings().find("55357"), std::string::npos);
    Tree bad("\\B{\\u(1114112)}");
    EXPECT_FALSE(bad.ok);
}

TEST(QnfContent, FractionsFollowTheCreator) {
    Tree newer("\\B{\\T(52){\\B{\\C(A)}\\B{\\C(B)}}}", false, "X Mac v5.1");
    ASSERT_TRUE(newer.ok);
    auto* f = newer.First<CMlFraction>(0);
    EXPECT_EQ(SlotText(f->GetDenoBox()), "A");
    EXPECT_EQ(SlotText(f->GetNumeBox()), "B");
    Tree tenth("\\B{\\T(52){\\B{\\C(A)}\\B{\\C(B)}}}", false, "X Mac v10.1");
    ASSERT_TRUE(tenth.ok);
    EXPECT_EQ(SlotText(tenth.First<CMlFraction>(0)->GetDenoBox()), "A");
    Tree older("\\B{\\T(52){\\B{\\C(A)}\\B{\\C(B)}}}", false, "X Mac v5.09");
    ASSERT_TRUE(older.ok);
    EXPECT_EQ(SlotText(older.First<CMlFraction>(0)->GetNumeBox()), "A");

    Tree ml("\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(25)}}", true);
    EXPECT_EQ(ml.First<CMlFraction>(0)->m_iVariableNumber, 25);
    // The text formats read the bars too: they say what they cannot write.
    Tree ltx("\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(25)}}");
    EXPECT_EQ(ltx.First<CMlFraction>(0)->m_iVariableNumber, 25);
}

TEST(QnfContent, OperatorsAndStretchyShapesInTheirPlace) {
    Tree sum("\\B{\\T(37){\\B{\\C(a)}\\B{\\C(i)}\\B{\\C(n)}\\L[,,,,,,,,2](450,1)}}");
    ASSERT_TRUE(sum.ok);
    auto* s = sum.First<CMlSum>(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_iSymbolId, 450);
    EXPECT_TRUE(s->GetAttribute().m_bExist);
    // The editor accepts a variable-height integral sign as the operator.
    Tree shape("\\B{\\T(37){\\B{\\C(a)}\\B{\\C(i)}\\B{\\C(n)}\\V(1,1)}}");
    ASSERT_TRUE(shape.ok);
    auto* integral = shape.First<CMlIntegral>(0);
    ASSERT_NE(integral, nullptr);
    EXPECT_EQ(integral->m_iTemplateKind, 32);
    EXPECT_EQ(SlotText(integral->m_pUpperBox), "n");
    Tree bad("\\B{\\T(37){\\B{\\C(a)}\\B{\\C(i)}\\B{\\C(n)}\\S(1,1)}}");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(ErrorPlace(), "CMlQnfLtx::ReadSum");
}

TEST(QnfContent, AccentAndWideAttributeLists) {
    Tree accent("\\B{\\T(49){\\B{\\C(x)}\\A[,,,,,,,,2](2,3)}}");
    ASSERT_TRUE(accent.ok);
    EXPECT_TRUE(accent.First<CMlAccent>(0)->GetAttribute().m_bExist);
    Tree wide("\\B{\\T(53){\\B{\\C(x)}\\VS[,,,,,,,,2](523)}}");
    ASSERT_TRUE(wide.ok);
    EXPECT_EQ(wide.First<CMlWide>(0)->GetAttribute().m_uiColor, 0xFF0000u);
}

TEST(QnfContent, MatrixRules) {
    // Every rule record counts, also a second one for the same row.
    Tree t("\\B{\\T(47,2,2,0,1){\\HL(23,0,0,0)\\HL(23,0,1,1)\\VL(22,0,1,1)"
           "\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}\\R(0,1){\\B{\\C(c)}\\B{\\C(d)}}}}");
    ASSERT_TRUE(t.ok);
    auto* m = t.First<CMlMatrix>(0);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->m_properties[0][0].lineBelow);
    EXPECT_TRUE(m->m_properties[1][0].lineBelow);
    EXPECT_FALSE(m->m_properties[0][1].lineBelow);
    EXPECT_FALSE(m->m_properties[0][0].lineRight);
    EXPECT_TRUE(m->m_properties[0][1].lineRight);
    // Mac from 5.10 on: vertical code first.
    EXPECT_EQ(m->m_properties[0][0].firstAlign, 1);
    EXPECT_EQ(m->m_properties[0][0].secondAlign, 0);

    // A matrix nested in a cell has rules of its own; the outer one keeps its own.
    Tree nested("\\B{\\T(47,2,1,0,1){\\HL(23,1,0,0)\\R(0,1){"
                "\\B{\\T(47,1,1,0,1){\\R(0,1){\\B{\\C(n)}}}}\\B{\\C(b)}}}}");
    ASSERT_TRUE(nested.ok);
    auto* outer = nested.First<CMlMatrix>(0);
    EXPECT_TRUE(outer->m_properties[0][1].lineBelow);
    EXPECT_FALSE(outer->m_properties[0][0].lineBelow);

    for (const char* content :
         {"\\B{\\T(47,0,0,0,1){}}", "\\B{\\T(47,-1,1,0,1){\\R(0,1){}}}", "\\B{\\T(47,2,1,0,1){\\R(0,1){\\B{\\C(a)}}}}",
          "\\B{\\T(47,1,1,0,1){\\R(1){\\B{\\C(a)}}}}", "\\B{\\T(47,1000000,1000000,0,1){\\R(0,1){\\B{\\C(a)}}}}"}) {
        Tree bad(content);
        EXPECT_FALSE(bad.ok) << content;
        EXPECT_EQ(ErrorPlace(), "CMlQnfLtx::ReadMatrix") << content;
    }
    Tree line("\\B{\\T(47,1,1,0,1){\\HL(23,0,1)\\R(0,1){\\B{\\C(a)}}}}");
    EXPECT_FALSE(line.ok);
    EXPECT_EQ(ErrorPlace(), "SetMatrixLine");
}

// The vertical and horizontal phantoms that Import TeX reads (\vphantom,
// \hphantom) keep their kind: LaTeX and MathML give them the height or the
// width of their content and show nothing; the formats without phantoms
// leave them out and say so.
TEST(QnfContent, VerticalAndHorizontalPhantoms) {
    Install();
    const std::string vertical = "\\B{\\C(a)\\VP{\\B{\\C(x)}}\\C(b)}";
    const std::string horizontal = "\\B{\\C(a)\\HP{\\B{\\C(x)}}\\C(b)}";
    const std::string leftOut = "Invisible content (a phantom) was left out : x\n";
    struct Row {
        const char* what;
        std::function<std::string(const std::string&)> write;
        const std::string& content;
        const char* expected;
        const std::string& warnings;
    } rows[] = {
        {"LaTeX", [](const std::string& c) { return ToLatex(c); }, vertical, "a\\vphantom{x}b", ""},
        {"LaTeX", [](const std::string& c) { return ToLatex(c); }, horizontal, "a\\hphantom{x}b", ""},
        {"MathML", [](const std::string& c) { return ToMathML(c); }, vertical,
         "<mpadded width=\"0\"><mphantom><mi>x</mi></mphantom></mpadded>", ""},
        {"MathML", [](const std::string& c) { return ToMathML(c); }, horizontal,
         "<mpadded depth=\"0\" height=\"0\"><mphantom><mi>x</mi></mphantom></mpadded>", ""},
        {"AsciiMath", ToAsciiMath, vertical, " a b ", leftOut},
        {"WolframAlpha", ToWolframAlpha, horizontal, " a b ", leftOut},
        {"spoken text", ToSpeech, vertical, "a b", leftOut},
    };
    for (const Row& row : rows) {
        const std::string out = row.write(row.content);
        if (std::string(row.what) == "MathML")
            EXPECT_NE(out.find(row.expected), std::string::npos) << row.content << "\n" << out;
        else
            EXPECT_EQ(out, row.expected) << row.what << " " << row.content;
        EXPECT_EQ(Warnings(), row.warnings) << row.what << " " << row.content;
    }
}

TEST(QnfContent, TemplateDispatchByReader) {
    Tree ml("\\B{\\T(63){\\B{\\C(x)}}\\T(51){\\B{\\C(x)}}\\C(y)}", true);
    ASSERT_TRUE(ml.ok);
    EXPECT_NE(Warnings().find("The center arrow is not converted : CMlQnf::ReadTemplate"), std::string::npos);
    EXPECT_NE(Warnings().find("CMlQnf::ReadTemplate - Unknown Template"), std::string::npos);

    Tree ml60("\\B{\\T(60){\\B{\\C(x)}\\V(56)}}", true);
    EXPECT_EQ(ml60.First<CMlFraction>(0)->m_iTemplateNumber, 60);
    Tree ltx60("\\B{\\T(60){\\B{\\C(x)}\\V(56)}}");
    EXPECT_EQ(ltx60.First<CMlFraction>(0)->m_iTemplateNumber, 54);

    Tree noKind("\\B{\\T{\\B{\\C(x)}}}");
    EXPECT_FALSE(noKind.ok);
    Tree matrix("\\B{\\T(47,1,1){\\R(0,1){\\B{\\C(x)}}}}", true);
    EXPECT_FALSE(matrix.ok);
    EXPECT_EQ(ErrorPlace(), "CMlQnf::ReadTemplate - Matrix size");
}

TEST(QnfContent, NestingHasALimit) {
    std::string deep;
    for (int i = 0; i < 400; ++i) deep += "\\B{";
    deep += "\\C(x)";
    for (int i = 0; i < 400; ++i) deep += "}";
    Tree t(deep);
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(ErrorPlace(), "CMlQnfLtx::ReadQnf"); // refused before reading, at the shared limit
    std::string fine;
    for (int i = 0; i < 100; ++i) fine += "\\B{";
    fine += "\\C(x)";
    for (int i = 0; i < 100; ++i) fine += "}";
    EXPECT_TRUE(Tree(fine).ok);
}

TEST(QnfContent, SizeHasTheLimitOfTheEquationModel) {
    // The same node limit as the equation model's reader: a text the editor
    // refuses to open is not exported either.
    const int rows = int(qn::kMaxQnfNodes / 2) + 10; // each row: a box and a character
    std::string cells;
    for (int i = 0; i < rows; ++i) cells += "\\B{\\C(x)}";
    Tree big("\\B{\\T(47," + std::to_string(rows) + ",1,0,1){\\R(0,1){" + cells + "}}}", true);
    EXPECT_FALSE(big.ok);
    EXPECT_EQ(ErrorPlace(), "CMlQnf::ReadQnf");
    Tree fine("\\B{\\C(" + std::string(1000, 'x') + ")}");
    EXPECT_TRUE(fine.ok);
}

TEST(QnfContent, MatrixCellsHaveTheLimitOfTheTextReaders) {
    // A matrix as large as the LaTeX, AsciiMath and MathML readers write
    // converts; one cell more is refused before any cell is made.
    auto matrix = [](long rows) {
        std::string cells;
        for (long i = 0; i < rows; ++i) cells += "\\B{}";
        return "\\B{\\T(47," + std::to_string(rows) + ",1,0,1){\\R(0,1){" + cells + "}}}";
    };
    EXPECT_TRUE(Tree(matrix(mlreaders::kMaxTableCells), true).ok) << ErrorPlace();
    for (const bool mathml : {true, false}) {
        Tree big(matrix(mlreaders::kMaxTableCells + 1), mathml);
        EXPECT_FALSE(big.ok);
        EXPECT_NE(ErrorPlace().find("ReadMatrix"), std::string::npos) << ErrorPlace();
    }
}

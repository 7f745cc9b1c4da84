// Command scanning: names, bracketed arguments with escapes, comma fields,
// sub-commands, command information and attribute lists.

#include "QnfReaderTestUtil.h"

#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "MathMLConvert/qnf_readers/CMlQnfLtx.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string_view>
#include <vector>

using namespace qnftest;
using Views = std::vector<std::string_view>;

namespace {

CMlQnfLtx MakeLtx() {
    st_export_param_ltx p = LatexParam(0);
    return CMlQnfLtx(p, "", "", "");
}

} // namespace

TEST(QnfScan, CommandNamesStopAtTheFirstOtherCharacter) {
    CMlQnfLtx r = MakeLtx();
    unsigned long pos = 1;
    EXPECT_EQ(r.GetCommand("\\MSA", &pos), "MSA");
    EXPECT_EQ(pos, 4u);
    pos = 1;
    EXPECT_EQ(r.GetCommand("\\T(3)", &pos), "T");
    EXPECT_EQ(pos, 2u);
    pos = 1;
    EXPECT_EQ(r.GetCommand("\\3", &pos), "");
    EXPECT_EQ(pos, 1u);
}

TEST(QnfScan, BracketedArgumentsCountTheRunOfBackslashes) {
    CMlQnfLtx r = MakeLtx();
    struct Row {
        std::string_view text;
        std::string_view inside;
        unsigned long end;
    } rows[] = {
        {"  (a(b)c)x", "a(b)c", 9},
        {"(a\\)b)", "a\\)b", 6},         // one backslash: escaped
        {"(a\\\\)b)", "a\\\\", 5},       // two: the bracket closes
        {"(a\\\\\\)b)", "a\\\\\\)b", 8}, // three: escaped again
        {"(a{b]c)", "a{b]c", 7},         // other kinds are ordinary characters
        {"x(a)", "", 0},                 // no bracket: nothing, position kept
    };
    for (const Row& row : rows) {
        unsigned long pos = 0;
        EXPECT_EQ(r.GetInside(1, row.text, &pos), row.inside) << row.text;
        EXPECT_EQ(pos, row.end) << row.text;
    }
    unsigned long pos = 0;
    r.SkipInside(1, "  x", &pos);
    EXPECT_EQ(pos, 2u);
}

TEST(QnfScan, FieldsSplitAtUnescapedCommas) {
    CMlQnfLtx r = MakeLtx();
    EXPECT_EQ(r.SplitString(""), Views{});
    EXPECT_EQ(r.SplitString(","), Views{""});
    EXPECT_EQ(r.SplitString("a,,b,"), (Views{"a", "", "b"}));
    EXPECT_EQ(r.SplitString(",a"), (Views{"", "a"}));
    EXPECT_EQ(r.SplitString("a\\,b,c"), (Views{"a\\,b", "c"}));
    // An escaped backslash before the comma leaves the comma separating.
    EXPECT_EQ(r.SplitString("a\\\\,b"), (Views{"a\\\\", "b"}));
}

TEST(QnfScan, SubCommandsAndTheirParts) {
    CMlQnfLtx r = MakeLtx();
    EXPECT_EQ(r.GetSubCommand("\\MS"), Views{"\\MS"});
    EXPECT_EQ(r.GetSubCommand("\\MS \\C(x)&#|xy{\\S(3)}\\"), (Views{"\\MS ", "\\C(x)", "&", "#", "|", "\\S(3)", "\\"}));
    EXPECT_EQ(r.GetSubCommand("\\T[1,2](3){\\B{\\C(a)}}\\B{}"), (Views{"\\T[1,2](3){\\B{\\C(a)}}", "\\B{}"}));

    std::string_view info[4];
    ASSERT_TRUE(r.GetCommandInfo("\\T[1,2] (3) {\\B{x}}", info));
    EXPECT_EQ(info[0], "\\T");
    EXPECT_EQ(info[1], "1,2");
    EXPECT_EQ(info[2], "3");
    EXPECT_EQ(info[3], "\\B{x}");
    ASSERT_TRUE(r.GetCommandInfo("&", info));
    EXPECT_EQ(info[0], "&");
    EXPECT_EQ(info[3], "");

    CMlSingleton<CMlError>::GetInstance()->ResetError();
    EXPECT_FALSE(r.GetCommandInfo("abc", info));
    EXPECT_EQ(ErrorCode(), 3);
    EXPECT_EQ(ErrorPlace(), "CMlQnfLtx::GetCommandInfo");
    // An argument that is never closed is malformed text, not a shorter one.
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    EXPECT_FALSE(r.GetCommandInfo("\\C(abc", info));
    EXPECT_EQ(ErrorCode(), 3);
}

TEST(QnfScan, NumbersIgnoreTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_DOUBLE_EQ(CMlQnfReaderBase::ReadReal(" 12.5pt"), 12.5);
    EXPECT_DOUBLE_EQ(CMlQnfReaderBase::ReadReal("-1.5e2"), -150.0);
    EXPECT_DOUBLE_EQ(CMlQnfReaderBase::ReadReal("abc"), 0.0);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(CMlQnfReaderBase::ReadInt("\t -42x"), -42);
    EXPECT_EQ(CMlQnfReaderBase::ReadInt("+7"), 7);
    EXPECT_EQ(CMlQnfReaderBase::ReadInt("x7"), 0);
    EXPECT_EQ(CMlQnfReaderBase::ReadInt("99999999999999"), 2147483647);
}

TEST(QnfScan, AttributeListsByReader) {
    Install();
    st_export_param mp = MathMLParam();
    CMlQnf ml(mp, "", "", "");
    CMlQnfLtx ltx = MakeLtx();
    ASSERT_TRUE(ml.ReadQnf(Doc("\\B{\\C(x)}")));
    ASSERT_TRUE(ltx.ReadQnf(Doc("\\B{\\C(x)}")));

    CMlAttribute a;
    ASSERT_TRUE(ltx.GetAttribute("", a));
    EXPECT_FALSE(a.m_bExist);
    EXPECT_EQ(a.m_iStyle, -1);

    ASSERT_TRUE(ltx.GetAttribute("5,-3,,2,,,14,4,2", a));
    EXPECT_TRUE(a.m_bExist);
    EXPECT_EQ(a.m_iNudgeX, 5);
    EXPECT_EQ(a.m_iNudgeY, -3);
    EXPECT_EQ(a.m_iStyle, 2);
    EXPECT_DOUBLE_EQ(a.m_dSize, 14.0);
    EXPECT_EQ(a.m_iFace, 4);
    EXPECT_EQ(a.m_uiColor, 0xFF0000u); // colour 2 of the \CLR items

    ASSERT_TRUE(ml.GetAttribute("5,-3", a));
    EXPECT_EQ(a.m_iNudgeX, 0); // the MathML reader reads no nudges

    // A template's own nudges reach its element in every reader but MathML's.
    ASSERT_TRUE(ltx.GetAttributeIfExist("7", "\\V(3)", a));
    EXPECT_TRUE(a.m_bExist);
    EXPECT_EQ(a.m_iNudgeX, 7);
    ASSERT_TRUE(ml.GetAttributeIfExist("\\V(3)", a));
    EXPECT_FALSE(a.m_bExist);
    // Accents and wide symbols give their attribute lists like shapes.
    ASSERT_TRUE(ml.GetAttributeIfExist("\\A[,,,,,,,,2](2,3)", a));
    EXPECT_TRUE(a.m_bExist);
    ASSERT_TRUE(ml.GetAttributeIfExist("\\VS[,,,,,,,,2](523)", a));
    EXPECT_TRUE(a.m_bExist);
    ASSERT_TRUE(ml.GetAttributeIfExist("\\B[,,,,,,,,2]{}", a));
    EXPECT_FALSE(a.m_bExist);
}

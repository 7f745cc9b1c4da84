#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/core/CMlBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

CMlAttribute record(double size, int32_t face, uint32_t color, int32_t style = -1) {
    CMlAttribute a;
    a.m_bExist = true;
    a.m_dSize = size;
    a.m_iFace = face;
    a.m_uiColor = color;
    a.m_iStyle = style;
    return a;
}

TEST(MlAttribute, IsEqualSizeFaceColorTreatsOnlyOwnUnsetValuesAsWildcards) {
    const CMlAttribute unset = record(-1.0, -1, 0xFF);
    const CMlAttribute set = record(12.0, 2, 0xFF);
    EXPECT_TRUE(unset.IsEqualSizeFaceColor(set));
    EXPECT_FALSE(set.IsEqualSizeFaceColor(unset));
    EXPECT_FALSE(unset.IsEqualSizeFaceColor(record(12.0, 2, 0xFE)));
    // A letter of an alphabet is never a slot's letter.
    for (int32_t style : {33, 34, 35, 36, 37})
        EXPECT_FALSE(record(-1.0, -1, 0xFF, style).IsEqualSizeFaceColor(set)) << style;
    EXPECT_TRUE(record(-1.0, -1, 0xFF, 2).IsEqualSizeFaceColor(set));
}

TEST(MlAttribute, EqualityIgnoresNudgesAndMatchesSeparateItalicFonts) {
    CMlAttribute a = record(12.0, 2, 0xFF);
    CMlAttribute b = a;
    b.m_iNudgeX = 40;
    b.m_iNudgeY = -3;
    b.m_bExist = false;
    EXPECT_TRUE(a == b);
    b.m_strSizeUnit = "pt";
    EXPECT_FALSE(a == b);

    CMlAttribute italic = record(12.0, 4, 0);
    italic.m_strFontName = "Garamond";
    CMlAttribute separate = record(12.0, 0, 0);
    separate.m_strFontName = "Garamond Italic";
    EXPECT_TRUE(italic == separate);
    EXPECT_FALSE(separate == italic);

    CMlAttribute anyFace = record(12.0, -1, 0);
    anyFace.m_strFontName = "Garamond";
    EXPECT_TRUE(anyFace == italic);
    anyFace.m_iFontIndex = 3;
    EXPECT_FALSE(anyFace == italic);
}

// Every element of a converted equation holds a record, and a long
// formula holds hundreds of thousands of elements: the record keeps its two
// texts as one pointer each, shared between copies, and an element with no
// children of its own holds no more than its record and its list.
TEST(MlAttribute, RecordsAndBoxesAreCompact) {
    EXPECT_LE(sizeof(CMlAttribute), 64u);
    EXPECT_LE(sizeof(CMlBox), 112u);
}

TEST(MlAttribute, CopiesShareTheirTextsAndEachChangeIsTheirOwn) {
    CMlAttribute a;
    EXPECT_TRUE(a.m_strFontName.empty());
    EXPECT_EQ(a.m_strFontName.str(), "");
    a.m_strFontName = "Garamond Bold";
    a.m_strSizeUnit = "pt";
    CMlAttribute b = a;
    EXPECT_EQ(&b.m_strFontName.str(), &a.m_strFontName.str());
    b.m_strFontName.DropEnd(5);
    EXPECT_EQ(b.m_strFontName, "Garamond");
    EXPECT_EQ(a.m_strFontName, "Garamond Bold");
    b.m_strFontName.DropEnd(100);
    EXPECT_TRUE(b.m_strFontName.empty());
    b = a;
    a.m_strSizeUnit.clear();
    EXPECT_EQ(b.m_strSizeUnit, "pt");
    EXPECT_TRUE(a.m_strSizeUnit.empty());
    CMlAttribute moved = std::move(b);
    EXPECT_EQ(moved.m_strFontName, a.m_strFontName);
    moved.m_strFontName = moved.m_strFontName.str();
    EXPECT_EQ(moved.m_strFontName, "Garamond Bold");
    moved.m_strFontName = "";
    EXPECT_TRUE(moved.m_strFontName.empty());
    // A text or a whole record given itself keeps its texts (and frees nothing twice nor leaks).
    CMlAttribute self = a;
    const CMlAttribute& same = self;
    self = same;
    EXPECT_EQ(self.m_strFontName, "Garamond Bold");
    self.m_strFontName = same.m_strFontName;
    EXPECT_EQ(self.m_strFontName, "Garamond Bold");
}

TEST(MlAttribute, UnitRatiosAreTrueMultiplesOfThePoint) {
    const struct {
        const char* unit;
        double ratio;
    } cases[] = {
        // 32 units a point, as the Nudge window moves; an em of the 12-point
        // full size, an ex of 0.43 em.
        {"em", 384},          {"ex", 165.12}, {"pt", 32}, {"in", 2304}, {"mm", 2304 / 25.4},
        {"cm", 23040 / 25.4}, {"pc", 384},    {"EM", 1},  {"px", 1},    {"", 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(CMlAttribute::GetUnitRatio(c.unit), c.ratio, 1e-9) << c.unit;
    // An inch is longer than a point, a centimetre longer than a millimetre.
    EXPECT_GT(CMlAttribute::GetUnitRatio("in"), 72 * CMlAttribute::GetUnitRatio("pt") - 1e-9);
    EXPECT_NEAR(CMlAttribute::GetUnitRatio("cm"), 10 * CMlAttribute::GetUnitRatio("mm"), 1e-9);
    EXPECT_NEAR(CMlAttribute::GetUnitRatio("pc"), 12 * CMlAttribute::GetUnitRatio("pt"), 1e-9);
}

TEST(MlAttribute, LengthTextsTurnBackIntoTheSameNudge) {
    for (const char* unit : {"ex", "em"})
        for (int32_t nudge = 1; nudge <= 3000; nudge += 7) {
            const std::string text = CMlAttribute::NudgeToLength(nudge, unit);
            EXPECT_EQ(CMlAttribute::LengthToNudge(std::strtod(text.c_str(), nullptr), unit), nudge)
                << nudge << unit << " " << text;
        }
    EXPECT_EQ(CMlAttribute::NudgeToLength(96, "em"), "0.25");
    // A length past any page moves as far as 64 em.
    EXPECT_EQ(CMlAttribute::LengthToNudge(1e300, "in"), CMlAttribute::kMostNudge);
    EXPECT_EQ(CMlAttribute::LengthToNudge(-1e300, "in"), -CMlAttribute::kMostNudge);
    EXPECT_EQ(CMlAttribute::LengthToNudge(64, "em"), CMlAttribute::kMostNudge);
    EXPECT_EQ(CMlAttribute::AddNudges(CMlAttribute::kMostNudge, 1), CMlAttribute::kMostNudge);
    EXPECT_EQ(CMlAttribute::LengthToNudge(NAN, "pt"), 0);
}

} // namespace

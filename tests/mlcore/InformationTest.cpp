/*
 * Checks how CMlInformation turns a platform number and a version, given as a number or as a word
 * such as "v9.33", into a symbol limit, a converter version and the \INFORMATION block. The table
 * tests build a new object for each row, so nothing carries over from the row before. The block
 * test sets the version first and then calls GenerateQnf, because the creator line and the
 * presence of \WINLOC follow from it.
 */
#include "MathMLConvert/core/CMlInformation.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Rows sit on both sides of steps in the table: on platform 0 the limit is 538 at 371 and 672 at
// 372. A version below the first entry (199, or 439 on platform 1) returns false and leaves -1 and
// an empty converter version.
TEST(MlInformation, VersionTableBoundaries) {
    const struct {
        int platform;
        int version;
        bool known;
        int maxSymbol;
        const char* converter;
    } cases[] = {
        {0, 199, false, -1, ""},        {0, 200, true, 530, "2, 1, 0"}, {0, 369, true, 538, "2, 1, 0"},
        {0, 371, true, 538, "2, 1, 0"}, {0, 372, true, 672, "3, 8, 0"}, {0, 499, true, 672, "4, 2, 0"},
        {0, 500, true, 675, "4, 8, 0"}, {0, 710, true, 715, "5, 4, 0"}, {0, 999, true, 715, "5, 6, 0"},
        {1, 439, false, -1, ""},        {1, 440, true, 544, "3, 9, 0"}, {1, 449, true, 544, "3, 9, 0"},
        {1, 450, true, 642, "3, 9, 0"}, {1, 554, true, 672, "3, 9, 0"}, {1, 585, true, 672, "4, 1, 9"},
        {1, 650, true, 675, "4, 5, 0"}, {1, 800, true, 715, "5, 5, 0"}, {1, 933, true, 715, "7, 2, 1"},
        {1, 999, true, 715, "7, 2, 1"}, {2, 933, true, 715, "7, 2, 1"},
    };
    for (const auto& c : cases) {
        CMlInformation info;
        EXPECT_EQ(info.SetVersionNumber(c.platform, c.version), c.known) << c.platform << " " << c.version;
        EXPECT_EQ(info.GetMaxSymbolId(), c.maxSymbol) << c.platform << " " << c.version;
        EXPECT_EQ(info.GetConverterVersion(), c.converter) << c.platform << " " << c.version;
    }
    EXPECT_EQ(CMlInformation::GetWinVersionCount(), 8);
    EXPECT_EQ(CMlInformation::GetMacVersionCount(), 23);
}

TEST(MlInformation, VersionWordsOfCreatorItems) {
    // The number and the known flag are separate results: "v4.39" is read as 439 and still
    // refused. One digit after the point counts as tenths, so "v5.6" gives 560 and "v10" gives
    // 1000, while "v933" stays 933 and "v99999.99" stops at 32767.
    const struct {
        int platform;
        const char* word;
        int number;
        bool known;
    } cases[] = {
        {1, "v9.33", 933, true},       {1, "v5.6", 560, true}, {0, "v3.5.1", 351, true},  {1, "v4.39", 439, false},
        {1, "v4.4", 440, true},        {1, "", 0, false},      {1, "vX", 0, false},       {1, "v10.2", 1020, true},
        {0, "v10.2", 1020, true},      {1, "v10", 1000, true}, {1, "v12.05", 1205, true}, {1, "v933", 933, true},
        {1, "v99999.99", 32767, true},
    };
    for (const auto& c : cases) {
        CMlInformation info;
        EXPECT_EQ(info.SetVersion(c.platform, c.word), c.known) << c.word;
        EXPECT_EQ(info.GetVersionNumber(), c.number) << c.word;
        EXPECT_EQ(info.GetVersionText(), c.word);
    }
    CMlInformation ten;
    ASSERT_TRUE(ten.SetVersion(1, "v10.2"));
    EXPECT_EQ(ten.GetMaxSymbolId(), 715);
}

TEST(MlInformation, VersionTextsOfReleaseNumbers) {
    // On platform 0, 371 is written "3.7.1" but 372 is "3.72", so the three-part form ends between
    // those two.
    const struct {
        int platform;
        int number;
        const char* text;
    } cases[] = {
        {0, 351, "3.5.1"}, {0, 371, "3.7.1"}, {0, 372, "3.72"},   {0, 530, "5.30"},
        {1, 933, "9.33"},  {1, 440, "4.40"},  {1, 1020, "10.20"},
    };
    for (const auto& c : cases) {
        CMlInformation info;
        info.SetVersionNumber(c.platform, c.number);
        EXPECT_EQ(info.GetVersionText(), c.text) << c.number;
    }
}

TEST(MlInformation, InformationBlock) {
    CMlInformation mac;
    mac.SetVersionNumber(1, 933);
    const std::string block = mac.GenerateQnf({});
    const std::string head = "\\INFORMATION\n{\n\\CREATOR(Quillnote QNF converter Mac v9.33)\n\\DATE(";
    const std::string tail = ")\n\\WINLOC(100,100,600,800)\n\\EXPLAIN()\n}\n";
    ASSERT_EQ(block.compare(0, head.size(), head), 0) << block;
    // Needed before the cuts below: sizes are unsigned, so a block shorter than head and tail
    // together would wrap the subtractions round to huge values.
    ASSERT_GT(block.size(), head.size() + tail.size());
    EXPECT_EQ(block.compare(block.size() - tail.size(), tail.size(), tail), 0) << block;
    // month, day, four-digit year, hh:mm:ss
    const std::string date = block.substr(head.size(), block.size() - head.size() - tail.size());
    int month = 0, day = 0, year = 0, hour = -1, minute = -1, second = -1;
    char colon1 = 0, colon2 = 0;
    ASSERT_EQ(std::sscanf(date.c_str(), "%d, %d, %d, %d%c%d%c%d", &month, &day, &year, &hour, &colon1, &minute, &colon2,
                          &second),
              8)
        << date;
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 2000);
    EXPECT_TRUE(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second <= 60);
    // Colons at these two places mean that minutes and seconds are padded to two digits, which %d
    // alone would not show.
    EXPECT_EQ(date[date.size() - 3], ':');
    EXPECT_EQ(date[date.size() - 6], ':');

    CMlInformation win;
    win.SetVersionNumber(0, 530);
    const std::string winBlock = win.GenerateQnf({});
    EXPECT_NE(winBlock.find("\\CREATOR(Quillnote QNF converter Win v5.30)\n"), std::string::npos);
    EXPECT_EQ(winBlock.find("WINLOC"), std::string::npos);
}

} // namespace

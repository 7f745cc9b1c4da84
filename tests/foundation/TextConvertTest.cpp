/*
 * Checks text conversion against fixed expectations: Mac Roman to and from Unicode and UTF-8,
 * numbers to and from text, and strings that carry their length in the first byte. One code table
 * serves both mapping directions, and a parameterised suite feeds the float cases through both
 * forms of the formatter. The locale fixture changes state of the whole process, the C locale and
 * LOCPATH, so its set-up and tear-down must stay paired or later tests would run with a decimal
 * comma.
 */
#include "foundation/TextConvert.h"
#include "foundation/HString.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

// POSIX has the program declare this itself; it hands localedef this process's environment.
extern char** environ;

namespace {

// Apple's published Mac OS Roman mapping for the codes 0x80 to 0xFF.
struct RomanEntry {
    unsigned char code;
    std::uint16_t unicode;
};

constexpr RomanEntry kAppleRoman[] = {
    {0x80, 0x00C4}, {0x81, 0x00C5}, {0x82, 0x00C7}, {0x83, 0x00C9}, {0x84, 0x00D1}, {0x85, 0x00D6}, {0x86, 0x00DC},
    {0x87, 0x00E1}, {0x88, 0x00E0}, {0x89, 0x00E2}, {0x8A, 0x00E4}, {0x8B, 0x00E3}, {0x8C, 0x00E5}, {0x8D, 0x00E7},
    {0x8E, 0x00E9}, {0x8F, 0x00E8}, {0x90, 0x00EA}, {0x91, 0x00EB}, {0x92, 0x00ED}, {0x93, 0x00EC}, {0x94, 0x00EE},
    {0x95, 0x00EF}, {0x96, 0x00F1}, {0x97, 0x00F3}, {0x98, 0x00F2}, {0x99, 0x00F4}, {0x9A, 0x00F6}, {0x9B, 0x00F5},
    {0x9C, 0x00FA}, {0x9D, 0x00F9}, {0x9E, 0x00FB}, {0x9F, 0x00FC}, {0xA0, 0x2020}, {0xA1, 0x00B0}, {0xA2, 0x00A2},
    {0xA3, 0x00A3}, {0xA4, 0x00A7}, {0xA5, 0x2022}, {0xA6, 0x00B6}, {0xA7, 0x00DF}, {0xA8, 0x00AE}, {0xA9, 0x00A9},
    {0xAA, 0x2122}, {0xAB, 0x00B4}, {0xAC, 0x00A8}, {0xAD, 0x2260}, {0xAE, 0x00C6}, {0xAF, 0x00D8}, {0xB0, 0x221E},
    {0xB1, 0x00B1}, {0xB2, 0x2264}, {0xB3, 0x2265}, {0xB4, 0x00A5}, {0xB5, 0x00B5}, {0xB6, 0x2202}, {0xB7, 0x2211},
    {0xB8, 0x220F}, {0xB9, 0x03C0}, {0xBA, 0x222B}, {0xBB, 0x00AA}, {0xBC, 0x00BA}, {0xBD, 0x03A9}, {0xBE, 0x00E6},
    {0xBF, 0x00F8}, {0xC0, 0x00BF}, {0xC1, 0x00A1}, {0xC2, 0x00AC}, {0xC3, 0x221A}, {0xC4, 0x0192}, {0xC5, 0x2248},
    {0xC6, 0x2206}, {0xC7, 0x00AB}, {0xC8, 0x00BB}, {0xC9, 0x2026}, {0xCA, 0x00A0}, {0xCB, 0x00C0}, {0xCC, 0x00C3},
    {0xCD, 0x00D5}, {0xCE, 0x0152}, {0xCF, 0x0153}, {0xD0, 0x2013}, {0xD1, 0x2014}, {0xD2, 0x201C}, {0xD3, 0x201D},
    {0xD4, 0x2018}, {0xD5, 0x2019}, {0xD6, 0x00F7}, {0xD7, 0x25CA}, {0xD8, 0x00FF}, {0xD9, 0x0178}, {0xDA, 0x2044},
    {0xDB, 0x20AC}, {0xDC, 0x2039}, {0xDD, 0x203A}, {0xDE, 0xFB01}, {0xDF, 0xFB02}, {0xE0, 0x2021}, {0xE1, 0x00B7},
    {0xE2, 0x201A}, {0xE3, 0x201E}, {0xE4, 0x2030}, {0xE5, 0x00C2}, {0xE6, 0x00CA}, {0xE7, 0x00C1}, {0xE8, 0x00CB},
    {0xE9, 0x00C8}, {0xEA, 0x00CD}, {0xEB, 0x00CE}, {0xEC, 0x00CF}, {0xED, 0x00CC}, {0xEE, 0x00D3}, {0xEF, 0x00D4},
    {0xF0, 0xF8FF}, {0xF1, 0x00D2}, {0xF2, 0x00DA}, {0xF3, 0x00DB}, {0xF4, 0x00D9}, {0xF5, 0x0131}, {0xF6, 0x02C6},
    {0xF7, 0x02DC}, {0xF8, 0x00AF}, {0xF9, 0x02D8}, {0xFA, 0x02D9}, {0xFB, 0x02DA}, {0xFC, 0x00B8}, {0xFD, 0x02DD},
    {0xFE, 0x02DB}, {0xFF, 0x02C7},
};
// A lost row would merely shorten the loop below and go unnoticed, so the count is fixed at
// compile time.
static_assert(sizeof(kAppleRoman) / sizeof(kAppleRoman[0]) == 128);

// Checking the reverse direction from the same rows works because no Unicode value stands in the
// table twice.
TEST(MacRoman, HighHalfMatchesApplesTableBothWays) {
    for (const RomanEntry& e : kAppleRoman) {
        EXPECT_EQ(MacRoman2Unicode(e.code), e.unicode) << std::hex << int(e.code);
        EXPECT_EQ(Unicode2MacRoman(e.unicode), e.code) << std::hex << e.unicode;
    }
}

TEST(MacRoman, LowHalfAndOutsideValues) {
    for (std::uint16_t c = 0; c < 128; ++c) {
        EXPECT_EQ(MacRoman2Unicode(c), c);
        EXPECT_EQ(Unicode2MacRoman(c), c);
    }
    // 300 is 0x12C: cut down to one byte it would come back as 0x2C, a comma, instead of 0.
    EXPECT_EQ(MacRoman2Unicode(300), 0);
    EXPECT_EQ(MacRoman2Unicode(256), 0);
    EXPECT_EQ(Unicode2MacRoman(0x00A4), 0); // the currency sign has no Mac Roman code
    // 0x80 is a valid Mac Roman code, but as a Unicode value it is a control character, so it must
    // not pass through unchanged.
    EXPECT_EQ(Unicode2MacRoman(0x0080), 0);
    EXPECT_EQ(Unicode2MacRoman(0xFFFF), 0);
}

TEST(MacRoman, WholeTextsRoundTripThroughUtf8) {
    std::string all;
    // Starts at 1 to keep NUL out of the text. The counter is an int because an unsigned char
    // could never reach 256 and end the loop.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    std::string utf8 = qn::macRomanToUtf8(all);
    EXPECT_EQ(qn::utf8ToMacRoman(utf8), all);
    EXPECT_EQ(qn::macRomanToUtf8("\xDB"), "\xE2\x82\xAC"); // euro sign
    // Characters without a code, and broken sequences, become the replacement.
    EXPECT_EQ(qn::utf8ToMacRoman("a\xC2\xA4"
                                 "b"),
              "a?b");
    // A well-formed four-byte character gives a single mark, while the broken sequences below give
    // one for each byte.
    EXPECT_EQ(qn::utf8ToMacRoman("\xF0\x9F\x98\x80"), "?");
    EXPECT_EQ(qn::utf8ToMacRoman("\xC0\xAF"), "??");      // overlong
    EXPECT_EQ(qn::utf8ToMacRoman("\xED\xA0\x80"), "???"); // surrogate
    EXPECT_EQ(qn::utf8ToMacRoman("x\xE2\x82"), "x??");    // cut short
}

// `digits` is an upper limit on the decimals, not a fixed count: 1.5 with 2 digits is expected as
// "1.5".
struct FloatCase {
    float value;
    unsigned digits;
    bool plus;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FloatCase; without it a failing case is shown as raw bytes.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.value << " with " << c.digits << " digits"; }

class Float2Str : public ::testing::TestWithParam<FloatCase> {};

TEST_P(Float2Str, WritesTheRoundedText) {
    const FloatCase& c = GetParam();
    char out[64];
    // With no zero byte left in the buffer, a missing terminator cannot be hidden by luck.
    std::memset(out, 'x', sizeof out);
    int n = float2str(c.value, c.digits, out, c.plus);
    EXPECT_STREQ(out, c.text);
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)));
    EXPECT_EQ(float2str(c.value, c.digits, c.plus), c.text);
}

// The expected texts fix some less obvious rules. 2.45 without decimals becomes 3 but 2.44 becomes
// 2, as if rounded to 2.5 and 2.4 first. The zero before the point goes when a sign is written
// ("-.3", "+.25") and stays otherwise ("0.3"). Zero takes no plus, 0.9996 carries over to "1", and
// dropping trailing zeros must not eat into "100".
INSTANTIATE_TEST_SUITE_P(Cases, Float2Str,
                         ::testing::Values(FloatCase{1.5f, 2, false, "1.5"}, FloatCase{2.45f, 0, false, "3"},
                                           FloatCase{2.44f, 0, false, "2"}, FloatCase{1.2345f, 3, false, "1.235"},
                                           FloatCase{1.0f, 3, false, "1"}, FloatCase{-0.3f, 1, false, "-.3"},
                                           FloatCase{0.0f, 3, true, "0"}, FloatCase{12.0f, 0, true, "+12"},
                                           FloatCase{0.25f, 2, true, "+.25"}, FloatCase{0.3f, 1, false, "0.3"},
                                           FloatCase{0.5f, 3, false, "0.5"}, FloatCase{1.0f / 3.0f, 3, false, "0.333"},
                                           FloatCase{0.9996f, 3, false, "1"}, FloatCase{-12.5f, 1, false, "-12.5"},
                                           FloatCase{100.0f, 4, false, "100"},
                                           FloatCase{123456.0f, 0, false, "123456"}));

TEST(Float2StrSafety, NullOutputAndExtremes) {
    EXPECT_EQ(float2str(1.0f, 2, nullptr, false), 0);
    char out[64];
    // Near the top of the float range, with 39 digits before the point. Neighbouring floats are
    // about 2e31 apart there, so just the leading digits are compared.
    EXPECT_GT(float2str(3.0e38f, 9, out, false), 30);
    EXPECT_EQ(std::string(out).substr(0, 3), "300");
    float2str(1.0f / 0.0f, 3, out, false); // never runs past the buffer
    EXPECT_LT(std::strlen(out), 52u);
}

// Switches the process to a locale with a decimal comma for one test: an
// installed one, or one built with localedef into a temporary folder.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // A null name only asks for the current locale. The answer is copied at once, since a
        // later setlocale call may overwrite the string.
        const char* old = std::setlocale(LC_ALL, nullptr);
        saved = old ? old : "C";
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"}) {
            if (std::setlocale(LC_ALL, name)) return;
        }
        // mkdtemp replaces the six X's in place, so the string must be writable and afterwards
        // holds the folder's real name.
        std::string pattern = ::testing::TempDir() + "qn_comma_locale_XXXXXX";
        if (!mkdtemp(pattern.data())) GTEST_SKIP() << "no temporary folder";
        dir = pattern;
        std::string target = dir + "/de_DE.UTF-8";
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
            // The compiled locale must be completely written before setlocale looks for it;
            // whether the build worked is decided by that call.
            int status = 0;
            waitpid(pid, &status, 0);
        }
        // glibc searches LOCPATH for a folder named after the locale, which is why the target
        // above is called de_DE.UTF-8.
        setenv("LOCPATH", dir.c_str(), 1);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no locale with a decimal comma available";
    }
    // GoogleTest runs this even when SetUp skipped the test, so the folder may not exist.
    void TearDown() override {
        std::setlocale(LC_ALL, saved.c_str());
        unsetenv("LOCPATH");
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::string saved;
    // Stays empty when an installed locale was found, and then nothing is deleted.
    std::string dir;
};

TEST_F(CommaLocale, NumbersKeepTheDecimalPoint) {
    char probe[16];
    // Proves that the comma is in force; otherwise the checks below would pass without showing
    // anything.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale should write a comma";
    EXPECT_EQ(float2str(1.25f, 2, false), "1.25");
    EXPECT_EQ(qn::parseDouble("1.5"), 1.5);
    EXPECT_FALSE(qn::parseDouble("1,5"));
    EXPECT_EQ(qn::formatDouble(0.1), "0.1");
    HString s;
    s.copy("%.2f|%g", 2.5, 0.25);
    EXPECT_EQ(s.str(), "2.50|0.25");
    s.cat(" %.1f", -3.5);
    EXPECT_EQ(s.str(), "2.50|0.25 -3.5");
}

TEST(CLocaleNumbers, ParsingIsStrict) {
    EXPECT_EQ(qn::parseDouble(" -2.5e1 "), -25.0);
    EXPECT_EQ(qn::parseDouble("+3"), 3.0);
    EXPECT_FALSE(qn::parseDouble("1,5"));
    EXPECT_FALSE(qn::parseDouble(""));
    EXPECT_FALSE(qn::parseDouble("1.5x"));
    EXPECT_FALSE(qn::parseDouble("++1"));
    EXPECT_EQ(qn::parseLong("42"), 42);
    EXPECT_FALSE(qn::parseLong("4.2"));
    // Too large for a 64-bit long, whose maximum has 19 digits: it must be refused, not clamped as
    // strtol does.
    EXPECT_FALSE(qn::parseLong("99999999999999999999999"));
}

TEST(PascalStrings, C2PasKeepsAtMost254Characters) {
    char text[400];
    std::memset(text, 'a', 300);
    text[300] = 0;
    unsigned char* p = c2pas(text);
    EXPECT_EQ(p[0], 254);
    EXPECT_EQ(p[254], 'a');

    char shortText[8] = "abc";
    p = convertToPascalString(shortText);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(std::memcmp(p + 1, "abc", 3), 0);
    EXPECT_EQ(p[4], 0); // its NUL follows

    // 255 would still fit the length byte, yet one character is dropped: length byte, 254
    // characters and NUL make 256 bytes.
    char exact[300];
    std::memset(exact, 'b', 255);
    exact[255] = 0;
    EXPECT_EQ(c2pas(exact)[0], 254);

    // `p` must still hold "abc" although another string was converted in between.
    char* back = pas2c(p);
    EXPECT_STREQ(back, "abc");
    EXPECT_EQ(pas2c(static_cast<unsigned char*>(nullptr)), nullptr);
    EXPECT_EQ(c2pas(static_cast<char*>(nullptr)), nullptr);
}

TEST(PascalStrings, CopyCatAndTrim) {
    unsigned char a[256] = {3, 'a', 'b', 'c'};
    unsigned char b[256] = {2, 'd', 'e'};
    unsigned char c[256];
    PStrCopy(c, a);
    EXPECT_EQ(c[0], 3);
    PStrCat(c, b);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(c + 1), c[0]), "abcde");
    EXPECT_EQ(PStrCopy(nullptr, a), nullptr);
    PStrCat(c, nullptr);
    EXPECT_EQ(c[0], 5);

    // The sum is cut at 255 characters instead of running past the buffer.
    unsigned char big[256];
    // 200 + 100 is 300, so 55 of the y's fit and the last lands at index 255. Stored unchecked,
    // the length byte would wrap to 44.
    big[0] = 200;
    std::memset(big + 1, 'x', 200);
    unsigned char more[256];
    more[0] = 100;
    std::memset(more + 1, 'y', 100);
    PStrCat(big, more);
    EXPECT_EQ(big[0], 255);
    EXPECT_EQ(big[255], 'y');

    // Tabs, carriage returns and line feeds count as spaces here: two characters go in front and
    // three behind, leaving 2 of 7.
    unsigned char t[256] = {7, ' ', '\t', 'h', 'i', '\r', '\n', ' '};
    removeLeadingAndTrailingSpaces(t);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(t + 1), t[0]), "hi");
    unsigned char blanks[256] = {3, ' ', '\t', ' '};
    removeLeadingAndTrailingSpaces(blanks);
    EXPECT_EQ(blanks[0], 0);
    unsigned char none[256] = {0};
    removeLeadingAndTrailingSpaces(none);
    EXPECT_EQ(none[0], 0);
}

TEST(PascalStrings, ReverseKeepsTheSign) {
    char a[] = "-123";
    str_rev(a);
    EXPECT_STREQ(a, "-321");
    char b[] = "abcd";
    str_rev(b);
    EXPECT_STREQ(b, "dcba");
    char c[] = "+";
    str_rev(c);
    EXPECT_STREQ(c, "+");
    // Passes simply by returning.
    str_rev(nullptr);
}

} // namespace

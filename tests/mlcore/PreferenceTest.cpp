/*
 * Checks CMlPreference, the style set: the defaults it loads for a platform and release, the
 * numbers it gives to new colours and fonts, and its conversion between point sizes and LaTeX size
 * commands. The LaTeX sizes depend on a base size, which InitLatexFontSize works out from the full
 * size, so a size must be set or loaded before that call. The last part checks that style sets
 * given back through Recycle or MakeLoaded are reused without letting changes leak into the next
 * load.
 */
#include "MathMLConvert/core/CMlPreference.h"
#include "foundation/CMlError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

// The release decides both what is loaded and what is written: platform 1 at 933 has 11 styles and
// a block with \SSNAME, \SUM, \INT and \SHOWBASE, while platform 0 at 351 has 8 styles and writes
// only the colours.
TEST(MlPreference, SettingBlocksOfTheDefaultSets) {
    CMlPreference mac;
    mac.LoadPreference(1, 933);
    EXPECT_EQ(mac.GenerateQnf({}), "\\SETTING\n{\n\\SSNAME(Default Setting)\n"
                                   "\\CLR(0,Normal Text,1,1,0,0,0,0,1.0)\n\\BKCLR(0)\n\\SUM(2)\n"
                                   "\\INT(1)\n\\SHOWBASE(0)\n}\n");
    EXPECT_EQ(mac.m_listStyle.size(), 11u);
    EXPECT_EQ(mac.m_listSize.size(), 11u);

    CMlPreference old;
    old.LoadPreference(0, 351);
    EXPECT_EQ(old.GenerateQnf({}), "\\SETTING\n{\n\\CLR(0,Normal Text,1,1,0,0,0,0,1.0)\n\\BKCLR(0)\n}\n");
    EXPECT_EQ(old.m_listStyle.size(), 8u);
    EXPECT_EQ(old.m_listSize.size(), 5u);
    stsize full;
    // ASSERT ends the test here on failure, so full is not read unless it was filled.
    ASSERT_TRUE(old.GetFontSize(0, full));
    EXPECT_EQ(full.dSizeValue, 10.5);

    CMlPreference win;
    win.LoadPreference(0, 530);
    ASSERT_TRUE(win.GetFontSize(0, full));
    EXPECT_EQ(full.dSizeValue, 12.0);
    EXPECT_EQ(win.m_listSSName.front().szSSName, std::string("User Setting"));
    ststyle style;
    ASSERT_TRUE(win.GetStyle(3, style));
    EXPECT_EQ(style.szStyleFont, std::string("QNa Greek"));
    EXPECT_EQ(style.iStyleFace, 4);
    EXPECT_FALSE(win.GetStyle(11, style));
}

TEST(MlPreference, ColoursAreAddedOnceAndConvertedPerPlatform) {
    CMlPreference mac;
    mac.LoadPreference(1, 933);
    // With false the call only looks up, and -1 means not found. With true a missing colour is
    // added, from number 128 upwards, and asking again returns the same number.
    EXPECT_EQ(mac.GetColorIndex(0xFF0000, false, 1), -1);
    EXPECT_EQ(mac.GetColorIndex(0xFF0000, true, 1), 128);
    EXPECT_EQ(mac.GetColorIndex(0xFF0000, true, 1), 128);
    EXPECT_EQ(mac.GetColorIndex(0x00FF00, true, 1), 129);
    EXPECT_EQ(mac.m_listColor.size(), 3u);
    // On platform 1 a component runs to 65535, so 0xFF in red is stored as 65535.
    EXPECT_NE(mac.GenerateQnf({}).find("\\CLR(128,Color 128,1,1,65535,0,0,0,1.0)\n"), std::string::npos);
    uint32_t rgb = 1;
    EXPECT_TRUE(mac.GetColor(128, rgb, 1));
    EXPECT_EQ(rgb, 0xFF0000u);
    // An unknown colour number still returns true and gives black.
    EXPECT_TRUE(mac.GetColor(77, rgb, 1));
    EXPECT_EQ(rgb, 0u);

    CMlPreference win;
    win.LoadPreference(0, 933);
    EXPECT_EQ(win.GetColorIndex(0x0000FF, true, 0), 128);
    EXPECT_TRUE(win.GetColor(128, rgb, 0));
    EXPECT_EQ(rgb, 0x0000FFu);

    // Components out of range in a style set read from a file stay bytes.
    stcolor wild{};
    // On platform 0 components run from 0 to 1. 1e300 is held at 0xFF, -4 at 0, and 0.5 gives 0.5
    // * 255 = 127.5, cut to 0x7F.
    wild.iColorNo = 5;
    wild.dRed = 1e300;
    wild.dGreen = -4;
    wild.dBlue = 0.5;
    win.SetColor(wild);
    EXPECT_TRUE(win.GetColor(5, rgb, 0));
    EXPECT_EQ(rgb, 0xFF007Fu);
}

TEST(MlPreference, FontNamesGetTheSmallestFreeNumber) {
    CMlPreference p;
    stfontname taken{};
    taken.iFontNo = 0;
    MlCopyField(taken.szFontName, "Symbol");
    p.SetFontName(taken);
    EXPECT_EQ(p.GetFontNameIndex("Symbol", false), 0);
    EXPECT_EQ(p.GetFontNameIndex("Courier", false), -1);
    EXPECT_EQ(p.GetFontNameIndex("Courier", true), 1);
    // The stored name is cut to 127 characters. The second lookup with all 300 must still find
    // that record, or the same font would be added again under number 3.
    const std::string longName(300, 'f');
    EXPECT_EQ(p.GetFontNameIndex(longName, true), 2);
    EXPECT_EQ(std::string(p.m_listFontName.back().szFontName), std::string(127, 'f'));
    EXPECT_EQ(p.GetFontNameIndex(longName, true), 2);
}

TEST(MlPreference, LatexSizeCommandsPerBaseSize) {
    const char* const commands[] = {"\\tiny",  "\\scriptsize", "\\footnotesize", "\\small", "\\normalsize",
                                    "\\large", "\\Large",      "\\LARGE",        "\\huge",  "\\Huge"};
    const int sizes[3][10] = {{5, 7, 8, 9, 10, 12, 14, 17, 20, 25},
                              {6, 8, 9, 10, 11, 12, 14, 17, 20, 25},
                              {6, 8, 10, 11, 12, 14, 17, 20, 25, 25}};
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < 10; ++i) {
            const int base = 10 + b;
            // At base 12 both \huge and \Huge are 25 points, so the way back from 25 can give only
            // one of them, and it is \Huge.
            const std::string expected = (b == 2 && i == 8) ? "\\Huge" : commands[i];
            EXPECT_EQ(CMlPreference::LatexSizeCommand(base, sizes[b][i]), expected) << base << " " << i;
            EXPECT_EQ(CMlPreference::LatexCommandSize(base, i), sizes[b][i]);
        }
    // Sizes outside the table go to its ends: 4 gives \tiny and 30 gives \Huge. At base 10 the
    // step from \tiny to \scriptsize lies between 6.4 and 6.5, not at 6, the middle of 5 and 7.
    // The wiki form has commands only for small sizes and is empty from 9 points up in these rows.
    const struct {
        int base;
        double size;
        const char* command;
        const char* wiki;
    } cases[] = {
        {10, 11, "\\normalsize", ""},
        {10, 24.6, "\\Huge", ""},
        {10, 4, "\\tiny", "\\scriptscriptstyle"},
        {10, 30, "\\Huge", ""},
        {10, 6.4, "\\tiny", "\\scriptscriptstyle"},
        {10, 6.5, "\\scriptsize", "\\scriptstyle"},
        {10, 8, "\\footnotesize", "\\scriptstyle"},
        {10, 9, "\\small", ""},
        {12, 7, "\\tiny", "\\scriptscriptstyle"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMlPreference::LatexSizeCommand(c.base, c.size), c.command) << c.size;
        EXPECT_EQ(CMlPreference::LatexSizeCommandWiki(c.base, c.size), c.wiki) << c.size;
    }
}

TEST(MlPreference, BaseSizeFollowsTheFullSize) {
    // The base is the full size rounded and held between 10 and 12: 10.5 gives 11, 9 gives 10, 14
    // gives 12. Unit 9 gives 11 even for a size of 12.
    const struct {
        double full;
        int32_t unit;
        int32_t base;
    } cases[] = {
        {10.5, 2, 11}, {10.4, 2, 10}, {12.0, 2, 12}, {11.4, 2, 11}, {9, 2, 10}, {14, 4, 12}, {12, 9, 11},
    };
    for (const auto& c : cases) {
        CMlPreference p;
        p.SetFontSize({0, c.unit, c.full});
        p.InitLatexFontSize();
        EXPECT_EQ(p.GetLatexBaseSize(), c.base) << c.full;
    }
    // The error object is shared by the whole program, so an error left by an earlier test must go
    // first.
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    // With no size record the base falls back to 11, and the error names GetFontSize, through
    // which the lookup goes.
    CMlPreference empty;
    empty.InitLatexFontSize();
    EXPECT_EQ(empty.GetLatexBaseSize(), 11);
    EXPECT_EQ(CMlSingleton<CMlError>::GetInstance()->m_iErrorCode, 3);
    EXPECT_EQ(CMlSingleton<CMlError>::GetInstance()->m_strErrorPlace, "CMlPreference::GetFontSize");
}

TEST(MlPreference, SizeCommandsAreReadBackAtAPosition) {
    CMlPreference p;
    p.SetFontSize({0, 2, 12.0});
    p.InitLatexFontSize();
    double size = 0;
    // The result is the length of the command read, here the 11 characters of \normalsize starting
    // after the brace; 0 means no command was read.
    EXPECT_EQ(p.GetFontSizeFromLatex("{\\normalsize x}", 1, size), 11);
    EXPECT_EQ(size, 12.0);
    EXPECT_EQ(p.GetFontSizeFromLatex("\\smallskip", 0, size), 0);
    // A digit after the name also prevents a match, just as the letters of \smallskip do.
    EXPECT_EQ(p.GetFontSizeFromLatex("\\small2", 0, size), 0);
    EXPECT_EQ(p.GetFontSizeFromLatex("\\Huge", 0, size), 5);
    EXPECT_EQ(size, 25.0);
    EXPECT_EQ(p.GetFontSizeFromLatex("\\Huge", 99, size), 0);
}

TEST(MlPreference, LocaleFontsAndTextStyleFonts) {
    EXPECT_EQ(CMlPreference::GetWinLocaleFont("Korean_Korea.949"), "GulimChe");
    EXPECT_EQ(CMlPreference::GetWinLocaleFont("C"), "");
    EXPECT_EQ(CMlPreference::GetMacLocaleFont("Korean_Korea.949"), "AppleMyungjo");
    EXPECT_EQ(CMlPreference::GetMacLocaleFont("Japanese_Japan.932").size(), 19u);

    CMlPreference p;
    p.SetStyle({7, "Arial", 0});
    p.SetStyle({17, "Arial", 0});
    p.SetStyle({8, "Arial", 0});
    p.ChangeTextStyleFontName(1, 933);
    ststyle s;
    ASSERT_TRUE(p.GetStyle(17, s));
    EXPECT_EQ(std::string(s.szStyleFont), "Times New Roman");
    ASSERT_TRUE(p.GetStyle(8, s));
    EXPECT_EQ(std::string(s.szStyleFont), "Arial");
}

// Whether two style sets hold the same records, byte for byte.
template <typename T>
bool sameList(const std::vector<T>& a, const std::vector<T>& b) {
    // memcmp also compares padding and the bytes behind a string's end, so it is stricter than
    // comparing fields and suits only plain records. The empty check comes first because data() of
    // an empty vector may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
// A list added to CMlPreference must be added here too, or the reuse tests below will miss changes
// to it.
bool sameSet(const CMlPreference& a, const CMlPreference& b) {
    return sameList(a.m_listSSName, b.m_listSSName) && sameList(a.m_listStyle, b.m_listStyle) &&
           sameList(a.m_listSize, b.m_listSize) && sameList(a.m_listSpacing, b.m_listSpacing) &&
           sameList(a.m_listQnFonts, b.m_listQnFonts) && sameList(a.m_listFontName, b.m_listFontName) &&
           sameList(a.m_listColor, b.m_listColor) && sameList(a.m_listBkColor, b.m_listBkColor) &&
           sameList(a.m_listSum, b.m_listSum) && sameList(a.m_listInt, b.m_listInt) &&
           sameList(a.m_listShowBase, b.m_listShowBase) && a.GetLatexBaseSize() == b.GetLatexBaseSize();
}
// A set loaded into a new object, which the reuse tests take as their reference.
CMlPreference loaded(int16_t platform, int release) {
    CMlPreference p;
    p.LoadPreference(platform, release);
    return p;
}

// A change made to a style set.
struct Change {
    const char* name;
    void (*make)(CMlPreference&);
};
void noChange(CMlPreference&) {}

// Loads a set of the given tables, changes it, gives it back (to the
// thread's spares, or to the next load as a reader does) and loads a set
// of the next tables: whether that set holds them as a fresh load does, and
// whether it is the set given back.
bool sameAfter(bool handBack, std::pair<int16_t, int> tables, const Change& change, std::pair<int16_t, int> next,
               bool* reused) {
    std::unique_ptr<CMlPreference> first = CMlPreference::MakeLoaded(tables.first, tables.second);
    EXPECT_TRUE(sameSet(*first, loaded(tables.first, tables.second)));
    // Kept only to compare addresses later; the set may be gone by then, so it must not be read
    // through this pointer.
    const CMlPreference* const address = first.get();
    change.make(*first);
    // Without handBack the set goes to the spares, and the next load has to find it there.
    if (!handBack) CMlPreference::Recycle(std::move(first));
    std::unique_ptr<CMlPreference> made = CMlPreference::MakeLoaded(next.first, next.second, std::move(first));
    *reused = made.get() == address;
    // The comparison must come before Recycle, which takes the set away.
    const bool same = sameSet(*made, loaded(next.first, next.second));
    CMlPreference::Recycle(std::move(made));
    return same;
}

// A kept style set, or the one a reader hands back, is handed out again as
// the defaults only when it holds them as they were loaded: any change made
// since, through any member, and a load of other tables make a new load.
TEST(MlPreference, AKeptStyleSetIsTheDefaultsOnlyWhileUnchanged) {
    // The thread's spares are held aside, so that the set given back is the
    // only one kept.
    const std::unique_ptr<CMlPreference> aside[] = {CMlPreference::Make(), CMlPreference::Make()};
    // Each entry changes the set by a different route, including lookups that add a record and a
    // second load. A new way to change a set needs an entry here.
    const Change changes[] = {
        {"style", [](CMlPreference& p) { p.SetStyle({17, "Arial", 0}); }},
        {"size", [](CMlPreference& p) { p.SetFontSize({11, 1, 50}); }},
        {"spacing", [](CMlPreference& p) { p.SetSpacing({1, 2, 3}); }},
        {"font", [](CMlPreference& p) { p.SetQNFonts({1, "Symbol"}); }},
        {"font name", [](CMlPreference& p) { p.SetFontName({1, "Symbol"}); }},
        {"colour", [](CMlPreference& p) { p.SetColor({5, "Red", 1, 0, 0, 1}); }},
        {"set name", [](CMlPreference& p) { p.SetSSName({"Mine"}); }},
        {"background", [](CMlPreference& p) { p.SetBkColor({3}); }},
        {"sum", [](CMlPreference& p) { p.SetSum({1}); }},
        {"integral", [](CMlPreference& p) { p.SetInt({2}); }},
        {"show base", [](CMlPreference& p) { p.SetShowBase({1}); }},
        {"colour added", [](CMlPreference& p) { p.GetColorIndex(0xFF0000, true, 1); }},
        {"font name added", [](CMlPreference& p) { p.GetFontNameIndex("Symbol", true); }},
        {"loaded twice", [](CMlPreference& p) { p.LoadPreference(1, 933); }},
        {"base size", [](CMlPreference& p) { p.InitLatexFontSize(); }},
        {"cleared", [](CMlPreference& p) { p.Clear(); }},
    };
    const std::pair<int16_t, int> mac{1, 933};
    const std::pair<int16_t, int> tables[] = {mac, {0, 351}, {0, 530}};
    for (const bool handBack : {false, true}) {
        SCOPED_TRACE(handBack ? "handed back" : "kept");
        // Unchanged, the set is taken again as it is.
        bool reused = false;
        // For an unchanged set the address must match as well, which shows that it was really
        // reused and not just loaded again with equal contents.
        EXPECT_TRUE(sameAfter(handBack, mac, {"none", noChange}, mac, &reused));
        EXPECT_TRUE(reused);
        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            // Only the contents count here: whether the changed set is loaded afresh or replaced,
            // no trace of the change may remain.
            EXPECT_TRUE(sameAfter(handBack, mac, change, mac, &reused));
        }
        // The setting block a set writes is that of what it holds.
        for (const auto& from : tables)
            for (const Change& change : changes) {
                SCOPED_TRACE(change.name);
                std::unique_ptr<CMlPreference> set = CMlPreference::MakeLoaded(from.first, from.second);
                // QnfBlock is called before the change and again after it, so a block left over
                // from the first call would differ from what WriteSettingBlock writes from the
                // current records.
                EXPECT_EQ(set->QnfBlock({}), loaded(from.first, from.second).WriteSettingBlock({}));
                change.make(*set);
                EXPECT_EQ(set->QnfBlock({}), set->WriteSettingBlock({}));
                // The changed set goes back to the spares, so the next turn also checks that
                // MakeLoaded does not hand it out as it is.
                CMlPreference::Recycle(std::move(set));
            }
        // Other tables asked for: the set is loaded again, whichever it held.
        for (const auto& from : tables)
            for (const auto& to : tables) {
                SCOPED_TRACE(std::to_string(from.second) + " then " + std::to_string(to.second));
                // The nine pairs include equal tables, and reused is not checked, since either way
                // of getting the right contents will do.
                EXPECT_TRUE(sameAfter(handBack, from, {"none", noChange}, to, &reused));
            }
    }
}

} // namespace

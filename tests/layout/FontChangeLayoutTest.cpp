// Fonts made usable while the program runs: nothing the layout kept for a
// font name before the installed fonts changed (measurements, space widths,
// the box font) is served after, and an equation laid out again comes out as
// a fresh one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LayoutTestSupport.h"
#include "foundation/HCharInfo.h"
#include "foundation/HFontInfo.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"
#include "model/SpaceWidths.h"
#include "platform/fonts/FontCatalogue.h"
#include "tests/TestPaths.h"

using namespace qnlayout;

namespace {

// A serif font that no system has, in a folder of its own: until the folder
// is registered its name is answered by the default (sans-serif) font.
constexpr const char* kChangingFont = "QN Fixture Serif";
constexpr float kAskedSize = 36.0f;

std::filesystem::path changingFontFolder() {
    return std::filesystem::path(qntest::TestDataDir()) / "fontchange" / "regular";
}

void setCell(uint8_t* cell, const std::string& name) {
    const size_t n = std::min<size_t>(name.size(), EQ_FONT_CELL - 1);
    cell[0] = uint8_t(n);
    std::memcpy(cell + 1, name.data(), n);
}

// An equation whose font slots and styles all name the changing font.
void nameChangingFont(CEqn& e) {
    for (auto& cell : e.m_EqFontTbl) setCell(cell, kChangingFont);
    for (auto& row : e.m_EqDefineStyleTbl) {
        setCell(row.m_FontName, kChangingFont);
        row.m_Face = 0;
    }
}

using Answer = std::vector<long>;

std::vector<long> fontFields(const FontMetricsRec& f) { return {f.ascent, f.descent, f.widMax}; }
std::vector<long> glyphFields(const GlyphMetricsRec& g) {
    return {g.font.ascent, g.font.descent, g.width, g.left, g.right, g.yMin, g.yMax};
}

// What the layout answers, each through whatever it keeps.
struct Question {
    const char* what;
    std::function<Answer()> ask;
};

// The equation `e` names the changing font; no other equation is made
// between the questions (a new one lays itself out with its own fonts, which
// replaces what the layout keeps of the box font).
std::vector<Question> questions(CEqn& e) {
    return {
        {"a font's measures", [] { return fontFields(metrics().fontInfo(kChangingFont, 0, kAskedSize)); }},
        {"a glyph's measures", [] { return glyphFields(metrics().charInfo(kChangingFont, 0, kAskedSize, 'n')); }},
        {"a two-byte glyph's measures",
         [] { return glyphFields(metrics().twoByteInfo(kChangingFont, 0, kAskedSize, 'M')); }},
        {"the space widths of the text font",
         [&e] {
             CEqLayout lay(e);
             Answer widths;
             for (int kind : {int(EQSPACE_EM), int(EQSPACE_CHARACTER)})
                 widths.push_back(std::lround(lay.space_width(kind, kAskedSize) * 64));
             return widths;
         }},
        {"the font of an empty box",
         [&e] {
             CEq* b = lt::box();
             CEqLayout(e).eq_get_font_info(b);
             Answer a{b->m_CharInfo.ascent, b->m_CharInfo.descent, b->m_CharInfo.widMax};
             eq_dispose_all(b);
             return a;
         }},
    };
}

// The answer of a thread that kept nothing of its own yet.
Answer askedFresh(const Question& q) {
    Answer a;
    std::thread([&] { a = q.ask(); }).join();
    return a;
}

TEST(FontChange, NothingKeptBeforeTheFontsChangedIsServedAfter) {
    auto& catalogue = qn::fonts::FontCatalogue::instance();
    ASSERT_FALSE(catalogue.isInstalled(kChangingFont)) << "the changing font is registered only here";
    ScopedMetrics real(nullptr);
    // A row of the changing font's letters, laid out while the font is missing.
    CEqn eqn;
    nameChangingFont(eqn);
    lt::appendText(eqn.m_Root, "xyz1");
    lt::reindex(eqn.m_Root);
    CEqLayout(eqn).eq_calc_all(eqn.m_Root);
    const long widthBefore = eqn.m_Root->m_Rect.right - eqn.m_Root->m_Rect.left;
    CEqn asking;
    nameChangingFont(asking);
    const std::vector<Question> asked = questions(asking);
    std::vector<Answer> before;
    for (const Question& q : asked) before.push_back(q.ask());
    const uint64_t epoch = metrics_epoch();

    ASSERT_TRUE(catalogue.registerFontFolder(changingFontFolder()));
    ASSERT_TRUE(catalogue.isInstalled(kChangingFont));
    EXPECT_NE(metrics_epoch(), epoch) << "the layout's kept answers are told of the change";

    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(asked[i].what);
        const Answer after = asked[i].ask();
        // The serif font measures otherwise than the sans-serif that stood in for it.
        EXPECT_NE(after, before[i]) << "an answer kept from before the change";
        EXPECT_EQ(after, askedFresh(asked[i]));
    }
    // The direct measurements agree with what the layout answers now.
    HCharInfo direct;
    direct.name = kChangingFont;
    direct.face = 0;
    direct.size = kAskedSize;
    direct.code = 'n';
    direct.get_char_info();
    EXPECT_EQ(metrics().charInfo(kChangingFont, 0, kAskedSize, 'n').width, direct.width);

    // The open equation laid out again, as the windows are: the same as a
    // fresh copy laid out now, and wider or narrower than before.
    CEqLayout::eq_set_all_flag(eqn.m_Root, EQF_NEEDS_LAYOUT, 1);
    CEqLayout::eq_set_all_flag(eqn.m_Root, EQF_CALCED | EQF_DRAWN, 0);
    CEqLayout(eqn).eq_calc_all(eqn.m_Root);
    EXPECT_NE(eqn.m_Root->m_Rect.right - eqn.m_Root->m_Rect.left, widthBefore);
    EXPECT_EQ(lt::compareWithFresh(eqn, eqn.m_Root), "");
}

// A source of test metrics whose fonts change: the kept space widths follow
// its generation as they follow the installed fonts.
TEST(FontChange, KeptSpaceWidthsFollowTheSourcesFonts) {
    FakeMetrics fake;
    ScopedMetrics scoped(&fake);
    CEqn e;
    auto spaceEm = [&] { return CEqLayout(e).space_width(EQSPACE_EM, kAskedSize); };
    const float em = spaceEm();
    GlyphMetricsRec wideM;
    wideM.width = 30;
    wideM.left = 0;
    wideM.right = 30;
    wideM.yMax = 9;
    fake.setGlyph('M', wideM);
    EXPECT_EQ(spaceEm(), em) << "the widths are kept while the fonts stay the same";
    fake.changeFonts();
    EXPECT_NE(spaceEm(), em);
    EXPECT_FLOAT_EQ(spaceEm(), 30 * kAskedSize / 12);
}

} // namespace

// The generated product fonts: every symbol row draws a glyph, the stretchy
// series grow, the assembly pieces meet, and the families and faces resolve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/TestPaths.h"
#include "tests/fonts/FontTestSupport.h"

using namespace fonttest;
using qn::fonts::GlyphMetrics;

namespace {

// Slack for the coordinate comparisons below, also used as the least growth between the steps of a
// series.
constexpr double kTol = 1.0; // design units (one unit is one pixel at 1000 px)

// Both names must resolve because other tests here open a face by passing its full name where a
// family name goes, with face bits 0.
TEST(ProductFonts, EveryFamilyAndFullNameIsInstalled) {
    auto& cat = qn::fonts::FontCatalogue::instance();
    for (const FontFile& f : fontFiles()) {
        EXPECT_TRUE(cat.isInstalled(f.family)) << f.family;
        EXPECT_TRUE(cat.isInstalled(f.fullName)) << f.fullName;
    }
}

TEST(ProductFonts, EverySymbolRowDrawsANonEmptyGlyph) {
    // The count is fixed because IdentifierAndRowColumnsAreInverse sizes its table with the same
    // 716 and takes identifiers to run from 0 to 715.
    ASSERT_EQ(symbolRows().size(), 716u);
    int failures = 0;
    for (const SymbolRow& r : symbolRows()) {
        // These two are ASSERTs, so a code outside 33 to 127 ends the test before it is used to
        // fetch a glyph.
        ASSERT_GE(r.code, 33) << r.name;
        ASSERT_LT(r.code, 128) << r.name << ": symbol codes stay below 128";
        GlyphMetrics m = metrics(slotFont(r.slot), r.code);
        if (!hasInk(m) || m.advance <= 0) {
            ADD_FAILURE() << r.name << " (slot " << r.slot << ", code " << r.code << ") draws nothing";
            // The eleventh failure ends the loop, so one broken font does not bury the report
            // under hundreds of rows.
            if (++failures > 10) break;
        }
    }
}

TEST(ProductFonts, EveryGlyphMapCodeDrawsInEveryFontThatCarriesIt) {
    for (const FontFile& f : fontFiles()) {
        auto it = glyphMapNames().find(f.map);
        if (it == glyphMapNames().end()) continue; // text faces: whole Mac Roman, checked below
        for (const auto& [code, what] : it->second) {
            auto m = qn::fonts::scaledFont(family(f.fullName), 0, 1000.0).byteMetrics(uint8_t(code));
            EXPECT_TRUE(hasInk(m)) << f.fullName << " code " << code << " (" << what << ")";
        }
    }
}

TEST(ProductFonts, IdentifierAndRowColumnsAreInverse) {
    // -1 marks an identifier no row has claimed yet. 716 rows with distinct identifiers in 0 to
    // 715 leave no -1 behind, and the last loop needs that because it uses the entries as indexes.
    std::vector<int> rowOfId(716, -1);
    for (const SymbolRow& r : symbolRows()) {
        ASSERT_GE(r.id, 0);
        ASSERT_LT(r.id, 716);
        EXPECT_EQ(rowOfId[r.id], -1) << "identifier " << r.id << " twice";
        rowOfId[r.id] = r.row;
    }
    // Goes from identifier to row and back. It holds only if a row's own row number is also its
    // position in symbolRows().
    for (int id = 0; id < 716; ++id) EXPECT_EQ(symbolRows()[rowOfId[id]].id, id);
}

TEST(ProductFonts, SlotAndCodeAreUniqueExceptSharedExtenders) {
    std::map<std::pair<int, int>, std::string> seen;
    const std::set<int> shared = {52, 59, 66}; // over and under forms share their extender
    for (const SymbolRow& r : symbolRows()) {
        auto key = std::make_pair(r.slot, r.code);
        // The exemption needs both slot 9 and a listed code. Code 52, for instance, is the
        // extender of the over brace and of the under brace in
        // HorizontalPiecesJoinOnTheExtenderBar; the same code used twice in another slot still
        // fails.
        if (seen.count(key) && !(r.slot == 9 && shared.count(r.code)))
            ADD_FAILURE() << r.name << " and " << seen[key] << " share slot " << r.slot << " code " << r.code;
        // Overwritten on each match, so with three rows on one pair the message names the latest
        // earlier row.
        seen[key] = r.name;
    }
}

// A run of consecutive codes in one font, starting at code, each glyph larger than the one before.
struct Series {
    int code;
    int steps;       // glyphs in the series
    bool horizontal; // grows in width
};

TEST(ProductFonts, EverySeriesGrowsStrictly) {
    // The runs cover codes 33 to 125 with no gap or overlap: sixteen of three glyphs, then nine of
    // five. The run at 81 takes 81 to 85 and the next starts at 86, so changing a step count means
    // moving the starts after it.
    const Series series[] = {{33, 3, false},  {36, 3, false},  {39, 3, true},   {42, 3, true},  {45, 3, false},
                             {48, 3, false},  {51, 3, false},  {54, 3, false},  {57, 3, false}, {60, 3, false},
                             {63, 3, false},  {66, 3, false},  {69, 3, false},  {72, 3, false}, {75, 3, true},
                             {78, 3, true},   {81, 5, false},  {86, 5, false},  {91, 5, true},  {96, 5, true},
                             {101, 5, false}, {106, 5, false}, {111, 5, false}, {116, 5, true}, {121, 5, true}};
    for (const Series& s : series) {
        // Reset for each series, so growth is never compared across two series. Starting from 0
        // also makes the first glyph measure more than kTol.
        double last = 0;
        for (int k = 0; k < s.steps; ++k) {
            GlyphMetrics m = metrics("ZUZovuvoroV", s.code + k);
            ASSERT_TRUE(hasInk(m)) << "code " << s.code + k;
            double extent = s.horizontal ? m.xMax - m.xMin : m.yMax - m.yMin;
            // Growth has to exceed the tolerance: after an extent of 500, 501 fails and 502
            // passes.
            EXPECT_GT(extent, last + kTol) << "series at " << s.code << " step " << k;
            last = extent;
        }
    }
}

// Codes of the pieces of one tall delimiter. Only the two braces have a middle piece.
struct Vertical {
    const char* what;
    int top, ext, bottom, mid; // mid 0: none
};

TEST(ProductFonts, VerticalPiecesStackWithoutGaps) {
    // The columns are top, extender, bottom, middle, which is not code order for the braces: the
    // left brace has top 90, middle 91, bottom 92 and extender 93, while the left parenthesis runs
    // 74, 75, 76.
    const Vertical sets[] = {{"left parenthesis", 74, 75, 76, 0},
                             {"right parenthesis", 78, 79, 80, 0},
                             {"left bracket", 82, 83, 84, 0},
                             {"right bracket", 86, 87, 88, 0},
                             {"left brace", 90, 93, 92, 91},
                             {"right brace", 95, 98, 97, 96},
                             {"integral", 99, 100, 101, 0},
                             {"left double bracket", 104, 105, 106, 0},
                             {"right double bracket", 108, 109, 110, 0},
                             {"left open bracket", 112, 113, 114, 0},
                             {"right open bracket", 116, 117, 118, 0}};
    // Read at size 1000 so that it is in the same units as kTol; one value serves all sets because
    // they share this font.
    double ascent = qn::fonts::scaledFont(family("ZURizadide2"), 0, 1000.0).lineMetrics().ascent;
    for (const Vertical& v : sets) {
        GlyphMetrics t = metrics("ZURizadide2", v.top), e = metrics("ZURizadide2", v.ext),
                     b = metrics("ZURizadide2", v.bottom);
        for (const GlyphMetrics* m : {&t, &e, &b}) {
            EXPECT_TRUE(hasInk(*m)) << v.what;
            EXPECT_GT(m->advance, 0) << v.what;
        }
        // The top piece and the extender stand on their baseline, where the
        // next extender's ink top is placed; the bottom piece's ink top is at
        // the ascent, where the last extender ends.
        EXPECT_NEAR(t.yMin, 0, kTol) << v.what;
        EXPECT_NEAR(e.yMin, 0, kTol) << v.what;
        EXPECT_NEAR(b.yMax, ascent, kTol) << v.what;
        // The stroke lines up: the extender's ink lies within both end pieces' ink.
        EXPECT_LE(std::max(t.xMin, b.xMin) - kTol, e.xMin) << v.what;
        // The tighter limit of the two ends counts on each side. With a top piece inked from 100
        // to 160 and a bottom piece from 110 to 150, the extender may reach from 109 to 151.
        EXPECT_GE(std::min(t.xMax, b.xMax) + kTol, e.xMax) << v.what;
        if (v.mid) {
            GlyphMetrics m = metrics("ZURizadide2", v.mid);
            EXPECT_TRUE(hasInk(m)) << v.what;
            // The middle piece need only overlap the extender's stroke sideways; it may stick out
            // on either side of it.
            EXPECT_LT(m.xMin, e.xMax) << v.what;
            EXPECT_GT(m.xMax, e.xMin) << v.what;
        }
    }
}

struct Horizontal {
    const char* what;
    int left, ext, right, mid;
};

TEST(ProductFonts, HorizontalPiecesJoinOnTheExtenderBar) {
    // The over and under forms of a shape name the same extender (52, 59 or 66), so changing one
    // of those glyphs affects both forms.
    const Horizontal sets[] = {{"over brace", 54, 52, 56, 55},      {"under brace", 49, 52, 51, 50},
                               {"over parenthesis", 62, 59, 63, 0}, {"under parenthesis", 58, 59, 60, 0},
                               {"over bracket", 69, 66, 70, 0},     {"under bracket", 65, 66, 67, 0}};
    for (const Horizontal& h : sets) {
        GlyphMetrics l = metrics("ZURizadide2", h.left), e = metrics("ZURizadide2", h.ext),
                     r = metrics("ZURizadide2", h.right);
        for (const GlyphMetrics* m : {&l, &e, &r}) {
            EXPECT_TRUE(hasInk(*m)) << h.what;
            EXPECT_GT(m->advance, 0) << h.what;
        }
        // Runs start at the left end's advance and end at the right end's origin.
        EXPECT_NEAR(l.xMax, l.advance, kTol) << h.what;
        EXPECT_NEAR(r.xMin, 0, kTol) << h.what;
        EXPECT_NEAR(e.xMin, 0, kTol) << h.what;
        // Together with the check at 0, this makes the ink fill the whole advance, so repeated
        // extenders touch. With an advance of 200, copies placed at 0, 200 and 400 form one
        // unbroken bar.
        EXPECT_NEAR(e.xMax, e.advance, kTol) << h.what;
        // The bar lies on the baseline and both ends reach it.
        EXPECT_NEAR(e.yMin, 0, kTol) << h.what;
        for (const GlyphMetrics* m : {&l, &r}) {
            // An end may reach above or below the bar but must span its thickness: for a bar from
            // 0 to 40, its ink starts at 1 or lower and ends at 39 or higher.
            EXPECT_LE(m->yMin, e.yMin + kTol) << h.what;
            EXPECT_GE(m->yMax, e.yMax - kTol) << h.what;
        }
        if (h.mid) {
            GlyphMetrics m = metrics("ZURizadide2", h.mid);
            // The ink must reach the advance, where the extender run to the right of the middle
            // piece begins.
            EXPECT_NEAR(m.xMax, m.advance, kTol) << h.what;
            EXPECT_LE(m.yMin, e.yMin + kTol) << h.what;
            EXPECT_GE(m.yMax, e.yMax - kTol) << h.what;
        }
    }
}

TEST(ProductFonts, SumAndIntegralChoicesExistAtTheirCodes) {
    struct Code {
        const char* font;
        int code;
    };
    // In the order of the engine's summation and integral tables, which SymbolTableTest checks:
    // six summation choices, then three for each of the three integral symbols. Codes 101, 106 and
    // 111 are also the first glyphs of three five-step series in EverySeriesGrowsStrictly.
    const Code codes[] = {{"ZURizadide2", 33},  {"ZURizadide2", 47},       {"ZURizadide2", 124},
                          {"ZURizadide2", 123}, {"QNCenturyOldGreek", 82}, {"QNCenturyOldGreek", 83},
                          {"ZURizadide2", 35},  {"ZURizadide2", 119},      {"ZURizadide2", 121},
                          {"ZURizadide2", 36},  {"ZURizadide2", 120},      {"ZURizadide2", 122},
                          {"ZUZovuvoroV", 101}, {"ZUZovuvoroV", 106},      {"ZUZovuvoroV", 111}};
    for (const Code& c : codes) EXPECT_TRUE(hasInk(metrics(c.font, c.code))) << c.font << " " << c.code;
    // The minus and the period of the math text font, which the layout measures.
    EXPECT_TRUE(hasInk(metrics("ZUZuvodurEzo", '-')));
    EXPECT_TRUE(hasInk(metrics("ZUZuvodurEzo", '.')));
}

TEST(ProductFonts, TextFontFacesResolveByFaceBitsAndFullName) {
    auto& cat = qn::fonts::FontCatalogue::instance();
    auto fam = cat.findFamily("ZUZuvodurEzo");
    ASSERT_NE(fam, qn::fonts::kInvalidFamily);
    struct Case {
        uint16_t face;
        const char* fullName;
    };
    const Case cases[] = {{0, "ZUZuvodurEzo"},
                          {qn::fonts::kFaceItalic, "ZUZuvodurEzo Italic"},
                          {qn::fonts::kFaceBold, "ZUZuvodurEzo Bold"},
                          {qn::fonts::kFaceBold | qn::fonts::kFaceItalic, "ZUZuvodurEzo Bold Italic"}};
    for (const Case& c : cases) {
        auto choice = cat.chooseFace(fam, c.face);
        ASSERT_TRUE(choice.face);
        EXPECT_EQ(choice.face->fullName, c.fullName);
        // Both flags must be off: each style has a face of its own, and none may be imitated from
        // another.
        EXPECT_FALSE(choice.syntheticBold);
        EXPECT_FALSE(choice.syntheticItalic);
    }
    EXPECT_TRUE(cat.isInstalled("ZUZuvodurEzo ExtraBold"));
    EXPECT_TRUE(cat.isInstalled("QNCenturyOldGreek Italic"));
    EXPECT_TRUE(cat.isInstalled("ZURizadide2 Bold"));
    EXPECT_TRUE(cat.isInstalled("QNVariable"));
    // Style rows name full names; "ZUZuvodurEzo Italic" draws an italic "a".
    auto up = metrics("ZUZuvodurEzo", 'a');
    // Face bits 0 here, so the italic can come only from the full name.
    auto it = qn::fonts::scaledFont(cat.findFamily("ZUZuvodurEzo Italic"), 0, 1000.0).byteMetrics('a');
    // Fails only if glyph number and advance both match; a difference in either is enough.
    EXPECT_NE(up.glyph == it.glyph && up.advance == it.advance, true);
}

// The math text font draws operators of the operator style: its code 45 is a
// true minus, as wide as its plus and centred on the same axis, in every face.
TEST(ProductFonts, MathTextFontMinusMatchesItsPlus) {
    auto& cat = qn::fonts::FontCatalogue::instance();
    for (const char* full : {"ZUZuvodurEzo", "ZUZuvodurEzo Italic", "ZUZuvodurEzo Bold", "ZUZuvodurEzo Bold Italic"}) {
        auto& font = qn::fonts::scaledFont(cat.findFamily(full), 0, 1000.0);
        GlyphMetrics minus = font.byteMetrics('-'), plus = font.byteMetrics('+');
        ASSERT_TRUE(hasInk(minus)) << full;
        EXPECT_NEAR(minus.advance, plus.advance, kTol) << full;
        EXPECT_NEAR(minus.xMax - minus.xMin, plus.xMax - plus.xMin, kTol) << full;
        // Compares the vertical centres, with a wider slack of 10 units: a minus inked from 230 to
        // 270 has its centre at 250, so the plus's centre may lie from 240 to 260.
        EXPECT_NEAR((minus.yMin + minus.yMax) / 2, (plus.yMin + plus.yMax) / 2, 10.0) << full;
    }
}

TEST(ProductFonts, AlphabetFontsHoldTheirLettersAndMacRomanText) {
    for (const char* font : {"VUd Oravur", "DUv Ovavur", "ZIz Ovavozo"}) {
        for (int c : {'A', 'R', 'Z', 'a', 'z'}) EXPECT_TRUE(hasInk(metrics(font, c))) << font << " " << char(c);
        EXPECT_TRUE(hasInk(metrics(font, 0x8A))) << font << ": Mac Roman a-umlaut";
    }
    EXPECT_TRUE(hasInk(metrics("VUd Oravur", '1')));
    // The text font covers Mac Roman beyond ASCII (en and em dash, bullet).
    for (int c : {0xD0, 0xD1, 0xA5, 0x8A}) EXPECT_TRUE(hasInk(metrics("ZUZuvodurEzo", c))) << c;
}

TEST(ProductFonts, SvgFontsCarryEveryInkedCode) {
    int files = 0;
    for (const FontFile& f : fontFiles()) {
        // A dash in this column marks a font with no SVG file.
        if (f.svgFile == "-") continue;
        std::ifstream in(std::string(qntest::BuildDataDir()) + "/SVGFonts/" + f.svgFile);
        ASSERT_TRUE(in) << f.svgFile;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test.
        EXPECT_EQ(text.rfind("<?xml", 0), 0u) << f.svgFile;
        EXPECT_NE(text.find("font-family=\"" + f.family + "\""), std::string::npos) << f.svgFile;
        auto& sf = qn::fonts::scaledFont(family(f.fullName), 0, 1000.0);
        // The counter is an int because a uint8_t would wrap at 255 and never end the loop. The
        // check runs one way: codes without ink are skipped, and extra entries in the file are no
        // error.
        for (int c = 33; c < 256; ++c) {
            if (!hasInk(sf.byteMetrics(uint8_t(c)))) continue;
            char ref[32];
            // The hexadecimal is upper case without leading zeros, and the match is exact: code
            // 171 is looked for as AB, so a file that wrote ab or 0AB would be reported as lacking
            // it.
            std::snprintf(ref, sizeof ref, "unicode=\"&amp;#x%X;\"", c);
            EXPECT_NE(text.find(ref), std::string::npos) << f.svgFile << " lacks code " << c;
        }
    }
    // Fixes the number of files read, so a font whose entry turns into a dash cannot drop out of
    // the test unnoticed.
    EXPECT_EQ(files, 26);
}

} // namespace

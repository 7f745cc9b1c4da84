// Colour arithmetic by tables: CMYK to RGB and back, format changes, the
// names made from a colour's values and the cleaning of typed names.
#include "ui/ColourValues.h"
#include "export/EpsColours.h"

#include <gtest/gtest.h>

namespace {

// Black takes what the largest channel lacks, and each other ink the gap between that largest
// channel and its own. For 13107, 26214, 39321 black is 65535 - 39321 = 26214, cyan 39321 - 13107
// = 26214, magenta 13107 and yellow 0.
TEST(ColourValues, RGBAndCMYKByTable) {
    struct Case {
        std::uint16_t r, g, b;
        std::uint16_t c, m, y, k;
    };
    const Case cases[] = {
        {65535, 0, 0, 0, 65535, 65535, 0}, {32768, 32768, 32768, 0, 0, 0, 32767},         {0, 0, 0, 0, 0, 0, 65535},
        {65535, 65535, 65535, 0, 0, 0, 0}, {13107, 26214, 39321, 26214, 13107, 0, 26214},
    };
    for (const Case& t : cases) {
        // The exporter's conversion and ConvertCMYKtoRGB must stay exact inverses on these rows; a
        // rounding change in either one breaks the test.
        const qn::exporter::CmykInks k = qn::exporter::ConvertRGBtoCMYK(t.r, t.g, t.b);
        EXPECT_EQ(k.cyan, t.c) << t.r << "," << t.g << "," << t.b;
        EXPECT_EQ(k.magenta, t.m);
        EXPECT_EQ(k.yellow, t.y);
        EXPECT_EQ(k.black, t.k);
        // Each converts back to its RGB value.
        const auto rgb = ConvertCMYKtoRGB(t.c, t.m, t.y, t.k);
        EXPECT_EQ(rgb[0], t.r);
        EXPECT_EQ(rgb[1], t.g);
        EXPECT_EQ(rgb[2], t.b);
    }
    // These rows go one way only, since several ink mixes can give one RGB value: 40000, 0, 0,
    // 40000 gives 0, 25535, 25535, which cyan 25535 with black 40000 gives too.
    struct Back {
        std::uint16_t c, m, y, k;
        std::uint16_t r, g, b;
    };
    const Back back[] = {
        {65535, 0, 0, 0, 0, 65535, 65535},
        {0, 0, 0, 32768, 32767, 32767, 32767},
        {40000, 0, 0, 40000, 0, 25535, 25535},
        {65535, 65535, 65535, 65535, 0, 0, 0}, // sums above 1 stop at 1
    };
    for (const Back& t : back) {
        // Each channel is 65535 less its ink plus black. With cyan and black both 40000 the sum
        // 80000 is held at 65535, so red is 0 rather than a wrapped 16-bit value.
        const auto rgb = ConvertCMYKtoRGB(t.c, t.m, t.y, t.k);
        EXPECT_EQ(rgb[0], t.r) << t.c << "," << t.k;
        EXPECT_EQ(rgb[1], t.g);
        EXPECT_EQ(rgb[2], t.b);
    }
}

// Sets the components and the rgb copy alike, as a consistent RGB colour needs; the fourth
// component stays zero.
COLOR_UNIT rgb(std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    COLOR_UNIT c{};
    c.model = kFormatRGB;
    c.kind = kProcessColour;
    c.rgb[0] = c.components[0] = r;
    c.rgb[1] = c.components[1] = g;
    c.rgb[2] = c.components[2] = b;
    return c;
}

TEST(ColourValues, FormatChanges) {
    // One colour goes through all the changes in turn, so each step starts from what the one
    // before left and the order matters.
    COLOR_UNIT c = rgb(65535, 0, 0);
    ASSERT_TRUE(ChangeColourFormat(c, kFormatCMYK));
    EXPECT_EQ(c.model, kFormatCMYK);
    EXPECT_EQ(c.components[1], 65535);
    EXPECT_EQ(c.components[3], 0);
    ASSERT_TRUE(ChangeColourFormat(c, kFormatWeb)); // through RGB
    EXPECT_EQ(c.components[0], 65535);
    EXPECT_EQ(c.components[1], 0);
    EXPECT_EQ(c.rgb[0], 65535);
    ASSERT_TRUE(ChangeColourFormat(c, kFormatRGB)); // Web and RGB share components
    EXPECT_EQ(c.components[0], 65535);
    ASSERT_TRUE(ChangeColourFormat(c, kFormatGray));
    // Grey clears the kind; the later change to CMYK has to set it to process again.
    EXPECT_EQ(c.kind, 0);
    EXPECT_EQ(c.rgb[0], c.components[0]);
    EXPECT_EQ(c.rgb[1], c.components[0]);
    // The grey that red turns into is not fixed by this test; it is kept only to work out the
    // black expected next.
    const std::uint16_t grey = c.components[0];
    ASSERT_TRUE(ChangeColourFormat(c, kFormatCMYK)); // grey ink in black only
    EXPECT_EQ(c.components[0], 0);
    EXPECT_EQ(c.components[3], 65535 - grey);
    EXPECT_EQ(c.kind, kProcessColour);
    COLOR_UNIT g{};
    g.model = kFormatGray;
    // Only the component is set and rgb is left at zero, so 30000 in the results shows that the
    // change reads the components and refreshes rgb.
    g.components[0] = 30000;
    ASSERT_TRUE(ChangeColourFormat(g, kFormatRGB));
    EXPECT_EQ(g.components[2], 30000);
    EXPECT_EQ(g.rgb[1], 30000);
    // Unknown formats and no change are refused, the colour untouched.
    COLOR_UNIT odd = rgb(1, 2, 3);
    // Here the present format is the unknown one, while the format asked for is valid.
    odd.model = 9;
    EXPECT_FALSE(ChangeColourFormat(odd, kFormatRGB));
    EXPECT_EQ(odd.model, 9);
    COLOR_UNIT same = rgb(1, 2, 3);
    EXPECT_FALSE(ChangeColourFormat(same, 7));
    EXPECT_FALSE(ChangeColourFormat(same, kFormatRGB));
}

TEST(ColourValues, GeneratedNamesByTable) {
    struct Case {
        std::uint16_t format;
        std::array<std::string, 4> fields;
        bool spot;
        // An index into the web colour names: 0 adds AliceBlue, while -1 and the out-of-range 5000
        // add nothing.
        int web;
        const char* name;
    };
    const Case cases[] = {
        {kFormatRGB, {"255", "0", "12", ""}, false, -1, "R=255 G=0 B=12"},
        {kFormatRGB, {"1", "2", "3", ""}, true, -1, "Spot R=1 G=2 B=3"},
        {kFormatCMYK, {"10", "0", "99.6", "5"}, false, -1, "C=10 M=0 Y=100 K=5"},
        {kFormatCMYK, {"1", "2", "3", "4"}, true, -1, "Spot C=1 M=2 Y=3 K=4"},
        {kFormatGray, {"40", "", "", ""}, false, -1, "Gray=40"},
        {kFormatWeb, {"FF", "0", "1ff", ""}, false, -1, "Web #FF00FF"},
        {kFormatWeb, {"F0", "F8", "FF", ""}, true, -1, "Web #F0F8FF-Spot"},
        {kFormatWeb, {"F0", "F8", "FF", ""}, false, 0, "Web #F0F8FF AliceBlue"},
        {kFormatWeb, {"0", "0", "0", ""}, false, 5000, "Web #000000"},
        {9, {"1", "2", "3", "4"}, false, -1, ""},
    };
    // The fields are typed text, which the name tidies: 99.6 becomes 100, and the web fields FF, 0
    // and 1ff become FF00FF, two digits each. An unknown format gives an empty name.
    for (const Case& c : cases) EXPECT_EQ(GeneratedColourName(c.format, c.fields, c.spot, c.web), c.name);
}

TEST(ColourValues, TypedNamesCleaned) {
    struct Case {
        std::string typed;
        std::string clean;
        // The two flags are independent: replacing puts one space for each refused character and
        // keeps the length, while cutting shortens 40 characters to 32.
        bool replaced, cut;
    };
    const Case cases[] = {
        {"Sea Blue", "Sea Blue", false, false},
        {"a(b)c,d[e]f{g}h\\i", "a b c d e f g h i", true, false},
        {std::string("tab\there\x01", 10), "tab here  ", true, false}, // a NUL too
        {std::string(40, 'x'), std::string(32, 'x'), false, true},
    };
    for (const Case& c : cases) {
        // Reset for each row, so that a flag raised by an earlier name cannot pass for this one's
        // result.
        bool replaced = false, cut = false;
        EXPECT_EQ(CleanColourName(c.typed, replaced, cut), c.clean);
        EXPECT_EQ(replaced, c.replaced) << c.typed;
        EXPECT_EQ(cut, c.cut) << c.typed;
    }
}

} // namespace

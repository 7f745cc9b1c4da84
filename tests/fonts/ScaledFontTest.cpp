// A font opened at a size: the one-byte codes' metrics, asked in any order,
// are those of the glyphs they name, references given out stay valid while
// other codes are asked for, and a font holds little before its codes are.
#include <gtest/gtest.h>

#include <vector>

#include "tests/fonts/FontTestSupport.h"

using namespace fonttest;
using qn::fonts::GlyphMetrics;

namespace {

bool same(const GlyphMetrics& a, const GlyphMetrics& b) {
    return a.glyph == b.glyph && a.advance == b.advance && a.lsb == b.lsb && a.xMin == b.xMin && a.yMin == b.yMin &&
           a.xMax == b.xMax && a.yMax == b.yMax;
}

} // namespace

TEST(ScaledFont, ByteMetricsAreTheGlyphsMetricsInAnyOrderAndStayPut) {
    struct Case {
        const char* family;
        uint16_t face;
        double size;
    };
    const Case cases[] = {{"ZUZuvodurEzo", 0, 12.0}, {"QNExtra", 0, 7.5}, {"QNRelation", 0, 1000.0},
                          {"ZUZuvodurEzo Italic", 0, 24.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        qn::fonts::ScaledFont& font = qn::fonts::scaledFont(family(c.family), c.face, c.size);
        // Codes from the top down and across the blocks, each reference kept.
        std::vector<const GlyphMetrics*> given(256, nullptr);
        std::vector<GlyphMetrics> copies(256);
        for (int k = 0; k < 256; ++k) {
            const int code = (255 - k * 37) & 255;
            const GlyphMetrics& m = font.byteMetrics(uint8_t(code));
            given[std::size_t(code)] = &m;
            copies[std::size_t(code)] = m;
        }
        int inked = 0;
        for (int code = 0; code < 256; ++code) {
            const GlyphMetrics expected = font.glyphMetrics(font.glyphForByte(uint8_t(code)));
            EXPECT_TRUE(same(*given[std::size_t(code)], expected)) << "code " << code;
            EXPECT_TRUE(same(copies[std::size_t(code)], expected)) << "code " << code;
            EXPECT_EQ(&font.byteMetrics(uint8_t(code)), given[std::size_t(code)]) << "code " << code;
            inked += hasInk(expected);
        }
        EXPECT_GT(inked, 20);
    }
}

// A start makes a few dozen fonts and asks each for a few codes: a font's
// own record holds no table of every code.
TEST(ScaledFont, AFontHoldsLittleBeforeItsCodesAreAskedFor) {
    EXPECT_LT(sizeof(qn::fonts::ScaledFont), 1024u);
}

// The sizes of one face share what a glyph is in design units: a glyph's
// metrics and outline at twice the size are exactly twice those at the size,
// whichever size asked first, and a synthesised bold or italic keeps its own
// (the same glyph of the plain face differs).
TEST(ScaledFont, TheSizesOfAFaceShareTheGlyphsDesignButNotItsSyntheticStyles) {
    using qn::fonts::GlyphOutline;
    const auto family = fonttest::family("ZUZuvodurEzo");
    const uint16_t styles[] = {0, qn::fonts::kFaceBold, qn::fonts::kFaceBold | qn::fonts::kFaceItalic};
    std::vector<GlyphOutline> bySize;
    for (uint16_t style : styles) {
        qn::fonts::ScaledFont& big = qn::fonts::scaledFont(family, style, 26.0);
        qn::fonts::ScaledFont& small = qn::fonts::scaledFont(family, style, 13.0);
        const uint32_t glyph = big.glyphForByte('R');
        ASSERT_NE(glyph, 0u);
        const GlyphOutline first = big.outline(glyph);
        const GlyphMetrics m2 = big.glyphMetrics(glyph), m1 = small.glyphMetrics(glyph);
        const GlyphOutline& half = small.outline(glyph);
        ASSERT_FALSE(first.empty()) << style;
        ASSERT_EQ(first.size(), half.size()) << style;
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i].kind, half[i].kind) << style << " " << i;
            EXPECT_EQ(first[i].x1, 2 * half[i].x1) << style << " " << i;
            EXPECT_EQ(first[i].y1, 2 * half[i].y1) << style << " " << i;
            EXPECT_EQ(first[i].x3, 2 * half[i].x3) << style << " " << i;
        }
        EXPECT_EQ(m2.advance, 2 * m1.advance) << style;
        EXPECT_EQ(m2.xMax, 2 * m1.xMax) << style;
        EXPECT_EQ(m2.yMin, 2 * m1.yMin) << style;
        bySize.push_back(first);
    }
    auto sameOutline = [](const GlyphOutline& a, const GlyphOutline& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1) return false;
        return true;
    };
    EXPECT_FALSE(sameOutline(bySize[0], bySize[1]));
    EXPECT_FALSE(sameOutline(bySize[1], bySize[2]));
}

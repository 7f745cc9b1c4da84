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

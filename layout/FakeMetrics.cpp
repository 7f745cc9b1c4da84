/*
 * Invents repeatable glyph metrics from the character code and the point size alone, so layout can
 * run without real fonts. Font-wide values are plain fractions of the size, and the glyph query
 * builds on them. An entry in the override table replaces the computed box. Two-byte characters
 * borrow the box of one letter, and the face bits are read from the font name.
 */
#include "layout/LayoutMetrics.h"

#include <cmath>

namespace qnlayout {

namespace {
// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t px(double v) { return static_cast<int32_t>(std::lround(v)); }
} // namespace

FontMetricsRec FakeMetrics::fontInfo(const std::string&, short, float size) {
    ++m_Calls;
    FontMetricsRec f;
    if (size <= 0) size = 12.0f;
    f.ascent = static_cast<short>(px(size * 0.8));
    f.descent = static_cast<short>(px(size * 0.25));
    f.widMax = static_cast<short>(px(size));
    f.leading = 0;
    return f;
}

GlyphMetricsRec FakeMetrics::charInfo(const std::string& name, short face, float size, unsigned code) {
    GlyphMetricsRec g;
    g.font = fontInfo(name, face, size);
    // The fallback is repeated because fontInfo corrected only its own copy of the size.
    if (size <= 0) size = 12.0f;
    double s = size;
    auto it = m_Overrides.find(code);
    if (it != m_Overrides.end()) {
        // Overrides are stated for 12 points: a width of 6 becomes 12 at size 24.
        double k = s / 12.0;
        const GlyphMetricsRec& o = it->second;
        g.width = px(o.width * k);
        g.lsb = px(o.lsb * k);
        g.left = px(o.left * k);
        g.right = px(o.right * k);
        g.yMin = px(o.yMin * k);
        g.yMax = px(o.yMax * k);
        return g;
    }
    // Overrides were looked up by the full code; the computed shapes use its low 16 bits.
    unsigned c = code & 0xFFFF;
    g.width = px(s * (0.45 + 0.05 * (c % 5)));
    g.lsb = px(s * 0.05);
    if (c == 'f' || c == 'j') g.lsb = -px(s * 0.08); // overhanging letters
    g.left = g.lsb;
    g.right = g.width - px(s * 0.04);
    if (c == 'f') g.right = g.width + px(s * 0.1);
    // Rounding at tiny sizes can collapse the box, so it stays at least one unit wide.
    if (g.right <= g.left) g.right = g.left + 1;
    if (c == '-' || c == 208 || c == 209) {
        g.yMin = px(s * 0.22);
        g.yMax = px(s * 0.30);
    } else if (c == 'g' || c == 'j' || c == 'p' || c == 'q' || c == 'y') {
        g.yMin = -px(s * 0.2);
        g.yMax = px(s * 0.45);
    } else if ((c >= 'a' && c <= 'z') && c != 'b' && c != 'd' && c != 'f' && c != 'h' && c != 'k' && c != 'l' &&
               c != 't') {
        g.yMin = 0;
        g.yMax = px(s * 0.45);
    } else if (c < 128) {
        g.yMin = 0;
        g.yMax = px(s * 0.7);
    } else {
        // Codes of the symbol and stretchy fonts: taller with the code, so that
        // consecutive codes of a glyph series grow.
        g.yMin = -px(s * 0.1 * (c % 8));
        g.yMax = px(s * (0.7 + 0.25 * (c % 8)));
    }
    if (c >= 32 && c < 128 && name.find("ZUZovuvoroV") != std::string::npos) {
        // The glyph series of the stretchy font grow by 40 % of the size per code.
        g.yMin = -px(s * (0.2 + 0.2 * (c % 16)));
        g.yMax = px(s * (0.8 + 0.2 * (c % 16)));
    }
    return g;
}

GlyphMetricsRec FakeMetrics::twoByteInfo(const std::string& name, short face, float size, unsigned code) {
    GlyphMetricsRec g = charInfo(name, face, size, 'M');
    (void)code;
    return g;
}

short FakeMetrics::faceFromFontName(const std::string& name) {
    short f = 0;
    if (name.find("Bold") != std::string::npos || name.find("Bd") != std::string::npos) f |= 1;
    if (name.find("Ita") != std::string::npos) f |= 2;
    return f;
}

} // namespace qnlayout

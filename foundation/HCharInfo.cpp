#include "foundation/HCharInfo.h"

#include "foundation/FontFamilyCache.h"
#include "platform/fonts/ScaledFont.h"
#include "platform/graphics/Port.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace fonts = qn::fonts;
namespace graphics = qn::graphics;

namespace {

int16_t clamp16(double v) {
    long r = std::lround(v);
    return int16_t(std::clamp<long>(r, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int32_t clamp32(double v) {
    if (!(v > -2e9)) return -2000000000;
    if (!(v < 2e9)) return 2000000000;
    return int32_t(v);
}

// Dashes that the program's text measures with the extent of a letter: the
// code measured for the vertical extent and the letter that gives the width.
bool dashSubstitute(uint16_t code, const HFontName& name, uint16_t& letter) {
    switch (code) {
    case 464: letter = 'n'; return true;
    case 465: letter = 'M'; return true;
    case 301: letter = '0'; return true;
    case 208:
    case 209:
        if (name.length() >= 2 && name.view().substr(0, 2) == "QN") {
            letter = code == 208 ? 'n' : 'M';
            return true;
        }
        return false;
    default: return false;
    }
}

// The Unicode character of a two-byte code: the code is the character's
// 16-bit value, as typing and drawing take it; 0 when it is none.
char32_t twoByteToUnicode(unsigned short c) {
    if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE) return 0;
    return char32_t(c);
}

// The current port's font, put back when the measurement ends.
class SavedPortFont {
public:
    SavedPortFont() : m_font(graphics::currentPort()->textFont) {}
    ~SavedPortFont() { graphics::currentPort()->textFont = m_font; }

private:
    graphics::TextFont m_font;
};

} // namespace

HCharInfo::~HCharInfo() = default;

HCharInfo& HCharInfo::operator=(const HFontInfo& font) {
    if (static_cast<const HFontInfo*>(this) != &font) copy_font_part(font);
    return *this;
}

void HCharInfo::measure_code(double scaleH, double scaleV) {
    const graphics::TextFont& tf = graphics::currentPort()->textFont;
    fonts::ScaledFont& f =
        fonts::scaledFont(tf.family, qn::fontinfo::measuredFace(tf.face), qn::fontinfo::portSize(tf.size));
    const fonts::LineMetrics& lm = f.lineMetrics();
    ascent = clamp16(lm.ascent * scaleV);
    descent = clamp16(lm.descent * scaleV);
    widMax = clamp16(lm.widMax * scaleH);
    leading = clamp16(lm.leading * scaleV);
    if (!f.ftFace()) {
        // No outlines to measure: the font's own extent.
        width = 0;
        lsb = 0;
        bounds = {0, -descent, width, ascent};
        return;
    }
    const fonts::GlyphMetrics& g = f.byteMetrics(uint8_t(code & 0xFF));
    width = clamp32(std::lround(g.advance * scaleH));
    // Whole pixels of the left bearing, rounded down as the ink box is: a
    // glyph drawn at a place minus its bearing never inks left of that place.
    lsb = clamp32(std::floor(g.lsb * scaleH));
    bounds.left = clamp32(std::floor(g.xMin * scaleH));
    bounds.top = clamp32(std::floor(g.yMin * scaleV));
    bounds.right = clamp32(std::ceil(g.xMax * scaleH));
    bounds.bottom = clamp32(std::ceil(g.yMax * scaleV));
    if (f.choice().face && f.choice().face->format == fonts::kFormatType1) {
        // PostScript Type 1 fonts report their box as the advance.
        bounds.left = 0;
        bounds.right = width;
        lsb = 0;
    }
}

void HCharInfo::get_char_info() {
    SavedPortFont saved;
    set_font();
    uint16_t given = code;
    uint16_t letter = 0;
    if (!dashSubstitute(given, name, letter)) {
        measure_code(1, 1);
        return;
    }
    // The dash keeps the line metrics and the vertical extent of "-", and
    // takes the horizontal extent of the letter.
    code = '-';
    measure_code(1, 1);
    int16_t a = ascent, d = descent, w = widMax, l = leading;
    int32_t top = bounds.top, bottom = bounds.bottom;
    code = letter;
    measure_code(1, 1);
    width = std::abs(bounds.right - bounds.left);
    ascent = a;
    descent = d;
    widMax = w;
    leading = l;
    bounds.top = top;
    bounds.bottom = bottom;
    code = given;
}

void HCharInfo::get_char_info(short family, short newFace, short newSize, char c) {
    SavedPortFont saved;
    set_font(family, newFace, float(newSize));
    // The byte's own value: a byte of 128 or more is a code of 128 to 255.
    code = uint8_t(c);
    measure_code(1, 1);
}

void HCharInfo::get_char_info(const unsigned char* fontName, short newFace, short newSize, char c) {
    SavedPortFont saved;
    set_font(fontName, newFace, float(newSize));
    code = uint8_t(c);
    measure_code(1, 1);
}

void HCharInfo::get_twobyte_info(short family, short newFace, short newSize, unsigned short c) {
    SavedPortFont saved;
    set_font(family, newFace, float(newSize));
    code = c;
    uint8_t high = uint8_t(c >> 8), low = uint8_t(c & 0xFF);
    if (c < 0x80) {
        measure_code(1, 1);
        return;
    }
    const graphics::TextFont& tf = graphics::currentPort()->textFont;
    const char32_t u = twoByteToUnicode(c);
    // A character the font lacks is measured in the system font that has it,
    // as the port draws it; the line metrics stay the node's own font's.
    const uint16_t measuredFace = qn::fontinfo::measuredFace(tf.face);
    const double portSize = qn::fontinfo::portSize(tf.size);
    const fonts::FamilyNumber drawn = u ? fonts::familyForCharacter(tf.family, measuredFace, portSize, u) : tf.family;
    fonts::ScaledFont& f = fonts::scaledFont(drawn, measuredFace, portSize);
    if (u && f.glyphForUnicode(u)) {
        fonts::GlyphMetrics g = f.unicodeMetrics(u);
        measure_code(1, 1); // line metrics
        code = c;
        width = clamp32(std::lround(g.advance));
        lsb = clamp32(std::floor(g.lsb));
        bounds = {clamp32(std::floor(g.xMin)), clamp32(std::floor(g.yMin)), clamp32(std::ceil(g.xMax)),
                  clamp32(std::ceil(g.yMax))};
        return;
    }
    // No such character in the font: the two bytes side by side.
    code = high;
    measure_code(1, 1);
    int32_t firstWidth = width, firstLsb = lsb;
    Box first = bounds;
    code = low;
    measure_code(1, 1);
    bounds.left = std::min(first.left, firstWidth + bounds.left);
    bounds.right = std::max(first.right, firstWidth + bounds.right);
    bounds.top = std::min(first.top, bounds.top);
    bounds.bottom = std::max(first.bottom, bounds.bottom);
    width += firstWidth;
    lsb = firstLsb;
    code = c;
}

bool HCharInfo::get_std_info(Point numer, Point denom, short family, short newFace, short newSize, char c) {
    SavedPortFont saved;
    set_font(family, newFace, float(newSize));
    code = uint8_t(c);
    double sh = denom.h != 0 ? double(numer.h) / denom.h : 1.0;
    double sv = denom.v != 0 ? double(numer.v) / denom.v : 1.0;
    measure_code(sh, sv);
    return true;
}

/*
 * Describes a font by name, face and size, and turns that into port settings and line metrics. The
 * name is the identity: a family number passed in is converted to a name, and get_font_num looks
 * the number up again when the port is set. The set_font forms leave the current port changed, so
 * code that only measures has to save and restore the port's font around them.
 */
#include "foundation/HFontInfo.h"

#include "foundation/FontFamilyCache.h"
#include "platform/fonts/ScaledFont.h"
#include "platform/graphics/Port.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace fonts = qn::fonts;
namespace graphics = qn::graphics;
using qn::fontinfo::familyByName;

namespace {

int16_t metricToInt16(double v) {
    long r = std::lround(v);
    if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (r < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return int16_t(r);
}

// The port's whole-point size for a float size (cut toward zero).
int16_t portSizeOf(float size) {
    // Written as a negated test so that NaN also gives 0. The upper bound is checked before the
    // cast, which is undefined for values out of range; 12.7 becomes 12 and 0.9 becomes 0.
    if (!(size >= 1)) return 0;
    if (size >= float(std::numeric_limits<int16_t>::max())) return std::numeric_limits<int16_t>::max();
    return int16_t(size);
}

void setName(HFontName& name, const std::string& text) {
    if (name.view() != text) name = std::string_view(text);
}

bool isSfnt(uint32_t format) {
    return format == fonts::kFormatTrueType || format == fonts::kFormatOpenTypeCFF || format == fonts::kFormatSfnt;
}

} // namespace

HFontInfo::HFontInfo(const HFontInfo& other) { copy_font_part(other); }

HFontInfo& HFontInfo::operator=(const HFontInfo& other) {
    if (this != &other) copy_font_part(other);
    return *this;
}

// Not a plain member copy: a size of 0 or less leaves the present size alone, and the name of an
// installed font is replaced by the one its family reports.
void HFontInfo::copy_font_part(const HFontInfo& other) {
    face = other.face;
    ascent = other.ascent;
    descent = other.descent;
    widMax = other.widMax;
    leading = other.leading;
    if (other.size > 0) size = other.size;
    if (other.name.is_empty()) {
        name.empty();
        return;
    }
    const std::string& reported = familyByName(other.name.view()).reportedName;
    // A font that is not installed keeps its name, so that nothing that
    // passes through here loses the font a document asked for.
    if (reported.empty()) {
        if (&other.name != &name) name = other.name;
    } else {
        setName(name, reported);
    }
}

void HFontInfo::set_font() {
    graphics::TextFont& tf = graphics::currentPort()->textFont;
    tf.family = get_font_num();
    tf.face = face;
    tf.size = portSizeOf(size);
    tf.mode = graphics::kSrcOr;
}

// A null or empty name and a size of 0 or less keep the stored values, while the face is replaced
// regardless. The fields must be set first, because the final call reads them.
void HFontInfo::set_font(const unsigned char* pascalName, short newFace, float newSize) {
    if (pascalName && pascalName[0] > 0) name.copy(pascalName);
    face = newFace;
    if (newSize > 0) size = newSize;
    set_font();
}

void HFontInfo::set_font(short family, short newFace, float newSize) {
    setName(name, qn::fontinfo::familyName(family));
    face = newFace;
    if (newSize > 0) size = newSize;
    set_font();
}

void HFontInfo::set_font_name(short family) { setName(name, qn::fontinfo::familyName(family)); }

short HFontInfo::get_font_num() const { return familyByName(name.view()).number; }

void HFontInfo::get_current_style() {
    const graphics::TextFont& tf = graphics::currentPort()->textFont;
    setName(name, qn::fontinfo::familyName(tf.family));
    face = int16_t(tf.face & 0xFF);
    if (tf.size >= 1) size = float(tf.size);
}

void HFontInfo::get_font_info() {
    graphics::TextFont& tf = graphics::currentPort()->textFont;
    // A copy, since tf refers to the port's own font, which set_font overwrites and the last line
    // puts back.
    graphics::TextFont saved = tf;
    set_font();
    const fonts::LineMetrics& m =
        fonts::scaledFont(tf.family, qn::fontinfo::measuredFace(tf.face), qn::fontinfo::portSize(tf.size))
            .lineMetrics();
    ascent = metricToInt16(m.ascent);
    descent = metricToInt16(m.descent);
    widMax = metricToInt16(m.widMax);
    leading = metricToInt16(m.leading);
    tf = saved;
}

// Leaves the port on the given font: it is already set when the other form saves the port's state.
void HFontInfo::get_font_info(short family, short newFace, float newSize) {
    set_font(family, newFace, newSize);
    get_font_info();
}

// TrueType fonts count too, as any sfnt format is accepted.
bool HFontInfo::is_OpenType_font() const {
    if (name.is_empty()) return false;
    const auto& e = familyByName(name.view());
    return e.number > 0 && isSfnt(e.plainFormat);
}

bool HFontInfo::is_Type1PS_font() const {
    if (name.is_empty()) return false;
    const auto& e = familyByName(name.view());
    return e.number > 0 && e.plainFormat == fonts::kFormatType1;
}

// Bit 1 is bold and bit 2 italic, matched with case: a name containing "BoldItalic" gives 3, one
// containing "bold" gives 0 for that part.
short HFontInfo::get_font_face_from_OpenType_name() const {
    if (!is_OpenType_font()) return 0;
    std::string_view n = name.view();
    short bits = 0;
    if (n.find("Bold") != std::string_view::npos || n.find("Bd") != std::string_view::npos) bits |= 1;
    if (n.find("Ita") != std::string_view::npos) bits |= 2;
    return bits;
}

// An empty name matches any other, so equality is not transitive: a nameless font can equal two
// fonts that differ from each other by name. Metrics are not compared.
bool operator==(const HFontInfo& a, const HFontInfo& b) {
    bool names = a.name.is_empty() || b.name.is_empty() || a.name.compare(b.name) == 0;
    return names && a.face == b.face && a.size == b.size;
}

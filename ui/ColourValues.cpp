/*
 * Converts colours between RGB, CMYK, grey and web form, and makes or cleans their names. A colour
 * holds components in its own format beside an RGB screen colour, and the conversions rewrite the
 * components in place, going through RGB where grey is made from CMYK. The model field says how to
 * read the components, so it is changed only after they have been converted. Name making works on
 * the field texts instead and touches no colour.
 */
#include "ui/ColourValues.h"

#include "export/EpsColours.h"
#include "foundation/TextConvert.h"
#include "platform/graphics/GrafPort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kFull = 65535.0;
constexpr int kByteMax = 255;

// Rounds to single precision, so that the sums are made with float values.
float single(double v) { return float(v); }

std::uint16_t greyOf(std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    return qn::graphics::greyLevel(qn::graphics::RGBColor{r, g, b});
}

void setGrey(COLOR_UNIT& c, std::uint16_t grey) {
    c.components[0] = grey;
    c.rgb[0] = c.rgb[1] = c.rgb[2] = grey;
}

// The colour as RGB components and screen colour (CMYK converted, grey spread).
void toRGB(COLOR_UNIT& c) {
    // Relies on the model still being the source format; RGB and web colours pass through
    // unchanged.
    if (c.model == kFormatCMYK) {
        const auto rgb = ConvertCMYKtoRGB(c.components[0], c.components[1], c.components[2], c.components[3]);
        for (int k = 0; k < 3; ++k) c.components[k] = c.rgb[k] = rgb[std::size_t(k)];
        c.components[3] = 0;
    } else if (c.model == kFormatGray) {
        const std::uint16_t g = c.components[0];
        for (int k = 0; k < 3; ++k) c.components[k] = c.rgb[k] = g;
    }
}

long readInt(const std::string& s, int base) { return std::strtol(s.c_str(), nullptr, base); }
// Text that is no number reads as 0.
double readReal(const std::string& s) { return qn::parseDouble(s).value_or(0.0); }
std::string whole(double v) { return float2str(float(v), 0); }

} // namespace

// Adds black to each ink and takes the sum from full: cyan 32768 with black 16384 leaves red
// 16383.
std::array<std::uint16_t, 3> ConvertCMYKtoRGB(std::uint16_t cyan, std::uint16_t magenta, std::uint16_t yellow,
                                              std::uint16_t black) {
    const float k = single(black / kFull);
    std::array<std::uint16_t, 3> out{};
    const std::uint16_t in[3] = {cyan, magenta, yellow};
    for (int i = 0; i < 3; ++i) {
        float s = single(in[i] / kFull) + k;
        // Ink and black together can pass 1; without the limit the result would turn negative
        // before the unsigned cast.
        if (s > 1.0f) s = 1.0f;
        out[std::size_t(i)] = std::uint16_t(std::lround((1.0 - double(s)) * kFull));
    }
    return out;
}

bool ChangeColourFormat(COLOR_UNIT& c, std::uint16_t to) {
    const std::uint16_t from = c.model;
    // Equal formats also return false, so false need not mean a bad format.
    if (from == to || from < kFormatRGB || from > kFormatWeb || to < kFormatRGB || to > kFormatWeb) return false;
    const bool rgbLike = from == kFormatRGB || from == kFormatWeb;
    if (to == kFormatCMYK) {
        // Grey becomes black ink alone: grey 20000 gives black 45535, and the other three inks are
        // 0.
        if (from == kFormatGray) {
            const std::uint16_t g = c.components[0];
            c.components[0] = c.components[1] = c.components[2] = 0;
            c.components[3] = std::uint16_t(65535 - g);
            c.rgb[0] = c.rgb[1] = c.rgb[2] = g;
        } else {
            const qn::exporter::CmykInks k =
                qn::exporter::ConvertRGBtoCMYK(c.components[0], c.components[1], c.components[2]);
            c.components[0] = k.cyan;
            c.components[1] = k.magenta;
            c.components[2] = k.yellow;
            c.components[3] = k.black;
        }
    } else if (to == kFormatGray) {
        // Grey is computed from red, green and blue, so CMYK inks must be converted first; RGB and
        // web components already fit.
        if (from == kFormatCMYK) toRGB(c);
        setGrey(c, greyOf(c.components[0], c.components[1], c.components[2]));
    } else if (!rgbLike) { // to RGB or Web from CMYK or Gray
        toRGB(c);
    }
    // RGB and Web share their components: nothing to convert between them.
    c.model = to;
    // Grey carries kind 0, neither process nor spot. Leaving grey makes the colour process, while
    // a spot colour keeps its kind between the other formats.
    if (to == kFormatGray)
        c.kind = 0;
    else if (c.kind == 0)
        c.kind = kProcessColour;
    return true;
}

// The web fields are read as hexadecimal, the RGB fields as decimal and the rest as reals shown
// without decimals. An unknown format gives an empty name.
std::string GeneratedColourName(std::uint16_t format, const std::array<std::string, 4>& f, bool spot, int webRow) {
    char out[128];
    switch (format) {
    case kFormatRGB:
        std::snprintf(out, sizeof out, "%sR=%ld G=%ld B=%ld", spot ? "Spot " : "", readInt(f[0], 10), readInt(f[1], 10),
                      readInt(f[2], 10));
        return out;
    case kFormatCMYK:
        return std::string(spot ? "Spot " : "") + "C=" + whole(readReal(f[0])) + " M=" + whole(readReal(f[1])) +
               " Y=" + whole(readReal(f[2])) + " K=" + whole(readReal(f[3]));
    case kFormatGray: return "Gray=" + whole(readReal(f[0]));
    case kFormatWeb: {
        long v[3];
        // Keeps each part to two hex digits: "1FF" reads as 511 and becomes FF.
        for (int k = 0; k < 3; ++k) v[k] = std::clamp(readInt(f[std::size_t(k)], 16), 0L, long(kByteMax));
        std::snprintf(out, sizeof out, "Web #%02lX%02lX%02lX%s", v[0], v[1], v[2], spot ? "-Spot" : "");
        std::string name = out;
        // A row outside the web table, such as -1, adds no name.
        if (webRow >= 0 && webRow < int(std::size(CColorTable::kWebColors)))
            name += std::string(" ") + CColorTable::kWebColors[webRow].name;
        return name;
    }
    default: return {};
    }
}

std::string CleanColourName(const std::string& typed, bool& replaced, bool& cut) {
    replaced = cut = false;
    std::string out = typed;
    for (char& ch : out) {
        const unsigned char u = static_cast<unsigned char>(ch);
        // Each bad character becomes one blank, so the length stays the same until the cut:
        // "Red(1)" becomes "Red 1 ".
        if (u < 32 || std::strchr("(),[\\]{}", ch)) {
            ch = ' ';
            replaced = true;
        }
    }
    // Exactly 32 bytes are kept whole; cut is set only when something was dropped.
    if (out.size() > kMaxColourNameLength) {
        out.resize(kMaxColourNameLength);
        cut = true;
    }
    return out;
}

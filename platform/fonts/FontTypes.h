#pragma once
// Shared vocabulary of the font layer: family numbers, face bits, the font
// file formats, and the metrics records it hands out.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qn::fonts {

// A font family's number in this process.  Numbers are handed out when a name
// is first looked up and stay the same for the whole run.
using FamilyNumber = int16_t;
inline constexpr FamilyNumber kInvalidFamily = -1;
inline constexpr FamilyNumber kSystemFamily = 0;      // the interface font
inline constexpr FamilyNumber kApplicationFamily = 1; // the default text font

// Face bits (style bits) as the rest of the program uses them.
enum FaceBits : uint16_t {
    kFaceBold = 1,
    kFaceItalic = 2,
    kFaceUnderline = 4,
    kFaceOutline = 8,
    kFaceShadow = 16,
    kFaceCondensed = 32,
    kFaceExtended = 64,
    kFaceExtraWeight = 128, // the product's own bit: the family's heaviest face (weights above bold)
};

// Four-character font format codes.
constexpr uint32_t fourCC(char a, char b, char c, char d) {
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}
inline constexpr uint32_t kFormatTrueType = fourCC('t', 'r', 'u', 'e');    // TrueType outlines
inline constexpr uint32_t kFormatOpenTypeCFF = fourCC('O', 'T', 'T', 'O'); // OpenType with CFF outlines
inline constexpr uint32_t kFormatSfnt = fourCC('s', 'f', 'n', 't');        // other sfnt fonts
inline constexpr uint32_t kFormatType1 = fourCC('L', 'W', 'F', 'N');       // PostScript Type 1
inline constexpr uint32_t kFormatUnknown = 0;

// One font file (or one face of a collection) known to the catalogue.
struct FaceInfo {
    std::string file;
    int index = 0;        // face index inside the file
    std::string family;   // the family name the file gives first
    std::string fullName; // e.g. "Liberation Serif Bold Italic"
    std::string style;    // e.g. "Bold Italic"
    // The style name under each family name the font gives, in the font's
    // order ("DejaVu Sans" -> "Condensed Bold", "DejaVu Sans Condensed" -> "Bold").
    std::vector<std::pair<std::string, std::string>> familyStyles;
    int weight = 80; // fontconfig weight (80 regular, 200 bold)
    int slant = 0;   // fontconfig slant (0 roman, 100 italic, 110 oblique)
    int width = 100; // fontconfig width (100 normal, 75 condensed)
    uint32_t format = kFormatUnknown;
    int order = 0; // registration order; earlier wins among equals
    bool product = false; // one of the product's own fonts (from its data folders)
};

// Line metrics of a font at a size, in pixels (one point is one pixel).
struct LineMetrics {
    double ascent = 0;  // above the baseline, positive
    double descent = 0; // below the baseline, positive
    double widMax = 0;  // widest advance of the font
    double leading = 0; // extra space between lines
};

// Metrics of one glyph at a size, in pixels; y counts upwards from the baseline.
struct GlyphMetrics {
    double advance = 0;
    double lsb = 0;                                // left side bearing
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // exact ink box of the outline
    uint32_t glyph = 0;                            // glyph index in the face; 0 when the font lacks the character
};

// A glyph outline at a size, in pixels, y upwards; quadratic and cubic
// segments as the font stores them.
struct OutlineSegment {
    enum Kind : uint8_t { MoveTo, LineTo, QuadTo, CubicTo, Close } kind;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0; // control points, then the end point
};
using GlyphOutline = std::vector<OutlineSegment>;

} // namespace qn::fonts

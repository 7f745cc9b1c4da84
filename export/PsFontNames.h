#pragma once
// PostScript names of the fonts an equation is drawn in: read from the
// font files' 'name' tables (bounds-checked), with fallbacks.
#include <cstdint>
#include <string>
#include <string_view>

namespace qn::exporter {

// The PostScript name (name ID 6) in the bytes of an sfnt 'name' table:
// the Macintosh Roman record first, then a Windows Unicode record (its
// UTF-16 turned into ASCII).  Empty when the table is damaged or has no such
// record.  Every count, offset and length is checked against the table size.
std::string ps_name_from_name_table(std::string_view table);

// A drawn font: the face the font layer chose for a family and face bits,
// its PostScript name and what the renderer synthesises.
struct PsFont {
    std::string name; // PostScript name, safe to write after "/"
    bool syntheticBold = false;
    bool syntheticItalic = false;
    bool builtinEncoding = false; // one-byte codes draw through the font's own encoding
};

// The font for a family number and face bits (cached for the process).
const PsFont& ps_font(int16_t family, uint16_t faceBits);

// The PostScript glyph name of the glyph a one-byte code (or, with
// twoByte, a Unicode character) draws in that font; empty when the font has
// no names.
std::string ps_glyph_name(int16_t family, uint16_t faceBits, uint32_t code, bool twoByte);

} // namespace qn::exporter

#pragma once
// The fonts an EPS document carries: for each font its body shows, a Type 1
// font of the same PostScript name holding only the glyphs used, made from
// the outlines of the font file the screen draws with (TrueType curves turned
// into cubic ones exactly).  Type 1 is what every PostScript consumer reads
// (Ghostscript, and through it epstopdf and pdflatex, Inkscape and
// LibreOffice); a PDF made from the EPS embeds each as a subset.
//
// The charstrings are encrypted as Type 1 requires; the rest of the font is
// clear text and the charstrings are hexadecimal strings, so the document
// stays 7-bit text.
#include <cstdint>
#include <map>
#include <string>

namespace qn::exporter {

// The glyphs a body shows in one font.
struct EpsFontUse {
    int16_t family = 0;
    uint16_t face = 0;                     // the face bits drawn with
    std::map<uint8_t, uint32_t> codes;     // one-byte code shown from a string -> glyph
    std::map<std::string, uint32_t> names; // glyph name shown by name -> glyph
};

// The glyph name a body gives a glyph that has no name of its own.
std::string eps_unnamed_glyph(uint32_t glyph);

// The font resource, from "%%BeginResource: font <name>" to the CR after
// "%%EndResource"; empty when the font file cannot be read.
std::string eps_font_resource(const std::string& psName, const EpsFontUse& use);

} // namespace qn::exporter

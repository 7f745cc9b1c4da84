#pragma once
// A face of the catalogue opened at one size, with its metrics and outlines
// through FreeType, and the per-thread cache that keeps them.
//
// Metrics come from the unhinted outlines in the font's design units scaled to
// the size, so they are the same at every resolution and on every machine.
// One point is one pixel.
#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/FontTypes.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <unordered_map>

typedef struct FT_FaceRec_* FT_Face;

namespace qn::fonts {

class OpenFace;

class ScaledFont {
public:
    ScaledFont(std::shared_ptr<OpenFace> face, const FaceChoice& choice, double size);
    ~ScaledFont();
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

    double size() const { return m_size; }
    const FaceChoice& choice() const { return m_choice; }
    const LineMetrics& lineMetrics() const { return m_line; }

    // The glyph that a one-byte code names in this font: the font's own 8-bit
    // encoding where it has one (symbol fonts, the product's fonts), otherwise
    // the Mac Roman character of that code.
    const GlyphMetrics& byteMetrics(uint8_t code) {
        if (m_byteReady[code]) return (*m_byteBlocks[code >> 4])[code & 15];
        return loadByte(code);
    }
    GlyphMetrics unicodeMetrics(char32_t character);
    GlyphMetrics glyphMetrics(uint32_t glyph);
    uint32_t glyphForByte(uint8_t code) const;
    uint32_t glyphForUnicode(char32_t character) const;
    // The glyph's outline at this size (y upwards), with synthetic styles
    // applied.  Kept once loaded (text drawn at other sizes than its font's,
    // such as stretched fences, asks again at every drawing); the reference
    // stays valid until the next call.
    const GlyphOutline& outline(uint32_t glyph) const;

    // The FreeType face behind this font, for renderers on the same thread.
    FT_Face ftFace() const;

private:
    const GlyphMetrics& loadByte(uint8_t code);

    std::shared_ptr<OpenFace> m_face;
    FaceChoice m_choice;
    double m_size;
    double m_scale; // pixels per design unit
    LineMetrics m_line;
    std::bitset<256> m_byteReady;
    // The one-byte codes' metrics in blocks of sixteen codes, each made when
    // one of its codes is first asked for: a text uses a few codes of a font,
    // and a start makes a few dozen fonts.  The blocks never move, so a
    // reference given out stays valid.
    using ByteBlock = std::array<GlyphMetrics, 16>;
    std::array<std::unique_ptr<ByteBlock>, 16> m_byteBlocks;
    mutable std::unordered_map<uint32_t, GlyphOutline> m_outlines;
};

// The font for a family, face bits and size on this thread, opened on first
// use and kept.  The reference stays valid until the next call of scaledFont
// on the same thread (the cache may be emptied when it grows large or when
// the catalogue's fonts change).  An unknown family gives the default font.
ScaledFont& scaledFont(FamilyNumber family, uint16_t faceBits, double size);

// The family that draws `character` for text set in `family` with those face
// bits: the family itself when its face has the character, else the system
// font that has it (FontCatalogue::fallbackFamily); the family itself when
// no installed font has it.
FamilyNumber familyForCharacter(FamilyNumber family, uint16_t faceBits, double size, char32_t character);

// Drops every font opened on this thread.
void clearScaledFontCache();

} // namespace qn::fonts

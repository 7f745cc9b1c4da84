#pragma once
// HFontInfo: a font by family name, face and size, with its line metrics.
// It applies itself to the current drawing port's text settings and measures
// through the font layer (platform/fonts); every measuring call puts the
// port's font back as it found it.
//
// Sizes are points; at the port a size is a whole number of points (the float
// size cut toward zero).  Metrics are whole pixels, one point being one pixel.
#include "foundation/HFontName.h"
#include "foundation/HString.h"

#include <cstdint>

class HFontInfo {
public:
    HFontInfo() = default;
    HFontInfo(const HFontInfo& other);
    // Face and metrics are copied; a source size of 0 or less keeps this
    // size; the name becomes the name of the family found under the source's
    // name (the source's own name when no such family is installed; empty
    // when the source's is empty).
    HFontInfo& operator=(const HFontInfo& other);
    ~HFontInfo() = default;

    // Applies the font to the current port (family, face, size, text mode srcOr).
    void set_font();
    // Length-prefixed name (empty keeps the old name), face, size (0 or less keeps the old).
    void set_font(const unsigned char* name, short face, float size);
    void set_font(short family, short face, float size);
    // The name of a family number; nothing applied.
    void set_font_name(short family);
    // The family number of the name; -1 when no family is found.
    short get_font_num() const;
    // Reads the current port's font into this record.
    void get_current_style();
    // Fills ascent, descent, widMax and leading for this font.
    void get_font_info();
    void get_font_info(short family, short face, float size);

    bool is_OpenType_font() const;
    bool is_Type1PS_font() const;
    short get_font_face_from_OpenType_name() const;

    // The face comes last, so that a glyph record's character code fills
    // the two bytes after it.
    HFontName name;
    float size = 0; // points
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t widMax = 0;
    int16_t leading = 0;
    int16_t face = 0; // 1 bold, 2 italic, 4 underline, 8 outline, 16 shadow, 32 condensed, 64 extended

protected:
    void copy_font_part(const HFontInfo& other);
};

// Names equal (an empty name equals any name), faces equal, sizes equal; the
// metrics are not compared.
bool operator==(const HFontInfo& a, const HFontInfo& b);
inline bool operator!=(const HFontInfo& a, const HFontInfo& b) { return !(a == b); }

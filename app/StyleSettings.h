#pragma once
// Everything a style set carries for one equation: the size, spacing, style
// and gap-rule tables, the font table, the summation and integral sign
// choices, the vector-accent and capitalised-word flags and the two arrow
// heads.  Taken from an equation, from the defaults, from the factory
// tables or from a parsed style-set text, compared, and put into an equation.
#include "model/CEqn.h"

#include <string>

struct EqStyleSettings {
    HUnit sizes[EQ_SIZE_ENTRIES];
    HUnit spacing[EQ_SPACE_ENTRIES];
    STYLE_TABLE styles[EQ_STYLE_ROWS];
    int8_t gaps[EQ_GAP_ROWS][EQ_GAP_COLUMNS];
    uint8_t fonts[EQ_FONT_SLOTS][EQ_FONT_CELL];
    uint16_t sumIdx = 0, intIdx = 0, useGlyphVector = 0, noUCVarForWord = 0;
    // Arrow heads: the glyph's own point pointer is not used here (always
    // null); the points are in the tables beside them.
    GLYPH leftArrow{};
    GLYPH_POINT leftArrowTbl[EQ_ARROW_POINTS]{};
    GLYPH rightArrow{};
    GLYPH_POINT rightArrowTbl[EQ_ARROW_POINTS]{};

    static EqStyleSettings FromEquation(const CEqn& eqn);
    static EqStyleSettings FromDefaults();
    static EqStyleSettings FromFactory();
    // What a parsed style-set text left in the reader's working tables (font
    // names already passed through the VariableF fix).
    static EqStyleSettings FromLoaded(const QNF_LOADED& loaded);

    // Puts every setting into the equation (arrow heads pointed at the
    // equation's own point tables).
    void PutInto(CEqn& eqn) const;
    // Makes these settings the user defaults; the default arrow heads only
    // when `withArrows`.
    void MakeDefaults(bool withArrows = true) const;
};

// The four tables: spacing and sizes by unit and value to 1/1000, all 36
// styles by font name (case-insensitive, diacritics kept) and face, the gap
// rules byte for byte.
bool SameStyleTables(const EqStyleSettings& a, const EqStyleSettings& b);
// The 16 font names, compared without regard to case and diacritics.
bool SameFontTable(const EqStyleSettings& a, const EqStyleSettings& b);
// Sign choices, the two flags (bit 0 each) and the arrow heads.
bool SameSignsAndArrows(const EqStyleSettings& a, const EqStyleSettings& b);
inline bool SameStyleSettings(const EqStyleSettings& a, const EqStyleSettings& b) {
    return SameStyleTables(a, b) && SameFontTable(a, b) && SameSignsAndArrows(a, b);
}

// A text folded for comparison: case folded, and with diacritics removed when
// `dropDiacritics` (the text is UTF-8; bytes that are not UTF-8 count as Latin-1).
std::string FoldForCompare(const std::string& text, bool dropDiacritics);

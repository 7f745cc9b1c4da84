// Factory values of the setting tables, the user defaults, and the helpers
// that move style rows between the table order and the stored order.
#include <cstring>

#include "model/CEqn.h"

using qn_model::unit_make;

namespace {

// Not constexpr, so a table built from these calls may be filled in when the program starts rather
// than when it is compiled. That makes the order of definitions below matter.
HUnit U(int8_t kind, float value) { return unit_make(kind, value); }

// Builds one style row. The braces clear the whole row before the name is stored, so fields not
// set here hold no stray stack data when the row is later copied with memcpy.
STYLE_TABLE S(const char* name) {
    STYLE_TABLE row{};
    pstr_set(row.m_FontName, name);
    return row;
}

} // namespace

// Stores text as a length byte followed by the characters, cutting it without any sign to the
// caller. The length is the smallest of the text size, cellSize - 1 and 255: 40 characters put in
// a 32-byte cell leave 31, and 300 in a 512-byte cell leave 255. cellSize must be at least 1, and
// text must not point into the same cell, which is cleared before the copy.
void pstr_set(uint8_t* cell, std::string_view text, size_t cellSize) {
    std::memset(cell, 0, cellSize);
    size_t n = text.size();
    if (n > cellSize - 1) n = cellSize - 1;
    if (n > 255) n = 255;
    cell[0] = static_cast<uint8_t>(n);
    // The zeroed tail gives cells with the same text the same bytes, whatever they held before.
    if (n) std::memcpy(cell + 1, text.data(), n);
}

// The layout asks for names tens of thousands of times a pass. Knowing only
// that the length is below 256, the compiler copies with a repeated-move
// instruction whose start-up cost is many times that of copying a dozen bytes;
// hiding the bound makes it call the library's memcpy instead.
std::string pstr_get(const uint8_t* cell) {
    // The length byte is the only bound, so the cell must have at least that many bytes after it.
    // Zero bytes inside the name are kept, since nothing looks for a terminator.
    std::size_t n = cell[0];
#if defined(__GNUC__)
    // An empty instruction that claims to read and write n: it emits nothing and leaves n as it
    // was, but the optimiser must then treat n as any value.
    __asm__("" : "+r"(n));
#endif
    return std::string(reinterpret_cast<const char*>(cell + 1), n);
}

// Entries are found by position, so their order matters. Too many would not compile, but too few
// would silently leave zeroed entries at the end.
const HUnit CEqn::m_FactoryEqDefineSizeTbl[EQ_SIZE_ENTRIES] = {U(2, 12.0f),  U(1, 50.0f),  U(1, 35.0f), U(1, 145.0f),
                                                               U(1, 70.0f),  U(1, 125.0f), U(1, 75.0f), U(1, 50.0f),
                                                               U(1, 160.0f), U(1, 80.0f),  U(1, 25.0f)};

// The number after each row is the index of its first entry: in the row marked 42, the fifth entry
// is 46 and holds -10.0. Inserting an entry in the middle would shift the meaning of every later
// index. Kinds vary from entry to entry, so two values can be compared only when their kinds
// agree.
const HUnit CEqn::m_FactoryEqDefineSpaceTbl[EQ_SPACE_ENTRIES] = {
    U(1, 0.0f),   U(1, 15.0f),  U(1, 25.0f),  U(1, 5.8f),   U(1, 15.0f),  U(1, 75.0f),  // 0
    U(1, 15.0f),  U(2, 0.4f),   U(2, 0.3f),   U(1, 10.0f),  U(1, 50.0f),  U(1, 0.0f),   // 6
    U(2, 1.0f),   U(1, 43.0f),  U(1, 7.5f),   U(1, 5.0f),   U(1, 10.0f),  U(1, 130.0f), // 12
    U(1, 60.0f),  U(2, 0.4f),   U(1, 10.0f),  U(1, 0.0f),   U(1, 90.0f),  U(1, 15.0f),  // 18
    U(1, 15.0f),  U(1, 0.0f),   U(1, 10.0f),  U(1, 5.0f),   U(2, 0.35f),  U(1, 10.0f),  // 24
    U(1, 10.0f),  U(1, 50.0f),  U(1, 20.0f),  U(1, 80.0f),  U(1, 25.0f),  U(1, 3.333f), // 30
    U(1, 5.0f),   U(1, 40.0f),  U(1, 50.0f),  U(1, 50.0f),  U(1, 5.0f),   U(1, 85.0f),  // 36
    U(1, 15.0f),  U(1, 10.0f),  U(1, 10.0f),  U(1, 3.75f),  U(1, -10.0f), U(2, 0.38f),  // 42
    U(1, 85.0f),  U(1, 20.0f),  U(1, 15.0f),  U(1, 85.0f),  U(1, 8.0f),   U(1, 15.0f),  // 48
    U(2, 1.5f),   U(1, 150.0f), U(1, 130.0f), U(2, 2.0f),   U(2, 2.0f),   U(2, 1.0f),   // 54
    U(2, 1.0f),   U(1, 0.0f),   U(1, 5.0f),   U(1, 10.0f),  U(2, 10.0f),  U(2, 2.0f),   // 60
    U(2, 1.0f),   U(1, 330.0f), U(1, 250.0f), U(1, 0.0f),   U(1, 50.0f),  U(1, 50.0f),  // 66
    U(1, 5.0f),   U(1, 3.0f),   U(2, 0.7f),   U(1, 50.0f),  U(1, 30.0f),  U(1, 5.0f),   // 72
    U(1, 4.0f),   U(1, 12.0f),  U(1, 37.0f),  U(1, 50.0f),  U(1, 200.0f), U(1, 50.0f),  // 78
    U(1, 20.0f),  U(2, 0.5f),   U(1, 0.0f),   U(1, -35.0f), U(1, 0.0f),   U(1, 5.0f),   // 84
    U(1, 5.0f),   U(1, 0.0f),   U(1, 50.0f),  U(2, 1.0f),   U(1, 60.0f),  U(1, 10.0f),  // 90
    U(1, 50.0f),  U(1, 15.0f),  U(1, 15.0f),  U(1, 20.0f),  U(1, 7.5f),   U(1, 7.5f),   // 96
    U(1, 10.0f),  U(1, 5.0f),   U(1, 5.0f),   U(1, 3.0f),   U(1, 10.0f),  U(1, 10.0f),  // 102
    U(2, 0.5f),   U(2, 1.0f),   U(2, 0.5f),   U(1, 0.0f),   U(1, 95.0f),  U(1, -30.0f), // 108
    U(1, 100.0f), U(1, 0.0f),   U(1, 0.0f),   U(4, 0.0f),   U(1, -5.0f),  U(1, 20.0f),  // 114
    U(1, 200.0f), U(1, 2.0f),   U(1, 2.0f),   U(1, 1.0f),   U(1, 5.0f),   U(1, 25.0f),  // 120
    U(1, 50.0f),  U(1, 80.0f),  U(1, 0.0f),   U(1, 0.0f),   U(1, 0.0f),   U(1, -10.0f), // 126
    U(1, 5.0f),   U(0, 0.0f),   U(1, 22.0f),  U(1, 4.5f),   U(1, 10.0f),  U(1, 30.0f),  // 132
    U(1, 30.0f),  U(1, 20.0f),  U(1, 35.0f),  U(1, 5.0f),   U(1, 20.0f),  U(0, 1.0f),   // 138
    U(1, 0.0f),                                                                         // 144
};

// One group of eleven style rows. It is a macro because an array initialiser cannot repeat a run
// of rows by itself.
#define QN_STYLE_GROUP                                                                                                 \
    S("ZUZuvodurEzo"), S("ZUZuvodurEzo"), S("ZUZuvodurEzo Italic"), S("QNCenturyOldGreek Italic"),                     \
        S("QNCenturyOldGreek"), S("ZUZuvodurEzo Bold"), S("ZUZuvodurEzo"), S("Times New Roman"), S("Courier"),         \
        S("Monaco"), S("ZUZuvodurEzo")

// The groups start at rows 0, 11 and 22, and the three further rows are 33 to 35. This is the
// table order that the two conversion functions below translate from and to.
const STYLE_TABLE CEqn::m_FactoryEqDefineStyleTbl[EQ_STYLE_ROWS] = {QN_STYLE_GROUP, QN_STYLE_GROUP, QN_STYLE_GROUP,
                                                                    S(""),          S(""),          S("")};

#undef QN_STYLE_GROUP

// The space kinds of the gap table, short so that its rows stay readable.
constexpr int8_t Sp0 = EQSPACE_ZERO, Sp1pt = EQSPACE_1PT, SpEm3 = EQSPACE_EM_3, SpEm8 = EQSPACE_EM_8,
                 SpEm4 = EQSPACE_EM_4;

// Rows and columns: the spacing class of the left and of the right neighbour.
const int8_t CEqn::m_FactoryEqRelationTbl[EQ_GAP_ROWS][EQ_GAP_COLUMNS] = {
    {Sp0, SpEm8, Sp1pt, SpEm4, SpEm3, SpEm8, Sp0, Sp0, SpEm8, Sp0, Sp0},         // ordinary
    {SpEm8, Sp0, Sp1pt, SpEm4, SpEm3, SpEm8, Sp0, Sp0, SpEm8, SpEm8, SpEm8},     // large operator
    {Sp0, Sp1pt, Sp0, Sp1pt, Sp1pt, Sp1pt, Sp0, Sp1pt, Sp1pt, Sp1pt, Sp1pt},     // unary
    {SpEm4, SpEm4, SpEm3, Sp0, Sp1pt, SpEm4, Sp0, Sp1pt, SpEm4, SpEm4, SpEm4},   // binary
    {SpEm3, SpEm3, SpEm3, SpEm4, Sp0, SpEm3, Sp0, Sp0, SpEm3, SpEm3, SpEm3},     // relation
    {Sp0, Sp0, Sp0, Sp0, Sp0, Sp0, Sp0, Sp0, Sp0, Sp0, Sp0},                     // opening
    {SpEm8, SpEm8, Sp1pt, SpEm4, SpEm3, SpEm8, Sp0, Sp0, SpEm8, SpEm8, SpEm8},   // closing
    {SpEm8, SpEm8, Sp1pt, SpEm4, SpEm8, SpEm8, Sp0, SpEm8, SpEm8, SpEm8, SpEm8}, // punctuation
    {SpEm8, SpEm8, Sp1pt, SpEm4, SpEm3, SpEm8, Sp0, Sp0, SpEm8, SpEm8, SpEm8},   // inner
    {Sp0, SpEm8, Sp1pt, SpEm4, SpEm3, SpEm8, Sp0, Sp0, SpEm8, Sp0, Sp0},         // letter
    {Sp0, SpEm8, Sp1pt, SpEm4, SpEm3, SpEm8, Sp0, Sp0, SpEm8, Sp0, Sp0},         // digit
    {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                                           // special settings (not space kinds)
};

// The outline lies in a box 120 wide and 80 high, with the tip at {120, 40}, halfway up the right
// side.
const GLYPH_POINT CEqn::m_FactoryRightArrowGlyphTbl[EQ_ARROW_POINTS] = {{40, 33}, {0, 0}, {120, 40}, {0, 80}, {40, 47}};
// The right arrow turned by half a circle: each point is {120 - x, 80 - y} of the one at the same
// index above, so {40, 33} becomes {80, 47}. A change to one shape needs the same change in the
// other.
const GLYPH_POINT CEqn::m_FactoryLeftArrowGlyphTbl[EQ_ARROW_POINTS] = {
    {80, 47}, {120, 80}, {0, 40}, {120, 0}, {80, 33}};
const GLYPH_POINT CEqn::m_FactoryDownArrowGlyphTbl[EQ_ARROW_POINTS] = {{54, 20}, {96, 0}, {48, 76}, {0, 0}, {42, 20}};
const GLYPH_POINT CEqn::m_FactoryUpArrowGlyphTbl[EQ_ARROW_POINTS] = {{42, 56}, {0, 76}, {48, 0}, {96, 76}, {56, 56}};
// The cast is needed because the glyph holds a pointer to points that are not const. The points
// themselves are const, so nothing may write through this pointer.
const GLYPH CEqn::m_FactoryRightArrowGlyph = {5, 33, 120, 80,
                                              const_cast<GLYPH_POINT*>(CEqn::m_FactoryRightArrowGlyphTbl)};
const GLYPH CEqn::m_FactoryLeftArrowGlyph = {5, 33, 120, 80,
                                             const_cast<GLYPH_POINT*>(CEqn::m_FactoryLeftArrowGlyphTbl)};

HUnit CEqn::m_DefaultEqDefineSizeTbl[EQ_SIZE_ENTRIES];
HUnit CEqn::m_DefaultEqDefineSpaceTbl[EQ_SPACE_ENTRIES];
STYLE_TABLE CEqn::m_DefaultEqDefineStyleTbl[EQ_STYLE_ROWS];
// Still all zero once s_defaultsInit has run, unlike the tables around it.
uint8_t CEqn::m_DefaultEqFontTbl[EQ_FONT_SLOTS][EQ_FONT_CELL];
int8_t CEqn::m_DefaultEqRelationTbl[EQ_GAP_ROWS][EQ_GAP_COLUMNS];
GLYPH CEqn::m_DefaultLeftArrowGlyph;
GLYPH_POINT CEqn::m_DefaultLeftArrowGlyphTbl[EQ_ARROW_POINTS];
GLYPH CEqn::m_DefaultRightArrowGlyph;
GLYPH_POINT CEqn::m_DefaultRightArrowGlyphTbl[EQ_ARROW_POINTS];
// These four start from literals, so they are set before any start-up code runs. A reset takes the
// two symbol indices from the m_Factory members instead, so a new factory value must be entered in
// both places.
uint16_t CEqn::m_DefaultSumSymbolIdx = 3;
uint16_t CEqn::m_DefaultIntSymbolIdx = 1;
uint16_t CEqn::m_DefaultUseGlyphVectorAccent = 1;
uint16_t CEqn::m_Default_noUCVariableForWord = 0;

// Overwrites all the user defaults, including any that the preferences replaced. Call it only
// after static initialisation has finished, because the factory font table it copies is defined in
// another source file.
void CEqn::ResetDefaultsToFactory() {
    for (int i = 0; i < EQ_SIZE_ENTRIES; ++i) m_DefaultEqDefineSizeTbl[i] = m_FactoryEqDefineSizeTbl[i];
    for (int i = 0; i < EQ_SPACE_ENTRIES; ++i) m_DefaultEqDefineSpaceTbl[i] = m_FactoryEqDefineSpaceTbl[i];
    std::memcpy(m_DefaultEqDefineStyleTbl, m_FactoryEqDefineStyleTbl, sizeof m_DefaultEqDefineStyleTbl);
    std::memcpy(m_DefaultEqFontTbl, m_FactoryEqFontTbl, sizeof m_DefaultEqFontTbl);
    std::memcpy(m_DefaultEqRelationTbl, m_FactoryEqRelationTbl, sizeof m_DefaultEqRelationTbl);
    m_DefaultLeftArrowGlyph = m_FactoryLeftArrowGlyph;
    // The structure copy above also copied the pointer to the const factory points. Without this
    // line, a change made through the default glyph would write into the factory table.
    m_DefaultLeftArrowGlyph.m_Points = m_DefaultLeftArrowGlyphTbl;
    std::memcpy(m_DefaultLeftArrowGlyphTbl, m_FactoryLeftArrowGlyphTbl, sizeof m_DefaultLeftArrowGlyphTbl);
    m_DefaultRightArrowGlyph = m_FactoryRightArrowGlyph;
    m_DefaultRightArrowGlyph.m_Points = m_DefaultRightArrowGlyphTbl;
    std::memcpy(m_DefaultRightArrowGlyphTbl, m_FactoryRightArrowGlyphTbl, sizeof m_DefaultRightArrowGlyphTbl);
    m_DefaultSumSymbolIdx = m_FactorySumSymbolIdx;
    m_DefaultIntSymbolIdx = m_FactoryIntSymbolIdx;
    // These two have no factory member here, so the literals must match the initial values given
    // at the definitions above.
    m_DefaultUseGlyphVectorAccent = 1;
    m_Default_noUCVariableForWord = 0;
}

namespace {
// The user defaults start as the factory values; the preferences may replace
// them at start.  (The factory font table lives with the symbol tables, which
// may be initialised later, so fonts are copied on first use instead.)
struct DefaultsInit {
    // Does the work of ResetDefaultsToFactory except for the fonts and the four scalar settings.
    // s_defaultsInit must stay below the factory and default tables: objects in one source file
    // are initialised in order of definition, and an earlier copy could read tables not yet
    // filled. A new default table needs a copy both here and in the reset.
    DefaultsInit() {
        for (int i = 0; i < EQ_SIZE_ENTRIES; ++i) CEqn::m_DefaultEqDefineSizeTbl[i] = CEqn::m_FactoryEqDefineSizeTbl[i];
        for (int i = 0; i < EQ_SPACE_ENTRIES; ++i)
            CEqn::m_DefaultEqDefineSpaceTbl[i] = CEqn::m_FactoryEqDefineSpaceTbl[i];
        std::memcpy(CEqn::m_DefaultEqDefineStyleTbl, CEqn::m_FactoryEqDefineStyleTbl,
                    sizeof CEqn::m_DefaultEqDefineStyleTbl);
        std::memcpy(CEqn::m_DefaultEqRelationTbl, CEqn::m_FactoryEqRelationTbl, sizeof CEqn::m_DefaultEqRelationTbl);
        CEqn::m_DefaultLeftArrowGlyph = CEqn::m_FactoryLeftArrowGlyph;
        // As in the reset, the default glyph must point at its own points, not at the factory
        // ones.
        CEqn::m_DefaultLeftArrowGlyph.m_Points = CEqn::m_DefaultLeftArrowGlyphTbl;
        std::memcpy(CEqn::m_DefaultLeftArrowGlyphTbl, CEqn::m_FactoryLeftArrowGlyphTbl,
                    sizeof CEqn::m_DefaultLeftArrowGlyphTbl);
        CEqn::m_DefaultRightArrowGlyph = CEqn::m_FactoryRightArrowGlyph;
        CEqn::m_DefaultRightArrowGlyph.m_Points = CEqn::m_DefaultRightArrowGlyphTbl;
        std::memcpy(CEqn::m_DefaultRightArrowGlyphTbl, CEqn::m_FactoryRightArrowGlyphTbl,
                    sizeof CEqn::m_DefaultRightArrowGlyphTbl);
    }
} s_defaultsInit;
} // namespace

// Rewrites the table in place, so tbl must have EQ_STYLE_ROWS rows. Nothing in the rows tells
// which order they are in: convert a table once before saving, and convert it back if it stays in
// use.
void ConvertToOldStyleTableOrderForSaving(STYLE_TABLE* tbl) {
    if (!tbl) return;
    STYLE_TABLE t[EQ_STYLE_ROWS];
    // Source and target rows overlap, so the moves read from a copy; otherwise a row could be
    // overwritten before it was read.
    std::memcpy(t, tbl, sizeof t);
    for (int g = 0; g < EQSTYLE_GROUPS; ++g) {
        for (int i = 0; i < EQSTYLE_OLD_GROUP_SIZE; ++i)
            tbl[g * EQSTYLE_OLD_GROUP_SIZE + i] = t[g * EQSTYLE_GROUP_SIZE + i];
        // The operator row leaves its group and joins a separate run, one row per group in group
        // order.
        tbl[EQSTYLE_OLD_OPERATOR_ROW + g] = t[g * EQSTYLE_GROUP_SIZE + EQSTYLE_OPERATOR];
    }
}

// Undoes the function above by swapping its source and target indices, so a change to either
// layout must be made in both. It expects rows in the stored order, and null is ignored.
void ConvertToNewStyleTableOrderAfterReading(STYLE_TABLE* tbl) {
    if (!tbl) return;
    STYLE_TABLE s[EQ_STYLE_ROWS];
    // The groups spread apart here, so writing one directly could destroy stored rows that a later
    // group still needs.
    std::memcpy(s, tbl, sizeof s);
    for (int g = 0; g < EQSTYLE_GROUPS; ++g) {
        for (int i = 0; i < EQSTYLE_OLD_GROUP_SIZE; ++i)
            tbl[g * EQSTYLE_GROUP_SIZE + i] = s[g * EQSTYLE_OLD_GROUP_SIZE + i];
        tbl[g * EQSTYLE_GROUP_SIZE + EQSTYLE_OPERATOR] = s[EQSTYLE_OLD_OPERATOR_ROW + g];
    }
}

// Changes the first matching name in place, turning "VariableB" into "VariableF". The length byte
// stays right because one letter replaces another. A name such as "VariableE" is left alone.
void CEqn::FIX_VARF_FONT_NAME(uint8_t* name, short) {
    if (!name) return;
    static const char* const kNames[] = {"VariableA", "VariableB", "VariableC", "VariableD"};
    std::string_view text(reinterpret_cast<const char*>(name + 1), name[0]);
    // Most names hold none of them: one search for what they share tells.
    if (text.size() < 9 || text.find("Variable") == std::string_view::npos) return;
    // The order of this list decides, not the position in the text: if a name held both
    // "VariableB" and "VariableA", the A would be changed even if it came second.
    for (const char* k : kNames) {
        size_t at = text.find(k);
        if (at != std::string_view::npos) {
            // Skips the length byte, then the match offset, then the eight letters of "Variable".
            // For a match at offset 0 this is name[9], the final letter.
            name[1 + at + 8] = 'F';
            return;
        }
    }
}

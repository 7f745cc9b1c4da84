#pragma once
// Numberings of the equation model beyond the shared kinds of
// foundation/EquationKinds.h (node kinds, size levels, styles, template kinds,
// stretchy shapes, space kinds): flags, sub-kinds of characters, boxes and
// accents, and the small records that sit inside nodes and equations.  QNF
// text uses these numbers as they are, so none of them may change.
#include <cstdint>

#include "foundation/EquationKinds.h"
#include "model/SpacingEntries.h"

class CEq;

// ---- flag word (CEq::m_Flags) ----
enum : uint32_t {
    EQF_MATH_TYPE = 0x1,
    EQF_SIZE = 0x2,
    EQF_STYLE = 0x4,
    EQF_RELATION = 0x8,
    EQF_FONT = 0x10,
    EQF_POINT = 0x20,
    EQF_FACE = 0x40,
    EQF_COLOR = 0x80,
    EQF_ADDED = 0x100,
    EQF_CALCED = 0x200,
    EQF_RECALC = 0x400,
    EQF_DRAWN = 0x800,
    EQF_ATTR12 = 0x1000,
    EQF_OTF_FULLNAME = 0x20000,
    EQF_MIN_ASCENT = 0x40000,
    EQF_MIN_DESCENT = 0x80000,
    EQF_UNDERLINE_LINE = 0x100000,
    EQF_UNDERLINE_FULL = 0x200000,
    EQF_BKCOLOR = 0x400000,
    EQF_NEEDS_LAYOUT = EQF_ADDED | EQF_RECALC, // 0x500, the state of a new node
    EQF_LAYOUT_STATE = 0x700,
    EQF_ATTRIBUTE_MASK = 0x3010FE // the bits that travel with copied attributes
};

// ---- character kinds (m_SubType of a character) ----
typedef uint32_t EQCHAR;
enum : uint32_t { EQCHAR_ENGLISH = 0, EQCHAR_TWOBYTE = 1, EQCHAR_SYMBOL = 2 };

// ---- slot roles of boxes (m_SubType of a box) ----
typedef uint32_t EQBOX;
enum : uint32_t { EQBOX_NORMAL = 0, EQBOX_SUB = 1, EQBOX_SUPER = 2, EQBOX_OPERATOR = 4 };

// ---- accent positions (m_SubType of an accent) ----
typedef uint32_t EQACCENT;
enum : uint32_t { EQACCENT_LEFT = 0, EQACCENT_RIGHT = 1, EQACCENT_UPPER = 2, EQACCENT_LOWER = 3, EQACCENT_THROUGH = 4 };
typedef uint32_t ACCENT; // accent kinds 0-29
enum : uint32_t { ACCENT_COUNT = 30 };

// ---- integral kinds (m_SubType of an integral) ----
typedef uint32_t EQINTEGRAL;
enum : uint32_t { EQINT_INTEGRAL = 0, EQINT_OINTEGRAL = 1, EQINT_OINT_ARROWL = 2, EQINT_OINT_ARROWR = 3 };

// ---- alignments ----
typedef uint32_t EQALIGN_H;
typedef uint32_t EQALIGN_V;
enum : uint32_t {
    EQALIGN_LEFT = 0,
    EQALIGN_CENTER = 1,
    EQALIGN_RIGHT = 2,
    EQALIGN_EQUAL = 3,
    EQALIGN_RELATION = 4,
    EQALIGN_PERIOD = 5,
    EQALIGN_COMMA = 6
};

typedef int32_t BOX_STYLE;    // style of the frame of template 57 (0-36)
typedef uint32_t MATH_STRUCT; // value of a horizontal strut

// ---- per-kind records ----

// The accents of a character: the first accent at each position (further
// accents of one position follow through m_Next/m_Prev) and the chain of all
// accents in the order they were added (m_First, then m_NextAccent).
struct ACCENT_INFO {
    CEq* m_Left;
    CEq* m_Right;
    CEq* m_Upper;
    CEq* m_Lower;
    CEq* m_Through;
    CEq* m_First;
};

// One partition line of a matrix, drawn after a row (column) from cell
// m_From to cell m_To; m_Line is a stretchy shape owned by the matrix.
struct MATRIX_LINE {
    int16_t m_From;
    int16_t m_To;
    CEq* m_Line;
};

enum : int { EQ_MATRIX_MAX = 32 };

struct MATRIX_INFO {
    int16_t m_Rows;
    int16_t m_Columns;
    uint32_t m_AlignV;
    uint32_t m_AlignH;
    uint8_t m_EqualWidth;
    uint8_t m_Option2;
    MATRIX_LINE m_RowLine[EQ_MATRIX_MAX];
    MATRIX_LINE m_ColLine[EQ_MATRIX_MAX];
};

// A point of an arrow head polygon.
struct GLYPH_POINT {
    int32_t x;
    int32_t y;
};

enum : int { EQ_ARROW_POINTS = 5 };

// An arrow head drawn as a polygon in a box of m_Width x m_Height.
struct GLYPH {
    uint16_t m_PointCount; // 0: no custom arrow head
    uint16_t m_Ratio;
    int32_t m_Width;
    int32_t m_Height;
    GLYPH_POINT* m_Points; // m_PointCount points
};

// One row of a style table: a length-prefixed font name of up to 63
// characters in 64 bytes, a face and 14 spare bytes (80 bytes in all).
struct STYLE_TABLE {
    uint8_t m_FontName[64];
    int16_t m_Face;
    uint8_t m_Reserved[14];
};
static_assert(sizeof(STYLE_TABLE) == 80, "a style row is 80 bytes");

// One row of the symbol tables: stable identifier (what QNF stores), name,
// font-table row, class and glyph code.
struct EQSYMBOL {
    uint32_t id;
    const char* name;
    uint16_t font;
    uint16_t cls;
    uint16_t glyph;
    uint16_t pad;
};

enum : unsigned {
    EQ_SYMBOL_COUNT = 716,
    EQ_SUM_SYMBOL_COUNT = 6,
    EQ_INT_SYMBOL_COUNT = 9,
    EQ_LARGEOP_SYMBOL_COUNT = 15
};

// Table sizes of an equation's settings.
enum : int {
    EQ_STYLE_ROWS = 36,
    EQ_SIZE_ENTRIES = 11,
    EQ_SPACE_ENTRIES = 145,
    EQ_GAP_ROWS = 12,
    EQ_GAP_COLUMNS = 11,
    EQ_FONT_SLOTS = 16,
    EQ_FONT_CELL = 64
};
static_assert(static_cast<int>(kSpacingEntryCount) == static_cast<int>(EQ_SPACE_ENTRIES), "one name per spacing entry");

// The colour identifiers of nodes.
typedef uint32_t EQCOLOR;

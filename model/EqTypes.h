#pragma once
// Numberings shared by the whole equation model: node kinds, flags, size
// levels, styles, template kinds, stretchy shapes, space kinds, and the small
// records that sit inside nodes and equations.  QNF text uses these numbers as
// they are, so none of them may change.
#include <cstdint>

class CEq;

// ---- node kinds (CEq::m_Type) ----
typedef uint32_t EQTYPE;
enum : uint32_t {
  EQ_NONE = 0,
  EQ_BOX = 1,
  EQ_MULTIBOX = 2,
  EQ_ROWBOX = 3,
  EQ_TEMPLATE = 4,
  EQ_CHAR = 5,
  EQ_ACCENT = 6,
  EQ_VARIABLE = 7,
  EQ_LARGE_SYMBOL = 8,
  EQ_WIDE_SYMBOL = 9,
  EQ_INTEGRAL = 10,
  EQ_MATHSTRUCT = 11,
  EQ_VPHANTOM = 12,
  EQ_HPHANTOM = 13,
  EQ_ALIGN = 14,
  EQ_TAB = 15,
  EQ_SPACE = 16,
  EQ_HFILL = 17,
  EQ_MATHSTRUCT_ASCENT = 18,
  EQ_MATHSTRUCT_DESCENT = 19,
  EQ_MATHSTRUCT_H = 20,
  EQ_TYPE_COUNT = 21
};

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
  EQF_NEEDS_LAYOUT = EQF_ADDED | EQF_RECALC,   // 0x500, the state of a new node
  EQF_LAYOUT_STATE = 0x700,
  EQF_ATTRIBUTE_MASK = 0x3010FE                // the bits that travel with copied attributes
};

// ---- size levels (CEq::m_Size) ----
typedef uint32_t EQSIZE;
enum : uint32_t {
  EQSIZE_FULL = 0,
  EQSIZE_SUB = 1,
  EQSIZE_SUBSUB = 2,
  EQSIZE_SYMBOL = 3,
  EQSIZE_SUBSYMBOL = 4,
  EQSIZE_USER1 = 5,
  EQSIZE_USER2 = 6,
  EQSIZE_USER3 = 7,
  EQSIZE_INTEGRAL = 8,
  EQSIZE_SUBINTEGRAL = 9,
  EQSIZE_SUBSUBSUB = 10,
  EQSIZE_COUNT = 11
};

// ---- styles (CEq::m_Style) ----
typedef uint32_t EQSTYLE;
enum : uint32_t {
  EQSTYLE_MATH = 0,
  EQSTYLE_FUNCTION = 1,
  EQSTYLE_VARIABLE = 2,
  EQSTYLE_LGREEK = 3,
  EQSTYLE_UGREEK = 4,
  EQSTYLE_VECTOR = 5,
  EQSTYLE_NUMBER = 6,
  EQSTYLE_TEXT = 7,
  EQSTYLE_USER1 = 8,
  EQSTYLE_USER2 = 9,
  EQSTYLE_OPERATOR = 10,
  EQSTYLE_BLACKBOARD = 33,
  EQSTYLE_CALLIGRAPHIC = 34,
  EQSTYLE_FRAKTUR = 35,
  EQSTYLE_SANSSERIF = 36,
  EQSTYLE_MONOSPACE = 37,
  EQSTYLE_COUNT = 38
};

// ---- character kinds (m_SubType of a character) ----
typedef uint32_t EQCHAR;
enum : uint32_t { EQCHAR_ENGLISH = 0, EQCHAR_TWOBYTE = 1, EQCHAR_SYMBOL = 2 };

// ---- slot roles of boxes (m_SubType of a box) ----
typedef uint32_t EQBOX;
enum : uint32_t { EQBOX_NORMAL = 0, EQBOX_SUB = 1, EQBOX_SUPER = 2, EQBOX_OPERATOR = 4 };

// ---- accent positions (m_SubType of an accent) ----
typedef uint32_t EQACCENT;
enum : uint32_t {
  EQACCENT_LEFT = 0,
  EQACCENT_RIGHT = 1,
  EQACCENT_UPPER = 2,
  EQACCENT_LOWER = 3,
  EQACCENT_THROUGH = 4
};
typedef uint32_t ACCENT;   // accent kinds 0-29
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

typedef int32_t BOX_STYLE;     // style of the frame of template 57 (0-36)
typedef uint32_t MATH_STRUCT;  // value of a horizontal strut

// ---- template kinds (m_SubType of a template) ----
typedef uint32_t EQTEMP;
enum : uint32_t {
  EQTEMP_LEFT_RIGHT = 0,
  EQTEMP_LEFT = 1,
  EQTEMP_RIGHT = 2,
  EQTEMP_UPPER_HORIZONTAL = 3,
  EQTEMP_LOWER_HORIZONTAL = 4,
  EQTEMP_MID = 5,
  EQTEMP_VERTICAL_FRACTION = 6,
  EQTEMP_SCRIPT_VERTICAL_FRACTION = 7,
  EQTEMP_DIAGONAL_FRACTION = 8,
  EQTEMP_SCRIPT_DIAGONAL_FRACTION = 9,
  EQTEMP_SLASH_FRACTION = 10,
  EQTEMP_SQRT = 11,
  EQTEMP_ROOT_OF = 12,
  EQTEMP_DIVISION = 13,
  EQTEMP_DIVISION_QUOTIENT = 14,
  EQTEMP_SUB_SUPER = 15,
  EQTEMP_SUB = 16,
  EQTEMP_SUPER = 17,
  EQTEMP_LSUB_LSUPER = 18,
  EQTEMP_LSUB = 19,
  EQTEMP_LSUPER = 20,
  EQTEMP_UNDER_OVER_SCRIPT = 21,
  EQTEMP_UNDER_SCRIPT = 22,
  EQTEMP_OVER_SCRIPT = 23,
  EQTEMP_OP_SUB_SUPER = 24,
  EQTEMP_OP_SUB = 25,
  EQTEMP_OP_SUPER = 26,
  EQTEMP_OP_UNDER_OVER = 27,
  EQTEMP_OP_UNDER = 28,
  EQTEMP_OP_OVER = 29,
  EQTEMP_INT_BOX = 30,
  EQTEMP_INT_SUB_BOX = 31,
  EQTEMP_INT_SUB_SUPER_BOX = 32,
  EQTEMP_INT_UNDER_BOX = 33,
  EQTEMP_INT_UNDER_OVER_BOX = 34,
  EQTEMP_OP_BOX = 35,
  EQTEMP_OP_SUB_BOX = 36,
  EQTEMP_OP_SUB_SUPER_BOX = 37,
  EQTEMP_OP_UNDER_BOX = 38,
  EQTEMP_OP_UNDER_OVER_BOX = 39,
  EQTEMP_LONGARROW_UNDER_OVER = 40,
  EQTEMP_LONGARROW_UNDER = 41,
  EQTEMP_LONGARROW_OVER = 42,
  EQTEMP_UNDERARROW = 43,
  EQTEMP_OVERARROW = 44,
  EQTEMP_UNDER = 45,
  EQTEMP_OVER = 46,
  EQTEMP_MATRIX = 47,
  EQTEMP_LEFT_ACCENT = 48,
  EQTEMP_UPPER_ACCENT = 49,
  EQTEMP_RIGHT_ACCENT = 50,
  EQTEMP_MULTILINE = 51,
  EQTEMP_BUILDREL = 52,
  EQTEMP_WIDE = 53,
  EQTEMP_RDIVISION = 54,
  EQTEMP_RDIVISION_QUOTIENT = 55,
  EQTEMP_NEGATE = 56,
  EQTEMP_BOX = 57,
  EQTEMP_SLOT_FULL = 58,
  EQTEMP_SLOT_SYMBOL = 59,
  EQTEMP_ANGLE_DIVISION = 60,
  EQTEMP_RSQRT = 61,
  EQTEMP_RROOT_OF = 62,
  EQTEMP_CENTERARROW = 63,
  EQTEMP_COUNT = 64
};

// ---- stretchy shapes (m_SubType of a stretchy shape) ----
typedef uint32_t EQVARIABLE;
enum : uint32_t {
  EQV_SQRT = 0,
  EQV_INTEGRAL = 1,
  EQV_OINTEGRAL = 2,
  EQV_LPAREN = 3,
  EQV_RPAREN = 4,
  EQV_LBRACKET = 5,
  EQV_RBRACKET = 6,
  EQV_LBRACE = 7,
  EQV_RBRACE = 8,
  EQV_LANGLE = 9,
  EQV_RANGLE = 10,
  EQV_LFLOOR = 11,
  EQV_RFLOOR = 12,
  EQV_LCEIL = 13,
  EQV_RCEIL = 14,
  EQV_OVERBRACE = 15,
  EQV_UNDERBRACE = 16,
  EQV_OVERBRACKET = 17,
  EQV_UNDERBRACKET = 18,
  EQV_OVERPAREN = 19,
  EQV_UNDERPAREN = 20,
  EQV_SLASH = 21,
  EQV_VLINE = 22,
  EQV_HLINE = 23,
  EQV_VDOUBLE_LINE = 24,
  EQV_HDOUBLE_LINE = 25,
  EQV_UPARROW = 26,
  EQV_DOWNARROW = 27,
  EQV_UPDOWNARROW = 28,
  EQV_LEFTARROW = 29,
  EQV_RIGHTARROW = 30,
  EQV_LEFTRIGHTARROW = 31,
  EQV_DIVISION = 32,
  EQV_LBBRACKET = 33,
  EQV_RBBRACKET = 34,
  EQV_RDIVISION = 35,
  EQV_BACKSLASH = 36,
  EQV_CROSS = 37,
  EQV_BOX = 38,
  EQV_LOPENBRACKET = 39,
  EQV_ROPENBRACKET = 40,
  EQV_OVERTILDE = 41,
  EQV_OVERHAT = 42,
  EQV_OINT_ARROWL = 43,
  EQV_OINT_ARROWR = 44,
  EQV_ANGLE_DIVISION = 55,
  EQV_ANGLE_DIVISION_VARIABLE = 56,
  EQV_VTRIPLE_LINE = 57,
  EQV_HTRIPLE_LINE = 58,
  EQV_RSQRT = 62,
  EQV_UNKNOWN = 95,
  EQV_COUNT = 96,          // kinds that have a writer (0-95)
  EQV_READABLE_COUNT = 96  // kinds that have a reader (0-95)
};

// ---- space kinds (m_SubType of a space) ----
enum : uint32_t {
  EQSPACE_ZERO = 0,
  EQSPACE_CHARACTER = 5,
  EQSPACE_USER = 27,
  EQSPACE_COUNT = 42
};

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
  uint16_t m_PointCount;   // 0: no custom arrow head
  uint16_t m_Ratio;
  int32_t m_Width;
  int32_t m_Height;
  GLYPH_POINT* m_Points;   // m_PointCount points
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

// The colour identifiers of nodes.
typedef uint32_t EQCOLOR;

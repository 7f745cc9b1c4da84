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
    // Layout state of a plain vertical bar: the pairing of its row's bars
    // left it without a partner when its row was last laid out (or marked).
    EQF_BAR_LONE = 0x2000,
    EQF_OTF_FULLNAME = 0x20000,
    EQF_MIN_ASCENT = 0x40000,
    EQF_MIN_DESCENT = 0x80000,
    EQF_UNDERLINE_LINE = 0x100000,
    EQF_UNDERLINE_FULL = 0x200000,
    EQF_BKCOLOR = 0x400000,
    EQF_NEEDS_LAYOUT = EQF_ADDED | EQF_RECALC, // 0x500, the state of a new node
    EQF_LAYOUT_STATE = 0x2700,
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
// ---- accent kinds (m_Accent of an accent), named for the symbol that draws them ----
typedef uint32_t ACCENT;
enum : uint32_t {
    ACCENT_NOT = 0,    // struck through with a slash
    ACCENT_MIDBAR = 1, // a filled bar
    ACCENT_BAR = 2,
    ACCENT_VEC = 3, // right arrow
    ACCENT_TILDE = 4,
    ACCENT_PRIME = 5,
    ACCENT_DOUBLE_PRIME = 6,
    ACCENT_TRIPLE_PRIME = 7,
    ACCENT_DOT = 8,
    ACCENT_DDOT = 9,
    ACCENT_DDDOT = 10,
    ACCENT_CHECK = 11,
    ACCENT_HAT = 12,
    ACCENT_BREVE = 13,
    ACCENT_ACUTE = 14,
    ACCENT_GRAVE = 15,
    ACCENT_BPRIME = 16, // reversed prime
    ACCENT_BACKSLASH = 17,
    ACCENT_CROSS = 18,
    ACCENT_DOUBLE_ACUTE = 19,
    ACCENT_CIRCDOT = 20,
    ACCENT_DEGREE = 21,
    ACCENT_DOUBLE_BAR = 22, // two horizontal bars, drawn
    ACCENT_MID = 23,        // a filled vertical bar
    ACCENT_PARALLEL = 24,   // two vertical bars, drawn
    ACCENT_FROWN = 25,
    ACCENT_LRVEC = 26, // left-right arrow
    ACCENT_LVEC = 27,  // left arrow
    ACCENT_RHARPOON_UP = 28,
    ACCENT_LHARPOON_UP = 29,
    ACCENT_COUNT = 30
};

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

// ---- fence alignment of the fence templates 0, 1, 2 and 5 (m_TempAlign) ----
typedef uint32_t EQALIGN_FENCE;
enum : int {
    EQALIGN_FENCE_AXIS = 0,          // content height plus gaps, centred on the font's axis
    EQALIGN_FENCE_COVER = 1,         // from the content's top to its ink bottom
    EQALIGN_FENCE_BOTH_AXIS = 2,     // as 1, fence and content both centred on the axis
    EQALIGN_FENCE_STEPPED = 3,       // centred on the content, height in whole steps
    EQALIGN_FENCE_STEPPED_MINUS = 4, // as 3, centred on the minus sign's middle
    EQALIGN_FENCE_FONT_SIZE = 5,     // height from the font size alone
    EQALIGN_FENCE_COUNT = 6
};

// ---- alignment of fractions, roots, divisions, braces, arrows and framed boxes (m_TempAlign) ----
typedef uint32_t EQALIGN_TEMPLATE;
enum : int {
    EQALIGN_TEMPLATE_BASELINE = 0, // on the content's first baseline
    EQALIGN_TEMPLATE_CENTRE = 1,   // centred on the font's centre line
    EQALIGN_TEMPLATE_BOTTOM = 2    // on the content's bottom line
};

// ---- alignment of integrals and large operators (m_TempAlign) ----
typedef uint32_t EQALIGN_LARGEOP;
enum : int { EQALIGN_LARGEOP_BASELINE = 0, EQALIGN_LARGEOP_AXIS = 1 /* main box centred on the math axis */ };

// ---- script position mode of the script templates 15-20 (low byte of m_TempAlign) ----
enum : int {
    EQSCRIPT_POS_AUTO = 0,
    EQSCRIPT_POS_BASELINE = 1,
    EQSCRIPT_POS_INK = 2,
    EQSCRIPT_POS_EDGE = 3,
    EQSCRIPT_POS_EDGE_CENTRE = 4,
    EQSCRIPT_POS_SHIFTED = 5 // shifted by the template's parameter
};

// ---- horizontal strut modes (m_Code of a node of kind EQ_MATHSTRUCT_H) ----
// 3-5 are as high as the size, 6-8 half of it; the character after a strut
// is widened to it and placed by the mode.
enum : uint32_t {
    MATHSTRUCT_H_CENTRE = 3,
    MATHSTRUCT_H_LEFT = 4,
    MATHSTRUCT_H_RIGHT = 5,
    MATHSTRUCT_H_HALF_CENTRE = 6,
    MATHSTRUCT_H_HALF_LEFT = 7,
    MATHSTRUCT_H_HALF_RIGHT = 8
};

// ---- baseline of a top-level multi-line box (the number in spacing entry kLineBaselineMode) ----
// Other values put it on the middle line (odd counts) or the font's centre.
enum : int {
    EQLINES_BASELINE_FIRST = 1, // the first line's baseline
    EQLINES_BASELINE_LAST = 3,  // the last line's baseline
    EQLINES_BASELINE_INK_BOTTOM = 4,
    EQLINES_BASELINE_INK_TOP = 5,
    EQLINES_BASELINE_INK_SHARE = 6 // the baseline share of the ink's height
};

// ---- alignment marks (m_SubType of a node of kind EQ_ALIGN) ----
enum : uint32_t { EQALIGNMARK_AMP = 0 /* & */, EQALIGNMARK_BACKSLASH_AMP = 1 /* \& */ };

// ---- frame styles of template 57 (m_ShapeStyle of its shape-38 frame) ----
typedef int32_t BOX_STYLE;
enum : int32_t {
    BOXSTYLE_RECT = 0,
    BOXSTYLE_TOP_LEFT = 1, // the sides named are drawn
    BOXSTYLE_TOP_RIGHT = 2,
    BOXSTYLE_LEFT_BOTTOM = 3,
    BOXSTYLE_RIGHT_BOTTOM = 4,
    BOXSTYLE_TOP_BOTTOM = 5,
    BOXSTYLE_LEFT_RIGHT = 6,
    BOXSTYLE_CIRCLE = 7, // as wide as high
    BOXSTYLE_ELLIPSE = 8,
    BOXSTYLE_ROUND_ENDS = 9,
    BOXSTYLE_ROUNDED = 10,
    BOXSTYLE_CONCAVE = 11,
    BOXSTYLE_BEVELLED = 12,
    BOXSTYLE_NOTCHED = 13,
    BOXSTYLE_TWO_STEP = 14,
    BOXSTYLE_CORNER_LOOPS = 15,
    BOXSTYLE_EQUILATERAL_UP = 16,
    BOXSTYLE_EQUILATERAL_RIGHT = 17,
    BOXSTYLE_TRIANGLE_UP = 18,         // as wide as the content
    BOXSTYLE_RIGHT_TRIANGLE_LEFT = 19, // right angle at the bottom left
    BOXSTYLE_EQUILATERAL_DOWN = 20,
    BOXSTYLE_EQUILATERAL_LEFT = 21,
    BOXSTYLE_TRIANGLE_DOWN = 22,
    BOXSTYLE_RIGHT_TRIANGLE_RIGHT = 23, // right angle at the bottom right
    BOXSTYLE_DIAMOND = 24,
    BOXSTYLE_PARALLELOGRAM_RIGHT = 25,
    BOXSTYLE_TRAPEZOID_UP = 26, // short side on top
    BOXSTYLE_PARALLELOGRAM_LEFT = 27,
    BOXSTYLE_TRAPEZOID_DOWN = 28,
    BOXSTYLE_PENTAGON = 29,
    BOXSTYLE_HEXAGON = 30,
    BOXSTYLE_LONG_HEXAGON = 31,
    BOXSTYLE_TAG_RIGHT = 32,
    BOXSTYLE_NOTCHED_ENDS = 33,
    BOXSTYLE_TAG_LEFT = 34,
    BOXSTYLE_OCTAGON = 35,
    BOXSTYLE_STAR = 36,
    BOXSTYLE_COUNT = 37
};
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

// The partition lines of one direction of a matrix: EQ_MATRIX_MAX records,
// indexed by the row (column) they follow.  Nearly every matrix has none, so
// the records live in a block made at the first write, only as long as the
// highest record written needs; every record past it reads as no line
// (0, 0, null).  Copying copies the records (the line nodes they point to
// are the owner's to copy or free).
class MatrixLines {
public:
    MatrixLines() = default;
    MatrixLines(const MatrixLines& other) { *this = other; }
    MatrixLines& operator=(const MatrixLines& other);
    ~MatrixLines() { Clear(); }

    const MATRIX_LINE& operator[](int i) const {
        return m_Block && unsigned(i) < m_Block->room ? m_Block->items()[i] : kNoLine;
    }
    // The records made so far, for walks that look at every line.
    const MATRIX_LINE* begin() const { return m_Block ? m_Block->items() : nullptr; }
    const MATRIX_LINE* end() const { return m_Block ? m_Block->items() + m_Block->room : nullptr; }
    // Record i (0 <= i < EQ_MATRIX_MAX) to write, the block made or grown.
    MATRIX_LINE& Edit(int i);
    // All EQ_MATRIX_MAX records to write.
    MATRIX_LINE* EditAll() { return &Edit(EQ_MATRIX_MAX - 1) - (EQ_MATRIX_MAX - 1); }
    bool Made() const { return m_Block != nullptr; }
    // Forgets every record (the line nodes are the caller's).
    void Clear();
    // Trades the records of two tables.
    void Swap(MatrixLines& other) {
        Block* b = m_Block;
        m_Block = other.m_Block;
        other.m_Block = b;
    }

private:
    struct Block {
        uint32_t room;
        uint32_t pad[3];
        MATRIX_LINE* items() { return reinterpret_cast<MATRIX_LINE*>(this + 1); }
    };
    static const MATRIX_LINE kNoLine;
    Block* m_Block = nullptr;
};

struct MATRIX_INFO {
    int16_t m_Rows = 0;
    int16_t m_Columns = 0;
    uint32_t m_AlignV = 0;
    uint32_t m_AlignH = 0;
    uint8_t m_EqualWidth = 0;
    uint8_t m_Option2 = 0;
    MatrixLines m_RowLine;
    MatrixLines m_ColLine;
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
// The style table's order in older QNF: three groups of ten rows, then the
// operator row of each group at 30, 31 and 32.  Reading converts it to groups
// of EQSTYLE_GROUP_SIZE rows with the operator row last in each group.
enum : int { EQSTYLE_OLD_GROUP_SIZE = 10, EQSTYLE_OLD_OPERATOR_ROW = 30, EQSTYLE_GROUPS = 3 };

// Bytes of the gap table read as one run of 132 bytes: byte 11 a + b is the
// space kind between left class a and right class b; row 11 holds settings.
enum : int {
    EQGAP_FUNCTION_SPACE = 121,   // least space kind beside a function name
    EQGAP_FUNCTION_LETTERS = 122, // space kind between two letters in function style
    EQGAP_NO_SPACE_LEVEL0 = 123,  // 123-130: 1 = no automatic space after a node of level 0-7
    EQGAP_LAST_FLAGGED_LEVEL = 7, // levels above 7 have no flag
    EQGAP_OPTIONS = 131           // option bits below
};
enum : int {
    EQGAP_OPT_SCRIPT_FUNCTIONS = 0x4, // function names at script levels take the ordinary value
    EQGAP_OPT_DIGIT_COMMA = 0x8       // no space between a digit and a comma
};
static_assert(static_cast<int>(kSpacingEntryCount) == static_cast<int>(EQ_SPACE_ENTRIES), "one name per spacing entry");

// The colour identifiers of nodes.
typedef uint32_t EQCOLOR;

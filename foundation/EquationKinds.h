#pragma once
// The numberings of an equation that every library shares, the conversion
// engine included: node kinds, size levels, styles, template kinds, stretchy
// shapes and space kinds.  QNF text stores these numbers as they are, so none
// of them may change; code names a kind by its constant, never by its number.
//
// Header only, standard types only: the conversion engine reads it without
// linking the equation model.  The constants are plain ints, so that they
// compare without sign changes both with the model's uint32_t fields and with
// the int kinds of the conversion engine.
#include <cstddef>
#include <cstdint>

// ---- node kinds (CEq::m_Type; the QNF command in the comment) ----
typedef uint32_t EQTYPE;
enum : int {
    EQ_NONE = 0,
    EQ_BOX = 1,                 // \B
    EQ_MULTIBOX = 2,            // \M
    EQ_ROWBOX = 3,              // \R  one column of a matrix
    EQ_TEMPLATE = 4,            // \T
    EQ_CHAR = 5,                // \C \W \S \u
    EQ_ACCENT = 6,              // \A
    EQ_VARIABLE = 7,            // \V  stretchy shape
    EQ_LARGE_SYMBOL = 8,        // \L
    EQ_WIDE_SYMBOL = 9,         // \VS
    EQ_INTEGRAL = 10,           // \I
    EQ_MATHSTRUCT = 11,         // \MS
    EQ_VPHANTOM = 12,           // \VP
    EQ_HPHANTOM = 13,           // \HP
    EQ_ALIGN = 14,              // &
    EQ_TAB = 15,                // #
    EQ_SPACE = 16,              // \SP
    EQ_HFILL = 17,              // \HF
    EQ_MATHSTRUCT_ASCENT = 18,  // \MSA
    EQ_MATHSTRUCT_DESCENT = 19, // \MSD
    EQ_MATHSTRUCT_H = 20,       // \MSH
    EQ_TYPE_COUNT = 21
};

// ---- size levels (CEq::m_Size) ----
typedef uint32_t EQSIZE;
enum : int {
    EQSIZE_FULL = 0,
    EQSIZE_SUB = 1,
    EQSIZE_SUBSUB = 2,
    EQSIZE_SYMBOL = 3,
    EQSIZE_SUBSYMBOL = 4,
    EQSIZE_USER1 = 5,
    EQSIZE_USER2 = 6,
    EQSIZE_USER3 = 7,
    EQSIZE_INTEGRAL = 8,    // sized by the symbol entry of the size table
    EQSIZE_SUBINTEGRAL = 9, // sized by the script-of-symbol entry
    EQSIZE_SUBSUBSUB = 10,
    EQSIZE_COUNT = 11
};

// The script sizes: a script, a script's script and the third level.  A
// fraction's bar and a radical's strokes are thinner at these.
constexpr bool isScriptSize(EQSIZE level) {
    return level == EQSIZE_SUB || level == EQSIZE_SUBSUB || level == EQSIZE_SUBSUBSUB;
}
// The reduced sizes: the script sizes and the scripts of symbols and
// integrals.  A multi-line box's line pitch, gaps and rules are smaller at these.
constexpr bool isReducedSize(EQSIZE level) {
    return isScriptSize(level) || level == EQSIZE_SUBSYMBOL || level == EQSIZE_SUBINTEGRAL;
}

// ---- styles (CEq::m_Style) ----
// 0-10 name the rows of the first group of the style table; 11-32 are the two
// further groups of eleven rows in the same order; 33-37 are alphabets with
// fixed fonts.
typedef uint32_t EQSTYLE;
enum : int {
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
    EQSTYLE_GROUP_SIZE = 11, // rows per group of the style table
    EQSTYLE_GROUP2 = 11,     // first row of the second group
    EQSTYLE_GROUP3 = 22,     // first row of the third group
    EQSTYLE_BLACKBOARD = 33,
    EQSTYLE_CALLIGRAPHIC = 34,
    EQSTYLE_FRAKTUR = 35,
    EQSTYLE_SANSSERIF = 36,
    EQSTYLE_MONOSPACE = 37,
    EQSTYLE_COUNT = 38
};

// ---- template kinds (m_SubType of a template; the number of \T) ----
typedef uint32_t EQTEMP;
enum : int {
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

// ---- stretchy shapes (m_SubType of a stretchy shape; the number of \V) ----
typedef uint32_t EQVARIABLE;
enum : int {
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
    EQV_SRIGHT_LLEFT_ARROWS = 45,
    EQV_LRIGHT_SLEFT_ARROWS = 46,
    EQV_LRIGHT_LLEFT_ARROWS = 47,
    EQV_SRIGHT_LLEFT_HARPOONS = 48,
    EQV_LRIGHT_SLEFT_HARPOONS = 49,
    EQV_LRIGHT_LLEFT_HARPOONS = 50,
    EQV_LEFT_HARPOON_UP = 51,
    EQV_LEFT_HARPOON_DOWN = 52,
    EQV_RIGHT_HARPOON_UP = 53,
    EQV_RIGHT_HARPOON_DOWN = 54,
    EQV_ANGLE_DIVISION = 55,
    EQV_ANGLE_DIVISION_VARIABLE = 56,
    EQV_VTRIPLE_LINE = 57,
    EQV_HTRIPLE_LINE = 58,
    EQV_HTRANSPARENT_LINE = 59,
    EQV_LUP_RDOWN_LINE = 60,
    EQV_LDOWN_RUP_LINE = 61,
    EQV_RSQRT = 62,
    EQV_ULCORNER = 63,
    EQV_URCORNER = 64,
    EQV_LLCORNER = 65,
    EQV_LRCORNER = 66,
    EQV_ULLCORNER = 67,
    EQV_ULRCORNER = 68,
    EQV_UNDERBBRACKET = 69,
    EQV_OVERBBRACKET = 70,
    EQV_UNDEROPENBRACKET = 71,
    EQV_OVEROPENBRACKET = 72,
    EQV_UNDERANGLE = 73,
    EQV_OVERANGLE = 74,
    EQV_UNDERTRIANGLE = 75,
    EQV_OVERTRIANGLE = 76,
    EQV_UNDERARC = 77,
    EQV_OVERARC = 78,
    EQV_OVAL = 79,
    EQV_RECT = 80,
    EQV_DOTTED_LINE = 81,
    EQV_SQUAREDOTTED_LINE = 82,
    EQV_RUP_ARROW = 83,
    EQV_RDOWN_ARROW = 84,
    EQV_LUP_ARROW = 85,
    EQV_LDOWN_ARROW = 86,
    EQV_LRUP_ARROW = 87,
    EQV_LRDOWN_ARROW = 88,
    EQV_UNDER_BRACKETLINE = 89,
    EQV_OVER_BRACKETLINE = 90,
    EQV_CENTER_BRACKETLINE = 91,
    EQV_CENTER_BRACKETLINE_CENTER = 92,
    EQV_WAVELINE = 93,
    EQV_DIAMONDLINE = 94,
    EQV_UNKNOWN = 95,
    EQV_COUNT = 96,          // kinds that have a writer (0-95)
    EQV_READABLE_COUNT = 96, // kinds that have a reader (0-95)
    EQV_DRAW_ROWS = 98       // rows of the drawing table: 95-97 draw the unknown-shape marker
};

// ---- space kinds (m_SubType of a space; the number of \SP) ----
// Widths: an em or en of the text font, a share of the node's full size,
// points (pt) or Q (0.25 mm).
typedef uint32_t EQSPACEKIND;
enum : int {
    EQSPACE_ZERO = 0,
    EQSPACE_1PT = 1,
    EQSPACE_EM_6 = 2,      // 1/6 em
    EQSPACE_EM_3 = 3,      // 1/3 em
    EQSPACE_EM_2 = 4,      // 1/2 em
    EQSPACE_CHARACTER = 5, // the advance of a blank
    EQSPACE_EM = 6,
    EQSPACE_EM_8 = 7,   // 1/8 em
    EQSPACE_EM_4 = 8,   // 1/4 em
    EQSPACE_FULL_8 = 9, // 1/8 of the full size
    EQSPACE_FULL_6 = 10,
    EQSPACE_FULL_4 = 11,
    EQSPACE_FULL_3 = 12,
    EQSPACE_FULL_2 = 13,
    EQSPACE_FULL = 14,
    EQSPACE_2PT = 15,
    EQSPACE_3PT = 16,
    EQSPACE_4PT = 17,
    EQSPACE_1Q = 18,
    EQSPACE_2Q = 19,
    EQSPACE_3Q = 20,
    EQSPACE_4Q = 21,
    EQSPACE_5Q = 22,
    EQSPACE_HALF_PT = 23,
    EQSPACE_HALF_Q = 24,
    EQSPACE_EM_16 = 25,
    EQSPACE_FULL_16 = 26,
    EQSPACE_USER = 27, // the amount is the node's own
    EQSPACE_EN = 28,
    EQSPACE_EN_2 = 29,
    EQSPACE_NEG_HALF_PT = 30,
    EQSPACE_NEG_1PT = 31,
    EQSPACE_NEG_1_5PT = 32,
    EQSPACE_NEG_2PT = 33,
    EQSPACE_NEG_3PT = 34,
    EQSPACE_NEG_4PT = 35,
    EQSPACE_NEG_HALF_Q = 36,
    EQSPACE_NEG_1Q = 37,
    EQSPACE_NEG_1_5Q = 38,
    EQSPACE_NEG_2Q = 39,
    EQSPACE_NAMED_COUNT = 40, // 40 and 41 are stored but have no width
    EQSPACE_COUNT = 42
};

// ---- one record per template kind ----
// What every library may ask of a template kind without the equation model.
// The library-specific facts (QNF forms, slot roles, layout and drawing) are
// kept in rows keyed by the same constants, each checked by kind_rows_in_order.
struct EqTemplateKindInfo {
    EQTEMP kind;
    const char* name; // the name the user sees
};

inline constexpr EqTemplateKindInfo kEqTemplateKinds[] = {
    {EQTEMP_LEFT_RIGHT, "Left Right Fence"},
    {EQTEMP_LEFT, "Left Fence"},
    {EQTEMP_RIGHT, "Right Fence"},
    {EQTEMP_UPPER_HORIZONTAL, "Upper Horizontal Template"},
    {EQTEMP_LOWER_HORIZONTAL, "Lower Horizontal Template"},
    {EQTEMP_MID, "Middle Fence"},
    {EQTEMP_VERTICAL_FRACTION, "Vertical Fraction"},
    {EQTEMP_SCRIPT_VERTICAL_FRACTION, "Script sized Vertical Fraction"},
    {EQTEMP_DIAGONAL_FRACTION, "Diagonal Fraction"},
    {EQTEMP_SCRIPT_DIAGONAL_FRACTION, "Script sized Diagonal Fraction"},
    {EQTEMP_SLASH_FRACTION, "Slash Fraction"},
    {EQTEMP_SQRT, "Square Root"},
    {EQTEMP_ROOT_OF, "Root Of"},
    {EQTEMP_DIVISION, "Vertical Division"},
    {EQTEMP_DIVISION_QUOTIENT, "Vertical Division Quotient"},
    {EQTEMP_SUB_SUPER, "Subscript & Superscript"},
    {EQTEMP_SUB, "Subscript"},
    {EQTEMP_SUPER, "Superscript"},
    {EQTEMP_LSUB_LSUPER, "Left Subscript & Superscript"},
    {EQTEMP_LSUB, "Left Subscript"},
    {EQTEMP_LSUPER, "Left Superscript"},
    {EQTEMP_UNDER_OVER_SCRIPT, "Box with Underscript & Overscript"},
    {EQTEMP_UNDER_SCRIPT, "Box with Underscript"},
    {EQTEMP_OVER_SCRIPT, "Box with Overscript"},
    {EQTEMP_OP_SUB_SUPER, "Large Operator with Subscript & Superscript"},
    {EQTEMP_OP_SUB, "Large Operator with Subscript"},
    {EQTEMP_OP_SUPER, "Large Operator with Superscript"},
    {EQTEMP_OP_UNDER_OVER, "Large Operator with Underscript & Overscript"},
    {EQTEMP_OP_UNDER, "Large Operator with Underscript"},
    {EQTEMP_OP_OVER, "Predefined Large Operator with Overscript"},
    {EQTEMP_INT_BOX, "Integral with a Main Box"},
    {EQTEMP_INT_SUB_BOX, "Integral with Subscript"},
    {EQTEMP_INT_SUB_SUPER_BOX, "Integral with Subscript & Superscript"},
    {EQTEMP_INT_UNDER_BOX, "Integral with Underscript"},
    {EQTEMP_INT_UNDER_OVER_BOX, "Integral with Underscript & Overscript"},
    {EQTEMP_OP_BOX, "Predefined Large Operator"},
    {EQTEMP_OP_SUB_BOX, "Predefined Large Operator with Subscript"},
    {EQTEMP_OP_SUB_SUPER_BOX, "Predefined Large Operator with Subscript & Superscript"},
    {EQTEMP_OP_UNDER_BOX, "Predefined Large Operator with Underscript"},
    {EQTEMP_OP_UNDER_OVER_BOX, "Predefined Large Operator with Underscript & Overscript"},
    {EQTEMP_LONGARROW_UNDER_OVER, "Long Arrow with Under Over Boxes"},
    {EQTEMP_LONGARROW_UNDER, "Long Arrow with Under Box"},
    {EQTEMP_LONGARROW_OVER, "Long Arrow with Over Box"},
    {EQTEMP_UNDERARROW, "Under Arrow"},
    {EQTEMP_OVERARROW, "Over Arrow"},
    {EQTEMP_UNDER, "Under Box"},
    {EQTEMP_OVER, "Over Box"},
    {EQTEMP_MATRIX, "Matrix"},
    {EQTEMP_LEFT_ACCENT, "Left Accent Template"},
    {EQTEMP_UPPER_ACCENT, "Upper Accent Template"},
    {EQTEMP_RIGHT_ACCENT, "Right Accent Template"},
    {EQTEMP_MULTILINE, "Multi-lined Box"},
    {EQTEMP_BUILDREL, "Box over Box (Build Relation)"},
    {EQTEMP_WIDE, "Wide Hat"},
    {EQTEMP_RDIVISION, "Reverse Division"},
    {EQTEMP_RDIVISION_QUOTIENT, "Reverse Division Quotient"},
    {EQTEMP_NEGATE, "Negate Box"},
    {EQTEMP_BOX, "Framed or Circled Box"},
    {EQTEMP_SLOT_FULL, "Full Sized Slot"},
    {EQTEMP_SLOT_SYMBOL, "Symbol Sized Slot"},
    {EQTEMP_ANGLE_DIVISION, "Left Angle Division"},
    {EQTEMP_RSQRT, "Reverse Square Root"},
    {EQTEMP_RROOT_OF, "Reverse Root Of"},
    {EQTEMP_CENTERARROW, "Center Arrow"},
};

// True when rows[i].kind == i for every row and there are exactly `count`
// rows: the compile-time check of every table keyed by kind.
template <class Row, std::size_t N>
constexpr bool kind_rows_in_order(const Row (&rows)[N], std::size_t count) {
    if (N != count) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].kind != i) return false;
    return true;
}

static_assert(kind_rows_in_order(kEqTemplateKinds, EQTEMP_COUNT), "one row per template kind, in kind order");

// The name the user sees of a template kind; "Unknown Template" outside 0-63.
constexpr const char* eq_template_kind_name(uint32_t kind) {
    return kind < EQTEMP_COUNT ? kEqTemplateKinds[kind].name : "Unknown Template";
}

// Families of template kinds that several libraries test.
constexpr bool eq_is_script_template(uint32_t k) { return k >= EQTEMP_SUB_SUPER && k <= EQTEMP_LSUPER; }
constexpr bool eq_is_fence_template(uint32_t k) { return k <= EQTEMP_RIGHT; }
constexpr bool eq_is_vertical_fraction(uint32_t k) {
    return k == EQTEMP_VERTICAL_FRACTION || k == EQTEMP_SCRIPT_VERTICAL_FRACTION;
}
constexpr bool eq_is_integral_template(uint32_t k) { return k >= EQTEMP_INT_BOX && k <= EQTEMP_INT_UNDER_OVER_BOX; }
constexpr bool eq_is_predefined_op_template(uint32_t k) { return k >= EQTEMP_OP_BOX && k <= EQTEMP_OP_UNDER_OVER_BOX; }

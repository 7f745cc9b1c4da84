// Constant tables of the layout engine: neighbour classes of characters and
// templates, script kerning weights, and the list of function names that the
// automatic math style recognises.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qnlayout {

// Neighbour classes used by the automatic spacing.
enum : short {
    kClassOrdinary = 0,
    kClassLargeOp = 1,
    kClassUnary = 2,
    kClassBinary = 3,
    kClassRelation = 4,
    kClassOpening = 5,
    kClassClosing = 6,
    kClassPunct = 7,
    kClassInner = 8,
    kClassLetter = 9,
    kClassDigit = 10,
};

// 256 classes, one per one-byte character code.
extern const short m_EqPartRelationTbl[256];

// Class of a Latin character code; 0 for codes of 256 and above (no table row).
short eqn_get_part_relation_tbl(unsigned long code);

// Left-side and right-side classes of a template kind (kTemplateKindLayout);
// 0 outside the kinds.
short temp_left_class(unsigned kind);
short temp_right_class(unsigned kind);

// Script kerning weights: 256 rows (character code) of 8 floats.  Columns 0-3
// serve a script left of the letter, 4-7 a script right of it; within a group
// the face picks the column (plain, bold, italic, bold italic).
extern const float (&m_SuperScriptWeightTbl)[256][8];
extern const float (&m_SubScriptWeightTbl)[256][8];

// Face to weight-table column (0-3); -1 when the face has no column.
int script_weight_face_column(int face);

// Weight of a script beside a character.  right = true: a script after the
// letter.  Codes of 256 and above have no row and get no kern.
float script_weight(bool superscript, unsigned long code, int face, bool right);

// Function names of the automatic math style.
struct FunctionName {
    short m_Flag;      // 1 plain function name, 0 a name that takes limits below it
    const char* m_Name;
};
constexpr int kFunctionCount = 49;
extern const FunctionName m_FunctionTbl[kFunctionCount];

// Sorted list of the names (byte order), the longest length and the index of
// the first name by first character.
struct FunctionList {
    const char* names[kFunctionCount];
    int count = 0;
    int maxLen = 0;
    int32_t firstIndex[128] = {};
};
const FunctionList& function_list();

// Does one of the function names begin at text?  The longest match wins; a
// name that begins with a capital does not match when a lower-case letter
// follows it.  On success pos is the name's index in the sorted list and len
// its length; both 0 otherwise.  The text ends at its NUL.
bool eq_is_function_str(const char* text, long& pos, long& len);

// Lower- and upper-case Greek symbol names (looked up in the symbol table).
extern const char* const LC_GREEK_NAMES[31];
extern const char* const UC_GREEK_NAMES[25];

}  // namespace qnlayout

// Constant tables of the layout engine: neighbour classes of characters and
// templates, script kerning weights, and the list of function names that the
// automatic math style recognises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/FunctionNames.h"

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

// Function names of the automatic math style: the model's list.
using qn_model::function_list;
using qn_model::FunctionList;
using qn_model::FunctionName;
using qn_model::kFunctionCount;
using qn_model::m_FunctionTbl;

// Does one of the function names begin at text?  The text ends at its NUL.
inline bool eq_is_function_str(const char* text, long& pos, long& len) {
    return qn_model::eq_is_function_str(text, text ? std::strlen(text) : 0, pos, len);
}

// Lower- and upper-case Greek symbol names (looked up in the symbol table).
extern const char* const LC_GREEK_NAMES[31];
extern const char* const UC_GREEK_NAMES[25];

} // namespace qnlayout

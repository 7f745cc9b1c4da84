/*
 * Maps an action's kind number to its class name and its undo flag. The table is a compile-time
 * array indexed directly by number, so a lookup needs no search. That works only while the rows
 * follow the numbering of the enum, which a constexpr check proves at build time. A new kind
 * therefore needs its enum value, a higher ACTION_KIND_COUNT and a row at the matching place.
 */
#include "actions/ActionKinds.h"

#include <array>

namespace {

// The flag is 0 for caret moves, select all, the copy commands and the view rate, and 1 for the
// kinds that edit the equation. The array's size is fixed by ACTION_KIND_COUNT: an extra row does
// not compile, and a forgotten one leaves a zero-filled row at the end.
constexpr std::array<ActionKindInfo, ACTION_KIND_COUNT> kKinds{{
    {ACTION_ALIGNMENT, "CAction_Alignment", 1},
    {ACTION_BACKDELETE, "CAction_BackDelete", 1},
    {ACTION_BLOCKDELETE, "CAction_BlockDelete", 1},
    {ACTION_BOTTOM, "CAction_Bottom", 0},
    {ACTION_BACKTAB, "CAction_BackTab", 0},
    {ACTION_CHAR, "CAction_Char", 1},
    {ACTION_COPY, "CAction_Copy", 0},
    {ACTION_CUT, "CAction_Cut", 1},
    {ACTION_DEFINE_SIZE, "CAction_Define_Size", 1},
    {ACTION_DEFINE_SPACING, "CAction_Define_Spacing", 1},
    {ACTION_DEFINE_STYLE, "CAction_Define_Style", 1},
    {ACTION_DELETE, "CAction_Delete", 1},
    {ACTION_DOWN, "CAction_Down", 0},
    {ACTION_END, "CAction_End", 0},
    {ACTION_EQ_SIZE, "CAction_Eq_Size", 1},
    {ACTION_EQ_STYLE, "CAction_Eq_Style", 1},
    {ACTION_FONT_FACE, "CAction_Font_Face", 1},
    {ACTION_FONT_NAME, "CAction_Font_Name", 1},
    {ACTION_HOME, "CAction_Home", 0},
    {ACTION_LEFT, "CAction_Left", 0},
    {ACTION_MACRO, "CAction_Macro", 1},
    {ACTION_NUDGE_DOWN, "CAction_Nudge_Down", 1},
    {ACTION_NUDGE_LEFT, "CAction_Nudge_Left", 1},
    {ACTION_NUDGE_RIGHT, "CAction_Nudge_Right", 1},
    {ACTION_NUDGE_UP, "CAction_Nudge_Up", 1},
    {ACTION_PASTE, "CAction_Paste", 1},
    {ACTION_RETURN, "CAction_Return", 1},
    {ACTION_RIGHT, "CAction_Right", 0},
    {ACTION_SELECT_ALL, "CAction_Select_All", 0},
    {ACTION_FONT_SIZE, "CAction_Font_Size", 1},
    {ACTION_SYMBOL, "CAction_Symbol", 1},
    {ACTION_TAB, "CAction_Tab", 0},
    {ACTION_TEMPLATE, "CAction_Template", 1},
    {ACTION_TOP, "CAction_Top", 0},
    {ACTION_UP, "CAction_Up", 0},
    {ACTION_USER, "CAction_User", 1},
    {ACTION_VIEWRATE, "CAction_ViewRate", 0},
    {ACTION_FENCE_ALIGNMENT, "CAction_Fence_Alignment", 1},
    {ACTION_ROOT_ALIGNMENT, "CAction_Root_Alignment", 1},
    {ACTION_DEFAULT_STYLE, "CAction_Default_Style", 1},
    {ACTION_COLOR, "CAction_Color", 1},
    {ACTION_COPY_AS_TEX, "CAction_CopyAsTeX", 0},
    {ACTION_MATRIX_ADD, "CAction_Matrix_Add", 1},
    {ACTION_MATRIX_DEL, "CAction_Matrix_Del", 1},
    {ACTION_MATRIX_CHANGE, "CAction_Matrix_Change", 1},
    {ACTION_BOX_HEIGHT, "CAction_BoxHeight", 1},
    {ACTION_BOX_UNDERLINE, "CAction_BoxUnderline", 1},
    {ACTION_SCRIPTBOX_ALIGNMENT, "CAction_ScriptBox_Alignment", 1},
    {ACTION_FENCE_HEIGHT, "CAction_Fence_Height", 1},
    {ACTION_LARGEOP_ALIGNMENT, "CAction_LargeOp_Alignment", 1},
    {ACTION_LINE_SPACING, "CAction_LineSpacing", 1},
    {ACTION_NUDGE_SET, "CAction_Nudge_Set", 1},
    {ACTION_DEFINE_STYLESET, "CAction_Define_StyleSet", 1},
    {ACTION_COPY_AS_MATHML, "CAction_CopyAsMathML", 0},
    {ACTION_COPY_AS_LATEX, "CAction_CopyAsLaTeX", 0},
    {ACTION_COPY_AS_ASCIIMATH, "CAction_CopyAsAsciiMath", 0},
    {ACTION_COPY_AS_SPEECHTEXT, "CAction_CopyAsSpeechText", 0},
    {ACTION_BACKCOLOR, "CAction_BackColor", 1},
    {ACTION_COPY_AS_WOLFRAMALPHA, "CAction_CopyAsWolframAlpha", 0},
    {ACTION_CHANGE_LIMIT_POSITION, "CAction_Change_Limit_Position", 1},
    {ACTION_CHANGE_VARIABLE_INTEGRAL, "CAction_Change_Variable_Integral", 1},
    {ACTION_CHANGE_FRAME_TYPE, "CAction_Change_Frame_Type", 1},
    {ACTION_CHANGE_FENCE_TYPE, "CAction_Change_Fence_Type", 1},
    {ACTION_CHANGE_HORIZONTAL_FENCE, "CAction_Change_Horizontal_Fence", 1},
    {ACTION_CHANGE_LARGEOP, "CAction_Change_LargeOp", 1},
}};

// Row i holds kind i + 1.
constexpr bool RowsInOrder() {
    // Row 0 must hold 1 and row 64 must hold 65. If the rows of kinds 6 and 7 were swapped, i = 5
    // would find 7 instead of 6 and the result would be false; a zero-filled row fails the same
    // way.
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].type != i + 1) return false;
    return true;
}
// Only the numbers are checked here; a wrong class name or undo flag still compiles.
static_assert(RowsInOrder(), "the kind table is ordered by kind number");

} // namespace

const ActionKindInfo* ActionKind(ACTION_TYPE type) {
    // The type is unsigned, so 0 has to be refused before the subtraction below, which would wrap
    // it to a huge index.
    if (type < 1 || type > ACTION_KIND_COUNT) return nullptr;
    // Kind 65 reads row 64, the last one. The row is static, so the pointer stays valid and the
    // caller must not free it.
    return &kKinds[type - 1];
}

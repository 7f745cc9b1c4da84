#pragma once
// The palettes as data: for every palette, its items in order, each an
// operation with its fixed arguments.  CEqEdit::Do runs an item by its
// operation; the tables say nothing about how.
#include <cstdint>
#include <string>
#include <vector>

namespace qn_editor {

// The palettes: 0-17 template palettes, 18-35 symbol palettes.
inline constexpr int kPaletteCount = 36;

enum class ItemOp : uint8_t {
    Empty,
    // template builders with the arguments a, b
    LeftRight,
    Left,
    Right,
    Mid,
    UpperH,
    LowerH,
    Over,
    Under,
    VFrac,
    SVFrac,
    DFrac,
    SDFrac,
    Slash,
    Sqrt,
    RootOf,
    RSqrt,
    RRootOf,
    Division,
    DivisionQ,
    RDivision,
    RDivisionQ,
    AngleDiv,
    Super,
    Sub,
    SubSuper,
    LSuper,
    LSub,
    LSubLSuper,
    OverScript,
    UnderScript,
    UnderOverScript,
    SlotFull,
    SlotSymbol,
    OpSuper,
    OpSub,
    OpSubSuper,
    OpOver,
    OpUnder,
    OpUnderOver,
    BuildRel,
    Integral, // a: shape of the template (0-4), b: integral kind, c: count of signs
    LargeOp,  // a: shape of the template (0-4), b: symbol row
    OverArrow,
    UnderArrow,
    CenterArrow,
    LongOver,
    LongUnder,
    LongUnderOver,
    Matrix, // a: columns, b: rows
    Wide,
    Negate,
    Box,
    // single nodes
    Space,
    English,
    MathStruct,
    Align,
    Symbol,     // sym: the symbol's control word
    StyledChar, // a: the letter, b: the style
    Struck,     // sym: the symbol, b: the accent that strikes it
    // accents
    Accent, // a: position (0 left, 1 right, 2 upper), b: accent kind, c: 1 silent refusal
    RemoveAccent,
    Through, // b: accent kind
    // items with preset content
    ScriptPreset, // a: 0 squared, 1 cubed, 2 inverse
    SqrtPreset,   // a: the digit, b: 1 index at script size, 0 at the slot's level
    MatrixPreset, // a: 0 row of dots, 1 column of dots, 2 square of dots
    SpaceDash,    // zero-width space, hyphen, zero-width space
    Preferences,
    // dialogs
    FenceDialog,
    HorizontalFenceDialog,
    LargeOpDialog, // a: shape of the template (0-4)
    FrameDialog,
    MatrixDialog // a: 0 one row, 1 one column, 2 as it opens
};

struct PaletteItem {
    ItemOp op = ItemOp::Empty;
    int a = 0, b = 0, c = 0;
    const char* sym = nullptr;
    std::string name; // the handler's name, "Do_Fence_1"
};

// The items of palette p (0-35); an empty list outside.
const std::vector<PaletteItem>& palette_items(int p);

} // namespace qn_editor

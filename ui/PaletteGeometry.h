#pragma once
// Where things lie in the palettes: the 36 palettes and their items, the
// pop-up pictures' 30-pixel cell grid, the top buttons of a palette row and
// the checks every palette number and item number goes through before it
// reaches the editor.  One pitch (kCellPitch) serves drawing, hit testing and
// the cell reference points alike.
#include "editor/EditorPalettes.h"

#include <optional>

namespace qn_palette {

// Palette numbers: 0-17 template palettes, 18-35 symbol palettes.
using qn_editor::kPaletteCount;
inline constexpr int kPalettesPerRow = 18;
inline constexpr int kFirstSymbolPalette = 18;
// Palette kinds as the tear-off records and drag data carry them.
inline constexpr int kSymbolKind = 0;
inline constexpr int kTemplateKind = 1;

// The cell grid: cells every 30 pixels, a one-pixel grid line, so a grid of
// n cells is 30 n + 2 pixels across.
inline constexpr int kCellPitch = 30;
inline constexpr int kGridBorder = 1;
// The tear-off strip under a pop-up's cells.
inline constexpr int kTearOffStrip = 11;
// The pop-up window's right edge stays this far inside the document window.
inline constexpr int kPopupRightInset = 15;

// Top buttons: 30 x 30, 34 pixels apart, 4 from the row's left edge.
inline constexpr int kTopButtonSize = 30;
inline constexpr int kTopButtonPitch = 34;
inline constexpr int kTopButtonLeft = 4;
// The icon inside a top button.
inline constexpr int kIconSize = 28;
// The accents palette, whose first two items the main toolbar's two accent
// buttons show, in pictures of this size.
inline constexpr int kAccentsPalette = 3;
inline constexpr int kAccentPictureSize = 24;
// A palette row's height (a button and its frame).
inline constexpr int kPaletteRowHeight = 34;

// The user toolbar's buttons: 32 x 32 pixels, 34 apart.
inline constexpr int kUserButtonSize = 32;
inline constexpr int kUserButtonPitch = 34;
inline constexpr int kUserButtonTop = 2;
inline constexpr int kUserButtonLeft = 4;
inline constexpr int kUserStripHeight = 36;
// The palette-shortcut list holds at most this many items.
inline constexpr int kMaxUserItems = 100;

// Key labels: the first 36 cells take the keys '1'-'9', '0', 'a'-'z'; the
// cells after them take the same keys again with Shift.
inline constexpr int kLabelsPerSet = 36;

bool IsPaletteNumber(int palette);
// Number of items of a palette (0 outside 0-35).
int ItemCount(int palette);
// A palette item that exists: 0 <= palette <= 35 and 0 <= item < ItemCount.
bool IsPaletteItem(int palette, int item);
// An item slot of the editor's table that inserts nothing (an empty cell):
// palette clicks on it beep and it cannot be registered.  False for numbers
// outside the table (they are refused before this question).
bool IsEmptyCell(int palette, int item);
// Whether an item can be inserted or registered: it exists and is not empty.
bool IsUsableItem(int palette, int item);
// Whether the item opens a dialog when chosen.
bool IsDialogItem(int palette, int item);

// The grid of a palette's pop-up: columns and rows of cells.
struct Grid {
    int columns = 1;
    int rows = 1;
};
Grid PaletteGrid(int palette);
// The plain sub-palette picture's size in pixels (cells and grid lines).
int GridWidth(const Grid& g);
int GridHeight(const Grid& g);

// The cell under a point given relative to the picture's top-left corner;
// none outside the cells or on a grid position with no item.
std::optional<int> CellAt(int palette, int x, int y);
// A cell's square (its top-left corner inside the picture) and its centre.
struct CellBox {
    int left = 0, top = 0;
};
CellBox CellOrigin(int palette, int cell);

// The top button under a point of a palette row (none outside the buttons).
std::optional<int> TopButtonAt(int buttonCount, int x, int y, int rowHeight = kPaletteRowHeight);
int TopButtonLeft(int index);
int TopButtonTop(int rowHeight = kPaletteRowHeight);

// The label key of a label index (0-35): '1'..'9', '0', 'a'..'z'.
char LabelKey(int index);

} // namespace qn_palette

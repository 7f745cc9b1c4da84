#include "ui/PaletteGeometry.h"

#include "editor/CEqEdit.h"
#include "editor/EditorPalettes.h"

#include <array>

namespace qn_palette {

namespace {

// Columns of the template palettes' grids, chosen so that the items that
// belong together (a template's five shapes, its three slot kinds, a fence's
// left and right halves) share a row.
constexpr std::array<int, kPalettesPerRow> kTemplateColumns = {
    8, // fences: eight pairs, then left and right halves
    5, // fractions
    3, // scripts
    6, // accents
    7, // negations
    6, // roots and divisions
    5, // integrals: five shapes of each kind
    6, // summations
    5, // large operators: five shapes of each kind
    4, // limits
    7, // bars
    5, // vectors
    9, // slots: three kinds of three
    5, // matrices
    5, // boxes
    7, // spaces
    6, // phantoms
    2, // alignment
};

int symbolColumns(int count) {
    if (count > 64) return 12;
    if (count > 40) return 10;
    if (count <= 28) return 7;
    return 8;
}

} // namespace

bool IsPaletteNumber(int palette) { return palette >= 0 && palette < kPaletteCount; }

int ItemCount(int palette) { return IsPaletteNumber(palette) ? CEqEdit::ed_palette_item_count(palette) : 0; }

bool IsPaletteItem(int palette, int item) { return IsPaletteNumber(palette) && item >= 0 && item < ItemCount(palette); }

bool IsEmptyCell(int palette, int item) {
    if (!IsPaletteItem(palette, item)) return false;
    return qn_editor::palette_items(palette)[std::size_t(item)].op == qn_editor::ItemOp::Empty;
}

bool IsUsableItem(int palette, int item) { return IsPaletteItem(palette, item) && !IsEmptyCell(palette, item); }

bool IsDialogItem(int palette, int item) {
    if (!IsPaletteItem(palette, item)) return false;
    using qn_editor::ItemOp;
    switch (qn_editor::palette_items(palette)[std::size_t(item)].op) {
    case ItemOp::FenceDialog:
    case ItemOp::HorizontalFenceDialog:
    case ItemOp::LargeOpDialog:
    case ItemOp::FrameDialog:
    case ItemOp::MatrixDialog:
    case ItemOp::Preferences: return true;
    default: return false;
    }
}

Grid PaletteGrid(int palette) {
    const int count = ItemCount(palette);
    if (count <= 0) return {};
    int columns = palette < kFirstSymbolPalette ? kTemplateColumns[std::size_t(palette)] : symbolColumns(count);
    if (columns > count) columns = count;
    return {columns, (count + columns - 1) / columns};
}

int GridWidth(const Grid& g) { return kCellPitch * g.columns + 2 * kGridBorder; }
int GridHeight(const Grid& g) { return kCellPitch * g.rows + 2 * kGridBorder; }

std::optional<int> CellAt(int palette, int x, int y) {
    const Grid g = PaletteGrid(palette);
    const int cx = x - kGridBorder, cy = y - kGridBorder;
    if (cx < 0 || cy < 0) return std::nullopt;
    const int column = cx / kCellPitch, row = cy / kCellPitch;
    if (column >= g.columns || row >= g.rows) return std::nullopt;
    const int cell = row * g.columns + column;
    if (cell >= ItemCount(palette)) return std::nullopt;
    return cell;
}

CellBox CellOrigin(int palette, int cell) {
    const Grid g = PaletteGrid(palette);
    const int column = cell % g.columns, row = cell / g.columns;
    return {kGridBorder + kCellPitch * column, kGridBorder + kCellPitch * row};
}

int TopButtonLeft(int index) { return kTopButtonLeft + kTopButtonPitch * index; }
int TopButtonTop(int rowHeight) { return (rowHeight - kTopButtonSize) / 2; }

std::optional<int> TopButtonAt(int buttonCount, int x, int y, int rowHeight) {
    const int top = TopButtonTop(rowHeight);
    if (y < top || y >= top + kTopButtonSize || x < kTopButtonLeft) return std::nullopt;
    const int index = (x - kTopButtonLeft) / kTopButtonPitch;
    if (index >= buttonCount || x >= TopButtonLeft(index) + kTopButtonSize) return std::nullopt;
    return index;
}

char LabelKey(int index) {
    index %= kLabelsPerSet;
    if (index < 9) return char('1' + index);
    if (index == 9) return '0';
    return char('a' + index - 10);
}

} // namespace qn_palette

/*
 * Lays out a matrix's rows and columns in a fixed preview square, lets the user draw and remove
 * lines between the cells, and builds a matrix from the result. One MatrixSettings object, held by
 * the dialog and shared with the preview by pointer, carries the counts, options, geometry and
 * line records. SetGapRect must run after a count changes or lines are loaded, because clicking,
 * dragging and drawing use the positions it computes. SetValues fills the settings from an
 * existing matrix, and Make_Matrix creates a new one from them.
 */
#include "document/MatrixDialog.h"

#include "app/DialogMaker.h"
#include "model/CEq.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/StdControls.h"

#include <QPainter>

#include <algorithm>

namespace {

// The preview's drawing square and the grid inside it.
constexpr int kSquare = 250;
// The inset on both sides plus the span fills the square: 3 + 244 + 3 = 250.
constexpr int kInset = 3;
constexpr int kGridSpan = 244;
// Tried in this order, so the widest gap that still leaves a usable cell wins.
constexpr int kGapTries[] = {7, 5, 3};
constexpr int kMinCell = 2;
constexpr double kMaxStretch = 1.5;

// Serves both as the pane's ID in FinishCreateSelf and as its class ID in MatrixDialogClasses.
constexpr PaneIDT kPreviewPane = qn_fourcc("EDPM");
constexpr PaneIDT kColumnsField = 1001, kColumnsArrows = 1002, kRowsField = 1003, kRowsArrows = 1004;
constexpr PaneIDT kFirstAlignH = 1011; // 1011-1017: column alignment 0-6
constexpr PaneIDT kAlignVTop = 1021, kAlignVBaseline = 1022, kAlignVBottom = 1023;
constexpr PaneIDT kOption2Box = 1201, kEqualWidthBox = 1202;

struct Axis {
    int cell, gap;
};
// Picks the cell size and gap for n cells along one axis. Two cells give (244 - 7) / 2 = 118 with
// gap 7. For 31 cells gap 7 leaves only 1 pixel a cell, so gap 5 is taken, with cells of (244 -
// 150) / 31 = 3.
Axis axisRule(int n) {
    for (int gap : kGapTries) {
        const int cell = (kGridSpan - gap * (n - 1)) / n;
        if (cell >= kMinCell) return {cell, gap};
    }
    return {(kGridSpan - 3 * (n - 1)) / n, 1};
}

// Puts a line's ends in order and cuts them to `count` cells. With 4 cells, 4 to 2 becomes 2 to 3;
// 5 to 6 lies wholly outside, so the line is removed.
void normalise(MatrixLineRecord& r, int count) {
    const auto lo = std::min(r.from, r.to);
    const auto hi = std::int16_t(std::min<int>(std::max(r.from, r.to), count - 1));
    r.from = lo;
    r.to = hi;
    if (r.to < r.from) r.kind = 0;
}

// The right and bottom edges are excluded, so a point on them belongs to the neighbouring cell.
bool inside(const MatrixLineRecord& r, int h, int v) {
    return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

} // namespace

// Computes the cell geometry and the clickable band after each row and column, and trims the lines
// to the new counts. Counts outside the range leave the settings untouched.
void MatrixSettings::SetGapRect(int nRows, int nColumns) {
    if (nRows < 1 || nRows > kMatrixMaxCount || nColumns < 1 || nColumns > kMatrixMaxCount) return;
    int width, height, cgap, rgap;
    if (nRows == nColumns) {
        const Axis c = axisRule(nColumns), r = axisRule(nRows);
        width = c.cell, cgap = c.gap, height = r.cell, rgap = r.gap;
    } else if (nColumns > nRows) {
        const Axis c = axisRule(nColumns);
        width = c.cell, cgap = c.gap, rgap = c.gap;
        // The axis with more cells sets the size, and the other side is stretched by at most 1.5.
        // For 2 rows and 4 columns the width is (244 - 21) / 4 = 55 and the ratio 2 is capped, so
        // the height is int(82.5) = 82.
        height = int(width * std::min(double(nColumns) / nRows, kMaxStretch));
    } else {
        const Axis r = axisRule(nRows);
        height = r.cell, rgap = r.gap, cgap = r.gap;
        width = int(height * std::min(double(nRows) / nColumns, kMaxStretch));
    }
    // Centres the grid by splitting the space left over. In the 2 by 4 example, 244 - 220 - 21 = 3
    // gives left = 3 + 1 = 4, and top is 3 + 73 / 2 = 39.
    const int left = kInset + (kGridSpan - nColumns * width - (nColumns - 1) * cgap) / 2;
    const int top = kInset + (kGridSpan - nRows * height - (nRows - 1) * rgap) / 2;
    // Runs one past the last row because RowUnder also reads the band at index `rows`. The line
    // arrays therefore need kMatrixMaxCount + 1 entries.
    for (int i = 0; i <= nRows; ++i) {
        MatrixLineRecord& r = rowLines[std::size_t(i)];
        r.left = std::int16_t(left);
        r.right = std::int16_t(left + nColumns * (width + cgap) - cgap);
        // Band i starts where row i ends: with top 39, height 82 and gap 7, band 0 covers 121 to
        // 128 and band 1 covers 210 to 217.
        r.top = std::int16_t(top + height + i * (height + rgap));
        r.bottom = std::int16_t(r.top + rgap);
        // A row line runs across the columns, so its ends are cut to the column count; column
        // lines below are cut to the row count.
        normalise(r, nColumns);
    }
    // Lines from this index on are dropped for good: raising the count again does not bring them
    // back.
    for (int i = nRows; i <= kMatrixMaxCount; ++i) rowLines[std::size_t(i)].kind = 0;
    for (int j = 0; j <= nColumns; ++j) {
        MatrixLineRecord& r = columnLines[std::size_t(j)];
        r.top = std::int16_t(top);
        r.bottom = std::int16_t(top + nRows * (height + rgap) - rgap);
        r.left = std::int16_t(left + width + j * (width + cgap));
        r.right = std::int16_t(r.left + cgap);
        normalise(r, nRows);
    }
    for (int j = nColumns; j <= kMatrixMaxCount; ++j) columnLines[std::size_t(j)].kind = 0;
    rows = std::int16_t(nRows);
    columns = std::int16_t(nColumns);
    cellWidth = std::int16_t(width), cellHeight = std::int16_t(height);
    columnGap = std::int16_t(cgap), rowGap = std::int16_t(rgap);
    gridLeft = std::int16_t(left), gridTop = std::int16_t(top);
}

// Toggles the line in the gap under the point and returns whether anything changed. `added` is set
// only when a line was created, and `addedRow` is written only then, so callers must look at
// `added` first.
bool MatrixSettings::Click(int h, int v, MatrixLineRecord** added, bool* addedRow) {
    if (added) *added = nullptr;
    if (h < 0 || v < 0 || h >= kSquare || v >= kSquare) return false;
    // The cell under the point along each axis.
    auto column = [&] {
        // A cell owns the gap after it: with left 4, width 55 and gap 7, h = 60 is below 66 and
        // gives column 0.
        for (int c = 0; c < columns; ++c)
            if (h < gridLeft + (c + 1) * (cellWidth + columnGap)) return c;
        return columns - 1;
    };
    auto row = [&] {
        for (int r = 0; r < rows; ++r)
            if (v < gridTop + (r + 1) * (cellHeight + rowGap)) return r;
        return rows - 1;
    };
    // Only gaps between two rows take a line, so the band after the last row is skipped. Rows are
    // tested before columns, so a click where two gaps cross acts on the row line.
    for (int i = 0; i + 1 < rows; ++i) {
        MatrixLineRecord& r = rowLines[std::size_t(i)];
        if (!inside(r, h, v)) continue;
        if (r.kind) {
            // A click on an existing line removes its whole length, not just the part in one cell.
            r.kind = r.from = r.to = 0;
        } else {
            r.kind = 1;
            // A new line covers one cell; dragging then moves `to` while `from` stays put.
            r.from = r.to = std::int16_t(column());
            if (added) *added = &r;
            if (addedRow) *addedRow = true;
        }
        return true;
    }
    for (int j = 0; j + 1 < columns; ++j) {
        MatrixLineRecord& r = columnLines[std::size_t(j)];
        if (!inside(r, h, v)) continue;
        if (r.kind) {
            r.kind = r.from = r.to = 0;
        } else {
            r.kind = 1;
            r.from = r.to = std::int16_t(row());
            if (added) *added = &r;
            if (addedRow) *addedRow = false;
        }
        return true;
    }
    return false;
}

// Finds the column a dragged row line should reach, clamped to the first and last column.
// `following` moves the limits at both ends of the grid; the preview passes true.
int MatrixSettings::ColumnUnder(int h, bool following) const {
    if (columns < 1 || columns > kMatrixMaxCount) return 0;
    const auto band = [&](int j) -> const MatrixLineRecord& { return columnLines[std::size_t(j)]; };
    if (h < (following ? band(0).right : band(0).left)) return 0;
    if (h > (following ? band(columns - 1).left : band(columns).right)) return columns - 1;
    // With bands at 59 to 66 and 121 to 128, h = 100 matches k = 0 and gives column 1. A point at
    // 125 does too, since a gap counts with the column before it. The first match wins where
    // ranges overlap.
    for (int k = 0; k < columns; ++k)
        if (band(k).left < h && h <= band(k + 1).right) return k + 1 < columns ? k + 1 : columns - 1;
    return columns - 1;
}

// The counterpart of ColumnUnder for column lines. It compares band bottoms only: with bottoms at
// 128 and 217, v = 200 gives row 1.
int MatrixSettings::RowUnder(int v, bool following) const {
    if (rows < 1 || rows > kMatrixMaxCount) return 0;
    const auto band = [&](int i) -> const MatrixLineRecord& { return rowLines[std::size_t(i)]; };
    if (v < band(0).bottom) return 0;
    if (v > band(following ? rows - 1 : rows).bottom) return rows - 1;
    for (int k = 0; k < rows; ++k)
        if (band(k).bottom < v && v <= band(k + 1).bottom) return k + 1 < rows ? k + 1 : rows - 1;
    return rows - 1;
}

// ---------------------------------------------------------------- preview

CEqPictureMatrix::CEqPictureMatrix(const SPaneInfo& info) : LView(info) {}

void CEqPictureMatrix::DrawSelf(QPainter& p) {
    p.fillRect(0, 0, kSquare + 1, kSquare + 1, Qt::white);
    const MatrixSettings* s = mSettings;
    // The geometry is meaningful only for counts in range; otherwise the square stays white.
    if (!s || s->rows < 1 || s->rows > kMatrixMaxCount || s->columns < 1 || s->columns > kMatrixMaxCount) return;
    for (int c = 0; c < s->columns; ++c)
        for (int r = 0; r < s->rows; ++r)
            p.fillRect(s->gridLeft + c * (s->cellWidth + s->columnGap), s->gridTop + r * (s->cellHeight + s->rowGap),
                       s->cellWidth, s->cellHeight, QColor(0xAA, 0xAA, 0xAA));
    p.setPen(Qt::black);
    for (int i = 0; i + 1 < s->rows; ++i) {
        const MatrixLineRecord& r = s->rowLines[std::size_t(i)];
        if (!r.kind) continue;
        // The line is drawn in the middle of its gap: a band from 121 to 128 gives 124.
        const int y = (r.top + r.bottom) / 2;
        // A drag can pass back over its start and leave `to` below `from`, so the ends are ordered
        // here without changing the record.
        const int lo = std::min(r.from, r.to), hi = std::max(r.from, r.to);
        const int x0 = s->gridLeft + lo * (s->cellWidth + s->columnGap);
        // Takes off the trailing gap so the line ends flush with its last cell. Columns 1 to 2
        // with left 4, width 55 and gap 7 run from 66 to 4 + 186 - 7 = 183.
        const int x1 = s->gridLeft + (hi + 1) * (s->cellWidth + s->columnGap) - s->columnGap;
        p.drawLine(x0, y, x1, y);
    }
    for (int j = 0; j + 1 < s->columns; ++j) {
        const MatrixLineRecord& r = s->columnLines[std::size_t(j)];
        if (!r.kind) continue;
        const int x = (r.left + r.right) / 2;
        const int lo = std::min(r.from, r.to), hi = std::max(r.from, r.to);
        const int y0 = s->gridTop + lo * (s->cellHeight + s->rowGap);
        const int y1 = s->gridTop + (hi + 1) * (s->cellHeight + s->rowGap) - s->rowGap;
        p.drawLine(x, y0, x, y1);
    }
}

void CEqPictureMatrix::ClickSelf(const SMouseDownEvent& e) {
    // Click sets this again only for a new line, so removing a line starts no drag.
    mFollowed = nullptr;
    if (mSettings && mSettings->Click(e.h, e.v, &mFollowed, &mFollowedRow)) Refresh();
}

void CEqPictureMatrix::AdjustMouseSelf(int h, int v, std::uint16_t /*modifiers*/) {
    if (!mSettings || !mFollowed) return;
    const int under = mFollowedRow ? mSettings->ColumnUnder(h, true) : mSettings->RowUnder(v, true);
    // Repaints only when the pointer has reached another cell.
    if (under == mFollowed->to) return;
    mFollowed->to = std::int16_t(under);
    Refresh();
}

// Ends the drag; while mFollowed is set, pointer movement keeps changing the line.
void CEqPictureMatrix::MouseUpSelf(const SMouseDownEvent& /*event*/) { mFollowed = nullptr; }

// ---------------------------------------------------------------- dialog

void CEqDlgMatrix::FinishCreateSelf() {
    // Until this is set, ListenToMessage hands messages straight to the base class.
    mPreview = FindPaneByIDT<CEqPictureMatrix>(kPreviewPane);
    mColumnsField = FindPaneByIDT<LEditText>(kColumnsField);
    mColumnsArrows = FindPaneByIDT<LLittleArrows>(kColumnsArrows);
    mRowsField = FindPaneByIDT<LEditText>(kRowsField);
    mRowsArrows = FindPaneByIDT<LLittleArrows>(kRowsArrows);
    for (int i = 0; i < 7; ++i) mAlignH[std::size_t(i)] = FindPaneByIDT<LStdRadioButton>(kFirstAlignH + i);
    mAlignV = {FindPaneByIDT<LStdRadioButton>(kAlignVTop), FindPaneByIDT<LStdRadioButton>(kAlignVBaseline),
               FindPaneByIDT<LStdRadioButton>(kAlignVBottom)};
    mOption2 = FindPaneByIDT<LStdCheckBox>(kOption2Box);
    mEqualWidth = FindPaneByIDT<LStdCheckBox>(kEqualWidthBox);
    // The preview edits the dialog's own settings through this pointer, so drawn lines need no
    // copying back.
    mPreview->SetSettings(&mSettings);
    // Gives the starting counts a layout before the preview is drawn or clicked.
    mSettings.SetGapRect(mSettings.rows, mSettings.columns);
    LDialogBox::FinishCreateSelf();
}

void CEqDlgMatrix::Show() {
    LDialogBox::Show();
    // The dialog opens with the keyboard in the column count, its text (the
    // count it was given) selected: a count typed at once replaces it.
    if (mColumnsField) mColumnsField->SelectAll();
}

// The single path by which fields, arrows and SetValues change the counts; it keeps the controls,
// settings and preview in step. Counts out of range change nothing.
void CEqDlgMatrix::Set_Row_Column(short rows, short columns) {
    if (rows < 1 || rows > kMatrixMaxCount || columns < 1 || columns > kMatrixMaxCount) return;
    // Setting the controls can send messages back to this dialog; while the flag is up,
    // ListenToMessage does not act on them as user input.
    mSetting = true;
    mRowsArrows->SetValue(rows);
    mColumnsArrows->SetValue(columns);
    // Written only when the number differs, so a field the user is typing in is not rewritten
    // needlessly.
    if (mRowsField->GetValue() != rows) mRowsField->SetValue(rows);
    if (mColumnsField->GetValue() != columns) mColumnsField->SetValue(columns);
    mSetting = false;
    mSettings.SetGapRect(rows, columns);
    mPreview->Refresh();
}

void CEqDlgMatrix::SetValues(CEq* matrix) {
    if (!matrix || matrix->m_Type != EQ_TEMPLATE || matrix->m_SubType != EQTEMP_MATRIX || !matrix->HasMatrixInfo())
        return;
    const MATRIX_INFO* mi = matrix->GetMatrixInfo();
    mSettings.alignV = mi->m_AlignV;
    mSettings.alignH = mi->m_AlignH;
    // The buttons stand in the order top, baseline, bottom while the stored values are 1, 0, 2. An
    // unknown value gives -1 and leaves all three off.
    const int v = mi->m_AlignV == 1 ? 0 : mi->m_AlignV == 0 ? 1 : mi->m_AlignV == 2 ? 2 : -1;
    for (int i = 0; i < 3; ++i) mAlignV[std::size_t(i)]->SetValue(i == v ? 1 : 0);
    for (int i = 0; i < 7; ++i) mAlignH[std::size_t(i)]->SetValue(std::uint32_t(i) == mi->m_AlignH ? 1 : 0);
    mSettings.option2 = mi->m_Option2 & 1;
    mSettings.equalWidth = mi->m_EqualWidth & 1;
    mOption2->SetValue(mSettings.option2);
    mEqualWidth->SetValue(mSettings.equalWidth);
    // The counts go in before the lines, so that trimming to the old counts does not touch the
    // loaded records.
    Set_Row_Column(mi->m_Rows, mi->m_Columns);
    auto load = [](const MATRIX_LINE& l, MatrixLineRecord& r) {
        if (!l.m_Line) return;
        r.kind = 1;
        r.from = l.m_From;
        r.to = l.m_To;
        // The code goes through a signed type so negative values survive; Make_Matrix widens it
        // back the same way.
        r.style = std::int16_t(std::int32_t(l.m_Line->m_Code));
        r.shape = std::int32_t(l.m_Line->m_SubType);
        // 0 stands for no colour of its own, and Make_Matrix sets the colour flag only for other
        // values.
        r.color = (l.m_Line->m_Flags & EQF_COLOR) ? std::uint32_t(l.m_Line->m_Color) : 0;
    };
    for (int i = 0; i < mi->m_Rows && i < EQ_MATRIX_MAX; ++i)
        load(mi->m_RowLine[i], mSettings.rowLines[std::size_t(i)]);
    for (int j = 0; j < mi->m_Columns && j < EQ_MATRIX_MAX; ++j)
        load(mi->m_ColLine[j], mSettings.columnLines[std::size_t(j)]);
    // The second call trims the line ends just loaded, which the call in Set_Row_Column could not
    // yet see.
    mSettings.SetGapRect(mSettings.rows, mSettings.columns);
}

// Builds a new matrix and leaves the settings unchanged. Null means that a node could not be
// created.
CEq* CEqDlgMatrix::Make_Matrix() const {
    const MatrixSettings& s = mSettings;
    // Takes the column count first, unlike Set_Row_Column and SetGapRect.
    CEq* m = eq_make_matrix(s.columns, s.rows, EQALIGN_H(s.alignH), EQALIGN_V(s.alignV));
    if (!m) return nullptr;
    MATRIX_INFO* mi = m->GetMatrixInfo();
    mi->m_Option2 = s.option2 & 1;
    mi->m_EqualWidth = s.equalWidth & 1;
    auto put = [&](const MatrixLineRecord& r, MatrixLines& table, int i, EQVARIABLE shape, int across) {
        const int lo = std::min(r.from, r.to);
        // Returns true when there is no line to place: false is kept for a failed node, which
        // abandons the matrix.
        if (!r.kind || lo < 0 || lo >= across) return true;
        MATRIX_LINE& l = table.Edit(i);
        // A loaded line keeps its own shape; a negative shape falls back to the plain horizontal
        // or vertical line passed in.
        CEq* line = eq_create_node_variable(r.shape >= 0 ? EQVARIABLE(r.shape) : shape, 0);
        if (!line) return false;
        line->m_Parent = m;
        line->m_Code = std::uint32_t(std::int32_t(r.style));
        if (r.color) {
            line->m_Color = EQCOLOR(r.color);
            line->m_Flags |= EQF_COLOR;
        }
        l.m_From = std::int16_t(lo);
        // `to` is the last cell crossed, so it stops at the last column (row);
        // a record loaded without being cut to the counts must not reach past it.
        l.m_To = std::int16_t(std::min<int>(std::max(r.from, r.to), across - 1));
        l.m_Line = line;
        return true;
    };
    for (int i = 0; i < s.rows; ++i)
        if (!put(s.rowLines[std::size_t(i)], mi->m_RowLine, i, EQV_HLINE, s.columns)) {
            // Discards the half-built matrix rather than returning one with lines left out.
            eq_delete_all(m);
            return nullptr;
        }
    for (int j = 0; j < s.columns; ++j)
        if (!put(s.columnLines[std::size_t(j)], mi->m_ColLine, j, EQV_VLINE, s.rows)) {
            eq_delete_all(m);
            return nullptr;
        }
    return m;
}

void CEqDlgMatrix::ListenToMessage(MessageT message, void* ioParam) {
    if (!mPreview || mSetting) return LDialogBox::ListenToMessage(message, ioParam);
    switch (message) {
    case kColumnsField:
    case kRowsField: {
        // The count is the number typed, kept within 1-31.
        const bool columns = message == kColumnsField;
        // A typed 0 becomes 1 and 99 becomes 31; Set_Row_Column then writes the corrected number
        // into the field.
        const int v = std::clamp(int((columns ? mColumnsField : mRowsField)->GetValue()), 1, kMatrixMaxCount);
        // An emptied field keeps the current layout. Without this, erasing a count before typing
        // another would force it to 1.
        if ((columns ? mColumnsField : mRowsField)->GetDescriptor().empty()) return;
        Set_Row_Column(short(columns ? mSettings.rows : v), short(columns ? v : mSettings.columns));
        return;
    }
    case kColumnsArrows:
    case kRowsArrows: Set_Row_Column(short(mRowsArrows->GetValue()), short(mColumnsArrows->GetValue())); return;
    case kAlignVTop:
    case kAlignVBaseline:
    case kAlignVBottom: {
        // The inverse of the mapping in SetValues, in button order; the two must change together.
        static const std::uint32_t kAlign[] = {1, 0, 2};
        // Acts only when the button is on, so a message from a button that went off changes
        // nothing.
        if (mAlignV[std::size_t(message - kAlignVTop)]->GetValue()) mSettings.alignV = kAlign[message - kAlignVTop];
        return;
    }
    case kOption2Box: mSettings.option2 = std::uint8_t(mOption2->GetValue() ? 1 : 0); return;
    case kEqualWidthBox: mSettings.equalWidth = std::uint8_t(mEqualWidth->GetValue() ? 1 : 0); return;
    default:
        // The seven IDs are consecutive, so the alignment is the offset: 1013 gives 2.
        if (message >= kFirstAlignH && message < kFirstAlignH + 7) {
            if (mAlignH[std::size_t(message - kFirstAlignH)]->GetValue()) mSettings.alignH = message - kFirstAlignH;
            return;
        }
        LDialogBox::ListenToMessage(message, ioParam);
    }
}

std::vector<PaneClass> MatrixDialogClasses() {
    return {
        {qn_fourcc("EDMX"), "CEqDlgMatrix", MakeModalDialog<CEqDlgMatrix>},
        {kPreviewPane, "CEqPictureMatrix",
         [](const PaneSpec& s, BuildContext&) -> LPane* { return new CEqPictureMatrix(s.Info()); }},
    };
}

#pragma once
// The matrix dialog ('EDMX', layout 1500): the shape of a matrix before it is
// changed — rows and columns (1 to 31), how the cells of a column and of a
// row line up, equal column widths, a second stored flag and the partition
// lines — with a preview ('EDPM') that draws the grid and its lines, in
// which a click in the gap between two rows or columns adds a line across
// the cell under it or removes the line that is there.
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LView.h"
#include "platform/framework/URegistrar.h"

#include <array>
#include <cstdint>

class CEq;
class LEditText;
class LLittleArrows;
class LStdCheckBox;
class LStdRadioButton;

inline constexpr ResIDT kMatrixDialogLayout = 1500;
inline constexpr int kMatrixMaxCount = 31;

// A partition line of the dialog: after row (column) i, across columns (rows) from..to.
struct MatrixLineRecord {
    std::int16_t kind = 0; // 0 none, 1 a line
    std::int16_t from = 0;
    std::int16_t to = kMatrixMaxCount;
    std::int16_t style = 0;
    std::int16_t top = 0, left = 0, bottom = 0, right = 0; // the gap in the preview
    // A line loaded from a matrix keeps its drawn shape (a double, dashed ...
    // line) and its own colour; -1 and 0: a plain line in the matrix's colour.
    std::int32_t shape = -1;
    std::uint32_t color = 0;
};

struct MatrixSettings {
    std::int16_t rows = 4, columns = 4;
    std::uint32_t alignV = 0, alignH = 1;
    std::int16_t cellWidth = 0, cellHeight = 0, columnGap = 0, rowGap = 0, gridLeft = 0, gridTop = 0;
    std::uint8_t equalWidth = 0, option2 = 0;
    std::array<MatrixLineRecord, kMatrixMaxCount + 1> columnLines{};
    std::array<MatrixLineRecord, kMatrixMaxCount + 1> rowLines{};

    // The preview's geometry and the lines' gaps for these counts; the
    // lines are cut to the counts.  Nothing for counts outside 1-31.
    void SetGapRect(int rows, int columns);
    // A click at (h, v) of the preview: adds or removes a line; true when one
    // changed.  A line just added is given in `added` (a row line when
    // `addedRow`), for the mouse to stretch while the button stays down.
    bool Click(int h, int v, MatrixLineRecord** added = nullptr, bool* addedRow = nullptr);
    // The column under horizontal position h and the row under vertical
    // position v, by the gaps' edges; `following` when the mouse is being
    // followed after a click rather than at the click itself.
    int ColumnUnder(int h, bool following) const;
    int RowUnder(int v, bool following) const;
};

class CEqPictureMatrix : public LView {
public:
    explicit CEqPictureMatrix(const SPaneInfo& info);
    void SetSettings(MatrixSettings* s) { mSettings = s; }
    void DrawSelf(QPainter& painter) override;
    // A click in a gap adds or removes a line; while the button stays down
    // after adding one, the line stretches to the cell under the mouse.
    void ClickSelf(const SMouseDownEvent& event) override;
    void AdjustMouseSelf(int h, int v, std::uint16_t modifiers) override;
    void MouseUpSelf(const SMouseDownEvent& event) override;

private:
    MatrixSettings* mSettings = nullptr;
    MatrixLineRecord* mFollowed = nullptr;
    bool mFollowedRow = false;
};

class CEqDlgMatrix : public LDialogBox {
public:
    using LDialogBox::LDialogBox;
    // Shows the dialog with the column count's text selected.
    void Show() override;
    void Set_Row_Column(short rows, short columns);
    // Loads an existing matrix template (nothing for another node).
    void SetValues(CEq* matrix);
    // A new matrix template built from the dialog, or null; the caller owns it.
    CEq* Make_Matrix() const;
    const MatrixSettings& Settings() const { return mSettings; }
    MatrixSettings& Settings() { return mSettings; }
    void ListenToMessage(MessageT message, void* ioParam) override;

protected:
    void FinishCreateSelf() override;

private:
    MatrixSettings mSettings;
    CEqPictureMatrix* mPreview = nullptr;
    LEditText* mColumnsField = nullptr;
    LLittleArrows* mColumnsArrows = nullptr;
    LEditText* mRowsField = nullptr;
    LLittleArrows* mRowsArrows = nullptr;
    std::array<LStdRadioButton*, 7> mAlignH{};
    std::array<LStdRadioButton*, 3> mAlignV{};
    LStdCheckBox* mOption2 = nullptr;
    LStdCheckBox* mEqualWidth = nullptr;
    bool mSetting = false;
};

// The matrix dialog's pane classes (the dialog and its preview).
std::vector<PaneClass> MatrixDialogClasses();

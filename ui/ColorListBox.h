#pragma once
// The colour list ('OCLB'): one row per colour of a colour table, its name
// beside a swatch of the colour; the table is not owned.  A click reports
// the list's message, a double click its double-click message.
#include "model/ColorTable.h"
#include "platform/framework/LListBox.h"

// Which list: the application's colours or the front document's.
enum ColourListKind : int { kNoColourList = 0, kApplicationColours = 1, kDocumentColours = 2 };

class CColorListBox : public LListBox {
public:
    using LListBox::LListBox;

    // Stores the kind (3 and more: none) and returns it.
    int setColorListSort(int kind);
    int getColorListSort() const { return mKind; }
    void setColorTable(CColorTable* table) { mTable = table; }
    CColorTable* getColorTable() const { return mTable; }
    // Rebuilds the rows from the table (none without a table).
    void refreshColorList();
    int rowCount() const { return mRows; }
    // The colour of the selected row (row 0 when none is selected); without
    // a table only the identifier, 0.  false when there is no such colour.
    bool getSelectedColor(COLOR_UNIT* out) const;
    // Selects the row of the colour with that identifier (nothing when absent).
    void setCurrentColor(std::uint32_t uid);
    void selectRow(int row);

private:
    int mKind = kNoColourList;
    CColorTable* mTable = nullptr;
    int mRows = 0;
};

void RegisterColorListBoxClass();

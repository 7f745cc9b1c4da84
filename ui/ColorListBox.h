#pragma once
// The colour list ('OCLB'): one row per colour of a colour table, its name
// beside a swatch of the colour and a mark of its format (and of a spot
// colour); the table is not owned.  A click reports the list's message, a
// double click its double-click message.  Colour items ('clri') dragged
// onto the list are taken and their data read, at most kColourItemBytes,
// and dropped: no colour comes from them.
#include "model/ColorTable.h"
#include "platform/framework/LListBox.h"

#include <QImage>

#include <cstddef>
#include "platform/framework/URegistrar.h"

class QMimeData;

// Which list: the application's colours or the front document's.
enum ColourListKind : int { kNoColourList = 0, kApplicationColours = 1, kDocumentColours = 2 };
// What a list of either kind tells when it gets the keyboard.
inline constexpr MessageT msg_ApplicationListTarget = 1020;
inline constexpr MessageT msg_DocumentListTarget = 1021;

// The most of a dropped colour item that is read.
inline constexpr std::size_t kColourItemBytes = 28;

// The picture beside a colour's name: its swatch framed in black, a spot
// colour's dot on it, then the format mark (RGB and Web three bars in red,
// green and blue, CMYK four in cyan, magenta, yellow and black, Gray a ramp
// from white to black; nothing for other formats).
QImage ColourRowPicture(const COLOR_UNIT& colour);

class CColorListBox : public LListBox {
public:
    CColorListBox(const SPaneInfo& info, MessageT message, MessageT doubleClickMessage);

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
    // The list has the keyboard: the application list tells
    // msg_ApplicationListTarget, the document list msg_DocumentListTarget.
    void BeTarget();
    // A drag entering the list: whether it carries a colour item.
    static bool ItemIsAcceptable(const QMimeData& data);
    // A dropped colour item: read (bounded) and set aside; true when one was taken.
    bool ReceiveDragItem(const QMimeData& data);

private:
    int mKind = kNoColourList;
    CColorTable* mTable = nullptr;
    int mRows = 0;
};

PaneClass ColorListBoxClass();

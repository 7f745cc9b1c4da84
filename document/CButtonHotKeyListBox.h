#pragma once
// The list in which the user gives keyboard shortcuts to palette buttons:
// one row per button with a shortcut slot, showing the button's picture and
// its hot key; typing a key combination on the selected row gives that
// button the combination.  The rows are the editor's palette-button hot
// keys; the pictures are given by whoever shows the list.
#include "editor/EditorTypes.h"
#include "foundation/EventRecord.h"
#include "foundation/PlatformTypes.h"

#include <functional>
#include <string>
#include <vector>

class CButtonHotKeyListBox {
public:
    // List messages of the drawing procedure.
    static constexpr short kDrawMessage = 1;
    static constexpr short kHiliteMessage = 2;
    // Row height in pixels.
    static constexpr short kCellHeight = 35;

    // A list `width` pixels wide over the editor's palette-button hot keys,
    // with one picture per button; the first row is selected.
    CButtonHotKeyListBox(std::vector<PicHandle> pictures, short width);
    ~CButtonHotKeyListBox();

    // The list's drawing procedure for one cell (message, selected flag,
    // cell rectangle, cell, data offset, data length).
    void ldef(short message, unsigned char selected, Rect* cell, Point cellIndex, short dataOffset, short dataLength);
    // Draws every row into the current port, the first at the top.
    void DrawAll();
    // Key handling on the selected row; always false.
    bool HandleKeyPress(const EventRecord& event);

    int SelectedRow() const { return mSelected; }
    void SelectRow(int row);
    int CountRows() const;
    Rect CellRect(int row) const;

    // The picture-frame flag passed on for every row's picture.
    unsigned char mPictureFrame = 0;
    // Keys the list does not take (Return, Enter, keys without a selected
    // row) go on to the commander chain through this.
    std::function<void(const EventRecord&)> mPassKeyOn;
    // Rows asked to be drawn again (and the whole list after each key).
    std::vector<int> mRedrawnRows;
    int mInvalidations = 0;

    // The list being shown, or null.
    static CButtonHotKeyListBox* sCurrent;

private:
    void drawRow(int row, const Rect& cell, bool selected);
    void hiliteRow(int row, const Rect& cell);

    std::vector<PicHandle> mPictures;
    short mWidth;
    int mSelected = -1;
};

// The text of a hot key ("Ctrl+Shift+5"); empty for an empty key.
std::string HotKeyText(const HOTKEY& key);

// Draws a hot key's text in the current port on the line `baseline`, with
// its right edge at `right` (alignment 2), its left edge at `left` (0), or
// centred between them; returns the text's width in pixels.
int DrawHotKey(const HOTKEY& key, short left, short right, short baseline, int alignment);

// The picture area of a cell whose hot key text is `hotKeyWidth` pixels wide:
// the cell less 2 pixels at top, bottom and left, and less 70 pixels on the
// right (hotKeyWidth + 6 when that is 65 or more).
Rect ButtonPictureArea(const Rect& cell, int hotKeyWidth);

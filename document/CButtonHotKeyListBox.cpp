// The palette-button hot-key list.
#include "document/CButtonHotKeyListBox.h"

#include "document/ListDrawing.h"
#include "document/PaletteKeys.h"
#include "editor/CEqEdit.h"
#include "editor/EditorHotKeys.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"
#include "platform/graphics/GrafPort.h"

#include <cstdio>

namespace {

// The modifier byte of an event's modifier word.
constexpr std::uint32_t kModifierBits = 0xFF00;

constexpr short kRowTextSize = 9;
constexpr short kCellInset = 2;
constexpr short kPictureRightGap = 70;
constexpr int kWideHotKey = 65;
constexpr int kWideHotKeyGap = 6;
constexpr int kSeparatorPattern = 20001;
constexpr int kAlignHotKeyRight = 2;

constexpr unsigned short kGeneralMessages = 201;
constexpr unsigned short kMsgHotKeyTaken = 14;

qn::graphics::PixelRect pixels(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

CButtonHotKeyListBox* CButtonHotKeyListBox::sCurrent = nullptr;

// The Command bit is written as Ctrl and the Control bit as Meta, so the labels do not follow the
// constants' names. Printable characters from 0x21 to 0x7E are shown, with small letters raised:
// Command with 'a' gives "Ctrl+A". Space and everything else fall back to the key code, as in "Key
// 49".
std::string HotKeyText(const HOTKEY& key) {
    if (key.modifiers == 0 && key.keyCode == 0 && key.charCode == 0) return {};
    std::string text;
    if (key.modifiers & kCmdKeyBit) text += "Ctrl+";
    if (key.modifiers & kOptionKeyBit) text += "Alt+";
    if (key.modifiers & kControlKeyBit) text += "Meta+";
    if (key.modifiers & kShiftKeyBit) text += "Shift+";
    const unsigned char c = key.charCode;
    if (c > 0x20 && c < 0x7F) {
        text += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    } else {
        char code[16];
        std::snprintf(code, sizeof code, "Key %u", unsigned(key.keyCode));
        text += code;
    }
    return text;
}

// Returns 0 without a port or for an empty key, which ButtonPictureArea then takes as a narrow
// text. An alignment other than 2 and 0 centres: between 0 and 100, a text 40 wide starts at 30.
int DrawHotKey(const HOTKEY& key, short left, short right, short baseline, int alignment) {
    auto* port = qn::graphics::currentGrafPort();
    const std::string text = HotKeyText(key);
    if (!port || text.empty()) return 0;
    const int width = port->textWidth(text.data(), int(text.size()));
    int h = alignment == kAlignHotKeyRight ? right - width : alignment == 0 ? left : (left + right - width) / 2;
    port->moveTo(h, baseline);
    port->drawString(text);
    return width;
}

// The wider gap keeps the picture clear of a long text: a width of 64 leaves 70 pixels, 65 leaves
// 71, and 80 leaves 86. Rect takes its values as top, left, bottom, right.
Rect ButtonPictureArea(const Rect& cell, int hotKeyWidth) {
    const int gap = hotKeyWidth >= kWideHotKey ? hotKeyWidth + kWideHotKeyGap : kPictureRightGap;
    return Rect{std::int16_t(cell.top + kCellInset), std::int16_t(cell.left + kCellInset),
                std::int16_t(cell.bottom - kCellInset), std::int16_t(cell.right - gap)};
}

CButtonHotKeyListBox::CButtonHotKeyListBox(std::vector<PicHandle> pictures, short width)
    : mPictures(std::move(pictures)), mWidth(width) {
    sCurrent = this;
    // Set directly rather than through SelectRow, so no redraw is queued; without rows the
    // selection stays at -1.
    if (CountRows() > 0) mSelected = 0;
}

CButtonHotKeyListBox::~CButtonHotKeyListBox() {
    // A list constructed later has already put itself here, and must not be cleared by the end of
    // an older one.
    if (sCurrent == this) sCurrent = nullptr;
}

int CButtonHotKeyListBox::CountRows() const {
    // Hot keys and pictures must pair up for anything to be shown.
    const unsigned keys = qn_editor::buttonHotKeys().Count();
    // A count of 0 makes the range checks in SelectRow, drawRow and hiliteRow refuse every row,
    // which keeps mPictures from being indexed past its end.
    return keys != 0 && keys == mPictures.size() ? int(keys) : 0;
}

// Row 2 runs from 70 to 105; each bottom equals the next row's top.
Rect CButtonHotKeyListBox::CellRect(int row) const {
    return Rect{std::int16_t(row * kCellHeight), 0, std::int16_t((row + 1) * kCellHeight), mWidth};
}

// Queues both the row losing the selection and the one gaining it, since both change their look. A
// row out of range leaves the selection as it was.
void CButtonHotKeyListBox::SelectRow(int row) {
    if (row < 0 || row >= CountRows()) return;
    if (mSelected >= 0) mRedrawnRows.push_back(mSelected);
    mSelected = row;
    mRedrawnRows.push_back(row);
}

void CButtonHotKeyListBox::drawRow(int row, const Rect& cell, bool selected) {
    auto* port = qn::graphics::currentGrafPort();
    if (!port || row < 0 || row >= CountRows()) return;
    const qn::graphics::TextFont savedFont = port->textFont;
    port->textFont.size = kRowTextSize;
    port->eraseRect(pixels(cell));
    const short right = std::int16_t(cell.right - kCellInset);
    // Baseline just under the middle: a cell from 0 to 35 gives 17 + 2 = 19.
    const short middle = std::int16_t((cell.top + cell.bottom) / 2 + kCellInset);
    const int width = DrawHotKey(qn_editor::buttonHotKeys().At(unsigned(row)), std::int16_t(cell.left + kCellInset),
                                 right, middle, kAlignHotKeyRight);
    Rect area = ButtonPictureArea(cell, width);
    draw_picture_center(mPictures[std::size_t(row)], &area, kAlignLeft, mPictureFrame);
    // The separator along the cell's bottom edge.
    const qn::graphics::PenState pen = port->penState();
    port->penPat(qn::graphics::getPattern(kSeparatorPattern));
    // The line stays on the cell's last pixel row, so the erasing of the next cell does not remove
    // it.
    port->moveTo(cell.left, cell.bottom - 1);
    port->lineTo(cell.right - 1, cell.bottom - 1);
    port->setPenState(pen);
    port->textFont = savedFont;
    // Must come last, because the highlight inverts what is already drawn.
    if (selected) hiliteRow(row, cell);
}

// The text is measured at the same size as in drawRow, so that the picture lands exactly where it
// was drawn before. Inverting twice restores the background, so a second call on the same cell
// takes the highlight off again.
void CButtonHotKeyListBox::hiliteRow(int row, const Rect& cell) {
    auto* port = qn::graphics::currentGrafPort();
    if (!port || row < 0 || row >= CountRows()) return;
    port->invertRect(pixels(cell));
    // The picture keeps its own colours: it is drawn again over the highlight.
    const qn::graphics::TextFont savedFont = port->textFont;
    port->textFont.size = kRowTextSize;
    const std::string text = HotKeyText(qn_editor::buttonHotKeys().At(unsigned(row)));
    const int width = text.empty() ? 0 : port->textWidth(text.data(), int(text.size()));
    port->textFont = savedFont;
    Rect area = ButtonPictureArea(cell, width);
    draw_picture_center(mPictures[std::size_t(row)], &area, kAlignLeft, mPictureFrame);
}

// Messages other than draw and highlight are ignored. The selected flag matters only for drawing;
// a highlight message toggles the cell whatever the flag says.
void CButtonHotKeyListBox::ldef(short message, unsigned char selected, Rect* cell, Point cellIndex, short, short) {
    if (!cell) return;
    if (message == kDrawMessage)
        drawRow(cellIndex.v, *cell, selected != 0);
    else if (message == kHiliteMessage)
        hiliteRow(cellIndex.v, *cell);
}

void CButtonHotKeyListBox::DrawAll() {
    for (int row = 0; row < CountRows(); ++row) {
        Rect cell = CellRect(row);
        ldef(kDrawMessage, row == mSelected ? 1 : 0, &cell, Point{std::int16_t(row), 0}, 0, 0);
    }
}

// The order of the tests decides what can become a hot key: plain arrows move the selection,
// Return and Enter are passed on, plain Delete clears the row, and only what is left is offered as
// a new combination.
bool CButtonHotKeyListBox::HandleKeyPress(const EventRecord& event) {
    HOTKEY typed;
    typed.modifiers = event.modifiers & kModifierBits;
    // The key code is the second byte of the message and the character the lowest: 0x0561 gives
    // key code 5 and character 0x61.
    typed.keyCode = std::uint8_t((event.message >> 8) & 0xFF);
    typed.charCode = std::uint8_t(event.message & 0xFF);
    const int rows = CountRows();
    // Caps Lock is masked out, so it does not stop an arrow from moving the selection; an arrow
    // with another modifier goes on to the later tests.
    if (typed.keyCode == kKeyUpArrow && (typed.modifiers & ~kAlphaLockBit) == 0) {
        if (mSelected > 0) SelectRow(mSelected - 1);
    } else if (typed.keyCode == kKeyDownArrow && (typed.modifiers & ~kAlphaLockBit) == 0) {
        if (mSelected + 1 < rows) SelectRow(mSelected + 1);
    } else if (mSelected < 0 || mSelected >= rows || typed.keyCode == kVKReturn || typed.keyCode == kVKEnter) {
        // Return and Enter come here with modifiers too, so no combination of them can be
        // assigned.
        if (mPassKeyOn) mPassKeyOn(event);
    } else if ((typed.modifiers & ~kAlphaLockBit) == 0 &&
               (typed.keyCode == kVKDelete || typed.keyCode == kVKForwardDelete)) {
        // Stores an empty key; the row itself stays, as rows and pictures must keep pairing up.
        qn_editor::buttonHotKeys().Set(unsigned(mSelected), HOTKEY{});
        mRedrawnRows.push_back(mSelected);
    } else {
        HOTKEY key;
        if (qn_editor::get_hotkey(&event, key)) {
            // Option with a key that already stands for a palette button is refused as well as the
            // keys is_hotkey reports; Caps Lock does not hide the clash.
            const bool optionAlone = (key.modifiers & ~kAlphaLockBit) == kOptionKeyBit;
            if (CEqEdit::is_hotkey(&key) != 0 ||
                (optionAlone && WhatIsTheButtonNumber(key.keyCode, false, false) != kNotAPaletteKey)) {
                // The row keeps its former hot key.
                NoteAlertToUser(kGeneralMessages, kMsgHotKeyTaken);
            } else {
                qn_editor::buttonHotKeys().Set(unsigned(mSelected), key);
                mRedrawnRows.push_back(mSelected);
            }
        }
    }
    // Counted for every key, even one that was passed on, refused or changed nothing.
    ++mInvalidations;
    return false;
}

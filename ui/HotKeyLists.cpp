/*
 * Shows the hot keys of palette buttons or of macros as rows and lets the user retype them. A key
 * press reaches HandleKeyPress, which either moves the ListView or hands the event to
 * AssignListHotKey, and that writes an accepted key straight into the editor's lists. The row
 * count comes from those live lists, so syncView refreshes mView before drawing, clicks and keys
 * are handled. The row pictures are a cache filled by Rebuild. RunHotKeyDialog gives the keyboard
 * to the list of the panel on show.
 */
#include "ui/HotKeyLists.h"

#include "document/HotKeyText.h"
#include "document/PaletteKeys.h"
#include "editor/CEqEdit.h"
#include "editor/EditorHotKeys.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/URegistrar.h"
#include "ui/MacroServices.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace {

constexpr std::uint16_t kModifierBits = kCmdKeyBit | kShiftKeyBit | kOptionKeyBit | kControlKeyBit;
constexpr unsigned short kHotKeyMessages = 201;
constexpr unsigned short kMsgHotKeyTaken = 14;
constexpr int kCellInset = 2;
constexpr int kLeftInset = 4;
constexpr int kNarrowHotKey = 65;
constexpr int kPictureGap = 68;
// The rows' pictures are drawn at twice the normal size.
constexpr int kListPictureRate = 200;
constexpr ResIDT kHotKeyDialogLayout = 1100;
constexpr MessageT kDoneMessage = 900;
constexpr MessageT kCancelMessage = 901;
constexpr std::uint32_t kHotKeyPanelsPane = ('E' << 24) | ('Q' << 16) | ('H' << 8) | 'K';
// The lists of the two panels (layouts 1112 and 1113), in panel order.
constexpr PaneIDT kHotKeyListPanes[] = {1120, 1121};

ClassIDT fourcc(const char (&s)[5]) {
    return ClassIDT(std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
                    std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3])));
}

unsigned entryCount(HotKeyListKind kind) {
    return kind == HotKeyListKind::Macros ? qn_editor::macroHotKeys().Count() : qn_editor::buttonHotKeys().Count();
}

// A row outside the list gives an empty key, so callers need no range test of their own.
HOTKEY entryKey(HotKeyListKind kind, int row) {
    if (row < 0 || unsigned(row) >= entryCount(kind)) return {};
    return kind == HotKeyListKind::Macros ? qn_editor::macroHotKeys().At(unsigned(row)).key
                                          : qn_editor::buttonHotKeys().At(unsigned(row));
}

void setEntryKey(HotKeyListKind kind, int row, const HOTKEY& key) {
    if (row < 0 || unsigned(row) >= entryCount(kind)) return;
    if (kind == HotKeyListKind::Macros)
        qn_editor::macroHotKeys().SetKey(unsigned(row), key);
    else
        qn_editor::buttonHotKeys().Set(unsigned(row), key);
}

} // namespace

bool is_navigation_key(unsigned short ch) {
    switch (ch) {
    case kHomeChar:
    case kEndChar:
    case kPageUpChar:
    case kPageDownChar:
    case kLeftArrowChar:
    case kRightArrowChar:
    case kUpArrowChar:
    case kDownArrowChar: return true;
    default: return false;
    }
}

// Scrolls by the least amount that brings the row in. With 10 rows, 4 visible and top 0, row 6
// gives top 3, which shows rows 3 to 6. The final clamp keeps top at 0 when the whole list fits
// and stops it from passing the last full page.
void make_row_visible(ListView& l, int row) {
    if (row < l.top)
        l.top = row;
    else if (row >= l.top + l.visible)
        l.top = row - l.visible + 1;
    l.top = std::clamp(l.top, 0, std::max(0, l.rows - l.visible));
}

void do_navigation_key(ListView& l, unsigned short ch, std::uint16_t modifiers) {
    const bool command = (modifiers & kCmdKeyBit) != 0;
    const int last = l.rows - 1;
    // A page is one row less than what is visible, so one row stays in view as a landmark; the
    // floor of 1 keeps paging alive when a single row fits. With 20 rows and 5 visible, page is 4
    // and maxTop 15, so Page Down from top 13 stops at 15.
    const int page = std::max(1, l.visible - 1);
    const int maxTop = std::max(0, l.rows - l.visible);
    switch (ch) {
    // Home, End and the page keys scroll and return here without touching the selection; the arrow
    // keys go on below.
    case kHomeChar: l.top = 0; return;
    case kEndChar: l.top = maxTop; return;
    case kPageUpChar: l.top = std::max(0, l.top - page); return;
    case kPageDownChar: l.top = std::min(maxTop, l.top + page); return;
    default: break;
    }
    // In an empty list last is -1, so the arrow steps must not run without a selected row.
    if (l.selected < 0 || l.rows <= 0) return;
    int reached = l.selected;
    if (ch == kUpArrowChar)
        reached = command ? 0 : std::max(0, l.selected - 1);
    else if (ch == kDownArrowChar)
        reached = command ? last : std::min(last, l.selected + 1);
    // With 10 rows, 4 visible, top 0 and row 2 selected, Down selects row 3 and then asks for row
    // 4 to be shown, which moves top to 1.
    l.selected = reached;
    // Going down shows the row after the one reached as well.
    make_row_visible(l, ch == kDownArrowChar ? std::min(last, reached + 1) : reached);
}

// Decides in a fixed order: keys meant for the dialog, then clearing, then whether the event makes
// a hot key, then whether that key is taken. The list is written last, so a refused combination
// leaves the entry's old key in place.
AssignResult AssignListHotKey(HotKeyListKind kind, int row, const EventRecord& event) {
    // The virtual key code is the second lowest byte of the event message; the character is the
    // lowest.
    const std::uint8_t keyCode = std::uint8_t((event.message >> 8) & 0xFF);
    // Return and Enter (the default button) and Escape (Cancel) go on to the dialog.
    if (row < 0 || unsigned(row) >= entryCount(kind) || keyCode == kVKReturn || keyCode == kVKEnter ||
        keyCode == kVKEscape)
        return AssignResult::PassedOn;
    // This comes before get_hotkey, so plain Delete clears the entry, while Delete with a modifier
    // is tried as a new hot key.
    if ((event.modifiers & kModifierBits) == 0 && (keyCode == kVKDelete || keyCode == kVKForwardDelete)) {
        setEntryKey(kind, row, HOTKEY{});
        return AssignResult::Cleared;
    }
    HOTKEY key;
    if (!qn_editor::get_hotkey(&event, key)) return AssignResult::NoHotKey;
    // Option alone with a palette key opens that palette button's menu.
    const bool paletteKey = (key.modifiers & kModifierBits) == kOptionKeyBit &&
                            WhatIsTheButtonNumber(keyCode, false, false) != kNotAPaletteKey;
    if (CEqEdit::is_hotkey(&key) != 0 || paletteKey) {
        NoteAlertToUser(kHotKeyMessages, kMsgHotKeyTaken);
        return AssignResult::Refused;
    }
    setEntryKey(kind, row, key);
    return AssignResult::Stored;
}

std::string HotKeyLabel(const HOTKEY& key) {
    // A key without modifiers counts as no hot key, so a cleared row shows an empty label.
    if (key.modifiers == 0) return {};
    return HotKeyText(key);
}

HotKeyListPane::HotKeyListPane(const SPaneInfo& info, LCommander* super, HotKeyListKind kind)
    : LPane(info), LCommander(super), mKind(kind) {
    if (QWidget* w = GetWidget()) w->setFocusPolicy(Qt::StrongFocus);
    // Rebuild fills mView.rows and the pictures first; row 0 is then selected when there is one,
    // so that typing has a target at once.
    Rebuild();
    if (CountRows() > 0) mView.selected = 0;
}

int HotKeyListPane::rowHeight() const { return mKind == HotKeyListKind::Macros ? kMacroRowHeight : kButtonRowHeight; }

int HotKeyListPane::CountRows() const { return int(entryCount(mKind)); }

// Brings mView in line with the live list and the pane's present height. Whole rows are counted: a
// height of 300 holds 6 macro rows of 49. At least 1 is kept so that the scrolling arithmetic
// holds. If the list has shrunk, the selection falls back to the last row, or to -1 when the list
// is empty.
void HotKeyListPane::syncView() {
    mView.rows = CountRows();
    mView.visible = std::max(1, GetFrame().height() / rowHeight());
    if (mView.selected >= mView.rows) mView.selected = mView.rows - 1;
}

void HotKeyListPane::Rebuild() {
    // The pictures are indexed by row, in the same order as the editor's list, so a change in that
    // order or in the contents needs another Rebuild.
    mPictures.assign(std::size_t(CountRows()), QImage());
    for (int row = 0; row < CountRows(); ++row) {
        if (mKind == HotKeyListKind::Macros)
            mPictures[std::size_t(row)] = MacroImage(qn_editor::macroHotKeys().At(unsigned(row)), kListPictureRate);
        else {
            const qn_editor::PaletteItemRef r = qn_editor::buttonHotKeys().ItemAt(unsigned(row));
            mPictures[std::size_t(row)] = PaletteItemImage(r.palette, r.item, kListPictureRate);
        }
    }
    syncView();
    Refresh();
}

const QImage& HotKeyListPane::RowPicture(int row) {
    // Gives out-of-range rows a null image to refer to, which lasts beyond the call. A reference
    // to a real picture holds until the next Rebuild.
    static const QImage none;
    if (row < 0 || std::size_t(row) >= mPictures.size()) return none;
    return mPictures[std::size_t(row)];
}

void HotKeyListPane::SelectRow(int row) {
    syncView();
    if (row < 0 || row >= mView.rows) return;
    mView.selected = row;
    make_row_visible(mView, row);
    Refresh();
}

void HotKeyListPane::FinishCreateSelf() {
    syncView();
    SwitchTarget(this);
    if (QWidget* w = GetWidget()) w->setFocus(Qt::OtherFocusReason);
}

void HotKeyListPane::DrawSelf(QPainter& p) {
    syncView();
    const QRect frame = GetFrame();
    const int h = rowHeight();
    p.fillRect(QRect(0, 0, frame.width(), frame.height()), Qt::white);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    // The loop ends at the first row that starts below the frame, so a row cut off at the bottom
    // is still drawn although mView.visible does not count it.
    for (int row = mView.top; row < mView.rows && (row - mView.top) * h < frame.height(); ++row) {
        const QRect cell(0, (row - mView.top) * h, frame.width(), h);
        const bool selected = row == mView.selected;
        if (selected) p.fillRect(cell, QColor(0xB5, 0xD5, 0xFF));
        const std::string label = HotKeyLabel(entryKey(mKind, row));
        const int w = p.fontMetrics().horizontalAdvance(QString::fromStdString(label));
        p.setPen(Qt::black);
        p.drawText(QRect(cell.left(), cell.top(), cell.width() - kCellInset, cell.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(label));
        // A label narrower than 65 reserves a fixed 68 on the right, so the pictures of such rows
        // get equal space; a wider one reserves its own width plus 4. In a frame 300 wide, a label
        // of 40 leaves the picture 300 - 4 - 68 = 228.
        QRect area = cell.adjusted(kLeftInset, kCellInset, -(w < kNarrowHotKey ? kPictureGap : w + 4), -kCellInset);
        const QImage& pic = RowPicture(row);
        if (!pic.isNull() && area.width() > 0 && area.height() > 0) {
            QSize size = pic.size();
            // Pictures are shrunk to fit but not enlarged. One of 400 by 90 in an area of 228 by
            // 45 becomes 200 by 45.
            if (size.width() > area.width() || size.height() > area.height())
                size.scale(area.size(), Qt::KeepAspectRatio);
            // Reduced, the picture keeps its thin lines as grey.
            p.setRenderHint(QPainter::SmoothPixmapTransform, size != pic.size());
            p.drawImage(
                QRect(area.left(), area.top() + (area.height() - size.height()) / 2, size.width(), size.height()), pic);
        }
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        p.drawLine(cell.left(), cell.bottom(), cell.right() - 1, cell.bottom());
    }
}

void HotKeyListPane::ClickSelf(const SMouseDownEvent& e) {
    syncView();
    SwitchTarget(this);
    if (QWidget* w = GetWidget()) w->setFocus(Qt::MouseFocusReason);
    // With top 3 and button rows of 35, a click at 80 hits row 3 + 2 = 5. A row cut off at the
    // bottom can be hit too, and SelectRow then scrolls it into view; a click below the last row
    // changes nothing.
    const int row = mView.top + e.v / rowHeight();
    if (row < mView.rows) SelectRow(row);
}

bool HotKeyListPane::HandleKeyPress(const KeyEvent& key) {
    syncView();
    const EventRecord event = key.record();
    const unsigned short ch = std::uint8_t(event.message & 0xFF);
    // Navigation comes before assignment, so a press that yields one of these characters moves the
    // list instead of becoming a hot key. The Delete key is let through to the assignment.
    if (is_navigation_key(ch) && key.keyCode != kVKDelete) {
        do_navigation_key(mView, ch, key.modifiers);
        Refresh();
        return true;
    }
    switch (AssignListHotKey(mKind, mView.selected, event)) {
    // The command chain carries the key on, so Return, Enter and Escape can reach the dialog's
    // buttons. The other results count as handled here.
    case AssignResult::PassedOn: return LCommander::HandleKeyPress(key);
    case AssignResult::Cleared:
    case AssignResult::Stored: Refresh(); return true;
    case AssignResult::NoHotKey: return true;
    // The alert has taken the focus away, so the list claims it again.
    case AssignResult::Refused: TakeKeyboard(); return true;
    }
    return true;
}

void HotKeyListPane::TakeKeyboard() {
    // The window brings its latent commander back when it is activated
    // again (after an alert, for one).
    for (LView* v = GetSuperView(); v; v = v->GetSuperView())
        if (auto* w = dynamic_cast<LWindow*>(v)) {
            // The nearest enclosing window becomes the list's direct commander before the list is
            // named as its latent one.
            if (GetSuperCommander() != w) SetSuperCommander(w);
            w->SetLatentSub(this);
            break;
        }
    SwitchTarget(this);
    if (QWidget* w = GetWidget()) w->setFocus(Qt::OtherFocusReason);
}

// Both layout classes are the same pane type and differ in the kind passed.
std::vector<PaneClass> HotKeyListClasses() {
    return {
        {fourcc("hotb"), "CButtonHotKeyListBox",
         [](const PaneSpec& s, BuildContext& c) -> LPane* {
             return new HotKeyListPane(s.Info(), c.superCommander, HotKeyListKind::PaletteButtons);
         }},
        {fourcc("hotm"), "CMacroHotKeyListBox",
         [](const PaneSpec& s, BuildContext& c) -> LPane* {
             return new HotKeyListPane(s.Info(), c.superCommander, HotKeyListKind::Macros);
         }},
    };
}

bool RunHotKeyDialog(LCommander* super) {
    StDialogHandler handler(kHotKeyDialogLayout, super);
    LDialogBox* d = handler.GetDialog();
    if (!d) return false;
    auto* panels = dynamic_cast<LMultiPanelView*>(d->FindPaneByID(PaneIDT(kHotKeyPanelsPane)));
    if (!panels) return false;
    // The list of the panel shown takes the keys typed: when the dialog
    // opens and after each switch of panel.
    const auto shownListTakesKeyboard = [d, panels] {
        // Panels are numbered from 1: value 1 picks pane 1120 and value 2 pane 1121. Another value
        // leaves the keyboard where it is.
        const int shown = panels->GetValue();
        if (shown < 1 || shown > int(std::size(kHotKeyListPanes))) return;
        if (auto* list = dynamic_cast<HotKeyListPane*>(d->FindPaneByID(kHotKeyListPanes[shown - 1])))
            list->TakeKeyboard();
    };
    for (;;) {
        shownListTakesKeyboard();
        const MessageT m = handler.DoDialog();
        // Done and Cancel end the loop alike, since keys were stored as they were typed. Another
        // message, such as a switch of panel, goes round again and hands the keyboard to the list
        // now shown.
        if (m == kDoneMessage || m == kCancelMessage) break;
    }
    return true;
}

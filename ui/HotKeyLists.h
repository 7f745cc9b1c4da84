#pragma once
// The hot-key lists of the hot-key dialog: one row per palette button or per
// macro, showing its picture and its hot key.  The selection moves with the
// keyboard (Home, End, Page Up, Page Down, the arrows; Command goes to the
// first or last row), and typing a key combination on the selected row makes
// it that entry's hot key when nothing else uses it.
#include "editor/EditorTypes.h"
#include "foundation/EventRecord.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LPane.h"

#include <QImage>

#include "platform/framework/URegistrar.h"
#include <cstdint>
#include <string>
#include <vector>

// Characters of the navigation keys.
inline constexpr unsigned short kHomeChar = 1;
inline constexpr unsigned short kEndChar = 4;
inline constexpr unsigned short kPageUpChar = 11;
inline constexpr unsigned short kPageDownChar = 12;
inline constexpr unsigned short kLeftArrowChar = 28;
inline constexpr unsigned short kRightArrowChar = 29;
inline constexpr unsigned short kUpArrowChar = 30;
inline constexpr unsigned short kDownArrowChar = 31;

bool is_navigation_key(unsigned short ch);

// A one-column list with one selected row at most: its rows, the selected
// row (-1 none), the first row shown and how many rows are shown.
struct ListView {
    int rows = 0;
    int selected = -1;
    int top = 0;
    int visible = 1;
};
// Moves the selection and scrolls as a navigation key does.  Left and right
// have nothing to move to in one column: they select the row itself.
void do_navigation_key(ListView& list, unsigned short ch, std::uint16_t modifiers);
// Scrolls so that `row` is shown.
void make_row_visible(ListView& list, int row);

enum class HotKeyListKind { PaletteButtons, Macros };

enum class AssignResult {
    PassedOn, // no selected row, Return, Enter or Escape: the key goes on to the dialog
    Cleared,  // Delete without modifiers: the entry has no hot key now
    NoHotKey, // not a key combination that can be a hot key: nothing happens
    Refused,  // the combination is in use (the message was shown)
    Stored,   // the entry has the new hot key
};
// The assignment rule of both lists for entry `row` of the list of `kind`.
AssignResult AssignListHotKey(HotKeyListKind kind, int row, const EventRecord& event);

// The text of a hot key as the lists and the macro window show it ("Ctrl+Shift+M").
std::string HotKeyLabel(const HOTKEY& key);

class HotKeyListPane : public LPane, public LCommander {
public:
    static constexpr int kButtonRowHeight = 35;
    static constexpr int kMacroRowHeight = 49;

    HotKeyListPane(const SPaneInfo& info, LCommander* super, HotKeyListKind kind);

    HotKeyListKind Kind() const { return mKind; }
    int CountRows() const;
    int SelectedRow() const { return mView.selected; }
    int TopRow() const { return mView.top; }
    void SelectRow(int row);
    // Rebuilds the rows from the list (pictures made again).
    void Rebuild();
    const QImage& RowPicture(int row);

    void DrawSelf(QPainter& painter) override;
    void ClickSelf(const SMouseDownEvent& event) override;
    bool HandleKeyPress(const KeyEvent& key) override;
    void FinishCreateSelf() override;
    // Makes the list the target of the keys typed in its window.
    void TakeKeyboard();

private:
    int rowHeight() const;
    void syncView();

    HotKeyListKind mKind;
    ListView mView;
    std::vector<QImage> mPictures;
};

// The list classes ('hotb' palette buttons, 'hotm' macros).
std::vector<PaneClass> HotKeyListClasses();
// The hot-key dialog (layout 1100): runs until Done or Cancel; the hot keys
// typed meanwhile stay.  False when the dialog cannot be built.
bool RunHotKeyDialog(LCommander* super);

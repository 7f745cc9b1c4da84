// The hot-key lists: keyboard navigation of a one-column list, the rule
// that assigns a typed combination to the selected entry, and the list pane
// of the hot-key dialog over the editor's lists.
#include "editor/EditorHotKeys.h"
#include "editor/EditorTypes.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"
#include "tests/QtTestApp.h"
#include "tests/ui_hotkeys/CountingAlerts.h"
#include "ui/HotKeyLists.h"
#include "ui/KeyCodeMap.h"
#include "ui/MacroServices.h"

#include <gtest/gtest.h>

QNTEST_QT_LEAK_SUPPRESSIONS

namespace {

using qnhotkey_test::CountingAlerts;

ListView tenRows() {
    ListView l;
    l.rows = 10;
    l.visible = 5;
    l.top = 0;
    l.selected = 4;
    return l;
}

constexpr std::uint8_t kKeyM = 0x2E;
constexpr std::uint8_t kKey5 = 0x17;
constexpr std::uint8_t kKeyEquals = 0x18;

} // namespace

TEST(ListNavigation, KeysMoveTheSelectionAndScroll) {
    EXPECT_TRUE(is_navigation_key(kHomeChar));
    EXPECT_TRUE(is_navigation_key(kDownArrowChar));
    EXPECT_FALSE(is_navigation_key('a'));
    EXPECT_FALSE(is_navigation_key(0));

    ListView l = tenRows();
    do_navigation_key(l, kDownArrowChar, 0);
    EXPECT_EQ(l.selected, 5);
    EXPECT_LE(l.top, 6);
    EXPECT_GE(l.top + l.visible - 1, 6); // the row after the new selection is shown

    l = tenRows();
    do_navigation_key(l, kDownArrowChar, kCmdKeyBit);
    EXPECT_EQ(l.selected, 9);
    do_navigation_key(l, kUpArrowChar, kCmdKeyBit);
    EXPECT_EQ(l.selected, 0);
    EXPECT_EQ(l.top, 0);

    // Shift in a one-row-only list is the plain arrow.
    l = tenRows();
    do_navigation_key(l, kDownArrowChar, kShiftKeyBit);
    EXPECT_EQ(l.selected, 5);

    // Page Down with 5 rows shown scrolls by 4 and keeps the selection.
    l = tenRows();
    do_navigation_key(l, kPageDownChar, 0);
    EXPECT_EQ(l.top, 4);
    EXPECT_EQ(l.selected, 4);
    do_navigation_key(l, kPageDownChar, 0);
    EXPECT_EQ(l.top, 5); // never past the last page
    do_navigation_key(l, kHomeChar, 0);
    EXPECT_EQ(l.top, 0);
    do_navigation_key(l, kEndChar, 0);
    EXPECT_EQ(l.top, 5);
    EXPECT_EQ(l.selected, 4);

    // No selection: the arrows do nothing.
    l = tenRows();
    l.selected = -1;
    do_navigation_key(l, kDownArrowChar, 0);
    EXPECT_EQ(l.selected, -1);
}

TEST(HotKeyAssignment, TheRuleOfBothLists) {
    CountingAlerts alerts;
    qn_editor::hotKeyCodes().clear();
    qn_editor::buttonHotKeys().Clear();
    qn_editor::macroHotKeys().Clear();
    qn_editor::buttonHotKeys().Append(HOTKEY{}, {1, 0}, {});
    qn_editor::buttonHotKeys().Append(HOTKEY{}, {1, 1}, {});
    qn_editor::Macro m;
    m.name = "T-1";
    qn_editor::macroHotKeys().Append(m);

    const auto kind = HotKeyListKind::PaletteButtons;
    const EventRecord ctrlAltM = ed_key_event(kKeyM, 'm', kCmdKeyBit | kOptionKeyBit);
    EXPECT_EQ(AssignListHotKey(kind, -1, ctrlAltM), AssignResult::PassedOn);
    EXPECT_EQ(AssignListHotKey(kind, 2, ctrlAltM), AssignResult::PassedOn);
    EXPECT_EQ(AssignListHotKey(kind, 0, ed_key_event(kVKReturn, 13, kCmdKeyBit)), AssignResult::PassedOn);
    // Escape goes on to the dialog (its Cancel button) while a row is selected.
    EXPECT_EQ(AssignListHotKey(kind, 0, ed_key_event(kVKEscape, 0x1B, 0)), AssignResult::PassedOn);
    EXPECT_EQ(AssignListHotKey(kind, 0, ed_key_event(kKeyM, 'm', 0)), AssignResult::NoHotKey);
    EXPECT_EQ(AssignListHotKey(kind, 0, ed_key_event(kKeyM, 'm', kAlphaLockBit)), AssignResult::NoHotKey);
    ASSERT_EQ(AssignListHotKey(kind, 0, ctrlAltM), AssignResult::Stored);
    EXPECT_EQ(qn_editor::buttonHotKeys().At(0).modifiers, unsigned(kCmdKeyBit | kOptionKeyBit));
    EXPECT_EQ(alerts.shown, 0);
    // Taken by the other button, by the same button, by a macro: refused with a message.
    EXPECT_EQ(AssignListHotKey(kind, 1, ctrlAltM), AssignResult::Refused);
    EXPECT_EQ(AssignListHotKey(kind, 0, ctrlAltM), AssignResult::Refused);
    EXPECT_EQ(AssignListHotKey(HotKeyListKind::Macros, 0, ctrlAltM), AssignResult::Refused);
    EXPECT_EQ(alerts.shown, 3);
    // Option with a key that picks a palette button is refused; with "=" it is free.
    EXPECT_EQ(AssignListHotKey(HotKeyListKind::Macros, 0, ed_key_event(kKey5, '5', kOptionKeyBit)),
              AssignResult::Refused);
    EXPECT_EQ(AssignListHotKey(HotKeyListKind::Macros, 0, ed_key_event(kKeyEquals, 0x3D, kOptionKeyBit)),
              AssignResult::Stored);
    EXPECT_EQ(qn_editor::macroHotKeys().At(0).key.keyCode, kKeyEquals);
    // Delete without modifiers clears; Shift-Delete becomes a hot key.
    EXPECT_EQ(AssignListHotKey(HotKeyListKind::Macros, 0, ed_key_event(kVKDelete, 8, 0)), AssignResult::Cleared);
    EXPECT_EQ(qn_editor::macroHotKeys().At(0).key.modifiers, 0u);
    EXPECT_EQ(AssignListHotKey(HotKeyListKind::Macros, 0, ed_key_event(kVKDelete, 8, kShiftKeyBit)),
              AssignResult::Stored);
    EXPECT_EQ(qn_editor::macroHotKeys().At(0).key.modifiers, unsigned(kShiftKeyBit));

    qn_editor::buttonHotKeys().Clear();
    qn_editor::macroHotKeys().Clear();
}

TEST(HotKeyListPane, RowsFollowTheListsAndKeysAssign) {
    qntest::QtApp();
    CountingAlerts alerts;
    InstallHotKeyAndMacroServices();
    qn_editor::hotKeyCodes().clear();
    qn_editor::buttonHotKeys().Clear();
    for (int i = 0; i < 3; ++i) qn_editor::buttonHotKeys().Append(HOTKEY{}, {1, i}, {});
    SPaneInfo info;
    info.width = 300;
    info.height = 2 * HotKeyListPane::kButtonRowHeight;
    HotKeyListPane pane(info, nullptr, HotKeyListKind::PaletteButtons);
    EXPECT_EQ(pane.CountRows(), 3);
    EXPECT_EQ(pane.SelectedRow(), 0);
    EXPECT_FALSE(pane.RowPicture(0).isNull());
    KeyEvent down;
    down.keyCode = 0x7D;
    down.charCode = kDownArrowChar;
    down.character = kDownArrowChar;
    EXPECT_TRUE(pane.HandleKeyPress(down));
    EXPECT_EQ(pane.SelectedRow(), 1);
    KeyEvent typed;
    typed.keyCode = kKeyM;
    typed.charCode = 'm';
    typed.character = 'm';
    typed.modifiers = kCmdKeyBit | kShiftKeyBit;
    EXPECT_TRUE(pane.HandleKeyPress(typed));
    EXPECT_EQ(qn_editor::buttonHotKeys().At(1).keyCode, kKeyM);
    EXPECT_EQ(qn_editor::buttonHotKeys().At(1).modifiers, unsigned(kCmdKeyBit | kShiftKeyBit));
    EXPECT_EQ(alerts.shown, 0);
    qn_editor::buttonHotKeys().Clear();
}

TEST(KeyCodeMap, StoredMapAndTheCharacterShown) {
    const std::vector<qn_editor::KeyCodeCharacter> map = {{0x2E, 'M'}, {0x2E, 'X'}, {0x12, '1'}};
    const std::vector<unsigned char> bytes = MakeKeyCodeMap(map);
    ASSERT_EQ(bytes.size(), 4u + 3 * 8);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 6),
              (std::vector<unsigned char>{0, 0, 0, 3, 0x2E, 'M'}));
    auto back = ReadKeyCodeMap(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 3u);
    // A length other than 4 + 8 n is refused whole, also for a count that would wrap.
    EXPECT_FALSE(ReadKeyCodeMap(bytes.data(), bytes.size() - 1));
    EXPECT_FALSE(ReadKeyCodeMap(bytes.data(), 3));
    std::vector<unsigned char> huge = bytes;
    huge[0] = 0x20;
    EXPECT_FALSE(ReadKeyCodeMap(huge.data(), huge.size()));

    auto hot = [](unsigned code, unsigned char c, std::uint16_t mods, HOTKEY& out) {
        const EventRecord e = ed_key_event(code, c, mods);
        return qn_editor::get_hotkey(&e, out);
    };
    auto saved = qn_editor::keyCodeMap().takeAside();
    qn_editor::keyCodeMap().putBack(*back);
    HOTKEY k;
    // The first entry of a key code gives its character, whatever was typed.
    ASSERT_TRUE(hot(0x2E, 'm', kCmdKeyBit | kAlphaLockBit, k));
    EXPECT_EQ(k.charCode, 'M');
    EXPECT_EQ(k.modifiers, unsigned(kCmdKeyBit)); // Caps Lock is never kept
    EXPECT_FALSE(hot(0x00, 'a', kCmdKeyBit, k)); // not in the map
    EXPECT_TRUE(hot(0x12, '1', kShiftKeyBit, k)); // Shift alone is enough
    EXPECT_FALSE(hot(0x12, '1', kAlphaLockBit, k));
    qn_editor::keyCodeMap().putBack(FactoryKeyCodeMap());
    EXPECT_TRUE(hot(kVKDelete, 8, kShiftKeyBit, k));
    EXPECT_TRUE(hot(0x00, 'a', kCmdKeyBit, k));
    EXPECT_EQ(k.charCode, 'A');
    qn_editor::keyCodeMap().putBack(std::move(saved));
}

// The text a hot key is shown with.
#include "document/HotKeyText.h"
#include "foundation/Keys.h"

#include <gtest/gtest.h>

TEST(HotKeyText, ModifiersThenTheKey) {
    struct Case {
        HOTKEY key;
        const char* text;
    } cases[] = {
        {HOTKEY{0x0900, 0x17, '5'}, "Ctrl+Alt+5"},
        {HOTKEY{std::uint16_t(kCmdKeyBit | kShiftKeyBit), 0x00, 'a'}, "Ctrl+Shift+A"},
        {HOTKEY{std::uint16_t(kControlKeyBit), 0x7A, 0x10}, "Meta+F1"},
        // Keys without a printable character are named.
        {HOTKEY{std::uint16_t(kShiftKeyBit), 51, 0x08}, "Shift+Backspace"},
        {HOTKEY{std::uint16_t(kCmdKeyBit), 49, ' '}, "Ctrl+Space"},
        {HOTKEY{std::uint16_t(kCmdKeyBit | kOptionKeyBit), 123, 0x1C}, "Ctrl+Alt+Left"},
        {HOTKEY{std::uint16_t(kControlKeyBit), 126, 0x1E}, "Meta+Up"},
        {HOTKEY{std::uint16_t(kOptionKeyBit), 96, 0x10}, "Alt+F5"},
        {HOTKEY{std::uint16_t(kCmdKeyBit), 117, 0x7F}, "Ctrl+Del"},
        // Shift before Meta (the Control key), as the modifiers are drawn.
        {HOTKEY{std::uint16_t(kControlKeyBit | kShiftKeyBit), 0x0C, 'q'}, "Shift+Meta+Q"},
        // A key without a name keeps its number.
        {HOTKEY{std::uint16_t(kCmdKeyBit), 10, 0x01}, "Ctrl+Key 10"},
        {HOTKEY{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HotKeyText(c.key), c.text);
}

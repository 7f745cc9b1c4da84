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
        {HOTKEY{std::uint16_t(kControlKeyBit), 0x7A, 0x10}, "Meta+Key 122"},
        {HOTKEY{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HotKeyText(c.key), c.text);
}

// Qt's key presses as the editor reads them: the virtual key, the character
// code and the modifiers, for keys that come with text, without it, and with
// the control code X gives when Ctrl is held.
#include "foundation/Keys.h"
#include "platform/framework/Events.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

TEST(KeyTranslation, KeysGiveTheirCodeCharacterAndModifiers) {
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
        std::uint16_t keyCode;
        std::uint8_t charCode;
        std::uint16_t modifiers;
        std::uint32_t native = 0; // the key's native modifier state (X's)
    } cases[] = {
        {"a", Qt::Key_A, Qt::NoModifier, "a", 0, 'a', 0},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 48, '\t', 0},
        // Shift+Tab is a key of its own in Qt, and X gives it no text.
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", 48, '\t', kShiftKeyBit},
        {"Ctrl+Alt+Tab", Qt::Key_Tab, ctrlAlt, "\t", 48, '\t', kCmdKeyBit | kOptionKeyBit},
        {"Ctrl+Alt+Shift+Tab", Qt::Key_Backtab, ctrlAlt | Qt::ShiftModifier, "", 48, '\t',
         kCmdKeyBit | kOptionKeyBit | kShiftKeyBit},
        // Ctrl+H comes as Backspace's control code; the shortcut reads the letter.
        {"Ctrl+H", Qt::Key_H, Qt::ControlModifier, "\x08", 4, 'h', kCmdKeyBit},
        {"Left", Qt::Key_Left, Qt::NoModifier, "", 123, 0x1C, 0},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "", 117, 0x7F, 0},
        // Caps Lock is no Qt modifier: X's lock bit of the key's own state says it.
        {"A with Caps Lock", Qt::Key_A, Qt::NoModifier, "A", 0, 'A', kAlphaLockBit, 0x2},
        {"Ctrl+K with Caps Lock", Qt::Key_K, Qt::ControlModifier, "\x0b", 40, 'k', kCmdKeyBit | kAlphaLockBit, 0x2},
        {"Ctrl+K with Num Lock", Qt::Key_K, Qt::ControlModifier, "\x0b", 40, 'k', kCmdKeyBit, 0x10},
    };
    for (const Case& c : cases) {
        const QKeyEvent press(QEvent::KeyPress, c.key, c.mods, 0, 0, c.native, QString::fromLatin1(c.text));
        const KeyEvent k = TranslateKeyEvent(press);
        EXPECT_EQ(k.keyCode, c.keyCode) << c.what;
        EXPECT_EQ(k.charCode, c.charCode) << c.what;
        EXPECT_EQ(k.modifiers, c.modifiers) << c.what;
    }
}

} // namespace

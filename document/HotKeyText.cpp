#include "document/HotKeyText.h"

#include "foundation/Keys.h"

#include <cstdio>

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

/*
 * Builds the text of a hot key from left to right: the modifier words, then the printable
 * character, a named key or a numeric fallback. The character is tried before the key code.
 */
#include "document/HotKeyText.h"

#include "foundation/Keys.h"

#include <cstdio>

namespace {

// The names of the keys that type no printable character, by key code.
struct KeyName {
    unsigned short keyCode;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {36, "Return"}, {48, "Tab"},   {49, "Space"}, {51, "Backspace"}, {53, "Esc"},  {71, "Clear"},   {76, "Enter"},
    {114, "Ins"},   {115, "Home"}, {116, "PgUp"}, {117, "Del"},      {119, "End"}, {121, "PgDown"}, {123, "Left"},
    {124, "Right"}, {125, "Down"}, {126, "Up"},   {122, "F1"},       {120, "F2"},  {99, "F3"},      {118, "F4"},
    {96, "F5"},     {97, "F6"},    {98, "F7"},    {100, "F8"},       {101, "F9"},  {109, "F10"},    {103, "F11"},
    {111, "F12"},   {105, "F13"},  {107, "F14"},  {113, "F15"},
};

// Null for a code outside the table, which sends HotKeyText to its "Key n" form.
const char* keyName(unsigned short keyCode) {
    for (const KeyName& k : kKeyNames)
        if (k.keyCode == keyCode) return k.name;
    return nullptr;
}

} // namespace

std::string HotKeyText(const HOTKEY& key) {
    // All three must be zero: key code 0 with a modifier or a character still counts as a key.
    if (key.modifiers == 0 && key.keyCode == 0 && key.charCode == 0) return {};
    std::string text;
    // Command, Option, Shift, then Control: the order the modifiers are drawn in.
    if (key.modifiers & kCmdKeyBit) text += "Ctrl+";
    if (key.modifiers & kOptionKeyBit) text += "Alt+";
    if (key.modifiers & kShiftKeyBit) text += "Shift+";
    if (key.modifiers & kControlKeyBit) text += "Meta+";
    const unsigned char c = key.charCode;
    // Space (0x20) is left out on purpose, so it is found by key code and reads "Space" rather
    // than a blank.
    if (c > 0x20 && c < 0x7F) {
        text += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    } else if (const char* name = keyName(key.keyCode)) {
        text += name;
    } else {
        // "Key 65535" takes 10 bytes with its terminator.
        char code[16];
        std::snprintf(code, sizeof code, "Key %u", unsigned(key.keyCode));
        text += code;
    }
    return text;
}

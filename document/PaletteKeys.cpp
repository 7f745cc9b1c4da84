#include "document/PaletteKeys.h"

#include "document/CommandNumbers.h"
#include "foundation/Keys.h"

CommandT NudgeCommandForKey(std::uint16_t keyCode, std::uint16_t modifiers) {
    if (!(modifiers & kOptionKeyBit) || (modifiers & (kCmdKeyBit | kControlKeyBit))) return 0;
    switch (keyCode) {
    case kKeyLeftArrow: return cmd_NudgeLeft;
    case kKeyRightArrow: return cmd_NudgeRight;
    case kKeyUpArrow: return cmd_NudgeUp;
    case kKeyDownArrow: return cmd_NudgeDown;
    default: return 0;
    }
}

std::uint8_t GetCharCodeFromKeyCode(std::uint8_t keyCode) {
    // The standard (ANSI) layout's characters by key code.
    static const char kLayout[] = "asdfhgzxcv\0bqweryt123465=97-80]ou[ip\0lj'k;\\,/nm.\0\0`";
    if (keyCode >= sizeof(kLayout) - 1) return 0;
    return std::uint8_t(kLayout[keyCode]);
}

int WhatIsTheButtonNumber(std::uint16_t keyCode, bool leftShift, bool leftControl) {
    int n;
    std::uint8_t c = keyCode < 128 ? GetCharCodeFromKeyCode(std::uint8_t(keyCode)) : 0;
    if (c == '0')
        n = 10;
    else if (c >= '1' && c <= '9')
        n = c - '0';
    else if (c >= 'a' && c <= 'z')
        n = c - 86;
    else if (keyCode == kKeyTab)
        n = kButtonTab;
    else if (keyCode == kKeyLeftArrow)
        n = kButtonLeft;
    else if (keyCode == kKeyRightArrow)
        n = kButtonRight;
    else if (keyCode == kKeyUpArrow)
        n = kButtonUp;
    else if (keyCode == kKeyDownArrow)
        n = kButtonDown;
    else
        n = kNotAPaletteKey;
    if (leftShift && !leftControl) n += kShiftedButtonOffset;
    return n;
}

int ButtonNumberAndLocation(int& outH, std::uint16_t keyCode, int currentH, bool leftShift, bool leftControl) {
    int n = WhatIsTheButtonNumber(keyCode, leftShift, leftControl);
    if (n == kNotAPaletteKey)
        outH = 20;
    else if (n != 0)
        outH = kPaletteButtonPitch * n - 14;
    else
        outH = currentH;
    return n;
}

PaletteKeyResult StepPaletteKey(PaletteKeyState state, std::uint16_t keyCode, std::uint8_t /*charCode*/,
                                std::uint16_t mods, bool zippyKeys, int firstRowCount, int secondRowCount,
                                bool leftShift, bool leftControl) {
    PaletteKeyResult r;
    r.state = state;
    bool control = mods & kControlKeyBit, option = mods & kOptionKeyBit, command = mods & kCmdKeyBit;
    bool shift = mods & kShiftKeyBit;
    if (zippyKeys && control && shift && keyCode != kKeyTab) {
        r.consumed = true;
        r.toUserToolbar = true;
        return r;
    }
    if ((!control && !option) || command) return r;
    if (!zippyKeys || !control || option) return r;
    int h = 20;
    int n = ButtonNumberAndLocation(h, keyCode, state.h, leftShift, leftControl);
    r.button = n;
    int target = state.h;
    if (n == kNotAPaletteKey) return r;
    constexpr int kLastButtonH = 1210, kWrapNext = 1225, kFirstButtonH = 20;
    if (n == kButtonTab || n == kButtonLeft || n == kButtonRight) {
        bool previous = n == kButtonLeft || shift;
        if (state.released) {
            r.state.released = false;
        } else if (previous) {
            target = state.h - kPaletteButtonPitch;
            if (target <= 19) target = kLastButtonH;
        } else {
            target = state.h + kPaletteButtonPitch;
            if (target >= kWrapNext) target = kFirstButtonH;
        }
    } else if (n == kButtonUp || n == kButtonDown) {
        if (state.released)
            r.state.released = false;
        else
            target = state.h < kSecondRowStart + 1 ? state.h + kSecondRowStart : state.h - kSecondRowStart;
    } else {
        if (n > firstRowCount && n > firstRowCount + secondRowCount) {
            r.consumed = true;
            r.beep = true;
            return r;
        }
        target = h;
    }
    r.state.h = target;
    r.state.v = kPaletteKeyRowV;
    r.consumed = true;
    return r;
}

/*
 * Turns key presses into nudge commands and palette-button numbers, and works out where the
 * palette-key point moves. StepPaletteKey lets RoutePaletteKey sort the key first, takes its
 * number and place from ButtonNumberAndLocation, then steps, changes row or jumps. Nothing is
 * remembered here: the caller passes a PaletteKeyState in and must keep the returned one for the
 * next key.
 */
#include "document/PaletteKeys.h"

#include "document/CommandNumbers.h"
#include "foundation/Keys.h"

CommandT NudgeCommandForKey(std::uint16_t keyCode, std::uint16_t modifiers) {
    // Shift is not tested, so Option-Shift-Left still nudges.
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
    // The table contains zero bytes, so its length comes from sizeof less the closing null; strlen
    // would stop at key code 10.
    if (keyCode >= sizeof(kLayout) - 1) return 0;
    return std::uint8_t(kLayout[keyCode]);
}

int WhatIsTheButtonNumber(std::uint16_t keyCode, bool leftShift, bool leftControl) {
    int n;
    // Without the limit the cast would turn code 256 into 0, which reads as 'a'.
    std::uint8_t c = keyCode < 128 ? GetCharCodeFromKeyCode(std::uint8_t(keyCode)) : 0;
    // Digits give 1 to 10 and letters 11 to 36: 'a' is 97 - 86 = 11.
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
    // Button 19 gives 34 * 19 - 14 = 632, which is 612 + 20, the first place of the second row.
    if (n == kNotAPaletteKey)
        outH = kFirstButtonH;
    else if (n != 0)
        outH = kPaletteButtonPitch * n - kButtonHOffset;
    else
        outH = currentH;
    return n;
}

PaletteKeyRoute RoutePaletteKey(std::uint16_t keyCode, std::uint16_t mods, bool zippyKeys) {
    const bool control = mods & kControlKeyBit, option = mods & kOptionKeyBit, command = mods & kCmdKeyBit;
    const bool shift = mods & kShiftKeyBit;
    if (keyCode >= kFirstModifierKeyCode && keyCode <= kLastModifierKeyCode) return PaletteKeyRoute::NotConsumed;
    // Tab is left out so that Control-Shift-Tab reaches StepPaletteKey and can step backwards.
    if (zippyKeys && control && shift && keyCode != kKeyTab) return PaletteKeyRoute::UserToolbar;
    if ((!control && !option) || command) return PaletteKeyRoute::NotConsumed;
    return PaletteKeyRoute::PaletteRows;
}

PaletteKeyResult StepPaletteKey(PaletteKeyState state, std::uint16_t keyCode, std::uint8_t /*charCode*/,
                                std::uint16_t mods, bool zippyKeys, int firstRowCount, int secondRowCount,
                                bool leftShift, bool leftControl) {
    PaletteKeyResult r;
    r.state = state;
    const bool control = mods & kControlKeyBit, option = mods & kOptionKeyBit;
    const bool shift = mods & kShiftKeyBit;
    switch (RoutePaletteKey(keyCode, mods, zippyKeys)) {
    case PaletteKeyRoute::UserToolbar:
        r.consumed = true;
        r.toUserToolbar = true;
        return r;
    case PaletteKeyRoute::NotConsumed: return r;
    case PaletteKeyRoute::PaletteRows: break;
    }
    // Option alone passes the routing but is refused here, so the key stays unconsumed.
    if (!zippyKeys || !control || option) return r;
    int h = kFirstButtonH;
    int n = ButtonNumberAndLocation(h, keyCode, state.h, leftShift, leftControl);
    r.button = n;
    int target = state.h;
    if (n == kNotAPaletteKey) return r;
    // Stepping goes round: back from the first button to the last one of the
    // second row, on from there to the first.
    constexpr int kLastButtonH = 1210;
    // Button 36 lies at 1210; one more step gives 1244, beyond this limit, and lands on 20.
    constexpr int kWrapNext = 1225;
    constexpr int kWrapPrevious = kFirstButtonH - 1;
    // Up and down: a place up to here moves to the second row.
    constexpr int kLastFirstRowH = kSecondRowStart;
    if (n == kButtonTab || n == kButtonLeft || n == kButtonRight) {
        bool previous = n == kButtonLeft || shift;
        // The first stepping key after a release only clears the flag and stays on the remembered
        // place; later ones move.
        if (state.released) {
            r.state.released = false;
        } else if (previous) {
            target = state.h - kPaletteButtonPitch;
            if (target <= kWrapPrevious) target = kLastButtonH;
        } else {
            target = state.h + kPaletteButtonPitch;
            if (target >= kWrapNext) target = kFirstButtonH;
        }
    } else if (n == kButtonUp || n == kButtonDown) {
        if (state.released)
            r.state.released = false;
        else
            target = state.h <= kLastFirstRowH ? state.h + kSecondRowStart : state.h - kSecondRowStart;
    } else {
        // With rows of 18 and 10 buttons, number 29 beeps: the key is taken but the point stays
        // put.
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

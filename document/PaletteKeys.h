#pragma once
// The keys the document window handles itself: the nudge keys (Option with
// an arrow) and the palette keys (Control with a key opens a palette
// button's menu).  The two palette rows count as one row of buttons 34
// pixels apart: button n of the first row lies at 34n - 14, the second row
// continues at 612 plus its own coordinate.
#include "platform/framework/FrameworkTypes.h"

#include <cstdint>

// Key codes the window reads.
inline constexpr std::uint16_t kKeyTab = 0x30;
inline constexpr std::uint16_t kKeyLeftArrow = 0x7B;
inline constexpr std::uint16_t kKeyRightArrow = 0x7C;
inline constexpr std::uint16_t kKeyDownArrow = 0x7D;
inline constexpr std::uint16_t kKeyUpArrow = 0x7E;

// Button numbers of the stepping keys and of "not a palette key".
inline constexpr int kButtonTab = 0;
inline constexpr int kButtonLeft = 100;
inline constexpr int kButtonRight = 101;
inline constexpr int kButtonUp = 102;
inline constexpr int kButtonDown = 103;
inline constexpr int kNotAPaletteKey = 3212;
// Left Shift (without left Control) moves a number to the second set.
inline constexpr int kShiftedButtonOffset = 36;

inline constexpr int kPaletteButtonPitch = 34;
inline constexpr int kSecondRowStart = 612;
inline constexpr int kPaletteKeyRowV = 15;
// Button n of the combined row lies at 34n - 14: the first button at 20.
inline constexpr int kFirstButtonH = 20;
inline constexpr int kButtonHOffset = 14;

// The row a combined horizontal coordinate belongs to (true: the second), and
// the coordinate in that row's own terms.
inline bool IsSecondPaletteRow(int combinedH) { return combinedH >= kSecondRowStart; }
inline int PaletteRowLocalH(int combinedH) {
    return IsSecondPaletteRow(combinedH) ? combinedH - kSecondRowStart : combinedH;
}

// The nudge command of a key (0: not a nudge key).
CommandT NudgeCommandForKey(std::uint16_t keyCode, std::uint16_t modifiers);

// The character a key gives without modifiers on the standard layout (0 for none).
std::uint8_t GetCharCodeFromKeyCode(std::uint8_t keyCode);
// The palette-button number of a key; `leftShift`/`leftControl` are the keys held now.
int WhatIsTheButtonNumber(std::uint16_t keyCode, bool leftShift, bool leftControl);
// The button number and its horizontal place in the combined row (for 0 the
// current place is kept).
int ButtonNumberAndLocation(int& outH, std::uint16_t keyCode, int currentH, bool leftShift, bool leftControl);

// The modifier keys themselves (right Command to Function): pressing one
// alone is never a palette key.
inline constexpr std::uint16_t kFirstModifierKeyCode = 54;
inline constexpr std::uint16_t kLastModifierKeyCode = 63;

// What becomes of a key before the palette rows are needed: not a palette
// key, the user toolbar's (Control-Shift with a key other than Tab, while the
// preference is on), or one the palette rows must be looked at for.
enum class PaletteKeyRoute { NotConsumed, UserToolbar, PaletteRows };
PaletteKeyRoute RoutePaletteKey(std::uint16_t keyCode, std::uint16_t modifiers, bool zippyKeys);

struct PaletteKeyState {
    int h = kFirstButtonH, v = kPaletteKeyRowV;
    bool released = true;
};
struct PaletteKeyResult {
    bool consumed = false;
    bool beep = false;
    bool toUserToolbar = false; // Control-Shift keys go to the user toolbar
    int button = kNotAPaletteKey;
    PaletteKeyState state;
};
// One palette key: where the palette-key point moves and whether the key is
// taken.  `firstRowCount` and `secondRowCount` are the rows' button counts.
PaletteKeyResult StepPaletteKey(PaletteKeyState state, std::uint16_t keyCode, std::uint8_t charCode,
                                std::uint16_t modifiers, bool zippyKeys, int firstRowCount, int secondRowCount,
                                bool leftShift = false, bool leftControl = false);

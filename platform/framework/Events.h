#pragma once
// Events as the shell sees them: the event record handed to periodicals and
// the dispatcher, key events as (virtual key code, character, modifiers), and
// the tick clock (a tick is 1/60 s).
#include "foundation/EventRecord.h"
#include "foundation/Keys.h"
#include "foundation/PlatformTypes.h"

#include <cstdint>
#include <string>

class QKeyEvent;

// Event kinds of EventRecord::what.
inline constexpr std::uint16_t nullEvent = 0;
inline constexpr std::uint16_t mouseDown = 1;
inline constexpr std::uint16_t mouseUp = 2;
inline constexpr std::uint16_t keyDown = 3;
inline constexpr std::uint16_t keyUp = 4;
inline constexpr std::uint16_t autoKey = 5;
inline constexpr std::uint16_t updateEvt = 6;
inline constexpr std::uint16_t activateEvt = 8;
inline constexpr std::uint16_t osEvt = 15;

// Messages of an osEvt: suspend/resume in the top byte, bit 0 set on resume.
inline constexpr std::uint32_t suspendResumeMessage = 1u << 24;
inline constexpr std::uint32_t resumeFlag = 1u;

// Ticks (1/60 s) since the process started.
std::uint32_t TickCount();
inline constexpr std::uint32_t kTicksPerSecond = 60;

// A key press as the editor reads it.  Ctrl stands for the Command key, Alt
// for Option and Meta for Control.
struct KeyEvent {
    std::uint16_t keyCode = 0;   // virtual key code (0-127), 0xFFFF when none maps
    char32_t character = 0;      // the Unicode character typed, 0 for none
    std::uint8_t charCode = 0;   // the character as one Mac Roman byte (0 when it has none)
    std::uint16_t modifiers = 0; // kCmdKeyBit, kShiftKeyBit, kOptionKeyBit, kControlKeyBit, kAlphaLockBit
    bool autoRepeat = false;
    std::string text; // UTF-8 text of the key press

    // The event record of this key press (keyDown or autoKey).
    EventRecord record() const;
};

// Translates a Qt key event.  (The key state is_pressed reads is fed for the
// whole application by KeyStateFilter, see KeyStateFeed.h.)
KeyEvent TranslateKeyEvent(const QKeyEvent& event);
// The virtual key code of a Qt key (0xFFFF when it has none).
std::uint16_t VirtualKeyForQtKey(int qtKey);
// The modifier word for Qt's keyboard modifiers.
std::uint16_t ModifiersFromQt(unsigned qtModifiers);

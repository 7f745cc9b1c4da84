#pragma once
// The event record shared by the shell (periodicals, the dispatcher) and the
// editor's key handling: what happened, its message (key events: the
// character in bits 0-7 and the virtual key code in bits 8-15), when (ticks),
// where, and the modifier word (Command 0x100, Shift 0x200, Caps Lock 0x400,
// Option 0x800, Control 0x1000).
#include "foundation/PlatformTypes.h"

#include <cstdint>

struct EventRecord {
    std::uint16_t what = 0; // 0 null event, 3 key down ...
    std::uint32_t message = 0;
    std::uint32_t when = 0;
    Point where{0, 0};
    std::uint16_t modifiers = 0;
};

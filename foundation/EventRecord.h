#pragma once
// The event record: what the window system reports (kind, message, time,
// place, modifier keys), shared by the editor, which reads key presses from
// it, and the application framework, which makes it.  Key events carry the
// character in bits 0-7 of the message and the virtual key code in bits 8-15;
// the modifier word has Command 0x100, Shift 0x200, Caps Lock 0x400, Option
// 0x800 and Control 0x1000.
#include "foundation/PlatformTypes.h"

#include <cstdint>

struct EventRecord {
    std::uint16_t what = 0;
    std::uint32_t message = 0;
    std::uint32_t when = 0; // ticks
    Point where{0, 0};
    std::uint16_t modifiers = 0;
};

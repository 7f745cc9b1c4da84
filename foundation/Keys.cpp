/*
 * Picks fields out of event words and tells whether a key is down from a 128-bit map. is_pressed
 * asks GetKeys for a copy of the map, which comes from the installed service or, without one, from
 * a static in-memory state. The mutex covers reads and writes of that in-memory map.
 */
#include "foundation/Keys.h"

#include <mutex>

namespace {
std::mutex gKeysMutex;
} // namespace

bool is_command_key(short modifiers) { return (static_cast<std::uint16_t>(modifiers) & kCmdKeyBit) != 0; }
bool is_shift_key(short modifiers) { return (static_cast<std::uint16_t>(modifiers) & kShiftKeyBit) != 0; }
bool is_alphaLock_key(short modifiers) { return (static_cast<std::uint16_t>(modifiers) & kAlphaLockBit) != 0; }
bool is_option_key(short modifiers) { return (static_cast<std::uint16_t>(modifiers) & kOptionKeyBit) != 0; }
bool is_control_key(short modifiers) { return (static_cast<std::uint16_t>(modifiers) & kControlKeyBit) != 0; }

signed char get_char_code(long message) { return static_cast<signed char>(message & 0xFF); }
// Message 0x2401 gives 0x24, or 36 (kVKReturn), here and 1 from get_char_code; a byte of 128 or
// more comes out negative.
signed char get_key_code(long message) { return static_cast<signed char>((message >> 8) & 0xFF); }

void GetKeys(qn::KeyMap& keys) { keys = qn::keyStateService().keyMap(); }

bool is_pressed(unsigned short keyCode) {
    // The bound keeps the index within the 16 bytes, as 127 / 8 is 15.
    if (keyCode > 127) return false;
    qn::KeyMap keys;
    GetKeys(keys);
    return (keys[keyCode / 8] >> (keyCode % 8)) & 1;
}

namespace qn {

namespace {
KeyStateService* gService = nullptr;
unsigned gServiceInstalls = 0;
} // namespace

KeyMap InMemoryKeyState::keyMap() const {
    // The returned copy is made before the guard unlocks, so it can't mix two updates.
    std::lock_guard<std::mutex> guard(gKeysMutex);
    return m_Keys;
}

void InMemoryKeyState::setKey(unsigned short keyCode, bool down) {
    if (keyCode > 127) return;
    std::lock_guard<std::mutex> guard(gKeysMutex);
    // Key 55 is bit 7 of byte 6, mask 0x80.
    auto bit = static_cast<std::uint8_t>(1u << (keyCode % 8));
    if (down)
        m_Keys[keyCode / 8] |= bit;
    else
        m_Keys[keyCode / 8] &= static_cast<std::uint8_t>(~bit);
}

void InMemoryKeyState::releaseAll() {
    std::lock_guard<std::mutex> guard(gKeysMutex);
    m_Keys.fill(0);
}

InMemoryKeyState& defaultKeyState() {
    static InMemoryKeyState state;
    return state;
}

KeyStateService& keyStateService() { return gService ? *gService : defaultKeyState(); }

KeyStateService* setKeyStateService(KeyStateService* service) {
    KeyStateService* previous = gService;
    gService = service;
    // Passing null restores the default and isn't counted as an install.
    if (service) ++gServiceInstalls;
    return previous;
}

unsigned keyStateServiceInstalls() { return gServiceInstalls; }

} // namespace qn

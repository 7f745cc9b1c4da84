#pragma once
// Tests of modifier keys and of the keyboard state.
//
// The modifiers are the 16-bit modifier word of an event, the message the
// 32-bit message of a key event.  The keyboard state comes from the installed
// key-state service: an in-memory map by default, fed by the application
// framework from its key events (tests set it directly).
#include <array>
#include <cstdint>

// Modifier bits of an event's modifier word.
inline constexpr std::uint16_t kCmdKeyBit = 1u << 8;
inline constexpr std::uint16_t kShiftKeyBit = 1u << 9;
inline constexpr std::uint16_t kAlphaLockBit = 1u << 10;
inline constexpr std::uint16_t kOptionKeyBit = 1u << 11;
inline constexpr std::uint16_t kControlKeyBit = 1u << 12;

// Virtual key codes the program tests.
inline constexpr unsigned short kVKCommand = 55;
inline constexpr unsigned short kVKShift = 56;
inline constexpr unsigned short kVKOption = 58;
inline constexpr unsigned short kVKControl = 59;
inline constexpr unsigned short kVKRightShift = 60;
inline constexpr unsigned short kVKRightOption = 61;
inline constexpr unsigned short kVKRightControl = 62;
inline constexpr unsigned short kVKEscape = 53;
inline constexpr unsigned short kVKPeriod = 47;
inline constexpr unsigned short kVKReturn = 36;
inline constexpr unsigned short kVKEnter = 76;
inline constexpr unsigned short kVKDelete = 51;
inline constexpr unsigned short kVKForwardDelete = 117;

bool is_command_key(short modifiers);
bool is_shift_key(short modifiers);
bool is_alphaLock_key(short modifiers);
bool is_option_key(short modifiers);
bool is_control_key(short modifiers);
// Bits 0-7 of the message (the character), as a signed byte.
signed char get_char_code(long message);
// Bits 8-15 of the message (the virtual key code), as a signed byte.
signed char get_key_code(long message);
// True while the key with that virtual key code (0-127) is down: bit
// (code mod 8) of byte (code div 8) of the 16-byte key map.  False for codes
// outside 0-127.
bool is_pressed(unsigned short keyCode);

namespace qn {
// The keyboard as 128 bits, one per virtual key code.
using KeyMap = std::array<std::uint8_t, 16>;
} // namespace qn

// The current keyboard map: bit (code mod 8) of byte (code div 8) is set
// while the key with that virtual key code is down.
void GetKeys(qn::KeyMap& keys);

namespace qn {

class KeyStateService {
public:
    virtual ~KeyStateService() = default;
    virtual KeyMap keyMap() const = 0;
};

// The default service: a key map that the framework layer or a test sets.
class InMemoryKeyState final : public KeyStateService {
public:
    KeyMap keyMap() const override;
    void setKey(unsigned short keyCode, bool down);
    void releaseAll();

private:
    KeyMap m_Keys{};
};

// The default in-memory key state (what setKey on it changes is what
// is_pressed reads while no other service is installed).
InMemoryKeyState& defaultKeyState();
KeyStateService& keyStateService();
// Installs a service (not owned) and returns the previous one; null puts the
// default back.
// Only tests install one: the program's keys are the framework's record.
KeyStateService* setKeyStateService(KeyStateService* service);
unsigned keyStateServiceInstalls();

} // namespace qn

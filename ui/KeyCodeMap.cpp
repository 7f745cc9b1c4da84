/*
 * Converts the key-code map between its stored block and a vector of key and character pairs, and
 * builds the default map from the keyboard layout. Reading and writing share the same two size
 * constants, so a written block passes the reader's length check.
 */
#include "ui/KeyCodeMap.h"

#include "document/PaletteKeys.h"
#include "foundation/SwapByte.h"

#include <cctype>

namespace {

constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kEntryBytes = 8;
constexpr unsigned char kSpaceKey = 49;
// Keys without a character of their own.
constexpr unsigned char kSilentKeys[] = {
    51,  117,                                                        // Delete, Forward Delete
    115, 119, 116, 121,                                              // Home, End, Page Up, Page Down
    123, 124, 125, 126,                                              // the arrows
    122, 120, 99,  118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113, // F1 to F15
};

} // namespace

std::optional<std::vector<qn_editor::KeyCodeCharacter>> ReadKeyCodeMap(const unsigned char* data, std::size_t size) {
    if (!data || size < kCountBytes) return std::nullopt;
    const std::uint64_t n = qn::readBE32(data);
    // The 64-bit product cannot wrap for a 32-bit count, and the exact match bounds the reserve
    // and the loop by the real data: n = 2 needs 20 bytes, n = 0 just 4.
    if (std::uint64_t(size) != kCountBytes + kEntryBytes * n) return std::nullopt;
    std::vector<qn_editor::KeyCodeCharacter> out;
    out.reserve(std::size_t(n));
    for (std::uint64_t i = 0; i < n; ++i) {
        const unsigned char* e = data + kCountBytes + kEntryBytes * i;
        out.push_back({e[0], e[1]});
    }
    return out;
}

std::vector<unsigned char> MakeKeyCodeMap(const std::vector<qn_editor::KeyCodeCharacter>& map) {
    // Zero-filled, so the six bytes of each entry not set below are written as 0.
    std::vector<unsigned char> out(kCountBytes + kEntryBytes * map.size(), 0);
    qn::writeBE32(out.data(), std::uint32_t(map.size()));
    for (std::size_t i = 0; i < map.size(); ++i) {
        out[kCountBytes + kEntryBytes * i] = map[i].keyCode;
        out[kCountBytes + kEntryBytes * i + 1] = map[i].character;
    }
    return out;
}

std::vector<qn_editor::KeyCodeCharacter> FactoryKeyCodeMap() {
    std::vector<qn_editor::KeyCodeCharacter> map;
    for (unsigned code = 0; code < 128; ++code) {
        const unsigned char c = GetCharCodeFromKeyCode(std::uint8_t(code));
        // The strict lower bound drops control codes and the space, which is added once below.
        if (c > 0x20 && c < 0x7F) map.push_back({std::uint8_t(code), std::uint8_t(std::toupper(c))});
    }
    map.push_back({kSpaceKey, ' '});
    // Character 0 marks a key that shows none.
    for (unsigned char k : kSilentKeys) map.push_back({k, 0});
    return map;
}

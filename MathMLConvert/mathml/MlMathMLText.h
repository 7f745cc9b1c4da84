#pragma once
// Small text helpers of the MathML reader: UTF-8 characters one at a time,
// ASCII classes that do not depend on the process locale.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mlmathml {

// A character of the Mathematical Alphanumeric Symbols block ("𝐀") as the
// plain character it is a form of, with that form's face and alphabet
// (ML_FACE_* and ML_STYLE_* values; ML_FACE_UNSET and -1 when none).
bool MathAlphanumeric(uint32_t code, uint32_t& plain, int& face, int& style);

// The code point at pos, pos moved past it; an invalid byte gives U+FFFD
// and moves one byte.  A sequence that is not UTF-8 though its bytes are
// shaped so (an overlong form, a UTF-16 surrogate, a code beyond U+10FFFF)
// is invalid at its first byte.  Call only with pos < text.size().
inline uint32_t NextChar(std::string_view text, size_t& pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    const size_t extra = b0 >= 0xF0 && b0 <= 0xF4 ? 3 : b0 >= 0xE0 && b0 < 0xF0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : 0;
    if (extra == 0 || pos + extra >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    uint32_t code = b0 & (0x3F >> extra);
    for (size_t i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (b & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return code;
}

inline std::string Utf8(uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

inline bool IsUpper(uint32_t c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }

inline bool HasWideChar(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 0x7E) return true;
    return false;
}

} // namespace mlmathml

/*
 * Converts four-character codes to printable text and back, taking the first character as the most
 * significant byte.
 */
#include "platform/framework/FrameworkTypes.h"

#include <charconv>

std::string FourCCText(FourCharCode code) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) {
        unsigned char c = static_cast<unsigned char>(code >> (24 - 8 * i));
        s[std::size_t(i)] = (c >= 32 && c < 127) ? char(c) : '?';
    }
    return s;
}

bool ParseFourCC(const std::string& text, FourCharCode& out) {
    if (text.size() == 6 && text.front() == '\'' && text.back() == '\'') {
        out = 0;
        for (int i = 1; i <= 4; ++i) out = (out << 8) | static_cast<unsigned char>(text[std::size_t(i)]);
        return true;
    }
    if (text.empty() || text.size() > 11) return false;
    long long v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number; negative ones wrap, so "-1" gives 0xFFFFFFFF. On failure
    // `out` keeps its value.
    if (ec != std::errc() || p != text.data() + text.size() || v < INT32_MIN || v > UINT32_MAX) return false;
    out = FourCharCode(v);
    return true;
}

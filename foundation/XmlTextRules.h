#pragma once
// The character rules both XML writers follow: which texts XML 1.0 can hold,
// how a character of character data or of an attribute value is escaped, and
// which white space the pretty form drops.
#include <array>
#include <cstddef>
#include <string_view>

namespace xmltext {

// Spaces and tabs holding at least one line end.
inline bool IsWhiteSpaceWithLineEnd(std::string_view text) {
    bool lineEnd = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r')
            lineEnd = true;
        else if (c != ' ' && c != '\t')
            return false;
    }
    return lineEnd;
}

// XML 1.0 characters only: no control characters other than tab, line feed
// and carriage return, no U+FFFE or U+FFFF (the text is UTF-8).
inline bool Valid(std::string_view text) {
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20) {
            if (b != '\t' && b != '\n' && b != '\r') return false;
        } else if (b == 0xEF && i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                   (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
            return false;
        }
    }
    return true;
}

// The escape of one byte: character data escapes & < > and carriage return,
// attribute values & < " tab, line feed and carriage return; null when the
// byte is written as it is.
inline const char* Replacement(unsigned char b, bool attribute) {
    switch (b) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return attribute ? nullptr : "&gt;";
    case '"': return attribute ? "&quot;" : nullptr;
    case '\r': return "&#xD;";
    case '\n': return attribute ? "&#xA;" : nullptr;
    case '\t': return attribute ? "&#x9;" : nullptr;
    default: return nullptr;
    }
}

// Bytes that may need more than copying: control characters, & < > ", and
// the lead byte of U+FFFE and U+FFFF; all others pass straight through.
inline constexpr std::array<bool, 256> kMaybeSpecial = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 0x20; ++b) t[size_t(b)] = true;
    for (const int b : {0x26, 0x3C, 0x3E, 0x22, 0xEF}) t[size_t(b)] = true;
    return t;
}();

} // namespace xmltext

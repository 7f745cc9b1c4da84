#pragma once

#include <charconv>
#include <string>

// A double as a stream writes it by default (six significant digits, no
// trailing zeros), in the C locale whatever the process's locale is.
inline std::string MlDoubleText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

// Numbers in the text formats are always written and read with a point,
// whatever locale the process runs in (the toolkit switches the C library to
// the user's locale, under which printf and strtod would use a comma).

// A double as a stream writes it by default (six significant digits, no
// trailing zeros).
inline std::string MlDoubleText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

// A double with a fixed number of decimals, as "%.*f" writes it in the C locale.
inline std::string MlFixedText(double value, int decimals) {
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                      decimals < 0 ? 0 : (decimals > 17 ? 17 : decimals));
    if (result.ec != std::errc()) return "0";
    return std::string(text, result.ptr);
}

// The number at the start of a text as strtod reads it in the C locale:
// leading blanks and a sign are skipped, "12.5pt" gives 12.5; 0 where there is
// no number.  `used`, when given, receives how many characters were read.
inline double MlReadDouble(std::string_view text, size_t* used = nullptr) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument || (i < text.size() && text[i] == '-')) {
        if (used) *used = 0;
        return 0.0;
    }
    if (used) *used = static_cast<size_t>(result.ptr - text.data());
    if (result.ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

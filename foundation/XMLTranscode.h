#pragma once
// Text between the program's 8-bit strings and the XML library's 16-bit
// characters.  The 8-bit side is UTF-8 whatever the process locale is, so a
// document reads and writes the same everywhere; bytes that are not UTF-8
// become U+FFFD.
#include <string>
#include <string_view>

namespace qn::xml {

std::u16string toUtf16(std::string_view text);
// Stops at the first NUL when `units` is null-terminated and count is npos.
std::string toUtf8(const char16_t* units, size_t count = std::u16string_view::npos);
// One code point (a lone surrogate becomes U+FFFD).
std::string codePointToUtf8(char32_t c);

} // namespace qn::xml

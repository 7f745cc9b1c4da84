#pragma once
// The Mac Roman character set, which the program's one-byte text uses.
#include <cstdint>

namespace qn::fonts {

// The Unicode character of a Mac Roman code (codes below 128 are ASCII).
char32_t macRomanToUnicode(uint8_t code);

} // namespace qn::fonts

/*
 * Maps codes below 0x80 to themselves and looks up the rest.
 */
#include "platform/fonts/MacRoman.h"

namespace qn::fonts {

char32_t macRomanToUnicode(uint8_t code) { return code < 0x80 ? char32_t(code) : char32_t(kMacRomanHigh[code - 0x80]); }

} // namespace qn::fonts

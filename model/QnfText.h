#pragma once
// Small text helpers shared by the QNF writer and reader: numbers in the C
// locale, escaping of reserved characters, and the Mac Roman <-> Unicode map.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace qnf {

inline bool is_reserved(unsigned char c) {
  return c == '(' || c == ')' || c == ',' || c == '[' || c == '\\' || c == ']' || c == '{' || c == '}';
}

inline void put_int(std::string& o, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  o.append(buf, r.ptr);
}

// "%g": six significant digits, the shorter of fixed and exponent notation.
void put_g(std::string& o, double v);
// "%.Nf"
void put_fixed(std::string& o, double v, int decimals);
// At most four decimals, no trailing zeros (the point size of attribute lists).
void put_float4(std::string& o, double v);

// Appends text with a backslash before every reserved character.
void put_escaped(std::string& o, std::string_view text);
// Removes the backslash of every escape.
std::string unescape(std::string_view text);

// Mac Roman codes 128-255 <-> Unicode; 0 when a Unicode character has no
// Mac Roman code.
uint16_t mac_roman_to_unicode(uint8_t code);
uint8_t unicode_to_mac_roman(uint32_t unicode);

// Parses a decimal integer at the start of text (leading blanks skipped,
// anything after it ignored), with range checking.  False when there is no
// number or it does not fit.
bool parse_long(std::string_view text, long long& out);
bool parse_double(std::string_view text, double& out);
// True when the text is empty or only white space.
bool is_blank(std::string_view text);

}  // namespace qnf

#pragma once
// Text conversions shared by the whole program: NUL-terminated and
// length-prefixed texts, number formatting with a fixed rounding rule, and
// the Mac Roman <-> Unicode mapping used by QNF's \u characters.
//
// Numbers are always written and read with "." as the decimal point,
// whatever the user's locale.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// --- NUL-terminated <-> length-prefixed, in place ---

// Moves the characters up one byte and writes the length in front.  At most
// 254 characters remain; a text shorter than 255 characters keeps its NUL
// after the converted text.  The buffer must hold the text, its NUL and one
// more byte when the text is shorter than 255 characters.  Returns the text.
unsigned char* c2pas(char* text);
unsigned char* convertToPascalString(char* text);
// Moves the characters down one byte and ends them with a NUL; null gives null.
char* pas2c(unsigned char* text);
char* convertToCString(unsigned char* text);
// The same conversions for buffers typed the other way.
inline unsigned char* c2pas(unsigned char* text) { return c2pas(reinterpret_cast<char*>(text)); }
inline unsigned char* convertToPascalString(unsigned char* text) { return c2pas(reinterpret_cast<char*>(text)); }
inline char* pas2c(char* text) { return pas2c(reinterpret_cast<unsigned char*>(text)); }
inline char* convertToCString(char* text) { return pas2c(reinterpret_cast<unsigned char*>(text)); }

// Copies the length byte and the characters; nothing when either is null.
unsigned char* PStrCopy(unsigned char* dest, const unsigned char* src);
// Appends the source's characters; the result is cut at 255 characters.
unsigned char* PStrCat(unsigned char* dest, const unsigned char* src);
// Removes tabs, line feeds, carriage returns and spaces at both ends.
void removeLeadingAndTrailingSpaces(unsigned char* text);
// Reverses the characters, keeping a leading "+" or "-" in front.
void str_rev(char* text);

// Writes `value` with at most `digits` decimals (digits 0 to 9): the last
// digit rounds up from 0.45 of a unit, trailing zeros and a bare point are
// dropped, "-" for negative values, "+" for positive ones when `plus` is set,
// zero is "0".  A whole part of 0 is written only when no sign is (-.3, +.25,
// 0.3).  `out` must hold 40 bytes.  Returns the length; 0 for a null output.
int float2str(float value, unsigned int digits, char* out, bool plus);
std::string float2str(float value, unsigned int digits, bool plus = false);

// --- C-locale numbers ---
namespace qn {
// The whole text must be a number ("." decimal point, optional sign and
// exponent, surrounding blanks allowed); nullopt otherwise.
std::optional<double> parseDouble(std::string_view text);
std::optional<long> parseLong(std::string_view text);
// Shortest round-tripping decimal text with "." as the decimal point.
std::string formatDouble(double value);
} // namespace qn

// --- Mac Roman <-> Unicode ---

// Values below 128 unchanged; else the Mac Roman code (128-255) of that
// character, 0 when there is none.
std::uint16_t Unicode2MacRoman(std::uint16_t u);
// Above 255: 0; below 128 unchanged; else the Unicode value of the code.
std::uint16_t MacRoman2Unicode(std::uint16_t c);

namespace qn {
// Whole texts.  Decoding is bounded by the input and never fails: a byte
// sequence that is not UTF-8 becomes U+FFFD, a character without a Mac Roman
// code becomes `replacement`.
std::string macRomanToUtf8(std::string_view macRoman);
std::string utf8ToMacRoman(std::string_view utf8, char replacement = '?');
// Decodes one UTF-8 character at `pos` (advancing it); U+FFFD for a bad
// sequence (consuming one byte).  Characters above U+FFFF are returned whole.
char32_t decodeUtf8(std::string_view utf8, std::size_t& pos);
void appendUtf8(std::string& out, char32_t c);
// Whether the bytes are well-formed UTF-8 (a U+FFFD spelt out counts).
bool isUtf8(std::string_view bytes);
// At most `maxBytes` bytes of UTF-8 text, never ending inside a character.
std::string cutUtf8(std::string_view utf8, std::size_t maxBytes);
// A name stored in a text by this program (UTF-8) or by older programs (Mac
// Roman), as UTF-8: well-formed UTF-8 as it is, else read as Mac Roman.  A
// character cut off at the end (a name cut to a byte limit) is left out.
std::string storedNameToUtf8(std::string_view bytes);
} // namespace qn

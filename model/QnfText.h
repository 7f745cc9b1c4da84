#pragma once
// Small text helpers shared by the QNF writer and reader: numbers in the C
// locale, escaping of reserved characters, and the Mac Roman <-> Unicode map.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/HUnit.h"
#include "foundation/QnfTwoByteForm.h"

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

// A line of the spacing or size table: `cmd` is the command with its
// opening parenthesis ("\\SPACING(").
void put_unit_line(std::string& o, const char* cmd, int index, const HUnit& u);

// A row of the gap table: "\\GAP(" and the row's number and columns.
void put_gap_line(std::string& o, int row, const int8_t* columns, int count);

// Appends text with a backslash before every reserved character.
void put_escaped(std::string& o, std::string_view text);
// Removes the backslash of every escape.
std::string unescape(std::string_view text);

// Mac Roman codes 128-255 <-> Unicode; 0 when a Unicode character has no
// Mac Roman code.
uint16_t mac_roman_to_unicode(uint8_t code);
uint8_t unicode_to_mac_roman(uint32_t unicode);
// Whether a Unicode character can stand as a two-byte character.
inline bool is_two_byte_character(uint32_t unicode) { return qn::is_two_byte_value(unicode); }

// A plain decimal of at most fifteen digits, `digits` read as one whole
// number with `decimals` of them after the point: the whole number divided
// by a power of ten, both exact as doubles, so that the one rounded division
// gives the value from_chars gives.
inline constexpr int kMaxPlainDecimalDigits = 15;
inline double plain_decimal(unsigned long long digits, int decimals, bool negative) {
    static constexpr double kPow10[kMaxPlainDecimalDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = static_cast<double>(digits) / kPow10[decimals];
    return negative ? -v : v;
}

// Parse a decimal number at the start of text (leading blanks skipped, an
// optional '+', anything after the number ignored), with range checking.
// False when there is no number or it does not fit.  parse_long is below.
bool parse_double(std::string_view text, double& out);

// parse_long for any form (from_chars with its range checks).
bool parse_long_general(std::string_view text, long long& out);

// Whether the text is one number as a writer writes it: blanks, a sign,
// digits (with a point and digits after it when `real`), blanks, nothing
// else.  The readers read a number from a text's start on; this says
// whether they read all of it.
bool is_written_number(std::string_view text, bool real);

// True when the text is empty or only white space.
inline bool is_blank_char(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline bool is_blank(std::string_view text) {
    for (char c : text)
        if (!is_blank_char(c)) return false;
    return true;
}

// Short numbers (all that the format writes) are read here; a number of more
// than 18 digits goes to from_chars, which checks the range.
inline bool parse_long(std::string_view text, long long& out) {
    const char* p = text.data();
    const char* e = p + text.size();
    // One to three digits alone (a template's kind, a shape, most numbers the
    // editor writes): read without looking for a sign or white space.
    if (text.size() - 1 < 3) {
        unsigned v = static_cast<unsigned char>(p[0]) - '0';
        if (v < 10) {
            const char* q = p + 1;
            while (q < e && static_cast<unsigned char>(*q - '0') < 10) v = v * 10 + static_cast<unsigned>(*q++ - '0');
            if (q == e) {
                out = v;
                return true;
            }
        }
    }
    while (p < e && is_blank_char(*p)) ++p;
    if (p < e && *p == '+') ++p;
    bool negative = false;
    if (p < e && *p == '-') {
        negative = true;
        ++p;
    }
    const char* digits = p;
    unsigned long long u = 0;
    while (p < e && p - digits < 18 && static_cast<unsigned char>(*p - '0') < 10) {
        u = u * 10 + static_cast<unsigned>(*p - '0');
        ++p;
    }
    if (p == digits) return false;
    if (p == e || static_cast<unsigned char>(*p - '0') >= 10) {
        long long v = static_cast<long long>(u);
        out = negative ? -v : v;
        return true;
    }
    return parse_long_general(text, out);
}

} // namespace qnf

#pragma once
// The mathematical alphanumeric characters (U+1D400 to U+1D7FF): each is a
// Latin letter, a digit or a Greek letter in a face (bold, italic) and an
// alphabet (double-struck, script, fraktur, sans-serif, monospace).  An
// equation holds 16-bit codes: such a character is held as its letter with
// that face and alphabet.

#include <cstdint>

namespace qn {

struct MathLetter {
    char32_t plain = 0;  // the letter, digit or Greek letter (ı and ȷ for the dotless pair)
    bool bold = false;
    bool italic = false;
    int alphabet = -1;   // the style of its alphabet (EQSTYLE_BLACKBOARD ... EQSTYLE_MONOSPACE), -1 none
};

// The letter the character `code` stands for; false for any other code
// (also for the block's unassigned codes).
bool math_alphanumeric(char32_t code, MathLetter& out);

// The mathematical alphanumeric character of a Latin letter or digit in a
// face and alphabet (bold fraktur P is U+1D57B); 0 when Unicode has none.
char32_t math_alphanumeric_code(char32_t plain, bool bold, bool italic, int alphabet);

// The text naming a code for the user: "U+1F600".
inline void format_code_point(char32_t code, char (&buf)[16]) {
    static const char kHex[] = "0123456789ABCDEF";
    int digits = code > 0xFFFFF ? 6 : code > 0xFFFF ? 5 : 4;
    buf[0] = 'U';
    buf[1] = '+';
    for (int i = 0; i < digits; ++i) buf[2 + i] = kHex[(code >> (4 * (digits - 1 - i))) & 0xF];
    buf[2 + digits] = '\0';
}

} // namespace qn

#pragma once

// Latin letters written as one accented character (ã, é, ñ, ā): their plain
// letter and the accent over it, so that the text formats that have no such
// characters write the letter with its accent instead of dropping it.

#include <cstdint>

namespace mlelem {

enum class LetterAccent { None, Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Macron };

struct AccentedLetter {
    char base = 0;
    LetterAccent accent = LetterAccent::None;
};

// The letter and accent of an accented Latin letter; accent None when the
// code is not one.
AccentedLetter SplitAccentedLetter(uint32_t code);

// The AsciiMath accent command of an accent ("tilde", "hat", "ddot", "bar"),
// or null when AsciiMath has none (grave, acute, ring).
const char* AsciiMathAccentWord(LetterAccent accent);

// The spoken name of an accent ("tilde", "double dot").
const char* SpokenAccentWord(LetterAccent accent);

} // namespace mlelem

/*
 * Splits an accented Latin letter into its plain letter and its accent, and gives the words for
 * that accent in AsciiMath and in speech. Codes from U+00C0 to U+00FF are looked up by position in
 * two parallel tables, a few later ones by search in a short list. A caller splits first and
 * passes the accent on to a word function, which can return null.
 */
#include "MathMLConvert/elements/MlAccentedLetters.h"

#include <array>
#include <cstddef>

namespace mlelem {

namespace {

using A = LetterAccent;
constexpr A N = A::None, G = A::Grave, C = A::Acute, H = A::Circumflex, T = A::Tilde, D = A::Diaeresis,
            R = A::Ring;

// U+00C0 to U+00FF: the plain letter (0 for the characters that are not an
// accented letter of these accents) and the accent.
constexpr char kLatin1Letters[] = "AAAAAA\0\0EEEEIIII\0NOOOOO\0\0UUUUY\0\0aaaaaa\0\0eeeeiiii\0nooooo\0\0uuuuy\0y";
// Runs in step with kLatin1Letters, so a change to one table needs the same position changed in
// the other. U+00F1 is position 49 in both: 'n' and Tilde.
constexpr std::array<A, 64> kLatin1Accents = {
    G, C, H, T, D, R, N, N, G, C, H, D, G, C, H, D, N, T, G, C, H, T, D, N, N, G, C, H, D, C, N, N,
    G, C, H, T, D, R, N, N, G, C, H, D, G, C, H, D, N, T, G, C, H, T, D, N, N, G, C, H, D, C, N, D,
};

struct Extra {
    uint32_t code;
    char base;
    A accent;
};

// Letters with a macron or a tilde beyond Latin-1.
constexpr std::array<Extra, 14> kExtraLetters = {{
    {0x0100, 'A', A::Macron}, {0x0101, 'a', A::Macron}, {0x0112, 'E', A::Macron}, {0x0113, 'e', A::Macron},
    {0x0128, 'I', A::Tilde},  {0x0129, 'i', A::Tilde},  {0x012A, 'I', A::Macron}, {0x012B, 'i', A::Macron},
    {0x014C, 'O', A::Macron}, {0x014D, 'o', A::Macron}, {0x0168, 'U', A::Tilde},  {0x0169, 'u', A::Tilde},
    {0x016A, 'U', A::Macron}, {0x016B, 'u', A::Macron},
}};

} // namespace

AccentedLetter SplitAccentedLetter(uint32_t code) {
    AccentedLetter out;
    if (code >= 0xC0 && code <= 0xFF) {
        const std::size_t i = code - 0xC0;
        // Base and accent are set together or not at all, so a caller may test either. U+00C7 has
        // a zero letter and comes back unsplit.
        if (kLatin1Letters[i] != 0 && kLatin1Accents[i] != N) {
            out.base = kLatin1Letters[i];
            out.accent = kLatin1Accents[i];
        }
        return out;
    }
    for (const Extra& row : kExtraLetters)
        if (row.code == code) {
            out.base = row.base;
            out.accent = row.accent;
        }
    return out;
}

const char* AsciiMathAccentWord(LetterAccent accent) {
    switch (accent) {
    case A::Circumflex: return "hat";
    case A::Tilde: return "tilde";
    case A::Diaeresis: return "ddot";
    case A::Macron: return "bar";
    // Grave, Acute, Ring and None end here, so the result needs a null check before it is made
    // into a string.
    default: return nullptr;
    }
}

const char* SpokenAccentWord(LetterAccent accent) {
    switch (accent) {
    case A::Grave: return "grave";
    case A::Acute: return "acute";
    case A::Circumflex: return "hat";
    case A::Tilde: return "tilde";
    case A::Diaeresis: return "double dot";
    case A::Ring: return "ring";
    case A::Macron: return "bar";
    // Only None reaches this among the named accents; Grave, Acute and Ring have a spoken word
    // though AsciiMath has none.
    default: return nullptr;
    }
}

} // namespace mlelem

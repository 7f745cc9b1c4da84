/*
 * Translates between mathematical alphanumeric codes and a plain letter with its face and
 * alphabet. Reading a code finds the run it falls in and turns its offset there into the plain
 * character. The way back has no tables of its own: it tries codes in order through the reader, so
 * a change to the reading tables changes both directions.
 */
#include "foundation/MathAlphanumerics.h"

#include "foundation/EquationKinds.h"

namespace qn {

bool math_alphanumeric(char32_t code, MathLetter& out) {
    if (code < 0x1D400 || code > 0x1D7FF) return false;
    struct Block {
        char32_t start;
        bool bold;
        bool italic;
        int alphabet;
    };
    // Each run holds 52 codes, capitals before small letters, and the runs follow one another
    // without a gap.
    static const Block latin[] = {
        {0x1D400, true, false, -1},
        {0x1D434, false, true, -1},
        {0x1D468, true, true, -1},
        {0x1D49C, false, false, EQSTYLE_CALLIGRAPHIC},
        {0x1D4D0, true, false, EQSTYLE_CALLIGRAPHIC},
        {0x1D504, false, false, EQSTYLE_FRAKTUR},
        {0x1D538, false, false, EQSTYLE_BLACKBOARD},
        {0x1D56C, true, false, EQSTYLE_FRAKTUR},
        {0x1D5A0, false, false, EQSTYLE_SANSSERIF},
        {0x1D5D4, true, false, EQSTYLE_SANSSERIF},
        {0x1D608, false, true, EQSTYLE_SANSSERIF},
        {0x1D63C, true, true, EQSTYLE_SANSSERIF},
        {0x1D670, false, false, EQSTYLE_MONOSPACE},
    };
    const auto take = [&](char32_t plain, const Block& b) {
        out = MathLetter{plain, b.bold, b.italic, b.alphabet};
        return true;
    };
    for (const Block& b : latin)
        if (code >= b.start && code < b.start + 52) {
            // For example 0x1D41A lies 26 past 0x1D400, which makes it a bold small a.
            const char32_t i = code - b.start;
            return take(i < 26 ? U'A' + i : U'a' + (i - 26), b);
        }
    // The italic dotless i and j.
    if (code == 0x1D6A4 || code == 0x1D6A5) return take(code == 0x1D6A4 ? 0x0131 : 0x0237, {0, false, true, -1});
    // Bold digamma, capital and small: the digamma letter of its case, bold.
    if (code == 0x1D7CA || code == 0x1D7CB) return take(code == 0x1D7CA ? 0x03DC : 0x03DD, {0, true, false, -1});
    // Each run holds 58 codes: 17 capitals, the theta symbol, 7 capitals, nabla, 25 small letters
    // and the 7 symbols of greekTail.
    static const Block greek[] = {
        {0x1D6A8, true, false, -1},
        {0x1D6E2, false, true, -1},
        {0x1D71C, true, true, -1},
        {0x1D756, true, false, EQSTYLE_SANSSERIF},
        {0x1D790, true, true, EQSTYLE_SANSSERIF},
    };
    static const char32_t greekTail[] = {0x2202, 0x03F5, 0x03D1, 0x03F0, 0x03D5, 0x03F1, 0x03D6};
    for (const Block& b : greek)
        if (code >= b.start && code < b.start + 58) {
            // Capitals resume at 0x03A3 because Unicode leaves 0x03A2 unassigned. For example
            // 0x1D6C2 has offset 26 and gives 0x03B1, a bold small alpha.
            const char32_t i = code - b.start;
            // The capital theta symbol is read as the capital theta.
            return take(i < 17    ? 0x0391 + i
                        : i == 17 ? 0x0398
                        : i < 25  ? 0x03A3 + (i - 18)
                        : i == 25 ? 0x2207
                        : i < 51  ? 0x03B1 + (i - 26)
                                  : greekTail[i - 51],
                        b);
        }
    // Runs of ten, the last ending at the block's end, 0x1D7FF.
    static const Block digits[] = {
        {0x1D7CE, true, false, -1},
        {0x1D7D8, false, false, EQSTYLE_BLACKBOARD},
        {0x1D7E2, false, false, EQSTYLE_SANSSERIF},
        {0x1D7EC, true, false, EQSTYLE_SANSSERIF},
        {0x1D7F6, false, false, EQSTYLE_MONOSPACE},
    };
    for (const Block& b : digits)
        if (code >= b.start && code < b.start + 10) return take(U'0' + (code - b.start), b);
    // Left over are the gaps between the runs, such as 0x1D6A6 and 0x1D7CC; out is untouched for
    // them.
    return false;
}

char32_t math_alphanumeric_code(char32_t plain, bool bold, bool italic, int alphabet) {
    const bool letter = (plain >= U'A' && plain <= U'Z') || (plain >= U'a' && plain <= U'z');
    const bool digit = plain >= U'0' && plain <= U'9';
    if (!letter && !digit) return 0;
    // The block's own reading decides: the first code that reads back as
    // the same letter, face and alphabet.
    const char32_t from = digit ? 0x1D7CE : 0x1D400, to = digit ? 0x1D7FF : 0x1D6A3;
    for (char32_t code = from; code <= to; ++code) {
        MathLetter l;
        if (math_alphanumeric(code, l) && l.plain == plain && l.bold == bold && l.italic == italic &&
            l.alphabet == alphabet)
            return code;
    }
    // No code has this combination, for example an italic digit or a letter with no face and no
    // alphabet.
    return 0;
}

} // namespace qn

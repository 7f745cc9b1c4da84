#pragma once
// Which two-byte characters a QNF two-byte run (\W) may carry as their own
// two bytes.  Every writer of QNF text asks here; a character that may not
// stand there is written as its Unicode number (\u), which every reader
// turns back into the same character.
//
// What the readers and carriers of QNF text do with the bytes of a run:
// - a zero byte ends the text;
// - CR and LF are line ends: the export's reader drops them, and the LaTeX
//   text that carries QNF in comment lines breaks its lines there;
// - the other control bytes cannot stand in XML, so the MathML annotation
//   that carries QNF leaves them out;
// - a byte of 128 or more followed by a backslash and a ')' is read as one
//   two-byte character (the byte and the backslash) whose run the ')' ends,
//   so an escaped ')' never follows such a byte.
// Every other byte stands as itself, the reserved ones escaped.
#include <cstdint>

namespace qn {

// Whether a Unicode character can stand as a two-byte character (its 16-bit
// value): a character of the Basic Multilingual Plane beyond ASCII that is
// no control, surrogate half or noncharacter.
inline bool is_two_byte_value(uint32_t unicode) {
    return unicode >= 0xA0 && unicode <= 0xFFFD && !(unicode >= 0xD800 && unicode <= 0xDFFF) &&
           !(unicode >= 0xFDD0 && unicode <= 0xFDEF);
}

// What every reader notes where a character that an equation cannot hold
// (one beyond the Basic Multilingual Plane, or a control) was put in as '?':
// the same words whichever reader met it, followed by " : " and the
// character's number (U+1F600).
inline constexpr const char* kCharacterNotHeldNote = "A character that an equation cannot hold was put in as '?'";

// A byte that stands as itself in a two-byte run.
inline bool qnf_run_byte_stands(unsigned char b) { return b >= 0x20; }

// Whether the character `code` may stand as its two bytes in a two-byte run.
inline bool qnf_two_byte_fits_run(uint32_t code) {
    const unsigned char hi = static_cast<unsigned char>((code >> 8) & 0xFF);
    const unsigned char lo = static_cast<unsigned char>(code & 0xFF);
    return code <= 0xFFFF && qnf_run_byte_stands(hi) && qnf_run_byte_stands(lo) && !(hi >= 0x80 && lo == ')');
}

// Whether a character whose first byte is `first` may follow, in the same
// run, a character whose last byte is `last`.
inline bool qnf_run_byte_may_follow(unsigned char last, unsigned char first) { return !(last >= 0x80 && first == ')'); }

} // namespace qn

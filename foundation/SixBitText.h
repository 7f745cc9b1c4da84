#pragma once
// The 6-bit text form of binary data, used to carry compressed QNF text in
// text-only places.  Every 3 bytes become 4 characters of 6 bits each, most
// significant bits first, written as the character (value + 48): codes 48
// ('0') to 111 ('o').  A last group of 1 byte gives 2 characters, of 2 bytes
// 3; there is no padding, terminator or line break.
//
// The web form frames the text as "QNF." + text + ".qnf" and writes '(' ')'
// '*' '|' for '<' '>' '@' '\'.  Its reader skips spaces, tabs, line breaks and
// '%' signs anywhere after "QNF.".
#include "foundation/PlatformTypes.h"

class HString;

// Characters that make6BitData writes for `length` bytes.
constexpr long sixBitLength(long length) {
    return length < 1 ? 0 : 4 * (length / 3) + (length % 3 == 0 ? 0 : length % 3 + 1);
}

// Encodes `length` bytes into `out` (room for sixBitLength(length) characters)
// and returns the number of characters; 0 when length < 1 or a pointer is
// null.  Writes no terminator.
int make6BitData(unsigned char* data, unsigned char* out, int length);

// Decodes `length` characters of either form into `out` and writes a zero
// byte after the decoded bytes; returns their number (0 when a pointer is
// null or length < 1, with the zero byte written when out is not null).
// `out` must have room for 3 * (length / 4) + 3 bytes.  Characters outside
// the alphabet decode to some value; the compressed block's check value
// catches such damage.
int make8BitData(unsigned char* text, unsigned char* out, int length);

// Writes the web form of `length` bytes and a zero byte into `out` (room for
// sixBitLength(length) + 9 bytes) and returns its length without the zero
// byte; 0 when a pointer is null or length < 0.
int make6BitWebData(unsigned char* data, unsigned char* out, int length);

// Compresses the text's characters (without a terminator) and returns a new
// relocatable block holding exactly their web form (no zero byte); null when
// the compression or the allocation fails.
// The caller owns the block.
Handle MakeQNFWebData(HString& text);
// The same, compressed at the given deflate level (see `zip`).
Handle MakeQNFWebData(HString& text, int level);

#pragma once
// In-place byte-order conversion of the few records that the program reads and
// writes itself.  Stored records are big-endian and the machine is
// little-endian, so converting in either direction swaps the same numbers:
// each Swap_BtoN does exactly what its Swap_NtoB does.
//
// The records are fixed byte layouts (no padding):
//   Rect         8 bytes: four signed 16-bit sides, all converted
//   COLOR_UNIT  92 bytes: 32-bit at 0, nine 16-bit at 68..84, 32-bit at 86;
//                         bytes 4..67 (the name) and 90..91 left alone
//   array_head_t 14 bytes: the 32-bit numbers at 0, 4 and 8; bytes 12, 13 alone
//   Measurement  6 bytes: the 32-bit number at 2; bytes 0 and 1 alone
#include "foundation/PlatformTypes.h"

#include <cstdint>

struct COLOR_UNIT;
struct Measurement;
struct array_head_t;

inline constexpr std::size_t kColorUnitSize = 92;
inline constexpr std::size_t kMeasurementSize = 6;
inline constexpr std::size_t kArrayHeadSize = 14;

class SwapByte {
public:
    static Rect& Swap_BtoN(Rect& r);
    static Rect& Swap_NtoB(Rect& r);
    static COLOR_UNIT& Swap_BtoN(COLOR_UNIT& c);
    static COLOR_UNIT& Swap_NtoB(COLOR_UNIT& c);
    static array_head_t& Swap_BtoN(array_head_t& h);
    static array_head_t& Swap_NtoB(array_head_t& h);
    static Measurement& Swap_BtoN(Measurement& m);
    static Measurement& Swap_NtoB(Measurement& m);

    // The same conversions on raw bytes of the record's size.
    static void swapRectBytes(unsigned char* p);
    static void swapColorUnitBytes(unsigned char* p);
    static void swapArrayHeadBytes(unsigned char* p);
    static void swapMeasurementBytes(unsigned char* p);
};

namespace qn {
inline void swap16At(unsigned char* p) {
    unsigned char t = p[0];
    p[0] = p[1];
    p[1] = t;
}
inline void swap32At(unsigned char* p) {
    unsigned char t0 = p[0], t1 = p[1];
    p[0] = p[3];
    p[1] = p[2];
    p[2] = t1;
    p[3] = t0;
}
inline uint32_t readBE32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline void writeBE32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
inline uint32_t readLE32(const unsigned char* p) {
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}
inline void writeLE32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
} // namespace qn

/*
 * Reverses the number fields of four record types in place, leaving their other bytes alone. The
 * Swap_ overloads view a struct as raw bytes and pass it to the routine that knows its field
 * offsets, so the structs must be laid out exactly as stored. Swap_NtoB calls Swap_BtoN because
 * the same swap works both ways.
 */
#include "foundation/SwapByte.h"

void SwapByte::swapRectBytes(unsigned char* p) {
    for (int i = 0; i < 8; i += 2) qn::swap16At(p + i);
}

void SwapByte::swapColorUnitBytes(unsigned char* p) {
    qn::swap32At(p);
    // Nine 16-bit fields, at 68 to 84; bytes 4 to 67 are not touched.
    for (int off = 68; off <= 84; off += 2) qn::swap16At(p + off);
    qn::swap32At(p + 86);
}

void SwapByte::swapArrayHeadBytes(unsigned char* p) {
    qn::swap32At(p);
    qn::swap32At(p + 4);
    qn::swap32At(p + 8);
}

void SwapByte::swapMeasurementBytes(unsigned char* p) { qn::swap32At(p + 2); }

Rect& SwapByte::Swap_BtoN(Rect& r) {
    swapRectBytes(reinterpret_cast<unsigned char*>(&r));
    return r;
}
Rect& SwapByte::Swap_NtoB(Rect& r) { return Swap_BtoN(r); }

COLOR_UNIT& SwapByte::Swap_BtoN(COLOR_UNIT& c) {
    swapColorUnitBytes(reinterpret_cast<unsigned char*>(&c));
    return c;
}
COLOR_UNIT& SwapByte::Swap_NtoB(COLOR_UNIT& c) { return Swap_BtoN(c); }

array_head_t& SwapByte::Swap_BtoN(array_head_t& h) {
    swapArrayHeadBytes(reinterpret_cast<unsigned char*>(&h));
    return h;
}
array_head_t& SwapByte::Swap_NtoB(array_head_t& h) { return Swap_BtoN(h); }

Measurement& SwapByte::Swap_BtoN(Measurement& m) {
    swapMeasurementBytes(reinterpret_cast<unsigned char*>(&m));
    return m;
}
Measurement& SwapByte::Swap_NtoB(Measurement& m) { return Swap_BtoN(m); }

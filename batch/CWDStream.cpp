/*
 * Keeps a signed 64-bit position over a borrowed block and checks it when bytes are read, not when
 * it is moved. The fixed-size readers and Skip check first and advance last, while Read shortens
 * its count instead of throwing.
 */
#include "batch/CWDStream.h"

#include <cstring>
#include <exception>

void CWDStream::Seek(int64_t offset, int origin) {
    switch (origin) {
    case kFromStart: m_pos = offset; break;
    case kFromCurrent: m_pos += offset; break;
    // The offset counts back from the end: with length 100, offset 10 gives position 90.
    case kFromEnd: m_pos = int64_t(m_length) - offset; break;
    default: break;
    }
}

uint32_t CWDStream::Left() const {
    if (m_pos < 0 || m_pos >= int64_t(m_length)) return 0;
    return uint32_t(int64_t(m_length) - m_pos);
}

void CWDStream::need(uint32_t count) const {
    // A negative position must be tested separately, because a count of 0 would pass the second
    // test.
    if (m_pos < 0 || Left() < count) throw std::exception();
}

uint32_t CWDStream::Read(void* destination, uint32_t count) {
    const uint32_t n = count < Left() ? count : Left();
    if (n == 0) return 0;
    std::memcpy(destination, m_base + m_pos, n);
    m_pos += n;
    return n;
}

void CWDStream::GetUChar(uint8_t& value) {
    need(1);
    value = m_base[m_pos];
    m_pos += 1;
}

void CWDStream::GetUShort(uint16_t& value) {
    need(2);
    const uint8_t* p = m_base + m_pos;
    value = uint16_t(p[0] | (p[1] << 8));
    m_pos += 2;
}

void CWDStream::GetULong(uint32_t& value) {
    need(4);
    const uint8_t* p = m_base + m_pos;
    // Widening to unsigned first keeps a top byte of 0x80 or more from being shifted into the sign
    // bit of an int.
    value = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    m_pos += 4;
}

void CWDStream::Skip(uint32_t count) {
    need(count);
    m_pos += count;
}

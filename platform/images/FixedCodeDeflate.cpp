#include "platform/images/FixedCodeDeflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace qn::images {

using namespace fixed_codes;

namespace {

// The three bytes at p as a number (the key of the match index).
inline uint32_t three_bytes(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }


// How many bytes from a and b agree, up to `limit`.
inline size_t common_length(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
    while (n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little) return n + size_t(std::countr_zero(x ^ y) / 8);
            break;
        }
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

} // namespace

FixedCodeBlock::FixedCodeBlock(std::string& out, size_t reserve) : m_out(out) {
    const size_t start = m_out.size();
    m_out.resize(start + std::max<size_t>(reserve, 16) + 8);
    m_w.next = m_out.data() + start;
    m_end = m_out.data() + m_out.size();
    FixedCodeWriter w = writer(1);
    w.put(1 | (1 << 1), 3); // the last block, fixed codes
    take(w);
}

void FixedCodeBlock::grow(size_t room) {
    const size_t used = size_t(m_w.next - m_out.data());
    m_out.resize(std::max<size_t>(2 * m_out.size(), used + room + 64));
    m_w.next = m_out.data() + used;
    m_end = m_out.data() + m_out.size();
}

void FixedCodeBlock::finish() {
    FixedCodeWriter w = writer(16);
    const Code end = symbol_code(kEndOfBlock);
    w.put(end.bits, end.length);
    // The bits still waiting, padded to a whole byte.
    for (; w.count > 0; w.count = w.count > 8 ? w.count - 8 : 0, w.bits >>= 8) *w.next++ = char(w.bits & 0xFF);
    take(w);
    m_out.resize(size_t(m_w.next - m_out.data()));
}

void deflate_fixed(const uint8_t* data, size_t size, std::string& out) {
    // Fixed codes take at most nine bits a literal and 31 bits a copy of
    // three or more bytes: under eleven bits a byte.
    FixedCodeBlock block(out, size + size / 8 + 16);
    FixedCodeWriter w = block.writer(size + size / 2 + 16);
    // The index holds the last position (plus one) of each three-byte key,
    // sized to the input: clearing it is part of the cost.
    constexpr int kMaxIndexBits = 13;
    const int bits = std::clamp(int(std::bit_width(size)), 8, kMaxIndexBits);
    uint32_t index[size_t(1) << kMaxIndexBits];
    std::memset(index, 0, sizeof(uint32_t) << bits);
    const int shift = 32 - bits;
    auto slotOf = [shift](uint32_t key) { return (key * 0x9E3779B1u) >> shift; };
    // The three bytes at a position as a number (the key of the match index),
    // read four at a time while a fourth byte follows.
    auto keyAt = [data, size](size_t at) {
        if (at + 4 <= size) {
            uint32_t word;
            std::memcpy(&word, data + at, 4);
            if constexpr (std::endian::native == std::endian::little) return word & 0xFFFFFFu;
        }
        return three_bytes(data + at);
    };
    size_t i = 0;
    while (i + kMinCopy <= size) {
        const uint32_t key = keyAt(i);
        uint32_t& at = index[slotOf(key)];
        const size_t candidate = at;
        at = uint32_t(i + 1);
        if (candidate != 0 && i - (candidate - 1) <= kWindow && keyAt(candidate - 1) == key) {
            const size_t from = candidate - 1;
            const size_t length = kMinCopy + common_length(data + from + kMinCopy, data + i + kMinCopy,
                                                           std::min(kMaxCopy, size - i) - kMinCopy);
            w.copy(length, i - from);
            // The copied positions join the index, so that later text can
            // copy from them.
            const size_t end = i + length;
            for (size_t k = i + 1; k < end && k + kMinCopy <= size; ++k) index[slotOf(keyAt(k))] = uint32_t(k + 1);
            i = end;
            continue;
        }
        w.literal(data[i]);
        ++i;
    }
    for (; i < size; ++i) w.literal(data[i]);
    block.take(w);
    block.finish();
}

} // namespace qn::images

#pragma once
// Raw deflate streams (no zlib or gzip wrapper) of one block coded with
// deflate's fixed codes.  For the few hundred bytes to few thousand bytes
// that a picture export packs (the QNF text it carries, the rows of a
// formula's picture), building deflate's code tables and clearing zlib's
// 64 KiB match index cost many times more than the packing itself; the fixed
// codes need neither.  Any inflater reads the streams.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace qn::images {

namespace fixed_codes {

// A code ready to write: its bits reversed (the first bit lowest), followed
// by its extra bits, and how many bits that makes.
struct Code {
    uint32_t bits;
    uint32_t length;
};

inline constexpr size_t kMinCopy = 3;
inline constexpr size_t kMaxCopy = 258;
inline constexpr size_t kWindow = 32768;

constexpr uint32_t reversed(uint32_t code, uint32_t length) {
    uint32_t r = 0;
    for (uint32_t k = 0; k < length; ++k) r |= ((code >> k) & 1) << (length - 1 - k);
    return r;
}

// The fixed literal/length code of a symbol (0 to 287).
constexpr Code symbol_code(int symbol) {
    if (symbol < 144) return {reversed(0x30 + uint32_t(symbol), 8), 8};
    if (symbol < 256) return {reversed(0x190 + uint32_t(symbol - 144), 9), 9};
    if (symbol < 280) return {reversed(uint32_t(symbol - 256), 7), 7};
    return {reversed(0xC0 + uint32_t(symbol - 280), 8), 8};
}

inline constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr std::array<uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
inline constexpr int kEndOfBlock = 256;
inline constexpr int kFirstLengthSymbol = 257;
inline constexpr uint32_t kDistanceCodeBits = 5;

inline constexpr std::array<Code, 256> kLiterals = [] {
    std::array<Code, 256> t{};
    for (int b = 0; b < 256; ++b) t[size_t(b)] = symbol_code(b);
    return t;
}();

// Indexed by the length of a copy, 3 to 258.
inline constexpr std::array<Code, kMaxCopy + 1> kLengths = [] {
    std::array<Code, kMaxCopy + 1> t{};
    for (size_t length = kMinCopy; length <= kMaxCopy; ++length) {
        size_t index = kLengthBase.size() - 1;
        while (kLengthBase[index] > length) --index;
        const Code c = symbol_code(kFirstLengthSymbol + int(index));
        t[length] = {c.bits | uint32_t(length - kLengthBase[index]) << c.length, c.length + kLengthExtra[index]};
    }
    return t;
}();

// The distance code of distances up to 256 (at distance - 1), then of the
// others by (distance - 1) / 128 (their codes change every 128 or more).
inline constexpr std::array<uint8_t, 512> kDistanceIndex = [] {
    std::array<uint8_t, 512> t{};
    for (size_t d = 1; d <= kWindow; ++d) {
        size_t index = kDistanceBase.size() - 1;
        while (kDistanceBase[index] > d) --index;
        t[d <= 256 ? d - 1 : 256 + ((d - 1) >> 7)] = uint8_t(index);
    }
    return t;
}();

// The 30 distance codes (five bits each) with the number of their extra bits.
inline constexpr std::array<Code, 30> kDistances = [] {
    std::array<Code, 30> t{};
    for (size_t index = 0; index < t.size(); ++index)
        t[index] = {reversed(uint32_t(index), kDistanceCodeBits), kDistanceCodeBits + kDistanceExtra[index]};
    return t;
}();

inline Code distance_code(size_t distance) {
    const size_t index = kDistanceIndex[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)];
    const Code c = kDistances[index];
    return {c.bits | uint32_t(distance - kDistanceBase[index]) << kDistanceCodeBits, c.length};
}

} // namespace fixed_codes

// The bit-packing state of a fixed-code block, for the loops that write
// many codes: kept in local variables, it stays in registers (the stores of
// packed bytes could alias an object's members, which would then be read
// again after every code).  `put` writes without checking for room: the
// block hands out a writer with room for the codes to come
// (FixedCodeBlock::writer).
struct FixedCodeWriter {
    char* next;
    uint64_t bits;  // waiting to go out, least significant first
    uint32_t count; // how many, below 32 between codes

    // At most 31 bits at once; four whole bytes go out at a time.
    void put(uint64_t code, uint32_t length) {
        bits |= code << count;
        count += length;
        if (count >= 32) {
            const uint32_t word = uint32_t(bits);
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(next, &word, 4);
            } else {
                for (int k = 0; k < 4; ++k) next[k] = char((word >> (8 * k)) & 0xFF);
            }
            next += 4;
            bits >>= 32;
            count -= 32;
        }
    }
    void literal(uint8_t byte) {
        const fixed_codes::Code c = fixed_codes::kLiterals[byte];
        put(c.bits, c.length);
    }
    // A copy of `length` (3 to 258) bytes from `distance` (1 to 32768) back.
    void copy(size_t length, size_t distance) {
        const fixed_codes::Code l = fixed_codes::kLengths[length];
        const fixed_codes::Code d = fixed_codes::distance_code(distance);
        put(l.bits | (uint64_t(d.bits) << l.length), l.length + d.length);
    }
};

// Appends one final fixed-code block to a string: literals, copies of
// earlier bytes and the end of the block, bit-packed least significant bit
// first.  `finish` writes the end-of-block code, pads to a whole byte and
// trims the string; nothing else may be appended to the string meanwhile.
class FixedCodeBlock {
public:
    // `reserve`: the bytes the block will probably take (it grows as needed).
    FixedCodeBlock(std::string& out, size_t reserve);

    // The block's writer with room for `bytes` more bytes of codes (a
    // literal takes at most nine bits, a copy at most 31); hand it back
    // with `take` before the block is used again.
    FixedCodeWriter writer(size_t bytes) {
        if (size_t(m_end - m_w.next) < bytes + 8) grow(bytes + 8);
        return m_w;
    }
    void take(const FixedCodeWriter& w) { m_w = w; }

    void literal(uint8_t byte) {
        FixedCodeWriter w = writer(8);
        w.literal(byte);
        take(w);
    }
    void copy(size_t length, size_t distance) {
        FixedCodeWriter w = writer(8);
        w.copy(length, distance);
        take(w);
    }
    void finish();

private:
    void grow(size_t room);

    std::string& m_out;
    char* m_end = nullptr;
    FixedCodeWriter m_w{nullptr, 0, 0};
};

// Appends the raw deflate stream of the `size` bytes at `data` to `out`:
// one fixed-code block, each position copying the longest run that the
// last earlier position with the same three bytes offers (a greedy search
// through a small index), other bytes as literals.
void deflate_fixed(const uint8_t* data, size_t size, std::string& out);

} // namespace qn::images

#include "platform/images/FixedCodeDeflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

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

namespace {

constexpr int kMaxIndexBits = 13;

// The greedy packer's state: the text, its match index and the writer.
struct Packer {
    const uint8_t* data;
    size_t size;
    uint32_t* index; // the last position (plus one) of each three-byte key
    int shift;
    FixedCodeWriter w;

    uint32_t slotOf(uint32_t key) const { return (key * 0x9E3779B1u) >> shift; }
    // The three bytes at a position as a number (the key of the match index),
    // read four at a time while a fourth byte follows.
    uint32_t keyAt(size_t at) const {
        if (at + 4 <= size) {
            uint32_t word;
            std::memcpy(&word, data + at, 4);
            if constexpr (std::endian::native == std::endian::little) return word & 0xFFFFFFu;
        }
        return three_bytes(data + at);
    }

    // Packs the positions from i while a copy may start before `stop`; a
    // copy that would end after `copyEnd` is left unwritten.  Returns where
    // it stopped.  What it writes for a step that ends at e depends on the
    // text's bytes before e + 3 only.
    size_t run(size_t i, size_t stop, size_t copyEnd) {
        stop = std::min(stop, size >= kMinCopy ? size - kMinCopy + 1 : 0);
        FixedCodeWriter out = w;
        while (i < stop) {
            const uint32_t key = keyAt(i);
            uint32_t& at = index[slotOf(key)];
            const size_t candidate = at;
            if (candidate != 0 && i - (candidate - 1) <= kWindow && keyAt(candidate - 1) == key) {
                const size_t from = candidate - 1;
                const size_t length = kMinCopy + common_length(data + from + kMinCopy, data + i + kMinCopy,
                                                               std::min(kMaxCopy, size - i) - kMinCopy);
                const size_t end = i + length;
                if (end > copyEnd) break;
                at = uint32_t(i + 1);
                out.copy(length, i - from);
                // The copied positions join the index, so that later text
                // can copy from them.
                for (size_t k = i + 1; k < end && k + kMinCopy <= size; ++k) index[slotOf(keyAt(k))] = uint32_t(k + 1);
                i = end;
                continue;
            }
            at = uint32_t(i + 1);
            out.literal(data[i]);
            ++i;
        }
        w = out;
        return i;
    }
};

// The packing of the last text packed on this thread, as it stood at one
// position: the next text that begins with the same bytes starts there.
// Texts packed one after another (the QNF of equations exported in turn)
// mostly share their first few hundred bytes.
struct PackedStart {
    std::string text; // the last text packed
    int bits = 0;     // the size of its index
    size_t at = 0;    // where its packing was kept (0: nowhere)
    std::string bytes; // the whole bytes written up to there
    uint64_t pending = 0;
    uint32_t pendingCount = 0;
    std::vector<uint32_t> index;
};

// Texts up to this size are remembered for the next.
constexpr size_t kLargestRemembered = 32768;

} // namespace

void deflate_fixed(const uint8_t* data, size_t size, std::string& out) {
    // Fixed codes take at most nine bits a literal and 31 bits a copy of
    // three or more bytes: under eleven bits a byte.
    const size_t room = size + size / 2 + 16;
    FixedCodeBlock block(out, room);
    Packer p{data, size, nullptr, 0, block.writer(room)};
    char* const base = p.w.next;
    // The index is sized to the input: clearing it is part of the cost.
    const int bits = std::clamp(int(std::bit_width(size)), 8, kMaxIndexBits);
    uint32_t index[size_t(1) << kMaxIndexBits];
    p.index = index;
    p.shift = 32 - bits;
    const size_t indexBytes = sizeof(uint32_t) << bits;

    thread_local PackedStart last;
    const bool remember = size <= kLargestRemembered;
    // How many first bytes this text shares with the last one: the steps
    // that read only those are taken as they were.
    size_t shared = 0;
    if (remember && last.bits == bits)
        shared = common_length(data, reinterpret_cast<const uint8_t*>(last.text.data()), std::min(size, last.text.size()));
    size_t i = 0;
    if (last.at > 0 && last.bits == bits && last.at + kMinCopy <= shared) {
        std::memcpy(index, last.index.data(), indexBytes);
        std::memcpy(base, last.bytes.data(), last.bytes.size());
        p.w.next = base + last.bytes.size();
        p.w.bits = last.pending;
        p.w.count = last.pendingCount;
        i = last.at;
    } else {
        std::memset(index, 0, indexBytes);
    }
    // Where the packing kept for the next text stands: the place resumed
    // from holds for this text too.  Nothing is kept until this text is
    // (a failed allocation leaves nothing half kept).
    size_t kept = i;
    last.at = 0;
    // The next text probably shares as much with this one: the packing is
    // kept where its steps stop reading shared bytes.
    const size_t keep = shared >= kMinCopy ? shared - kMinCopy : 0;
    if (remember && keep > i) {
        i = p.run(i, keep, keep);
        if (i > kept) {
            last.index.assign(index, index + (size_t(1) << bits));
            last.bytes.assign(base, size_t(p.w.next - base));
            last.pending = p.w.bits;
            last.pendingCount = p.w.count;
            kept = i;
        }
    }
    i = p.run(i, size, size);
    for (; i < size; ++i) p.w.literal(data[i]);
    if (remember) {
        last.text.assign(reinterpret_cast<const char*>(data), size);
        last.bits = bits;
        last.at = kept;
    }
    block.take(p.w);
    block.finish();
}

} // namespace qn::images

#include "platform/images/Checksums.h"

#include <zlib.h>

#include <algorithm>
#include <initializer_list>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QN_CRC_FOLDING 1
#endif

namespace qn::images {

namespace {

// A zlib check value carried over `size` bytes, in pieces zlib's length
// type holds.
template <typename ZlibCheck>
uint32_t by_zlib(ZlibCheck check, uint32_t value, const uint8_t* data, size_t size) {
    while (size > 0) {
        const uInt n = uInt(size > 0x40000000u ? 0x40000000u : size);
        value = uint32_t(check(value, data, n));
        data += n;
        size -= n;
    }
    return value;
}

uint32_t crc_by_tables(uint32_t crc, const uint8_t* data, size_t size) { return by_zlib(::crc32, crc, data, size); }

#if QN_CRC_FOLDING

// The CRC register (not inverted) carried over `size` bytes, a multiple of
// 16 and at least 64, by folding with carry-less products: four lanes of 16
// bytes folded 64 bytes ahead, then into one lane, then reduced to 32 bits
// (Barrett).  The constants are the powers of x modulo the CRC-32 polynomial
// for those distances, in the bit-reflected order of the CRC.
__attribute__((target("pclmul,sse4.1"))) uint32_t crc_folded(uint32_t crc, const uint8_t* p, size_t size) {
    alignas(16) static const uint64_t k1k2[2] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[2] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[2] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[2] = {0x01db710641, 0x01f7011641};

    __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x00));
    __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x10));
    __m128i x3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x20));
    __m128i x4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x30));
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(int(crc)));
    __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    p += 64;
    size -= 64;
    while (size >= 64) {
        const __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
        const __m128i x6 = _mm_clmulepi64_si128(x2, x0, 0x00);
        const __m128i x7 = _mm_clmulepi64_si128(x3, x0, 0x00);
        const __m128i x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
        x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
        x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
        x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
        x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
        x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x00)));
        x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x10)));
        x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x20)));
        x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x30)));
        p += 64;
        size -= 64;
    }
    // The four lanes into one.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    for (const __m128i next : {x2, x3, x4}) {
        const __m128i low = _mm_clmulepi64_si128(x1, x0, 0x00);
        x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x11), next), low);
    }
    while (size >= 16) {
        const __m128i low = _mm_clmulepi64_si128(x1, x0, 0x00);
        x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x11),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                           low);
        p += 16;
        size -= 16;
    }
    // 128 bits to 64.
    x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
    x3 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_srli_si128(x1, 8);
    x1 = _mm_xor_si128(x1, x2);
    x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, x3);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    // Barrett reduction to 32 bits.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2 = _mm_and_si128(x1, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x10);
    x2 = _mm_and_si128(x2, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return uint32_t(_mm_extract_epi32(x1, 1));
}

// The Adler-32 sums carried over `size` bytes (a multiple of 16) 16 bytes
// a step: the plain sum of each step's bytes, and the sum weighted 16 down
// to 1, with the first sum carried into the second 16 times a step.  At most
// kAdlerRun bytes between reductions, so that no 32-bit lane overflows.
constexpr uint32_t kAdlerBase = 65521;
constexpr size_t kAdlerRun = 5552 / 16 * 16;

__attribute__((target("ssse3"))) void adler_steps(uint32_t& s1, uint32_t& s2, const uint8_t* p, size_t size) {
    const __m128i taps = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    while (size > 0) {
        const size_t n = std::min(size, kAdlerRun);
        __m128i before = zero, sums = zero, weighted = zero;
        for (size_t k = 0; k < n; k += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_maddubs_epi16(bytes, taps), ones));
        }
        alignas(16) uint32_t b[4], s[4], w[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(b), before);
        _mm_store_si128(reinterpret_cast<__m128i*>(s), sums);
        _mm_store_si128(reinterpret_cast<__m128i*>(w), weighted);
        const uint64_t stepSums = uint64_t(s[0]) + s[2];
        const uint64_t beforeSums = uint64_t(b[0]) + b[2];
        const uint64_t weightedSum = uint64_t(w[0]) + w[1] + w[2] + w[3];
        s2 = uint32_t((s2 + uint64_t(s1) * n + 16 * beforeSums + weightedSum) % kAdlerBase);
        s1 = uint32_t((s1 + stepSums) % kAdlerBase);
        p += n;
        size -= n;
    }
}

bool adler_steps_supported() {
    static const bool yes = __builtin_cpu_supports("ssse3");
    return yes;
}

bool crc_folding_supported() {
    static const bool yes = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return yes;
}

#endif

} // namespace

uint32_t crc32_of(uint32_t crc, const uint8_t* data, size_t size) {
#if QN_CRC_FOLDING
    if (size >= 64 && crc_folding_supported()) {
        const size_t folded = size & ~size_t(15);
        crc = ~crc_folded(~crc, data, folded);
        data += folded;
        size -= folded;
    }
#endif
    return size ? crc_by_tables(crc, data, size) : crc;
}

uint32_t adler32_of(uint32_t adler, const uint8_t* data, size_t size) {
#if QN_CRC_FOLDING
    if (size >= 64 && adler_steps_supported()) {
        uint32_t s1 = adler & 0xFFFF, s2 = adler >> 16;
        const size_t stepped = size & ~size_t(15);
        adler_steps(s1, s2, data, stepped);
        adler = s1 | (s2 << 16);
        data += stepped;
        size -= stepped;
    }
#endif
    return by_zlib(::adler32, adler, data, size);
}

} // namespace qn::images

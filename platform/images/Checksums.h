#pragma once
// The two checksums of PNG and zlib data, as zlib computes them: CRC-32
// (crc32) and Adler-32 (adler32), continued from an earlier value.  On
// processors with carry-less multiplication the CRC folds 64 bytes at a
// time, which for the few hundred bytes of a picture's chunks is many times
// faster than zlib's table method; the Adler sums take 16 bytes a step
// where the processor has SSSE3.
#include <cstddef>
#include <cstdint>

namespace qn::images {

// zlib's crc32(crc, data, size); crc32(0, nullptr, 0) is 0.
uint32_t crc32_of(uint32_t crc, const uint8_t* data, size_t size);
// zlib's adler32(adler, data, size); adler32(0, nullptr, 0) is 1.
uint32_t adler32_of(uint32_t adler, const uint8_t* data, size_t size);

} // namespace qn::images

#pragma once
// The compressed block: the program's container for compressed bytes.
//
//   offset  size  content
//   0       1     0x1F
//   1       1     0x8B
//   2       4     n + 10, n being the uncompressed length (little-endian)
//   6       m     raw deflate stream (no zlib or gzip wrapper), level 6 unless asked
//   6 + m   4     CRC-32 of the n uncompressed bytes (little-endian)
//
// Only the two leading bytes are shared with gzip.
#include "foundation/PlatformTypes.h"

#include <cstddef>
#include <cstdint>

// Largest uncompressed size `unzip` accepts (a stored array or a QNF text is
// far smaller).
inline constexpr uint32_t kMaxUnzippedSize = 256u * 1024u * 1024u;

// The deflate level of `zip`.
inline constexpr int kZipLevel = 6;
// The level of data that only has to expand back to the same bytes and is
// made on every picture export (the QNF carried in PNG, GIF and JPEG files):
// packing it at level 6 took about a fifth of a small picture's export.
inline constexpr int kZipFastLevel = 1;

// A new relocatable block holding the compressed block of the `length` bytes
// at `data`, sized exactly to it; null when memory or the compressor fails.
// The caller owns the block.
Handle zip(char* data, unsigned int length);
// The same at another deflate level (1 to 9; others mean kZipLevel).  Any
// level expands with `unzip`.
Handle zip(char* data, unsigned int length, int level);

// Expands the compressed block in the `length` bytes at `data` into a new
// relocatable block of n + 10 bytes: the n bytes followed by ten zero bytes.
// Null for a wrong signature, a stated length that does not match the
// expanded size, a damaged or cut-short stream, a wrong check value, or a
// stated size beyond kMaxUnzippedSize or beyond what the input could expand
// to.  Never reads past `length`.  The caller owns the block.
Handle unzip(char* data, unsigned int length);

namespace qn {
// The largest n that a deflate stream of `compressedBytes` bytes can give.
uint64_t maxInflatedSize(uint64_t compressedBytes);
} // namespace qn

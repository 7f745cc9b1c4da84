#pragma once
// Expanding compressed blocks of the user's own data files (clip texts,
// hot-key rows) within a bound set by what they take on disk.
#include "foundation/PlatformTypes.h"

#include <cstdint>

namespace qn {

// What such a block may expand to: kExpansionRatio times its stored size, at
// least kExpansionFloor, at most kMaxUnzippedSize.  Real rows and equation
// texts shrink a few times when packed; a block that claims far more is
// refused unread.
inline constexpr uint32_t kExpansionRatio = 32;
inline constexpr uint32_t kExpansionFloor = 64u * 1024u;
uint32_t expansionLimit(uint64_t storedBytes);

// `unzip` (CompressedBlock.h), refusing as well, before allocating anything,
// a stated size above `maxSize`.
Handle unzipBounded(char* data, unsigned int length, uint32_t maxSize);

} // namespace qn

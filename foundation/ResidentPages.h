#pragma once
// Memory made resident at once.  A page the program writes for the first time
// costs a fault, on a virtual machine several microseconds; asked for all at
// once, a range's pages cost one system call.
#include <cstddef>

namespace qn::memory {

// Makes the whole pages that [from, from + bytes) touches resident and
// writable now, their contents unchanged.  False where the system cannot
// (Linux before 5.14: asked once, not again); the pages then fault in as they
// are touched, as before.
bool MakeResident(const void* from, std::size_t bytes) noexcept;

} // namespace qn::memory

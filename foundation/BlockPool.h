#pragma once

#include <cstddef>

// Small blocks for the program's operator new: per-thread free lists of 16-byte
// size classes carved from pages of one reserved address range.  A block costs
// a pointer pop or push and no header; blocks freed by another thread join that
// thread's lists, which keep a page's worth of each class and hand the rest,
// like the free blocks of a thread that ends, to the next thread that runs
// short, a batch of half a page's worth at a time.  Memory is kept for reuse, never returned to the system.
// Larger blocks, and every block once the range is used up or could not be
// reserved, are the caller's to take from malloc.
namespace qn::pool {

// The largest block the pool hands out.
inline constexpr std::size_t kLargestBlock = 512;

// A block of at least size bytes (16-byte aligned), or nullptr when size is
// above kLargestBlock or the pool has no room: the caller then uses malloc.
void* Allocate(std::size_t size) noexcept;

// Gives back a block of the pool and says true; says false, doing nothing,
// for any other pointer (nullptr included).
bool Release(void* block) noexcept;

// Whether the pointer lies in the pool's range.
bool Owns(const void* block) noexcept;

// How many free blocks all threads have walked past so far to give blocks
// back to the shared lists: giving back costs a bounded walk per block freed,
// whatever the shared lists hold.
std::size_t WalkedBlocks() noexcept;

} // namespace qn::pool

#pragma once

#include <cstddef>

// The program's heap in large (2 MiB) pages.  Every page of memory a program
// touches for the first time costs a fault, and on a virtual machine a fault
// costs some ten microseconds: the editor's start touches a few thousand
// pages of heap and block pool, which made the faults a third of its start.
// A large page is one fault for 512 small ones.
namespace qn::memory {

// Asks the system for large pages for the heap's next kLargePageHeapBytes,
// and makes malloc take that memory in order from a large page's start.
// Called once, first thing in main(), before any thread runs.  Does nothing
// where large pages or the C library's heap controls are not there (the
// memory checkers' builds, a system without transparent large pages).
void BackTheHeapWithLargePages() noexcept;

// The size of a large page, and the heap taken into large pages at once.
inline constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;
inline constexpr std::size_t kLargePageHeapBytes = std::size_t(64) << 20;

// The heap's part in large pages: the range advised, empty when nothing was.
struct LargePageRange {
    const void* begin = nullptr;
    std::size_t bytes = 0;
};
LargePageRange LargePageHeapRange() noexcept;

// Whether the system gives large pages and holds enough free blocks of
// `bytes` (kFreeLargePagesWanted of them) to give them now without stopping
// to compact memory, from /proc/buddyinfo; yes when that cannot be read.
bool LargePagesFree(std::size_t bytes) noexcept;

// The free blocks of 2^order pages in a text laid out as /proc/buddyinfo
// (a line a zone: "Node 0, zone   Normal", then the free blocks of order 0,
// 1, 2 ...), counted in blocks of that order (a block of order + 1 counts
// two) over every zone but DMA, which ordinary memory never comes from;
// -1 when the text lists no such zone.
long FreeBlocksOfOrder(const char* text, std::size_t length, unsigned order) noexcept;

// Free large pages the system must hold for memory to ask for them: what
// the next few uses take, with room for other programs taking some at the
// same time.
inline constexpr long kFreeLargePagesWanted = 16;

} // namespace qn::memory

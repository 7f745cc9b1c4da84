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

} // namespace qn::memory

#include "foundation/LargePageHeap.h"

#include <cstdint>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QN_LIBRARY_MALLOC_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QN_LIBRARY_MALLOC_REPLACED 1
#endif
#endif

namespace qn::memory {
namespace {

LargePageRange g_range;

std::uintptr_t alignUp(std::uintptr_t a) { return (a + kLargePageBytes - 1) & ~(kLargePageBytes - 1); }

} // namespace

LargePageRange LargePageHeapRange() noexcept { return g_range; }

void BackTheHeapWithLargePages() noexcept {
#if defined(__GLIBC__) && defined(__linux__) && !defined(QN_LIBRARY_MALLOC_REPLACED)
    static bool done = false;
    if (done) return;
    done = true;
    // The chunk header and the smallest chunk of glibc's malloc on 64-bit systems.
    constexpr std::size_t kHeader = 16;
    constexpr std::size_t kSmallestChunk = 32;
    // The C library's own limit on the number of mappings malloc makes.
    constexpr int kMappingsAtMost = 65536;
    // Blocks up to 4 MiB (every picture a window draws) come from the heap and
    // are used again once freed, instead of being fresh mappings, every page a
    // fault, each time one is made; larger ones (a big export) stay mappings
    // given back when freed.  The heap's free top is given back only beyond
    // the part taken here, so that this part keeps its large pages.
    ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
    ::mallopt(M_TRIM_THRESHOLD, int(kLargePageHeapBytes + (kLargePageHeapBytes >> 1)));

    // The heap's free top starts where the break ends less its size: malloc
    // takes new blocks from its start on.
    auto brk = [] { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); };
    auto topStart = [&brk] { return brk() - ::mallinfo2().keepcost; };
    const std::uintptr_t top = topStart();
    std::uintptr_t start = alignUp(top);
    if (start != top && start - top < kSmallestChunk) start += kLargePageBytes;

    // The break moves beyond the part now, by a block taken from the heap
    // (never a mapping of its own) and freed again: its pages are never
    // touched, so the part stays unbacked until it is used.
    if (brk() < start + kLargePageHeapBytes) {
        ::mallopt(M_MMAP_MAX, 0);
        void* room = ::malloc(start + kLargePageHeapBytes - top);
        ::mallopt(M_MMAP_MAX, kMappingsAtMost);
        if (!room) return;
        ::free(room);
    }
    if (topStart() != top || brk() < start + kLargePageHeapBytes) return;
    // Advised before anything there is touched: a large page is made only
    // where no small page was made first.
    if (::madvise(reinterpret_cast<void*>(start), kLargePageHeapBytes, MADV_HUGEPAGE) != 0) return;
    g_range = {reinterpret_cast<const void*>(start), kLargePageHeapBytes};

    // A filler block, never touched, moves the top's start to the part's
    // start, so that what the program allocates from now on fills whole large
    // pages.  It is kept for the program's life and costs address space only.
    if (start != top) {
        void* filler = ::malloc(start - top - kHeader / 2);
        // Taken from a free block and not from the top, it moved nothing.
        if (filler && topStart() != start) ::free(filler);
    }
#endif
}

} // namespace qn::memory

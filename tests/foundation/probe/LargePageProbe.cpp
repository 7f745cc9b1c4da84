// qn_large_page_probe heap|pool: a program of its own, built without the
// memory checkers (which replace malloc and shadow every page), that sets the
// heap up as the editor does and then touches 6 MiB in small blocks, from
// malloc (heap) or from the block pool (pool).  It prints, on one line,
//   <page faults> <1 if every block lay in the large-page part, else 0>
//   <the part's start modulo a large page> <its bytes>
// qn_large_page_probe spread: takes one block of every size from the block
// pool, as a start does, and prints the bytes from the lowest block's start
// to the highest one's end.
#include "foundation/BlockPool.h"
#include "foundation/LargePageHeap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

long faultsSoFar() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "spread") == 0) {
        std::uintptr_t low = UINTPTR_MAX, high = 0;
        for (std::size_t size = 16; size <= qn::pool::kLargestBlock; size += 16) {
            const auto at = reinterpret_cast<std::uintptr_t>(qn::pool::Allocate(size));
            if (!at) return 2;
            low = at < low ? at : low;
            high = at + size > high ? at + size : high;
        }
        std::printf("%zu\n", std::size_t(high - low));
        return 0;
    }
    const bool pool = argc > 1 && std::strcmp(argv[1], "pool") == 0;
    qn::memory::BackTheHeapWithLargePages();
    // Asked twice, the heap stays as it was set up first.
    const auto first = qn::memory::LargePageHeapRange();
    qn::memory::BackTheHeapWithLargePages();
    const auto range = qn::memory::LargePageHeapRange();
    if (range.begin != first.begin || range.bytes != first.bytes) return 3;
    const auto begin = reinterpret_cast<std::uintptr_t>(range.begin);
    constexpr std::size_t kBytes = 6 << 20;
    const std::size_t block = pool ? 64 : 2000;
    bool inside = true;
    const long before = faultsSoFar();
    for (std::size_t done = 0; done < kBytes; done += block) {
        auto* p = static_cast<char*>(pool ? qn::pool::Allocate(block) : std::malloc(block));
        if (!p) return 2;
        std::memset(p, 0x5a, block);
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        inside = inside && (pool ? qn::pool::Owns(p) : at >= begin && at < begin + range.bytes);
    }
    std::printf("%ld %d %zu %zu\n", faultsSoFar() - before, inside ? 1 : 0,
                std::size_t(begin % qn::memory::kLargePageBytes), range.bytes);
    return 0;
}

#include "foundation/LargePageHeap.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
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

// Reads at most `size` - 1 bytes of a small system file into `text`, ended
// by a zero; false when it cannot be read.
bool readSmallFile(const char* path, char* text, std::size_t size) noexcept {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ssize_t n;
    do n = read(fd, text, size - 1);
    while (n < 0 && errno == EINTR);
    close(fd);
    if (n < 0) return false;
    text[n] = '\0';
    return true;
}

// Whether the system gives large pages to a range that asks for them (yes
// when that cannot be read); judged once.
bool largePagesGiven() noexcept {
    static const bool given = [] {
        char enabled[128];
        return !(readSmallFile("/sys/kernel/mm/transparent_hugepage/enabled", enabled, sizeof enabled) &&
                 std::strstr(enabled, "[never]"));
    }();
    return given;
}

} // namespace

LargePageRange LargePageHeapRange() noexcept { return g_range; }

bool LargePagesFree(std::size_t bytes) noexcept {
    if (!largePagesGiven()) return false;
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0 || bytes % static_cast<size_t>(page) != 0) return true;
    unsigned order = 0;
    while ((static_cast<size_t>(page) << order) < bytes) ++order;
    const int fd = open("/proc/buddyinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    // One line a zone of each memory node: a machine of many nodes lists
    // more than this holds, and the first zones are enough to judge by.
    char text[8192];
    size_t length = 0;
    for (ssize_t n; length < sizeof text && (n = read(fd, text + length, sizeof text - length)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        length += static_cast<size_t>(n);
    }
    close(fd);
    const long blocks = FreeBlocksOfOrder(text, length, order);
    return blocks < 0 || blocks >= kFreeLargePagesWanted;
}

long FreeBlocksOfOrder(const char* text, std::size_t length, unsigned order) noexcept {
    constexpr long kCap = long(1) << 40;
    const char* p = text;
    const char* const end = text + length;
    long total = 0;
    bool anyZone = false;
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!eol) eol = end;
        // "Node 0, zone   Normal   c0 c1 c2 ..."
        const char* zone = nullptr;
        for (const char* q = p; q + 5 <= eol; ++q)
            if (std::memcmp(q, "zone ", 5) == 0) {
                zone = q + 5;
                break;
            }
        if (zone) {
            while (zone < eol && *zone == ' ') ++zone;
            const char* name = zone;
            while (zone < eol && *zone != ' ') ++zone;
            const bool dma = zone - name == 3 && std::memcmp(name, "DMA", 3) == 0;
            long sum = 0;
            unsigned k = 0;
            bool numbers = false;
            for (const char* q = zone; q < eol;) {
                while (q < eol && *q == ' ') ++q;
                if (q == eol) break;
                long count = 0;
                bool digits = false;
                for (; q < eol && *q >= '0' && *q <= '9'; ++q) {
                    digits = true;
                    count = count < kCap ? count * 10 + (*q - '0') : kCap;
                }
                if (!digits || (q < eol && *q != ' ')) {
                    numbers = false; // not a line of counts
                    break;
                }
                numbers = true;
                if (k >= order) {
                    const unsigned up = k - order < 20 ? k - order : 20;
                    const long weighted = count < (kCap >> up) ? count << up : kCap;
                    sum = sum < kCap - weighted ? sum + weighted : kCap;
                }
                ++k;
            }
            if (numbers && !dma) {
                anyZone = true;
                total = total < kCap - sum ? total + sum : kCap;
            }
        }
        p = eol + 1;
    }
    return anyZone ? total : -1;
}

void BackTheHeapWithLargePages() noexcept {
#if defined(__GLIBC__) && defined(__linux__) && !defined(QN_LIBRARY_MALLOC_REPLACED)
    static bool done = false;
    if (done) return;
    done = true;
    // Without free large blocks the system would stop to compact memory at
    // each large page asked for: the heap then keeps small pages.
    if (!LargePagesFree(kLargePageBytes)) return;
    // The C library's own limit on the number of mappings malloc makes.
    constexpr int kMappingsAtMost = 65536;
    // Blocks up to 4 MiB (every picture a window draws) come from the heap and
    // are used again once freed, instead of being fresh mappings, every page a
    // fault, each time one is made; larger ones (a big export) stay mappings
    // given back when freed.  The heap's free top is given back only beyond
    // the part taken here, so that this part keeps its large pages.
    ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
    ::mallopt(M_TRIM_THRESHOLD, int(kLargePageHeapBytes + (kLargePageHeapBytes >> 1)));

    // One block as large as the part and a large page on either side, taken
    // from the heap (never a mapping of its own) and freed again, moves the
    // break beyond the part: the heap's free top then reaches from the block's
    // place past the part.  Its pages are never touched, so the part stays
    // unbacked until it is used.
    auto alignUp = [](std::uintptr_t a) { return (a + kLargePageBytes - 1) & ~(kLargePageBytes - 1); };
    const std::size_t roomBytes = kLargePageHeapBytes + 2 * kLargePageBytes;
    ::mallopt(M_MMAP_MAX, 0);
    void* room = ::malloc(roomBytes);
    ::mallopt(M_MMAP_MAX, kMappingsAtMost);
    if (!room) return;
    const auto at = reinterpret_cast<std::uintptr_t>(room);
    ::free(room);
    // The part begins at the first large page boundary past the block's first
    // small page, and ends before the break.
    const std::uintptr_t start = alignUp(at + 4096);
    if (start + kLargePageHeapBytes > reinterpret_cast<std::uintptr_t>(::sbrk(0))) return;
    // Advised before anything there is touched: a large page is made only
    // where no small page was made first.
    if (::madvise(reinterpret_cast<void*>(start), kLargePageHeapBytes, MADV_HUGEPAGE) != 0) return;
    g_range = {reinterpret_cast<const void*>(start), kLargePageHeapBytes};

    // A filler block, never touched, as long as the way from the freed block's
    // place to the part, so that what the program allocates from now on fills
    // whole large pages.  Kept for the program's life; it costs address space
    // only.  Taken from elsewhere (a free block of its size), it moved nothing
    // and is given back.
    void* filler = ::malloc(start - at);
    if (filler && filler != room) ::free(filler);
#endif
}

} // namespace qn::memory

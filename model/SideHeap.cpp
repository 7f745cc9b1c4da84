#include "model/SideHeap.h"

#include "foundation/Compiler.h"
#include "foundation/LargePageHeap.h"
#include "foundation/ResidentPages.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

namespace qn_model {

namespace {

#if QN_ADDRESS_SANITIZER
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Equations may be made on several threads at once (batch workers): each
// thread cuts from a heap of its own.  A block given back on another thread
// goes to that thread's lists, which is sound, since no chunk is ever given
// back to the system: a heap is never destroyed, and when its thread ends, the
// blocks still in use stay where they are.
SideHeap& heap() {
    static thread_local SideHeap* h = nullptr;
    if (!h) h = new SideHeap;
    return *h;
}

} // namespace

SideHeap::~SideHeap() {
    for (const Chunk& c : m_Chunks) {
        if (c.mapped)
            munmap(c.base, c.size);
        else
            std::free(c.base);
    }
}

bool SideHeap::refill() noexcept {
    // What is left of the chunk goes to the free lists of the sizes it fits,
    // largest first, so nothing cut is lost.
    while (m_End - m_Cur >= static_cast<std::ptrdiff_t>(kStep)) {
        const size_t left = static_cast<size_t>(m_End - m_Cur);
        const size_t cls = (left > kSideMaxBytes ? kSideMaxBytes : left) / kStep;
        Free* f = reinterpret_cast<Free*>(m_Cur);
        f->next = m_Free[cls];
        m_Free[cls] = f;
        m_Cur += cls * kStep;
    }
    try {
        m_Chunks.reserve(m_Chunks.size() + 1);
    } catch (...) {
        return false;
    }
    Chunk c{nullptr, kSmallChunk, false};
    bool smallPages = false;
    if (m_Chunks.size() >= kSmallChunks) {
        const LargeChunk large = map_large_chunk(kLargeChunk);
        if (large.base) {
            c = Chunk{large.base, kLargeChunk, true};
            smallPages = !large.largePages;
        }
    }
    if (!c.base) {
        c.base = map_resident_chunk(kSmallChunk);
        c.mapped = c.base != nullptr;
    }
    if (!c.base) c.base = static_cast<char*>(std::aligned_alloc(kStep, kSmallChunk));
    if (!c.base) return false;
    m_Chunks.push_back(c);
    m_Cur = c.base;
    m_End = c.base + c.size;
    m_Ready = smallPages ? m_Cur : m_End;
    return true;
}

void SideHeap::ready_more(size_t bytes) noexcept {
    char* to = m_Ready + kReadyStep;
    while (to < m_Cur + bytes) to += kReadyStep;
    if (to > m_End) to = m_End;
    qn::memory::MakeResident(m_Ready, static_cast<size_t>(to - m_Ready));
    m_Ready = to;
}

void* SideHeap::take(size_t bytes) noexcept {
    if (bytes > kSideMaxBytes) {
        void* p = std::malloc(bytes);
        if (p) m_Live += bytes;
        return p;
    }
    const size_t cls = bytes ? (bytes + kStep - 1) / kStep : 1;
    const size_t size = cls * kStep;
    void* p = m_Free[cls];
    if (p) {
        // The block after it on the list is taken next: ask for its line now
        // (a tree is freed long before the next load takes its blocks again).
        Free* next = m_Free[cls]->next;
        m_Free[cls] = next;
        if (next) __builtin_prefetch(next, 1);
    } else {
        if (static_cast<size_t>(m_End - m_Cur) < size && !refill()) return nullptr;
        if (static_cast<size_t>(m_Ready - m_Cur) < size) ready_more(size);
        p = m_Cur;
        m_Cur += size;
    }
    m_Live += size;
    return p;
}

void SideHeap::give(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kSideMaxBytes) {
        m_Live -= bytes;
        std::free(block);
        return;
    }
    const size_t cls = bytes ? (bytes + kStep - 1) / kStep : 1;
    m_Live -= cls * kStep;
    Free* f = static_cast<Free*>(block);
    f->next = m_Free[cls];
    m_Free[cls] = f;
}

void* side_take(size_t bytes) noexcept { return kPooled ? heap().take(bytes) : std::malloc(bytes ? bytes : 1); }

void side_give(void* block, size_t bytes) noexcept {
    if (kPooled)
        heap().give(block, bytes);
    else
        std::free(block);
}

size_t side_live_bytes() noexcept { return kPooled ? heap().live_bytes() : 0; }

namespace {

// Maps `span` bytes at a multiple of `align` without committing them (only
// the pages touched take memory); null on failure.
char* map_aligned(size_t span, size_t align) noexcept {
    const size_t whole = span + align;
    void* m = mmap(nullptr, whole, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    char* base = static_cast<char*>(m);
    const uintptr_t at = (reinterpret_cast<uintptr_t>(base) + align - 1) & ~uintptr_t(align - 1);
    char* start = reinterpret_cast<char*>(at);
    if (start > base) munmap(base, size_t(start - base));
    char* stop = start + span;
    if (stop < base + whole) munmap(stop, size_t(base + whole - stop));
    return start;
}

double thread_seconds() noexcept {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace

char* map_resident_chunk(size_t bytes) noexcept {
#ifdef MAP_POPULATE
    void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return m == MAP_FAILED ? nullptr : static_cast<char*>(m);
#else
    (void)bytes;
    return nullptr;
#endif
}

LargeChunk map_large_chunk(size_t bytes) noexcept {
    // Chunks are cut in address order from reservations of address space,
    // each twice the last (16 MB, then 32 MB, ... up to 1 GB): a large load
    // takes a few mappings instead of three or four system calls for every
    // chunk.  A reservation takes memory only for the pages its chunks touch;
    // what is left of one when the next is made is never touched.  Whether
    // the system has large pages free is asked again every few chunks.
    constexpr size_t kFirstReservation = size_t(16) << 20;
    constexpr size_t kLastReservation = size_t(1) << 30;
    constexpr unsigned kChunksAJudgement = 8;
    // A chunk of large pages is made resident when it is made, and timed: a
    // large page given at once takes 0.2–0.6 ms of processor time to make
    // ready on a loaded machine, the same memory in small pages 1.2–1.6 ms,
    // and a large page that the system stopped to compact memory for, or
    // that the host of a virtual machine had taken back when it was free,
    // 5–7 ms.  After one such page this process takes small pages.
    constexpr double kSlowLargeChunkSeconds = 2e-3;
    static std::mutex lock;
    static char* next = nullptr;
    static char* stop = nullptr;
    static size_t reservation = kFirstReservation;
    static unsigned judged = 0;
    static bool largePages = false;
    static std::atomic<bool> largePagesSlow{false};
    LargeChunk chunk;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (next)
            next = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(next) + bytes - 1) & ~uintptr_t(bytes - 1));
        if (!next || next > stop || static_cast<size_t>(stop - next) < bytes) {
            const size_t span = reservation > bytes ? reservation : bytes;
            char* start = map_aligned(span, bytes);
            if (!start) return {};
            next = start;
            stop = start + span;
            if (reservation < kLastReservation) reservation *= 2;
        }
        if (judged == 0) largePages = qn::memory::LargePagesFree(bytes);
        judged = (judged + 1) % kChunksAJudgement;
        chunk = LargeChunk{next, largePages && !largePagesSlow.load(std::memory_order_relaxed)};
        next += bytes;
    }
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
    // Without large pages the chunk says so, lest a system that gives them
    // unasked stop to compact memory for them.
    if (madvise(chunk.base, bytes, chunk.largePages ? MADV_HUGEPAGE : MADV_NOHUGEPAGE) != 0) chunk.largePages = false;
    if (!chunk.largePages) return chunk;
    const double started = thread_seconds();
    if (qn::memory::MakeResident(chunk.base, bytes) && thread_seconds() - started > kSlowLargeChunkSeconds)
        largePagesSlow.store(true, std::memory_order_relaxed);
#else
    chunk.largePages = false;
#endif
    return chunk;
}

} // namespace qn_model

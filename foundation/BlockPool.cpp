#include "foundation/BlockPool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>

namespace qn::pool {
namespace {

constexpr std::size_t kGrainShift = 4; // 16-byte classes
constexpr std::size_t kClasses = kLargestBlock >> kGrainShift;
constexpr std::size_t kPageShift = 16; // pages of 64 KiB, each of one class
constexpr std::size_t kPageBytes = std::size_t(1) << kPageShift;
// Reserved without commitment: only the pages touched become resident.
constexpr std::size_t kRangeBytes = std::size_t(4) << 30;
constexpr std::size_t kPages = kRangeBytes / kPageBytes;

struct FreeBlock {
    FreeBlock* next;
};

// The range, its length (0 until it is reserved, and if it cannot be) and the
// class of every page handed out.
std::atomic<std::uintptr_t> g_begin{0};
std::atomic<std::size_t> g_length{0};
std::atomic<std::size_t> g_nextPage{0};
std::atomic<std::uint8_t> g_pageClass[kPages];

// Free blocks left by threads that ended, or given back by a thread beyond
// what it keeps, per class, and their counts.
std::mutex g_sharedLock;
FreeBlock* g_shared[kClasses];
std::size_t g_sharedCount[kClasses];

// The most free blocks of a class a thread keeps: a page's worth.  A thread
// that frees what another one makes (a paint engine's jobs, made on the main
// thread and deleted on the workers of a thread pool) would otherwise keep
// every block while the maker carves page after page.
constexpr std::size_t keptBlocks(std::size_t c) { return kPageBytes / ((c + 1) << kGrainShift); }

// Plain data, so that reaching it costs no initialisation check.
struct ThreadLists {
    FreeBlock* free[kClasses];
    std::size_t count[kClasses]; // blocks on free[]
    std::uintptr_t next[kClasses];
    std::uintptr_t end[kClasses];
    bool handOverArmed;
    bool ending;
};
thread_local ThreadLists t_lists;

void lockShared() { g_sharedLock.lock(); }
void unlockShared() { g_sharedLock.unlock(); }

bool reserveRange() {
    static const bool reserved = [] {
        void* p = ::mmap(nullptr, kRangeBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        if (p == MAP_FAILED) return false;
        // A child made by fork while another thread held the lock must not
        // find it held.
        ::pthread_atfork(lockShared, unlockShared, unlockShared);
        g_begin.store(reinterpret_cast<std::uintptr_t>(p), std::memory_order_release);
        g_length.store(kRangeBytes, std::memory_order_release);
        return true;
    }();
    return reserved;
}

// At a thread's end its free blocks, and the unused rest of its pages, go to
// the shared lists.
struct HandOver {
    ~HandOver() {
        ThreadLists& t = t_lists;
        t.ending = true;
        std::lock_guard<std::mutex> hold(g_sharedLock);
        for (std::size_t c = 0; c < kClasses; ++c) {
            const std::size_t bytes = (c + 1) << kGrainShift;
            for (; t.next[c] + bytes <= t.end[c]; t.next[c] += bytes) {
                auto* b = reinterpret_cast<FreeBlock*>(t.next[c]);
                b->next = t.free[c];
                t.free[c] = b;
            }
            if (FreeBlock* head = t.free[c]) {
                std::size_t n = 1;
                FreeBlock* tail = head;
                for (; tail->next; ++n) tail = tail->next;
                tail->next = g_shared[c];
                g_shared[c] = head;
                g_sharedCount[c] += n;
                t.free[c] = nullptr;
                t.count[c] = 0;
            }
            t.next[c] = t.end[c] = 0;
        }
    }
};
thread_local HandOver t_handOver;

// A thread's free blocks of a class beyond what it keeps go to the shared
// lists, where the next thread that runs short of the class takes them.
__attribute__((noinline)) void giveToShared(ThreadLists& t, std::size_t c) noexcept {
    FreeBlock* head = t.free[c];
    FreeBlock* tail = head;
    while (tail->next) tail = tail->next;
    std::lock_guard<std::mutex> hold(g_sharedLock);
    tail->next = g_shared[c];
    g_shared[c] = head;
    g_sharedCount[c] += t.count[c];
    t.free[c] = nullptr;
    t.count[c] = 0;
}

__attribute__((noinline)) void* refill(std::size_t c) noexcept {
    ThreadLists& t = t_lists;
    if (t.ending || !reserveRange()) return nullptr;
    if (!t.handOverArmed) {
        t.handOverArmed = true;
        (void)&t_handOver; // registers the hand-over at this thread's end
    }
    {
        std::lock_guard<std::mutex> hold(g_sharedLock);
        if (FreeBlock* head = g_shared[c]) {
            g_shared[c] = nullptr;
            t.free[c] = head->next;
            t.count[c] = g_sharedCount[c] - 1;
            g_sharedCount[c] = 0;
            return head;
        }
    }
    const std::size_t page = g_nextPage.fetch_add(1, std::memory_order_relaxed);
    if (page >= kPages) return nullptr;
    g_pageClass[page].store(std::uint8_t(c), std::memory_order_relaxed);
    const std::uintptr_t start = g_begin.load(std::memory_order_relaxed) + (page << kPageShift);
    const std::size_t bytes = (c + 1) << kGrainShift;
    t.next[c] = start + bytes;
    t.end[c] = start + kPageBytes;
    return reinterpret_cast<void*>(start);
}

} // namespace

void* Allocate(std::size_t size) noexcept {
    if (size > kLargestBlock) return nullptr;
    const std::size_t c = size ? (size - 1) >> kGrainShift : 0;
    ThreadLists& t = t_lists;
    if (FreeBlock* b = t.free[c]) {
        t.free[c] = b->next;
        --t.count[c];
        return b;
    }
    const std::size_t bytes = (c + 1) << kGrainShift;
    if (t.end[c] - t.next[c] >= bytes) {
        const std::uintptr_t p = t.next[c];
        t.next[c] = p + bytes;
        return reinterpret_cast<void*>(p);
    }
    return refill(c);
}

bool Owns(const void* block) noexcept {
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(block) - g_begin.load(std::memory_order_relaxed);
    return offset < g_length.load(std::memory_order_relaxed);
}

bool Release(void* block) noexcept {
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(block) - g_begin.load(std::memory_order_relaxed);
    if (offset >= g_length.load(std::memory_order_relaxed)) return false;
    const std::size_t c = g_pageClass[offset >> kPageShift].load(std::memory_order_relaxed);
    ThreadLists& t = t_lists;
    auto* b = static_cast<FreeBlock*>(block);
    b->next = t.free[c];
    t.free[c] = b;
    if (++t.count[c] > keptBlocks(c)) giveToShared(t, c);
    return true;
}

} // namespace qn::pool

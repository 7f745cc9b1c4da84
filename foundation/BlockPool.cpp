#include "foundation/BlockPool.h"

#include "foundation/LargePageHeap.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>

namespace qn::pool {
namespace {

constexpr std::size_t kGrainShift = 4; // 16-byte classes
constexpr std::size_t kClasses = kLargestBlock >> kGrainShift;
// Pages of 16 KiB, each of one class.  Every thread takes a page of each
// class it uses, so the page's size sets how far apart a start's blocks lie:
// small pages keep them within one large page.
constexpr std::size_t kPageShift = 14;
constexpr std::size_t kPageBytes = std::size_t(1) << kPageShift;
// Reserved without commitment: only the pages touched become resident.
constexpr std::size_t kRangeBytes = std::size_t(4) << 30;
constexpr std::size_t kPages = kRangeBytes / kPageBytes;

// A free block links to the next one of its list; the first block of a batch
// on the shared lists also links to the next batch.  Every block is at least
// 16 bytes, room for both.
struct FreeBlock {
    FreeBlock* next;
    FreeBlock* nextBatch;
};

// The range, its length (0 until it is reserved, and if it cannot be) and the
// class of every page handed out.
std::atomic<std::uintptr_t> g_begin{0};
std::atomic<std::size_t> g_length{0};
std::atomic<std::size_t> g_nextPage{0};
std::atomic<std::uint8_t> g_pageClass[kPages];

// The most free blocks of a class a thread keeps: 64 KiB's worth.  A thread
// that frees what another one makes (a paint engine's jobs, made on the main
// thread and deleted on the workers of a thread pool) would otherwise keep
// every block while the maker carves page after page.
constexpr std::size_t kKeptBytes = std::size_t(64) << 10;
constexpr std::size_t keptBlocks(std::size_t c) { return kKeptBytes / ((c + 1) << kGrainShift); }
// The blocks of a class that move between a thread and the shared lists at a
// time: half of what a thread keeps.  A thread that runs short takes one batch,
// however many blocks others gave back before (a large document freed), and a
// thread over its limit gives one and keeps the rest, so that taking and giving
// at the limit do not alternate at every block.
constexpr std::size_t batchBlocks(std::size_t c) { return keptBlocks(c) / 2; }

// Free blocks left by threads that ended, or given back by a thread beyond
// what it keeps, per class: whole batches of batchBlocks() blocks, and loose
// blocks gathering into the next batch.
std::mutex g_sharedLock;
FreeBlock* g_batches[kClasses];
FreeBlock* g_loose[kClasses];
std::size_t g_looseCount[kClasses];
// The free blocks a thread walked past to give a batch away (tests read it).
std::atomic<std::size_t> g_walked{0};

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
        // The range starts on a large page, and asks for large pages when the
        // system has them free: the pages are handed out in order, so the
        // blocks of a start fill a few large pages instead of faulting in
        // hundreds of small ones.
        constexpr std::size_t kLarge = qn::memory::kLargePageBytes;
        void* reserved = ::mmap(nullptr, kRangeBytes + kLarge, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED) return false;
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(reserved);
        const std::uintptr_t aligned = (at + kLarge - 1) & ~(kLarge - 1);
        if (aligned != at) ::munmap(reserved, aligned - at);
        ::munmap(reinterpret_cast<void*>(aligned + kRangeBytes), at + kLarge - aligned);
        void* p = reinterpret_cast<void*>(aligned);
        if (qn::memory::LargePagesFree(kLarge)) ::madvise(p, kRangeBytes, MADV_HUGEPAGE);
        // A child made by fork while another thread held the lock must not
        // find it held.
        ::pthread_atfork(lockShared, unlockShared, unlockShared);
        g_begin.store(reinterpret_cast<std::uintptr_t>(p), std::memory_order_release);
        g_length.store(kRangeBytes, std::memory_order_release);
        return true;
    }();
    return reserved;
}

// Puts a whole batch on the shared lists; the lock is held.
void pushBatch(std::size_t c, FreeBlock* head) {
    head->nextBatch = g_batches[c];
    g_batches[c] = head;
}

// Puts one block among the loose ones, which become a batch once there are
// enough of them; the lock is held.
void pushLoose(std::size_t c, FreeBlock* b) {
    b->next = g_loose[c];
    g_loose[c] = b;
    if (++g_looseCount[c] == batchBlocks(c)) {
        pushBatch(c, g_loose[c]);
        g_loose[c] = nullptr;
        g_looseCount[c] = 0;
    }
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
            for (; t.next[c] + bytes <= t.end[c]; t.next[c] += bytes)
                pushLoose(c, reinterpret_cast<FreeBlock*>(t.next[c]));
            for (FreeBlock* b = t.free[c]; b;) {
                FreeBlock* next = b->next;
                pushLoose(c, b);
                b = next;
            }
            t.free[c] = nullptr;
            t.count[c] = 0;
            t.next[c] = t.end[c] = 0;
        }
    }
};
thread_local HandOver t_handOver;

// A thread over what it keeps of a class gives its oldest batch of free blocks
// to the shared lists, where the next thread that runs short of the class
// takes it, and keeps the blocks it freed last.
__attribute__((noinline)) void giveToShared(ThreadLists& t, std::size_t c) noexcept {
    const std::size_t keep = t.count[c] - batchBlocks(c);
    FreeBlock* last = t.free[c];
    for (std::size_t i = 1; i < keep; ++i) last = last->next;
    g_walked.fetch_add(keep, std::memory_order_relaxed);
    FreeBlock* batch = last->next;
    last->next = nullptr;
    t.count[c] = keep;
    std::lock_guard<std::mutex> hold(g_sharedLock);
    pushBatch(c, batch);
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
        FreeBlock* head = g_batches[c];
        std::size_t count = batchBlocks(c);
        if (head) {
            g_batches[c] = head->nextBatch;
        } else if ((head = g_loose[c])) {
            count = g_looseCount[c];
            g_loose[c] = nullptr;
            g_looseCount[c] = 0;
        }
        if (head) {
            t.free[c] = head->next;
            t.count[c] = count - 1;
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

std::size_t WalkedBlocks() noexcept { return g_walked.load(std::memory_order_relaxed); }

} // namespace qn::pool

#pragma once
// The small records a tree owns besides its nodes (child-index blocks, accent
// and line records, matrix headers) come from this heap: blocks of up to
// kSideMaxBytes in steps of 16 bytes, cut in address order from large chunks
// that the process keeps, and given back to a free list of their size.  A
// block costs no header, a load that makes a hundred thousand of them pays
// no general allocator, and a load takes no page fault per fresh page: the
// first small chunks are made resident at once, each later chunk is one
// large page where the system has them free, or else is made resident a
// part at a time as blocks are cut from it.  Larger blocks go to the general
// allocator.  The equation object and what a load keeps with it (some 5 KB
// each) come from here too, so that opening many small files does not fault
// in their pages one at a time.
//
// Each thread has a heap of its own (see heap() in the source); the address
// checker's build takes every block from the general allocator, so that it
// sees each one.
#include <cstddef>
#include <new>
#include <vector>

namespace qn_model {

inline constexpr size_t kSideMaxBytes = 8192;

// A block of `bytes` (16-byte aligned), null when memory is short.
void* side_take(size_t bytes) noexcept;
// Gives back a block that side_take(bytes) gave, with the same `bytes`.
void side_give(void* block, size_t bytes) noexcept;
// Bytes taken and not given back on this thread (for tests and memory figures).
size_t side_live_bytes() noexcept;

// A base that makes `new` and `delete` of a class take its objects from the
// side heap (a larger derived object falls back to the general allocator
// there as any large block does).
struct SideHeapObject {
    static void* operator new(size_t bytes) {
        if (void* block = side_take(bytes)) return block;
        throw std::bad_alloc();
    }
    static void operator delete(void* block, size_t bytes) noexcept { side_give(block, bytes); }
};

// Maps `bytes` (a multiple of the page) with every page resident: one
// system call instead of a fault at the first touch of each page, which on
// some systems costs as much as reading a small equation.  Null when the
// system gives no such mapping.
char* map_resident_chunk(size_t bytes) noexcept;

// A chunk of map_large_chunk: where it starts (null when the system gave
// none) and whether it is marked for large pages.  A chunk of small pages
// is made resident by its user a part at a time, just before it fills the
// part (qn::memory::MakeResident), rather than page by page as it is first touched.
struct LargeChunk {
    char* base = nullptr;
    bool largePages = false;
};

// Maps `bytes` (a multiple of the large page) at a multiple of its size.  It
// is of large pages, resident at once, while the system holds enough free
// blocks of that size to give them without stopping to compact memory, and
// until one such chunk took longer to make ready than small pages would (a
// virtual machine's host may have taken the free blocks back); else of small
// pages, which its user makes resident a part at a time.
LargeChunk map_large_chunk(size_t bytes) noexcept;

// The heap behind side_take and side_give; a heap of one's own frees its
// chunks when it goes.
class SideHeap {
public:
    SideHeap() = default;
    ~SideHeap();
    SideHeap(const SideHeap&) = delete;
    SideHeap& operator=(const SideHeap&) = delete;

    void* take(size_t bytes) noexcept;
    void give(void* block, size_t bytes) noexcept;
    size_t live_bytes() const noexcept { return m_Live; }
    size_t chunk_count() const noexcept { return m_Chunks.size(); }

    static constexpr size_t kStep = 16;
    static constexpr size_t kSmallChunk = size_t(64) << 10;
    static constexpr size_t kSmallChunks = 4;
    static constexpr size_t kLargeChunk = size_t(2) << 20;
    // The part of a chunk of small pages made resident at a time.
    static constexpr size_t kReadyStep = size_t(64) << 10;

private:
    struct Free {
        Free* next;
    };
    struct Chunk {
        char* base;
        size_t size;
        bool mapped;
    };
    // Makes the next part of a chunk of small pages resident before a block
    // is cut from it.
    void ready_more(size_t bytes) noexcept;
    static constexpr size_t kClasses = kSideMaxBytes / kStep;
    bool refill() noexcept;

    Free* m_Free[kClasses + 1] = {};
    char* m_Cur = nullptr;
    char* m_End = nullptr;
    // The end of the resident part of the chunk being cut (its end where the
    // chunk is resident from the start or of large pages).
    char* m_Ready = nullptr;
    std::vector<Chunk> m_Chunks;
    size_t m_Live = 0;
};

} // namespace qn_model

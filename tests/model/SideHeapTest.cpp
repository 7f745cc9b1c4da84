#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "model/CEqn.h"
#include "model/SideHeap.h"

using qn_model::SideHeap;

namespace {

bool overlap(const std::pair<uintptr_t, size_t>& a, const std::pair<uintptr_t, size_t>& b) {
    return a.first < b.first + b.second && b.first < a.first + a.second;
}

// The equation object and what a load keeps with it are blocks of the heap.
static_assert(sizeof(CEqn) <= qn_model::kSideMaxBytes);
static_assert(sizeof(QNF_LOADED) <= qn_model::kSideMaxBytes);
static_assert(sizeof(CColorTable) <= qn_model::kSideMaxBytes);

} // namespace

// Blocks of every size, small and past the largest step, are aligned, never
// overlap while live, keep their bytes, are counted, and come back to be
// taken again; the chunks cover loads far beyond the first small ones.
TEST(SideHeap, BlocksOfEverySizeKeepTheirBytesAndAreReused) {
    SideHeap heap;
    struct Taken {
        unsigned char* p;
        size_t bytes;
    };
    std::vector<Taken> live;
    size_t expected = 0;
    const size_t sizes[] = {0, 1, 8, 15, 16, 17, 24, 40, 100, 1040, 2047, 2048, 2049, 5000, 8192, 8193, 9000};
    for (int round = 0; round < 600; ++round) {
        for (size_t bytes : sizes) {
            auto* p = static_cast<unsigned char*>(heap.take(bytes));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << bytes;
            std::memset(p, static_cast<int>(live.size() & 0xff), bytes);
            live.push_back({p, bytes});
            expected += bytes > qn_model::kSideMaxBytes ? bytes : (bytes ? (bytes + 15) / 16 * 16 : 16);
        }
    }
    EXPECT_EQ(heap.live_bytes(), expected);
    EXPECT_GT(heap.chunk_count(), SideHeap::kSmallChunks); // went on to large chunks

    std::vector<std::pair<uintptr_t, size_t>> spans;
    for (const Taken& t : live) spans.emplace_back(reinterpret_cast<uintptr_t>(t.p), t.bytes ? t.bytes : 1);
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i) ASSERT_FALSE(overlap(spans[i - 1], spans[i])) << i;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t k = 0; k < live[i].bytes; ++k) ASSERT_EQ(live[i].p[k], static_cast<unsigned char>(i & 0xff));

    // Every other block given back: the next blocks of those sizes are the
    // ones given, no new chunk is cut.
    std::set<unsigned char*> given;
    for (size_t i = 0; i < live.size(); i += 2) {
        heap.give(live[i].p, live[i].bytes);
        if (live[i].bytes <= qn_model::kSideMaxBytes) given.insert(live[i].p);
    }
    const size_t chunks = heap.chunk_count();
    size_t reused = 0;
    for (size_t i = 0; i < live.size(); i += 2) {
        auto* p = static_cast<unsigned char*>(heap.take(live[i].bytes));
        ASSERT_NE(p, nullptr);
        reused += given.count(p);
        live[i].p = p;
    }
    EXPECT_EQ(reused, given.size());
    EXPECT_EQ(heap.chunk_count(), chunks);
    EXPECT_EQ(heap.live_bytes(), expected);
    for (const Taken& t : live) heap.give(t.p, t.bytes);
    EXPECT_EQ(heap.live_bytes(), 0u);
}

// The model's own heap hands out blocks that keep their bytes and go back.
TEST(SideHeap, ModelBlocksGoBack) {
    const size_t before = qn_model::side_live_bytes();
    void* a = qn_model::side_take(48);
    void* b = qn_model::side_take(3000);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::memset(a, 1, 48);
    std::memset(b, 2, 3000);
    qn_model::side_give(a, 48);
    qn_model::side_give(b, 3000);
    EXPECT_EQ(qn_model::side_live_bytes(), before);
}

// A small chunk is resident when it is made: no page of it waits for a
// fault at its first touch.
TEST(SideHeap, SmallChunksAreResidentWhenMade) {
    const long page = sysconf(_SC_PAGESIZE);
    for (size_t chunk = 0; chunk < SideHeap::kSmallChunks; ++chunk) {
        SideHeap heap;
        // Past the earlier chunks, in blocks of the largest size.
        for (size_t k = 0; k < chunk * (SideHeap::kSmallChunk / qn_model::kSideMaxBytes); ++k)
            ASSERT_NE(heap.take(qn_model::kSideMaxBytes), nullptr);
        auto* first = static_cast<unsigned char*>(heap.take(16)); // the first block of a new chunk: its start
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(heap.chunk_count(), chunk + 1);
        const uintptr_t from = reinterpret_cast<uintptr_t>(first) & ~static_cast<uintptr_t>(page - 1);
        const size_t pages = (reinterpret_cast<uintptr_t>(first) + SideHeap::kSmallChunk - from) / page;
        std::vector<unsigned char> resident(pages);
        ASSERT_EQ(mincore(reinterpret_cast<void*>(from), pages * page, resident.data()), 0);
        size_t missing = 0;
        for (unsigned char r : resident) missing += !(r & 1);
        EXPECT_EQ(missing, 0u) << "chunk " << chunk << ": " << missing << " of " << pages << " pages not resident";
    }
}

// A large chunk is resident ahead of the blocks cut from it, whether it is
// of large pages or of small ones made resident a part at a time: a large
// load takes no fault at each of its pages.
TEST(SideHeap, LargeChunksAreResidentAheadOfTheBlocksCut) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    SideHeap heap;
    unsigned char* block = nullptr;
    while (heap.chunk_count() <= SideHeap::kSmallChunks) {
        block = static_cast<unsigned char*>(heap.take(qn_model::kSideMaxBytes));
        ASSERT_NE(block, nullptr);
    }
    block = static_cast<unsigned char*>(heap.take(16)); // early in the first large chunk
    ASSERT_NE(block, nullptr);
    block[0] = 1;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page) & ~static_cast<uintptr_t>(page - 1);
    const size_t pages = (size_t(32) << 10) / page;
    std::vector<unsigned char> resident(pages);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(from), pages * page, resident.data()), 0);
    size_t missing = 0;
    for (unsigned char r : resident) missing += !(r & 1);
    EXPECT_EQ(missing, 0u) << missing << " of the " << pages << " pages after the block wait for a fault";
}

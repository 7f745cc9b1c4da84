#include "foundation/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

using qn::pool::Allocate;
using qn::pool::kLargestBlock;
using qn::pool::Owns;
using qn::pool::Release;

// Blocks of every size up to the largest are aligned, hold their bytes while
// others are taken and given back, and never overlap.
TEST(BlockPool, BlocksOfEverySizeAreAlignedAndApart) {
    std::vector<std::pair<char*, std::size_t>> blocks;
    for (int round = 0; round < 3; ++round)
        for (std::size_t size = 0; size <= kLargestBlock; ++size) {
            auto* p = static_cast<char*>(Allocate(size));
            ASSERT_NE(p, nullptr) << size;
            EXPECT_TRUE(Owns(p));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
            std::memset(p, int(size & 0xff), size);
            blocks.push_back({p, size});
        }
    // Every other block back, then taken again: the others keep their bytes.
    for (std::size_t i = 0; i < blocks.size(); i += 2) EXPECT_TRUE(Release(blocks[i].first));
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        blocks[i].first = static_cast<char*>(Allocate(blocks[i].second));
        std::memset(blocks[i].first, int(blocks[i].second & 0xff), blocks[i].second);
    }
    std::vector<std::pair<char*, std::size_t>> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
        EXPECT_LE(sorted[i].first + sorted[i].second, sorted[i + 1].first);
    for (const auto& [p, size] : blocks) {
        for (std::size_t k = 0; k < size; ++k) ASSERT_EQ(static_cast<unsigned char>(p[k]), size & 0xff) << size;
        EXPECT_TRUE(Release(p));
    }
}

// Pointers the pool did not make are left to the caller; sizes above the
// largest are not served.
TEST(BlockPool, ForeignPointersAndLargeSizesAreTheCallersToHandle) {
    int onStack = 0;
    std::vector<char> heap(64);
    const struct {
        void* pointer;
    } foreign[] = {{nullptr}, {&onStack}, {heap.data()}};
    for (const auto& f : foreign) {
        EXPECT_FALSE(Owns(f.pointer));
        EXPECT_FALSE(Release(f.pointer));
    }
    EXPECT_EQ(Allocate(kLargestBlock + 1), nullptr);
    EXPECT_EQ(Allocate(std::size_t(-1)), nullptr);
}

// A block given back on another thread is reused there; the blocks of a
// thread that ended are taken by the next thread that runs short, so threads
// that come and go do not use up the pool.
TEST(BlockPool, BlocksCrossThreadsAndOutliveTheirThread) {
    std::vector<void*> made(1000);
    std::thread maker([&] {
        for (void*& p : made) {
            p = Allocate(48);
            std::memset(p, 7, 48);
        }
    });
    maker.join();
    std::thread taker([&] {
        for (void* p : made) EXPECT_TRUE(Release(p));
        std::vector<void*> again(made.size());
        for (void*& p : again) p = Allocate(40);
        std::vector<void*> a = made, b = again;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b); // the same blocks, from this thread's lists
        for (void* p : again) Release(p);
    });
    taker.join();
    // Short-lived threads, many more than the pool has pages for a class to
    // give each a page of its own for long: each takes what ended ones left.
    std::vector<std::uintptr_t> firsts;
    for (int i = 0; i < 200; ++i) {
        std::thread t([&] {
            void* p = Allocate(500);
            ASSERT_NE(p, nullptr);
            firsts.push_back(reinterpret_cast<std::uintptr_t>(p));
            Release(p);
        });
        t.join();
    }
    std::sort(firsts.begin(), firsts.end());
    firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
    // One page of 500-byte blocks would hold 128; the threads share far fewer.
    EXPECT_LT(firsts.size(), 200u);
    EXPECT_LE(firsts.back() - firsts.front(), std::uintptr_t(1) << 16);
}

// A thread that stays, running the jobs it is given one at a time.
class Worker {
public:
    Worker() : thread_([this] { loop(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            quit_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // Runs the job on the worker and waits for its end.
    void run(std::function<void()> job) {
        std::unique_lock<std::mutex> hold(lock_);
        job_ = std::move(job);
        changed_.notify_all();
        changed_.wait(hold, [this] { return !job_; });
    }

private:
    void loop() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            changed_.wait(hold, [this] { return job_ || quit_; });
            if (!job_) return;
            hold.unlock();
            job_();
            hold.lock();
            job_ = nullptr;
            changed_.notify_all();
        }
    }
    std::mutex lock_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool quit_ = false;
    std::thread thread_;
};

// A thread that frees what another one makes, round after round, while both
// stay (a paint engine's jobs, made on the main thread and deleted on the
// workers of a thread pool): the maker is given the freed blocks again
// instead of new pages, so the pool holds no more than a few rounds' worth.
TEST(BlockPool, BlocksFreedByAThreadThatStaysReturnToTheirMaker) {
    constexpr std::size_t kRound = 4000;
    constexpr int kRounds = 30;
    Worker maker, taker;
    for (std::size_t size : {32u, 48u}) {
        std::set<void*> seen;
        std::vector<void*> made(kRound);
        for (int round = 0; round < kRounds; ++round) {
            maker.run([&] {
                for (void*& p : made) p = Allocate(size);
            });
            seen.insert(made.begin(), made.end());
            taker.run([&] {
                for (void* p : made) EXPECT_TRUE(Release(p));
            });
        }
        EXPECT_LT(seen.size(), 3 * kRound) << size;
    }
}

// A thread that freed a large document's blocks, then works on (taking four
// blocks and giving one back, round after round), takes and gives the
// shared blocks a batch at a time: giving back walks a bounded number of
// blocks per block freed, not the whole of what the document left.
TEST(BlockPool, GivingBackAfterALargeFreeWalksABoundedNumberOfBlocks) {
    constexpr std::size_t kDocument = 400000;
    constexpr int kRounds = 20000;
    Worker worker;
    worker.run([&] {
        std::vector<void*> document(kDocument);
        for (void*& p : document) p = Allocate(48);
        const std::size_t beforeFree = qn::pool::WalkedBlocks();
        for (void* p : document) Release(p);
        // A batch given back walks past the blocks the thread keeps: about one per block freed.
        EXPECT_LE(qn::pool::WalkedBlocks() - beforeFree, 2 * kDocument);
        document.clear();
        document.shrink_to_fit();

        std::vector<void*> held;
        const std::size_t before = qn::pool::WalkedBlocks();
        for (int round = 0; round < kRounds; ++round) {
            for (int k = 0; k < 4; ++k) held.push_back(Allocate(48));
            Release(held[held.size() - 4]);
            held.erase(held.end() - 4);
        }
        const std::size_t walked = qn::pool::WalkedBlocks() - before;
        EXPECT_LE(walked, std::size_t(2 * kRounds)) << "blocks walked to give back " << kRounds << " blocks";
        // Freeing what the rounds hold walks about one block per block again.
        const std::size_t beforeEnd = qn::pool::WalkedBlocks();
        for (void* p : held) Release(p);
        EXPECT_LE(qn::pool::WalkedBlocks() - beforeEnd, 2 * held.size());
    });
}

} // namespace

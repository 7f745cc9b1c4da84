/*
 * Drives the two kinds of heap block, plain pointers and handles, through allocation, resizing,
 * copying and disposal, then through failure. A handle is a pointer to the pointer to the bytes,
 * so the tests read *h afresh after each resize. Failures are forced by arming a process-wide
 * countdown just before the call that should fail. The last tests check that holder objects give
 * their blocks back during unwinding and after a manual Dispose or Release.
 */
#include "foundation/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// Every bit set; these two values are only handed to the dispose functions, never dereferenced.
char* const kAllOnesPtr = reinterpret_cast<char*>(~std::uintptr_t(0));
char** const kAllOnesHandle = reinterpret_cast<char**>(~std::uintptr_t(0));

TEST(Memory, HandlesAreResizedKeepingTheirFirstBytes) {
    char** h = new_handle(4);
    std::memcpy(*h, "abcd", 4);
    EXPECT_EQ(get_handle_size(h), 4);
    set_handle_size(h, 100000);
    EXPECT_EQ(get_handle_size(h), 100000);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    set_handle_size(h, 2);
    EXPECT_EQ(get_handle_size(h), 2);
    EXPECT_EQ(std::memcmp(*h, "ab", 2), 0);
    dispose_handle(h);
}

// Blocks of every size, grown past their first capacity and shrunk again,
// keep their bytes (small blocks start inside their handle's record and move
// out when they grow).
TEST(Memory, HandlesOfEverySizeKeepTheirBytesThroughGrowth) {
    // Besides the empty block, the sizes sit just below, at and just above 16 and 1024.
    const long sizes[] = {0, 1, 15, 16, 17, 255, 1023, 1024, 1025, 4096, 70000};
    for (long size : sizes) {
        for (bool clear : {false, true}) {
            char** h = clear ? new_handle_clear(size) : new_handle(size);
            ASSERT_NE(h, nullptr);
            ASSERT_NE(*h, nullptr) << size;
            EXPECT_EQ(get_handle_size(h), size);
            for (long i = 0; i < size; ++i) {
                if (clear) {
                    ASSERT_EQ((*h)[i], 0) << size << " at " << i;
                }
                (*h)[i] = static_cast<char>(i * 7 + 1);
            }
            // Size 16 goes through 17, 35 and 5016. Size 70000 goes through 70001, 140003 and
            // 75000, so its last step shrinks, but not below the bytes being checked.
            for (long grown : {size + 1, size * 2 + 3, size + 5000}) {
                set_handle_size(h, grown);
                ASSERT_EQ(get_handle_size(h), grown);
                for (long i = 0; i < size; ++i) ASSERT_EQ((*h)[i], static_cast<char>(i * 7 + 1)) << size << " grown";
            }
            // Halving rounds down: 17 leaves 8 bytes, while 0 and 1 both leave an empty block that
            // must still copy.
            set_handle_size(h, size / 2);
            for (long i = 0; i < size / 2; ++i) ASSERT_EQ((*h)[i], static_cast<char>(i * 7 + 1)) << size << " shrunk";
            char** copy = nullptr;
            copy_handle(h, copy);
            ASSERT_EQ(get_handle_size(copy), size / 2);
            EXPECT_EQ(std::memcmp(*copy, *h, static_cast<std::size_t>(size / 2)), 0);
            dispose_handle(copy);
            dispose_handle(h);
        }
    }
}

TEST(Memory, ClearedBlocksAreZero) {
    char* p = new_ptr_clear(64);
    char** h = new_handle_clear(64);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(p[i], 0);
        EXPECT_EQ((*h)[i], 0);
    }
    dispose_ptr(p);
    dispose_handle(h);
}

TEST(Memory, NullAndAllOnesAreIgnored) {
    EXPECT_EQ(set_handle_size(nullptr, 10), 0);
    dispose_handle(nullptr);
    dispose_handle(kAllOnesHandle);
    dispose_ptr(nullptr);
    dispose_ptr(kAllOnesPtr);
    EXPECT_EQ(get_handle_size(nullptr), 0);
}

TEST(Memory, CopyHandleOfEmptyBlockGivesNewEmptyBlock) {
    char** src = new_handle(0);
    char** dst = nullptr;
    EXPECT_EQ(copy_handle(src, dst), 0);
    ASSERT_NE(dst, nullptr);
    // Even an empty copy must be a handle of its own, since both are disposed below.
    EXPECT_NE(dst, src);
    EXPECT_EQ(get_handle_size(dst), 0);
    dispose_handle(src);
    dispose_handle(dst);
}

TEST(Memory, CopyHandleCopiesTheBytes) {
    char** src = new_handle(5);
    std::memcpy(*src, "hello", 5);
    char** dst = nullptr;
    copy_handle(src, dst);
    ASSERT_EQ(get_handle_size(dst), 5);
    EXPECT_EQ(std::memcmp(*dst, "hello", 5), 0);
    (*src)[0] = 'j';
    EXPECT_EQ((*dst)[0], 'h');
    dispose_handle(src);
    dispose_handle(dst);
}

// Running out of memory: every throwing function throws the unsigned 1001.
TEST(Memory, ExhaustionThrows1001) {
    // Only an unsigned int is caught: an int 1001 would not match the handler and would escape the
    // lambda.
    auto expect1001 = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (unsigned int code) {
            EXPECT_EQ(code, 1001u);
        }
    };
    expect1001([] {
        // Armed inside the lambda, right before the one call it is meant for; 0 makes the very
        // next block allocation fail.
        qn::memory_testing::fail_allocation_after(0);
        new_ptr(8);
    });
    expect1001([] {
        qn::memory_testing::fail_allocation_after(0);
        new_ptr_clear(8);
    });
    expect1001([] {
        qn::memory_testing::fail_allocation_after(0);
        new_handle(8);
    });
    expect1001([] {
        qn::memory_testing::fail_allocation_after(0);
        new_handle_clear(8);
    });
    // No failure is armed for these two: the size alone, too large or negative, has to be refused.
    expect1001([] { new_handle(kMaxBlockSize + 1); });
    expect1001([] { new_ptr(-1); });
    char** h = new_handle(8);
    expect1001([h] { set_handle_size(h, kMaxBlockSize + 1); });
    EXPECT_EQ(get_handle_size(h), 8); // the failed resize kept the block
    char** dst = nullptr;
    expect1001([&] {
        qn::memory_testing::fail_allocation_after(0);
        copy_handle(h, dst);
    });
    EXPECT_EQ(dst, nullptr);
    dispose_handle(h);
    // Leaves no failure pending for the tests that run later in this process.
    qn::memory_testing::fail_allocation_after(-1);
}

TEST(Memory, BlockLayerReportsFailureWithoutThrowing) {
    qn::memory_testing::fail_allocation_after(0);
    EXPECT_EQ(NewHandle(10), nullptr);
    EXPECT_EQ(MemError(), qn::kMemFullErr);
    // The failure was used up by the first call, so this one succeeds and sets the error back to
    // none. MemError therefore has to be read before the next allocation.
    Handle h = NewHandle(10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(MemError(), qn::kNoErr);
    HLock(h);
    EXPECT_EQ(static_cast<unsigned char>(HGetState(h)) & 0x80, 0x80);
    HSetState(h, 0);
    EXPECT_EQ(HGetState(h), 0);
    DisposeHandle(h);
}

TEST(Memory, HoldersFreeTheirBlockWhenAnExceptionPasses) {
    // Counting from the current number keeps blocks that are still alive elsewhere out of the
    // result.
    long before = qn::memory_testing::live_blocks();
    try {
        HStPtr holder;
        holder.Set(new_ptr(32));
        HStHandle handleHolder;
        handleHolder.Set(new_handle(32));
        EXPECT_EQ(qn::memory_testing::live_blocks(), before + 2);
        // Unwinding destroys both holders before the handler is entered, so the count is already
        // back when it is read below.
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(qn::memory_testing::live_blocks(), before);
}

TEST(Memory, HolderDisposeTwiceIsHarmless) {
    HStHandle holder;
    holder.Set(new_handle(4));
    holder.Dispose();
    EXPECT_EQ(holder.Get(), nullptr);
    holder.Dispose();
    HStPtr p;
    p.Set(new_ptr(4));
    // Release hands the block to the caller, so the Dispose that follows must leave it alone for
    // dispose_ptr to free.
    char* kept = p.Release();
    p.Dispose();
    dispose_ptr(kept);
}

} // namespace

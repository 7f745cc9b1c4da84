// What the undo history keeps while a user types for a long time and empties
// the document now and then: every byte comes back when the history is
// cleared (nothing leaks), and the history holds no more than its depth of
// steps and no more than its byte budget, dropping the oldest steps first.
#include "EditFixture.h"

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator keeps its own count (mallinfo2 does not see it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// `keys` letters, the document emptied (select all, delete) after every
// `run` of them.
void TypeAndEmpty(CEqEdit& ed, int keys, int run) {
    for (int k = 0; k < keys; ++k) {
        ed.EChar(static_cast<unsigned char>('a' + k % 26));
        if ((k + 1) % run == 0) {
            ed.ed_select_all();
            ed.EDel();
        }
    }
}

TEST_F(EditTest, LongTypingKeepsOnlyTheUndoHistory) {
    // A first round warms the model's node pools and caches.
    TypeAndEmpty(*ed, 2000, 500);
    Mgr().Clear();
    const std::size_t base = heapInUse();
    TypeAndEmpty(*ed, 20000, 2000);
    const std::size_t typed = heapInUse();
    EXPECT_EQ(Mgr().GetUndoCount(), 20u); // ten typed runs, ten deletions
    Mgr().Clear();
    const std::size_t cleared = heapInUse();
    // The growth is the history's: nearly all of it comes back.
    EXPECT_GT(typed, base);
    EXPECT_LT(cleared > base ? cleared - base : 0, (typed - base) / 20)
        << "typed " << typed - base << " bytes, kept " << (cleared > base ? cleared - base : 0);
    // With a depth of 10 steps the same typing keeps at most ten steps.
    Mgr().SetLimits(10);
    TypeAndEmpty(*ed, 20000, 2000);
    EXPECT_EQ(Mgr().GetUndoCount(), 10u);
}

TEST_F(EditTest, LongTypingKeepsTheHistoryWithinItsByteBudget) {
    TypeAndEmpty(*ed, 2000, 500);
    Mgr().Clear();
    // Unbounded by bytes, 40 steps of 2,000 letters each: the history's own
    // count follows what the heap holds.
    Mgr().SetByteBudget(0);
    std::size_t base = heapInUse();
    TypeAndEmpty(*ed, 40000, 2000);
    const std::size_t unbounded = heapInUse() - base;
    EXPECT_EQ(Mgr().GetUndoCount(), 40u);
    EXPECT_GT(Mgr().GetHeldBytes(), unbounded / 2) << "counted against " << unbounded << " in the heap";
    EXPECT_LT(Mgr().GetHeldBytes(), unbounded * 2) << "counted against " << unbounded << " in the heap";
    Mgr().Clear();
    EXPECT_EQ(Mgr().GetHeldBytes(), 0u);

    // A budget of three deletions' worth: the same typing keeps the newest
    // steps only, and the heap grows by about the budget.
    constexpr std::size_t kBudget = 3u * 2000u * 400u;
    Mgr().SetByteBudget(kBudget);
    base = heapInUse();
    TypeAndEmpty(*ed, 40000, 2000);
    const std::size_t bounded = heapInUse() - base;
    EXPECT_LE(Mgr().GetHeldBytes(), kBudget);
    EXPECT_LT(Mgr().GetUndoCount(), 40u);
    EXPECT_GE(Mgr().GetUndoCount(), 2u);
    EXPECT_LT(bounded, kBudget * 2) << "unbounded the history took " << unbounded;
    // The steps kept are the newest, and each still undoes: the last
    // deletion brings its 2,000 letters back, the typing before it takes
    // them away again.
    const std::string empty = Qnf();
    ASSERT_TRUE(Mgr().Undo());
    const std::string full = Qnf();
    EXPECT_GT(full.size(), empty.size() + 1000);
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(Qnf(), empty);
    UndoAll();
    RedoAll();
    EXPECT_EQ(Qnf(), empty);
    // A smaller budget drops the oldest steps at once, down to the newest.
    Mgr().SetByteBudget(1);
    EXPECT_EQ(Mgr().GetUndoCount(), 1u);
}

} // namespace

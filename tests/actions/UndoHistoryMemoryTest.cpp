// What the undo history keeps while a user types for a long time and empties
// the document now and then: every byte comes back when the history is
// cleared (nothing leaks), and the history holds no more than its depth of
// steps.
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

} // namespace

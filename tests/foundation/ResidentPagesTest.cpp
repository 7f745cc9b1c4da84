// Ranges of memory made resident at once.
#include "foundation/ResidentPages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

// Making a range resident faults in the whole pages it touches, and no
// others.
TEST(ResidentPages, MakeResidentFaultsInTheRangesPages) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    constexpr size_t kPages = 16;
    void* m = mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    madvise(m, kPages * page, MADV_NOHUGEPAGE); // lest one fault make every page resident
    auto* base = static_cast<char*>(m);
    if (!qn::memory::MakeResident(base + page + 100, 2 * page)) {
        munmap(m, kPages * page);
        GTEST_SKIP() << "this system cannot fault a range in at once";
    }
    std::vector<unsigned char> resident(kPages);
    ASSERT_EQ(mincore(m, kPages * page, resident.data()), 0);
    for (size_t i = 0; i < kPages; ++i) EXPECT_EQ(resident[i] & 1, i >= 1 && i <= 3 ? 1 : 0) << "page " << i;
    EXPECT_EQ(base[page + 100], 0); // resident and zero, as a fresh page is
    munmap(m, kPages * page);
}

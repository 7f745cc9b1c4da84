#include "foundation/LargePageHeap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Whether the system makes large pages where a program asks for them.
bool largePagesOnRequest() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(in, modes);
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

struct Probe {
    long faults = -1;
    int inside = -1;
    std::size_t offset = 1, bytes = 0;
};

// Runs the probe program (see probe/LargePageProbe.cpp) on the heap or the pool.
Probe probe(const char* what) {
    Probe p;
    const std::string command = std::string(QN_LARGE_PAGE_PROBE) + " " + what;
    if (std::FILE* out = ::popen(command.c_str(), "r")) {
        if (std::fscanf(out, "%ld %d %zu %zu", &p.faults, &p.inside, &p.offset, &p.bytes) != 4) p.faults = -1;
        ::pclose(out);
    }
    return p;
}

// 6 MiB of small blocks cost 1536 faults in 4 KiB pages; in large pages a
// handful.  The heap's part starts on a large page and every new block lies
// in it; the pool's blocks likewise fill large pages.
TEST(LargePageHeap, SmallBlocksFillLargePagesWithFewFaults) {
    if (!largePagesOnRequest()) GTEST_SKIP() << "this system makes no large pages on request";
    constexpr long kSmallPageFaults = (6 << 20) / 4096;
    for (const char* what : {"heap", "pool"}) {
        SCOPED_TRACE(what);
        const Probe p = probe(what);
        ASSERT_GE(p.faults, 0) << "the probe did not run";
        EXPECT_LT(p.faults, kSmallPageFaults / 8);
        EXPECT_EQ(p.inside, 1);
        EXPECT_EQ(p.offset, 0u);
        EXPECT_EQ(p.bytes, qn::memory::kLargePageHeapBytes);
    }
}

} // namespace

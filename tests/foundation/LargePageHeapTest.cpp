#include "foundation/LargePageHeap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Probe {
    long faults = -1;
    int inside = -1;
    std::size_t offset = 1, bytes = 0;
};

// What the probe program (see probe/LargePageProbe.cpp) prints for `what`.
std::string probeOutput(const char* what) {
    std::string text;
    const std::string command = std::string(QN_LARGE_PAGE_PROBE) + " " + what;
    if (std::FILE* out = ::popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, out)) text += line;
        ::pclose(out);
    }
    return text;
}

// The probe run on the heap or the pool.
Probe probe(const char* what) {
    Probe p;
    if (std::sscanf(probeOutput(what).c_str(), "%ld %d %zu %zu", &p.faults, &p.inside, &p.offset, &p.bytes) != 4)
        p.faults = -1;
    return p;
}

// 6 MiB of small blocks cost 1536 faults in 4 KiB pages; in large pages a
// handful.  The heap's part starts on a large page and every new block lies
// in it; the pool's blocks likewise fill large pages.
TEST(LargePageHeap, SmallBlocksFillLargePagesWithFewFaults) {
    // The program asks for large pages only where the system has them free:
    // without, it would stop to compact memory for each.
    if (!qn::memory::LargePagesFree(qn::memory::kLargePageBytes))
        GTEST_SKIP() << "this system has no large pages free, or gives none on request";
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

// The block pool gives every size of block pages of its own, and every
// thread its own pages: a start's first blocks of every size lie within a
// quarter of a large page, and so fill one large page, not several, each of
// which the system clears whole.
TEST(LargePageHeap, APoolsFirstBlocksOfEverySizeLieWithinAQuarterOfALargePage) {
    long long spread = -1;
    if (std::sscanf(probeOutput("spread").c_str(), "%lld", &spread) != 1) spread = -1;
    ASSERT_GT(spread, 0) << "the probe did not run";
    EXPECT_LE(spread, static_cast<long long>(qn::memory::kLargePageBytes / 4));
}

// The free blocks of a large page's order are counted from the system's
// list of free blocks: every zone but DMA, larger blocks counted as that
// many large pages, lines that are not a zone's counts passed over.
TEST(LargePageHeap, FreeBlocksOfOrderFromBuddyInfo) {
    const struct {
        const char* what;
        const char* text;
        unsigned order;
        long blocks;
    } cases[] = {
        {"memory cut into small blocks: none in Normal, 15 + 2 x 10 in DMA32",
         "Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n"
         "Node 0, zone    DMA32   5402   2139   2256   3030   1716    706    442    126     47     15     10 \n"
         "Node 0, zone   Normal  19606  14267   1971    363    701    140     27      0      0      0      0 \n",
         9, 35},
        {"plenty free",
         "Node 0, zone   Normal  42982  17895  39733  39625  11962   6843   3390   2198   1264    570    400 \n", 9,
         1370},
        {"none free at all",
         "Node 0, zone   Normal  19606  14267   1971    363    701    140     27      0      0      0      0\n", 9, 0},
        {"DMA alone is no memory a program gets",
         "Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n", 9,
         -1},
        {"two memory nodes add up",
         "Node 0, zone   Normal 1 1 1 1 1 1 1 1 1 2 0\nNode 1, zone   Normal 1 1 1 1 1 1 1 1 1 0 3\n", 9, 2 + 3 * 2},
        {"a smaller order counts the larger blocks in its own", "Node 0, zone   Normal 0 0 0 0 0 0 0 0 1 1 1\n", 8,
         1 + 2 + 4},
        {"a line with fewer orders than asked", "Node 0, zone   Normal 5 5 5\n", 9, 0},
        {"no trailing newline", "Node 0, zone   Normal 0 0 0 0 0 0 0 0 0 4 0", 9, 4},
        {"words where counts stand", "Node 0, zone   Normal 0 0 x 0 0 0 0 0 0 4 0\n", 9, -1},
        {"a line that names no zone", "Node 0 0 0 0 0 0 0 0 0 0 4 0\n", 9, -1},
        {"empty", "", 9, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qn::memory::FreeBlocksOfOrder(c.text, std::strlen(c.text), c.order), c.blocks) << c.what;

    // Counts past any real memory neither wrap nor turn negative.
    const char* huge = "Node 0, zone   Normal 0 0 0 0 0 0 0 0 0 99999999999999999999999 99999999999999999999999\n";
    EXPECT_GT(qn::memory::FreeBlocksOfOrder(huge, std::strlen(huge), 9), 0);
}

} // namespace

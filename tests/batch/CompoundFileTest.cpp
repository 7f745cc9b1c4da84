// The byte stream and the compound file reader, on files built here: the
// lookups, the mini stream boundary, and damaged or hostile files that must
// end in a clean error.
#include "BatchTestSupport.h"
#include "CfbBuilder.h"

#include "batch/CWDCompoundBinary.h"
#include "batch/CWDReport.h"
#include "batch/CWDStream.h"

#include <unistd.h>

#include <cstdlib>

using namespace batchtest;

namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 7);
    return v;
}

CfbNode Stream(const std::string& name, std::vector<uint8_t> data, int parent = 0) {
    CfbNode n;
    n.name = name;
    n.data = std::move(data);
    n.parent = parent;
    return n;
}

bool Lookup(const CWDCompoundBinary& f, const std::string& name, std::vector<uint8_t>& out) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!f.GetStreamData(CWDEntryName(name, true), data, size) || !data) return false;
    out.assign(data, data + size);
    return true;
}

TEST(CWDStream, ReadsLittleEndianAndThrowsAtTheEnd) {
    const uint8_t block[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAB};
    CWDStream s(block, sizeof block);
    uint16_t u16;
    uint32_t u32;
    s.GetUShort(u16);
    EXPECT_EQ(u16, 0x1234);
    s.GetULong(u32);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_THROW(s.GetUShort(u16), std::exception);
    EXPECT_EQ(s.Tell(), 6); // the position stays at the last byte
    s.Seek(4, CWDStream::kFromEnd);
    EXPECT_EQ(s.Tell(), 3);
    uint8_t buf[10];
    EXPECT_EQ(s.Read(buf, 10), 4u);
    EXPECT_EQ(s.Read(buf, 10), 0u);
    s.Seek(-100, CWDStream::kFromCurrent); // outside: shows only at the next read
    EXPECT_THROW(s.GetULong(u32), std::exception);
    EXPECT_EQ(s.Read(buf, 1), 0u);
}

TEST(CWDCompoundBinary, ReadsStreamsOnBothSidesOfTheCutoff) {
    // A stream of exactly the cutoff lives in regular sectors, one byte less in the mini stream.
    const auto big = Bytes(4096, 1), small = Bytes(4095, 2), tiny = Bytes(5, 3);
    CfbNode storage;
    storage.name = "_42";
    storage.storage = true;
    CfbFile file = BuildCfb({Stream("Big", big), Stream("Small", small), storage, Stream("Tiny", tiny, 3)});
    CWDReport report(true);
    CWDCompoundBinary f(file.bytes.data(), file.bytes.size(), &report);
    ASSERT_TRUE(f.IsValid()) << report.code();
    std::vector<uint8_t> got;
    ASSERT_TRUE(Lookup(f, "Big", got));
    EXPECT_EQ(got, big);
    ASSERT_TRUE(Lookup(f, "Small", got));
    EXPECT_EQ(got, small);
    ASSERT_TRUE(Lookup(f, "Tiny", got));
    EXPECT_EQ(got, tiny);
    // A storage has no data; its entry is found by number and has its child.
    ST_DirectoryEntry e;
    ASSERT_TRUE(f.GetDirectryEntry(3, e));
    EXPECT_EQ(e.objectType(), ST_DirectoryEntry::kStorage);
    EXPECT_EQ(e.child(), 4u);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(f.GetStreamData(3, data, size));
    EXPECT_EQ(data, nullptr);
}

TEST(CWDCompoundBinary, LooksUpByPrefixForwardsAndBackwards) {
    CfbFile file = BuildCfb(
        {Stream("1Table", Bytes(10, 1)), Stream("WordDocument", Bytes(10, 2)), Stream("1Table", Bytes(10, 3))});
    CWDCompoundBinary f(file.bytes.data(), file.bytes.size(), nullptr);
    ASSERT_TRUE(f.IsValid());
    const auto name = CWDEntryName("1Table", false);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(f.GetStreamData(name.data(), name.size(), data, size));
    EXPECT_EQ(data[0], 1);
    ASSERT_TRUE(f.GetStreamDataReverse(name.data(), name.size(), data, size));
    EXPECT_EQ(data[0], 3);
    const auto word = CWDEntryName("WordDocument", false);
    EXPECT_EQ(word.size(), 24u);
    EXPECT_TRUE(f.GetStreamData(word.data(), word.size(), data, size));
    // The padded form matches whole names only.
    std::vector<uint8_t> got;
    EXPECT_FALSE(Lookup(f, "1Tabl", got));
}

TEST(CWDCompoundBinary, FreeSlotsKeepTheNumbersOfLaterEntries) {
    CfbFile file = BuildCfb({Stream("A", Bytes(3, 1)), Stream("B", Bytes(3, 2)), Stream("C", Bytes(3, 3))});
    file.entry(1)[0x42] = 0; // B becomes a free slot
    CWDCompoundBinary f(file.bytes.data(), file.bytes.size(), nullptr);
    ASSERT_TRUE(f.IsValid());
    EXPECT_EQ(f.EntryCount(), 3u); // root, A, C
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(f.GetStreamData(3, data, size));
    EXPECT_EQ(data[0], 3);
    EXPECT_FALSE(f.GetStreamData(2, data, size));
}

// Damage done to a good file, and the code the reader must give.
struct Damage {
    const char* name;
    void (*apply)(CfbFile&);
    int code;
};

const Damage kDamages[] = {
    {"ShortFile", [](CfbFile& f) { f.bytes.resize(511); }, kWordBadCompoundFile},
    {"WrongSignature", [](CfbFile& f) { f.bytes[0] = 0; }, kWordBadCompoundFile},
    {"HugeSectorShift", [](CfbFile& f) { PutLE16(f.bytes, 0x1E, 31); }, kWordBadCompoundFile},
    {"OddSectorShift", [](CfbFile& f) { PutLE16(f.bytes, 0x1E, 10); }, kWordBadCompoundFile},
    {"MiniSectorShift", [](CfbFile& f) { PutLE16(f.bytes, 0x20, 12); }, kWordBadCompoundFile},
    {"DirectoryChainLoops", [](CfbFile& f) { f.setFat(f.dirStart, f.dirStart); }, kWordReadFailed},
    {"StreamChainLoops",
     [](CfbFile& f) {
         const uint32_t s = f.streamStart[0];
         f.setFat(s + 1, s);
     },
     kWordReadFailed},
    {"StreamChainLeavesTheFile", [](CfbFile& f) { f.setFat(f.streamStart[0], 0x00FFFFFF); }, kWordReadFailed},
    {"StreamLargerThanTheFile",
     [](CfbFile& f) { PutLE32(f.bytes, size_t(f.entry(0) - f.bytes.data()) + 0x78, 0x7FFFFFFF); }, kWordReadFailed},
    {"TooManyFatSectors", [](CfbFile& f) { PutLE32(f.bytes, 0x2C, 0x10000000); }, kWordReadFailed},
    {"DifatPointsOutside", [](CfbFile& f) { PutLE32(f.bytes, 0x4C, 0x7FFFFFF0); }, kWordReadFailed},
    {"DifatChainLoops",
     [](CfbFile& f) {
         PutLE32(f.bytes, 0x2C, 200); // more FAT sectors than the header holds
         PutLE32(f.bytes, 0x44, 1);
         PutLE32(f.bytes, f.sectorOffset(1) + 508, 1);
     },
     kWordReadFailed},
    {"MiniChainLoops",
     [](CfbFile& f) {
         // The mini FAT's first entry points at itself.
         const uint32_t miniFat = uint32_t(f.bytes[0x3C]) | (uint32_t(f.bytes[0x3D]) << 8);
         PutLE32(f.bytes, f.sectorOffset(miniFat), 0);
     },
     kWordReadFailed},
};

class CompoundDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(CompoundDamage, GivesItsCodeAndAnswersNoLookups) {
    CfbFile file = BuildCfb({Stream("Big", Bytes(5000, 1)), Stream("Small", Bytes(300, 2))});
    GetParam().apply(file);
    CWDReport report(true);
    CWDCompoundBinary f(file.bytes.data(), file.bytes.size(), &report);
    EXPECT_FALSE(f.IsValid());
    EXPECT_EQ(report.code(), GetParam().code);
    std::vector<uint8_t> got;
    EXPECT_FALSE(Lookup(f, "Small", got));
    ST_DirectoryEntry e;
    EXPECT_FALSE(f.GetDirectryEntry(0, e));
}

INSTANTIATE_TEST_SUITE_P(Hostile, CompoundDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Directory entries that all name the same long chain: each would get its
// own copy of it.  What all streams hold is bounded by the file's size.
CfbFile SharedChainFile(int sharers) {
    std::vector<CfbNode> nodes{Stream("Big", Bytes(64 * 1024, 3))};
    for (int i = 0; i < sharers; ++i) nodes.push_back(Stream("s" + std::to_string(i), {}));
    CfbFile file = BuildCfb(nodes);
    for (int i = 1; i <= sharers; ++i) {
        const size_t at = size_t(file.entry(size_t(i)) - file.bytes.data());
        PutLE32(file.bytes, at + 0x74, file.streamStart[0]);
        PutLE32(file.bytes, at + 0x78, 64 * 1024);
    }
    return file;
}

TEST(CWDCompoundBinary, EntriesSharingOneChainAreBoundedInAll) {
    {
        CfbFile file = SharedChainFile(400); // 25 MB of copies from a 115 KB file
        CWDReport report(true);
        CWDCompoundBinary f(file.bytes.data(), file.bytes.size(), &report);
        EXPECT_FALSE(f.IsValid());
        EXPECT_EQ(report.code(), kWordReadFailed);
    }
    {
        CfbFile file = SharedChainFile(2); // a few copies stay within the bound
        CWDReport report(true);
        CWDCompoundBinary f(file.bytes.data(), file.bytes.size(), &report);
        ASSERT_TRUE(f.IsValid());
        std::vector<uint8_t> got;
        ASSERT_TRUE(Lookup(f, "s1", got));
        EXPECT_EQ(got, Bytes(64 * 1024, 3));
    }
}

TEST(CWDCompoundBinary, MissingFileGivesCode4) {
    CWDReport report(true);
    CWDCompoundBinary f("/nonexistent/file.doc", &report);
    EXPECT_FALSE(f.IsValid());
    EXPECT_EQ(report.code(), kWordCannotOpen);
}

// A document over the size the reader takes into memory is refused as too
// large, not reported as damaged (its bytes are never read: the file here is
// sparse).
TEST(CWDCompoundBinary, AFileOverTheSizeLimitIsRefusedAsTooLarge) {
    char path[] = "/tmp/qn-cfb-large-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(CWDCompoundBinary::kMaxFileBytes + 1)), 0);
    ::close(fd);
    CWDReport report(true);
    CWDCompoundBinary f(path, &report);
    ::unlink(path);
    EXPECT_FALSE(f.IsValid());
    EXPECT_EQ(report.code(), kWordTooLarge);
    EXPECT_STREQ(WordReasonWords(report.code()), "the document is larger than the 256 MB this program reads");
}

} // namespace

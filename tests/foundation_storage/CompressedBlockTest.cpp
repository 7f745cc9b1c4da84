#include "foundation/CompressedBlock.h"

#include "StorageTestSupport.h"

#include <zlib.h>

#include <random>

using qn::test::Bytes;
using qn::test::handleBytes;
using qn::test::readFixture;

namespace {

Bytes zipBytes(const Bytes& in) {
    Handle h = zip(reinterpret_cast<char*>(const_cast<unsigned char*>(in.data())), unsigned(in.size()));
    Bytes out = handleBytes(h);
    DisposeHandle(h);
    return out;
}

// The expanded bytes, or nothing when unzip refuses.
std::optional<Bytes> unzipBytes(const Bytes& in) {
    Handle h = unzip(reinterpret_cast<char*>(const_cast<unsigned char*>(in.data())), unsigned(in.size()));
    if (h == nullptr) return std::nullopt;
    Bytes out = handleBytes(h);
    DisposeHandle(h);
    return out;
}

// Raw inflate with zlib itself, independent of unzip.
Bytes rawInflate(const unsigned char* p, std::size_t n, std::size_t expected) {
    Bytes out(expected + 1);
    z_stream s{};
    EXPECT_EQ(inflateInit2(&s, -15), Z_OK);
    s.next_in = const_cast<unsigned char*>(p);
    s.avail_in = uInt(n);
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    inflateEnd(&s);
    return out;
}

Bytes withZeros(Bytes b) {
    b.insert(b.end(), 10, 0);
    return b;
}

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

const char* const kFixtures[] = {"empty", "abc", "qnf_text", "random3000", "qnf_text_fixed"};

Bytes zipBytesAt(const Bytes& in, int level) {
    Handle h = zip(reinterpret_cast<char*>(const_cast<unsigned char*>(in.data())), unsigned(in.size()), level);
    Bytes out = handleBytes(h);
    DisposeHandle(h);
    return out;
}

// What a newly made raw-deflate compressor at that level packs.
Bytes freshRawDeflateAt(const Bytes& in, int level) {
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(deflateBound(&s, uLong(in.size())) + 16);
    unsigned char empty = 0;
    s.next_in = in.empty() ? &empty : const_cast<unsigned char*>(in.data());
    s.avail_in = uInt(in.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

} // namespace

TEST(CompressedBlock, ExpandsContainersMadeByAnotherCompressor) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const Bytes plain = readFixture(std::string(name) + ".bin");
        const std::optional<Bytes> got = unzipBytes(readFixture(std::string(name) + ".qnz"));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, withZeros(plain));
    }
}

TEST(CompressedBlock, ZipWritesTheFrameAndAValidRawDeflateStream) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const Bytes plain = readFixture(std::string(name) + ".bin");
        const Bytes reference = readFixture(std::string(name) + ".qnz");
        const Bytes box = zipBytes(plain);
        ASSERT_GE(box.size(), 10u);
        // Signature and length field as the reference container has them.
        EXPECT_TRUE(std::equal(box.begin(), box.begin() + 6, reference.begin()));
        EXPECT_EQ(le32(box.data() + 2), plain.size() + 10);
        // The check value is the one the other compressor computed.
        EXPECT_TRUE(std::equal(box.end() - 4, box.end(), reference.end() - 4));
        EXPECT_EQ(rawInflate(box.data() + 6, box.size() - 10, plain.size()), plain);
        EXPECT_EQ(unzipBytes(box), withZeros(plain));
    }
}

// zip keeps one compressor and resets it between blocks: every block comes
// out exactly as a newly made compressor with the same settings packs it,
// whatever was packed before.
TEST(CompressedBlock, AReusedCompressorPacksAsANewOne) {
    std::vector<Bytes> inputs;
    for (const char* name : kFixtures) inputs.push_back(readFixture(std::string(name) + ".bin"));
    inputs.push_back(Bytes(70000, 'x'));
    for (int round = 0; round < 2; ++round)
        for (const Bytes& plain : inputs) {
            const Bytes box = zipBytes(plain);
            ASSERT_GE(box.size(), 10u);
            EXPECT_EQ(Bytes(box.begin() + 6, box.end() - 4), freshRawDeflateAt(plain, 6));
        }
}

TEST(CompressedBlock, KnownSmallContainers) {
    const Bytes empty = zipBytes({});
    ASSERT_GE(empty.size(), 10u);
    EXPECT_EQ(Bytes(empty.begin(), empty.begin() + 6), (Bytes{0x1F, 0x8B, 0x0A, 0, 0, 0}));
    EXPECT_EQ(Bytes(empty.end() - 4, empty.end()), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(unzipBytes(empty), Bytes(10, 0));

    const Bytes abc = zipBytes({'a', 'b', 'c'});
    EXPECT_EQ(Bytes(abc.begin() + 2, abc.begin() + 6), (Bytes{0x0D, 0, 0, 0}));
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>("abc"), 3));
    EXPECT_EQ(le32(abc.data() + abc.size() - 4), crc);
}

TEST(CompressedBlock, IncompressibleInputKeepsExactSizes) {
    std::mt19937 rng(7);
    Bytes plain(64 * 1024);
    for (auto& b : plain) b = uint8_t(rng());
    Handle h = zip(reinterpret_cast<char*>(plain.data()), unsigned(plain.size()));
    ASSERT_NE(h, nullptr);
    const Bytes box = handleBytes(h);
    DisposeHandle(h);
    EXPECT_GT(box.size(), plain.size() + 10);
    EXPECT_EQ(unzipBytes(box), withZeros(plain));
}

TEST(CompressedBlock, RefusesAlteredContainers) {
    const Bytes good = readFixture("qnf_text.qnz");
    ASSERT_TRUE(unzipBytes(good).has_value());
    struct Case {
        const char* what;
        long offset; // negative: counted from the end
        unsigned char xorWith;
    };
    const Case cases[] = {
        {"first signature byte", 0, 0x01},   {"second signature byte", 1, 0x80}, {"length field low byte", 2, 0x01},
        {"length field high byte", 5, 0x40}, {"deflate stream byte", 40, 0x10},  {"check value low byte", -4, 0x01},
        {"check value high byte", -1, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        bad[std::size_t(c.offset >= 0 ? c.offset : long(good.size()) + c.offset)] ^= c.xorWith;
        EXPECT_FALSE(unzipBytes(bad).has_value());
    }
}

TEST(CompressedBlock, RefusesWrongLengthFields) {
    const Bytes good = readFixture("qnf_text.qnz");
    const uint32_t stated = le32(good.data() + 2);
    for (uint32_t value : {stated - 1, stated + 1, 0u, 9u, 10u, 0xFFFFFFFFu, 300u * 1024u * 1024u}) {
        SCOPED_TRACE(value);
        Bytes bad = good;
        bad[2] = uint8_t(value);
        bad[3] = uint8_t(value >> 8);
        bad[4] = uint8_t(value >> 16);
        bad[5] = uint8_t(value >> 24);
        EXPECT_FALSE(unzipBytes(bad).has_value());
    }
}

TEST(CompressedBlock, RefusesEveryTruncation) {
    const Bytes good = readFixture("abc.qnz");
    const Bytes longer = readFixture("qnf_text.qnz");
    for (const Bytes* box : {&good, &longer}) {
        for (std::size_t n = 0; n < box->size(); ++n) {
            // A buffer of exactly n bytes: the sanitizer catches any read past it.
            Bytes cut(box->begin(), box->begin() + long(n));
            cut.shrink_to_fit();
            EXPECT_FALSE(unzipBytes(cut).has_value()) << "cut at " << n;
        }
    }
}

TEST(CompressedBlock, IgnoresBytesAfterTheCheckValue) {
    Bytes box = readFixture("abc.qnz");
    box.insert(box.end(), {1, 2, 3, 4, 5});
    EXPECT_EQ(unzipBytes(box), withZeros({'a', 'b', 'c'}));
}

TEST(CompressedBlock, RefusesStreamsLongerThanTheirLengthField) {
    // 4 MB of zeros deflate to a few kilobytes; a container that states 100
    // bytes must not expand them.
    Bytes zeros(4 * 1024 * 1024, 0);
    Bytes box = zipBytes(zeros);
    ASSERT_FALSE(box.empty());
    box[2] = 110;
    box[3] = box[4] = box[5] = 0;
    EXPECT_FALSE(unzipBytes(box).has_value());
}

TEST(CompressedBlock, RefusesSizesNoStreamOfThatLengthCouldGive) {
    // A tiny container that claims 200 MB is refused before any allocation.
    Bytes box = zipBytes({'x'});
    const uint32_t claim = 200u * 1024u * 1024u + 10u;
    box[2] = uint8_t(claim);
    box[3] = uint8_t(claim >> 8);
    box[4] = uint8_t(claim >> 16);
    box[5] = uint8_t(claim >> 24);
    const long before = qn::memory_testing::live_blocks();
    EXPECT_FALSE(unzipBytes(box).has_value());
    EXPECT_EQ(qn::memory_testing::live_blocks(), before);
    EXPECT_EQ(qn::maxInflatedSize(0), 1024u);
}

TEST(CompressedBlock, NullInput) {
    EXPECT_EQ(unzip(nullptr, 20), nullptr);
    EXPECT_EQ(zip(nullptr, 5), nullptr);
}

// Each level keeps its own compressor: blocks packed at one level, in any
// order with blocks at others, come out as a new compressor at that level packs
// them, expand back to the same bytes, and levels outside 1-9 mean the usual 6.
TEST(CompressedBlock, EveryLevelPacksAsANewCompressorAndExpandsBack) {
    std::vector<Bytes> inputs;
    for (const char* name : kFixtures) inputs.push_back(readFixture(std::string(name) + ".bin"));
    inputs.push_back(Bytes(70000, 'x'));
    inputs.push_back({});
    const struct {
        int asked, used;
    } levels[] = {{kZipFastLevel, kZipFastLevel}, {kZipLevel, kZipLevel}, {9, 9}, {kZipFastLevel, kZipFastLevel},
                  {0, kZipLevel}, {10, kZipLevel}, {-1, kZipLevel}, {1, 1}};
    for (const Bytes& plain : inputs)
        for (const auto& l : levels) {
            SCOPED_TRACE(l.asked);
            const Bytes box = zipBytesAt(plain, l.asked);
            ASSERT_GE(box.size(), 10u);
            EXPECT_EQ(Bytes(box.begin() + 6, box.end() - 4), freshRawDeflateAt(plain, l.used));
            EXPECT_EQ(le32(box.data() + 2), plain.size() + 10);
            EXPECT_EQ(unzipBytes(box), withZeros(plain));
        }
    // The level-6 form is still what zip without a level gives.
    for (const Bytes& plain : inputs) EXPECT_EQ(zipBytes(plain), zipBytesAt(plain, kZipLevel));
}

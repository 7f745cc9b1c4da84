/*
 * Tests the two list classes, HHandleMgr for raw memory blocks and HStrMgr for strings, in memory
 * and through resources. The helpers build lists from plain vectors with fill() and turn them back
 * with blocksOf() and textsOf(), so that each test compares ordinary values. Stored bytes are
 * checked as well as round trips, since the two lists use different layouts: block lists have
 * big-endian counts and lengths, string lists little-endian ones. Damaged streams are fed straight
 * to ReadListStream, which must return 0 and keep the list's former contents.
 */
#include "foundation/CompressedBlock.h"
#include "foundation/HHandleMgr.h"
#include "foundation/HStrMgr.h"

#include "StorageTestSupport.h"

using qn::res::fourCC;
using qn::test::Bytes;
using qn::test::handleBytes;

namespace {

Handle blockOf(const Bytes& b) {
    Handle h = new_handle(long(b.size()));
    // The data pointer of an empty vector may be null, and memcpy must not be given a null pointer
    // even for zero bytes.
    if (!b.empty()) std::memcpy(*h, b.data(), b.size());
    return h;
}

std::vector<Bytes> blocksOf(HHandleMgr& m) {
    std::vector<Bytes> out;
    for (unsigned i = 0; i < m.GetCount(); ++i) {
        char** h = nullptr;
        EXPECT_TRUE(m.Get(long(i), &h));
        out.push_back(handleBytes(h));
    }
    return out;
}

std::vector<std::string> textsOf(HStrMgr& m) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < m.GetCount(); ++i) {
        HString* s = nullptr;
        EXPECT_TRUE(m.Get(long(i), &s));
        out.push_back(s->str());
    }
    return out;
}

// Each handle is passed to the list and not disposed of here, so the list is left holding it.
void fill(HHandleMgr& m, const std::vector<Bytes>& blocks) {
    for (const Bytes& b : blocks) {
        Handle h = blockOf(b);
        m.Append(&h, 1);
    }
}

void fill(HStrMgr& m, const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        HString* s = new HString(t.c_str());
        m.Append(&s, 1);
    }
}

// Returns the uncompressed stream of a stored list. The unzipped handle is disposed of here after
// copying, and its last 10 bytes, which are not part of the stream, are cut off; the result must
// therefore be at least that long.
Bytes expanded(uint32_t type, int16_t id) {
    std::optional<Bytes> raw = qn::res::Get1Resource(type, id);
    EXPECT_TRUE(raw.has_value());
    Handle h = unzip(reinterpret_cast<char*>(raw->data()), unsigned(raw->size()));
    EXPECT_NE(h, nullptr);
    Bytes b = handleBytes(h);
    DisposeHandle(h);
    b.resize(b.size() - 10);
    return b;
}

class Lists : public qn::test::ResourceFileTestBase {};

} // namespace

TEST_F(Lists, BlockListRoundTripsCompressedAndPlain) {
    // An empty block and a run of 300 equal bytes cover a zero length and a length that needs more
    // than one byte.
    const std::vector<Bytes> blocks = {{1, 2, 3}, {}, Bytes(300, 0x5A), {9}};
    {
        HHandleMgr m;
        fill(m, blocks);
        ASSERT_TRUE(m.Write(fourCC("tsth"), 1, reinterpret_cast<const unsigned char*>("\x01h")));
        ASSERT_TRUE(m.Write2(fourCC("tsth"), 2, nullptr));
    }
    reopen();
    // Plain form: n, then length and bytes per block, big-endian.
    std::optional<Bytes> plain = qn::res::Get1Resource(fourCC("tsth"), 2);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(Bytes(plain->begin(), plain->begin() + 11), (Bytes{0, 0, 0, 4, 0, 0, 0, 3, 1, 2, 3}));
    // Write and Write2 differ only in compression: the unzipped form equals the plain one byte for
    // byte.
    EXPECT_EQ(expanded(fourCC("tsth"), 1), *plain);

    HHandleMgr a, b;
    EXPECT_EQ(a.Read(fourCC("tsth"), 1), 4u);
    EXPECT_EQ(b.Read2(fourCC("tsth"), 2), 4u);
    EXPECT_EQ(blocksOf(a), blocks);
    EXPECT_EQ(blocksOf(b), blocks);
}

TEST_F(Lists, PalettePositionBlocksAreBigEndianInTheFile) {
    HHandleMgr m;
    // Two little-endian 32-bit values, 1 and 2. In the file each is reversed by itself, behind a
    // block count of 1 and a length of 8.
    fill(m, {{1, 0, 0, 0, 2, 0, 0, 0}});
    ASSERT_TRUE(m.Write(fourCC("kdta"), 5335, nullptr));
    EXPECT_EQ(expanded(fourCC("kdta"), 5335), (Bytes{0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 2}));
    HHandleMgr back;
    ASSERT_EQ(back.Read(fourCC("kdta"), 5335), 1u);
    EXPECT_EQ(blocksOf(back)[0], (Bytes{1, 0, 0, 0, 2, 0, 0, 0}));
}

TEST_F(Lists, EmptyListRemovesItsResource) {
    HHandleMgr m;
    fill(m, {{1}});
    ASSERT_TRUE(m.Write(fourCC("tsth"), 3, nullptr));
    m.Delete(0, 1);
    // Writing the emptied list returns false but also deletes the resource stored just before, so
    // the read below finds nothing.
    EXPECT_FALSE(m.Write(fourCC("tsth"), 3, nullptr));
    HHandleMgr back;
    EXPECT_EQ(back.Read(fourCC("tsth"), 3), 0u);
    HStrMgr s;
    // The cast selects the non-const form of the name argument, which a bare nullptr would leave
    // open.
    EXPECT_FALSE(s.Write(fourCC("tsts"), 3, static_cast<unsigned char*>(nullptr)));
}

TEST_F(Lists, Read3HoldsWhatItFindsAndReturnsTheAskedNumber) {
    // IDs 2050 to 2067 are created except 2057.
    for (int16_t i = 0; i < 18; ++i)
        if (i != 7) qn::res::AddResource(Bytes{uint8_t(i)}, fourCC("PICT"), int16_t(2050 + i), "");
    HHandleMgr m;
    // The result is the number asked for, not the number found, so loops over the list must use
    // GetCount().
    EXPECT_EQ(m.Read3(fourCC("PICT"), 2050, 18), 18u);
    EXPECT_EQ(m.GetCount(), 17u);
    // The gap closes up: position 7 holds the block of ID 2058, so positions after a missing
    // resource no longer match ID - 2050.
    EXPECT_EQ(blocksOf(m)[7], Bytes{8});
    EXPECT_EQ(m.Read3(fourCC("PICT"), 2050, 0), 0u);
}

TEST(ListStreams, MalformedBlockStreamsLeaveTheListIntact) {
    struct Case {
        const char* what;
        Bytes stream;
    };
    // In the second case the first block is complete and only the second is absent, so a reader
    // has already allocated something when it has to give up. The length 0xFFFFFFF0 would be -16
    // if taken as signed.
    const Case cases[] = {
        {"too short for the count", {0, 0, 1}},
        {"count past the end", {0, 0, 0, 2, 0, 0, 0, 1, 7}},
        {"length past the end", {0, 0, 0, 1, 0, 0, 0, 5, 1, 2}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"huge length", {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xF0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HHandleMgr m;
        fill(m, {{4, 5}});
        // Counted after fill(), so the list's own block is included and any difference comes from
        // the refused stream.
        const long live = qn::memory_testing::live_blocks();
        EXPECT_EQ(m.ReadListStream(fourCC("tsth"), 1, c.stream.data(), c.stream.size()), 0u);
        EXPECT_EQ(blocksOf(m), (std::vector<Bytes>{{4, 5}}));
        EXPECT_EQ(qn::memory_testing::live_blocks(), live) << "blocks of the refused stream leak";
    }
}

TEST_F(Lists, StringListRoundTripsAndSorts) {
    const std::vector<std::string> texts = {"sin", "100% sure", "", "cos", "\xA5\xB7"};
    {
        HStrMgr m;
        fill(m, texts);
        // The literal is split because f is a hexadecimal digit: written as one piece, the escape
        // would be read as \x03f.
        unsigned char name[] = "\x03"
                               "fns";
        ASSERT_TRUE(m.Write(fourCC("tsts"), 1, name));
    }
    // Little-endian count and lengths, text with its zero byte.
    const Bytes stream = expanded(fourCC("tsts"), 1);
    // The stored length includes the closing zero byte, so "sin" has length 4.
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 12), (Bytes{5, 0, 0, 0, 4, 0, 0, 0, 's', 'i', 'n', 0}));
    HStrMgr back;
    EXPECT_EQ(back.Read(fourCC("tsts"), 1), 5u);
    EXPECT_EQ(textsOf(back), texts);

    HStrMgr sorted;
    fill(sorted, {"tan", "\xC0lpha", "cos", "arc"});
    ASSERT_TRUE(sorted.Sort());
    // 0xC0 sorts behind the ASCII letters because bytes compare as unsigned; as a signed value it
    // would come first.
    EXPECT_EQ(textsOf(sorted), (std::vector<std::string>{"arc", "cos", "tan", "\xC0lpha"}));
}

TEST(ListStreams, MalformedStringStreamsLeaveTheListIntact) {
    struct Case {
        const char* what;
        Bytes stream;
    };
    // A length counts the zero byte, so even an empty text has length 1 and a length field of 0 is
    // invalid. In the first case one whole text precedes the missing one.
    const Case cases[] = {
        {"count past the end", {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0}},
        {"length past the end", {1, 0, 0, 0, 9, 0, 0, 0, 'a', 0}},
        {"zero length field", {1, 0, 0, 0, 0, 0, 0, 0, 'a'}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HStrMgr m;
        fill(m, {"keep"});
        EXPECT_EQ(m.ReadListStream(c.stream.data(), c.stream.size()), 0u);
        EXPECT_EQ(textsOf(m), (std::vector<std::string>{"keep"}));
    }
    // A text that stops at an early zero byte keeps only what comes before it.
    HStrMgr m;
    // The length field covers all four bytes, but the text ends at the zero behind the a.
    const Bytes early = {1, 0, 0, 0, 4, 0, 0, 0, 'a', 0, 'b', 0};
    EXPECT_EQ(m.ReadListStream(early.data(), early.size()), 1u);
    EXPECT_EQ(textsOf(m), (std::vector<std::string>{"a"}));
}

TEST_F(Lists, StringListWritesItsOwnFormWhateverTheNameForm) {
    HStrMgr m;
    fill(m, {"ln", "exp"});
    const unsigned char* constName = reinterpret_cast<const unsigned char*>("\x02"
                                                                            "fn");
    // Passing a const name must still store the string layout, which Read below depends on.
    ASSERT_TRUE(m.Write(fourCC("tsts"), 9, constName));
    HStrMgr back;
    EXPECT_EQ(back.Read(fourCC("tsts"), 9), 2u);
    EXPECT_EQ(textsOf(back), (std::vector<std::string>{"ln", "exp"}));
}

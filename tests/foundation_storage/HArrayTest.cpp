/*
 * Exercises the HArray template on its own and through stored resources. The plain tests drive an
 * array by append, insert, delete, sort and pin calls and compare its elements, read out by
 * contents(), with literal lists. The stream and resource tests then pass an array through
 * MakeStream, ReadStream, Write and Read, and check that good data restores elements, capacity and
 * grow step, while refused data leaves the target as it was. Capacity matters throughout, because
 * the stream carries the whole allocated block and not only the counted elements.
 */
#include "foundation/HArray.h"

#include "StorageTestSupport.h"

#include <numeric>

using qn::res::fourCC;
using qn::test::Bytes;

namespace {

// Counts the hooks and comparisons the array calls.
class ProbeArray : public HArray<unsigned int> {
public:
    unsigned char Delete_Content(unsigned int index, unsigned int n) override {
        // Both fields start at 99, so a hook that is not called cannot pass for one called with 0.
        lastDeleteIndex = index;
        lastDeleteCount = n;
        return 1;
    }
    signed char Compare(unsigned int* a, unsigned int* b) override {
        ++compares;
        return HArray<unsigned int>::Compare(a, b);
    }
    unsigned int lastDeleteIndex = 99, lastDeleteCount = 99;
    int compares = 0;
};

// Copies the elements out one by one through Get. A failed Get is reported but does not stop the
// loop; it adds a 0, so the result still has GetCount() entries.
std::vector<unsigned int> contents(HArray<unsigned int>& a) {
    std::vector<unsigned int> v;
    for (unsigned int i = 0; i < a.GetCount(); ++i) {
        unsigned int x = 0;
        EXPECT_TRUE(a.Get(long(i), &x));
        v.push_back(x);
    }
    return v;
}

using Text8 = unsigned char[8];

} // namespace

// The expected capacities fit a step of 5 where growth follows the number of added elements, not
// the new total. Both 1+10 and 3+8 end at 11 elements, yet adding 10 gives 10 + (10/5+1)*5 = 25
// and adding 8 gives 10 + (8/5+1)*5 = 20. An append that just fits, as 1+9 in 10, does not grow.
TEST(HArray, GrowsInWholeSteps) {
    struct Case {
        unsigned int first, second, cap1, cap2;
    };
    // (first append, second append) -> capacities after each.
    const Case cases[] = {{1, 9, 10, 10}, {1, 10, 10, 25}, {3, 8, 10, 20}, {12, 1, 20, 20}, {10, 7, 20, 20}};
    for (const Case& c : cases) {
        HArray<unsigned int> a;
        std::vector<unsigned int> items(c.first + c.second);
        std::iota(items.begin(), items.end(), 1u);
        ASSERT_TRUE(a.Append(items.data(), c.first));
        EXPECT_EQ(a.GetCapacity(), c.cap1);
        ASSERT_TRUE(a.Append(items.data() + c.first, c.second));
        EXPECT_EQ(a.GetCapacity(), c.cap2) << c.first << "+" << c.second;
        EXPECT_EQ(contents(a), items);
    }
    HArray<unsigned int> b;
    // Create rounds to (n/5+1)*5, so an exact multiple still gains a spare step: 9 gives 10, 500
    // gives 505 and 0 gives 5.
    ASSERT_TRUE(b.Create(9));
    EXPECT_EQ(b.GetCapacity(), 10u);
    ASSERT_TRUE(b.Create(500));
    EXPECT_EQ(b.GetCapacity(), 505u);
    ASSERT_TRUE(b.Create(0));
    EXPECT_EQ(b.GetCapacity(), 5u);
    unsigned int x = 0;
    HArray<unsigned int> c;
    // Inserting zero elements succeeds and still allocates, unlike the zero-length Append in the
    // next test, which is refused.
    EXPECT_TRUE(c.Insert(0, &x, 0));
    EXPECT_EQ(c.GetCapacity(), 10u);
    EXPECT_EQ(c.GetCount(), 0u);
}

TEST(HArray, InsertAppendAfterDeleteAndBounds) {
    HArray<unsigned int> a;
    unsigned int v[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(a.Append(v, 3));         // 1 2 3
    ASSERT_TRUE(a.Insert(0, v + 4, 1));  // 5 1 2 3
    // The three-argument Append places the new elements behind the given index, so 4 lands after
    // the 1 at index 1.
    ASSERT_TRUE(a.Append(1u, v + 3, 1)); // 5 1 4 2 3
    EXPECT_EQ(contents(a), (std::vector<unsigned int>{5, 1, 4, 2, 3}));
    ASSERT_TRUE(a.Delete(1, 2)); // 5 2 3
    EXPECT_EQ(contents(a), (std::vector<unsigned int>{5, 2, 3}));
    unsigned int out = 0;
    // Get is bounded by the count of 3, so index 3 is already refused.
    EXPECT_FALSE(a.Get(3, &out));
    EXPECT_FALSE(a.Get(4, &out));
    EXPECT_FALSE(a.Get(-1, &out));
    EXPECT_FALSE(a.Insert(5, v, 1));  // past the count
    EXPECT_FALSE(a.Append(3u, v, 1)); // after a missing element
    EXPECT_FALSE(a.Set(a.GetCapacity(), v, 1));
    EXPECT_FALSE(a.Set(a.GetCapacity() - 1, v, 2)); // range past the capacity
    EXPECT_FALSE(a.Append(v, 0));
    EXPECT_FALSE(a.SetSize(a.GetCount()));
    EXPECT_FALSE(a.SetSize(a.GetCapacity()));
    // None of the refused calls above may have moved or overwritten an element.
    EXPECT_EQ(contents(a), (std::vector<unsigned int>{5, 2, 3}));

    ProbeArray p;
    p.Append(v, 5);
    // Ten elements are asked for but only two exist from index 3 on. The hook must see the clipped
    // count, 2, since an override that releases contents would otherwise walk past the end.
    ASSERT_TRUE(p.Delete(3, 10));
    EXPECT_EQ(p.lastDeleteIndex, 3u);
    EXPECT_EQ(p.lastDeleteCount, 2u);
    EXPECT_EQ(p.GetCount(), 3u);
    EXPECT_FALSE(p.Delete(3, 1));
}

TEST(HArray, SortSearchRotateAndPinning) {
    ProbeArray a;
    unsigned int v[] = {4, 1, 3, 1, 2};
    a.Append(v, 5);
    ASSERT_TRUE(a.Sort());
    EXPECT_EQ(contents(a), (std::vector<unsigned int>{1, 1, 2, 3, 4}));
    const int used = a.compares;
    ASSERT_TRUE(a.Sort());
    EXPECT_EQ(a.compares, used) << "a sorted array is not compared again";
    // Writes 4 over the first element, giving 4 1 2 3 4, and drops the sorted mark.
    a.Set(0, v, 1);
    EXPECT_FALSE(a.IsSorted());
    unsigned int key = 3, index = 99;
    // Index 3 shows that Search works on the unsorted order without sorting first: in sorted
    // order, 1 2 3 4 4, the key would be at index 2.
    EXPECT_TRUE(a.Search(&key, index));
    EXPECT_EQ(index, 3u);
    key = 9;
    EXPECT_FALSE(a.Search(&key, index));
    // A failed search resets the index to 0, which is also a valid position, so callers must test
    // the return value.
    EXPECT_EQ(index, 0u);

    ASSERT_TRUE(a.RotateLeft());
    EXPECT_EQ(contents(a), (std::vector<unsigned int>{1, 2, 3, 4, 4}));
    EXPECT_TRUE(a.Swap(0u, 4u));
    EXPECT_FALSE(a.Swap(0u, 5u));

    EXPECT_EQ(a.ItemPtr(0), nullptr) << "not pinned";
    // Locks nest: after two Lock calls the first UnLock keeps the array pinned, the second
    // releases it and a third has nothing left to undo.
    ASSERT_TRUE(a.Lock());
    ASSERT_TRUE(a.Lock());
    ASSERT_NE(a.ItemPtr(0), nullptr);
    // The swap of the two ends turned 1 2 3 4 4 into 4 2 3 4 1, hence the 4 here.
    EXPECT_EQ(*a.ItemPtr(0), 4u);
    EXPECT_EQ(a.ItemPtr(5), nullptr);
    a.UnLock();
    EXPECT_NE(a.ItemPtr(0), nullptr);
    a.UnLock();
    EXPECT_FALSE(a.UnLock());
    HArray<unsigned int> empty;
    EXPECT_FALSE(empty.Lock());
    EXPECT_FALSE(empty.Sort());
}

TEST(HArray, TextComparisonUsesUnsignedBytes) {
    HArray<Text8> a;
    struct Case {
        char x[4];
        char y[4];
        int sign;
    };
    // Signed arithmetic would break two of these: 0xC0 - 0x20 is 160, which becomes -96 in a
    // signed char, and 0x80 read as signed is -128, below 0x7F. The last pair differs only behind
    // a zero byte, where the comparison has already stopped.
    const Case cases[] = {
        {"abc", "abd", -1},  {"abc", "abc", 0},
        {"ab", "abc", -1},   {"\xC0", " ", 1}, // a difference of 160 still orders the larger byte after
        {"\x80", "\x7F", 1}, {"a\0x", "a\0y", 0},
    };
    for (const Case& c : cases) {
        Text8 x{}, y{};
        std::memcpy(x, c.x, 4);
        std::memcpy(y, c.y, 4);
        const int r = a.Compare(&x, &y);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.x << " / " << c.y;
    }
}

class HArrayStored : public qn::test::ResourceFileTestBase {};

TEST_F(HArrayStored, WriteThenReadGivesTheSameArray) {
    HArray<unsigned int> a;
    unsigned int v[] = {10, 20, 30, 0xDEADBEEF};
    a.Append(v, 4);
    a.SetGrow(7);
    a.Sort();
    // The name is a length byte followed by that many characters.
    const unsigned char name[] = "\x05Tests";
    ASSERT_TRUE(a.Write(fourCC("tsta"), 128, name));
    reopen();
    EXPECT_EQ(qn::res::Get1ResourceName(fourCC("tsta"), 128), "Tests");

    HArray<unsigned int> b;
    EXPECT_EQ(b.Read(fourCC("tsta"), 128), 4u);
    EXPECT_EQ(contents(b), contents(a));
    EXPECT_EQ(b.GetCapacity(), a.GetCapacity());
    EXPECT_EQ(b.GetGrow(), 7u);
    EXPECT_TRUE(b.IsSorted());
    EXPECT_EQ(b.GetLockCount(), 0u);

    // Storage but no elements: the header says count 0 and the capacity stays.
    HArray<unsigned int> c;
    // Three elements round up to one step of 5, the capacity expected after reading.
    c.Create(3);
    ASSERT_TRUE(c.Write(fourCC("tsta"), 129, nullptr));
    HArray<unsigned int> d;
    EXPECT_EQ(d.Read(fourCC("tsta"), 129), 0u);
    EXPECT_EQ(d.GetCapacity(), 5u);

    // Without storage the resource goes away.
    HArray<unsigned int> none;
    // The false result still has an effect: it removes resource 128, written at the start of this
    // test.
    EXPECT_FALSE(none.Write(fourCC("tsta"), 128, name));
    EXPECT_FALSE(qn::res::Get1Resource(fourCC("tsta"), 128).has_value());
}

// Every type with a registered flipper stores and reads back unchanged; the
// hot-key array's modifiers are big-endian in the stream.
TEST_F(HArrayStored, EveryFlippedTypeRoundTrips) {
    ResourceFlippersInstaller::ensureInstalled();
    using Elem = unsigned char[6];
    for (uint32_t type : qn::kFlippedResourceTypes) {
        HArray<Elem> a;
        Elem items[7];
        // Each byte encodes its place, so i = 3, k = 2 gives 0x32 and a misplaced byte can be
        // traced to its source.
        for (int i = 0; i < 7; ++i)
            for (int k = 0; k < 6; ++k) items[i][k] = uint8_t(i * 16 + k);
        a.Append(items, 7);
        ASSERT_TRUE(a.Write(type, 1128, nullptr));
        HArray<Elem> b;
        ASSERT_EQ(b.Read(type, 1128), 7u);
        for (unsigned i = 0; i < 7; ++i) {
            Elem e{};
            ASSERT_TRUE(b.Get(long(i), &e));
            EXPECT_EQ(std::memcmp(e, items[i], 6), 0) << i;
        }
    }
    HArray<Elem> hk;
    Elem one = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    hk.Append(&one, 1);
    const Bytes stream = hk.MakeStream(fourCC("hkys"), 1);
    // A 14-byte header precedes the block, which spans all 10 allocated elements of 6 bytes
    // although only one is in use.
    ASSERT_EQ(stream.size(), 14u + 10 * 6);
    // The flipper reverses the first four bytes of the element and leaves the last two alone.
    EXPECT_EQ(Bytes(stream.begin() + 14, stream.begin() + 20), (Bytes{4, 3, 2, 1, 5, 6}));
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 4), (Bytes{0, 0, 0, 10}));
}

TEST(HArrayStream, MalformedStreamsLeaveTheArrayIntact) {
    auto header = [](uint32_t cap, uint32_t count, uint32_t grow, std::size_t blockBytes) {
        // The header is capacity, count and grow step as big-endian 32-bit values plus two more
        // bytes. The 0xAB filling would show up in the elements if a refused block were taken
        // over.
        Bytes s(14 + blockBytes, 0xAB);
        qn::writeBE32(s.data(), cap);
        qn::writeBE32(s.data() + 4, count);
        qn::writeBE32(s.data() + 8, grow);
        s[12] = 0;
        s[13] = 0;
        return s;
    };
    struct Case {
        const char* what;
        Bytes stream;
    };
    // Sizes are for 4-byte elements: capacity 10 needs 40 bytes, so 39 is one short. 0x40000001 *
    // 4 is 0x100000004, which cut to 32 bits is 4 and would match the 4-byte block, so the product
    // has to be checked in a wider type.
    const Case cases[] = {
        {"shorter than the header", Bytes(13, 0)},
        {"count above capacity", header(5, 6, 5, 20)},
        {"block smaller than the capacity", header(10, 2, 5, 39)},
        {"capacity times size wraps in 32 bits", header(0x40000001u, 1, 5, 4)},
        {"huge capacity", header(0xFFFFFFFFu, 0, 5, 16)},
        {"grow step 0", header(5, 1, 0, 20)},
        {"absurd grow step", header(5, 1, 0x6764756E, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HArray<unsigned int> a;
        unsigned int v[] = {7, 8, 9};
        a.Append(v, 3);
        EXPECT_EQ(a.ReadStream(fourCC("tstb"), 1, c.stream.data(), c.stream.size()), 0u);
        EXPECT_EQ(contents(a), (std::vector<unsigned int>{7, 8, 9}));
        EXPECT_EQ(a.GetCapacity(), 10u);
    }
    // A longer block is kept; elements past the capacity are never reached.
    HArray<unsigned int> b;
    Bytes extra = header(5, 2, 5, 24);
    EXPECT_EQ(b.ReadStream(fourCC("tstb"), 1, extra.data(), extra.size()), 2u);
    // Five elements need 20 bytes; the 4 surplus bytes stay in the handle.
    EXPECT_EQ(get_handle_size(b.GetDataHandle()), 24);
    // A header of an array without storage empties the array.
    Bytes empty = header(0, 0, 5, 0);
    // The 0 returned here means an accepted empty array, the same value as a refusal; only the
    // capacity tells them apart.
    EXPECT_EQ(b.ReadStream(fourCC("tstb"), 1, empty.data(), empty.size()), 0u);
    EXPECT_EQ(b.GetCapacity(), 0u);
}

TEST_F(HArrayStored, DamagedResourcesAreRefused) {
    HArray<unsigned int> a;
    unsigned int v[] = {1, 2, 3};
    a.Append(v, 3);
    ASSERT_TRUE(a.Write(fourCC("tstc"), 1, nullptr));
    std::optional<Bytes> stored = qn::res::Get1Resource(fourCC("tstc"), 1);
    ASSERT_TRUE(stored.has_value());
    Bytes bad = *stored;
    // One changed bit in the last stored byte is enough for Read to refuse the resource and keep
    // the old elements.
    bad.back() ^= 1;
    qn::res::SetResourceData(fourCC("tstc"), 1, bad);
    HArray<unsigned int> b;
    b.Append(v + 2, 1);
    EXPECT_EQ(b.Read(fourCC("tstc"), 1), 0u);
    EXPECT_EQ(contents(b), (std::vector<unsigned int>{3}));
    EXPECT_EQ(b.Read(fourCC("tstc"), 2), 0u);
}

/*
 * Checks the reversal of byte order in fixed records and in stored resources, mostly on buffers
 * whose bytes count upwards, so that a moved byte can be told from its neighbours. Records are
 * swapped directly through SwapByte; resources go through callFlipper, which finds the routine
 * registered for a four-character type and runs it on the buffer. expectFields then compares the
 * buffer with a copy taken before, both at the listed offsets and everywhere else. The later tests
 * cover sizes and counts that must be refused with the data left alone, the effect of the domain,
 * and null input.
 */
#include "foundation/HUnit.h"
#include "foundation/ResourceFlippers.h"
#include "foundation/SwapByte.h"

#include "StorageTestSupport.h"

#include <numeric>

using qn::res::fourCC;
using qn::test::Bytes;

namespace {

// The values wrap to 0 after 255, but neighbouring bytes still differ, so a reversed field is
// visible in long buffers too.
Bytes counting(std::size_t n) {
    Bytes b(n);
    std::iota(b.begin(), b.end(), 0);
    return b;
}

// Offsets whose 16-bit or 32-bit numbers a flipper reversed, read from a
// comparison with the original bytes.
int32_t callFlipper(uint32_t type, Bytes& data, bool native = false, int16_t id = 5335,
                    uint32_t domain = qn::res::kResourceDomain) {
    // The flippers must be registered before the lookup. The lookup itself always uses the
    // resource domain; the domain argument goes to the flipper alone, which may act differently on
    // it.
    ResourceFlippersInstaller::ensureInstalled();
    qn::res::CoreEndianFlipProc proc = nullptr;
    void* ref = nullptr;
    EXPECT_EQ(qn::res::CoreEndianGetFlipper(qn::res::kResourceDomain, type, &proc, &ref), 0);
    // The failed expectation above does not end the function, so this avoids a call through a null
    // pointer. The 1 differs from the 0 that stands for success.
    if (proc == nullptr) return 1;
    return proc(domain, type, id, data.empty() ? nullptr : data.data(), data.size(), native, ref);
}

bool swapped32(const Bytes& before, const Bytes& after, std::size_t at) {
    return after[at] == before[at + 3] && after[at + 1] == before[at + 2] && after[at + 2] == before[at + 1] &&
           after[at + 3] == before[at];
}
bool swapped16(const Bytes& before, const Bytes& after, std::size_t at) {
    return after[at] == before[at + 1] && after[at + 1] == before[at];
}

// Checks that exactly the listed 16-bit and 32-bit fields were reversed and
// every other byte kept.
void expectFields(const Bytes& before, const Bytes& after, std::vector<std::size_t> shorts,
                  std::vector<std::size_t> longs) {
    // Marks the bytes that belong to a listed field; those left unmarked must be equal before and
    // after. A flipper that swaps one field too many is caught here, not just one that misses a
    // field.
    std::vector<bool> touched(before.size(), false);
    for (std::size_t at : shorts) {
        EXPECT_TRUE(swapped16(before, after, at)) << "16-bit at " << at;
        touched[at] = touched[at + 1] = true;
    }
    for (std::size_t at : longs) {
        EXPECT_TRUE(swapped32(before, after, at)) << "32-bit at " << at;
        for (int k = 0; k < 4; ++k) touched[at + k] = true;
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!touched[i]) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i << " changed";
        }
    }
}

// Offsets of a field that repeats at a fixed distance: stepped(68, 2, 9) gives 68, 70 and so on up
// to 84.
std::vector<std::size_t> stepped(std::size_t from, std::size_t step, std::size_t count) {
    std::vector<std::size_t> v;
    for (std::size_t i = 0; i < count; ++i) v.push_back(from + i * step);
    return v;
}

} // namespace

TEST(ByteOrder, SwapByteRecordsAndRoundTrips) {
    Rect r{0x0102, 0x0304, -2, 0x0708};
    SwapByte::Swap_BtoN(r);
    EXPECT_EQ(r.top, 0x0201);
    // The value -2 is FFFE in 16 bits and becomes FEFF, which shows that a negative number is
    // swapped by its bits. The expected values presume a little-endian host.
    EXPECT_EQ(r.bottom, int16_t(0xFEFF));
    SwapByte::Swap_NtoB(r);
    EXPECT_EQ(r, (Rect{0x0102, 0x0304, -2, 0x0708}));

    struct Raw {
        std::size_t size;
        void (*swap)(unsigned char*);
        std::vector<std::size_t> shorts, longs;
    };
    // In the first record the nine shorts end at byte 86, where a 32-bit field starts off any
    // 4-byte boundary, and bytes 90 and 91 stay as they are. The second leaves its last two bytes
    // alone and the third its first two.
    const Raw records[] = {
        {92, SwapByte::swapColorUnitBytes, stepped(68, 2, 9), {0, 86}},
        {14, SwapByte::swapArrayHeadBytes, {}, {0, 4, 8}},
        {6, SwapByte::swapMeasurementBytes, {}, {2}},
    };
    for (const Raw& rec : records) {
        const Bytes before = counting(rec.size);
        Bytes b = before;
        rec.swap(b.data());
        expectFields(before, b, rec.shorts, rec.longs);
        // A second swap must bring back the starting bytes, since the same routine serves both
        // directions.
        rec.swap(b.data());
        EXPECT_EQ(b, before);
    }
}

TEST(ByteOrder, MeasurementValueBecomesBigEndian) {
    Measurement m{};
    m.unit = 2;
    set_measurement_value(m, 12.5f); // 0x41480000
    SwapByte::Swap_NtoB(m);
    // The unit is not part of the swap; swapped as a short it would read 0x0200.
    EXPECT_EQ(m.unit, 2);
    EXPECT_EQ(Bytes(m.value, m.value + 4), (Bytes{0x41, 0x48, 0x00, 0x00}));
    SwapByte::Swap_BtoN(m);
    EXPECT_EQ(measurement_value(m), 12.5f);
}

TEST(ByteOrder, FlipperTableConvertsTheListedFields) {
    struct Case {
        const char* type;
        std::size_t size;
        int16_t id;
        std::vector<std::size_t> shorts, longs;
    };
    std::vector<std::size_t> arr56 = {16, 20, 24, 28, 32, 36, 40, 44, 48, 52};
    std::vector<std::size_t> arr60 = {0, 8, 12, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56};
    std::vector<std::size_t> sizeLongs = {0};
    // One leading 32-bit number, then 11 entries of 6 bytes with a 32-bit value at offset 2 in
    // each. The values lie at 6, 12 and so on up to 66, and 4 + 6 * 11 gives the size of 70 used
    // below. The next list follows the same pattern with 145 entries and 874 bytes.
    for (std::size_t i = 0; i < 11; ++i) sizeLongs.push_back(4 + 6 * i + 2);
    std::vector<std::size_t> spacLongs = {0};
    for (std::size_t i = 0; i < 145; ++i) spacLongs.push_back(4 + 6 * i + 2);
    // Bytes 12 to 15 are in neither list, so they must come through unchanged.
    arr56.insert(arr56.begin(), {4, 8});
    const Case cases[] = {
        {"arrL", 56, 5335, {0, 2}, arr56},
        {"arrR", 60, 5335, {4, 6}, arr60},
        {"atst", 2, 5335, {0}, {}},
        {"ffam", 2, 5335, {0}, {}},
        {"clwl", 16, 5335, stepped(0, 2, 8), {}},
        {"uiml", 16, 5335, stepped(0, 2, 8), {}},
        {"ewLC", 8, 5335, stepped(0, 2, 4), {}},
        {"prLC", 8, 5335, stepped(0, 2, 4), {}},
        {"fnt ", 1028, 5336, {}, {0}},
        {"gapr", 5, 5335, {}, {0}},
        {"ImEx", 78, 5335, {2, 4, 14, 16, 36, 38}, {40}},
        {"intx", 6, 5335, {4}, {0}},
        {"symx", 6, 5335, {4}, {0}},
        {"Sbsv", 6, 5335, {0, 2, 4}, {}},
        {"size", 70, 5335, {}, sizeLongs},
        {"spac", 874, 5335, {}, spacLongs},
        {"styl", 2884, 5335, stepped(68, 80, 36), {0}},
        {"uenv", 4, 1128, {}, {0}},
        {"uenv", 8, 1130, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.size));
        const Bytes before = counting(c.size);
        Bytes b = before;
        uint32_t type = 0;
        // Packs the first letter into the highest byte: "arrL" becomes 0x6172724C.
        for (int i = 0; i < 4; ++i) type = type << 8 | uint8_t(c.type[i]);
        EXPECT_EQ(callFlipper(type, b, false, c.id), 0);
        expectFields(before, b, c.shorts, c.longs);
    }
}

TEST(ByteOrder, FlippersRefuseSizesThatDoNotFit) {
    struct Case {
        const char* type;
        std::size_t size;
        int16_t id;
    };
    // For uenv the id decides which size fits: 4 bytes pass under 1128 but not under 1130, and
    // under 1131 neither 4 nor 8 is taken.
    const Case cases[] = {
        {"arrL", 57, 5335}, {"arrR", 52, 5335},  {"atst", 3, 5335},    {"clwl", 15, 5335}, {"ewLC", 16, 5335},
        {"fnt ", 4, 5336},  {"gapr", 0, 5335},   {"ImEx", 77, 5335},   {"intx", 8, 5335},  {"Sbsv", 5, 5335},
        {"size", 69, 5335}, {"spac", 870, 5335}, {"styl", 2880, 5335}, {"uenv", 4, 1130},  {"uenv", 8, 1131},
        {"uenv", 4, 1131},  {"htky", 3, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.size));
        const Bytes before = counting(c.size);
        Bytes b = before;
        uint32_t type = 0;
        for (int i = 0; i < 4; ++i) type = type << 8 | uint8_t(c.type[i]);
        if (c.size == 0) {
            // A flipper given no bytes at all sees a null pointer.
            EXPECT_EQ(callFlipper(type, b, false, c.id), qn::res::kFlipNoData);
        } else {
            EXPECT_EQ(callFlipper(type, b, false, c.id), qn::res::kFlipBadSize);
        }
        // A refusal must come before the first swap, or the caller would be left with
        // half-converted data.
        EXPECT_EQ(b, before);
    }
}

TEST(ByteOrder, HotKeyTableChecksItsCountWithoutOverflow) {
    // Three items, count stored big-endian.
    Bytes table(4 + 8 * 3);
    std::iota(table.begin() + 4, table.end(), 0x10);
    table[3] = 3;
    Bytes b = table;
    EXPECT_EQ(callFlipper(fourCC("htky"), b, false), 0);
    // The items are 8 bytes long and start at 4, 12 and 20; in each just the short at offset 6 is
    // reversed.
    expectFields(table, b, {4 + 6, 12 + 6, 20 + 6}, {0});
    // Back to big-endian: the count is now native and read as it stands.
    EXPECT_EQ(callFlipper(fourCC("htky"), b, true), 0);
    EXPECT_EQ(b, table);

    // The count still says three items, which makes 28 bytes, so a 29th byte is refused.
    Bytes longer = table;
    longer.push_back(0);
    Bytes l2 = longer;
    EXPECT_EQ(callFlipper(fourCC("htky"), l2, false), qn::res::kFlipBadSize);
    EXPECT_EQ(l2, longer);

    // A count of 0x20000000 wraps 4 + 8 * count to 4 in 32 bits; it must not
    // pass for a 4-byte resource.
    Bytes wrap = {0x20, 0x00, 0x00, 0x00};
    Bytes w2 = wrap;
    EXPECT_EQ(callFlipper(fourCC("htky"), w2, false), qn::res::kFlipBadSize);
    EXPECT_EQ(w2, wrap);
    // Here 8 * 0x20000001 is 0x100000008, which leaves 8 in 32 bits, and adding 4 gives exactly
    // the 12 bytes supplied.
    Bytes wrap12 = {0x20, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes w3 = wrap12;
    EXPECT_EQ(callFlipper(fourCC("htky"), w3, false), qn::res::kFlipBadSize);
    EXPECT_EQ(w3, wrap12);
}

TEST(ByteOrder, StreamFlippersActOnlyForTheProgramsOwnData) {
    const Bytes hk = counting(60);
    Bytes b = hk;
    // Under the resource domain the flipper reports success but leaves the bytes alone. The same
    // call under kAppDataDomain reverses the 32-bit number at the start of each of the ten 6-byte
    // entries.
    EXPECT_EQ(callFlipper(fourCC("hkys"), b, false), 0);
    EXPECT_EQ(b, hk);
    EXPECT_EQ(callFlipper(fourCC("hkys"), b, false, 1, kAppDataDomain), 0);
    expectFields(hk, b, {}, stepped(0, 6, 10));

    // Data of 8 and 24 bytes is treated as a plain run of 2 and 6 numbers.
    for (std::size_t n : {8u, 24u}) {
        const Bytes kd = counting(n);
        Bytes k = kd;
        EXPECT_EQ(callFlipper(fourCC("kdta"), k, false), 0);
        EXPECT_EQ(k, kd);
        EXPECT_EQ(callFlipper(fourCC("kdta"), k, false, 1, kAppDataDomain), 0);
        expectFields(kd, k, {}, stepped(0, 4, n / 4));
    }
}

TEST(ByteOrder, AllFlippersAreRegisteredAndRefuseNull) {
    ResourceFlippersInstaller::ensureInstalled();
    for (uint32_t type : qn::kFlippedResourceTypes) {
        qn::res::CoreEndianFlipProc proc = nullptr;
        // Starts as a non-null value, so that the null expected below must have been written by
        // the lookup.
        void* ref = reinterpret_cast<void*>(1);
        ASSERT_EQ(qn::res::CoreEndianGetFlipper(qn::res::kResourceDomain, type, &proc, &ref), 0);
        ASSERT_NE(proc, nullptr);
        EXPECT_EQ(ref, nullptr);
        // The call claims 8 bytes but passes no pointer, and must be answered as missing data.
        EXPECT_EQ(proc(qn::res::kResourceDomain, type, 1128, nullptr, 8, false, nullptr), qn::res::kFlipNoData);
    }
    qn::res::CoreEndianFlipProc none = nullptr;
    // Differs from a registered type in the case of one letter, so types are matched exactly, and
    // a failed lookup leaves the caller's pointer null.
    EXPECT_NE(qn::res::CoreEndianGetFlipper(qn::res::kResourceDomain, fourCC("atSt"), &none, nullptr), 0);
    EXPECT_EQ(none, nullptr);
}

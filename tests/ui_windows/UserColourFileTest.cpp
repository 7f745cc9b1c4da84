// The user colour file: a round trip keeps every colour and its order,
// hostile files are read within their bounds, and the file is replaced
// whole.
#include "app/UserColourFile.h"
#include "model/ColorTable.h"
#include "tests/AlertLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

COLOR_UNIT colour(std::uint32_t uid, const char* name, std::uint16_t red) {
    COLOR_UNIT c{};
    c.uid = uid;
    color_set_name(c, name, std::strlen(name));
    c.rgb[0] = c.components[0] = red;
    c.model = 1;
    c.kind = 1;
    c.strength = 1.0f;
    c.overprint = 3;
    return c;
}

std::vector<std::uint32_t> ids(const CColorTable& t) {
    std::vector<std::uint32_t> out;
    for (unsigned i = 0; i < t.getUsedCount(); ++i) out.push_back(std::uint32_t(t.getUIDFromIndex(i)));
    return out;
}

std::string name(const CColorTable& t, unsigned i) {
    COLOR_UNIT c;
    t.getByIndex(i, &c);
    return std::string(reinterpret_cast<const char*>(c.name + 1), c.name[0]);
}

TEST(UserColourFile, RoundTripKeepsOrderAndFields) {
    CColorTable t;
    t.appendAtEnd(colour(0, "Normal Text", 0));
    t.appendAtEnd(colour(130, "Brick", 40000));
    t.appendAtEnd(colour(1, "White", 65535)); // White after another colour stays there
    t.appendAtEnd(colour(128, "Sea", 1234));
    const std::string bytes = UserColourBytes(t);
    ASSERT_EQ(bytes.size(), 4 * kColourRecordSize);
    // Big-endian identifier first, the name's length byte next.
    EXPECT_EQ(static_cast<unsigned char>(bytes[kColourRecordSize + 3]), 130);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kColourRecordSize + 4]), 5);
    CColorTable back;
    EXPECT_EQ(ReadUserColours(back, bytes), 4u);
    EXPECT_EQ(ids(back), (std::vector<std::uint32_t>{0, 130, 1, 128}));
    EXPECT_EQ(name(back, 1), "Brick");
    COLOR_UNIT c;
    ASSERT_EQ(back.getByIndex(1, &c), 0);
    EXPECT_EQ(c.rgb[0], 40000);
    EXPECT_EQ(c.components[0], 40000);
    EXPECT_EQ(c.model, 1);
    EXPECT_EQ(c.kind, 1);
    float strength = 0;
    std::memcpy(&strength, reinterpret_cast<const char*>(&c) + offsetof(COLOR_UNIT, strength), sizeof strength);
    EXPECT_EQ(strength, 1.0f);
    EXPECT_EQ(c.overprint, 3);
    EXPECT_EQ(UserColourBytes(back), bytes);
}

TEST(UserColourFile, OverprintIsLittleEndianAndOlderBigEndianFilesRead) {
    CColorTable t;
    t.appendAtEnd(colour(0, "Normal Text", 0));
    const std::string bytes = UserColourBytes(t);
    ASSERT_EQ(bytes.size(), kColourRecordSize);
    // Overprint 3 is written low byte first.
    EXPECT_EQ(static_cast<unsigned char>(bytes[90]), 3);
    EXPECT_EQ(static_cast<unsigned char>(bytes[91]), 0);
    struct Case {
        unsigned char b90, b91;
        std::uint16_t overprint;
    };
    const Case cases[] = {
        {1, 0, 1}, {2, 0, 2}, {3, 0, 3},    // little-endian, as written now
        {0, 1, 1}, {0, 2, 2}, {0, 3, 3},    // big-endian, as older files hold it
        {0, 0, 0}, {7, 0, 7}, {0, 9, 2304}, // meaningless either way: read as written
    };
    for (const Case& c : cases) {
        std::string record = bytes;
        record[90] = char(c.b90);
        record[91] = char(c.b91);
        CColorTable back;
        ASSERT_EQ(ReadUserColours(back, record), 1u);
        COLOR_UNIT u;
        ASSERT_EQ(back.getByIndex(0, &u), 0);
        EXPECT_EQ(u.overprint, c.overprint) << int(c.b90) << " " << int(c.b91);
    }
}

TEST(UserColourFile, HostileFiles) {
    CColorTable t;
    t.appendAtEnd(colour(0, "Normal Text", 0));
    t.appendAtEnd(colour(200, "Red", 65535));
    const std::string good = UserColourBytes(t);
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t colours; // colours in the table afterwards
    };
    std::string longName = good;
    longName[kColourRecordSize + 4] = char(0xFF); // the length byte claims 255 bytes
    std::string twice = good + good.substr(kColourRecordSize);
    const Case cases[] = {
        {"empty", "", 9}, // the factory colours
        {"shorter than a record", good.substr(0, 91), 9},
        {"two records and 8 more bytes", good + std::string(8, 'x'), 2},
        {"a name longer than its field", longName, 2},
        {"an identifier met twice gets a new one", twice, 3},
    };
    for (const Case& c : cases) {
        CColorTable back;
        ReadUserColours(back, c.bytes);
        EXPECT_EQ(back.getUsedCount(), c.colours) << c.what;
    }
    CColorTable cut;
    ReadUserColours(cut, longName);
    EXPECT_EQ(name(cut, 1).size(), 63u);
    CColorTable dup;
    ReadUserColours(dup, twice);
    EXPECT_EQ(ids(dup)[1], 200u);
    EXPECT_NE(ids(dup)[2], 200u);
    // A huge file is read only up to the table's limit.
    std::string huge;
    for (std::uint32_t i = 0; i < kMaxColourRecords + 10; ++i) {
        COLOR_UNIT c = colour(1000 + i, "x", 1);
        CColorTable one;
        one.appendAtEnd(c);
        huge += UserColourBytes(one);
    }
    CColorTable big;
    EXPECT_EQ(ReadUserColours(big, huge), kMaxColourRecords);
}

// A colour's strength that is no number from 0 to 1 (not a number, infinite,
// negative, above 1) reads as a full-strength colour: a document given that
// colour is written with a strength its own reader takes back.
TEST(UserColourFile, AStrengthOutsideZeroToOneReadsAsFull) {
    struct Case {
        std::uint32_t bits; // the float's bits as stored
        float strength;     // read back
    } cases[] = {
        {0x7FC00000u, 1.0f}, // not a number
        {0x7F800000u, 1.0f}, // infinite
        {0xFF800000u, 1.0f}, // minus infinite
        {0xBF800000u, 1.0f}, // -1
        {0x41200000u, 1.0f}, // 10
        {0x3E800000u, 0.25f}, {0x00000000u, 0.0f},
    };
    for (const Case& c : cases) {
        CColorTable t;
        t.appendAtEnd(colour(0, "Normal Text", 0));
        t.appendAtEnd(colour(200, "Red", 65535));
        std::string bytes = UserColourBytes(t);
        for (int k = 0; k < 4; ++k) bytes[kColourRecordSize + 86 + k] = char(c.bits >> (24 - 8 * k));
        CColorTable back;
        ASSERT_EQ(ReadUserColours(back, bytes), 2u);
        COLOR_UNIT red;
        ASSERT_EQ(back.getByIndex(1, &red), 0);
        const float strength = red.strength; // the record is packed
        EXPECT_EQ(strength, c.strength) << std::hex << c.bits;
    }
}

TEST(UserColourFile, WrittenWholeAndReadBack) {
    const fs::path dir = fs::temp_directory_path() / ("qn-colours-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    CColorTable t;
    t.setFactoryDefineColor();
    t.append(colour(0, "Mine", 999));
    ASSERT_TRUE(WriteUserColourFile(dir, t));
    EXPECT_EQ(fs::file_size(dir / "Color" / "UserDefaultColor3"), 10 * kColourRecordSize);
    CColorTable back;
    ASSERT_TRUE(ReadUserColourFile(dir, back));
    EXPECT_EQ(ids(back), ids(t));
    EXPECT_EQ(name(back, 9), "Mine");
    // The older file is read when the current one is missing.
    fs::rename(dir / "Color" / "UserDefaultColor3", dir / "Color" / "UserDefaultColor2");
    CColorTable older;
    ASSERT_TRUE(ReadUserColourFile(dir, older));
    EXPECT_EQ(older.getUsedCount(), 10u);
    // No folder at all: factory colours.
    fs::remove_all(dir / "Color");
    CColorTable none;
    ASSERT_TRUE(ReadUserColourFile(dir, none));
    EXPECT_EQ(none.getUsedCount(), 9u);
    // Without a user data folder the table is left alone.
    EXPECT_FALSE(ReadUserColourFile({}, none));
    EXPECT_EQ(none.getUsedCount(), 9u);
    fs::remove_all(dir);
}

// A colour file that cannot be read whole (a record cut short, more records
// than the table takes) gives the colours it holds whole; it is kept aside as
// it was and said once, and the quit writes the colours read beside it.
TEST(UserColourFile, ADamagedFileIsKeptAsideAndItsWholeColoursRead) {
    CColorTable sample;
    sample.setFactoryDefineColor();
    sample.append(colour(0, "Mine", 999));
    const std::string whole = UserColourBytes(sample);
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t colours;
    } cases[] = {
        {"last colour cut short", whole.substr(0, whole.size() - 40), 9},
        {"a few bytes only", whole.substr(0, 50), 9}, // the factory colours
        {"more colours than the table takes", std::string(), kMaxColourRecords},
    };
    for (std::size_t i = 0; i <= kMaxColourRecords; ++i) cases[2].bytes += whole.substr(0, kColourRecordSize);
    const fs::path dir = fs::temp_directory_path() / ("qn-colours-damaged-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir / "Color");
        const fs::path file = dir / "Color" / "UserDefaultColor3";
        std::ofstream(file, std::ios::binary) << c.bytes;
        AlertLog alerts;
        qn::AlertService* previous = qn::setAlertService(&alerts);
        CColorTable t;
        ASSERT_TRUE(ReadUserColourFile(dir, t));
        EXPECT_EQ(t.getUsedCount(), c.colours);
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_NE(alerts.shown[0].find("UserDefaultColor3.damaged"), std::string::npos) << alerts.shown[0];
        ASSERT_TRUE(WriteUserColourFile(dir, t));
        std::ifstream kept(dir / "Color" / "UserDefaultColor3.damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.bytes);
        EXPECT_EQ(fs::file_size(file), c.colours * kColourRecordSize);
        // The file written is sound: the next start says nothing.
        CColorTable again;
        ASSERT_TRUE(ReadUserColourFile(dir, again));
        EXPECT_EQ(again.getUsedCount(), c.colours);
        EXPECT_EQ(alerts.shown.size(), 1u);
        qn::setAlertService(previous);
    }
    fs::remove_all(dir);
}

} // namespace

/*
 * Tests the six-bit text coding in both directions: bytes to plain text, bytes to the framed web
 * form, and either text back to bytes. The cases go through three local wrappers that size the
 * output buffer, check what lies at the end of the text and trim the result to the count returned.
 * Expected values come from a fixed table, from seeded random bytes and from fixture files. The
 * last test follows one string through packing, the web form, decoding and unpacking.
 */
#include "foundation/SixBitText.h"
#include "foundation/CompressedBlock.h"
#include "foundation/HString.h"

#include "StorageTestSupport.h"

#include <random>
#include <string>

using qn::test::Bytes;
using qn::test::handleBytes;
using qn::test::readFixture;

namespace {

std::string encode(Bytes in) {
    // One byte more than the stated length is allocated as a sentinel. Three input bytes give
    // length 4, so out[4] must still hold '#', a character the plain text cannot contain.
    std::string out(std::size_t(sixBitLength(long(in.size()))) + 1, '#');
    const int n = make6BitData(in.data(), reinterpret_cast<unsigned char*>(out.data()), int(in.size()));
    EXPECT_EQ(out.back(), '#') << "wrote past the stated length";
    out.resize(std::size_t(n));
    return out;
}

std::string encodeWeb(Bytes in) {
    // The nine spare bytes are four for "QNF.", four for ".qnf" and one for the closing zero.
    // Empty input uses exactly those nine.
    std::string out(std::size_t(sixBitLength(long(in.size()))) + 9, '#');
    unsigned char none = 0; // an empty vector has no address; the encoder wants one
    const int n =
        make6BitWebData(in.empty() ? &none : in.data(), reinterpret_cast<unsigned char*>(out.data()), int(in.size()));
    EXPECT_EQ(out[std::size_t(n)], '\0');
    out.resize(std::size_t(n));
    return out;
}

Bytes decode(std::string text) {
    // Four characters give three bytes, and the 3 added covers a partial last group and the zero:
    // "ool" needs two bytes plus the zero. The 0xEE fill keeps an untouched byte from passing as
    // that zero.
    Bytes out(3 * (text.size() / 4) + 3, 0xEE);
    const int n = make8BitData(reinterpret_cast<unsigned char*>(text.data()), out.data(), int(text.size()));
    EXPECT_EQ(out[std::size_t(n)], 0) << "no zero byte after the data";
    out.resize(std::size_t(n));
    return out;
}

Bytes randomBytes(std::size_t n, unsigned seed) {
    // The generator's sequence is fixed by the C++ standard, so a failing length fails with the
    // same bytes on every machine.
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& c : b) c = uint8_t(rng());
    return b;
}

} // namespace

TEST(SixBitText, KnownEncodings) {
    struct Case {
        Bytes in;
        std::string out;
    };
    // Each character is 48 plus six bits, high bits first. "abc" is 0x61 0x62 0x63, which splits
    // into 24, 22, 9 and 35, giving H, F, 9 and S. A short last group is filled with zero bits:
    // 0xFF becomes 63 and 48, "o`".
    const Case cases[] = {
        {{0, 0, 0}, "0000"},
        {{0xFF, 0xFF, 0xFF}, "oooo"},
        {{0xFF}, "o`"},
        {{0xFF, 0xFF}, "ool"},
        {{'a', 'b', 'c'}, "HF9S"},
        {{1, 2, 3, 4}, "0@8310"},
        {{0xFB, 0xEF, 0xBE, 0xFB, 0xEF}, "nnnnnnl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.in), c.out);
        EXPECT_EQ(decode(c.out), c.in);
    }
    EXPECT_EQ(encode({}), "");
}

TEST(SixBitText, RoundTripsEveryLengthUpTo300) {
    for (std::size_t n = 0; n <= 300; ++n) {
        const Bytes data = randomBytes(n, unsigned(n));
        const std::string text = encode(data);
        ASSERT_EQ(long(text.size()), sixBitLength(long(n)));
        for (char c : text) ASSERT_TRUE(c >= 48 && c <= 111);
        ASSERT_EQ(decode(text), data) << n;
        ASSERT_EQ(decode(encodeWeb(data)), data) << n;
    }
}

TEST(SixBitText, WebFormEscapesAndFrames) {
    EXPECT_EQ(encodeWeb({}), "QNF..qnf");
    // Bytes whose 6-bit values are 12, 14, 16 and 44 (the characters < > @ \).
    const Bytes awkward = {0x30, 0xE4, 0x2C};
    EXPECT_EQ(encode(awkward), "<>@\\");
    // The four replacements lie outside 48 to 111, so they cannot be confused with another six-bit
    // value.
    EXPECT_EQ(encodeWeb(awkward), "QNF.()*|.qnf");
    const Bytes data = randomBytes(3000, 99);
    const std::string web = encodeWeb(data);
    EXPECT_EQ(web.find_first_of("<>@\\"), std::string::npos);
    EXPECT_EQ(web.substr(0, 4), "QNF.");
    EXPECT_EQ(web.substr(web.size() - 4), ".qnf");
}

TEST(SixBitText, WebReaderSkipsLayoutCharacters) {
    const Bytes data = randomBytes(500, 5);
    const std::string web = encodeWeb(data);
    std::string spread = web.substr(0, 4);
    // The 500 bytes make 667 characters, so the closing frame starts at index 671. That is a
    // multiple of 11 and 672 is one of 7, so the closing frame is broken up as well as the data.
    for (std::size_t i = 4; i < web.size(); ++i) {
        spread += web[i];
        if (i % 7 == 0) spread += "\r\n";
        if (i % 11 == 0) spread += " %\t";
    }
    spread += "\n%%";
    EXPECT_EQ(decode(spread), data);
}

TEST(SixBitText, PlainReaderSkipsNothing) {
    const Bytes data = {'a', 'b', 'c', 'd', 'e', 'f'};
    std::string text = encode(data);
    text.insert(4, "\n");
    EXPECT_NE(decode(text), data);
}

// Comparing with stored files in both directions catches a mistake that encoder and decoder share,
// which a round trip would hide.
TEST(SixBitText, MatchesTheIndependentWebFixtures) {
    for (const char* name : {"empty", "abc", "qnf_text", "random3000"}) {
        SCOPED_TRACE(name);
        const Bytes box = readFixture(std::string(name) + ".qnz");
        const Bytes web = readFixture(std::string(name) + ".web");
        EXPECT_EQ(encodeWeb(box), std::string(web.begin(), web.end()));
        EXPECT_EQ(decode(std::string(web.begin(), web.end())), box);
    }
}

TEST(SixBitText, ShortAndNullInputs) {
    unsigned char out[8] = {0xEE};
    EXPECT_EQ(make6BitData(nullptr, out, 3), 0);
    EXPECT_EQ(make6BitData(out, out, 0), 0);
    EXPECT_EQ(make8BitData(nullptr, out, 4), 0);
    // A null pointer gives 0, while a real pointer with length 0 gives the bare frame of eight
    // characters.
    EXPECT_EQ(make6BitWebData(nullptr, out, 0), 0);
    // "QN" alone is too short to be the web frame and is read as plain text.
    unsigned char qn[2] = {'Q', 'N'};
    EXPECT_EQ(make8BitData(qn, out, 2), 1);
    // A lone character decodes to nothing.
    unsigned char one[1] = {'5'};
    EXPECT_EQ(make8BitData(one, out, 1), 0);
    // The two-character decode above left 0x85 here, so this shows that the zero is written even
    // when no data byte is.
    EXPECT_EQ(out[0], 0);
}

TEST(SixBitText, QNFWebDataIsTheWebFormOfTheCompressedText) {
    HString text("\\INFORMATION\r\\CONTENT\r\\T{F,1}{\\C{x}}{\\C{y}}\r%");
    Handle web = MakeQNFWebData(text);
    ASSERT_NE(web, nullptr);
    const Bytes got = handleBytes(web);
    DisposeHandle(web);
    const std::string s(got.begin(), got.end());
    EXPECT_EQ(s.substr(0, 4), "QNF.");
    EXPECT_EQ(s.substr(s.size() - 4), ".qnf");
    EXPECT_EQ(s.find('\0'), std::string::npos);
    Bytes box = decode(s);
    Handle plain = unzip(reinterpret_cast<char*>(box.data()), unsigned(box.size()));
    ASSERT_NE(plain, nullptr);
    const Bytes back = handleBytes(plain);
    DisposeHandle(plain);
    // The unpacked text is ten bytes longer than the source. The size has to be right before the
    // next line steps back ten bytes from the end.
    ASSERT_EQ(back.size(), text.view().size() + 10);
    EXPECT_EQ(std::string(back.begin(), back.end() - 10), std::string(text.view()));
}

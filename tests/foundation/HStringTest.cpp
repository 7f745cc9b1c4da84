/*
 * Exercises HString from construction through copying, appending, deleting, comparing and locking,
 * down to the hstr functions that work on bare blocks. A string's text lives in a block reached
 * through a handle, so the tests check block sizes and addresses as well as the text: an ordinary
 * copy has a block of its own, while interned copies share one text until a change. Some tests
 * lean on state shared between strings, namely the scratch block, the allocation counters and the
 * alert service, and must leave it usable for the next test.
 */
#include "foundation/HString.h"
#include "foundation/Alerts.h"
#include "foundation/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

const unsigned char kEmptyPascal[] = {0};
// The first byte is the length and no NUL follows, so these can be read only through the Pascal
// forms.
const unsigned char kHelloPascal[] = {5, 'h', 'e', 'l', 'l', 'o'};

// Collects the alerts the code under test shows.
class RecordingAlerts : public qn::AlertService {
public:
    RecordingAlerts() { previous = qn::setAlertService(this); }
    ~RecordingAlerts() override { qn::setAlertService(previous); }
    short showAlert(const qn::AlertRequest& request) override {
        shown.push_back(request);
        return 1;
    }
    std::vector<qn::AlertRequest> shown;
    qn::AlertService* previous = nullptr;
};

TEST(HString, ConstructionForms) {
    HString none;
    EXPECT_TRUE(none.is_empty());
    EXPECT_EQ(none.handle(), nullptr);
    EXPECT_EQ(none.length(), 0);

    HString fromNull(static_cast<const char*>(nullptr));
    EXPECT_TRUE(fromNull.is_empty());

    // A percent sign is copied byte for byte, never read as a format.
    HString percent("100%s %d");
    EXPECT_EQ(percent.str(), "100%s %d");
    HString assigned;
    assigned = "50%n";
    EXPECT_EQ(assigned.str(), "50%n");

    HString pascal(kHelloPascal);
    EXPECT_EQ(pascal.str(), "hello");
    HString emptyPascal(kEmptyPascal);
    EXPECT_TRUE(emptyPascal.is_empty());

    HString copy(pascal);
    EXPECT_EQ(copy.str(), "hello");
    EXPECT_NE(copy.handle(), pascal.handle());
    EXPECT_FALSE(copy.is_locked());
}

TEST(HString, BlockIsSizedExactlyWithTrailingNul) {
    HString s("abc");
    // Three characters and the NUL make 4 bytes; after the five digits are appended, 8 and the NUL
    // make 9.
    EXPECT_EQ(get_handle_size(s.handle()), 4);
    EXPECT_EQ((*s.handle())[3], 0);
    s.cat("%d", 12345);
    EXPECT_EQ(get_handle_size(s.handle()), 9);
    EXPECT_EQ(s.str(), "abc12345");
}

TEST(HString, PrintfBuilding) {
    HString s;
    EXPECT_TRUE(s.copy("%s=%d", "x", 42));
    EXPECT_EQ(s.str(), "x=42");
    EXPECT_TRUE(s.cat(" %.2f", 1.5));
    EXPECT_EQ(s.str(), "x=42 1.50");
    // An argument may point into the string's own text.
    EXPECT_TRUE(s.copy("[%s]", s.c_str()));
    EXPECT_EQ(s.str(), "[x=42 1.50]");
    EXPECT_TRUE(s.cat("%s", s.c_str()));
    EXPECT_EQ(s.str(), "[x=42 1.50][x=42 1.50]");
}

TEST(HString, LargeExpansionGrowsTheScratchBlockInSteps) {
    std::string big(40000, 'q');
    HString s("start");
    EXPECT_TRUE(s.cat("%s", big.c_str()));
    EXPECT_EQ(s.length(), 40005);
    // The 40000 bytes pass one step of 32768, so the capacity is at least two, 65536. It is a
    // floor, not an exact value, because the scratch block is shared between strings and an
    // earlier test may have grown it.
    EXPECT_GE(HString::scratch_capacity(), 65536);
    EXPECT_EQ(HString::scratch_capacity() % 32768, 0);
    EXPECT_EQ(s.view().substr(0, 5), "start");
}

TEST(HString, FailedScratchGrowthAlertsAndLeavesTheStringAlone) {
    RecordingAlerts alerts;
    HString s("keep");
    // The text is sized from the current capacity, so that the append has to grow the scratch
    // block however large earlier tests left it.
    std::string big(static_cast<std::size_t>(HString::scratch_capacity()) + 10, 'z');
    qn::memory_testing::fail_allocation_after(0);
    EXPECT_FALSE(s.cat("%s", big.c_str()));
    qn::memory_testing::fail_allocation_after(-1);
    EXPECT_EQ(s.str(), "keep");
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].params[0], "Buffer overflow.");
    EXPECT_EQ(alerts.shown[0].alertID, qn::kSayAlertID);
}

// An empty string is equal only to empty text; bytes compare unsigned.
struct CompareCase {
    const char* a; // null: a string without a block
    const char* b; // null: a null text
    int sign;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << (c.a ? c.a : "(none)") << " vs " << (c.b ? c.b : "(null)");
}

class HStringCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(HStringCompare, OrdersByUnsignedBytes) {
    const CompareCase& c = GetParam();
    HString a(c.a);
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(a.compare(c.b)), c.sign);
    // A null text becomes an empty string here, so null and "" have to order alike in both rounds
    // of checks.
    HString b(c.b);
    EXPECT_EQ(sign(a.compare(b)), c.sign);
    EXPECT_EQ(a == b, c.sign == 0);
    EXPECT_EQ(a != b, c.sign != 0);
    EXPECT_EQ(a < b, c.sign < 0);
    EXPECT_EQ(a > b, c.sign > 0);
    if (c.b) {
        EXPECT_EQ(a == c.b, c.sign == 0);
    }
}

// "B" (0x42) comes before "a" (0x61), so case counts and letters are not sorted by alphabet. 0x8A
// is 138 unsigned, above 'z' at 122, but would be -118 as a signed char and sort first.
INSTANTIATE_TEST_SUITE_P(Cases, HStringCompare,
                         ::testing::Values(CompareCase{nullptr, "abc", -1}, CompareCase{"", "abc", -1},
                                           CompareCase{nullptr, nullptr, 0}, CompareCase{nullptr, "", 0},
                                           CompareCase{"abc", nullptr, 1}, CompareCase{"abc", "", 1},
                                           CompareCase{"abc", "abc", 0}, CompareCase{"abc", "abd", -1},
                                           CompareCase{"abc", "ab", 1}, CompareCase{"ab", "abc", -1},
                                           CompareCase{"B", "a", -1},
                                           // 0x8A (Mac Roman a-umlaut) sorts after ASCII
                                           CompareCase{"\x8a", "z", 1}, CompareCase{"z", "\xff", -1}));

TEST(HString, CopyFromEmptySourcesEmptiesTheString) {
    HString s("old");
    EXPECT_TRUE(s.copy(kEmptyPascal));
    EXPECT_TRUE(s.is_empty());

    s = "old";
    HString none;
    s = none;
    EXPECT_TRUE(s.is_empty());

    s = "old";
    EXPECT_TRUE(s.copy(HString("")));
    EXPECT_TRUE(s.is_empty());

    s = "old";
    // Null is refused and the old text stays, unlike an empty source, which succeeds and clears
    // it. The cast picks the Pascal overload.
    EXPECT_FALSE(s.copy(static_cast<const unsigned char*>(nullptr)));
    EXPECT_EQ(s.str(), "old");
    EXPECT_FALSE(s.ncopy(nullptr, 3));
    EXPECT_EQ(s.str(), "old");
}

TEST(HString, CopyAndCatForms) {
    HString s;
    EXPECT_TRUE(s.copy(kHelloPascal));
    EXPECT_EQ(s.str(), "hello");
    EXPECT_TRUE(s.copy('x'));
    EXPECT_EQ(s.str(), "x");
    // ncopy goes by the count, so the NUL inside is kept as a character and the length is 3.
    EXPECT_TRUE(s.ncopy("a\0b", 3));
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(s.characterAtIndex(2), 'b');
    EXPECT_TRUE(s.cat('!'));
    EXPECT_TRUE(s.cat(kHelloPascal));
    EXPECT_TRUE(s.ncat("xyz", 2));
    // 3 + 1 + 5 + 2 = 11 bytes. The length is given because a view made from the pointer alone
    // would stop at the inner NUL.
    EXPECT_EQ(s.view(), std::string_view("a\0b!hellox"
                                         "y",
                                         11));
    EXPECT_FALSE(s.cat(static_cast<const unsigned char*>(nullptr)));
    EXPECT_FALSE(s.ncat(nullptr, 1));
    EXPECT_TRUE(s.cat(HString()));
    EXPECT_EQ(s.length(), 11);
    HString t("ab");
    EXPECT_TRUE(t.cat(t));
    EXPECT_EQ(t.str(), "abab");
}

TEST(HString, DelRemovesARangeIncludingTheLastCharacter) {
    HString s("abcdefg");
    // The range is half open: indices 2, 3 and 4 go, and 5 is the first kept.
    EXPECT_TRUE(s.del(2, 5));
    EXPECT_EQ(s.str(), "abfg");
    EXPECT_EQ(s.length(), 4);
    EXPECT_EQ(get_handle_size(s.handle()), 8); // del keeps the block's size
    EXPECT_TRUE(s.del(3, 4));                  // the last character
    EXPECT_EQ(s.str(), "abf");
    EXPECT_TRUE(s.del(0, 3));
    EXPECT_EQ(s.str(), "");

    HString r("abc");
    EXPECT_FALSE(r.del(2, 1));
    EXPECT_FALSE(r.del(0, 4));
    EXPECT_FALSE(r.del(-1, 2));
    EXPECT_FALSE(r.del(3, 3));
    EXPECT_EQ(r.str(), "abc");
    EXPECT_FALSE(HString().del(0, 0));
}

TEST(HString, ToPascalCutsAt255) {
    unsigned char buf[256];
    HString s(std::string(300, 'a'));
    // The length byte can hold no more than 255, so 300 characters are cut and false reports it,
    // with the buffer still filled. Exactly 255 fits: the length byte and the text take all 256.
    EXPECT_FALSE(s.to_pascal(buf));
    EXPECT_EQ(buf[0], 255);
    HString t(std::string(255, 'b'));
    EXPECT_TRUE(t.to_pascal(buf));
    EXPECT_EQ(buf[0], 255);
    EXPECT_EQ(buf[255], 'b');
    EXPECT_FALSE(t.to_pascal(nullptr));
}

TEST(HString, ToCForms) {
    HString s("hello");
    char buf[8];
    EXPECT_TRUE(s.to_c(buf));
    EXPECT_STREQ(buf, "hello");
    char small[4];
    // Four bytes hold three characters and the NUL, so the text is cut and the result is false.
    // The form without a size relies on the caller's buffer being large enough.
    EXPECT_FALSE(s.to_c(small, sizeof small));
    EXPECT_STREQ(small, "hel");
    EXPECT_FALSE(s.to_c(nullptr));
    HString none;
    EXPECT_TRUE(none.to_c(buf));
    EXPECT_STREQ(buf, "");
}

TEST(HString, CharacterAtIndex) {
    HString s("a\xe9");
    EXPECT_EQ(s.characterAtIndex(0), 'a');
    // Bytes above 0x7F come back negative, 0xE9 as -23.
    EXPECT_EQ(s.characterAtIndex(1), static_cast<signed char>(0xe9));
    EXPECT_EQ(s.characterAtIndex(2), 0);
    EXPECT_EQ(s.characterAtIndex(-1), 0);
}

TEST(HString, LockDetachAttach) {
    HString s("text");
    EXPECT_EQ(s.get_ptr(), nullptr);
    s.lock();
    ASSERT_NE(s.get_ptr(), nullptr);
    EXPECT_STREQ(s.get_ptr(), "text");
    s.cat("!");
    EXPECT_FALSE(s.is_locked()); // every text operation ends unlocked
    EXPECT_EQ(s.get_ptr(), nullptr);

    // The caller now owns the block, 5 characters and the NUL, until attach hands it to t; that is
    // why it is not disposed of here.
    char** h = s.detach();
    EXPECT_TRUE(s.is_empty());
    EXPECT_EQ(get_handle_size(h), 6);
    HString t;
    EXPECT_FALSE(t.attach(nullptr));
    EXPECT_TRUE(t.attach(h));
    EXPECT_EQ(t.str(), "text!");
    EXPECT_EQ(t.length(), 5);

    // A block without its NUL is made safe: its last byte becomes the end.
    char** raw = new_handle(3);
    std::memcpy(*raw, "xyz", 3);
    HString u;
    EXPECT_TRUE(u.attach(raw));
    EXPECT_EQ(u.str(), "xy");
    char** zero = new_handle(0); // no room for the NUL
    // A refused block stays with the caller, who has to dispose of it.
    EXPECT_FALSE(u.attach(zero));
    dispose_handle(zero);
}

// Shared texts: copies share them, every change gives the changed string a
// block of its own, and the shared text itself never changes.
TEST(HString, SharedTextsAreCopiedFreeAndNeverChange) {
    HString font("Times New Roman");
    ASSERT_TRUE(font.intern());
    EXPECT_TRUE(font.is_shared());
    EXPECT_EQ(font.str(), "Times New Roman");
    const long blocks = qn::memory_testing::live_blocks();

    HString a(font), b, c;
    b = font;
    c.copy(font);
    EXPECT_TRUE(a.is_shared() && b.is_shared() && c.is_shared());
    EXPECT_EQ(qn::memory_testing::live_blocks(), blocks) << "copies of a shared text make no block";
    EXPECT_EQ(a.c_str(), font.c_str());
    EXPECT_TRUE(a == font);
    HString moved(std::move(a));
    EXPECT_TRUE(moved.is_shared());
    EXPECT_TRUE(a.is_empty());

    // Each kind of change, on a string sharing the text.
    struct Change {
        const char* what;
        void (*apply)(HString&);
        const char* result;
    };
    // Several changes read from the very text they leave: the tail at offset 6 is "New Roman", of
    // which 3 bytes give "New". The source has to stay readable until the new text is complete.
    const Change changes[] = {
        {"cat", [](HString& s) { s.cat("!"); }, "Times New Roman!"},
        {"cat of itself", [](HString& s) { s.cat(s); }, "Times New RomanTimes New Roman"},
        {"ncopy", [](HString& s) { s.ncopy("Symbol", 6); }, "Symbol"},
        {"ncopy of its own tail", [](HString& s) { s.ncopy(s.c_str() + 6, 3); }, "New"},
        {"del", [](HString& s) { s.del(0, 6); }, "New Roman"},
        {"empty", [](HString& s) { s.empty(); }, ""},
        {"printf copy", [](HString& s) { s.copy("%s-%d", s.c_str(), 2); }, "Times New Roman-2"},
        {"write through the locked block",
         [](HString& s) {
             // Locking gives out a writable pointer, so the string must have a block of its own by
             // then.
             s.lock();
             s.get_ptr()[0] = 'L';
             s.unlock();
         },
         "Limes New Roman"},
        {"write through the handle", [](HString& s) { (*s.handle())[1] = 'I'; }, "TImes New Roman"},
    };
    for (const Change& change : changes) {
        HString s(font);
        ASSERT_TRUE(s.is_shared()) << change.what;
        change.apply(s);
        EXPECT_EQ(s.str(), change.result) << change.what;
        EXPECT_FALSE(s.is_shared()) << change.what;
        EXPECT_EQ(font.str(), "Times New Roman") << change.what;
        EXPECT_EQ(b.str(), "Times New Roman") << change.what;
    }

    // A detached block belongs to the caller, and is a block like any other.
    HString d(font);
    char** h = d.detach();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(get_handle_size(h), 16);
    EXPECT_STREQ(*h, "Times New Roman");
    dispose_handle(h);
    EXPECT_EQ(qn::memory_testing::live_blocks(), blocks);

    // The same text interned again is the same shared text.
    HString again("Times New Roman");
    ASSERT_TRUE(again.intern());
    EXPECT_EQ(again.c_str(), font.c_str());

    // Empty, locked and long texts stay their own.
    HString none, locked("Courier"), longText(std::string(300, 'x'));
    EXPECT_FALSE(none.intern());
    locked.lock();
    EXPECT_FALSE(locked.intern());
    EXPECT_FALSE(longText.intern());
    EXPECT_FALSE(longText.is_shared());
}

TEST(HString, HandleTextFunctions) {
    // Bare blocks hold bytes with no NUL, so the size is the text's length. hcharcat returns the
    // new size, 4, while hstrins returns 1 for the one byte put in.
    char** block = new_handle(0);
    EXPECT_EQ(hstrcat(block, "abc"), 3);
    EXPECT_EQ(hcharcat(block, 'd'), 4);
    EXPECT_EQ(hstrins(block, 0, "<"), 1);
    EXPECT_EQ(hstrins(block, get_handle_size(block), ">"), 1);
    // The block is "<abcd>" by now; offset 3 falls after "<ab".
    EXPECT_EQ(hstrins(block, 3, "-"), 1);
    ASSERT_EQ(get_handle_size(block), 7);
    EXPECT_EQ(std::string(*block, 7), "<ab-cd>");
    // Offset 7, the size, would append; 8 lies past the end and is refused with 0.
    EXPECT_EQ(hstrins(block, 8, "x"), 0);
    EXPECT_EQ(hstrins(block, -1, "x"), 0);
    EXPECT_EQ(hstrcat(nullptr, "x"), 0);
    EXPECT_EQ(hstrcat(block, nullptr), 0);
    EXPECT_EQ(hcharcat(nullptr, 'x'), 0);
    dispose_handle(block);

    // Unlike the appending functions, hstrcpy makes a new block and counts the NUL: 2 + 1 = 3.
    char** copy = hstrcpy("hi");
    ASSERT_EQ(get_handle_size(copy), 3);
    EXPECT_STREQ(*copy, "hi");
    dispose_handle(copy);
    EXPECT_EQ(hstrcpy(nullptr), nullptr);
}

} // namespace

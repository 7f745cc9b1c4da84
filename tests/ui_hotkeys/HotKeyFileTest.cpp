// The palette-button hot keys kept in "UserItem Toolbar2.pref": rows written
// and read back, the stored bytes, and damaged files, which give what could
// be read of them and are kept aside.
#include "app/HotKeyFile.h"
#include "app/UserLists.h"
#include "editor/EditorMacros.h"
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"
#include "platform/resources/ResourceFile.h"
#include "tests/AlertLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// The row types as four-character codes, first character in the top byte: 'h', 'k', 'y', 's' gives
// 0x686B7973. With them the tests look up and add rows in a ResourceFile directly, beside the
// hot-key reader and writer.
const std::uint32_t kHkys = 'h' << 24 | 'k' << 16 | 'y' << 8 | 's';
const std::uint32_t kHkpt = 'h' << 24 | 'k' << 16 | 'p' << 8 | 't';
const std::uint32_t kKdta = 'k' << 24 | 'd' << 16 | 't' << 8 | 'a';

// Expands a stored row so that its content can be compared or altered. The row is copied first
// because unzip takes a non-const pointer. A failed expansion fails the test and gives an empty
// result.
Bytes expand(const Bytes& row) {
    Bytes copy(row);
    Handle h = unzip(reinterpret_cast<char*>(copy.data()), unsigned(copy.size()));
    EXPECT_NE(h, nullptr);
    if (!h) return {};
    // The handle is 10 bytes longer than the row's content, so those are left off. The bytes must
    // be copied out before DisposeHandle releases the block.
    Bytes out(reinterpret_cast<unsigned char*>(*h), reinterpret_cast<unsigned char*>(*h) + GetHandleSize(h) - 10);
    DisposeHandle(h);
    return out;
}

// The way back from expand: a test expands a row, alters some bytes and packs it again, so that
// the reader gets past the expansion and meets the altered field itself.
Bytes compress(Bytes b) {
    Handle z = zip(reinterpret_cast<char*>(b.data()), unsigned(b.size()));
    Bytes out(reinterpret_cast<unsigned char*>(*z), reinterpret_cast<unsigned char*>(*z) + GetHandleSize(z));
    DisposeHandle(z);
    return out;
}

// The two entries the expected bytes and sizes below are built on. Changing a value or a picture's
// length here means changing those too.
std::vector<HotKeyEntry> sample() {
    std::vector<HotKeyEntry> e(2);
    e[0].key = HOTKEY{0x0100, 0x2E, 'M'};
    e[0].item = {20, 5};
    // The length is given because the picture starts with a zero byte; without it the string would
    // be empty.
    e[0].picture = std::string("\x00\x0A\x00\x00\x00\x00\x00\x10\x00\x20", 10);
    e[1].key = HOTKEY{0x0A00, 0x12, '1'};
    e[1].item = {3, 0};
    e[1].picture = "pict";
    return e;
}

// A folder for one test, removed with its contents at the end of the scope. The process number
// keeps parallel runs apart, the counter the folders within one process.
struct HotKeyTempFolder {
    fs::path path;
    HotKeyTempFolder() {
        path = fs::temp_directory_path() / ("qn-hotkeys-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::create_directories(path);
    }
    ~HotKeyTempFolder() { fs::remove_all(path); }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

} // namespace

TEST(HotKeyRows, StoredBytesOfEachRow) {
    const auto e = sample();
    // Numbers are stored high byte first. The 14-byte header starts with the capacity and the
    // count, 2 each; then come 6 bytes per key: four for the modifiers, one for the key code, one
    // for the character. Two keys make 14 + 12 = 26 bytes.
    const Bytes keys = expand(MakeHotKeyRow(e));
    const Bytes want = {0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0,                   // header
                        0x00, 0x00, 0x01, 0x00, 0x2E, 'M', 0x00, 0x00, 0x0A, 0x00, 0x12, '1'};
    EXPECT_EQ(keys, want);
    // A count, then for each item its length, 8, followed by palette and item number in four bytes
    // each: 4 + 2 * 12 = 28 bytes.
    const Bytes items = expand(MakePaletteItemRow(e));
    const Bytes wantItems = {0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 20, 0, 0, 0, 5, 0, 0, 0, 8, 0, 0, 0, 3, 0, 0, 0, 0};
    EXPECT_EQ(items, wantItems);
    // The picture row is stored unpacked, so it is compared without expand: a count, then for each
    // picture a four-byte length and its bytes.
    const Bytes pics = MakeButtonPictureRow(e);
    ASSERT_EQ(pics.size(), 4u + 4 + 10 + 4 + 4);
    EXPECT_EQ(Bytes(pics.begin(), pics.begin() + 8), (Bytes{0, 0, 0, 2, 0, 0, 0, 10}));
}

TEST(HotKeyRows, ReadBackGivesTheSameEntries) {
    const auto e = sample();
    const Bytes k = MakeHotKeyRow(e), p = MakeButtonPictureRow(e), i = MakePaletteItemRow(e);
    const HotKeyRows read = ReadHotKeyRows(&k, &p, &i);
    ASSERT_TRUE(read.damage.empty()) << read.damage;
    const std::vector<HotKeyEntry>& back = read.entries;
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(back[n].key.modifiers, e[n].key.modifiers);
        EXPECT_EQ(back[n].key.keyCode, e[n].key.keyCode);
        EXPECT_EQ(back[n].key.charCode, e[n].key.charCode);
        EXPECT_EQ(back[n].item.palette, e[n].item.palette);
        EXPECT_EQ(back[n].item.item, e[n].item.item);
        EXPECT_EQ(back[n].picture, e[n].picture);
    }
    // The reader ignores slots beyond the count and bytes after them.
    Bytes stream = expand(k);
    // Byte 3 is the low byte of the capacity; the count in bytes 4 to 7 stays 2. The bytes added
    // are two unused slots of 6 and 7 more that belong to no slot.
    stream[3] = 4; // capacity 4
    stream.insert(stream.end(), 12 + 7, 0xEE);
    const Bytes roomy = compress(stream);
    const HotKeyRows again = ReadHotKeyRows(&roomy, &p, &i);
    ASSERT_TRUE(again.damage.empty()) << again.damage;
    EXPECT_EQ(again.entries.size(), 2u);
}

// Each case alters copies of three sound rows and names the entries that must still be read. Where
// a row's structure breaks, reading ends at that entry; where only a palette or item number is out
// of range, that entry is dropped and the next one is still read.
TEST(HotKeyRows, DamagedRowsKeepTheEntriesReadSoFar) {
    const auto e = sample();
    const Bytes k = MakeHotKeyRow(e), p = MakeButtonPictureRow(e), i = MakePaletteItemRow(e);
    struct Case {
        const char* what;
        std::function<void(Bytes& keys, Bytes& pics, Bytes& items)> damage;
        std::vector<std::size_t> kept; // the entries of sample() that are read
    };
    const Case cases[] = {
        {"hot keys that do not expand", [](Bytes& k, Bytes&, Bytes&) { k.resize(k.size() / 2); }, {}},
        {"count above capacity",
         [](Bytes& k, Bytes&, Bytes&) {
             Bytes s = expand(k);
             // The count says 3, but the row holds two keys, and both are read.
             s[7] = 3;
             k = compress(s);
         },
         {0, 1}},
        {"huge count",
         [](Bytes& k, Bytes&, Bytes&) {
             Bytes s = expand(k);
             // Capacity and count both become 0xFF000002, so the stored bytes, not the count, must
             // limit the reading.
             s[0] = s[4] = 0xFF;
             k = compress(s);
         },
         {0, 1}},
        {"elements cut short",
         [](Bytes& k, Bytes&, Bytes&) {
             Bytes s = expand(k);
             // 26 - 3 = 23 bytes: the header, one whole key of 6 and half of the second.
             s.resize(s.size() - 3);
             k = compress(s);
         },
         {0}},
        {"picture count above the hot keys'", [](Bytes&, Bytes& p, Bytes&) { p[3] = 3; }, {0, 1}},
        {"picture count below the hot keys'", [](Bytes&, Bytes& p, Bytes&) { p[3] = 1; }, {0}},
        {"first picture's length past the end", [](Bytes&, Bytes& p, Bytes&) { p[6] = 0x7F; }, {}},
        {"second picture cut short", [](Bytes&, Bytes& p, Bytes&) { p.resize(p.size() - 2); }, {0}},
        {"huge picture length", [](Bytes&, Bytes& p, Bytes&) { p[4] = 0xFF; }, {}},
        {"item length other than 8",
         [](Bytes&, Bytes&, Bytes& i) {
             Bytes s = expand(i);
             // Byte 7 is the low byte of the first item's length. With a wrong length there is no
             // telling where the next item starts, so neither entry is read.
             s[7] = 9;
             i = compress(s);
         },
         {}},
        {"items cut short",
         [](Bytes&, Bytes&, Bytes& i) {
             Bytes s = expand(i);
             // Of the 28 bytes only the last is lost, the end of the second item's number; the
             // first item is whole.
             s.resize(s.size() - 1);
             i = compress(s);
         },
         {0}},
        {"pictures missing", [](Bytes&, Bytes& p, Bytes&) { p.clear(); }, {}},
        {"palette number past the palettes",
         [](Bytes&, Bytes&, Bytes& i) {
             Bytes s = expand(i);
             // Bytes 8 to 11 hold the first item's palette number, which becomes 36.
             s[11] = 36;
             i = compress(s);
         },
         {1}},
        {"negative palette number",
         [](Bytes&, Bytes&, Bytes& i) {
             Bytes s = expand(i);
             // Four bytes of 0xFF read as -1 in a signed number.
             s[8] = s[9] = s[10] = s[11] = 0xFF;
             i = compress(s);
         },
         {1}},
        // Bombs: rows of a few kilobytes that would expand to 8 MB each; a
        // row may expand only to a bounded multiple of its stored size.
        {"hot-key row bomb",
         [](Bytes& k, Bytes&, Bytes&) {
             Bytes s = expand(k);
             // The row grows to 8388608 bytes, the new ones zero, which pack very small.
             s.resize(8u << 20);
             k = compress(s);
         },
         {}},
        {"palette-item row bomb",
         [](Bytes&, Bytes&, Bytes& i) {
             Bytes s = expand(i);
             s.resize(8u << 20);
             i = compress(s);
         },
         {}},
        {"item number past its palette's items",
         [](Bytes&, Bytes&, Bytes& i) {
             Bytes s = expand(i);
             // The first item's number is in bytes 12 to 15, so 5 becomes 0x0105, or 261.
             s[14] = 0x01;
             i = compress(s);
         },
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes kk = k, pp = p, ii = i;
        c.damage(kk, pp, ii);
        // An emptied picture row stands for one that is absent from the file, which the reader is
        // told by a null pointer.
        const HotKeyRows r = ReadHotKeyRows(&kk, pp.empty() ? nullptr : &pp, &ii);
        EXPECT_FALSE(r.damage.empty());
        // The loop below indexes the entries by the expected count, so a wrong size must end the
        // test here.
        ASSERT_EQ(r.entries.size(), c.kept.size());
        for (std::size_t n = 0; n < c.kept.size(); ++n) {
            const HotKeyEntry& want = e[c.kept[n]];
            EXPECT_EQ(r.entries[n].picture, want.picture);
            EXPECT_EQ(r.entries[n].item.palette, want.item.palette);
            EXPECT_EQ(r.entries[n].item.item, want.item.item);
            EXPECT_EQ(r.entries[n].key.charCode, want.key.charCode);
        }
    }
    // Sound rows say no damage.
    EXPECT_TRUE(ReadHotKeyRows(&k, &p, &i).damage.empty());
}

TEST(HotKeyFile, SurvivesWritingAndReadingAgain) {
    HotKeyTempFolder t;
    const fs::path file = t.path / kHotKeyFileName;
    qn_editor::HotKeyList list;
    for (const auto& e : sample()) list.Append(e.key, e.item, e.picture);
    ASSERT_TRUE(WriteHotKeyFile(file, list));
    qn_editor::HotKeyList back;
    std::string why;
    ASSERT_EQ(ReadHotKeyFile(file, back, &why), HotKeyFileResult::Read) << why;
    ASSERT_EQ(back.Count(), 2u);
    EXPECT_EQ(back.ItemAt(0).palette, 20);
    EXPECT_EQ(back.ItemAt(0).item, 5);
    // A start value that is no valid index here, so a search that finds the item but leaves the
    // index unset is noticed.
    unsigned at = 9;
    EXPECT_TRUE(back.SearchItem(20, 5, &at));
    EXPECT_EQ(at, 0u);
    // The same numbers exchanged must not match: palette and item are compared each in its place.
    EXPECT_FALSE(back.SearchItem(5, 20));
    EXPECT_TRUE(back.Search(HOTKEY{0x0A00, 0x12, 'x'}, at)); // the character is not compared
    EXPECT_EQ(at, 1u);
    // The stored rows are the rows made from the list, byte for byte.
    qn::res::ResourceFile f;
    ASSERT_EQ(f.load(file), qn::res::noErr);
    ASSERT_NE(f.find(kHkys, kHotKeyResourceID), nullptr);
    // Key and item rows are compared expanded, the picture row as stored.
    EXPECT_EQ(expand(f.find(kHkys, kHotKeyResourceID)->data), expand(MakeHotKeyRow(sample())));
    EXPECT_EQ(f.find(kHkpt, kHotKeyResourceID)->data, MakeButtonPictureRow(sample()));
    EXPECT_EQ(expand(f.find(kKdta, kHotKeyResourceID)->data), expand(MakePaletteItemRow(sample())));

    // An empty list keeps a hot-key row of count 0 and drops the others.
    ASSERT_TRUE(WriteHotKeyFile(file, qn_editor::HotKeyList()));
    ASSERT_EQ(f.load(file), qn::res::noErr);
    ASSERT_NE(f.find(kHkys, kHotKeyResourceID), nullptr);
    EXPECT_EQ(f.find(kHkpt, kHotKeyResourceID), nullptr);
    EXPECT_EQ(f.find(kKdta, kHotKeyResourceID), nullptr);
    // Missing picture and item rows are no damage when the count is 0. The list held two entries
    // before, so reading replaces its content.
    EXPECT_EQ(ReadHotKeyFile(file, back, &why), HotKeyFileResult::Read);
    EXPECT_EQ(back.Count(), 0u);
}

TEST(HotKeyFile, DamagedOrMissingFiles) {
    HotKeyTempFolder t;
    qn_editor::HotKeyList list;
    // The entry is there to show what reading does to a list already filled: a missing file leaves
    // it alone, a damaged one clears it.
    list.Append(HOTKEY{0x0100, 1, 'S'});
    std::string why;
    EXPECT_EQ(ReadHotKeyFile(t.path / "none.pref", list, &why), HotKeyFileResult::NoFile);
    EXPECT_EQ(list.Count(), 1u);
    // Not a resource file at all.
    const fs::path junk = t.path / "junk.pref";
    {
        FILE* f = std::fopen(junk.c_str(), "wb");
        std::fputs("garbage", f);
        std::fclose(f);
    }
    EXPECT_EQ(ReadHotKeyFile(junk, list, &why), HotKeyFileResult::Damaged);
    EXPECT_EQ(list.Count(), 0u);
    // A resource file whose rows disagree.
    qn::res::ResourceFile f;
    const auto e = sample();
    f.add(kHkys, kHotKeyResourceID, "", MakeHotKeyRow(e));
    // The picture row counts one entry, the other two rows count two.
    f.add(kHkpt, kHotKeyResourceID, "", MakeButtonPictureRow({e[0]}));
    f.add(kKdta, kHotKeyResourceID, "", MakePaletteItemRow(e));
    const fs::path odd = t.path / "odd.pref";
    ASSERT_EQ(f.save(odd), qn::res::noErr);
    // The list was emptied above; this entry must be gone again after reading, which the palette
    // number checked below confirms.
    list.Append(HOTKEY{0x0100, 1, 'S'});
    EXPECT_EQ(ReadHotKeyFile(odd, list, &why), HotKeyFileResult::Damaged);
    // The entry all three rows hold is read.
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.ItemAt(0).palette, e[0].item.palette);
}

// A toolbar file whose second button picture is cut short by 10 bytes: the
// first entry is read and stays across the quit; the damaged file is kept
// aside, as it was, and said once.
TEST(HotKeyFile, ADamagedFileKeepsWhatCouldBeReadAndIsKeptAside) {
    HotKeyTempFolder t;
    AlertLog alerts;
    // The alert service is shared by the whole process and alerts is local, so the previous
    // service is put back at the end.
    qn::AlertService* previous = qn::setAlertService(&alerts);
    const auto e = sample();
    std::vector<HotKeyEntry> two = e;
    two[1].picture = std::string(40, 'p');
    Bytes pictures = MakeButtonPictureRow(two);
    // The row has 4 + 4 + 10 + 4 + 40 = 62 bytes; the 52 left hold the first picture whole and 30
    // of the second one's 40 bytes.
    pictures.resize(pictures.size() - 10);
    qn::res::ResourceFile f;
    f.add(kHkys, kHotKeyResourceID, "", MakeHotKeyRow(two));
    f.add(kHkpt, kHotKeyResourceID, "", pictures);
    f.add(kKdta, kHotKeyResourceID, "", MakePaletteItemRow(two));
    const fs::path file = t.path / kHotKeyFileName;
    ASSERT_EQ(f.save(file), qn::res::noErr);
    std::string damaged;
    {
        FILE* in = std::fopen(file.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        char buf[4096];
        // The file's bytes are taken before LoadUserLists sets it aside. Appending by length keeps
        // zero bytes.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) damaged.append(buf, n);
        std::fclose(in);
    }
    qn_editor::buttonHotKeys().Clear();
    LoadUserLists(t.path);
    ASSERT_EQ(qn_editor::buttonHotKeys().Count(), 1u);
    EXPECT_EQ(qn_editor::buttonHotKeys().ItemAt(0).palette, e[0].item.palette);
    EXPECT_EQ(qn_editor::buttonHotKeys().ItemAt(0).item, e[0].item.item);
    EXPECT_EQ(qn_editor::buttonHotKeys().PictureAt(0), e[0].picture);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find(std::string(kHotKeyFileName) + ".damaged"), std::string::npos) << alerts.shown[0];
    EXPECT_NE(alerts.shown[0].find("cut short"), std::string::npos) << alerts.shown[0];
    // The quit writes what was read; the damaged file stays as it was.
    ASSERT_TRUE(SaveUserLists(t.path));
    std::string kept;
    {
        FILE* in = std::fopen((file.string() + ".damaged").c_str(), "rb");
        ASSERT_NE(in, nullptr);
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) kept.append(buf, n);
        std::fclose(in);
    }
    EXPECT_EQ(kept, damaged);
    // Emptied first, so that the entry counted next can only come from the file just written.
    qn_editor::buttonHotKeys().Clear();
    LoadUserLists(t.path);
    EXPECT_EQ(qn_editor::buttonHotKeys().Count(), 1u);
    EXPECT_EQ(alerts.shown.size(), 1u) << "the next start says nothing";
    // A second damaged file does not take the first one's place.
    ASSERT_EQ(f.save(file), qn::res::noErr);
    LoadUserLists(t.path);
    EXPECT_TRUE(fs::exists(file.string() + ".damaged 2"));
    EXPECT_EQ(alerts.shown.size(), 2u);
    qn_editor::buttonHotKeys().Clear();
    // LoadUserLists fills the macro list as well, and both lists outlive this test.
    qn_editor::macroHotKeys().Clear();
    qn::setAlertService(previous);
}

// Macros kept as clip files: the header's bytes, writing and reading a
// folder, the order of stored positions, old and new embedded texts, and
// hostile folders (names that are paths, names without a terminator, huge
// files, foreign files, many files, duplicate names) that lose no macro and
// touch nothing outside the clip folder.
#include "app/ClipFiles.h"
#include "app/UserLists.h"
#include "editor/EditorMacros.h"
#include "foundation/Alerts.h"
#include "tests/ui_hotkeys/CountingAlerts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;
using qnhotkey_test::CountingAlerts;

namespace {

struct TempFolder {
    fs::path path;
    TempFolder() {
        static int n = 0;
        path = fs::temp_directory_path() / ("qn-clips-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// A picture as the editor makes it: a little drawing around the QNF comment.
std::string pictureOf(const std::string& qnf) {
    auto comment = qn_editor::macro_comment(qnf);
    EXPECT_TRUE(comment);
    return std::string("\x00\x40\x00\x00\x00\x00\x00\x20\x00\x30\x00\x11\x02\xFF\x00\xA1\x00\x64", 18) + *comment +
           std::string("\x00\xFF", 2);
}

qn_editor::Macro macro(const std::string& name, const std::string& qnf, HOTKEY key = {}) {
    qn_editor::Macro m;
    m.name = name;
    m.qnf = qnf;
    m.key = key;
    m.picture = pictureOf(qnf);
    return m;
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

const char* const kQnfA = "\\B{\\C(x)}";
const char* const kQnfB = "\\B{\\C(y)\\C(z)}";
const char* const kQnfC = "\\B{\\C(1)}";

} // namespace

TEST(ClipFile, HeaderBytes) {
    const HOTKEY commandM{0x0100, 0x2E, 'M'};
    const std::string f = MakeClipFile(macro("Sum-1", kQnfA, commandM), 3);
    ASSERT_EQ(f.size(), kClipHeaderBytes + pictureOf(kQnfA).size());
    EXPECT_EQ(f.substr(0, 256), std::string(256, '\0'));
    EXPECT_EQ(f.substr(256, 2), std::string("\x03\x00", 2));
    EXPECT_EQ(f.substr(258, 32), std::string("Sum-1") + std::string(27, '\0'));
    EXPECT_EQ(f.substr(290, 6), std::string("\x00\x01\x00\x00\x2E\x4D", 6));
    EXPECT_EQ(f.substr(296, 216), std::string(216, '\0'));
    EXPECT_EQ(f.substr(512), pictureOf(kQnfA));
}

TEST(ClipFile, ReadBackAndEmbeddedTexts) {
    auto clip = ReadClipFile(MakeClipFile(macro("Sum-1", kQnfB, HOTKEY{0x0200, 0x12, '1'}), -2));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->version, ClipVersion::V35);
    EXPECT_EQ(clip->position, -2);
    EXPECT_EQ(clip->macro.name, "Sum-1");
    EXPECT_EQ(clip->macro.qnf, kQnfB);
    EXPECT_EQ(clip->macro.key.modifiers, 0x0200u);
    EXPECT_EQ(clip->macro.key.keyCode, 0x12);

    // Older clips: the plain text in pieces, joined in order.
    const std::string old = std::string(20, 'p') + "QNCL30##########" + "\\B{\\C(a)" + "##########" + "xx" +
                            "##########" + "\\C(b)}" + "##########" + "tail";
    EXPECT_EQ(ClipVersionOf(old), ClipVersion::V30);
    EXPECT_EQ(ExtractClipText(old, true), "\\B{\\C(a)\\C(b)}");
    // Eleven '#' inside a text stay; exactly ten end it.
    const std::string eleven = std::string("..QNCL30##########") + "a###########b" + "##########" + "c";
    EXPECT_EQ(ExtractClipText(eleven, false), "a###########b");
    // No run of ten '#': not a clip.
    EXPECT_EQ(ClipVersionOf(std::string(40, 'x') + "#########"), ClipVersion::None);
    EXPECT_FALSE(ReadClipFile(std::string(600, 'x')));
    // A marker that is not ours.
    EXPECT_EQ(ClipVersionOf("QNCL99##########abc##########"), ClipVersion::None);
}

TEST(ClipFile, HostileHeaders) {
    std::string f = MakeClipFile(macro("n", kQnfA), 0);
    // A name field without its terminator is read within the field.
    for (std::size_t i = 0; i < 32; ++i) f[258 + i] = 'A';
    auto clip = ReadClipFile(f);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->macro.name, std::string(32, 'A'));
    // A stated long name that does not match the field is not used.
    f[0] = char(200);
    clip = ReadClipFile(f);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->macro.name, std::string(32, 'A'));
    // Only the header: nothing to read.
    EXPECT_FALSE(ReadClipFile(f.substr(0, 512)));
    // A picture whose text does not decode is still a clip, with no text.
    std::string bad = f.substr(0, 512) + "..QNCL35##########" + "!!!!" + "##########";
    clip = ReadClipFile(bad);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->macro.qnf.empty());
}

TEST(ClipFile, LongNamesAndTenHashesSurvive) {
    const std::string longName = std::string(40, 'L') + "\xC3\xA9" + std::string(100, 'M');
    auto clip = ReadClipFile(MakeClipFile(macro(longName, kQnfA), 0));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->macro.name, longName);
    const std::string hashes = "a##########b";
    clip = ReadClipFile(MakeClipFile(macro(hashes, kQnfA), 0));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->macro.name, hashes);
    EXPECT_EQ(clip->macro.qnf, kQnfA);
}

TEST(ClipFileName, NamesNeverBecomePaths) {
    const struct {
        const char* name;
        std::size_t position;
    } cases[] = {{"../x", 0}, {"a/b", 1}, {"..", 2}, {".", 3}, {"", 4}, {".hidden", 5}, {"ok name", 6}};
    for (const auto& c : cases) {
        const std::string f = ClipFileName(c.name, c.position);
        EXPECT_FALSE(f.empty()) << c.name;
        EXPECT_EQ(f.find('/'), std::string::npos) << c.name;
        EXPECT_NE(f, ".") << c.name;
        EXPECT_NE(f, "..") << c.name;
        EXPECT_NE(f[0], '.') << c.name;
    }
    EXPECT_EQ(ClipFileName("ok name", 6), "ok name");
    EXPECT_EQ(ClipFileName(std::string("a\0b", 3), 1), "Macro 2");
    EXPECT_LE(ClipFileName(std::string(255, '%'), 0).size(), 255u);
}

TEST(ClipFolder, ThreeMacrosWrittenAndReadBack) {
    TempFolder t;
    const fs::path folder = t.path / "Clips" / "Default";
    qn_editor::MacroList list;
    list.Append(macro("Sum-1", kQnfA, HOTKEY{0x0100, 0x2E, 'M'}));
    list.Append(macro("Sum-2", kQnfB));
    list.Append(macro("Other", kQnfC, HOTKEY{0x0A00, 0x12, '1'}));
    ClipFolderState state;
    ASSERT_TRUE(SaveClipFolder(folder, list, state));
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{"Sum-1", "Sum-2", "Other"}));
    EXPECT_EQ(readFile(folder / "Other").substr(256, 2), std::string("\x02\x00", 2));

    qn_editor::MacroList back;
    ClipFolderState again;
    ASSERT_TRUE(LoadClipFolder(folder, back, again));
    ASSERT_EQ(back.Count(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(back.At(i).name, list.At(i).name);
        EXPECT_EQ(back.At(i).qnf, list.At(i).qnf);
        EXPECT_EQ(MacroPicture(back.At(i)), list.At(i).picture);
        EXPECT_TRUE(back.At(i).picture.empty()); // read when needed
        EXPECT_EQ(back.At(i).key.modifiers, list.At(i).key.modifiers);
        EXPECT_EQ(back.At(i).key.keyCode, list.At(i).key.keyCode);
    }
    // A deleted and a renamed macro: their old files go, after the new ones are written.
    back.Remove(1);
    back.SetName(1, "Renamed");
    ASSERT_TRUE(SaveClipFolder(folder, back, again));
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{"Sum-1", "Renamed"}));
}

TEST(ClipFolder, PositionsOrderTheMacros) {
    TempFolder t;
    writeFile(t.path / "zz", MakeClipFile(macro("five", kQnfA), 5));
    writeFile(t.path / "aa", MakeClipFile(macro("seven", kQnfB), 7));
    writeFile(t.path / "mm", MakeClipFile(macro("minus", kQnfC), -1));
    qn_editor::MacroList list;
    ClipFolderState state;
    ASSERT_TRUE(LoadClipFolder(t.path, list, state));
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(0).name, "minus");
    EXPECT_EQ(list.At(1).name, "five");
    EXPECT_EQ(list.At(2).name, "seven");
}

TEST(ClipFolder, HostileFolderLosesNothingAndTouchesOnlyItsOwnFiles) {
    TempFolder t;
    const fs::path folder = t.path / "Clips" / "Default";
    fs::create_directories(folder);
    // A foreign picture file, a huge file, a link leading out of the folder.
    writeFile(folder / "holiday.pict", std::string(600, 'x'));
    // A temporary file a crash left behind while writing a clip.
    writeFile(folder / ".Sum-1.AbC123", MakeClipFile(macro("Sum-1", kQnfA), 0));
    {
        std::ofstream big(folder / "big", std::ios::binary);
        big.seekp(std::streamoff(kMaxClipFileBytes + 10));
        big.put('\0');
    }
    writeFile(t.path / "outside", MakeClipFile(macro("outside", kQnfA), 0));
    fs::create_symlink(t.path / "outside", folder / "link");
    // Two files with the same name inside, 200 clips in all.
    writeFile(folder / "dup-a", MakeClipFile(macro("Same", kQnfA), 0));
    writeFile(folder / "dup-b", MakeClipFile(macro("Same", kQnfB), 1));
    for (int i = 0; i < 198; ++i)
        writeFile(folder / ("m" + std::to_string(i)), MakeClipFile(macro("M" + std::to_string(i), kQnfC), 2 + i));

    qn_editor::MacroList list;
    ClipFolderState state;
    ASSERT_TRUE(LoadClipFolder(folder, list, state));
    ASSERT_EQ(list.Count(), 200u);
    EXPECT_EQ(list.At(0).name, "Same");
    EXPECT_EQ(list.At(1).name, "Same-2");
    EXPECT_EQ(list.At(1).qnf, kQnfB);

    // Names that are paths stay inside the folder.
    list.SetName(2, "../x");
    list.SetName(3, "/etc/passwd");
    list.SetName(4, "..");
    ASSERT_TRUE(SaveClipFolder(folder, list, state));
    EXPECT_FALSE(fs::exists(t.path / "Clips" / "x"));
    EXPECT_FALSE(fs::exists(t.path / "x"));
    EXPECT_TRUE(fs::exists(folder / "holiday.pict"));
    EXPECT_TRUE(fs::exists(folder / ".Sum-1.AbC123"));
    EXPECT_TRUE(fs::exists(folder / "big"));
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_TRUE(fs::exists(t.path / "outside"));
    for (auto& e : fs::directory_iterator(t.path)) EXPECT_TRUE(e.path() == t.path / "Clips" || e.path() == t.path / "outside") << e.path();

    qn_editor::MacroList back;
    ClipFolderState again;
    ASSERT_TRUE(LoadClipFolder(folder, back, again));
    ASSERT_EQ(back.Count(), 200u);
    EXPECT_EQ(back.At(2).name, "../x");
    EXPECT_EQ(back.At(3).name, "/etc/passwd");
    EXPECT_EQ(back.At(4).name, "..");
    EXPECT_EQ(back.At(199).name, "M197");
}

TEST(ClipFolder, AForeignFileWithTheMacrosNameIsKept) {
    TempFolder t;
    writeFile(t.path / "Sum-1", "my own notes");
    qn_editor::MacroList list;
    list.Append(macro("Sum-1", kQnfA));
    ClipFolderState state;
    ASSERT_TRUE(SaveClipFolder(t.path, list, state));
    EXPECT_EQ(readFile(t.path / "Sum-1"), "my own notes");
    EXPECT_EQ(filesIn(t.path), (std::set<std::string>{"Sum-1", "Sum-1 (2)"}));
}

TEST(UserLists, HotKeysAndMacrosSurviveARestart) {
    TempFolder t;
    qn_editor::buttonHotKeys().Clear();
    qn_editor::macroHotKeys().Clear();
    qn_editor::buttonHotKeys().Append(HOTKEY{0x0100, 0x2E, 'M'}, {20, 5}, "pic");
    qn_editor::macroHotKeys().Append(macro("T-1", kQnfA, HOTKEY{0x0A00, 0x12, '1'}));
    ASSERT_TRUE(SaveUserLists(t.path));
    qn_editor::buttonHotKeys().Clear();
    qn_editor::macroHotKeys().Clear();
    LoadUserLists(t.path);
    ASSERT_EQ(qn_editor::buttonHotKeys().Count(), 1u);
    EXPECT_EQ(qn_editor::buttonHotKeys().ItemAt(0).palette, 20);
    ASSERT_EQ(qn_editor::macroHotKeys().Count(), 1u);
    EXPECT_EQ(qn_editor::macroHotKeys().At(0).qnf, kQnfA);
    EXPECT_TRUE(fs::exists(t.path / "UserItem Toolbar2.pref"));
    EXPECT_TRUE(fs::exists(t.path / "Clips" / "Default" / "T-1"));
    qn_editor::buttonHotKeys().Clear();
    qn_editor::macroHotKeys().Clear();
}

TEST(UserLists, ADamagedHotKeyFileGivesNoHotKeysAndAMessage) {
    TempFolder t;
    CountingAlerts alerts;
    writeFile(t.path / "UserItem Toolbar2.pref", "QNRSRC\r\n but cut short");
    qn_editor::buttonHotKeys().Clear();
    qn_editor::buttonHotKeys().Append(HOTKEY{0x0100, 0x2E, 'M'}, {20, 5}, "pic");
    LoadUserLists(t.path);
    EXPECT_EQ(qn_editor::buttonHotKeys().Count(), 0u);
    EXPECT_EQ(alerts.shown, 1);
    // No file at all: no message.
    fs::remove(t.path / "UserItem Toolbar2.pref");
    LoadUserLists(t.path);
    EXPECT_EQ(alerts.shown, 1);
    // The next quit writes a sound file again.
    ASSERT_TRUE(SaveUserLists(t.path));
    LoadUserLists(t.path);
    EXPECT_EQ(alerts.shown, 1);
    qn_editor::macroHotKeys().Clear();
}

TEST(ClipFile, ATextBombIsRefusedAndTheClipKept) {
    // A few kilobytes that would expand to 8 MB: the text may expand only to
    // a bounded multiple of its stored size.  A real text of the same length
    // in characters, packed as usual, still reads.
    const std::string bomb = "\\B{\\C(" + std::string(8u << 20, 'a') + ")}";
    auto clip = ReadClipFile(MakeClipFile(macro("bomb", bomb), 0));
    ASSERT_TRUE(clip);
    EXPECT_LT(MakeClipFile(macro("bomb", bomb), 0).size(), 64u * 1024);
    EXPECT_TRUE(clip->macro.qnf.empty());
    std::string real = "\\B{";
    for (int i = 0; real.size() < 50000; ++i) real += "\\C(x" + std::to_string(i * 7919 % 100003) + ")";
    real += "}";
    clip = ReadClipFile(MakeClipFile(macro("real", real), 0));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->macro.qnf, real);
}

TEST(ClipFolder, ManyClipsOfOneNameGetNumbersOnce) {
    TempFolder t;
    // 1000 clips all named "A", and one really named "A-3".
    for (int i = 0; i < 1000; ++i) writeFile(t.path / ("f" + std::to_string(i)), MakeClipFile(macro("A", kQnfA), std::int16_t(i)));
    writeFile(t.path / "g", MakeClipFile(macro("A-3", kQnfB), 2000));
    qn_editor::MacroList list;
    ClipFolderState state;
    ASSERT_TRUE(LoadClipFolder(t.path, list, state));
    ASSERT_EQ(list.Count(), 1001u);
    std::set<std::string> names;
    for (unsigned i = 0; i < list.Count(); ++i) names.insert(list.At(i).name);
    EXPECT_EQ(names.size(), 1001u);
    EXPECT_EQ(list.At(0).name, "A");
    EXPECT_EQ(list.At(1).name, "A-2");
    EXPECT_EQ(list.At(999).name, "A-1000");
    EXPECT_EQ(list.At(1000).name, "A-3-2");
}

TEST(ClipFolder, AQuitWritesOnlyTheClipsThatChanged) {
    TempFolder t;
    qn_editor::MacroList list;
    list.Append(macro("one", kQnfA));
    list.Append(macro("two", kQnfB));
    list.Append(macro("three", kQnfC));
    ClipFolderState state;
    ASSERT_TRUE(SaveClipFolder(t.path, list, state));
    auto inode = [&](const char* n) {
        struct stat st {};
        ::stat((t.path / n).c_str(), &st);
        return st.st_ino;
    };
    const auto one = inode("one"), two = inode("two");
    // A temporary that a killed quit left an hour ago goes at the next start;
    // one that someone else's program is writing now stays.
    writeFile(t.path / ".two.qnsave123456", "half");
    writeFile(t.path / ".two.qnsave7", "half");
    struct utimbuf old {std::time(nullptr) - 3600, std::time(nullptr) - 3600};
    ::utime((t.path / ".two.qnsave123456").c_str(), &old);

    qn_editor::MacroList back;
    ClipFolderState again;
    ASSERT_TRUE(LoadClipFolder(t.path, back, again));
    EXPECT_FALSE(fs::exists(t.path / ".two.qnsave123456"));
    EXPECT_TRUE(fs::exists(t.path / ".two.qnsave7"));
    fs::remove(t.path / ".two.qnsave7");
    // Nothing changed: nothing is written.
    ASSERT_TRUE(SaveClipFolder(t.path, back, again));
    EXPECT_EQ(inode("one"), one);
    EXPECT_EQ(inode("two"), two);
    // The first two exchange names: both files are written, each with its
    // own macro's picture (both read before either file is replaced).
    back.SetName(0, "two");
    back.SetName(1, "one");
    ASSERT_TRUE(SaveClipFolder(t.path, back, again));
    EXPECT_EQ(filesIn(t.path), (std::set<std::string>{"one", "two", "three"}));
    qn_editor::MacroList third;
    ClipFolderState state3;
    ASSERT_TRUE(LoadClipFolder(t.path, third, state3));
    ASSERT_EQ(third.Count(), 3u);
    EXPECT_EQ(third.At(0).name, "two");
    EXPECT_EQ(third.At(0).qnf, kQnfA);
    EXPECT_EQ(MacroPicture(third.At(0)), pictureOf(kQnfA));
    EXPECT_EQ(third.At(1).name, "one");
    EXPECT_EQ(MacroPicture(third.At(1)), pictureOf(kQnfB));
    EXPECT_EQ(MacroPicture(back.At(1)), pictureOf(kQnfB)); // the macro follows its file
}

// Alerts, string lists, key state, clipboard and web addresses through their
// replaceable services.
#include "foundation/Alerts.h"
#include "foundation/Clipboard.h"
#include "foundation/Keys.h"
#include "foundation/LaunchURL.h"
#include "foundation/Memory.h"
#include "foundation/PictureRect.h"
#include "foundation/StringLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>
#include <string>
#include <vector>

namespace {

// Stands in for the alert service while it lives: the constructor installs it and the destructor
// puts the former one back. Instances must therefore end in the reverse order of their creation.
// Requests are stored as copies, so tests can inspect them after the call that raised them has
// returned.
class RecordingAlertService : public qn::AlertService {
public:
    RecordingAlertService() { previous = qn::setAlertService(this); }
    ~RecordingAlertService() override { qn::setAlertService(previous); }
    short showAlert(const qn::AlertRequest& request) override {
        shown.push_back(request);
        return answer;
    }
    void beep() override { ++beeps; }
    std::vector<qn::AlertRequest> shown;
    // Returned for every alert; the tests compare it with what the alert functions return, to see
    // that the answer gets through.
    short answer = 2;
    int beeps = 0;
    qn::AlertService* previous = nullptr;
};

TEST(Alerts, StringListAlertsCarryTheListText) {
    RecordingAlertService alerts;
    // The first number picks the list and the second the text in it; with no third argument the
    // alert ID comes out as 129.
    EXPECT_EQ(NoteAlertToUser(201, 75), 2);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].kind, qn::AlertKind::Note);
    EXPECT_EQ(alerts.shown[0].alertID, 129);
    EXPECT_EQ(alerts.shown[0].params[0], "Please select part of the equation first.");
    EXPECT_TRUE(alerts.shown[0].params[1].empty());

    CautionAlertToUser(201, 30, 129);
    EXPECT_EQ(alerts.shown[1].kind, qn::AlertKind::Caution);
    EXPECT_EQ(alerts.shown[1].alertID, 129);
    EXPECT_NE(alerts.shown[1].params[0].find("damaged"), std::string::npos);

    // The first byte holds the length, 5, and no terminator follows, so the text has to be taken
    // by that count.
    const unsigned char text[] = {5, 'h', 'e', 'l', 'l', 'o'};
    CautionAlertToUser(text, 300);
    EXPECT_EQ(alerts.shown[2].params[0], "hello");
    EXPECT_EQ(alerts.shown[2].alertID, 300);
    // A null text still raises the alert, only with an empty message.
    CautionAlertToUser(nullptr, 300);
    EXPECT_EQ(alerts.shown[3].params[0], "");

    // A missing list or index gives an empty text, not a crash.
    NoteAlertToUser(9999, 1);
    NoteAlertToUser(201, 4000);
    EXPECT_EQ(alerts.shown[4].params[0], "");
    EXPECT_EQ(alerts.shown[5].params[0], "");
}

TEST(Alerts, FormattedAlertsTakeOutsideTextOnlyAsArguments) {
    RecordingAlertService alerts;
    // These would be directives in a format string; passed as an argument, they must come out
    // letter for letter.
    const char* outside = "%s%s%n%x";
    EXPECT_EQ(say_alert("Error: %s", outside), 2);
    EXPECT_EQ(alerts.shown[0].params[0], "Error: %s%s%n%x");
    EXPECT_EQ(alerts.shown[0].alertID, qn::kSayAlertID);
    EXPECT_EQ(alerts.shown[0].kind, qn::AlertKind::Caution);
    // Here the format does its normal work: 2.5 is printed with one decimal and %% becomes a
    // single percent sign.
    say_notify("%d items, %.1f%%", 3, 2.5);
    EXPECT_EQ(alerts.shown[1].params[0], "3 items, 2.5%");
    EXPECT_EQ(alerts.shown[1].alertID, qn::kSayNotifyID);
    EXPECT_EQ(alerts.shown[1].kind, qn::AlertKind::Note);
}

TEST(Alerts, MessagesAreCutTo254Characters) {
    RecordingAlertService alerts;
    // Both the warning and the notice are tried, one far over the limit and one only 46 characters
    // over.
    std::string longText(2000, 'm');
    say_alert("%s", longText.c_str());
    EXPECT_EQ(alerts.shown[0].params[0], std::string(254, 'm'));
    std::string longList(300, 'n');
    const std::string& fill = longList;
    say_notify("%s", fill.c_str());
    EXPECT_EQ(alerts.shown[1].params[0].size(), 254u);
}

TEST(Alerts, BeepGoesToTheService) {
    RecordingAlertService alerts;
    SysBeep(1);
    EXPECT_EQ(alerts.beeps, 1);
}

TEST(StringLists, ListsAreReadFromTheDataFiles) {
    EXPECT_EQ(qn::stringListText(201, 1), "Untitled");
    EXPECT_EQ(qn::stringListText(221, 1), "Show Toolbar");
    EXPECT_EQ(qn::stringListText(221, 2), "Hide Toolbar");
    EXPECT_EQ(qn::stringListText(200, 3), "Open");
    EXPECT_EQ(qn::stringListText(204, 3), "released "); // the escaped blank
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with the scheme.
    EXPECT_EQ(qn::stringListText(2310, 1).rfind("https://", 0), 0u);
    // UTF-8 in the file, Mac Roman in memory: the ellipsis is 0xC9.
    EXPECT_EQ(qn::stringListText(221, 35), "Fence Alignment\xC9");
    EXPECT_NE(qn::stringListText(203, 11).find('\n'), std::string::npos);
    // Texts are numbered from 1; index 0 and an index past the end both give an empty text.
    EXPECT_EQ(qn::stringListText(201, 0), "");
    EXPECT_EQ(qn::stringListText(201, 2000), "");
    EXPECT_EQ(qn::stringListCount(9999), 0);
    // A lower bound, so texts can be added to the list without breaking the test.
    EXPECT_GE(qn::stringListCount(201), 84);

    // Room for the length byte and the 255 characters it can count at most.
    unsigned char p[256];
    GetIndString(p, 201, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "Untitled");
    // A bad index must still write a length of 0, or the caller would read the text left from the
    // call above.
    GetIndString(p, 201, -3);
    EXPECT_EQ(p[0], 0);
    GetIndString(nullptr, 201, 1);
}

TEST(StringLists, EveryListTheProgramNamesExists) {
    for (unsigned short list : {200, 201, 203, 204, 221, 2310}) EXPECT_GT(qn::stringListCount(list), 0) << list;
    // Web addresses are all safe to open; the others name the installed help page.
    for (int i = 1; i <= qn::stringListCount(2310); ++i) {
        std::string a = qn::stringListText(2310, static_cast<unsigned short>(i));
        if (!a.empty() && a.rfind("help:", 0) != 0) {
            EXPECT_TRUE(qn::isSafeWebAddress(a)) << a;
        }
    }
}

TEST(StringLists, FormatsAreFilledWithoutPrintf) {
    EXPECT_EQ(qn::fillStringListFormat("The font \"%s\" is missing.", {"Times"}), "The font \"Times\" is missing.");
    // A %s with no argument left is filled with nothing, so the blank after C remains at the end.
    EXPECT_EQ(qn::fillStringListFormat("A %s B %s C %s", {"1", "2"}), "A 1 B 2 C ");
    // Only %s and %% are acted on; %d and %n stay as written. The inserted "%s%n" is not scanned
    // again, so it cannot take up further arguments.
    EXPECT_EQ(qn::fillStringListFormat("100%% %d %n %s", {"%s%n"}), "100% %d %n %s%n");
    EXPECT_EQ(qn::fillStringListFormat("end %", {}), "end %");
}

TEST(Keys, ModifierBitsAndMessageFields) {
    struct Case {
        short modifiers;
        bool command, shift, caps, option, control;
    };
    // Each of the five bits is tried alone, then all together as 0x1F00. The last case, 0xE0FF,
    // sets every other bit of the 16 and must report no key at all.
    const Case cases[] = {
        {0x0000, false, false, false, false, false}, {0x0100, true, false, false, false, false},
        {0x0200, false, true, false, false, false},  {0x0400, false, false, true, false, false},
        {0x0800, false, false, false, true, false},  {0x1000, false, false, false, false, true},
        {0x1F00, true, true, true, true, true},      {static_cast<short>(0xE0FF), false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_command_key(c.modifiers), c.command) << std::hex << c.modifiers;
        EXPECT_EQ(is_shift_key(c.modifiers), c.shift) << std::hex << c.modifiers;
        EXPECT_EQ(is_alphaLock_key(c.modifiers), c.caps) << std::hex << c.modifiers;
        EXPECT_EQ(is_option_key(c.modifiers), c.option) << std::hex << c.modifiers;
        EXPECT_EQ(is_control_key(c.modifiers), c.control) << std::hex << c.modifiers;
    }
    // The character is the lowest byte, 0x61 or 'a', and the key code is the byte above it, 0x35.
    EXPECT_EQ(get_char_code(0x00003561), 'a');
    EXPECT_EQ(get_key_code(0x00003561), 0x35);
    // Both codes come back signed: 0xE9 reads as -23, and 0x80 in the key byte below as -128.
    EXPECT_EQ(get_char_code(0x000000E9), static_cast<signed char>(0xE9));
    EXPECT_EQ(get_key_code(0x7FFF8000), static_cast<signed char>(0x80));
}

TEST(Keys, PressedKeysComeFromTheKeyStateService) {
    qn::InMemoryKeyState& keys = qn::defaultKeyState();
    // The default key state is shared by the whole process, so the test clears it before and after
    // use.
    keys.releaseAll();
    EXPECT_FALSE(is_pressed(kVKShift));
    keys.setKey(kVKShift, true);
    keys.setKey(kVKRightControl, true);
    EXPECT_TRUE(is_pressed(kVKShift));
    EXPECT_TRUE(is_pressed(kVKRightControl));
    EXPECT_FALSE(is_pressed(kVKOption));
    qn::KeyMap map;
    GetKeys(map);
    // A key sits in byte code / 8 at bit code % 8, so code 127 is bit 7 of byte 15. The sum of two
    // bits expected here also needs both keys to fall in the same byte.
    EXPECT_EQ(map[kVKShift / 8], 1u << (kVKShift % 8) | 1u << (kVKRightControl % 8));
    keys.setKey(kVKShift, false);
    EXPECT_FALSE(is_pressed(kVKShift));
    // 127 is the last key the map covers; codes beyond it must read as not pressed instead of
    // indexing past its end.
    EXPECT_FALSE(is_pressed(128));
    EXPECT_FALSE(is_pressed(65535));
    keys.setKey(500, true); // ignored
    keys.releaseAll();

    // Another service replaces the default one.
    struct AllDown : qn::KeyStateService {
        qn::KeyMap keyMap() const override {
            qn::KeyMap m;
            m.fill(0xFF);
            return m;
        }
    } allDown;
    qn::KeyStateService* previous = qn::setKeyStateService(&allDown);
    EXPECT_TRUE(is_pressed(0));
    EXPECT_TRUE(is_pressed(127));
    // allDown is a local object, so it has to be taken out of service before the test returns.
    qn::setKeyStateService(previous);
    EXPECT_FALSE(is_pressed(0));
}

TEST(Clipboard, FlavoursAreReadIntoNewBlocks) {
    qn::InMemoryClipboard& board = qn::defaultClipboard();
    board.clear();
    board.putFlavor(qn_fourcc("QNFM"), "\\INFORMATION");
    board.putFlavor(qn_fourcc("TEXT"), "");

    // Starts as true so that the check below proves the call wrote false.
    bool present = true;
    // With a null scrap reference, the lookup goes to the installed clipboard, here the default
    // one filled above.
    EXPECT_EQ(ScrapHasFlavor(nullptr, qn_fourcc("PICT"), &present), 0);
    EXPECT_FALSE(present);
    EXPECT_EQ(ScrapHasFlavor(nullptr, qn_fourcc("QNFM"), &present), 0);
    EXPECT_TRUE(present);

    Handle h = nullptr;
    EXPECT_EQ(GetScrapFlavorDataH(nullptr, qn_fourcc("QNFM"), &h), 0);
    ASSERT_NE(h, nullptr);
    // The block carries no terminator, so its length comes from the handle.
    EXPECT_EQ(std::string(*h, static_cast<std::size_t>(GetHandleSize(h))), "\\INFORMATION");
    dispose_handle(h);

    Handle empty = nullptr;
    // A flavour that is present but empty gives a real handle of size 0, which sets it apart from
    // a missing one.
    EXPECT_EQ(GetScrapFlavorDataH(nullptr, qn_fourcc("TEXT"), &empty), 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetHandleSize(empty), 0);
    dispose_handle(empty);

    // A marker value that is only compared, never dereferenced. A missing flavour must leave it as
    // it is, whereas running out of memory, tested next, must set the result to null.
    Handle untouched = reinterpret_cast<Handle>(0x1);
    EXPECT_EQ(GetScrapFlavorDataH(nullptr, qn_fourcc("PDF "), &untouched), qn::kNoScrapTypeErr);
    EXPECT_EQ(untouched, reinterpret_cast<Handle>(0x1));

    qn::memory_testing::fail_allocation_after(0);
    Handle failed = reinterpret_cast<Handle>(0x1);
    EXPECT_EQ(GetScrapFlavorDataH(nullptr, qn_fourcc("QNFM"), &failed), qn::kMemFullErr);
    EXPECT_EQ(failed, nullptr);
    qn::memory_testing::fail_allocation_after(-1);

    EXPECT_EQ(ScrapHasFlavor(nullptr, qn_fourcc("QNFM"), nullptr), qn::kParamErr);
    board.clear();
}

TEST(Clipboard, AnInstalledClipboardIsRead) {
    qn::InMemoryClipboard other;
    other.putFlavor(qn_fourcc("utf8"), "x");
    qn::Clipboard* previous = qn::setClipboard(&other);
    ScrapRef scrap = nullptr;
    EXPECT_EQ(GetCurrentScrap(&scrap), 0);
    // The reference handed out is the address of the installed clipboard itself.
    EXPECT_EQ(scrap, &other);
    bool present = false;
    ScrapHasFlavor(nullptr, qn_fourcc("utf8"), &present);
    EXPECT_TRUE(present);
    qn::setClipboard(previous);
    // present is still true from the check above, so false here shows that the lookup went back to
    // the former clipboard.
    ScrapHasFlavor(nullptr, qn_fourcc("utf8"), &present);
    EXPECT_FALSE(present);
}

// Records what would have been started.
class FakeLauncher : public qn::UrlLauncher {
public:
    FakeLauncher() { previous = qn::setUrlLauncher(this); }
    ~FakeLauncher() override { qn::setUrlLauncher(previous); }
    // Starts nothing: it keeps a copy of the argument vector and reports whatever result the test
    // has chosen.
    OSStatus launch(const std::vector<std::string>& argv) override {
        calls.push_back(argv);
        return result;
    }
    std::vector<std::vector<std::string>> calls;
    OSStatus result = 0;
    qn::UrlLauncher* previous = nullptr;
};

TEST(LaunchURL, HandsTheAddressAsOneArgument) {
    FakeLauncher launcher;
    // The &, $( ) and ; would mean something to a shell; the address must arrive whole, as a
    // single argument.
    const char url[] = "https://example.org/a?b=1&c=$(reboot);x";
    EXPECT_EQ(LaunchURL(url, static_cast<long>(std::strlen(url))), 0);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"xdg-open", url}));

    // Only the given length is used.
    EXPECT_EQ(LaunchURL("http://a.example/xyz", 16), 0);
    EXPECT_EQ(launcher.calls[1][1], "http://a.example");

    unsigned char pascal[64];
    const char* m = "mailto:someone@example.org";
    // This overload reads the length from the first byte; the copy below brings no terminator
    // along.
    pascal[0] = static_cast<unsigned char>(std::strlen(m));
    std::memcpy(pascal + 1, m, pascal[0]);
    EXPECT_EQ(LaunchURL(pascal), 0);
    EXPECT_EQ(launcher.calls[2][1], m);

    // A launcher's error has to reach the caller unchanged.
    launcher.result = qn::kLaunchFailedErr;
    EXPECT_EQ(LaunchURL("https://example.org", 19), qn::kLaunchFailedErr);
}

TEST(LaunchURL, RefusesUnsafeAddresses) {
    FakeLauncher launcher;
    // The entry with an embedded NUL gives its length, 22: 20 characters, the NUL and the x.
    // Without it the string would end at the NUL and become an acceptable address. The last entry
    // exceeds the length limit by the 20 characters of its prefix.
    const std::string bad[] = {
        "",
        "-h",
        "--help https://example.org",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "https://example.org/a b",
        "https://example.org/\n",
        "https://example.org/\xC3\xA9",
        "https://",
        "https:///path",
        "mailto:",
        std::string("https://example.org/\0x", 22),
        "https://example.org/" + std::string(qn::kMaxWebAddressLength, 'a'),
    };
    for (const std::string& b : bad)
        EXPECT_EQ(LaunchURL(b.data(), static_cast<long>(b.size())), qn::kParamErr) << b.substr(0, 40);
    EXPECT_EQ(LaunchURL(nullptr, 10), qn::kParamErr);
    EXPECT_EQ(LaunchURL("https://example.org", -1), qn::kParamErr);
    EXPECT_EQ(LaunchURL(static_cast<const unsigned char*>(nullptr)), qn::kParamErr);
    // Refusal has to come before the launcher is called, not from it.
    EXPECT_TRUE(launcher.calls.empty());
    // The scheme is matched in either case, and a blank already written as %20 is accepted.
    EXPECT_TRUE(qn::isSafeWebAddress("HTTPS://Example.org/Path?q=%20"));
}

// The real launcher starts a program from an argument vector, no shell.
TEST(LaunchURL, SpawnLauncherStartsProgramsWithoutAShell) {
    qn::SpawnLauncher spawner;
    // The program true ignores its arguments and succeeds; the ;false is just part of the second
    // one.
    EXPECT_EQ(spawner.launch({"true", "https://example.org/;false"}), 0);
    EXPECT_EQ(spawner.launch({"/nonexistent/quillnote-opener", "x"}), qn::kLaunchFailedErr);
    EXPECT_EQ(spawner.launch({}), qn::kParamErr);
}

// A local file is opened by its file address, its path's parts encoded;
// anything but an absolute path of a regular file is refused.
TEST(LaunchURL, LocalFilesOpenByTheirFileAddress) {
    FakeLauncher launcher;
    // The process ID keeps runs at the same time apart, and the blanks in the name give the
    // encoding something to do.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qn launch " + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path page = dir / "a&b.html";
    // The temporary stream is destroyed at the end of this statement, so the file is closed before
    // it is launched.
    std::ofstream(page) << "<p>help</p>";
    EXPECT_EQ(LaunchLocalFile(page, "keys"), 0);
    EXPECT_EQ(LaunchLocalFile(page), 0);
    ASSERT_EQ(launcher.calls.size(), 2u);
    // Each part of the path is encoded by itself, which keeps the slashes between them; encoding
    // the whole path would turn them into %2F.
    const std::string folder = "file://" + [&] {
        std::string f;
        for (const auto& part : dir.relative_path()) f += "/" + qn::percentEncode(part.string());
        return f;
    }();
    EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"xdg-open", folder + "/a%26b.html#keys"}));
    EXPECT_EQ(launcher.calls[1][1], folder + "/a%26b.html");
    EXPECT_NE(folder.find("qn%20launch%20"), std::string::npos);
    // In order: a relative path, a directory, a file that does not exist, and two fragments with
    // characters that are not allowed, quotes and a blank.
    for (const auto& [file, fragment] : std::vector<std::pair<std::filesystem::path, std::string>>{
             {"a&b.html", ""}, {dir, ""}, {dir / "missing.html", ""}, {page, "x\"'y"}, {page, "a b"}})
        EXPECT_EQ(LaunchLocalFile(file, fragment), qn::kParamErr) << file << " " << fragment;
    EXPECT_EQ(launcher.calls.size(), 2u);
    std::filesystem::remove_all(dir);
}

TEST(LaunchURL, PercentEncodingOfQueryValues) {
    // Works byte by byte: 0xE9 becomes %E9 with capital digits, while letters and ~ stay as they
    // are.
    EXPECT_EQ(qn::percentEncode("a b&c=d/\xE9~"), "a%20b%26c%3Dd%2F%E9~");
    EXPECT_TRUE(qn::isSafeWebAddress("https://example.org/?i=" + qn::percentEncode("x^2 + 1 = \"y\"")));
}

TEST(PictureRect, FrameMovedToTheOrigin) {
    Handle pic = new_handle_clear(12);
    // Numbers are 16 bits, high byte first: after two leading bytes come top 10, left 0xFFF6 or
    // -10, bottom 50 and right 90. Moved to the origin, that is 50 - 10 = 40 high and 90 + 10 =
    // 100 wide.
    const unsigned char header[10] = {0, 12, 0, 10, 0xFF, 0xF6, 0, 50, 0, 90}; // top 10, left -10
    std::memcpy(*pic, header, sizeof header);
    Rect r{1, 1, 1, 1};
    EXPECT_TRUE(get_picture_rect(reinterpret_cast<PicHandle>(pic), &r));
    EXPECT_EQ(r, (Rect{0, 0, 40, 100}));
    // On failure the rectangle is emptied, so the 40 by 100 from the call above must be gone.
    EXPECT_FALSE(get_picture_rect(nullptr, &r));
    EXPECT_EQ(r, (Rect{0, 0, 0, 0}));
    // The frame takes up bytes 2 to 9, so a block of 6 ends in the middle of it.
    set_handle_size(pic, 6); // too short for a frame
    EXPECT_FALSE(get_picture_rect(reinterpret_cast<PicHandle>(pic), &r));
    dispose_handle(pic);
}

TEST(PictureRect, IconSizeFromItsPixelMap) {
    CIcon icon{};
    icon.iconPMap.bounds = Rect{10, 20, 42, 52};
    // The function takes a pointer to a pointer, so the address of a local pointer serves as the
    // handle and nothing is allocated.
    CIcon* p = &icon;
    Rect r;
    EXPECT_TRUE(get_icon_rect(&p, &r));
    // 42 - 10 and 52 - 20 both give 32, and the corner moves to 0, 0.
    EXPECT_EQ(r, (Rect{0, 0, 32, 32}));
    EXPECT_FALSE(get_icon_rect(nullptr, &r));
    EXPECT_FALSE(get_icon_rect(&p, nullptr));
}

} // namespace

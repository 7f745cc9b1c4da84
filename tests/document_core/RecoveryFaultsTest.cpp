// Recovery files at the edges: a folder that cannot be written and a full
// disk are said once and leave nothing behind, a write that fails keeps what
// the file held, and a damaged recovery file comes back with what can be
// read of it.
#include "DocumentFixture.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "app/RecoveryFileLock.h"
#include "document/DamagedQnf.h"
#include "platform/files/SafeFiles.h"
#include "foundation/Compiler.h"
#include "tests/TestPaths.h"

#if QN_ADDRESS_SANITIZER
// The sanitizer's allocator tells hooks of every block taken and given back.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*taken)(const volatile void*, std::size_t),
                                                         void (*given)(const volatile void*));
#endif

using namespace doctest;

namespace {

// Permission bits hold for this thread while it lives, also for root (whose
// right to write anywhere is set aside).
class PermissionsHold {
public:
    PermissionsHold() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &mHeader, mSaved) != 0) return;
        __user_cap_data_struct lowered[2] = {mSaved[0], mSaved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        mLowered = ::syscall(SYS_capset, &mHeader, lowered) == 0;
    }
    ~PermissionsHold() {
        if (mLowered) ::syscall(SYS_capset, &mHeader, mSaved);
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;
    bool Holds() const { return ::geteuid() != 0 || mLowered; }

private:
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct mSaved[2]{};
    bool mLowered = false;
};

// A disk with room for `bytes` bytes per file: a longer write fails as on a
// full disk (the process's file-size limit).
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        qn::files::IgnoreFileSizeSignal();
        ::getrlimit(RLIMIT_FSIZE, &mSaved);
        rlimit l{bytes, mSaved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FullDisk() { ::setrlimit(RLIMIT_FSIZE, &mSaved); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit mSaved{};
};

std::vector<fs::path> folder_entries(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// What stands in the folder for a recovery file a document keeps: the file
// and its lock file.
std::vector<fs::path> kept_file(const fs::path& file) {
    std::vector<fs::path> out{file, RecoveryFileLock::LockFileOf(file)};
    std::sort(out.begin(), out.end());
    return out;
}

class RecoveryFaultsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        CEqPref::sAutoRecoveryON = 1;
        folder = CEqDocument::AutoRecoveryFolder();
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all);
        DocumentTest::TearDown();
    }
    // Idle passes, each after the interval the recovery save waits.
    void IdlePasses(int n) {
        for (int i = 0; i < n; ++i) {
            ticks += 600;
            CEqDocument::SaveAllAutoRecoveryFiles(500);
        }
    }
    size_t RecoveryAlerts() const {
        size_t n = 0;
        for (const auto& a : alerts.seen)
            if (a.params[0].find("Auto Recovery") != std::string::npos) ++n;
        return n;
    }
    fs::path folder;
};

TEST_F(RecoveryFaultsTest, AFolderThatCannotBeWrittenIsSaidOncePerDocumentAndTheWorkGoesOn) {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    PermissionsHold hold;
    ASSERT_TRUE(hold.Holds());
    CEqDocument a, b;
    Type(a, "x");
    Type(b, "y");
    alerts.seen.clear();
    IdlePasses(5);
    for (int i = 0; i < 5; ++i) {
        Type(a, "z");
        IdlePasses(1);
    }
    EXPECT_EQ(RecoveryAlerts(), 2u) << "once for each document";
    EXPECT_EQ(alerts.seen.size(), 2u);
    ASSERT_FALSE(alerts.seen.empty());
    EXPECT_EQ(alerts.seen[0].params[0].rfind("Can not create the Auto Recovery file.", 0), 0u)
        << alerts.seen[0].params[0];
    EXPECT_TRUE(folder_entries(folder).empty());
    // The document works on: typed, its change kept for a later recovery save.
    EXPECT_NE(Content(Qnf(a)).find("xzzzzz"), std::string::npos) << Content(Qnf(a));
    EXPECT_TRUE(a.IsModified());
    EXPECT_TRUE(a.GetEditor()->m_EdFlags & ED_FLAG_RECOVERY);
    // Writable again: the next idle pass writes the file, silently.
    fs::permissions(folder, fs::perms::owner_all);
    IdlePasses(1);
    ASSERT_TRUE(b.GetRecoveryFile());
    EXPECT_EQ(read_file(b.GetRecoveryFile()->GetPath()), OwnQnf(b));
    EXPECT_EQ(alerts.seen.size(), 2u);
}

TEST_F(RecoveryFaultsTest, TheAlertNamesTheFolderTheSystemsReasonAndWhatItMeans) {
    const fs::path data = g_qnUserDataPath;
    struct Case {
        const char* what;
        bool made;            // the file was made before the fault
        std::string expected; // the alert's text up to its last sentence
    } cases[] = {
        {"a folder that cannot be written", false,
         "Can not create the Auto Recovery file. The folder \"" + folder.string() +
             "\" cannot be written: " + std::strerror(EACCES) + "."},
        {"a folder that cannot be made", false,
         "Can not create the Auto Recovery file. The folder \"" + folder.string() +
             "\" cannot be made: " + std::strerror(EACCES) + "."},
        {"a full disk at the first write", false,
         "Can not create the Auto Recovery file. The folder \"" + folder.string() +
             "\" cannot be written: " + std::strerror(ENOSPC) + "."},
        {"a full disk at a later write", true,
         std::string("The Auto Recovery file cannot be written (") + std::strerror(ENOSPC) + ")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEqDocument doc;
        Type(doc, "abc");
        if (c.made) {
            IdlePasses(1);
            ASSERT_TRUE(doc.GetRecoveryFile());
            Type(doc, "d");
        }
        alerts.seen.clear();
        {
            const std::string what = c.what;
            std::optional<FullDisk> full;
            if (what.find("full disk") != std::string::npos) full.emplace(64);
            if (what == "a folder that cannot be written")
                fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            if (what == "a folder that cannot be made") {
                fs::remove_all(folder);
                fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
            }
            PermissionsHold hold;
            ASSERT_TRUE(hold.Holds());
            IdlePasses(1);
        }
        fs::permissions(data, fs::perms::owner_all);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        ASSERT_EQ(alerts.seen.size(), 1u);
        const std::string& said = alerts.seen[0].params[0];
        EXPECT_EQ(said.rfind(c.expected, 0), 0u) << said;
        EXPECT_EQ(said.substr(c.expected.size()), c.made
                                                      ? " Until this document is saved, the changes since the file was "
                                                        "last written are not protected: a crash would lose them."
                                                      : " Until this document is saved, its work is not protected: a "
                                                        "crash would lose it.")
            << said;
        EXPECT_TRUE(doc.AttemptClose(false));
    }
}

TEST_F(RecoveryFaultsTest, AFullDiskLeavesNoRecoveryFileBehind) {
    CEqDocument doc;
    Type(doc, "abc");
    alerts.seen.clear();
    {
        FullDisk full(64);
        IdlePasses(6);
    }
    EXPECT_TRUE(folder_entries(folder).empty()) << "no empty or half-written file";
    EXPECT_FALSE(doc.GetRecoveryFile());
    EXPECT_EQ(RecoveryAlerts(), 1u);
    // Room again: the work reaches a recovery file.
    IdlePasses(1);
    ASSERT_TRUE(doc.GetRecoveryFile());
    EXPECT_EQ(read_file(doc.GetRecoveryFile()->GetPath()), OwnQnf(doc));
    EXPECT_EQ(folder_entries(folder), kept_file(doc.GetRecoveryFile()->GetPath()));
}

TEST_F(RecoveryFaultsTest, AFailedRewriteKeepsWhatTheFileHeld) {
    fs::path file;
    {
        CEqDocument doc;
        Type(doc, "abc");
        IdlePasses(1);
        ASSERT_TRUE(doc.GetRecoveryFile());
        file = doc.GetRecoveryFile()->GetPath();
        const std::string held = read_file(file);
        Type(doc, "d");
        alerts.seen.clear();
        {
            FullDisk full(64);
            IdlePasses(4);
        }
        EXPECT_EQ(read_file(file), held) << "the file keeps the last work it held";
        EXPECT_EQ(folder_entries(folder), kept_file(file)) << "no second file, no temporary";
        EXPECT_EQ(RecoveryAlerts(), 1u);
        IdlePasses(1);
        EXPECT_EQ(read_file(file), OwnQnf(doc));
    }
    EXPECT_TRUE(folder_entries(folder).empty()) << "the file goes with its document";
}

TEST_F(RecoveryFaultsTest, AWindowlessDocumentUnchangedSinceItsLastWriteIsNotWrittenAgain) {
    CEqDocument doc;
    Type(doc, "a");
    IdlePasses(1);
    ASSERT_TRUE(doc.GetRecoveryFile());
    const auto written = fs::last_write_time(doc.GetRecoveryFile()->GetPath());
    fs::last_write_time(doc.GetRecoveryFile()->GetPath(), written - std::chrono::hours(1));
    IdlePasses(3);
    EXPECT_EQ(fs::last_write_time(doc.GetRecoveryFile()->GetPath()), written - std::chrono::hours(1));
}

// ---- damaged recovery files ----

class DamagedRecoveryTest : public RecoveryFaultsTest {
protected:
    // What a crash left: the recovery text of "Untitled 2".
    std::string LeftText() {
        CEqDocument before;
        before.SetTitle("Untitled 2");
        Type(before, "abcdefghijklmnop+qrstuvwxyz");
        return OwnQnf(before);
    }
    // The letters of the text runs, in order.
    static std::string Letters(const std::string& qnf) {
        std::string out;
        for (size_t at = qnf.find("\\C("); at != std::string::npos; at = qnf.find("\\C(", at + 3))
            out += qnf.substr(at + 3, qnf.find(')', at) - at - 3);
        return out;
    }
};

TEST_F(DamagedRecoveryTest, ACutFileComesBackWithWhatItHoldsAndTheLossIsSaid) {
    const std::string left = LeftText();
    ASSERT_EQ(Letters(left), "abcdefghijklmnopqrstuvwxyz");
    struct Case {
        const char* what;
        std::string damaged;
        std::string letters; // the letters that come back
        bool bytesLost;      // bytes of the file could not be read
    };
    std::string zeroed = left;
    std::fill(zeroed.end() - 40, zeroed.end(), '\0');
    const size_t lastRun = left.find("wxyz");
    const size_t plus = left.find("\\S(");
    ASSERT_NE(lastRun, std::string::npos);
    ASSERT_NE(plus, std::string::npos) << Content(left);
    const Case cases[] = {
        {"cut by 5 bytes", left.substr(0, left.size() - 5), "abcdefghijklmnopqrstuvwxyz", false},
        {"cut inside the last run of letters", left.substr(0, lastRun), "abcdefghijklmnopqrstuv", false},
        {"cut inside the plus sign", left.substr(0, plus + 4), "abcdefghijklmnop", true},
        {"ending in zero bytes", zeroed, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "0305-0907-12.qnf";
        write_file(file, c.damaged);
        alerts.seen.clear();
        const size_t before = CEqDocument::AllDocuments().size();
        const auto back = CEqDocument::MakeRecovered(nullptr, file);
        ASSERT_TRUE(back);
        ASSERT_EQ(CEqDocument::AllDocuments().size(), before + 1);
        CEqDocument* doc = CEqDocument::AllDocuments().back();
        EXPECT_TRUE(alerts.seen.empty()) << "the loss is said in the note of what came back, not in alerts of its own";
        EXPECT_EQ(back->name, "Untitled 2");
        EXPECT_TRUE(doc->IsRecovered());
        EXPECT_TRUE(doc->IsModified());
        const std::string letters = Letters(Qnf(*doc));
        if (!c.letters.empty())
            EXPECT_EQ(letters, c.letters);
        else
            EXPECT_TRUE(!letters.empty() && std::string("abcdefghijklmnopqrstuvwxyz").rfind(letters, 0) == 0)
                << letters;
        EXPECT_NE(back->lost.find("damaged"), std::string::npos) << back->lost;
        EXPECT_EQ(back->lost.find("could not be read") != std::string::npos, c.bytesLost) << back->lost;
        // Its own recovery file holds all that came back, at once.
        EXPECT_FALSE(back->keepsFile);
        ASSERT_TRUE(doc->GetRecoveryFile());
        EXPECT_NE(doc->GetRecoveryFile()->GetPath(), file);
        EXPECT_EQ(Letters(read_file(doc->GetRecoveryFile()->GetPath())), letters);
        EXPECT_EQ(read_file(file), c.damaged) << "the damaged file is left as it was";
        EXPECT_TRUE(doc->AttemptClose(false));
        fs::remove(file);
    }
}

TEST_F(DamagedRecoveryTest, AFileReadWholeSaysNothingLostAndNothingReadableMakesNoDocument) {
    const std::string left = LeftText();
    const fs::path file = folder / "0305-0907-12.qnf";
    write_file(file, left);
    auto back = CEqDocument::MakeRecovered(nullptr, file);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->lost.empty());
    CEqDocument::AllDocuments().back()->AttemptClose(false);

    // Damage in the head: no content block begins, nothing can be read.
    const size_t before = CEqDocument::AllDocuments().size();
    write_file(file, left.substr(0, left.find("\\CONTENT") - 3));
    EXPECT_FALSE(CEqDocument::MakeRecovered(nullptr, file));
    EXPECT_EQ(CEqDocument::AllDocuments().size(), before) << "no empty document";
    EXPECT_EQ(folder_entries(folder), std::vector<fs::path>{file}) << "no empty recovery file in its place";
}

TEST_F(DamagedRecoveryTest, ARecoveredDocumentThatCannotWriteItsOwnFileKeepsTheOneItCameFrom) {
    const std::string left = LeftText();
    const fs::path file = folder / "0305-0907-12.qnf";
    write_file(file, left.substr(0, left.size() - 5));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    PermissionsHold hold;
    ASSERT_TRUE(hold.Holds());
    alerts.seen.clear();
    auto back = CEqDocument::MakeRecovered(nullptr, file);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->keepsFile);
    CEqDocument* doc = CEqDocument::AllDocuments().back();
    ASSERT_TRUE(doc->GetRecoveryFile());
    EXPECT_EQ(doc->GetRecoveryFile()->GetPath(), file);
    EXPECT_EQ(RecoveryAlerts(), 1u);
    IdlePasses(3);
    EXPECT_EQ(read_file(file), left.substr(0, left.size() - 5)) << "not replaced while nothing changed";
    EXPECT_EQ(RecoveryAlerts(), 1u);
    EXPECT_TRUE(doc->AttemptClose(false));
}

TEST_F(DamagedRecoveryTest, TheNoteSaysWhatLoadedNotWhetherTheTextDid) {
    // A long recovery file with a template cut short in its middle: the
    // text loads once its brackets are closed, but the template takes only
    // the slots it has, and the rest of the boxes are left out.
    CEqDocument before;
    Type(before, "a");
    const std::string head = OwnQnf(before).substr(0, OwnQnf(before).find("\\CONTENT"));
    std::string boxes;
    constexpr int kBoxesEachSide = 12500;
    for (int i = 0; i < kBoxesEachSide; ++i) boxes += "\\B{\\C(x)}";
    struct Case {
        const char* what;
        std::string damaged;
        bool whole; // everything the file holds comes back
    } cases[] = {
        {"a template cut short in the middle", head + "\\CONTENT\r{\r\\B{\\T(17){" + boxes + "\\T(11){" + boxes, false},
        {"a run of boxes cut at its end", head + "\\CONTENT\r{\r\\B{" + boxes + boxes + "\\B{\\C(x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.damaged.size(), 200000u);
        const fs::path file = folder / "0305-0907-12.qnf";
        write_file(file, c.damaged);
        const auto back = CEqDocument::MakeRecovered(nullptr, file);
        ASSERT_TRUE(back);
        CEqDocument* doc = CEqDocument::AllDocuments().back();
        const std::string content = Content(Qnf(*doc));
        size_t held = 0;
        for (size_t at = content.find("\\B"); at != std::string::npos; at = content.find("\\B", at + 2)) ++held;
        EXPECT_NE(back->lost.find("damaged"), std::string::npos) << back->lost;
        EXPECT_EQ(back->lost.find("Everything the file holds came back") != std::string::npos, c.whole) << back->lost;
        if (!c.whole) {
            EXPECT_LT(held, 10u) << "the case is one where most boxes are left out";
            EXPECT_NE(back->lost.find("of the " + std::to_string(2 * kBoxesEachSide + 1) + " boxes the file holds"),
                      std::string::npos)
                << back->lost;
        } else {
            EXPECT_GE(held, size_t(2 * kBoxesEachSide + 1));
        }
        EXPECT_TRUE(doc->AttemptClose(false));
        fs::remove(file);
    }
}

TEST_F(DamagedRecoveryTest, WhenLessCameBackTheNoteSaysWhatIsMissing) {
    // The editor's own recovery file of "crashwork", one byte of it damaged.
    // Where the letters the reading passed over stand outside any run, how
    // many of them the file held is a guess (one may be the damage itself):
    // the note says characters may be missing, and counts none.
    const std::string file = read_file(fs::path(qntest::TestDataDir()) / "recovery" / "crashwork.qnf");
    const std::string attributes = "\\B[,,,,,,,,,1,]{\\C(crashwork)}";
    const size_t at = file.find(attributes);
    ASSERT_NE(at, std::string::npos);
    auto damaged = [&](size_t offset, const std::string& by) {
        std::string text = file;
        text.replace(at + offset, 1, by);
        return text;
    };
    // The head's lines are kept with the text: a damaged one takes the
    // editor's own settings.
    const size_t setting = file.find("\\st(0,");
    ASSERT_NE(setting, std::string::npos);
    std::string headDamaged = file;
    headDamaged[setting + 3] = '}';
    struct Case {
        const char* what;
        std::string text;
        std::string letters; // what comes back
        bool partial;
        std::string lost;
        std::string name = "Untitled";
    } cases[] = {
        {"the attribute list's bracket to a closing brace", damaged(2, "}"), "", true,
         "Its recovery file was damaged. Only part of it came back: all 9 characters the file holds are missing. "
         "What is missing is lost."},
        {"the attribute list's bracket to an opening brace", damaged(2, "{"), "", true,
         "Its recovery file was damaged: it ends too soon. Only part of it came back: all 9 characters the file "
         "holds are missing. What is missing is lost, as is whatever came after its end."},
        {"the run's bracket to a closing brace", damaged(attributes.find("(crash"), "}"), "", false, "Its recovery file was damaged. Part of its equation could not be read and was left out: characters or boxes "
         "may be missing with it."},
        {"a letter to a closing parenthesis", damaged(attributes.find("work"), ")"), "crash", false, "Its recovery file was damaged. Part of its equation could not be read and was left out: characters or boxes "
         "may be missing with it."},
        {"a letter removed", damaged(attributes.find("work"), ""), "crashork", false, ""},
        {"a setting's bracket to a closing brace", headDamaged, "crashwork", false,
         "Its recovery file was damaged. Its settings could not be read: the equation is shown with the editor's "
         "own. Everything the file holds came back."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = folder / "0305-0907-12.qnf";
        write_file(path, c.text);
        const auto back = CEqDocument::MakeRecovered(nullptr, path);
        ASSERT_TRUE(back);
        CEqDocument* doc = CEqDocument::AllDocuments().back();
        EXPECT_EQ(Letters(Qnf(*doc)), c.letters);
        EXPECT_EQ(back->partial, c.partial);
        EXPECT_EQ(back->lost, c.lost);
        EXPECT_EQ(back->name, c.name);
        EXPECT_TRUE(doc->AttemptClose(false));
        fs::remove(path);
    }
}

// The stand-in readers' test: every bracket of the text (after no
// backslash) pairs with one after it.
bool BracketsPair(const std::string& t) {
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\\')
            ++i;
        else if (t[i] == '{' || t[i] == '(')
            ++depth;
        else if (t[i] == '}' || t[i] == ')')
            --depth;
        if (depth < 0) return false;
    }
    return depth == 0;
}

// What a salvage does, counted from outside it: the bytes it takes from the
// heap (the texts it makes: what stands open, the texts it tries, the one it
// answers) and the bytes it hands to the reader.  The sanitizer's allocator
// tells every block taken while the count is on, in this thread.
class WorkCount {
public:
    WorkCount() {
        static const bool installed = install();
        mInstalled = installed;
    }
    bool Counts() const { return mInstalled; }
    template <class F>
    std::size_t Allocated(F&& work) {
        sAllocated = 0;
        sCounting = true;
        std::forward<F>(work)();
        sCounting = false;
        return sAllocated;
    }

private:
    static bool install() {
#if QN_ADDRESS_SANITIZER
        return __sanitizer_install_malloc_and_free_hooks(
                   [](const volatile void*, std::size_t size) {
                       if (sCounting) sAllocated += size;
                   },
                   [](const volatile void*) {}) != 0;
#else
        return false;
#endif
    }
    bool mInstalled = false;
    static thread_local bool sCounting;
    static thread_local std::size_t sAllocated;
};
thread_local bool WorkCount::sCounting = false;
thread_local std::size_t WorkCount::sAllocated = 0;

TEST(SalvageQnf, TheWorkIsASmallMultipleOfOneReading) {
    // Texts that close nothing right: nested openers with stray closers,
    // nested boxes and runs, long rows.  No beginning loads (the worst
    // case: every place is tried).  The work is counted from outside: every
    // byte the salvage takes from the heap and every byte it hands to the
    // reader.  Making what stands open at each closing bracket (the work
    // grows with the square of the text) or trying every place of a large
    // text shows in it, whatever the salvage counts itself.
    WorkCount count;
    if (!count.Counts()) GTEST_SKIP() << "the heap is counted by the address sanitizer's allocator";
    const std::string head = "\\INFORMATION\r{\r}\r\\CONTENT\r{\r\\B{";
    auto repeat = [](const std::string& unit, size_t n) {
        std::string out;
        out.reserve(unit.size() * n);
        for (size_t i = 0; i < n; ++i) out += unit;
        return out;
    };
    struct Shape {
        const char* what;
        size_t unitBytes; // bytes per n, about
        std::function<std::string(size_t)> make;
    } shapes[] = {
        {"openers, then stray closers", 6,
         [&](size_t n) { return head + std::string(n, '{') + std::string(5 * n, ']'); }},
        {"nested boxes, each closed once", 9,
         [&](size_t n) { return head + repeat("\\B{\\C(x)", n) + repeat("}", n / 2); }},
        {"runs and brackets in a row", 21, [&](size_t n) { return head + repeat("\\B{\\C(ab)}\\S(37)[1,2]", n); }},
        {"nested text runs", 6, [&](size_t n) { return head + repeat("\\C(a{", n) + repeat(")", n); }},
    };
    // Small texts (every place tried: the floor of the budget) and large
    // ones (the budget a small multiple of the text), each at 1 and 8
    // times its size; the smallest first, so that a salvage whose work
    // grows with the square of the text fails before it takes long.
    constexpr size_t kBytes[][2] = {{12000, 8 * 12000}, {size_t(1) << 20, size_t(8) << 20}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        for (const auto& sizes : kBytes) {
            double perByte[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                const std::string text = shape.make(sizes[k] / shape.unitBytes);
                size_t given = 0, tries = 0;
                std::optional<SalvagedQnf> s;
                const size_t allocated = count.Allocated([&] {
                    s = SalvageQnf(text, [&](const std::string& t) {
                        given += t.size();
                        ++tries;
                        return false;
                    });
                });
                EXPECT_FALSE(s);
                EXPECT_LE(tries, size_t(kMaxSalvageTries));
                const size_t work = allocated + given;
                ASSERT_LE(work, kSalvageWorkPerByte * text.size() + 2 * kSalvageTriedBytesFloor) << text.size();
                ASSERT_LE(given, std::max(kSalvageTriedBytesPerByte * text.size(), kSalvageTriedBytesFloor));
                if (text.size() >= kSalvageTriedBytesFloor / kSalvageTriedBytesPerByte) {
                    ASSERT_LE(work, kSalvageWorkPerByte * text.size()) << text.size();
                }
                perByte[k] = double(work) / double(text.size());
            }
            // Eight times the text, at most eight times the work (a salvage
            // that makes what stands open at each place grows with its square).
            EXPECT_LE(perByte[1], perByte[0] * 1.1) << "work per byte at " << sizes[1] << " against " << sizes[0];
        }
    }
}

TEST(SalvageQnf, TheTryThatHoldsMostWinsAndOneThatHoldsAllEndsTheSearch) {
    // A stand-in judge: a text loads when its brackets pair, and holds as
    // many characters as it has small letters, none when it has a 'q'.
    auto judge = [](const std::string& t) -> std::optional<QnfHoldings> {
        if (!BracketsPair(t)) return std::nullopt;
        QnfHoldings h;
        if (t.find('q') != std::string::npos) return h;
        for (char c : t) h.characters += c >= 'a' && c <= 'z';
        return h;
    };
    const std::string head = "\\INFORMATION\r{\r}\r\\CONTENT\r{\r";
    struct Case {
        const char* what;
        std::string damaged;
        QnfHoldings wanted;
        bool asIsTried;
        std::string text;
        size_t tries;
    } cases[] = {
        {"the first that holds all", head + "\\B{\\C(ab)\\C(cd", {0, 4}, false, head + "\\B{\\C(ab)\\C(cd)}}", 1},
        {"none holds all: the one that holds most",
         head + "\\B{\\C(ab)}\\B{\\C(q",
         {0, 9},
         false,
         head + "\\B{\\C(ab)}}",
         0},
        {"the text as it is read already", head + "\\B{\\C(ab)}}", {0, 9}, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t tries = 0;
        const auto s = SalvageQnf(
            c.damaged,
            [&](const std::string& t) {
                ++tries;
                return judge(t);
            },
            c.wanted, c.asIsTried);
        if (c.text.empty()) {
            EXPECT_FALSE(s) << "the one try that loads is the text as it is, not tried again";
            continue;
        }
        ASSERT_TRUE(s);
        EXPECT_EQ(s->text, c.text);
        if (c.tries) {
            EXPECT_EQ(tries, c.tries);
        }
        if (!c.tries) {
            EXPECT_GT(tries, 1u) << "tried on";
        }
    }
}

TEST(SalvageQnf, TheLongestBeginningThatLoadsWins) {
    // A stand-in reader: a text loads when its brackets pair.
    auto loads = [](const std::string& t) {
        return BracketsPair(t);
    };
    const std::string head = "\\INFORMATION\r{\r}\r\\CONTENT\r{\r";
    struct Case {
        const char* what;
        std::string damaged;
        std::optional<std::string> text;
        size_t dropped;
        int closed;
    } cases[] = {
        {"whole", head + "\\B{\\C(a)\\C(b)}\r}", head + "\\B{\\C(a)\\C(b)}\r}", 0, 0},
        {"in a run", head + "\\B{\\C(a)\\C(bc", head + "\\B{\\C(a)\\C(bc)}}", 0, 3},
        {"in a number", head + "\\B{\\C(a)\\S(37", head + "\\B{\\C(a)}}", 5, 2},
        {"in an attribute list", head + "\\B{\\C(a)[1,", head + "\\B{\\C(a)}}", 3, 2},
        {"after an escaped bracket", head + "\\B{\\C(a\\)", head + "\\B{\\C(a\\))}}", 0, 3},
        {"zero bytes at the end", head + "\\B{\\C(a)}\r}" + std::string(8, '\0'), head + "\\B{\\C(a)}\r}", 8, 0},
        {"in the head", "\\INFORMATION\r{\r\\TITLE(x", std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = SalvageQnf(c.damaged, loads);
        ASSERT_EQ(s.has_value(), c.text.has_value());
        if (!s) continue;
        EXPECT_EQ(s->text, *c.text);
        EXPECT_EQ(s->droppedBytes, c.dropped);
        EXPECT_EQ(s->closed, c.closed);
    }
}

} // namespace

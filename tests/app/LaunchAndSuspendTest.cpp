// The recovery offer at launch, saving on suspend, the deferred clipboard PDF
// and the print event.
#include "tests/QtTestApp.h"

#include "app/AppDocument.h"
#include "app/AutoRecovery.h"
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/DocumentFactory.h"
#include "app/RecoveryFileLock.h"
#include "app/SuspendWork.h"
#include "editor/EditorClipboard.h"
#include "export/FileFormats.h"
#include "export/PdfFromEps.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"
#include "platform/framework/UScrap.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Lines end in a carriage return alone. The DATE entry holds month, day, year and time, and the
// notes checked below show it as "3/5/2012  09:07:30", with two spaces.
const char* kRecoveryText = "\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r\\TITLE(My equation)\r\\DATE(3, 5, 2012, "
                            "09:07:30)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{\\C(x)}\r}\r";

// Gives each test an empty recovery folder and a Trash path under one temporary directory. The
// tests fill the folder, pass CheckAutoRecoveryFiles a lambda that stands for opening a document,
// and then compare its report, the files left on disk and the alerts recorded by ScriptedAnswers.
class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        InstallQtAlertService();
        dir = fs::temp_directory_path() / ("qn-recovery-" + std::to_string(::getpid()));
        folder = dir / "AutoRecovery";
        trash = dir / "Trash";
        // Only the recovery folder is made here. The Trash does not exist yet, so a test that
        // leaves it so also shows that it is made on demand.
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Age is in seconds before now; 0 leaves the time the write itself gave the file.
    fs::path Write(const std::string& name, const std::string& text, std::time_t age = 0) {
        fs::path p = folder / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement. A flush after the utimensat call below would make the file young again.
        std::ofstream(p, std::ios::binary) << text;
        if (age) {
            struct timespec t[2];
            // Access and modification time get the same value.
            t[0].tv_sec = t[1].tv_sec = std::time(nullptr) - age;
            t[0].tv_nsec = t[1].tv_nsec = 0;
            ::utimensat(AT_FDCWD, p.c_str(), t, 0);
        }
        return p;
    }
    fs::path dir, folder, trash;
};

TEST_F(Recovery, FilesAreOfferedThenTrashedAndClashesGetACopyName) {
    Write("0305-0907-1.qnf", kRecoveryText);
    fs::create_directories(trash / "files");
    // Takes the name the first recovery file would have in the Trash, which forces the " copy"
    // name checked below.
    std::ofstream(trash / "files" / "0305-0907-1.qnf") << "older";
    // Both files are too short to hold a document, and only their age differs: the one of 300
    // seconds is kept, the one of 1200 seconds is deleted outright and not trashed.
    Write("0305-0908-2.qnf", "tiny", 5 * 60);
    Write("0305-0908-3.qnf", "tiny", 20 * 60);
    ScriptedAnswers script;
    script.PushAlertAnswer(1);
    std::vector<fs::path> opened;
    // Starts at 9, neither off nor on, so the check for 1 fails if the opening function never ran.
    std::uint8_t recoveryWhileOpening = 9;
    CEqPref::sAutoRecoveryON = 1;
    RecoveryReport r = CheckAutoRecoveryFiles(
        folder, trash, false,
        [&](const fs::path& p) -> std::optional<std::string> {
            opened.push_back(p);
            recoveryWhileOpening = CEqPref::sAutoRecoveryON;
            return "My equation 2";
        },
        std::time(nullptr));
    EXPECT_EQ(r.opened, 1);
    EXPECT_EQ(r.trashed, 1);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(r.kept, 1);
    ASSERT_EQ(opened.size(), 1u);
    // The reopened document makes a recovery file of its own: it stays
    // recoverable after this file went to the Trash.
    EXPECT_EQ(recoveryWhileOpening, 1);
    EXPECT_EQ(CEqPref::sAutoRecoveryON, 1);
    EXPECT_TRUE(fs::exists(trash / "files" / "0305-0907-1.qnf copy"));
    // A trashed file is a pair on this platform: the file itself under "files" and a .trashinfo
    // record of the same name under "info". Both must take the copy name.
    EXPECT_TRUE(fs::exists(trash / "info" / "0305-0907-1.qnf copy.trashinfo"));
    EXPECT_TRUE(fs::exists(folder / "0305-0908-2.qnf"));
    EXPECT_FALSE(fs::exists(folder / "0305-0908-3.qnf"));
    ASSERT_EQ(script.alerts.size(), 1u);
    EXPECT_EQ(script.alerts[0].alertID, kRecoveredAlert);
    // The note names the document as it came back and says when its work was kept.
    const std::string& note = script.alerts[0].params[0];
    EXPECT_NE(note.find("\"My equation 2\" came back"), std::string::npos) << note;
    EXPECT_NE(note.find("3/5/2012  09:07:30"), std::string::npos) << note;
}

TEST_F(Recovery, ShiftTrashesWithoutOpeningAndAFailedMoveLeavesTheFile) {
    Write("0305-0907-11.qnf", kRecoveryText);
    int opened = 0;
    // The comma operator counts the call and then returns the title "a". The count must still be 0
    // after the first pass, whose third argument is true and so sends files to the Trash unopened.
    auto open = [&](const fs::path&) -> std::optional<std::string> { return ++opened, "a"; };
    RecoveryReport r = CheckAutoRecoveryFiles(folder, trash, true, open, std::time(nullptr));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(r.trashed, 1);
    // A Trash that cannot be made: the file stays for the next launch.
    Write("0305-0907-12.qnf", kRecoveryText);
    // A regular file stands where the Trash's parent directory should be, so no directory can be
    // made below it and the move fails.
    std::ofstream(dir / "plain") << "x";
    ScriptedAnswers script;
    script.PushAlertAnswer(1);
    r = CheckAutoRecoveryFiles(folder, dir / "plain" / "Trash", false, open, std::time(nullptr));
    EXPECT_EQ(r.kept, 1);
    EXPECT_TRUE(fs::exists(folder / "0305-0907-12.qnf"));
}

TEST_F(Recovery, WhatADamagedFileLostIsSaidAndAFileItsDocumentKeepsStays) {
    Write("0305-0907-21.qnf", kRecoveryText);
    Write("0305-0907-22.qnf", kRecoveryText);
    Write("0305-0907-23.qnf", kRecoveryText);
    // What a write cut short left: no recovery file of its own.
    Write(".0305-0907-21.qnf.qnsave123456", kRecoveryText);
    // A link to a file elsewhere is not followed.
    std::ofstream(dir / "elsewhere.qnf", std::ios::binary) << kRecoveryText;
    // The target holds a good recovery text and the link has a name of the editor's form, so only
    // its being a link keeps it from being opened.
    fs::create_symlink(dir / "elsewhere.qnf", folder / "0305-0907-24.qnf");
    ScriptedAnswers script;
    std::vector<std::string> opened;
    RecoveryReport r = CheckAutoRecoveryFiles(
        folder, trash, false,
        [&](const fs::path& p) -> std::optional<RecoveredDocument> {
            const std::string name = p.filename().string();
            opened.push_back(name);
            // The three files get three outcomes: 21 comes back and is trashed, 22 comes back but
            // stays as the document's own file, 23 yields nothing and is trashed. That gives
            // opened 2, trashed 2 and kept 1.
            if (name == "0305-0907-23.qnf") return std::nullopt;
            RecoveredDocument back("My equation");
            back.lost = "Its recovery file was damaged: it ends too soon.";
            back.keepsFile = name == "0305-0907-22.qnf";
            return back;
        },
        std::time(nullptr));
    // Files may be opened in any order, so the names are sorted before they are compared.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"0305-0907-21.qnf", "0305-0907-22.qnf", "0305-0907-23.qnf"}));
    EXPECT_EQ(r.opened, 2);
    EXPECT_EQ(r.trashed, 2);
    EXPECT_EQ(r.kept, 1);
    EXPECT_TRUE(fs::exists(folder / ".0305-0907-21.qnf.qnsave123456")) << "young: it may still be being written";
    EXPECT_TRUE(fs::is_symlink(folder / "0305-0907-24.qnf"));
    EXPECT_TRUE(fs::exists(folder / "0305-0907-22.qnf")) << "the document's own recovery file now";
    EXPECT_TRUE(fs::exists(trash / "files" / "0305-0907-21.qnf"));
    EXPECT_TRUE(fs::exists(trash / "files" / "0305-0907-23.qnf"));
    // One note for the two documents that came back, one alert for the file of which nothing came back.
    ASSERT_EQ(script.alerts.size(), 2u);
    std::map<std::string, std::string> said;
    for (const auto& a : script.alerts) {
        const std::string& text = a.params[0];
        // Alerts are told apart by their wording, not by the order they came in. Two alerts of one
        // kind would overwrite each other here and leave the other entry empty.
        said[text.find("could not be read") != std::string::npos ? "none" : "back"] = text;
    }
    EXPECT_NE(said["back"].find("2 documents came back"), std::string::npos) << said["back"];
    EXPECT_NE(said["back"].find("\"My equation\" came back"), std::string::npos) << said["back"];
    EXPECT_NE(said["back"].find("ends too soon"), std::string::npos) << said["back"];
    EXPECT_NE(said["back"].find("is in the Trash"), std::string::npos) << said["back"];
    EXPECT_NE(said["back"].find("until the document is saved or closed"), std::string::npos) << said["back"];
    EXPECT_NE(said["none"].find("\"0305-0907-23.qnf\" could not be read"), std::string::npos) << said["none"];
}

// Many recovery files of which nothing can be read are said in one alert,
// which counts them and names the first of them, not in one alert each.
TEST_F(Recovery, ManyUnreadableFilesAreSaidInOneAlert) {
    for (int i = 0; i < 30; ++i) Write("0305-0907-" + std::to_string(100 + i) + ".qnf", kRecoveryText);
    ScriptedAnswers script;
    const RecoveryReport r = CheckAutoRecoveryFiles(
        folder, trash, false, [](const fs::path&) -> std::optional<RecoveredDocument> { return std::nullopt; },
        std::time(nullptr));
    EXPECT_EQ(r.trashed, 30);
    EXPECT_EQ(r.opened, 0);
    ASSERT_EQ(script.alerts.size(), 1u);
    const std::string& text = script.alerts[0].params[0];
    EXPECT_NE(text.find("30 Auto Recovery files could not be read"), std::string::npos) << text;
    // Ten of the 30 files are named, so 20 remain to be counted.
    EXPECT_NE(text.find("and 20 more"), std::string::npos) << text;
    EXPECT_NE(text.find("They are in the Trash."), std::string::npos) << text;
}

// Twelve documents that came back after the editor was ended are said in
// one note once all are open, which counts them and names them, the ones
// that lost something first (with what they lost), not in twelve notes in a row.
TEST_F(Recovery, ManyRecoveredDocumentsAreSaidInOneNote) {
    constexpr int kDocuments = 12;
    // The names end in 200 to 211, so the damaged 211 would come last by name. It must still be
    // among the ten named in the note.
    for (int i = 0; i < kDocuments; ++i) Write("0305-0907-" + std::to_string(200 + i) + ".qnf", kRecoveryText);
    ScriptedAnswers script;
    int opened = 0;
    const RecoveryReport r = CheckAutoRecoveryFiles(
        folder, trash, false,
        [&](const fs::path& p) -> std::optional<RecoveredDocument> {
            ++opened;
            // What the alerts said so far: nothing while documents still open.
            EXPECT_TRUE(script.alerts.empty()) << "a note came before every document was open";
            // Drops the ten characters "0305-0907-" from the stem: "0305-0907-211" becomes "Work
            // 211".
            RecoveredDocument back("Work " + p.stem().string().substr(10));
            if (p.filename() == "0305-0907-211.qnf") {
                back.partial = true;
                back.lost = "Its recovery file was damaged: it ends too soon.";
            }
            return back;
        },
        std::time(nullptr));
    EXPECT_EQ(opened, kDocuments);
    EXPECT_EQ(r.opened, kDocuments);
    ASSERT_EQ(script.alerts.size(), 1u);
    EXPECT_EQ(script.alerts[0].alertID, kRecoveredAlert);
    const std::string& note = script.alerts[0].params[0];
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // note begins.
    EXPECT_EQ(note.rfind("12 documents came back", 0), 0u) << note;
    EXPECT_NE(note.find("Only part of \"Work 211\" came back. Its work was last kept on 3/5/2012  09:07:30. Its "
                        "recovery file was damaged: it ends too soon."),
              std::string::npos)
        << note;
    EXPECT_NE(note.find("\"Work 200\" came back."), std::string::npos) << note;
    EXPECT_NE(note.find("And 2 more."), std::string::npos) << note;
    std::size_t named = 0;
    // Counts the documents named one by one. The full stop in the pattern leaves out the opening
    // "12 documents came back", which would otherwise make 11; ten named and "And 2 more" add up
    // to 12.
    for (std::size_t at = note.find(" came back."); at != std::string::npos; at = note.find(" came back.", at + 1))
        ++named;
    EXPECT_EQ(named, 10u) << note;
}

TEST_F(Recovery, TheNoteSaysInItsFirstWordsWhetherAllOrPartOfTheWorkCameBack) {
    // This text has "Only part of it came back" in it too, so finding such words somewhere in the
    // note would prove nothing. The check below therefore looks at the note's first words.
    const std::string missing = "Its recovery file was damaged. Only part of it came back: all 9 characters the "
                                "file holds are missing. What is missing is lost.";
    struct Case {
        const char* what;
        bool partial;
        std::string lost;
        std::string begins;
    } cases[] = {
        {"all of it", false, "", "\"My equation\" came back after the editor ended without saving it."},
        {"part of it", true, missing,
         "Only part of \"My equation\" came back after the editor ended without saving it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round writes the file again and has its own ScriptedAnswers, so one alert is
        // expected per round and not a running total.
        Write("0305-0907-1.qnf", kRecoveryText);
        ScriptedAnswers script;
        CheckAutoRecoveryFiles(
            folder, trash, false,
            [&](const fs::path&) -> std::optional<RecoveredDocument> {
                RecoveredDocument back("My equation");
                back.lost = c.lost;
                back.partial = c.partial;
                return back;
            },
            std::time(nullptr));
        ASSERT_EQ(script.alerts.size(), 1u);
        const std::string& note = script.alerts[0].params[0];
        EXPECT_EQ(note.rfind(c.begins, 0), 0u) << note;
        EXPECT_EQ(note.find(missing) != std::string::npos, c.partial) << note;
    }
}

TEST_F(Recovery, TheEditorsFilesAreFoundInAFolderCrowdedWithOthers) {
    // Files of other names by the thousand (another program's, a user's),
    // the editor's own made before and after them: whatever order the
    // folder lists its entries in, some of the editor's come after the
    // crowd.  A launch takes a bounded number; the rest wait for the next.
    constexpr int kOthers = 5000;
    // Goes 72 over the limit of one launch, so 72 files must still be in the folder after the
    // check.
    constexpr int kMany = int(kMaxRecoveryFiles) + 72;
    struct Case {
        const char* what;
        int own;
        int opened;
    } cases[] = {
        {"a few crashes' files", 32, 32},
        {"more than one launch takes", kMany, int(kMaxRecoveryFiles)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the Trash and any files the previous case left, so that the counts below belong
        // to this case alone.
        fs::remove_all(dir);
        fs::create_directories(folder);
        // The numbers must stay within three digits. A name with four, such as 0305-0907-1234.qnf,
        // is not taken as the editor's, as a later test shows, so a larger kMaxRecoveryFiles would
        // need other names here.
        auto own = [](int i) { return "0305-0907-" + std::to_string(i) + ".qnf"; };
        // Half of the files come before the crowd and half after it: 16 and 16 in the first case.
        for (int i = 0; i < c.own / 2; ++i) Write(own(i), kRecoveryText);
        for (int i = 0; i < kOthers; ++i) std::ofstream(folder / ("other-" + std::to_string(i) + ".txt")) << "x";
        for (int i = c.own / 2; i < c.own; ++i) Write(own(i), kRecoveryText);
        ScriptedAnswers script;
        int opened = 0;
        RecoveryReport r = CheckAutoRecoveryFiles(
            folder, trash, false,
            [&](const fs::path&) -> std::optional<RecoveredDocument> {
                ++opened;
                return RecoveredDocument("Untitled");
            },
            std::time(nullptr));
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(r.opened, c.opened);
        EXPECT_EQ(r.trashed, c.opened);
        int left = 0, others = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            // Both branches are int variables, so the conditional yields the variable itself and
            // the increment lands in the right counter. A lock file left in the folder would upset
            // one of the two counts.
            ++(IsAutoRecoveryFileName(name) ? left : others);
        }
        EXPECT_EQ(left, c.own - c.opened) << "the rest stay for the next launch";
        EXPECT_EQ(others, kOthers) << "files of other names are left alone";
    }
}

// Another editor on the same home, as the lock sees it: a descriptor of
// its own on a recovery file's lock file, locked.
class OtherEditor {
public:
    explicit OtherEditor(const fs::path& recoveryFile) {
        // A flock lock belongs to the open file description, not to the process. Opening the lock
        // file again therefore conflicts with a lock taken elsewhere in this same test program,
        // just as another process would.
        mFd = ::open(RecoveryFileLock::LockFileOf(recoveryFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_NB makes a held lock fail at once where the test would otherwise wait forever. A
        // failed open also counts as not locked.
        mLocked = mFd >= 0 && ::flock(mFd, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherEditor() { Quit(); }
    // A copy would close the same descriptor number twice, the second time perhaps one that now
    // belongs to another file.
    OtherEditor(const OtherEditor&) = delete;
    OtherEditor& operator=(const OtherEditor&) = delete;
    // Tells whether the lock was won at construction; Quit does not reset it.
    bool Locked() const { return mLocked; }
    // It ends (a crash too): its descriptor goes, and its lock with it.
    void Quit() {
        if (mFd >= 0) ::close(mFd);
        // Lets the destructor call Quit again after a test has done so, without closing the
        // descriptor twice.
        mFd = -1;
    }

private:
    int mFd = -1;
    bool mLocked = false;
};

TEST_F(Recovery, OnlyTheEditorsOwnFilesAreTakenAndNoneARunningEditorKeeps) {
    // Files of other names: a user's note, a document saved here, names
    // near the editor's.
    const std::vector<std::string> others = {"notes.txt",        "doc1.qnf",          "0305-0907-1234.qnf",
                                             "0305-0907-.qnf",   "0305-0907-12.qnf~", "305-0907-12.qnf",
                                             "0305_0907_12.qnf", "0305-0907-12.QNF",  ".0305-0907-12.qnf"};
    // They are made 20 minutes old, the age at which the first test sees a tiny recovery file
    // deleted, so that age alone must not remove a file of another name either.
    for (const std::string& name : others) Write(name, kRecoveryText, 20 * 60);
    const fs::path left = Write("0305-0907-1.qnf", kRecoveryText);
    const fs::path live = Write("0305-0907-2.qnf", kRecoveryText);
    OtherEditor running(live);
    ASSERT_TRUE(running.Locked());
    // A document of this editor keeps one too.
    const fs::path own = Write("0305-0907-4.qnf", kRecoveryText);
    // Take locks the file from within this process, so the check has to respect its own editor's
    // locks as well as those of others.
    std::shared_ptr<RecoveryFileLock> ownLock = RecoveryFileLock::Take(own);
    ASSERT_TRUE(ownLock);
    // What a crash left beside a file that is gone.
    std::ofstream(RecoveryFileLock::LockFileOf(folder / "0305-0907-3.qnf")) << "";
    ScriptedAnswers script;
    std::vector<std::string> opened;
    auto open = [&](const fs::path& p) -> std::optional<RecoveredDocument> {
        opened.push_back(p.filename().string());
        return RecoveredDocument("Untitled");
    };
    RecoveryReport r = CheckAutoRecoveryFiles(folder, trash, false, open, std::time(nullptr));
    EXPECT_EQ(opened, std::vector<std::string>{"0305-0907-1.qnf"});
    EXPECT_EQ(r.opened, 1);
    EXPECT_EQ(r.trashed, 1);
    EXPECT_EQ(r.deleted, 0);
    // The two are the file locked by the other editor and the one locked by this editor. Neither
    // is opened, trashed or deleted.
    EXPECT_EQ(r.inUse, 2);
    EXPECT_TRUE(fs::exists(own)) << "this editor's own work stays where it keeps it";
    EXPECT_FALSE(fs::exists(left));
    for (const std::string& name : others) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::exists(live)) << "the running editor's work stays where it keeps it";
    EXPECT_TRUE(fs::exists(RecoveryFileLock::LockFileOf(live)));
    EXPECT_FALSE(fs::exists(RecoveryFileLock::LockFileOf(left))) << "no lock file stays behind";
    // A lock file whose recovery file no longer exists is removed by the same pass.
    EXPECT_FALSE(fs::exists(RecoveryFileLock::LockFileOf(folder / "0305-0907-3.qnf")));
    EXPECT_EQ(script.alerts.size(), 1u);

    // The other editor crashes: its lock goes with it, and the next start
    // offers its work.
    running.Quit();
    // Lets go of this editor's lock and then removes its file, so that file 2 is the only one the
    // second pass can offer.
    ownLock.reset();
    fs::remove(own);
    opened.clear();
    r = CheckAutoRecoveryFiles(folder, trash, false, open, std::time(nullptr));
    EXPECT_EQ(opened, std::vector<std::string>{"0305-0907-2.qnf"});
    EXPECT_EQ(r.inUse, 0);
    EXPECT_FALSE(fs::exists(live));
    EXPECT_FALSE(fs::exists(RecoveryFileLock::LockFileOf(live)));
}

TEST_F(Recovery, AFileKeptByItsRecoveredDocumentStaysLocked) {
    const fs::path file = Write("0305-0907-1.qnf", kRecoveryText);
    std::shared_ptr<RecoveryFileLock> kept;
    ScriptedAnswers script;
    // The lock is stored outside the opening function and so outlives the call. With keepsFile
    // set, the check must leave both the file and that lock alone.
    CheckAutoRecoveryFiles(
        folder, trash, false,
        [&](const fs::path& p) -> std::optional<RecoveredDocument> {
            // The document takes the file as its own, as it does when it
            // cannot make one of its own.
            kept = RecoveryFileLock::Take(p);
            RecoveredDocument back("Untitled");
            back.keepsFile = true;
            return back;
        },
        std::time(nullptr));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(fs::exists(file));
    // Fails to lock while kept still holds the file. Once kept is reset, the same attempt
    // succeeds, which shows that the lock hangs on that pointer and nothing else.
    OtherEditor another(file);
    EXPECT_FALSE(another.Locked()) << "another editor finds it in use";
    another.Quit();
    kept.reset();
    OtherEditor later(file);
    EXPECT_TRUE(later.Locked()) << "let go of with the document";
}

// A document as the suspend step sees it.
class SavingDocument : public LWindow, public AppDocument {
public:
    // info() is static because it runs before the LWindow base exists. The window is shown at once
    // so that FrontAppDocument can find it as the front document.
    SavingDocument() : LWindow(info(), nullptr) { Show(); }
    bool HasFile() const override { return hasFile; }
    bool IsModified() const override { return modified; }
    FourCharCode FileType() const override { return type; }
    // Counts the call and reports success, so the test can tell a real save from a mere true
    // result.
    bool DoSave() override { return ++saves, true; }
    bool hasFile = true, modified = true;
    FourCharCode type = qn_fourcc("QNFF");
    int saves = 0;

private:
    static SWindowInfo info() {
        SWindowInfo i;
        i.pane.width = 100;
        i.pane.height = 80;
        return i;
    }
};

TEST(Suspend, SavesOnlyModifiedFilesOfPictureAndEquationTypes) {
    qntest::QtApp();
    SavingDocument doc;
    EventRecord suspend;
    suspend.what = osEvt;
    suspend.message = suspendResumeMessage;
    EventRecord resume = suspend;
    // A resume event has the same kind and message as a suspend and differs only in this bit, so
    // IsSuspendEvent has to look at it.
    resume.message |= resumeFlag;
    EXPECT_TRUE(IsSuspendEvent(suspend));
    EXPECT_FALSE(IsSuspendEvent(resume));
    EXPECT_EQ(FrontAppDocument(), &doc);

    CEqPref::sAutoSaveWhenSuspended = 0;
    // The document is modified, has a file and is of a type that is saved, so the preference alone
    // stops this save.
    EXPECT_FALSE(SaveOnSuspend(&doc));
    CEqPref::sAutoSaveWhenSuspended = 1;
    struct Case {
        // Four characters and the terminator. Shorter types are padded with a space, as in "svg "
        // and "PDF ".
        const char type[5];
        bool hasFile, modified, saved;
    };
    // The first three are saved. Each of the others misses one condition: a type that is saved, a
    // file to save to, or a change.
    const Case cases[] = {{"QNFF", true, true, true},  {"svg ", true, true, true},   {"PDF ", true, true, true},
                          {"TEXT", true, true, false}, {"QNFF", false, true, false}, {"QNFF", true, false, false}};
    for (const Case& c : cases) {
        doc.type = qn_fourcc(c.type);
        doc.hasFile = c.hasFile;
        doc.modified = c.modified;
        doc.saves = 0;
        EXPECT_EQ(SaveOnSuspend(&doc), c.saved) << c.type;
        EXPECT_EQ(doc.saves, c.saved ? 1 : 0);
    }
    // The preference is static and would otherwise stay on for later tests in the same program.
    CEqPref::sAutoSaveWhenSuspended = 0;
}

// The PDF a copy offers for an equation too large to draw in process is
// Ghostscript's reading of its EPS; text Ghostscript refuses gives none.
TEST(ClipboardPdf, AGhostscriptConverterMakesARealPdf) {
    const std::optional<std::string> pdf = ConvertEpsToPdf("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\n"
                                                           "newpath 2 2 moveto 38 18 lineto stroke\nshowpage\n%%EOF\n");
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(pdf->rfind("%PDF-", 0), 0u) << pdf->substr(0, 16);
    EXPECT_NE(pdf->find("%%EOF"), std::string::npos);
    // The header is well formed, but the body calls an operator PostScript does not define, so the
    // interpreter stops with an error.
    const std::optional<std::string> refused =
        ConvertEpsToPdf("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\nnosuchoperator\n");
    // Either no value or an empty string counts as a refusal.
    EXPECT_TRUE(!refused || refused->empty());
}

TEST(PrintEvent, FilesOfThePrintEventAreHandedToTheDocumentsToPrint) {
    qntest::QtApp();
    fs::path dir = fs::temp_directory_path() / ("qn-print-" + std::to_string(::getpid()));
    std::vector<std::pair<fs::path, bool>> calls;
    // The factory is registered for the whole program. It is put back below because the lambda
    // refers to the local calls vector and must not be called after this test returns.
    DocumentFactory saved = GetDocumentFactory();
    DocumentFactory f;
    f.open = [&](const fs::path& p, bool print, LCommander*) {
        calls.emplace_back(p, print);
        return true;
    };
    RegisterDocumentFactory(f);
    {
        // The inner block ends the app while the test's factory is still registered and before its
        // directory is removed.
        CEqApp app(dir);
        app.SetPrintAtStart(true);
        // The argument says not to print, yet both files must arrive with print set:
        // SetPrintAtStart turns the first batch into a print job and is then used up.
        app.OpenOrPrintDocuments({"a.qnf", "b.qnf"}, false);
        app.OpenOrPrintDocuments({"c.qnf"}, false); // later files are opened
    }
    RegisterDocumentFactory(saved);
    fs::remove_all(dir);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].second);
    EXPECT_TRUE(calls[1].second);
    EXPECT_FALSE(calls[2].second);
}

} // namespace

// Reading only regular files (a named pipe or a device never stalls a read)
// and the one safe save of settings, user data and documents: links planted
// in the folder, unchanged bytes, a file-size limit that cuts a save short,
// and the temporaries of a save that was killed.
#include "platform/files/SafeFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;
using namespace qn::files;

namespace {

// The process id and the counter keep folders apart between test processes and within one. The
// destructor also runs when an ASSERT leaves the test early.
struct TempFolder {
    fs::path path;
    TempFolder() {
        static int n = 0;
        path = fs::temp_directory_path() / ("qn-safefiles-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next call looks at it.
void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A file that can't be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks at the names of direct entries only, not into subfolders.
bool noTemporaries(const fs::path& folder) {
    for (auto& e : fs::directory_iterator(folder))
        if (IsSaveTemporaryName(e.path().filename().string())) return false;
    return true;
}

} // namespace

TEST(SafeFiles, OnlyRegularFilesAreRead) {
    TempFolder t;
    writeFile(t.path / "plain", "hello");
    writeFile(t.path / "big", std::string(100, 'x'));
    ASSERT_EQ(::mkfifo((t.path / "pipe").c_str(), 0600), 0);
    fs::create_symlink(t.path / "plain", t.path / "link");
    fs::create_directory(t.path / "folder");
    // The reads below allow 50 bytes, so the 5 of "plain" pass and the 100 of "big" are too many.
    // The same link is read twice, once followed and once with noFollow set.
    const struct {
        fs::path path;
        bool noFollow;
        ReadStatus status;
        const char* bytes;
    } cases[] = {
        {t.path / "plain", false, ReadStatus::Read, "hello"},
        {t.path / "missing", false, ReadStatus::Missing, ""},
        {t.path / "pipe", false, ReadStatus::NotRegular, ""}, // no writer: a blocking open would never return
        {"/dev/zero", false, ReadStatus::NotRegular, ""},
        {t.path / "folder", false, ReadStatus::NotRegular, ""},
        {t.path / "big", false, ReadStatus::TooLarge, ""},
        {t.path / "link", false, ReadStatus::Read, "hello"},
        {t.path / "link", true, ReadStatus::Failed, ""},
    };
    for (const auto& c : cases) {
        // Starts out filled, so the check on the bytes also shows that a refused read empties it.
        std::string out = "left over";
        EXPECT_EQ(ReadRegularFile(c.path, 50, out, c.noFollow), c.status) << c.path;
        EXPECT_EQ(out, c.bytes) << c.path;
    }
    std::string head;
    // A prefix read takes the first 10 of the 100 bytes, where the whole read with its limit of 50
    // refuses the file.
    EXPECT_EQ(ReadRegularFilePrefix(t.path / "big", 10, head), ReadStatus::Read);
    EXPECT_EQ(head, std::string(10, 'x'));
    EXPECT_EQ(ReadRegularFilePrefix(t.path / "pipe", 10, head), ReadStatus::NotRegular);
}

TEST(SafeFiles, LinksPlantedInTheFolder) {
    TempFolder t;
    const fs::path folder = t.path / "data", outside = t.path / "outside.txt";
    fs::create_directories(folder);
    writeFile(outside, "not yours");
    writeFile(folder / "real", "old");
    fs::create_symlink(outside, folder / "out");                      // leads out: refused
    // Resolved from "data": up to the temporary folder, down into "data" and up again, which ends
    // at outside.txt.
    fs::create_symlink("../data/../outside.txt", folder / "sneaky");  // the same, relative
    fs::create_symlink("real", folder / "in");                        // stays in the folder: followed
    fs::create_symlink(folder / "in", folder / "chain");              // two hops, both inside
    const struct {
        const char* name;
        LinkPolicy policy;
        int result;
    } cases[] = {
        {"out", LinkPolicy::InsideFolder, ELOOP},
        {"sneaky", LinkPolicy::InsideFolder, ELOOP},
        {"in", LinkPolicy::InsideFolder, 0},
        {"chain", LinkPolicy::InsideFolder, 0},
    };
    // The order matters: "in" and "chain" both end at "real", so the last save leaves "new by
    // chain" there.
    for (const auto& c : cases) {
        SaveOptions o;
        o.links = c.policy;
        EXPECT_EQ(SaveFileSafely(folder / c.name, std::string("new by ") + c.name, o), c.result) << c.name;
        // Refused or followed, the link itself must survive; a save that replaced the link with a
        // plain file would fail here.
        EXPECT_TRUE(fs::is_symlink(folder / c.name)) << c.name;
    }
    EXPECT_EQ(readFile(outside), "not yours");
    EXPECT_EQ(readFile(folder / "real"), "new by chain");
    // A document's path through a link (the user chose it) writes the file
    // the link leads to.
    SaveOptions follow;
    follow.links = LinkPolicy::Follow;
    EXPECT_EQ(SaveFileSafely(folder / "out", "the user's choice", follow), 0);
    EXPECT_EQ(readFile(outside), "the user's choice");
    EXPECT_TRUE(noTemporaries(folder));
}

TEST(SafeFiles, UnchangedBytesAreNotWrittenAgain) {
    TempFolder t;
    const fs::path f = t.path / "settings";
    ASSERT_EQ(SaveFileSafely(f, "same"), 0);
    // The bytes are the same either way, so only the inode number can show that no new file took
    // the old one's place.
    struct stat before {};
    ASSERT_EQ(::stat(f.c_str(), &before), 0);
    ASSERT_EQ(SaveFileSafely(f, "same"), 0);
    struct stat after {};
    ASSERT_EQ(::stat(f.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino); // not replaced
    ASSERT_EQ(SaveFileSafely(f, "other"), 0);
    EXPECT_EQ(readFile(f), "other");
    // A read-only file is refused and kept.
    fs::permissions(f, fs::perms::owner_read);
    // Root passes the permission check on a read-only file, so the refusal can only be expected
    // for other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(SaveFileSafely(f, "changed"), EACCES);
    }
    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SafeFiles, AFileSizeLimitCutsTheSaveShortAsAFullDiskDoes) {
    TempFolder t;
    const fs::path f = t.path / "doc";
    writeFile(f, "before");
    // The limit applies to a whole process, and lowering the hard limit can't be undone without
    // privileges, so the save runs in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Must come before the save: by default the signal for exceeding the limit ends the
        // process, and no error code would come back.
        IgnoreFileSizeSignal();
        // 4096 bytes against a save of 100000, so the write can't complete.
        struct rlimit lim {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        // The result travels in the exit status, since a failed expectation in the child would not
        // reach the parent. Leaving by _exit skips the destructor of t, so the folder is still
        // there for the parent's checks.
        const int err = SaveFileSafely(f, std::string(100000, 'x'));
        ::_exit(err == ENOSPC ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the save ended the process";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The failed save must leave the old contents whole, not a shortened new version.
    EXPECT_EQ(readFile(f), "before");
    EXPECT_TRUE(noTemporaries(t.path));
}

// Only a file that has both the right name and enough age may go. "fresh" has the name but is new;
// the other two are old, but one has a letter after its digits and the other lacks the leading
// dot.
TEST(SafeFiles, TemporariesOfAKilledSaveAreRemovedWhenStale) {
    TempFolder t;
    const fs::path stale = t.path / ".Sum.qnsave123456", fresh = t.path / ".Sum.qnsave42",
                   notOurs = t.path / ".Sum.qnsave12x", other = t.path / "notes.qnsave1";
    for (const fs::path& p : {stale, fresh, notOurs, other}) writeFile(p, "x");
    // Access and modification time are both set an hour back. "fresh" is left out of the loop
    // below and keeps the time it was written.
    struct utimbuf old {std::time(nullptr) - 3600, std::time(nullptr) - 3600};
    for (const fs::path& p : {stale, notOurs, other}) ::utime(p.c_str(), &old);
    // The return value is the number of files removed, here just "stale".
    EXPECT_EQ(RemoveStaleTemporaries(t.path), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_TRUE(fs::exists(other));
}

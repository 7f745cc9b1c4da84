#pragma once
// A recovery file in use: the document that keeps it holds a lock on a file
// beside it ("." + its name + ".lock", in the same folder) for as long as it
// keeps it.  The lock (flock) belongs to the open descriptor, so a process
// that ends for any reason, a crash too, lets go of it with its life: the
// lock file a crash leaves behind is free to take, and the start after it
// recovers the file.  Another editor running on the same home (another
// display, another session) finds the lock held and leaves the file alone.
//
// One process holds one lock per recovery file: taking it again in the
// process that holds it shares it (the start-up check hands a recovered
// file's lock on to the document that keeps the file).  When the last
// holder lets go, the lock file is removed.
#include <filesystem>
#include <memory>
#include <string>

class RecoveryFileLock {
public:
    // The lock of `recoveryFile`, taken without waiting; nullptr when
    // another process holds it (`err` EWOULDBLOCK) or the lock file cannot
    // be made (`err` the system's reason).
    static std::shared_ptr<RecoveryFileLock> Take(const std::filesystem::path& recoveryFile, int* err = nullptr);
    // Whether this process holds the lock of `recoveryFile`.
    static bool HeldHere(const std::filesystem::path& recoveryFile);
    // The lock file of a recovery file.
    static std::filesystem::path LockFileOf(const std::filesystem::path& recoveryFile);
    // The recovery file's name of a lock file's name ("" when the name is
    // not a lock file's).
    static std::string LockedName(const std::string& lockFileName);

    ~RecoveryFileLock();
    RecoveryFileLock(const RecoveryFileLock&) = delete;
    RecoveryFileLock& operator=(const RecoveryFileLock&) = delete;

private:
    RecoveryFileLock(std::filesystem::path lockFile, int fd) : mLockFile(std::move(lockFile)), mFd(fd) {}

    std::filesystem::path mLockFile;
    int mFd;
};

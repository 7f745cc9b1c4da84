#include "app/RecoveryFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLockPrefix = ".";
constexpr std::string_view kLockSuffix = ".lock";
// Tries when the lock file is removed and made again between its opening
// and its locking (its holder let go meanwhile).
constexpr int kLockTries = 8;

// The locks this process holds, by lock file (kept past the end of static
// objects: a document let go of late still finds it).
std::map<std::string, std::weak_ptr<RecoveryFileLock>>& heldLocks() {
    static auto* held = new std::map<std::string, std::weak_ptr<RecoveryFileLock>>;
    return *held;
}

} // namespace

fs::path RecoveryFileLock::LockFileOf(const fs::path& recoveryFile) {
    return recoveryFile.parent_path() /
           (std::string(kLockPrefix) + recoveryFile.filename().string() + std::string(kLockSuffix));
}

std::string RecoveryFileLock::LockedName(const std::string& name) {
    if (name.size() <= kLockPrefix.size() + kLockSuffix.size() || name.compare(0, kLockPrefix.size(), kLockPrefix) != 0 ||
        name.compare(name.size() - kLockSuffix.size(), kLockSuffix.size(), kLockSuffix) != 0)
        return {};
    return name.substr(kLockPrefix.size(), name.size() - kLockPrefix.size() - kLockSuffix.size());
}

bool RecoveryFileLock::HeldHere(const fs::path& recoveryFile) {
    const auto it = heldLocks().find(LockFileOf(recoveryFile).string());
    return it != heldLocks().end() && !it->second.expired();
}

std::shared_ptr<RecoveryFileLock> RecoveryFileLock::Take(const fs::path& recoveryFile, int* err) {
    const fs::path lockFile = LockFileOf(recoveryFile);
    auto& held = heldLocks();
    if (auto it = held.find(lockFile.string()); it != held.end()) {
        if (auto shared = it->second.lock()) return shared;
        held.erase(it);
    }
    int why = EWOULDBLOCK;
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            why = errno;
            break;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            why = errno == EINTR ? EWOULDBLOCK : errno;
            ::close(fd);
            break;
        }
        // The lock file is the one locked only while it has its name: a
        // holder that let go removed it, and the next one is made anew.
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && ::lstat(lockFile.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            std::shared_ptr<RecoveryFileLock> lock(new RecoveryFileLock(lockFile, fd));
            held[lockFile.string()] = lock;
            return lock;
        }
        ::close(fd);
    }
    if (err) *err = why;
    return nullptr;
}

RecoveryFileLock::~RecoveryFileLock() {
    // Removed while it is still held: whoever opened it meanwhile finds it
    // gone and makes another.
    ::unlink(mLockFile.c_str());
    ::close(mFd);
    auto& held = heldLocks();
    if (auto it = held.find(mLockFile.string()); it != held.end() && it->second.expired()) held.erase(it);
}

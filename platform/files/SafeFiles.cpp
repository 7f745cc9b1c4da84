/*
 * Saves files by replacing them whole, and reads regular files up to a limit. A save resolves
 * links, checks that the target may be written, fills a temporary in the same folder, syncs it and
 * renames it over the target, so the target holds either the old or the new content. The order of
 * these steps is what gives that guarantee. Temporaries have a recognisable name, which lets a
 * later clean-up find those an interrupted save left behind. Errors are returned as errno values
 * or a ReadStatus.
 */
#include "platform/files/SafeFiles.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qn::files {

namespace {

constexpr const char* kSaveMark = ".qnsave";
// Matches the random number below 1000000 that SaveFileSafely appends; the two have to change
// together.
constexpr std::size_t kMaxTempDigits = 6;
// The part of the target's name a temporary's name repeats (the whole name
// stays within the file system's 255 bytes).
constexpr std::size_t kMaxTempStem = 200;
// Most symbolic links followed to the file a path names.
constexpr int kMaxLinkHops = 40;
// Most folder entries one clean-up looks at.
constexpr int kMaxCleanupScan = 100000;

// Closes the descriptor on every way out of a function; -1 means there is nothing to close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// "a.txt" gives ".a.txt.qnsave", to which the save adds digits. The longest full name is 1 + 200 +
// 7 + 6 = 214 bytes.
std::string tempStem(const std::string& fileName) {
    return "." + fileName.substr(0, kMaxTempStem) + kSaveMark;
}

// True when one to six digits, and nothing else, follow position `from`.
bool digitsOnly(const std::string& s, std::size_t from) {
    if (s.size() <= from || s.size() > from + kMaxTempDigits) return false;
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// The file a save replaces, following links by `policy`; empty (with errno
// in `err`) when the policy refuses.
fs::path resolveTarget(const fs::path& requested, LinkPolicy policy, int& err) {
    fs::path path = requested;
    const fs::path home = requested.parent_path().lexically_normal();
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        // A path that does not exist ends the search too, so a dangling link leads to creating the
        // file it names.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        // The loop makes one pass more than the links allowed: after 40 links the last pass only
        // checks whether the path is still a link.
        if (hop == kMaxLinkHops) break;
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            err = ec.value();
            return {};
        }
        path = (target.is_absolute() ? target : path.parent_path() / target).lexically_normal();
        if (policy == LinkPolicy::InsideFolder &&
            (path.parent_path() != home || path.filename().empty() || path.filename() == "..")) {
            err = ELOOP;
            return {};
        }
    }
    err = ELOOP;
    return {};
}

// 0 when the file may be replaced: it is missing, or a regular file whose
// mode lets it be written.  A read-only file is not replaced behind the
// user's back.
int checkWritable(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    // The mode bits are tested separately because access() grants root writing even to a read-only
    // file.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return EACCES;
    return 0;
}

// Goes on after a partial write and retries after a signal. A write of zero bytes becomes EIO, as
// the loop might otherwise never end.
int writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += std::size_t(n);
    }
    return 0;
}

// The cap is the length of the new content, so a longer file is rejected without being read. A
// missing file counts as different.
bool sameBytes(const fs::path& path, std::string_view bytes) {
    std::string now;
    return ReadRegularFile(path, bytes.size(), now, true) == ReadStatus::Read && now == bytes;
}

} // namespace

int OpenRegularFile(const fs::path& path, bool noFollow) {
    // O_NONBLOCK keeps the open from hanging on a pipe that has no writer. The type is then
    // checked on the open descriptor, so it is the type of the very file that will be read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        // Set after close(), which may change errno itself.
        errno = e;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Callers get an ordinary blocking descriptor.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// With wholeOnly a file over the limit is refused; without it only the first `limit` bytes are
// read, 100 of 250 for a limit of 100. `out` is meaningful only when the result is Read.
static ReadStatus readUpTo(const fs::path& path, std::size_t limit, bool wholeOnly, std::string& out, bool noFollow) {
    out.clear();
    Fd f{OpenRegularFile(path, noFollow)};
    if (f.fd < 0) return errno == ENOENT ? ReadStatus::Missing : errno == EINVAL ? ReadStatus::NotRegular
                                                                                 : ReadStatus::Failed;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return ReadStatus::Failed;
    const auto size = std::uintmax_t(st.st_size);
    if (wholeOnly && size > limit) return ReadStatus::TooLarge;
    out.resize(std::size_t(std::min<std::uintmax_t>(size, limit)));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(f.fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadStatus::Failed;
        // The file shrank after fstat; the resize below drops the unfilled rest.
        if (n == 0) break;
        done += std::size_t(n);
    }
    out.resize(done);
    if (wholeOnly) {
        // A file that grew since fstat is not read past the limit either.
        char extra;
        ssize_t n;
        while ((n = ::read(f.fd, &extra, 1)) < 0 && errno == EINTR) {
        }
        if (n > 0) return ReadStatus::TooLarge;
    }
    return ReadStatus::Read;
}

ReadStatus ReadRegularFile(const fs::path& path, std::size_t cap, std::string& out, bool noFollow) {
    return readUpTo(path, cap, true, out, noFollow);
}

ReadStatus ReadRegularFilePrefix(const fs::path& path, std::size_t limit, std::string& out, bool noFollow) {
    return readUpTo(path, limit, false, out, noFollow);
}

// At least one character must stand between the leading dot and the mark: ".a.qnsave12" passes,
// ".qnsave12" does not. Searching from the end copes with file names that contain the mark
// themselves.
bool IsSaveTemporaryName(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return false;
    const std::size_t mark = name.rfind(kSaveMark);
    return mark != std::string::npos && mark > 1 && digitsOnly(name, mark + std::char_traits<char>::length(kSaveMark));
}

// An empty fileName matches the temporaries of any file, otherwise only those of that one. Only
// regular files owned by the effective user are removed, and an error while listing quietly ends
// the scan.
int RemoveStaleTemporaries(const fs::path& folder, const std::string& fileName, long minAgeSeconds) {
    const std::string stem = fileName.empty() ? std::string() : tempStem(fileName);
    const std::time_t now = std::time(nullptr);
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    int scanned = 0, removed = 0;
    for (; !ec && it != fs::directory_iterator() && scanned < kMaxCleanupScan; it.increment(ec), ++scanned) {
        const fs::path& entry = it->path();
        const std::string name = entry.filename().string();
        if (stem.empty() ? !IsSaveTemporaryName(name)
                         : name.compare(0, stem.size(), stem) != 0 || !digitsOnly(name, stem.size()))
            continue;
        struct stat st {};
        if (::lstat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // A young temporary may belong to a save still under way.
        if (now - st.st_mtime < minAgeSeconds) continue;
        if (::unlink(entry.c_str()) == 0) ++removed;
    }
    return removed;
}

int SaveFileSafely(const fs::path& requested, std::string_view bytes, const SaveOptions& options) {
    if (requested.empty() || requested.filename().empty()) return EINVAL;
    int err = 0;
    const fs::path path = resolveTarget(requested, options.links, err);
    if (path.empty()) return err ? err : EINVAL;
    if (const int refused = checkWritable(path); refused != 0) return refused;
    if (options.skipWhenSame && sameBytes(path, bytes)) return 0;
    // The temporary has to share the target's folder, because rename() cannot cross file systems.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string stem = tempStem(path.filename().string());
    std::random_device rd;
    fs::path temp;
    Fd f;
    for (int attempt = 0; attempt < 16 && f.fd < 0; ++attempt) {
        temp = folder / (stem + std::to_string(rd() % 1000000));
        // O_EXCL makes the open fail if the name exists, even as a link. Only that case is tried
        // again with another number, up to 16 times.
        f.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (f.fd < 0 && errno != EEXIST) return errno;
    }
    if (f.fd < 0) return EEXIST;
    // The temporary just created matches this stem as well, so only the age test can spare it.
    if (options.removeStale) RemoveStaleTemporaries(folder, path.filename().string());
    // Keep the mode and, where allowed, the owner of the file being replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(f.fd, old.st_mode & 07777);
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            // A refused change of owner does not stop the save.
            [[maybe_unused]] int kept = ::fchown(f.fd, old.st_uid, old.st_gid);
        }
    }
    err = writeAll(f.fd, bytes);
    // A write cut short by the disk or by the file-size limit: no room.
    if (err == EFBIG || err == EDQUOT) err = ENOSPC;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (!err && ::fsync(f.fd) != 0) err = errno;
    if (!err && options.beforeRename) options.beforeRename(f.fd);
    const int closed = ::close(f.fd);
    // Keeps the destructor from closing the same number again, which might by then belong to
    // another file.
    f.fd = -1;
    if (closed != 0 && !err) err = errno;
    if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    // Up to here the old file is untouched, so removing the temporary undoes the failed save.
    if (err) {
        ::unlink(temp.c_str());
        return err;
    }
    // Syncing the folder makes the rename itself last through a crash. Failure is not reported,
    // since the new file is already in place.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return 0;
}

// By default this signal ends the process. Once it is ignored, write() fails with EFBIG, which
// SaveFileSafely reports as ENOSPC. The setting holds for the whole process.
void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace qn::files

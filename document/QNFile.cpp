#include "document/QNFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

void put_code(char out[4], FourCharCode code) {
    out[0] = char(code >> 24);
    out[1] = char(code >> 16);
    out[2] = char(code >> 8);
    out[3] = char(code);
}

std::optional<FourCharCode> get_code(const fs::path& path, const char* name) {
    unsigned char buf[4];
    const ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
    if (n != 4) return std::nullopt;
    return (FourCharCode(buf[0]) << 24) | (FourCharCode(buf[1]) << 16) | (FourCharCode(buf[2]) << 8) | buf[3];
}

int set_codes(int fd, const fs::path* path, FourCharCode creator, FourCharCode type) {
    char t[4], c[4];
    put_code(t, type);
    put_code(c, creator);
    int rc = fd >= 0 ? ::fsetxattr(fd, kTypeAttribute, t, 4, 0) : ::setxattr(path->c_str(), kTypeAttribute, t, 4, 0);
    if (rc != 0) return errno;
    rc = fd >= 0 ? ::fsetxattr(fd, kCreatorAttribute, c, 4, 0) : ::setxattr(path->c_str(), kCreatorAttribute, c, 4, 0);
    return rc == 0 ? 0 : errno;
}

bool write_all(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Reads until end of file or `cap` + 1 bytes (so that an overlong file is seen).
bool read_bounded(int fd, std::string& out, size_t cap) {
    out.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (out.size() + size_t(n) > cap) return false;
        out.append(buf, size_t(n));
    }
}

} // namespace

QNFile::QNFile(fs::path path) : mPath(std::move(path)) {}

QNFile::~QNFile() = default;

std::string QNFile::CopyName() const { return mPath.filename().string(); }

bool QNFile::UsesSpecifier(const fs::path& path) const {
    std::error_code ec;
    const bool same = fs::equivalent(mPath, path, ec);
    return !ec && same;
}

int QNFile::SetFileInfo(FourCharCode creator, FourCharCode type) const { return SetFileInfo(mPath, creator, type); }

int QNFile::SetFileInfo(const fs::path& path, FourCharCode creator, FourCharCode type) {
    return set_codes(-1, &path, creator, type);
}

std::optional<FinderInfo> QNFile::GetFileInfo(const fs::path& path) {
    auto type = get_code(path, kTypeAttribute);
    if (!type) return std::nullopt;
    FinderInfo info;
    info.type = *type;
    info.creator = get_code(path, kCreatorAttribute).value_or(0);
    return info;
}

int QNFile::OpenDataFork(int16_t permission) {
    int flags = O_CLOEXEC;
    if (permission == fsRdPerm)
        flags |= O_RDONLY;
    else if (permission == fsWrPerm)
        flags |= O_WRONLY;
    else
        flags |= O_RDWR;
    mDataFork = ::open(mPath.c_str(), flags);
    return mDataFork;
}

int QNFile::CloseDataFork() {
    if (mDataFork < 0) return -1;
    const int rc = ::close(mDataFork);
    mDataFork = -1;
    return rc;
}

std::optional<std::string> QNFile::ReadDataFork(size_t cap) {
    if (mDataFork < 0 || ::lseek(mDataFork, 0, SEEK_SET) < 0) return std::nullopt;
    std::string out;
    if (!read_bounded(mDataFork, out, cap)) return std::nullopt;
    return out;
}

bool QNFile::WriteDataFork(std::string_view bytes) {
    if (mDataFork < 0 || ::lseek(mDataFork, 0, SEEK_SET) < 0) return false;
    if (!write_all(mDataFork, bytes)) return false;
    return ::ftruncate(mDataFork, off_t(bytes.size())) == 0;
}

bool QNFile::ReadWhole(const fs::path& path, std::string& out, size_t cap, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && uint64_t(st.st_size) > cap) {
        ::close(fd);
        if (error) *error = "the file is larger than " + std::to_string(cap >> 20) + " MB";
        return false;
    }
    ok = ok && read_bounded(fd, out, cap);
    ::close(fd);
    if (!ok && error) *error = "the file cannot be read";
    return ok;
}

bool QNFile::ReadRange(const fs::path& path, uint64_t offset, size_t limit, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || offset > uint64_t(st.st_size)) {
        ::close(fd);
        return false;
    }
    out.resize(std::min<uint64_t>(limit, uint64_t(st.st_size) - offset));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    out.resize(done);
    ::close(fd);
    return true;
}

int QNFile::WriteWhole(std::string_view bytes, std::optional<FinderInfo> info) const {
    return WriteWhole(mPath, bytes, info);
}

namespace {

constexpr const char* kSaveMark = ".qnsave";
// A temporary of ours untouched for this long belongs to a save that died.
constexpr std::time_t kStaleSeconds = 15 * 60;
// Most folder entries one clean-up looks at.
constexpr int kMaxCleanupScan = 100000;
// Most symbolic links followed to the file a path names.
constexpr int kMaxLinkHops = 40;

// The file a path finally names: each symbolic link is followed to its
// target, so that a save replaces the real file and leaves the link.
fs::path follow_links(fs::path path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// 0 when the file may be replaced: it is missing, or a regular file whose
// mode lets it be written.  A read-only file (no write bit at all, or one
// the user may not write) is not replaced behind the user's back.
int check_writable(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return EACCES;
    return 0;
}

// Whether `name` is ".NAME.qnsave" followed by one to six digits.
bool is_save_temporary(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// Removes the temporaries of earlier saves of the same file that were
// killed midway: only regular files of this user, of our own name pattern,
// untouched for a while (a save running elsewhere right now is left alone).
void remove_stale_temporaries(const fs::path& folder, const std::string& fileName, const fs::path& keep) {
    const std::string prefix = "." + fileName + kSaveMark;
    const std::time_t now = std::time(nullptr);
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    int scanned = 0;
    for (; !ec && it != fs::directory_iterator() && scanned < kMaxCleanupScan; it.increment(ec), ++scanned) {
        const fs::path& entry = it->path();
        if (entry == keep || !is_save_temporary(entry.filename().string(), prefix)) continue;
        struct stat st {};
        if (::lstat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (now - st.st_mtime < kStaleSeconds) continue;
        ::unlink(entry.c_str());
    }
}

} // namespace

int QNFile::WriteWhole(const fs::path& requested, std::string_view bytes, std::optional<FinderInfo> info) {
    const fs::path path = follow_links(requested);
    if (const int refused = check_writable(path); refused != 0) return refused;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // The temporary file lives beside the target so that the rename stays
    // on one file system; its name starts with a dot and ends in random digits.
    std::random_device rd;
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder / ("." + path.filename().string() + kSaveMark + std::to_string(rd() % 1000000));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    remove_stale_temporaries(folder, path.filename().string(), temp);
    // Keep the mode of the file being replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    int err = 0;
    if (!write_all(fd, bytes)) err = errno ? errno : EIO;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (!err && info) set_codes(fd, nullptr, info->creator, info->type); // where the file system allows
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err) ::unlink(temp.c_str());
    return err;
}

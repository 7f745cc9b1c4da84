/*
 * Reads and writes a document's file by descriptor and keeps its type and creator codes in two
 * extended attributes. There are two routes to the bytes. An object can hold the data fork open
 * between OpenDataFork and CloseDataFork, with mDataFork as the shared state, and each read or
 * write of it starts again at the beginning. ReadWhole, ReadRange and WriteWhole instead take a
 * path and leave that descriptor alone. Writing through the open fork changes the file in place,
 * while WriteWhole hands the bytes to SaveFileSafely.
 */
#include "document/QNFile.h"

#include "platform/files/SafeFiles.h"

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

// The high byte goes first whatever the machine's byte order, so 0x41424344 is stored as 41 42 43
// 44; get_code reads it the same way.
void put_code(char out[4], FourCharCode code) {
    out[0] = char(code >> 24);
    out[1] = char(code >> 16);
    out[2] = char(code >> 8);
    out[3] = char(code);
}

std::optional<FourCharCode> get_code(const fs::path& path, const char* name) {
    unsigned char buf[4];
    const ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
    // An absent attribute, a shorter one and one too long for the buffer all count as no code.
    if (n != 4) return std::nullopt;
    return (FourCharCode(buf[0]) << 24) | (FourCharCode(buf[1]) << 16) | (FourCharCode(buf[2]) << 8) | buf[3];
}

// With a descriptor of 0 or more `path` may be null; otherwise it must be given. The type is
// written first, so when the creator fails the new type stays.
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
        // write may take only part of the bytes, so the loop goes on from where it stopped.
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
        // Checked before appending, so `out` never grows beyond `cap`; a file of exactly `cap`
        // bytes still passes.
        if (out.size() + size_t(n) > cap) return false;
        out.append(buf, size_t(n));
    }
}

} // namespace

QNFile::QNFile(fs::path path) : mPath(std::move(path)) {}

QNFile::~QNFile() = default;

std::string QNFile::CopyName() const { return mPath.filename().string(); }

// Compares the files themselves and not the spelling of the paths, so a link to the file matches.
// If the file does not exist, the answer is false even for the same path.
bool QNFile::UsesSpecifier(const fs::path& path) const {
    std::error_code ec;
    const bool same = fs::equivalent(mPath, path, ec);
    return !ec && same;
}

int QNFile::SetFileInfo(FourCharCode creator, FourCharCode type) const { return SetFileInfo(mPath, creator, type); }

int QNFile::SetFileInfo(const fs::path& path, FourCharCode creator, FourCharCode type) {
    return set_codes(-1, &path, creator, type);
}

// The type decides whether there is an answer; a missing creator reads as 0.
std::optional<FinderInfo> QNFile::GetFileInfo(const fs::path& path) {
    auto type = get_code(path, kTypeAttribute);
    if (!type) return std::nullopt;
    FinderInfo info;
    info.type = *type;
    info.creator = get_code(path, kCreatorAttribute).value_or(0);
    return info;
}

// The file must exist already, and its contents are kept on opening. Close an open fork first,
// since mDataFork is simply replaced.
int QNFile::OpenDataFork(int16_t permission) {
    int flags = O_CLOEXEC;
    if (permission == fsRdPerm)
        flags |= O_RDONLY;
    else if (permission == fsWrPerm)
        flags |= O_WRONLY;
    else
        flags |= O_RDWR;
    // Only a regular file: a pipe or device in its place would stall the program.
    if (permission == fsRdPerm) {
        mDataFork = qn::files::OpenRegularFile(mPath);
        return mDataFork;
    }
    // Without O_NONBLOCK, opening a pipe could wait for its other end before fstat can refuse it.
    // The flag is cleared again once the file proves regular.
    mDataFork = ::open(mPath.c_str(), flags | O_NONBLOCK);
    struct stat st {};
    if (mDataFork >= 0 && (::fstat(mDataFork, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(mDataFork);
        mDataFork = -1;
        // Set after close, which may change errno itself.
        errno = EINVAL;
    } else if (mDataFork >= 0) {
        ::fcntl(mDataFork, F_SETFL, ::fcntl(mDataFork, F_GETFL) & ~O_NONBLOCK);
    }
    return mDataFork;
}

int QNFile::CloseDataFork() {
    if (mDataFork < 0) return -1;
    const int rc = ::close(mDataFork);
    // Forgotten even when close reports an error, so the number is not closed twice.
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
    // Cuts off the old tail: 40 bytes written over 100 would otherwise leave 60 old ones. After a
    // failed write the length is not cut.
    return ::ftruncate(mDataFork, off_t(bytes.size())) == 0;
}

bool QNFile::ReadWhole(const fs::path& path, std::string& out, size_t cap, std::string* error) {
    const int fd = qn::files::OpenRegularFile(path);
    if (fd < 0) {
        if (error)
            *error = errno == EINVAL ? std::string("it is not a regular file")
                                     : std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Refuses a large file before reading it. read_bounded checks the cap again, since the file
    // may grow meanwhile.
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
    const int fd = qn::files::OpenRegularFile(path);
    if (fd < 0) return false;
    struct stat st {};
    // An offset equal to the size is allowed and gives an empty result; a larger one fails, which
    // also keeps the subtraction below from wrapping.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || offset > uint64_t(st.st_size)) {
        ::close(fd);
        return false;
    }
    // For a file of 1000 bytes, offset 900 and limit 4096, this makes room for 100 bytes.
    out.resize(std::min<uint64_t>(limit, uint64_t(st.st_size) - offset));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // An error ends the loop like the end of the file does, and the bytes read so far are
        // still returned.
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

int QNFile::WriteWhole(const fs::path& requested, std::string_view bytes, std::optional<FinderInfo> info) {
    qn::files::SaveOptions options;
    options.links = qn::files::LinkPolicy::Follow; // the user chose this path
    options.skipWhenSame = false;                  // a save always stamps type and creator
    // The codes go onto the open file before it takes the final name. Their result is ignored, so
    // a file system without extended attributes does not make the save fail.
    if (info) options.beforeRename = [&](int fd) { set_codes(fd, nullptr, info->creator, info->type); };
    return qn::files::SaveFileSafely(requested, bytes, options);
}

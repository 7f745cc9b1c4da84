/*
 * Creates folders and writes output files without overwriting one that exists. A reported write
 * logs the path, then keeps the existing file, moves it aside or fails, and only then creates the
 * new one exclusively. File operations take an optional held folder, and paths lying directly in
 * it are reached through its descriptor.
 */
#include "batch/CWDUtil.h"

#include "batch/CWDHeldFolder.h"
#include "batch/CWDReport.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace CWDUtil {

bool Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

namespace {

// Where a path is reached: through the held folder when it lies directly in
// it (the folder's descriptor and the name), otherwise the path itself.
struct Place {
    int at = AT_FDCWD;
    std::string name;
};

Place PlaceOf(const std::string& path, const CWDHeldFolder* folder) {
    if (folder) {
        std::string name = folder->NameOf(path);
        // An empty name means the path is not directly in the folder, and the full path is used
        // instead.
        if (!name.empty()) return {folder->Descriptor(), std::move(name)};
    }
    return {AT_FDCWD, path};
}

bool ExistsAt(const Place& place) {
    struct stat st;
    return ::fstatat(place.at, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

static bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectory(const std::string& path) {
    if (path.empty()) return false;
    if (IsFolder(path)) return true;
    // Each prefix ending before a "/" in turn, then the whole path.
    for (size_t i = 1; i <= path.size(); ++i) {
        // For "a/b/c" the prefixes tried are "a", "a/b" and "a/b/c"; a prefix ending in a slash,
        // as from "a//b", is passed over.
        if (i < path.size() && path[i] != '/') continue;
        const std::string prefix = path.substr(0, i);
        if (prefix.empty() || prefix.back() == '/') continue;
        if (IsFolder(prefix)) continue;
        // Another process may create the folder between the test and mkdir, so EEXIST is accepted
        // when a folder is now there.
        if (::mkdir(prefix.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(prefix))) return false;
    }
    return IsFolder(path);
}

bool CreateOwnFolder(const std::string& path) {
    CWDHeldFolder folder;
    return folder.Open(path);
}

bool RenameFileIfExist(const std::string& path, bool rename, CWDReport* report, const CWDHeldFolder* folder) {
    const Place place = PlaceOf(path, folder);
    if (!ExistsAt(place)) return true;
    if (!rename) return false;
    const size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name, so "a.b/c" has no extension and the
    // suffix goes at the end.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    const std::string stem = path.substr(0, dot), ext = path.substr(dot);
    std::string candidate = stem + "_Old" + ext;
    // "eq.wmf" becomes "eq_Old.wmf", then "eq_Old1.wmf", "eq_Old2.wmf" and so on until a free name
    // turns up or the number passes 100000.
    for (int n = 1; ExistsAt(PlaceOf(candidate, folder)); ++n) {
        if (n > 100000) return false;
        candidate = stem + "_Old" + std::to_string(n) + ext;
    }
    if (report) report->OutputRenameLog(path, candidate);
    // A link and an unlink never replace a file that appeared meanwhile.
    const Place to = PlaceOf(candidate, folder);
    if (::linkat(place.at, place.name.c_str(), to.at, to.name.c_str(), 0) != 0) return false;
    // If the unlink fails, the file stays under both names and the caller is told the rename
    // failed.
    return ::unlinkat(place.at, place.name.c_str(), 0) == 0;
}

int WriteNewFile(const std::string& path, const void* data, size_t size, const CWDHeldFolder* folder) {
    const Place place = PlaceOf(path, folder);
    // O_EXCL makes the open fail if anything, even a link, already has this name, so an existing
    // file is never truncated.
    const int fd = ::openat(place.at, place.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return kWordCannotCreateFile;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // An interrupted write is retried, and a partial one continues from where it stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= size_t(n);
    }
    const bool closed = ::close(fd) == 0;
    // A failed close counts as a short write too; the incomplete file is left on disk.
    return left == 0 && closed ? kWordOk : kWordShortWrite;
}

bool WriteReportedFile(const std::string& path, const void* data, size_t size, bool replace, CWDReport* report,
                       const CWDHeldFolder* folder, bool* kept) {
    report->OutputWriteFileLog(path);
    if (kept) *kept = false;
    // Keeping counts as success only when the caller passed kept; otherwise an existing file with
    // replace off ends in kWordFileExists below.
    if (!replace && kept && ExistsAt(PlaceOf(path, folder))) {
        report->OutputMessage("Kept: " + path + "  (a file of that name exists)");
        *kept = true;
        return true;
    }
    if (!RenameFileIfExist(path, replace, report, folder)) {
        report->setCode(kWordFileExists);
        return false;
    }
    const int code = WriteNewFile(path, data, size, folder);
    if (code != kWordOk) report->setCode(code);
    return code == kWordOk;
}

std::string MakePrivateFolder(const std::string& prefix) {
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(prefix.begin(), prefix.end());
    for (char c : std::string(".XXXXXX")) name.push_back(c);
    name.push_back(0);
    if (!::mkdtemp(name.data())) return {};
    return name.data();
}

} // namespace CWDUtil

/*
 * Moves a file to a free numbered name beside it and tells the user where it went. The search for
 * a name and the rename are separate steps, so another process can take the name in between; the
 * search then runs again. The note is shown only once the rename has succeeded.
 */
#include "app/DamagedFiles.h"

#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// How many numbered names are tried before giving up.
constexpr int kMaxDamagedNames = 100;
} // namespace

std::optional<fs::path> FreeDamagedName(const fs::path& file) {
    for (int n = 1; n <= kMaxDamagedNames; ++n) {
        fs::path aside = file;
        aside += ".damaged";
        if (n > 1) aside += " " + std::to_string(n);
        struct stat st {};
        // Only ENOENT proves a name free; after another error, such as a refused search of the
        // folder, the next number is tried. lstat doesn't follow links, so a dangling link counts
        // as taken. If "prefs.damaged" exists, n = 2 gives "prefs.damaged 2".
        if (::lstat(aside.c_str(), &st) != 0 && errno == ENOENT) return aside;
    }
    return std::nullopt;
}

std::optional<fs::path> KeepDamagedFileAside(const fs::path& file) {
    for (int attempt = 0; attempt < kMaxDamagedNames; ++attempt) {
        std::optional<fs::path> aside = FreeDamagedName(file);
        if (!aside) return std::nullopt;
        // Never over another file: a name taken meanwhile is passed over.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside->c_str(), RENAME_NOREPLACE) == 0) return aside;
        // A file system that cannot promise that: the free name found just now.
        if (errno == EINVAL && std::rename(file.c_str(), aside->c_str()) == 0) return aside;
        // EEXIST means the name was taken after the search, so the next round looks for another.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

void TellDamagedFileKeptAside(const fs::path& file, const std::string& reason, const fs::path& aside,
                              unsigned short list, unsigned short index) {
    NoteAlertTextToUser(qn::fillStringListFormat(qn::stringListText(list, index),
                                                 {qn::utf8ToMacRoman(file.string()), qn::utf8ToMacRoman(reason),
                                                  qn::utf8ToMacRoman(aside.filename().string())}));
}

bool SetDamagedFileAside(const fs::path& file, const std::string& reason, unsigned short list, unsigned short index) {
    std::optional<fs::path> aside = KeepDamagedFileAside(file);
    if (!aside) return false;
    TellDamagedFileKeptAside(file, reason, *aside, list, index);
    return true;
}

/*
 * Looks up shipped data files and folders by relative name. Each look-up rebuilds the list of data
 * directories, joins the name to them in order and returns the first match, so an earlier
 * directory hides a later one. Failures give an empty result, not an exception from the file
 * checks.
 */
#include "platform/files/DataPaths.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qn {

namespace {

// Empty when the link cannot be read; the folders beside the executable are then left out.
fs::path executableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

// Compares whole path parts: "a/../b" is refused, while "a..b" passes.
bool isSafeRelative(const fs::path& p) {
    if (p.empty() || p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

} // namespace

std::vector<fs::path> dataDirectories() {
    std::vector<fs::path> dirs;
    // An empty variable counts as unset. Directories are listed without checking that they exist.
    if (const char* env = std::getenv("QN_DATA_DIR"); env && *env) dirs.emplace_back(env);
    if (fs::path exe = executableFolder(); !exe.empty()) {
        dirs.push_back(exe / ".." / "share" / "quillnote");
        dirs.push_back(exe / "share" / "quillnote");
    }
#ifdef QN_BUILD_DATA_DIR
    dirs.emplace_back(QN_BUILD_DATA_DIR);
#endif
#ifdef QN_SOURCE_DIR
    dirs.push_back(fs::path(QN_SOURCE_DIR) / "resources");
#endif
    return dirs;
}

std::optional<fs::path> findDataFile(const std::string& relative) {
    fs::path rel(relative);
    if (!isSafeRelative(rel)) return std::nullopt;
    for (const auto& dir : dataDirectories()) {
        std::error_code ec;
        fs::path candidate = dir / rel;
        // With an error code passed in, a missing or unreadable candidate is just skipped.
        if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal();
    }
    return std::nullopt;
}

std::optional<fs::path> findDataFolder(const std::string& relative) {
    fs::path rel(relative);
    if (!isSafeRelative(rel)) return std::nullopt;
    for (const auto& dir : dataDirectories()) {
        std::error_code ec;
        fs::path candidate = dir / rel;
        if (!fs::is_directory(candidate, ec)) continue;
        // An empty folder (a build that has not made its files yet) is passed over.
        for (fs::directory_iterator it(candidate, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) return candidate.lexically_normal();
    }
    return std::nullopt;
}

} // namespace qn

/*
 * Finds the documents folder, prepares the user data folder inside it and resolves paths below
 * that. DocumentsFolder prefers the XDG setting over ~/Documents, and its empty result makes
 * PrepareUserDataFolder return empty too. UserDataPath works from g_qnUserDataPath and gives an
 * empty path while that is empty.
 */
#include "app/UserDataFolder.h"

#include "platform/files/SafeFiles.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

fs::path g_qnUserDataPath;

namespace {

// XDG_DOCUMENTS_DIR="$HOME/Documents" in ~/.config/user-dirs.dirs.
fs::path fromUserDirs(const fs::path& home) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path file = (xdg && xdg[0] == '/') ? fs::path(xdg) / "user-dirs.dirs" : home / ".config" / "user-dirs.dirs";
    std::string text;
    if (qn::files::ReadRegularFilePrefix(file, 64 * 1024, text) != qn::files::ReadStatus::Read) return {};
    std::istringstream in(text);
    std::string line;
    int lines = 0;
    while (in && std::getline(in, line) && ++lines < 200) {
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        // The extra character in the length test keeps the key's own opening quote from passing as
        // the closing one.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With HOME=/home/u, "$HOME/Docs" becomes /home/u/Docs; 5 is the length of "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
        if (!value.empty() && value[0] == '/' && value.find("/../") == std::string::npos) return value;
    }
    return {};
}

} // namespace

fs::path DocumentsFolder() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    fs::path docs = fromUserDirs(home);
    if (docs.empty()) docs = fs::path(home) / "Documents";
    std::error_code ec;
    fs::create_directories(docs, ec);
    return fs::is_directory(docs, ec) ? docs : fs::path();
}

fs::path PrepareUserDataFolder(const fs::path& documents, const fs::path& templateFolder, bool shiftHeld) {
    if (documents.empty()) return {};
    fs::path folder = documents / kUserDataFolderName;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as existing.
    if (fs::exists(fs::symlink_status(folder, ec))) return folder; // anything of that name stays as it is
    if (!shiftHeld && !templateFolder.empty() && fs::is_directory(templateFolder, ec)) {
        // Copy into a temporary name first so that a failed copy leaves no half folder.
        fs::path temp = documents / (std::string(".") + kUserDataFolderName + ".new");
        // Clears what an interrupted earlier copy left under the temporary name.
        fs::remove_all(temp, ec);
        fs::copy(templateFolder, temp, fs::copy_options::recursive | fs::copy_options::skip_symlinks, ec);
        if (!ec) {
            fs::rename(temp, folder, ec);
            if (!ec) return folder;
        }
        fs::remove_all(temp, ec);
    }
    // Reached with Shift held, without a template or after a failed copy: a new folder starts
    // empty.
    fs::create_directory(folder, ec);
    return folder;
}

fs::path UserDataPath(const fs::path& relative) {
    // An absolute path would replace the base in operator/, and a ".." part could climb out of it.
    if (g_qnUserDataPath.empty() || relative.is_absolute()) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    return g_qnUserDataPath / relative;
}

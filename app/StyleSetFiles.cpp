/*
 * Finds, lists, reads, writes and renames the style sets kept as files in one folder. A scan
 * filters the folder's entries, reads each match and takes its name from the text inside, or from
 * the file name when the text gives none. Writing and renaming derive the file name from the
 * display name, so a rename has to change both.
 */
#include "app/StyleSetFiles.h"

#include "app/SafeFileNames.h"
#include "app/StyleSettings.h"
#include "app/UserDataFolder.h"
#include "platform/files/SafeFiles.h"

#include <QString>

#include <sys/xattr.h>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool hasStyleSetType(const fs::path& file) {
    char type[8] = {};
    ssize_t n = ::getxattr(file.c_str(), kFileTypeAttribute, type, sizeof type - 1);
    // The length must be exactly 4. The buffer takes up to 7 bytes, so a slightly longer value
    // that merely begins with the type is refused, and one that does not fit makes getxattr return
    // -1.
    return n == 4 && std::string_view(type, 4) == kStyleSetFileType;
}

std::string utf8Name(const fs::path& p) { return p.filename().string(); }

} // namespace

fs::path StyleSetFolder() {
    fs::path folder = UserDataPath("StyleSets");
    if (folder.empty()) return {};
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder itself is tested instead of the error code, so one that already existed and one
    // just made are treated alike.
    if (!fs::is_directory(folder, ec)) return {};
    return folder;
}

bool IsStyleSetFile(const fs::path& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link is refused even when it leads to a
    // style set.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return false;
    std::string name = utf8Name(file);
    // A save's temporary (left by a save that was killed) is no style set.
    if (qn::files::IsSaveTemporaryName(name)) return false;
    QString q = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // The last four characters are taken, not bytes, because a letter with a diacritic takes
    // several bytes in UTF-8 and is folded away only afterwards.
    if (q.size() >= 4 && FoldForCompare(q.right(4).toStdString(), true) == kStyleSetSuffix) return true;
    return hasStyleSetType(file);
}

bool ScanStyleSets(const fs::path& folder, std::vector<StyleSetEntry>& out) {
    out.clear();
    if (folder.empty()) return false;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) return false;
    std::size_t looked = 0;
    // The limit counts every entry looked at, whether or not it is a style set.
    for (; it != end && looked < kMaxStyleSetScan; it.increment(ec), ++looked) {
        if (ec) break;
        const fs::path file = it->path();
        if (!IsStyleSetFile(file)) continue;
        StyleSetEntry e;
        e.file = file;
        std::optional<std::string> text = ReadStyleSetFile(file);
        std::optional<std::string> inside = text ? StyleSetNameInText(*text) : std::nullopt;
        if (inside) {
            e.name = *inside;
        } else {
            std::string stem = utf8Name(file);
            // With "Report.QNS" the stem becomes "Report". The test is > 4, so a file called just
            // ".qns" keeps its name instead of ending up with an empty one.
            if (stem.size() > 4 && FoldForCompare(stem.substr(stem.size() - 4), true) == kStyleSetSuffix)
                stem.resize(stem.size() - 4);
            e.name = DisplayNameForFileName(stem);
        }
        out.push_back(std::move(e));
    }
    // Names that fold to the same text keep the order in which the folder gave them.
    std::stable_sort(out.begin(), out.end(), [](const StyleSetEntry& a, const StyleSetEntry& b) {
        return FoldForCompare(a.name, true) < FoldForCompare(b.name, true);
    });
    return true;
}

std::optional<std::string> ReadStyleSetFile(const fs::path& file) {
    std::string text;
    if (qn::files::ReadRegularFile(file, kMaxStyleSetFileBytes, text, true) != qn::files::ReadStatus::Read ||
        text.empty())
        return std::nullopt;
    return text;
}

fs::path StyleSetFileFor(const fs::path& folder, const std::string& name) {
    if (RefuseStyleSetName(name)) return {};
    // The dereference relies on the check above: RefuseStyleSetName also refuses a name for which
    // FileNameForDisplayName gives nothing, or whose file name with the suffix exceeds 255 bytes.
    return folder / (*FileNameForDisplayName(name) + kStyleSetSuffix);
}

bool WriteStyleSetFile(const fs::path& file, const std::string& text) {
    if (file.empty()) return false;
    qn::files::SaveOptions options;
    // The type attribute marks the file whatever its name (best effort: the
    // suffix also tells).
    options.beforeRename = [](int fd) { ::fsetxattr(fd, kFileTypeAttribute, kStyleSetFileType, 4, 0); };
    options.skipWhenSame = false;
    return qn::files::SaveFileSafely(file, text, options) == 0;
}

bool RenameStyleSetFile(const StyleSetEntry& entry, const fs::path& folder, const std::string& newName) {
    fs::path target = StyleSetFileFor(folder, newName);
    if (target.empty()) return false;
    std::optional<std::string> text = ReadStyleSetFile(entry.file);
    if (!text) return false;
    std::error_code ec;
    // Two display names can lead to the same file. Then the text is rewritten in place, and the
    // file must be neither taken for a conflict nor removed below.
    const bool sameFile = fs::equivalent(entry.file, target, ec);
    if (!sameFile && fs::exists(target, ec)) return false; // never replace another style set
    if (!WriteStyleSetFile(target, WithStyleSetName(*text, newName))) return false;
    // The old file goes only after the new one is written, so a failed write leaves the style set
    // where it was.
    if (!sameFile) fs::remove(entry.file, ec);
    return true;
}

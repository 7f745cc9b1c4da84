#include "app/StyleSetFiles.h"

#include "app/SafeFileNames.h"
#include "app/StyleSettings.h"
#include "app/UserDataFolder.h"
#include "model/QnfText.h"

#include <QString>

#include <sys/xattr.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNameCommand = "\\SSNAME(";
// A name command longer than this is not a name this program wrote.
constexpr std::size_t kMaxNameCommandBytes = 1024;

bool hasStyleSetType(const fs::path& file) {
    char type[8] = {};
    ssize_t n = ::getxattr(file.c_str(), kFileTypeAttribute, type, sizeof type - 1);
    return n == 4 && std::string_view(type, 4) == kStyleSetFileType;
}

std::string utf8Name(const fs::path& p) { return p.filename().string(); }

// Where the name inside the text lies: [begin, end) of its escaped form.
bool findName(const std::string& text, std::size_t& begin, std::size_t& end) {
    std::size_t at = text.find(kNameCommand);
    if (at == std::string::npos) return false;
    begin = at + kNameCommand.size();
    for (std::size_t i = begin; i < text.size() && i - begin < kMaxNameCommandBytes; ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] == ')') {
            end = i;
            return true;
        }
    }
    return false;
}

} // namespace

fs::path StyleSetFolder() {
    fs::path folder = UserDataPath("StyleSets");
    if (folder.empty()) return {};
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return {};
    return folder;
}

bool IsStyleSetFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return false;
    std::string name = utf8Name(file);
    QString q = QString::fromUtf8(name.data(), qsizetype(name.size()));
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
            if (stem.size() > 4 && FoldForCompare(stem.substr(stem.size() - 4), true) == kStyleSetSuffix)
                stem.resize(stem.size() - 4);
            e.name = DisplayNameForFileName(stem);
        }
        out.push_back(std::move(e));
    }
    std::stable_sort(out.begin(), out.end(), [](const StyleSetEntry& a, const StyleSetEntry& b) {
        return FoldForCompare(a.name, true) < FoldForCompare(b.name, true);
    });
    return true;
}

std::optional<std::string> ReadStyleSetFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size == 0 || size > kMaxStyleSetFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(std::size_t(size), '\0');
    in.read(text.data(), std::streamsize(size));
    text.resize(std::size_t(in.gcount()));
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> StyleSetNameInText(const std::string& text) {
    std::size_t b = 0, e = 0;
    if (!findName(text, b, e)) return std::nullopt;
    std::string name = qnf::unescape(std::string_view(text).substr(b, e - b));
    if (RefuseStyleSetName(name)) return std::nullopt;
    return name;
}

std::optional<std::string> RefuseStyleSetName(const std::string& name) {
    if (auto why = RefuseDisplayName(name)) return why;
    QString q = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (std::size_t(q.size()) > kMaxStyleSetNameChars) return std::string("The name is too long.");
    auto file = FileNameForDisplayName(name);
    if (!file || file->size() + 4 > 255) return std::string("The name is too long.");
    return std::nullopt;
}

fs::path StyleSetFileFor(const fs::path& folder, const std::string& name) {
    if (RefuseStyleSetName(name)) return {};
    return folder / (*FileNameForDisplayName(name) + kStyleSetSuffix);
}

bool WriteStyleSetFile(const fs::path& file, const std::string& text) {
    if (file.empty()) return false;
    fs::path temp = file;
    temp += ".tmp~";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), std::streamsize(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    ::setxattr(temp.c_str(), kFileTypeAttribute, kStyleSetFileType, 4, 0); // best effort: the suffix also tells
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::string WithStyleSetName(const std::string& text, const std::string& name) {
    std::string escaped;
    qnf::put_escaped(escaped, name);
    std::size_t b = 0, e = 0;
    if (findName(text, b, e)) return text.substr(0, b) + escaped + text.substr(e);
    // No name yet: it goes first in the settings block.
    std::size_t at = text.find("\\SETTING");
    std::size_t brace = at == std::string::npos ? std::string::npos : text.find('{', at);
    if (brace == std::string::npos) return text;
    return text.substr(0, brace + 1) + "\r" + std::string(kNameCommand) + escaped + ")" + text.substr(brace + 1);
}

bool RenameStyleSetFile(const StyleSetEntry& entry, const fs::path& folder, const std::string& newName) {
    fs::path target = StyleSetFileFor(folder, newName);
    if (target.empty()) return false;
    std::optional<std::string> text = ReadStyleSetFile(entry.file);
    if (!text) return false;
    std::error_code ec;
    const bool sameFile = fs::equivalent(entry.file, target, ec);
    if (!sameFile && fs::exists(target, ec)) return false; // never replace another style set
    if (!WriteStyleSetFile(target, WithStyleSetName(*text, newName))) return false;
    if (!sameFile) fs::remove(entry.file, ec);
    return true;
}

#include "foundation/XMLLocalEntities.h"

#include "platform/files/DataPaths.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace qn::xml {

namespace {

std::mutex g_mutex;
std::vector<fs::path> g_added;

// Public identifiers of the DTDs and entity sets the program may ship, with
// the file name it keeps them under.
struct KnownPublic {
    const char* publicId;
    const char* file;
};
const KnownPublic kKnownPublic[] = {
    {"-//W3C//DTD MathML 2.0//EN", "mathml2.dtd"},
    {"-//W3C//DTD MathML 3.0//EN", "mathml3.dtd"},
    {"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN", "xhtml-math11-f.dtd"},
    {"-//W3C//ENTITIES HTML MathML Set//EN//XML", "htmlmathml-f.ent"},
};

bool isSafeRelative(const fs::path& p) {
    if (p.empty() || p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == ".." || part.empty()) return false;
    return true;
}

bool isInside(const fs::path& file, const fs::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue; // a trailing separator
        if (f == file.end() || *f != *d) return false;
    }
    return f != file.end();
}

// The canonical form of `p` when it is a regular file of acceptable size
// inside one of the folders.
fs::path trustedFile(const fs::path& p, const std::vector<fs::path>& folders) {
    if (p.empty()) return {};
    std::error_code ec;
    fs::path canonical = fs::canonical(p, ec);
    if (ec || !fs::is_regular_file(canonical, ec) || ec) return {};
    auto size = fs::file_size(canonical, ec);
    if (ec || size > kMaxEntityFileBytes) return {};
    for (const fs::path& folder : folders)
        if (isInside(canonical, folder)) return canonical;
    return {};
}

// "file:///x" and "file://localhost/x" -> "/x"; other text unchanged.
std::string stripFileScheme(const std::string& id) {
    if (id.rfind("file://localhost/", 0) == 0) return id.substr(16);
    if (id.rfind("file://", 0) == 0) return id.substr(7);
    if (id.rfind("file:", 0) == 0) return id.substr(5);
    return id;
}

// True for "http:", "ftp:", "jar:" and every other scheme (a letter, then letters,
// digits, "+", "-" or ".", then ":"), but not for a file path.
bool hasScheme(const std::string& id) {
    size_t colon = id.find(':');
    if (colon == std::string::npos || colon < 2) return false; // "C:" is no scheme worth a look
    if (!std::isalpha(static_cast<unsigned char>(id[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(id[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

} // namespace

void addTrustedEntityFolder(const fs::path& folder) {
    std::error_code ec;
    fs::path canonical = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(canonical, ec)) return;
    std::lock_guard lock(g_mutex);
    if (std::find(g_added.begin(), g_added.end(), canonical) == g_added.end()) g_added.push_back(canonical);
}

std::vector<fs::path> trustedEntityFolders() {
    std::vector<fs::path> folders;
    for (const fs::path& dir : qn::dataDirectories()) {
        std::error_code ec;
        fs::path canonical = fs::canonical(dir / "mathml", ec);
        if (!ec && fs::is_directory(canonical, ec)) folders.push_back(canonical);
    }
    std::lock_guard lock(g_mutex);
    folders.insert(folders.end(), g_added.begin(), g_added.end());
    return folders;
}

fs::path resolveLocalEntity(const std::string& publicId, const std::string& systemId, const std::string& base) {
    std::vector<fs::path> folders = trustedEntityFolders();
    if (folders.empty()) return {};

    for (const KnownPublic& known : kKnownPublic) {
        if (publicId == known.publicId) {
            for (const fs::path& folder : folders)
                if (fs::path p = trustedFile(folder / known.file, folders); !p.empty()) return p;
        }
    }
    if (systemId.empty() || systemId.size() > 4096 || systemId.find('\0') != std::string::npos) return {};

    std::string local = stripFileScheme(systemId);
    if (local == systemId && hasScheme(systemId)) {
        // A web address: only a local copy of the file it names will do.
        std::string tail = systemId.substr(0, systemId.find_first_of("?#"));
        size_t slash = tail.find_last_of('/');
        tail = slash == std::string::npos ? std::string() : tail.substr(slash + 1);
        if (!isSafeRelative(tail)) return {};
        for (const fs::path& folder : folders)
            if (fs::path p = trustedFile(folder / tail, folders); !p.empty()) return p;
        return {};
    }

    fs::path path(local);
    if (path.is_absolute()) return trustedFile(path, folders);
    if (!isSafeRelative(path)) return {};
    std::string baseLocal = stripFileScheme(base);
    fs::path basePath(baseLocal);
    if (basePath.is_absolute()) return trustedFile(basePath.parent_path() / path, folders);
    // Relative to the document itself: look in the trusted folders.
    for (const fs::path& folder : folders)
        if (fs::path p = trustedFile(folder / path, folders); !p.empty()) return p;
    return {};
}

} // namespace qn::xml

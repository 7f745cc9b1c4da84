#include "batch/CWDUnzip.h"

#include "platform/SystemLibrary.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdio>

namespace CWDUnzip {

namespace {

// minizip is loaded when the first archive is opened: only its header is
// used here, and a start opens none.
constexpr const char* kMinizipLibrary = "libminizip.so.1";

struct Minizip {
    decltype(&unzOpen) open = nullptr;
    decltype(&unzClose) close = nullptr;
    decltype(&unzGetCurrentFileInfo) currentFileInfo = nullptr;
    decltype(&unzOpenCurrentFile) openCurrentFile = nullptr;
    decltype(&unzReadCurrentFile) readCurrentFile = nullptr;
    decltype(&unzCloseCurrentFile) closeCurrentFile = nullptr;
    decltype(&unzGoToFirstFile) goToFirstFile = nullptr;
    decltype(&unzGoToNextFile) goToNextFile = nullptr;
    decltype(&unzGetFilePos64) getFilePos64 = nullptr;
    decltype(&unzGoToFilePos64) goToFilePos64 = nullptr;
    decltype(&unzLocateFile) locateFile = nullptr;
};

// Null (with a note on the standard error, once) when the library or one of
// its functions is missing.
const Minizip* minizip() {
    static const Minizip* const loaded = []() -> const Minizip* {
        qn::platform::SystemLibrary lib(kMinizipLibrary);
        if (!lib.Opened()) {
            std::fprintf(stderr, "quillnote: the zip library %s: %s\n", kMinizipLibrary, lib.OpenError().c_str());
            return nullptr;
        }
        static Minizip m;
        lib.Bind(m.open, "unzOpen");
        lib.Bind(m.close, "unzClose");
        lib.Bind(m.currentFileInfo, "unzGetCurrentFileInfo");
        lib.Bind(m.openCurrentFile, "unzOpenCurrentFile");
        lib.Bind(m.readCurrentFile, "unzReadCurrentFile");
        lib.Bind(m.closeCurrentFile, "unzCloseCurrentFile");
        lib.Bind(m.goToFirstFile, "unzGoToFirstFile");
        lib.Bind(m.goToNextFile, "unzGoToNextFile");
        lib.Bind(m.getFilePos64, "unzGetFilePos64");
        lib.Bind(m.goToFilePos64, "unzGoToFilePos64");
        lib.Bind(m.locateFile, "unzLocateFile");
        if (!lib.Complete()) std::fprintf(stderr, "quillnote: the zip library %s lacks a function\n", kMinizipLibrary);
        return lib.Complete() ? &m : nullptr;
    }();
    return loaded;
}

} // namespace

// The name buffer of minizip's search by name: names of this many bytes or
// more are never found by it.
constexpr size_t kSearchNameBytes = 256;

// Reads the entry the archive stands at.
static bool readCurrent(const Minizip& z, unzFile zip, std::string& out) {
    bool ok = false;
    {
        unz_file_info info;
        char name[260];
        if (z.currentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
            info.uncompressed_size <= kMaxPartBytes &&
            (info.uncompressed_size <= kRatioFreeBytes ||
             info.uncompressed_size / (info.compressed_size ? info.compressed_size : 1) <= kMaxRatio) &&
            z.openCurrentFile(zip) == UNZ_OK) {
            // The stored size is not trusted: reading stops at it, and a part
            // that does not give exactly that many bytes is refused.
            const size_t expected = info.uncompressed_size;
            const size_t start = out.size();
            char buf[8192];
            ok = true;
            for (;;) {
                const int n = z.readCurrentFile(zip, buf, sizeof buf);
                if (n < 0) {
                    ok = false;
                    break;
                }
                if (n == 0) break;
                if (out.size() - start + size_t(n) > expected) {
                    ok = false;
                    break;
                }
                out.append(buf, size_t(n));
            }
            if (out.size() - start != expected) ok = false;
            // A part whose checksum does not match is damaged.
            if (z.closeCurrentFile(zip) != UNZ_OK) ok = false;
            if (!ok) out.resize(start);
        }
    }
    return ok;
}

Archive::Archive(const std::string& path) {
    // Without the library no archive opens.
    if (const Minizip* z = minizip()) m_zip = z->open(path.c_str());
}

Archive::~Archive() {
    if (m_zip) minizip()->close(static_cast<unzFile>(m_zip));
}

void Archive::BuildIndex() {
    m_indexBuilt = true;
    const Minizip& z = *minizip();
    unzFile zip = static_cast<unzFile>(m_zip);
    // Names as the search compares them: longer ones are never found.
    char name[kSearchNameBytes + 1];
    size_t entries = 0;
    for (int r = z.goToFirstFile(zip); r == UNZ_OK; r = z.goToNextFile(zip)) {
        if (++entries > kMaxIndexedEntries) {
            m_index.clear();
            return;
        }
        unz_file_info info;
        if (z.currentFileInfo(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
            m_index.clear();
            return;
        }
        if (info.size_filename >= kSearchNameBytes) continue;
        name[info.size_filename] = 0;
        unz64_file_pos pos;
        if (z.getFilePos64(zip, &pos) != UNZ_OK) {
            m_index.clear();
            return;
        }
        m_index.emplace(std::string(name, std::char_traits<char>::length(name)),
                        Place{pos.pos_in_zip_directory, pos.num_of_file});
    }
    m_indexUsable = true;
}

bool Archive::Locate(const std::string& part) {
    const Minizip& z = *minizip();
    unzFile zip = static_cast<unzFile>(m_zip);
    if (!m_indexBuilt) BuildIndex();
    if (!m_indexUsable) return z.locateFile(zip, part.c_str(), 1) == UNZ_OK;
    // A name holding a NUL is compared up to it, as the search does.
    const std::string name(part.c_str());
    if (name.size() >= kSearchNameBytes) return false;
    const auto it = m_index.find(name);
    if (it == m_index.end()) return false;
    unz64_file_pos pos{it->second.directoryOffset, it->second.entryNumber};
    return z.goToFilePos64(zip, &pos) == UNZ_OK;
}

bool Archive::Read(const std::string& part, std::string& out) {
    return m_zip && Locate(part) && readCurrent(*minizip(), static_cast<unzFile>(m_zip), out);
}

int Uncompress(const uint8_t* compressed, size_t size, std::vector<uint8_t>& out, size_t limit) {
    out.assign(limit, 0);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return -1;
    zs.next_in = const_cast<Bytef*>(compressed);
    zs.avail_in = uInt(size);
    zs.next_out = out.data();
    zs.avail_out = uInt(limit);
    int result = Z_OK;
    while (result == Z_OK) {
        const uLong before = zs.total_out + zs.total_in;
        result = inflate(&zs, Z_NO_FLUSH);
        if (result == Z_OK && zs.total_out + zs.total_in == before) break; // no progress: out of room or input
    }
    const size_t made = zs.total_out;
    const bool ended = inflateEnd(&zs) == Z_OK;
    if (result != Z_STREAM_END || !ended) {
        out.clear();
        return -1;
    }
    out.resize(made);
    return 0;
}

} // namespace CWDUnzip

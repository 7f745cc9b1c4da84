#include "batch/CWDUnzip.h"

#include <minizip/unzip.h>
#include <zlib.h>

namespace CWDUnzip {

static bool readOpen(unzFile zip, const std::string& part, std::string& out) {
    bool ok = false;
    if (unzLocateFile(zip, part.c_str(), 1) == UNZ_OK) {
        unz_file_info info;
        char name[260];
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
            info.uncompressed_size <= kMaxPartBytes &&
            (info.uncompressed_size <= kRatioFreeBytes ||
             info.uncompressed_size / (info.compressed_size ? info.compressed_size : 1) <= kMaxRatio) &&
            unzOpenCurrentFile(zip) == UNZ_OK) {
            // The stored size is not trusted: reading stops at it, and a part
            // that does not give exactly that many bytes is refused.
            const size_t expected = info.uncompressed_size;
            const size_t start = out.size();
            char buf[8192];
            ok = true;
            for (;;) {
                const int n = unzReadCurrentFile(zip, buf, sizeof buf);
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
            if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
            if (!ok) out.resize(start);
        }
    }
    return ok;
}

Archive::Archive(const std::string& path) : m_zip(unzOpen(path.c_str())) {}

Archive::~Archive() {
    if (m_zip) unzClose(static_cast<unzFile>(m_zip));
}

bool Archive::Read(const std::string& part, std::string& out) {
    return m_zip && readOpen(static_cast<unzFile>(m_zip), part, out);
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

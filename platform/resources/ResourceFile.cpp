/*
 * Turns a checked big-endian file image into a map of resources and back. load reads the bytes and
 * hands them to parse; save takes its bytes from serialize and passes them to the atomic writer.
 * The map is ordered by type and then by signed ID, which fixes the record order in saved files
 * and lets types and ids walk it without sorting. Edits touch only memory and set m_Changed, which
 * a successful parse or save clears.
 */
#include "platform/resources/ResourceFile.h"

#include "platform/files/SafeFiles.h"

#include "platform/resources/CoreEndian.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qn::res {
namespace {

constexpr unsigned char kSignature[8] = {'Q', 'N', 'R', 'S', 'R', 'C', '\r', '\n'};
constexpr uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kRecordHeaderSize = 12;

uint32_t get32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t get16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }
void put32(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void put16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// zlib takes the length as a uInt, so the input goes through in chunks of at most 1 GiB, each
// continuing from the CRC so far. With n = 0 the loop is skipped and the result is zlib's starting
// value.
uint32_t crcOf(const unsigned char* p, std::size_t n) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (n > 0) {
        uInt chunk = n > 0x40000000u ? 0x40000000u : uInt(n);
        crc = crc32(crc, p, chunk);
        p += chunk;
        n -= chunk;
    }
    return uint32_t(crc);
}

} // namespace

int16_t ResourceFile::parse(const unsigned char* bytes, std::size_t size) {
    if (bytes == nullptr || size < kHeaderSize || size > kMaxFileSize) return mapReadErr;
    if (std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return mapReadErr;
    if (get16(bytes + 8) != kVersion || get16(bytes + 10) != 0) return mapReadErr;
    const uint32_t count = get32(bytes + 12);
    // Dividing the bytes left bounds count before the loop: a 44-byte file leaves 24 bytes after
    // the header, room for at most 2 record headers of 12, so a count of 3 is refused here.
    if (count > kMaxResources || count > (size - kHeaderSize) / kRecordHeaderSize) return mapReadErr;
    if (get32(bytes + 16) != crcOf(bytes + kHeaderSize, size - kHeaderSize)) return mapReadErr;

    // Records collect in a local map that replaces m_Resources only after the last check, so a
    // refused image leaves the object unchanged.
    std::map<std::pair<uint32_t, int16_t>, Resource> loaded;
    std::size_t pos = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        // pos never passes size, so size - pos cannot wrap. Comparing a length with this
        // remainder, rather than adding it to pos, also rules out overflow.
        if (size - pos < kRecordHeaderSize) return mapReadErr;
        const unsigned char* r = bytes + pos;
        Resource res;
        res.type = get32(r);
        res.id = int16_t(get16(r + 4));
        const std::size_t nameLen = r[6];
        if (r[7] != 0) return mapReadErr;
        const std::size_t dataLen = get32(r + 8);
        pos += kRecordHeaderSize;
        if (size - pos < nameLen) return mapReadErr;
        res.name.assign(reinterpret_cast<const char*>(bytes + pos), nameLen);
        pos += nameLen;
        if (size - pos < dataLen) return mapReadErr;
        res.data.assign(bytes + pos, bytes + pos + dataLen);
        pos += dataLen;
        auto key = std::make_pair(res.type, res.id);
        if (loaded.count(key) != 0) return mapReadErr;
        // Empty data is skipped because data() may then be null. The false argument says the bytes
        // are still big-endian.
        if (!res.data.empty())
            flipWithRegistered(kResourceDomain, res.type, res.id, res.data.data(), res.data.size(), false);
        loaded.emplace(key, std::move(res));
    }
    if (pos != size) return mapReadErr;
    m_Resources = std::move(loaded);
    m_Changed = false;
    return noErr;
}

int16_t ResourceFile::load(const std::filesystem::path& path) {
    // Non-blocking so that a FIFO put in place of the file cannot hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? fnfErr : ioErr;
    struct stat st {};
    // Type and size are taken from the open descriptor, not the path, so they belong to the very
    // file being read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ioErr;
    }
    if (st.st_size < 0 || std::size_t(st.st_size) > kMaxFileSize) {
        ::close(fd);
        return mapReadErr;
    }
    std::vector<unsigned char> buf(std::size_t(st.st_size));
    std::size_t got = 0;
    // read may return fewer bytes than asked for, so the loop runs until the buffer is full. An
    // interrupted call is repeated; an error or early end of file leaves got short, which becomes
    // ioErr below.
    while (got < buf.size()) {
        ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    if (got != buf.size()) return ioErr;
    int16_t err = parse(buf.data(), buf.size());
    // Only a valid image sets the path; a failed load leaves the earlier save target in place.
    if (err == noErr) m_Path = path;
    return err;
}

std::vector<unsigned char> ResourceFile::serialize() const {
    std::vector<unsigned char> out(kSignature, kSignature + sizeof kSignature);
    put16(out, kVersion);
    put16(out, 0);
    put32(out, uint32_t(m_Resources.size()));
    put32(out, 0); // check value, filled in below
    for (const auto& [key, res] : m_Resources) {
        put32(out, res.type);
        put16(out, uint16_t(res.id));
        // The length fits one byte because add refuses names over 255 bytes and parse reads the
        // length from a single byte.
        out.push_back(uint8_t(res.name.size()));
        out.push_back(0);
        put32(out, uint32_t(res.data.size()));
        out.insert(out.end(), res.name.begin(), res.name.end());
        // The bytes are copied first and converted inside out, so m_Resources stays in native
        // order. An offset is kept because the insert may move the buffer.
        const std::size_t at = out.size();
        out.insert(out.end(), res.data.begin(), res.data.end());
        if (!res.data.empty())
            flipWithRegistered(kResourceDomain, res.type, res.id, out.data() + at, res.data.size(), true);
    }
    // This must come after the last record is appended and converted. The sum leaves the header
    // out, so filling in its own four bytes does not change it.
    const uint32_t crc = crcOf(out.data() + kHeaderSize, out.size() - kHeaderSize);
    out[16] = uint8_t(crc >> 24);
    out[17] = uint8_t(crc >> 16);
    out[18] = uint8_t(crc >> 8);
    out[19] = uint8_t(crc);
    return out;
}

int16_t ResourceFile::save(const std::filesystem::path& path) {
    const std::filesystem::path& target = path.empty() ? m_Path : path;
    if (target.empty()) return paramErr;
    std::vector<unsigned char> image = serialize();
    // add and setData limit each resource by itself, so the total is checked here: two resources
    // of 200 MiB are both accepted but cannot be saved together.
    if (image.size() > kMaxFileSize) return memFullErr;
    int16_t err = writeFileAtomically(target, image.data(), image.size());
    if (err == noErr) {
        m_Path = target;
        m_Changed = false;
    }
    return err;
}

// The pointer aims into the map. It survives adding or removing other resources, but not removing
// this one or a successful parse.
const Resource* ResourceFile::find(uint32_t type, int16_t id) const {
    auto it = m_Resources.find(std::make_pair(type, id));
    return it == m_Resources.end() ? nullptr : &it->second;
}

// Names have no index, so this walks the map; when several resources of a type share a name, the
// lowest ID wins.
const Resource* ResourceFile::findNamed(uint32_t type, const std::string& name) const {
    for (const auto& [key, res] : m_Resources)
        if (res.type == type && res.name == name) return &res;
    return nullptr;
}

int16_t ResourceFile::add(uint32_t type, int16_t id, std::string name, std::vector<unsigned char> data) {
    if (name.size() > 255 || data.size() > kMaxFileSize) return addResFailed;
    auto key = std::make_pair(type, id);
    // The count is capped as in parse, which would refuse a file with more records.
    if (m_Resources.count(key) != 0 || m_Resources.size() >= kMaxResources) return addResFailed;
    m_Resources.emplace(key, Resource{type, id, std::move(name), std::move(data)});
    m_Changed = true;
    return noErr;
}

int16_t ResourceFile::setData(uint32_t type, int16_t id, std::vector<unsigned char> data) {
    auto it = m_Resources.find(std::make_pair(type, id));
    if (it == m_Resources.end()) return resNotFound;
    if (data.size() > kMaxFileSize) return memFullErr;
    it->second.data = std::move(data);
    m_Changed = true;
    return noErr;
}

int16_t ResourceFile::remove(uint32_t type, int16_t id) {
    if (m_Resources.erase(std::make_pair(type, id)) == 0) return rmvResFailed;
    m_Changed = true;
    return noErr;
}

std::vector<uint32_t> ResourceFile::types() const {
    std::vector<uint32_t> out;
    // Equal types are neighbours in key order, so comparing with the last one written is enough to
    // list each type once.
    for (const auto& [key, res] : m_Resources)
        if (out.empty() || out.back() != key.first) out.push_back(key.first);
    return out;
}

std::vector<int16_t> ResourceFile::ids(uint32_t type) const {
    std::vector<int16_t> out;
    // INT16_MIN is the lowest possible ID, so the walk starts at the first resource of the type
    // and yields IDs in ascending order, such as -5, 0, 128.
    for (auto it = m_Resources.lower_bound(std::make_pair(type, int16_t(INT16_MIN)));
         it != m_Resources.end() && it->first.first == type; ++it)
        out.push_back(it->first.second);
    return out;
}

int16_t writeFileAtomically(const std::filesystem::path& path, const unsigned char* bytes, std::size_t size) {
    const int err = qn::files::SaveFileSafely(path, std::string_view(reinterpret_cast<const char*>(bytes), size));
    return err == 0 ? noErr : ioErr;
}

} // namespace qn::res

/*
 * Loads a compound file whole in the constructor and then answers lookups from memory. load()
 * works in an order where each step needs the one before: header fields, FAT, mini FAT, directory,
 * then the streams, with the first directory entry in use supplying the mini stream that small
 * streams are cut from. readChain() and readMini() follow the sector chains and share the running
 * total kept by spend(). A failed step reports its code and leaves m_valid false, and the find()
 * methods behind the public getters then return nothing.
 */
#include "batch/CWDCompoundBinary.h"

#include "batch/CWDReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kSmallSectorShift = 9, kLargeSectorShift = 12, kMiniSectorShift = 6;
// The header's own list of FAT sectors starts at 0x4C and fills the header to its end: 76 + 4 *
// 109 = 512.
constexpr int kHeaderDifatEntries = 109;
constexpr size_t kHeaderSize = 512, kEntrySize = 128;

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

} // namespace

// Each byte of the name becomes one UTF-16 unit with a zero high byte, so "Data" gives 8 bytes.
// Padding makes find() compare the whole name field; without it "_12" would also match an entry
// called "_123". Padding also cuts a name of more than 32 characters to 64 bytes.
std::vector<uint8_t> CWDEntryName(const std::string& name, bool padded) {
    std::vector<uint8_t> out;
    for (unsigned char c : name) {
        out.push_back(c);
        out.push_back(0);
    }
    if (padded) out.resize(64, 0);
    return out;
}

CWDCompoundBinary::CWDCompoundBinary(const std::string& path, CWDReport* report) : m_report(report) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); // a pipe never stalls the open
    if (fd < 0) {
        fail(kWordCannotOpen);
        return;
    }
    struct stat st;
    // Only a regular file has an st_size that can be relied on to size the buffer below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        {
            fail(kWordCannotOpen);
            return;
        }
    }
    if (uint64_t(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        {
            fail(kWordTooLarge);
            return;
        }
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_t(st.st_size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        {
            fail(kWordNoMemory);
            return;
        }
    }
    size_t got = 0;
    // read() may return less than was asked for, so the loop goes on until the buffer is full, the
    // file ends or an error occurs.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    // A file that shrank after fstat() is loaded with the bytes that did arrive; the structure
    // checks in load() then decide whether they are enough.
    bytes.resize(got);
    // The buffer dies with this constructor, so load() has to copy whatever the lookups need
    // later.
    load(bytes.data(), bytes.size());
}

CWDCompoundBinary::CWDCompoundBinary(const uint8_t* bytes, size_t size, CWDReport* report) : m_report(report) {
    if (size > kMaxFileBytes) {
        fail(kWordTooLarge);
        return;
    }
    load(bytes, size);
}

// The report may be null. The caller still has to return, since this only records the code and
// marks the reader unusable.
void CWDCompoundBinary::fail(int code) {
    if (m_report) m_report->setCode(code);
    m_valid = false;
}

// A sector that the FAT does not cover reads as the end of its chain. In readChain() that is a
// failure for a stream of known size and a normal end for the directory.
uint32_t CWDCompoundBinary::fatEntry(uint32_t sector) const {
    return sector < m_fat.size() ? m_fat[sector] : kEndOfChain;
}

bool CWDCompoundBinary::spend(uint64_t bytes) const {
    // Streams of a sound file do not share sectors, so all they hold is
    // about the file's size (the mini stream is read twice: as itself and
    // as the small streams in it).  Entries that name one chain again and
    // again are refused once the copies pass that.
    m_bytesRead += bytes;
    // For a file of 100,000 bytes the limit is 3 * 100,000 + 1,048,576 = 1,348,576 bytes. The
    // total belongs to the reader and is not reset between streams.
    return m_bytesRead <= kReadFactor * uint64_t(m_fileSize) + kReadAllowance;
}

// Stamps start at 1 after a clearing, so a mark of 0 belongs to no chain. The marks are cleared
// when the sector count changes, or when the stamp reaches its largest value, because a wrapped
// stamp could equal an old mark.
uint32_t CWDCompoundBinary::newChain(ChainMarks& marks, size_t count) {
    // One mark per sector, stamped with the chain's number: no array to clear per chain.
    if (marks.marks.size() != count || marks.stamp == UINT32_MAX) {
        marks.marks.assign(count, 0);
        marks.stamp = 0;
    }
    return ++marks.stamp;
}

// A size of zero succeeds without looking at start. With a known size the walk stops once enough
// bytes are copied, and the rest of the chain is not examined. On failure out may hold part of the
// data.
bool CWDCompoundBinary::readChain(uint32_t start, int64_t size, std::vector<uint8_t>& out) const {
    out.clear();
    if (size > int64_t(m_fileSize)) return false; // no stream is larger than its file
    if (size >= 0 && !spend(uint64_t(size))) return false;
    if (size >= 0) out.reserve(size_t(size));
    const uint32_t stamp = newChain(m_sectorMarks, m_sectorCount);
    uint32_t sector = start;
    while (size < 0 || int64_t(out.size()) < size) {
        // The end of the chain is the normal finish only for a read of unknown length, whose bytes
        // are charged here because they could not be counted beforehand.
        if (sector == kEndOfChain) return size < 0 && spend(out.size());
        if (sector >= m_sectorCount || m_sectorMarks.marks[sector] == stamp) return false;
        m_sectorMarks.marks[sector] = stamp;
        // The header takes up the place of one sector, so sector 0 starts one sector size into the
        // file. With 512-byte sectors, sector 2 starts at 1536.
        const size_t at = size_t(sector + 1) * m_sectorSize;
        size_t take = m_sectorSize;
        // The last sector is trimmed to the stream: 700 bytes in 512-byte sectors are taken as 512
        // and then 188.
        if (size >= 0 && int64_t(out.size() + take) > size) take = size_t(size - int64_t(out.size()));
        // The last sector of a file may be cut short: what is missing reads as zeros.
        const size_t have = at < m_fileSize ? std::min(take, m_fileSize - at) : 0;
        out.insert(out.end(), m_file + at, m_file + at + have);
        out.resize(out.size() + (take - have), 0);
        sector = fatEntry(sector);
    }
    return true;
}

// Works like readChain(), but the sectors are pieces of m_miniStream and the links come from
// m_miniFat, so both must be loaded first.
bool CWDCompoundBinary::readMini(uint32_t start, uint32_t size, std::vector<uint8_t>& out) const {
    out.clear();
    if (size > m_miniStream.size() || !spend(size)) return false;
    out.reserve(size);
    const uint32_t stamp = newChain(m_miniMarks, m_miniFat.size());
    uint32_t sector = start;
    while (out.size() < size) {
        // The end-of-chain value needs no test of its own: it is larger than any index of the mini
        // FAT, so a chain that ends too early fails here.
        if (sector >= m_miniFat.size() || m_miniMarks.marks[sector] == stamp) return false;
        m_miniMarks.marks[sector] = stamp;
        const size_t at = size_t(sector) * m_miniSectorSize;
        if (at + m_miniSectorSize > m_miniStream.size()) return false;
        const size_t take = std::min<size_t>(m_miniSectorSize, size - out.size());
        out.insert(out.end(), m_miniStream.begin() + at, m_miniStream.begin() + at + take);
        sector = m_miniFat[sector];
    }
    return true;
}

// Collects the numbers of the FAT sectors and joins those sectors into m_fat. Their order matters,
// because the position in the joined table is the sector number that an entry describes.
bool CWDCompoundBinary::loadFat() {
    const uint32_t fatSectors = le32(m_header + 0x2C);
    if (fatSectors > m_sectorCount) return false;
    std::vector<uint32_t> locations;
    for (int j = 0; j < kHeaderDifatEntries && locations.size() < fatSectors; ++j)
        locations.push_back(le32(m_header + 0x4C + 4 * j));
    // Further FAT locations come from the DIFAT chain: each of its sectors
    // holds locations and, in its last slot, the next DIFAT sector.
    uint32_t difat = le32(m_header + 0x44);
    std::vector<bool> visited(m_sectorCount, false);
    // The last slot links to the next DIFAT sector, so a 512-byte sector gives 127 locations. A
    // file with 200 FAT sectors has 109 in the header and the other 91 in the first DIFAT sector.
    const uint32_t perSector = m_sectorSize / 4 - 1;
    while (locations.size() < fatSectors) {
        if (difat >= m_sectorCount || visited[difat]) return false;
        visited[difat] = true;
        const size_t at = size_t(difat + 1) * m_sectorSize;
        if (at + m_sectorSize > m_fileSize) return false;
        for (uint32_t k = 0; k < perSector && locations.size() < fatSectors; ++k)
            locations.push_back(le32(m_file + at + 4 * k));
        difat = le32(m_file + at + 4 * perSector);
    }
    m_fat.reserve(size_t(fatSectors) * (m_sectorSize / 4));
    for (uint32_t loc : locations) {
        if (loc >= m_sectorCount) return false;
        const size_t at = size_t(loc + 1) * m_sectorSize;
        // Unlike stream data, a FAT sector must lie completely inside the file: a missing part has
        // no sensible value as a link.
        if (at + m_sectorSize > m_fileSize) return false;
        for (uint32_t k = 0; k < m_sectorSize / 4; ++k) m_fat.push_back(le32(m_file + at + 4 * k));
    }
    return true;
}

// m_file borrows the caller's bytes for the length of this call. m_valid is set as the last step,
// so an early return leaves the reader refusing lookups.
void CWDCompoundBinary::load(const uint8_t* file, size_t size) {
    m_file = file;
    m_fileSize = size;
    try {
        if (size < kHeaderSize) return fail(kWordBadCompoundFile);
        std::memcpy(m_header, file, kHeaderSize);
        if (std::memcmp(m_header, kSignature, sizeof kSignature) != 0) return fail(kWordBadCompoundFile);
        const uint16_t shift = le16(m_header + 0x1E), miniShift = le16(m_header + 0x20);
        if ((shift != kSmallSectorShift && shift != kLargeSectorShift) || miniShift != kMiniSectorShift)
            return fail(kWordBadCompoundFile);
        m_sectorSize = 1u << shift;
        m_miniSectorSize = 1u << miniShift;
        // Counts a partly present last sector: 1300 bytes with 512-byte sectors leave 788 after
        // the header, which makes 2 sectors. The chain readers check sector numbers against this,
        // so it must be set before loadFat().
        m_sectorCount = size > m_sectorSize ? uint32_t((size - m_sectorSize + m_sectorSize - 1) / m_sectorSize) : 0;
        m_miniCutoff = le32(m_header + 0x38);
        if (!loadFat()) return fail(kWordReadFailed);

        // The mini FAT: as many sectors as the header says, along its chain.
        const uint32_t miniFatSectors = le32(m_header + 0x40);
        if (miniFatSectors > m_sectorCount) return fail(kWordReadFailed);
        if (miniFatSectors > 0) {
            std::vector<uint8_t> bytes;
            // The length is fixed by the header, so a chain shorter than that is refused. Three
            // sectors of 512 bytes give 1536 bytes, or 384 links.
            if (!readChain(le32(m_header + 0x3C), int64_t(miniFatSectors) * m_sectorSize, bytes))
                return fail(kWordReadFailed);
            m_miniFat.resize(bytes.size() / 4);
            for (size_t k = 0; k < m_miniFat.size(); ++k) m_miniFat[k] = le32(bytes.data() + 4 * k);
        }

        std::vector<uint8_t> directory;
        // The directory is read to the end of its chain, as no length is passed for it.
        if (!readChain(le32(m_header + 0x30), -1, directory)) return fail(kWordReadFailed);
        const size_t slots = directory.size() / kEntrySize;
        for (size_t i = 0; i < slots; ++i) {
            Entry e;
            // Sibling and child links use the slot number. Free slots are left out of m_entries,
            // so an index there can be lower than the number: with slot 2 free, slot 3 sits at
            // index 2.
            e.number = uint32_t(i);
            std::memcpy(e.dir.raw, directory.data() + i * kEntrySize, kEntrySize);
            const uint8_t type = e.dir.objectType();
            if (type == ST_DirectoryEntry::kFree) continue;
            // The first entry in use is taken as the root whatever its type says. Its stream has
            // to be read before any small stream, and the slot order guarantees that.
            const bool root = m_entries.empty();
            const uint32_t streamSize = e.dir.streamSize();
            if (root) {
                if (!readChain(e.dir.startSector(), streamSize, e.data)) return fail(kWordReadFailed);
                e.hasData = true;
                m_miniStream = e.data;
            } else if (type == ST_DirectoryEntry::kStream) {
                bool ok = true;
                // The start sector of an empty stream is not looked at. Other streams are kept in
                // normal sectors from the cutoff size upwards and in the mini stream below it.
                if (streamSize == 0)
                    e.data.clear();
                else if (streamSize >= m_miniCutoff)
                    ok = readChain(e.dir.startSector(), streamSize, e.data);
                else
                    ok = readMini(e.dir.startSector(), streamSize, e.data);
                // One unreadable stream refuses the whole file, including entries already loaded.
                if (!ok) return fail(kWordReadFailed);
                e.hasData = true;
            }
            m_entries.push_back(std::move(e));
        }
    } catch (const std::bad_alloc&) {
        return fail(kWordNoMemory);
    } catch (const std::length_error&) {
        return fail(kWordNoMemory);
    }
    m_file = nullptr;
    m_valid = true;
}

// Compares only the first nameBytes bytes, so an unpadded name finds the first entry that begins
// with it, or the last one with reverse. Case matters.
const CWDCompoundBinary::Entry* CWDCompoundBinary::find(const uint8_t* name, size_t nameBytes, bool reverse) const {
    if (!m_valid || nameBytes > 64) return nullptr;
    const size_t n = m_entries.size();
    for (size_t k = 0; k < n; ++k) {
        const Entry& e = m_entries[reverse ? n - 1 - k : k];
        if (std::memcmp(e.dir.name(), name, nameBytes) == 0) return &e;
    }
    return nullptr;
}

// Searches by the stored number, not by index, because free slots leave gaps.
const CWDCompoundBinary::Entry* CWDCompoundBinary::find(uint32_t number) const {
    if (!m_valid) return nullptr;
    for (const Entry& e : m_entries)
        if (e.number == number) return &e;
    return nullptr;
}

// An entry without loaded data, such as a storage, still succeeds, with null data and the size
// from its directory entry. An empty stream may give null too, so callers test the pointer as well
// as the result. The pointer leads into the reader's own memory and lasts no longer than the
// reader.
static bool giveData(const void* entry, bool hasData, const std::vector<uint8_t>& bytes, uint32_t dirSize,
                     const uint8_t*& data, uint32_t& size) {
    if (!entry) return false;
    data = hasData ? bytes.data() : nullptr;
    size = hasData ? uint32_t(bytes.size()) : dirSize;
    return true;
}

bool CWDCompoundBinary::GetStreamData(const uint8_t* name, size_t nameBytes, const uint8_t*& data,
                                      uint32_t& size) const {
    const Entry* e = find(name, nameBytes, false);
    return e && giveData(e, e->hasData, e->data, e->dir.streamSize(), data, size);
}

bool CWDCompoundBinary::GetStreamDataReverse(const uint8_t* name, size_t nameBytes, const uint8_t*& data,
                                             uint32_t& size) const {
    const Entry* e = find(name, nameBytes, true);
    return e && giveData(e, e->hasData, e->data, e->dir.streamSize(), data, size);
}

bool CWDCompoundBinary::GetStreamData(uint32_t number, const uint8_t*& data, uint32_t& size) const {
    const Entry* e = find(number);
    return e && giveData(e, e->hasData, e->data, e->dir.streamSize(), data, size);
}

// Copies the entry out; the caller's entry is left as it was when nothing matches.
bool CWDCompoundBinary::GetDirectryEntry(const uint8_t* name, size_t nameBytes, ST_DirectoryEntry& entry) const {
    const Entry* e = find(name, nameBytes, false);
    if (e) entry = e->dir;
    return e != nullptr;
}

bool CWDCompoundBinary::GetDirectryEntry(uint32_t number, ST_DirectoryEntry& entry) const {
    const Entry* e = find(number);
    if (e) entry = e->dir;
    return e != nullptr;
}

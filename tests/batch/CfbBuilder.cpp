/*
 * Turns a tree of nodes into the bytes of a compound file, placing the sectors in a fixed order:
 * FAT, mini FAT, directory, mini stream, then the big streams. BuildCfb first sizes each region,
 * then numbers its sectors by growing the FAT, and only then appends the bytes, so the append
 * order must match the numbering order. The accessors of CfbFile work on the finished bytes
 * through fatSector and dirStart, which lets a test read or alter an entry in place.
 */
#include "CfbBuilder.h"

#include <cstring>

namespace batchtest {

namespace {
constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD, kNone = 0xFFFFFFFF;
} // namespace

// FAT sectors lie side by side, so an index of 128 or more simply runs on into the next one.
void CfbFile::setFat(uint32_t index, uint32_t value) { PutLE32(bytes, sectorOffset(fatSector) + 4 * index, value); }

uint32_t CfbFile::fat(uint32_t index) const {
    const uint8_t* p = bytes.data() + sectorOffset(fatSector) + 4 * index;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The pointer goes into bytes and dies when that vector reallocates; the + 1 steps over the root
// entry.
uint8_t* CfbFile::entry(size_t node) { return bytes.data() + sectorOffset(dirStart) + 128 * (node + 1); }

CfbFile BuildCfb(const std::vector<CfbNode>& nodes, uint32_t cutoff, const uint8_t* rootClsid) {
    CfbFile f;
    f.streamStart.assign(nodes.size(), kEnd);
    std::vector<uint8_t> mini;
    std::vector<uint32_t> miniFat;
    std::vector<size_t> big;
    for (size_t k = 0; k < nodes.size(); ++k) {
        const auto& n = nodes[k];
        if (n.storage || n.data.empty()) continue;
        if (n.data.size() < cutoff) {
            // mini is padded to whole 64-byte sectors after each stream, so this division is
            // exact; 100 bytes take two mini sectors.
            const uint32_t first = uint32_t(mini.size() / 64), count = uint32_t((n.data.size() + 63) / 64);
            f.streamStart[k] = first;
            for (uint32_t i = 0; i < count; ++i) miniFat.push_back(i + 1 < count ? first + i + 1 : kEnd);
            mini.insert(mini.end(), n.data.begin(), n.data.end());
            mini.resize(size_t(first + count) * 64, 0);
        } else {
            big.push_back(k);
        }
    }
    const uint32_t nMiniFat = uint32_t((miniFat.size() * 4 + 511) / 512);
    const uint32_t nDir = uint32_t(((nodes.size() + 1) * 128 + 511) / 512);
    const uint32_t nMini = uint32_t((mini.size() + 511) / 512);
    std::vector<uint32_t> nBig;
    uint32_t body = nMiniFat + nDir + nMini;
    for (size_t k : big) body += nBig.emplace_back(uint32_t((nodes[k].data.size() + 511) / 512));
    // The FAT also has to describe its own sectors: 127 body sectors fit one FAT sector, 128 need
    // two.
    uint32_t nFat = 1;
    while (nFat * 128 < body + nFat) ++nFat;
    std::vector<uint32_t> fat(nFat, kFatSect);
    auto chain = [&](uint32_t count) {
        // The next free FAT slot is also the next free sector number, so a chain of 3 from 5
        // stores 6, 7, kEnd.
        const uint32_t start = uint32_t(fat.size());
        for (uint32_t i = 0; i < count; ++i) fat.push_back(i + 1 < count ? start + i + 1 : kEnd);
        return count ? start : kEnd;
    };
    const uint32_t miniFatStart = chain(nMiniFat);
    f.dirStart = chain(nDir);
    const uint32_t miniStart = chain(nMini);
    for (size_t i = 0; i < big.size(); ++i) f.streamStart[big[i]] = chain(nBig[i]);
    fat.resize(size_t(nFat) * 128, kFree);

    // Directory: the children of each storage chained through right siblings.
    std::vector<uint8_t> dir(size_t(nDir) * 512, 0);
    std::vector<uint32_t> firstChild(nodes.size() + 1, kNone), lastChild(nodes.size() + 1, kNone),
        right(nodes.size() + 1, kNone);
    for (size_t k = 0; k < nodes.size(); ++k) {
        const uint32_t id = uint32_t(k + 1), p = uint32_t(nodes[k].parent);
        if (firstChild[p] == kNone)
            firstChild[p] = id;
        else
            right[lastChild[p]] = id;
        lastChild[p] = id;
    }
    auto put = [&](uint32_t id, const std::string& name, uint8_t type, uint32_t start, uint32_t size,
                   const uint8_t* clsid) {
        uint8_t* e = dir.data() + 128 * id;
        for (size_t i = 0; i < name.size() && i < 31; ++i) e[2 * i] = uint8_t(name[i]);
        // The length counts the terminating zero in two-byte units, so "Data" gives 10.
        const uint16_t nameBytes = uint16_t(2 * (std::min<size_t>(name.size(), 31) + 1));
        e[0x40] = uint8_t(nameBytes);
        e[0x41] = uint8_t(nameBytes >> 8);
        e[0x42] = type;
        e[0x43] = 1;
        std::vector<uint8_t> tmp(12);
        PutLE32(tmp, 0, kNone);
        PutLE32(tmp, 4, right[id]);
        PutLE32(tmp, 8, firstChild[id]);
        std::memcpy(e + 0x44, tmp.data(), 12);
        if (clsid) std::memcpy(e + 0x50, clsid, 16);
        std::vector<uint8_t> tail(8);
        PutLE32(tail, 0, start);
        PutLE32(tail, 4, size);
        std::memcpy(e + 0x74, tail.data(), 8);
    };
    // The root entry carries the start and size of the mini stream, through which the small
    // streams are found.
    put(0, "Root Entry", 5, mini.empty() ? kEnd : miniStart, uint32_t(mini.size()), rootClsid);
    for (size_t k = 0; k < nodes.size(); ++k)
        put(uint32_t(k + 1), nodes[k].name, nodes[k].storage ? 1 : 2, f.streamStart[k], uint32_t(nodes[k].data.size()),
            nodes[k].clsid);
    // Unused slots need kNone links, since a zero would name the root entry.
    for (uint32_t id = uint32_t(nodes.size() + 1); id < nDir * 4; ++id) {
        std::vector<uint8_t> tmp(12, 0xFF);
        std::memcpy(dir.data() + 128 * id + 0x44, tmp.data(), 12);
    }

    std::vector<uint8_t>& out = f.bytes;
    out.assign(512, 0);
    const uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(out.data(), sig, 8);
    PutLE16(out, 0x18, 0x3E);
    PutLE16(out, 0x1A, 3);
    PutLE16(out, 0x1C, 0xFFFE);
    PutLE16(out, 0x1E, 9);
    PutLE16(out, 0x20, 6);
    PutLE32(out, 0x2C, nFat);
    PutLE32(out, 0x30, f.dirStart);
    PutLE32(out, 0x38, cutoff);
    PutLE32(out, 0x3C, nMiniFat ? miniFatStart : kEnd);
    PutLE32(out, 0x40, nMiniFat);
    PutLE32(out, 0x44, kEnd);
    // FAT sectors are 0 to nFat - 1; the header has room for 109 of them, and kEnd above says no
    // further list follows.
    for (uint32_t k = 0; k < 109; ++k) PutLE32(out, 0x4C + 4 * k, k < nFat ? k : kFree);
    for (uint32_t v : fat) AppendLE32(out, v);
    for (uint32_t v : miniFat) AppendLE32(out, v);
    // The 0xFF padding makes the rest of the last mini FAT sector read as kFree.
    out.resize(out.size() + (size_t(nMiniFat) * 512 - miniFat.size() * 4), 0xFF);
    out.insert(out.end(), dir.begin(), dir.end());
    out.insert(out.end(), mini.begin(), mini.end());
    out.resize(out.size() + (size_t(nMini) * 512 - mini.size()), 0);
    for (size_t i = 0; i < big.size(); ++i) {
        const auto& d = nodes[big[i]].data;
        out.insert(out.end(), d.begin(), d.end());
        out.resize(out.size() + (size_t(nBig[i]) * 512 - d.size()), 0);
    }
    f.fatSector = 0;
    return f;
}

} // namespace batchtest

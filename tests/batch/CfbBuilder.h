#pragma once
// A small writer of compound files for the tests: storages and streams in a
// tree, streams below the cutoff in the mini stream, 512-byte sectors.  The
// layout it reports lets a test damage the file on purpose.
#include <cstdint>
#include <string>
#include <vector>

namespace batchtest {

struct CfbNode {
    std::string name;
    bool storage = false;
    int parent = 0; // index into the node list + 1 (0: the root)
    std::vector<uint8_t> data;
    uint8_t clsid[16] = {};
};

struct CfbFile {
    std::vector<uint8_t> bytes;
    uint32_t fatSector = 0;            // the first FAT sector
    uint32_t dirStart = 0;             // first directory sector
    std::vector<uint32_t> streamStart; // per node: first sector (or mini sector)
    size_t sectorOffset(uint32_t s) const { return size_t(s + 1) * 512; }
    // Sets FAT entry `index` to `value`.
    void setFat(uint32_t index, uint32_t value);
    uint32_t fat(uint32_t index) const;
    // The raw directory entry of a node (node k is directory entry k + 1).
    uint8_t* entry(size_t node);
};

// Builds the file; `cutoff` is the mini stream cutoff written into the header.
CfbFile BuildCfb(const std::vector<CfbNode>& nodes, uint32_t cutoff = 4096, const uint8_t* rootClsid = nullptr);

inline void PutLE16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
inline void PutLE32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}
inline void AppendLE16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void AppendLE32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

} // namespace batchtest

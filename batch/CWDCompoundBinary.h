#pragma once
// Reader of Compound File Binary files (the OLE2 structured storage of Word
// 97-2003 documents and of embedded OLE objects).  It loads the header, the
// FAT, the mini FAT and the directory, reads every stream into memory, and
// then answers lookups by name or entry number.
//
// The file is hostile: only sector sizes of 512 and 4096 bytes (mini sectors
// of 64) are read, every sector number is checked against the file, a chain
// visits each sector at most once, and no stream larger than the file is
// allocated, and all the streams together are bounded by a few times the
// file's size (directory entries may name one chain many times).  A reader
// that failed answers no lookups.
#include <cstdint>
#include <string>
#include <vector>

class CWDReport;

// One 128-byte directory entry as stored.
struct ST_DirectoryEntry {
    static constexpr uint32_t kNoStream = 0xFFFFFFFF;
    enum ObjectType : uint8_t { kFree = 0, kStorage = 1, kStream = 2, kRoot = 5 };

    uint8_t raw[128] = {};

    const uint8_t* name() const { return raw; } // 64 bytes of UTF-16LE
    uint8_t objectType() const { return raw[0x42]; }
    uint32_t leftSibling() const { return u32(0x44); }
    uint32_t rightSibling() const { return u32(0x48); }
    uint32_t child() const { return u32(0x4C); }
    const uint8_t* clsid() const { return raw + 0x50; }
    uint32_t startSector() const { return u32(0x74); }
    uint32_t streamSize() const { return u32(0x78); }

private:
    uint32_t u32(int at) const {
        return uint32_t(raw[at]) | (uint32_t(raw[at + 1]) << 8) | (uint32_t(raw[at + 2]) << 16) |
               (uint32_t(raw[at + 3]) << 24);
    }
};

// A directory name as UTF-16LE bytes: the name alone (a prefix match), or
// zero-padded to all 64 bytes (an exact match of the whole name field).
std::vector<uint8_t> CWDEntryName(const std::string& name, bool padded);

class CWDCompoundBinary {
public:
    // The largest file the reader loads.
    static constexpr uint64_t kMaxFileBytes = 256u * 1024u * 1024u;
    // All the streams together hold at most this many times the file's
    // size, plus the allowance.
    static constexpr uint64_t kReadFactor = 3;
    static constexpr uint64_t kReadAllowance = 1u << 20;

    CWDCompoundBinary(const std::string& path, CWDReport* report);
    // Reads a compound file held in memory (the bytes are copied as needed).
    CWDCompoundBinary(const uint8_t* bytes, size_t size, CWDReport* report);

    bool IsValid() const { return m_valid; }

    bool GetStreamData(const uint8_t* name, size_t nameBytes, const uint8_t*& data, uint32_t& size) const;
    bool GetStreamDataReverse(const uint8_t* name, size_t nameBytes, const uint8_t*& data, uint32_t& size) const;
    bool GetStreamData(uint32_t number, const uint8_t*& data, uint32_t& size) const;
    bool GetDirectryEntry(const uint8_t* name, size_t nameBytes, ST_DirectoryEntry& entry) const;
    bool GetDirectryEntry(uint32_t number, ST_DirectoryEntry& entry) const;

    bool GetStreamData(const std::vector<uint8_t>& name, const uint8_t*& data, uint32_t& size) const {
        return GetStreamData(name.data(), name.size(), data, size);
    }

    size_t EntryCount() const { return m_entries.size(); }

private:
    struct Entry {
        uint32_t number = 0;
        ST_DirectoryEntry dir;
        bool hasData = false;
        std::vector<uint8_t> data;
    };

    void load(const uint8_t* file, size_t size);
    bool loadFat();
    // The bytes of the FAT chain from start: `size` bytes, or the whole chain
    // when size is negative; false when the chain is damaged or too short.
    bool readChain(uint32_t start, int64_t size, std::vector<uint8_t>& out) const;
    bool readMini(uint32_t start, uint32_t size, std::vector<uint8_t>& out) const;
    uint32_t fatEntry(uint32_t sector) const;
    // Counts bytes about to be copied out of the file; false once all the
    // copies together pass the bound for the file's size.
    bool spend(uint64_t bytes) const;
    // A fresh stamp for the marks of the sectors one chain visits.
    struct ChainMarks {
        std::vector<uint32_t> marks;
        uint32_t stamp = 0;
    };
    static uint32_t newChain(ChainMarks& marks, size_t count);
    void fail(int code);
    const Entry* find(const uint8_t* name, size_t nameBytes, bool reverse) const;
    const Entry* find(uint32_t number) const;

    CWDReport* m_report;
    bool m_valid = false;
    const uint8_t* m_file = nullptr; // only while loading
    size_t m_fileSize = 0;
    uint8_t m_header[512] = {};
    uint32_t m_sectorSize = 0;
    uint32_t m_miniSectorSize = 0;
    uint32_t m_sectorCount = 0; // sectors that begin inside the file
    uint32_t m_miniCutoff = 0;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    std::vector<uint8_t> m_miniStream;
    std::vector<Entry> m_entries;
    mutable uint64_t m_bytesRead = 0;
    mutable ChainMarks m_sectorMarks;
    mutable ChainMarks m_miniMarks;
};

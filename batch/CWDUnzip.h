#pragma once
// Package parts of a zip archive (minizip) and zlib inflation, both with
// size caps: a part is read only when it and its compression ratio stay
// within bounds, and inflation never produces more than the room given.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace CWDUnzip {
// The largest part read, and the largest ratio of its size to its stored
// size once the part is larger than kRatioFreeBytes.
inline constexpr uint64_t kMaxPartBytes = 64u * 1024u * 1024u;
inline constexpr uint64_t kMaxRatio = 200;
inline constexpr uint64_t kRatioFreeBytes = 1024u * 1024u;

// An archive held open for several reads.
class Archive {
public:
    explicit Archive(const std::string& path);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    bool IsOpen() const { return m_zip != nullptr; }
    // Appends the part's bytes to out; false when it is missing, too large
    // or does not read back whole.
    bool Read(const std::string& part, std::string& out);

    // The most entries the archive's directory is indexed for; a larger
    // directory is searched entry by entry for each part.
    static constexpr size_t kMaxIndexedEntries = 65536;

private:
    // Moves to the part's entry: true when it is there.
    bool Locate(const std::string& part);
    void BuildIndex();

    void* m_zip = nullptr;
    // Where each entry stands in the directory, by name (the first entry of
    // a name, as a search from the start finds it).  Built at the first read:
    // a package of a hundred equations has hundreds of parts, and a search
    // from the start for each reads the directory again and again.
    struct Place {
        uint64_t directoryOffset;
        uint64_t entryNumber;
    };
    std::unordered_map<std::string, Place> m_index;
    bool m_indexBuilt = false;
    bool m_indexUsable = false;
};

// Inflates a zlib stream into at most `limit` bytes: 0 with out holding what
// it made when the stream ended properly, -1 on any error, on a stream that
// needs more room, or on one that ends early.
int Uncompress(const uint8_t* compressed, size_t size, std::vector<uint8_t>& out, size_t limit);
} // namespace CWDUnzip

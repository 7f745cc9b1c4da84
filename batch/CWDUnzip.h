#pragma once
// Package parts of a zip archive (minizip) and zlib inflation, both with
// size caps: a part is read only when it and its compression ratio stay
// within bounds, and inflation never produces more than the room given.
#include <cstdint>
#include <string>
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

private:
    void* m_zip = nullptr;
};

// Inflates a zlib stream into at most `limit` bytes: 0 with out holding what
// it made when the stream ended properly, -1 on any error, on a stream that
// needs more room, or on one that ends early.
int Uncompress(const uint8_t* compressed, size_t size, std::vector<uint8_t>& out, size_t limit);
} // namespace CWDUnzip

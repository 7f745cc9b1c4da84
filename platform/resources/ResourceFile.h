#pragma once
// Resource files: typed (four-character code), numbered and optionally named
// blocks of bytes kept together in one ordinary data file of our own layout.
//
// File layout (all numbers big-endian):
//
//   offset  size  content
//   0       8     signature "QNRSRC\r\n" (51 4E 52 53 52 43 0D 0A)
//   8       2     format version, 1
//   10      2     reserved, 0
//   12      4     number of resources N (at most kMaxResources)
//   16      4     CRC-32 (zlib) of every byte from offset 20 to the end of the file
//   20            N records, one after another:
//     +0    4     resource type (four-character code)
//     +4    2     resource ID, signed
//     +6    1     name length L (0 to 255)
//     +7    1     attributes, 0 (reserved)
//     +8    4     data length D
//     +12   L     the name's bytes (no terminator)
//     +12+L D     the data
//   The file ends right after the last record.
//
// Reading is bounded: the whole file must fit in kMaxFileSize, every length is
// checked against what is left, the check value must match, the record count
// must match, no (type, ID) pair may occur twice and no bytes may follow the
// last record.  A file that breaks any of these is refused as a whole.
//
// Data is held in memory in the machine's order: when a byte-order flipper is
// registered for a resource's type (CoreEndian.h), the data is converted from
// big-endian on reading and a converted copy is written on saving.  A flipper
// that refuses the size leaves the bytes as they are in both directions.
//
// Saving writes the whole file to a temporary file in the same folder, flushes
// it to disk and renames it over the target, so the old file stays intact
// until the new one is complete.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qn::res {

// Result codes (0 is success).
enum : int16_t {
    noErr = 0,
    ioErr = -36,         // reading or writing the file failed
    fnfErr = -43,        // no such file
    permErr = -54,       // the file was opened read-only
    paramErr = -50,      // bad argument
    memFullErr = -108,   // too large to hold
    resNotFound = -192,  // no resource of that type and ID
    resFNotFound = -193, // no such open resource file
    addResFailed = -194, // a resource of that type and ID exists already, or bad name
    rmvResFailed = -196, // nothing to remove
    mapReadErr = -199,   // the file is not a valid resource file
};

inline constexpr std::size_t kMaxFileSize = 256u * 1024u * 1024u;
inline constexpr uint32_t kMaxResources = 1u << 20;

struct Resource {
    uint32_t type = 0;
    int16_t id = 0;
    std::string name;                // at most 255 bytes
    std::vector<unsigned char> data; // in the machine's order
};

class ResourceFile {
public:
    ResourceFile() = default;

    // Reads and checks the file at `path`.  On failure returns the error and
    // leaves this object as it was.
    int16_t load(const std::filesystem::path& path);
    // Parses a file image held in memory (the same checks as load).
    int16_t parse(const unsigned char* bytes, std::size_t size);
    // The file image of the current contents (what save writes).
    std::vector<unsigned char> serialize() const;
    // Atomically writes the contents to `path` (the path given to load or
    // setPath when empty).  Clears the changed flag on success.
    int16_t save(const std::filesystem::path& path = {});

    const std::filesystem::path& path() const { return m_Path; }
    void setPath(const std::filesystem::path& p) { m_Path = p; }
    bool changed() const { return m_Changed; }

    const Resource* find(uint32_t type, int16_t id) const;
    const Resource* findNamed(uint32_t type, const std::string& name) const;
    // Adds a resource; addResFailed when one of that type and ID exists or the
    // name is longer than 255 bytes.
    int16_t add(uint32_t type, int16_t id, std::string name, std::vector<unsigned char> data);
    // Replaces the data of an existing resource; resNotFound when none.
    int16_t setData(uint32_t type, int16_t id, std::vector<unsigned char> data);
    int16_t remove(uint32_t type, int16_t id);

    std::size_t size() const { return m_Resources.size(); }
    std::vector<uint32_t> types() const;
    std::vector<int16_t> ids(uint32_t type) const;

private:
    std::map<std::pair<uint32_t, int16_t>, Resource> m_Resources;
    std::filesystem::path m_Path;
    bool m_Changed = false;
};

// Writes `bytes` to `path` through the safe save of settings and user data
// (qn::files::SaveFileSafely): nothing is written when the file holds these
// bytes already, and a link leading out of the file's folder refuses the
// save.  Returns noErr or ioErr; on failure the target is untouched and the
// temporary file removed.
int16_t writeFileAtomically(const std::filesystem::path& path, const unsigned char* bytes, std::size_t size);

} // namespace qn::res

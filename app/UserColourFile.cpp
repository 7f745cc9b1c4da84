#include "app/UserColourFile.h"

#include "app/AppCommands.h"
#include "app/DamagedFiles.h"
#include "model/ColorTable.h"
#include "platform/files/SafeFiles.h"
#include "platform/resources/ResourceFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The most bytes of a colour file that are looked at.
constexpr std::size_t kMaxFileBytes = kColourRecordSize * kMaxColourRecords;
constexpr std::size_t kNameField = 64;
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kShortsOffset = 68;
constexpr std::size_t kShortCount = 9;
constexpr std::size_t kFloatOffset = 86;
constexpr std::size_t kTailOffset = 90;

std::uint32_t get32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint16_t get16(const unsigned char* p) { return std::uint16_t(p[0] << 8 | p[1]); }
void put32(unsigned char* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}
void put16(unsigned char* p, std::uint16_t v) {
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}

// The overprint field is kept in the byte order of the machine that wrote
// it, little-endian here; files written by earlier versions hold it
// big-endian.  Its only meaningful values are 1 to 3, so the little-endian
// reading is taken unless only the big-endian one is meaningful.
bool meaningfulOverprint(std::uint16_t v) { return v >= 1 && v <= 3; }
std::uint16_t getOverprint(const unsigned char* p) {
    const std::uint16_t little = std::uint16_t(p[1] << 8 | p[0]);
    const std::uint16_t big = get16(p);
    return !meaningfulOverprint(little) && meaningfulOverprint(big) ? big : little;
}
void putOverprint(unsigned char* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

// The nine 16-bit fields in their stored order.
std::uint16_t* shortField(COLOR_UNIT& c, std::size_t k) {
    static_assert(offsetof(COLOR_UNIT, rgb) == kShortsOffset);
    static_assert(offsetof(COLOR_UNIT, strength) == kFloatOffset);
    switch (k) {
    case 0:
    case 1:
    case 2: return &c.rgb[k];
    case 3: return &c.model;
    case 4: return &c.kind;
    default: return &c.components[k - 5];
    }
}

COLOR_UNIT decodeColour(const unsigned char* r) {
    COLOR_UNIT c{};
    c.uid = get32(r);
    std::memcpy(c.name, r + kNameOffset, kNameField);
    // A length byte that runs past the field is cut to the field.
    if (c.name[0] > kNameField - 1) c.name[0] = kNameField - 1;
    for (std::size_t k = 0; k < kShortCount; ++k) *shortField(c, k) = get16(r + kShortsOffset + 2 * k);
    const std::uint32_t bits = get32(r + kFloatOffset);
    float strength;
    std::memcpy(&strength, &bits, sizeof bits);
    // A strength is a share from 0 to 1; anything else (not a number,
    // infinite, out of range) is taken as the full colour.
    c.strength = std::isfinite(strength) && strength >= 0.0f && strength <= 1.0f ? strength : 1.0f;
    c.overprint = getOverprint(r + kTailOffset);
    return c;
}

void encode(const COLOR_UNIT& in, unsigned char* r) {
    COLOR_UNIT c = in;
    put32(r, c.uid);
    std::memcpy(r + kNameOffset, c.name, kNameField);
    for (std::size_t k = 0; k < kShortCount; ++k) put16(r + kShortsOffset + 2 * k, *shortField(c, k));
    std::uint32_t bits;
    std::memcpy(&bits, &c.strength, sizeof bits);
    put32(r + kFloatOffset, bits);
    putOverprint(r + kTailOffset, c.overprint);
}

// Damaged colour files that could not be moved aside: not written over.
std::set<fs::path>& heldFiles() {
    static std::set<fs::path> held;
    return held;
}

void clear(CColorTable& table) {
    while (table.getUsedCount() > 0) table.remove(table.getUsedCount() - 1);
}

} // namespace

std::size_t ReadUserColours(CColorTable& table, const std::string& bytes) {
    clear(table);
    const std::size_t n = std::min(bytes.size(), kMaxFileBytes) / kColourRecordSize;
    if (n == 0) {
        table.setFactoryDefineColor();
        return 0;
    }
    std::size_t read = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const COLOR_UNIT c = decodeColour(reinterpret_cast<const unsigned char*>(bytes.data()) + i * kColourRecordSize);
        // The colours keep the order of the file (White too), each at the end.
        if (table.appendAtEnd(c) == -8 && table.append(c) != 0) continue;
        ++read;
    }
    return read;
}

std::string UserColourDamage(const std::string& bytes) {
    if (bytes.size() > kMaxFileBytes) return "it holds more colours than the list takes";
    if (bytes.size() % kColourRecordSize != 0) return "it ends inside a colour";
    return {};
}

std::string UserColourBytes(const CColorTable& table) {
    std::string out;
    out.reserve(table.getUsedCount() * kColourRecordSize);
    unsigned char record[kColourRecordSize];
    for (unsigned i = 0; i < table.getUsedCount(); ++i) {
        COLOR_UNIT c;
        if (table.getByIndex(i, &c) != 0) continue;
        encode(c, record);
        out.append(reinterpret_cast<const char*>(record), kColourRecordSize);
    }
    return out;
}

bool ReadUserColourFile(const fs::path& userDataFolder, CColorTable& table) {
    std::error_code ec;
    const fs::path folder = userDataFolder / kUserColourFolder;
    if (userDataFolder.empty()) return false; // no user data folder: the table stays as it is
    if (!fs::is_directory(folder, ec) && !fs::create_directories(folder, ec)) {
        ReadUserColours(table, {});
        return false;
    }
    // Only a regular file in the folder itself: no pipe, no link out of it.
    // One byte past the limit tells a file that holds more.
    std::string bytes;
    const fs::path file = folder / kUserColourFileName;
    heldFiles().erase(file);
    if (qn::files::ReadRegularFilePrefix(file, kMaxFileBytes + 1, bytes, true) == qn::files::ReadStatus::Read) {
        // A file that cannot be read whole is kept aside before the quit writes what was read.
        if (const std::string damage = UserColourDamage(bytes); !damage.empty())
            if (!SetDamagedFileAside(file, damage, kGeneralMessages, kMsgListFileKeptAside)) heldFiles().insert(file);
    } else {
        // The older file is read, never written: it stays as it is.
        qn::files::ReadRegularFilePrefix(folder / kOlderUserColourFileName, kMaxFileBytes, bytes, true);
    }
    ReadUserColours(table, bytes);
    return true;
}

bool WriteUserColourFile(const fs::path& userDataFolder, const CColorTable& table) {
    if (userDataFolder.empty()) return false;
    std::error_code ec;
    const fs::path folder = userDataFolder / kUserColourFolder;
    if (!fs::is_directory(folder, ec) && !fs::create_directories(folder, ec)) return false;
    if (heldFiles().count(folder / kUserColourFileName)) return false;
    const std::string bytes = UserColourBytes(table);
    return qn::res::writeFileAtomically(folder / kUserColourFileName,
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size()) == qn::res::noErr;
}

#pragma once
// The preferences domain's store: keys with boolean, integer or string
// values, kept as an XML property list file (a <dict> inside <plist>).
//
// Reading is bounded and hostile-input safe: the file size, the number of
// keys, key and string lengths are capped; the XML is parsed by the
// hardened wrapper (no external entities, no DTD fetching).  A document type
// declaration is refused, but for the standard property-list one, which is
// dropped unread.  A key with a value of another kind (<real>, <data>,
// <array>...) is skipped.  Saving writes a temporary file and renames it
// over the old one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qn::prefs {

inline constexpr std::size_t kMaxPlistBytes = 1u << 20;
inline constexpr std::size_t kMaxPlistKeys = 4096;
inline constexpr std::size_t kMaxKeyLength = 256;
inline constexpr std::size_t kMaxStringLength = 64 * 1024;

using Value = std::variant<bool, std::int64_t, std::string>;

class PropertyList {
public:
    // Reads `path`; a missing file gives an empty list and true; a damaged
    // one false with a message (the list is then empty).
    bool Load(const std::filesystem::path& path, std::string* error = nullptr);
    bool Parse(const std::string& text, std::string* error = nullptr);
    bool Save(const std::filesystem::path& path) const;
    std::string Serialize() const;

    const Value* Get(const std::string& key) const;
    void Set(const std::string& key, Value value);
    bool Remove(const std::string& key);
    std::size_t Size() const { return mEntries.size(); }
    const std::vector<std::pair<std::string, Value>>& Entries() const { return mEntries; }

private:
    std::vector<std::pair<std::string, Value>> mEntries; // in the order first set
};

} // namespace qn::prefs

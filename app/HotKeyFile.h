#pragma once
// The palette-button hot keys kept across runs: the file "UserItem
// Toolbar2.pref" in the user data folder, a resource file holding three
// resources of ID 20000:
//   'hkys' the hot keys, a compressed array stream: capacity, count and grow
//          step (big-endian 32-bit), the sorted flag and a zero byte, then
//          per slot the modifier word (big-endian 32-bit), the key code and
//          the character;
//   'hkpt' the button pictures, not compressed: a count, then per entry a
//          length and that many picture bytes;
//   'kdta' the palette items, compressed: a count, then per entry the length
//          8, the palette number and the item number (signed 32-bit).
// A list is read whole or not at all: a row that does not expand, a count
// above what the row holds or beyond the list's limit, an entry length other
// than 8, or rows whose counts differ leave the list empty (the factory
// state) and are reported.
#include "editor/EditorHotKeys.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kHotKeyFileName = "UserItem Toolbar2.pref";
inline constexpr std::int16_t kHotKeyResourceID = 20000;
// The user item toolbar holds at most this many buttons.
inline constexpr std::uint32_t kMaxHotKeyEntries = 100;
// The largest button picture kept.
inline constexpr std::uint32_t kMaxButtonPictureBytes = 1u << 20;

struct HotKeyEntry {
    HOTKEY key;
    qn_editor::PaletteItemRef item;
    std::string picture;
};

// The three rows of a list (the 'hkys' row expanded and compressed as stored).
std::vector<unsigned char> MakeHotKeyRow(const std::vector<HotKeyEntry>& entries);
std::vector<unsigned char> MakeButtonPictureRow(const std::vector<HotKeyEntry>& entries);
std::vector<unsigned char> MakePaletteItemRow(const std::vector<HotKeyEntry>& entries);

// Reads the rows as stored (null: the row is missing); the entries, or
// nothing with the reason in `why`.
std::optional<std::vector<HotKeyEntry>> ReadHotKeyRows(const std::vector<unsigned char>* keys,
                                                        const std::vector<unsigned char>* pictures,
                                                        const std::vector<unsigned char>* items, std::string* why);

// The entries of the list as the editor holds them, and back.
std::vector<HotKeyEntry> EntriesOf(const qn_editor::HotKeyList& list);
void SetEntries(qn_editor::HotKeyList& list, const std::vector<HotKeyEntry>& entries);

enum class HotKeyFileResult { Read, NoFile, Damaged };
// Fills `list` from the file at `path`.  A damaged file leaves the list
// empty; the caller tells the user.
HotKeyFileResult ReadHotKeyFile(const std::filesystem::path& path, qn_editor::HotKeyList& list, std::string* why);
// Writes the list into the file at `path` (made when missing; other
// resources of an existing file are kept).  False when it cannot be written.
bool WriteHotKeyFile(const std::filesystem::path& path, const qn_editor::HotKeyList& list);

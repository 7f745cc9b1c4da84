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
// What can be read of a damaged list is kept: a count or length that runs
// past the end of its row, or past the list's limit, ends that row's reading
// with the entries read so far; rows whose counts differ give the entries
// all three hold; an entry naming a palette item the palettes do not have is
// left out alone.  A row that does not expand, or a palette-item row whose
// entries have a length other than 8, gives nothing from there on.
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

// What the rows gave: every whole entry that could be read, and why not all
// of them could be (empty when the rows were sound).
struct HotKeyRows {
    std::vector<HotKeyEntry> entries;
    std::string damage;
};
// Reads the rows as stored (null: the row is missing).
HotKeyRows ReadHotKeyRows(const std::vector<unsigned char>* keys, const std::vector<unsigned char>* pictures,
                          const std::vector<unsigned char>* items);

// The entries of the list as the editor holds them, and back.
std::vector<HotKeyEntry> EntriesOf(const qn_editor::HotKeyList& list);
void SetEntries(qn_editor::HotKeyList& list, const std::vector<HotKeyEntry>& entries);

enum class HotKeyFileResult { Read, NoFile, Damaged };
// Fills `list` from the file at `path`.  A damaged file leaves in the list
// what could be read of it and the reason in `why`; the caller keeps the
// file aside and tells the user.
HotKeyFileResult ReadHotKeyFile(const std::filesystem::path& path, qn_editor::HotKeyList& list, std::string* why);
// Writes the list into the file at `path` (made when missing; other
// resources of an existing file are kept).  False when it cannot be written.
bool WriteHotKeyFile(const std::filesystem::path& path, const qn_editor::HotKeyList& list);

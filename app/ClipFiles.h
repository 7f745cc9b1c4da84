#pragma once
// Macros kept across runs as clip files: one file per macro in the folder
// "Clips/Default" of the user data folder.  A clip file is a picture file:
//   offset  size  content
//   0       256   zero; for a name longer than 31 bytes, the whole name as a
//                 length byte and its bytes (the name field below holds only
//                 its first 31 bytes)
//   256     2     the macro's position in the list, little-endian
//   258     32    the name (at most 31 bytes) and a zero byte
//   290     6     the hot key: modifier word little-endian, key code, character
//   296     216   zero
//   512     ...   the macro's picture, which carries the QNF text in a comment
//                 marked "QNCL35##########" (compressed, 6-bit text) or, from
//                 older versions, "QNCL30##########" (plain text in pieces),
//                 each piece ended by ten '#'.
//
// The folder is hostile ground: files are read with a size limit, every
// field is bounded, the marker is looked for in the picture only, file names
// are made from names by encoding (never a path), only files this program
// read or wrote as clips are ever deleted, and the new files are written
// before the old ones go.
#include "editor/EditorHotKeys.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

inline constexpr std::size_t kClipHeaderBytes = 512;
inline constexpr std::size_t kClipNameField = 32;
inline constexpr std::size_t kClipPositionAt = 256;
inline constexpr std::size_t kClipNameAt = 258;
inline constexpr std::size_t kClipHotKeyAt = 290;
// The largest clip file read.
inline constexpr std::uintmax_t kMaxClipFileBytes = 16u << 20;
// The most clip files looked at in the folder; the rest stay untouched.
inline constexpr std::size_t kMaxClipFiles = 4096;
// The most bytes the clips of one folder may take in memory (their pictures
// and texts together); clips beyond it are left on disk untouched.
inline constexpr std::uint64_t kMaxClipFolderBytes = 256u << 20;
inline constexpr const char* kClipFolder = "Clips/Default";

enum class ClipVersion { None = 0, V30 = 30, V35 = 35 };

// The clip file of a macro at `position`.
std::string MakeClipFile(const qn_editor::Macro& macro, std::int16_t position);

struct ClipFile {
    std::int16_t position = 0;
    ClipVersion version = ClipVersion::None;
    qn_editor::Macro macro;
};
// Reads a clip file held in memory; nothing when it is not a clip of ours
// (too short, too long, no marker in its picture).  A clip whose text does
// not decode is still a clip, with no text.
std::optional<ClipFile> ReadClipFile(const std::string& bytes);

// The version a picture's first run of ten '#' names.
ClipVersion ClipVersionOf(const std::string& picture);
// The embedded text: every piece (V30) or the first piece (V35).
std::string ExtractClipText(const std::string& picture, bool allPieces);

// The QNF text of a "QNCL35" piece (6-bit text of a compressed block);
// empty when it does not decode or would expand beyond a bounded multiple
// of its stored size (qn::expansionLimit).
std::string DecodeClipText35(const std::string& sixBitText);

// A macro's picture: the one it holds, or the one its clip file holds (read
// now, bounded); empty when neither is there.
std::string MacroPicture(const qn_editor::Macro& macro);

// The file name for a macro's name: the name encoded so that it is one
// plain file name (never "." or "..", never a '/'), cut to a length the file
// system takes; names that cannot be encoded give "Macro <position + 1>".
std::string ClipFileName(const std::string& name, std::size_t position);

// What the folder held that this program may replace: the clip files it read
// at start and wrote since.
struct ClipFolderState {
    std::set<std::filesystem::path> ownFiles;
    // What each own file held when last read or written: a save rewrites
    // only the files that change.
    struct Contents {
        std::uint64_t size = 0;
        std::uint64_t whole = 0;  // fingerprint of all its bytes
        std::uint64_t header = 0; // fingerprint of its header
        bool operator==(const Contents&) const = default;
    };
    std::map<std::filesystem::path, Contents> contents;
    // Files left alone (not clips, too large, beyond the limit, unreadable).
    std::vector<std::filesystem::path> skipped;
};

// Appends the macros of every clip file in `folder` (made when missing) to
// `list`, in the order of their stored positions; a name another macro has
// gets a number.  The macros keep their texts; their pictures stay in the
// files (MacroPicture reads one when it is needed).  Save temporaries that a killed quit left are removed.
// False when the folder cannot be made or read.
bool LoadClipFolder(const std::filesystem::path& folder, qn_editor::MacroList& list, ClipFolderState& state);
// Writes one file per macro into `folder` (only those whose bytes differ
// from what the file held), then removes the clip files of `state` that no
// macro uses any more.  When a file cannot be written, nothing is removed
// and false is returned.
// A macro whose picture is still in a clip file is told the file it moved to.
bool SaveClipFolder(const std::filesystem::path& folder, qn_editor::MacroList& list, ClipFolderState& state);

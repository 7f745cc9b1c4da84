#pragma once
// The recovery offer at launch: the files a crash left in the folder
// "AutoRecovery" of the user data folder are opened again (unless Shift is
// held) and then moved to the freedesktop Trash of the home folder.  A file
// whose move to the Trash fails stays where it is, for the next launch.
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

// Most recovery files looked at in one launch.
inline constexpr std::size_t kMaxRecoveryFiles = 128;
// Shorter files hold no equation.
inline constexpr std::uintmax_t kMinRecoveryFileBytes = 11;
// An unusable file this young (seconds) may still be being written: it stays.
inline constexpr std::time_t kRecoveryGraceSeconds = 601;
// Message 65 of list 201 starts the title of a recovered document; alert 131
// tells its name and saved date.
inline constexpr unsigned short kMsgRecoveredTitle = 65;
inline constexpr unsigned short kRecoveredAlert = 131;

// The Trash of the home folder: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash.
std::filesystem::path HomeTrashFolder();
// Moves a file into a freedesktop Trash (made when missing): its info file
// first, then the file, under a free name (" copy", " copy 2" ... appended
// on a clash).  False, and the file left where it is, when anything fails.
bool MoveToTrash(const std::filesystem::path& file, const std::filesystem::path& trash);

struct RecoveryReport {
    int opened = 0;
    int trashed = 0;
    int deleted = 0;
    int kept = 0;
};
// Goes through the recovery folder.  `open` opens a file as a document
// (true when it did), `trash` is the Trash to use, `now` the current time.
RecoveryReport CheckAutoRecoveryFiles(const std::filesystem::path& folder, const std::filesystem::path& trash,
                                      bool shiftHeld, const std::function<bool(const std::filesystem::path&)>& open,
                                      std::time_t now);

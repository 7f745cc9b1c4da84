#pragma once
// The recovery offer at launch: the files a crash left in the folder
// "AutoRecovery" of the user data folder are opened again (unless Shift is
// held) and then moved to the freedesktop Trash of the home folder.  Only
// files of the names the editor gives its recovery files are taken, and
// none that a running editor keeps (its lock is held: RecoveryFileLock).  A file
// whose move to the Trash fails stays where it is, for the next launch, and
// so does a file that its reopened document keeps as its own recovery file.
// A file that is damaged opens with what can be read of it, and the note
// says what was lost; a file of which nothing can be read is said too.
#include "app/DocumentFactory.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Most recovery files looked at in one launch (the rest wait for the next).
inline constexpr std::size_t kMaxRecoveryFiles = 128;
// Shorter files hold no equation.
inline constexpr std::uintmax_t kMinRecoveryFileBytes = 11;
// An unusable file this young (seconds) may still be being written: it stays.
inline constexpr std::time_t kRecoveryGraceSeconds = 601;
// Alert 131 tells, once all are open, which documents came back.  For one:
// its name (message 121 of list 201, or 125 when only part of its work came
// back) and when its work was last kept (message 122).  For several: how
// many (message 126), then each by its name (127, or 128 for part of it)
// with when its work was last kept, the ones beyond the tenth counted
// (message 129).
inline constexpr unsigned short kRecoveredAlert = 131;
inline constexpr unsigned short kMsgRecoveredDocument = 121;
inline constexpr unsigned short kMsgRecoveredWhen = 122;
inline constexpr unsigned short kMsgRecoveredPart = 125;
inline constexpr unsigned short kMsgRecoveredSeveral = 126;
inline constexpr unsigned short kMsgRecoveredOne = 127;
inline constexpr unsigned short kMsgRecoveredOnePart = 128;
inline constexpr unsigned short kMsgRecoveredMore = 129;

// The Trash of the home folder: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash.
std::filesystem::path HomeTrashFolder();
// Moves a file into a freedesktop Trash (made when missing): its info file
// first, then the file, under a free name (" copy", " copy 2" ... appended
// on a clash).  False, and the file left where it is, when anything fails.
bool MoveToTrash(const std::filesystem::path& file, const std::filesystem::path& trash);

// Whether a file's name is one the editor gives its recovery files:
// month, day, "-", hour, minute, "-", one to three digits, ".qnf"
// ("0103-0905-123.qnf").
bool IsAutoRecoveryFileName(const std::string& name);

struct RecoveryReport {
    int opened = 0;
    int trashed = 0;
    int deleted = 0;
    int kept = 0;
    int inUse = 0; // kept by an editor that runs: left alone
};
// Goes through the recovery folder.  `open` opens a file as a document and
// answers what came back (nullopt when nothing of it could be read), `trash`
// is the Trash to use, `now` the current time.  The temporaries of a write
// that was cut short are no recovery files: they are passed over (and
// removed once they are old), and so are files of other names.
using RecoveryOpener = std::function<std::optional<RecoveredDocument>(const std::filesystem::path&)>;
RecoveryReport CheckAutoRecoveryFiles(const std::filesystem::path& folder, const std::filesystem::path& trash,
                                      bool shiftHeld, const RecoveryOpener& open, std::time_t now);

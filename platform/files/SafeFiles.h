#pragma once
// Reading the user's files and replacing them safely.
//
// Reading: only regular files are read.  A file is opened without blocking
// (a named pipe or a device in place of a file never stalls the program),
// then checked with fstat, and read up to a size limit.
//
// Writing: every document, setting and user-data file is replaced by one
// routine.  The bytes go to a new temporary file beside the target, opened
// O_CREAT|O_EXCL|O_NOFOLLOW (a link planted under the temporary's name is
// never written through), are synced, and the temporary is renamed over the
// target.  A failed save removes its temporary and leaves the target as it
// was; temporaries left by a save that was killed are removed by later
// saves into the same folder.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <functional>

namespace qn::files {

enum class ReadStatus { Read, Missing, NotRegular, TooLarge, Failed };

// Opens `path` for reading when it is a regular file: the descriptor, or -1
// with errno set (EINVAL for a pipe, device, socket or folder).  With
// `noFollow`, a symbolic link is refused (ELOOP).  The descriptor blocks as
// usual once it is known to be a regular file.
int OpenRegularFile(const std::filesystem::path& path, bool noFollow = false);

// The whole of a regular file of at most `cap` bytes.
ReadStatus ReadRegularFile(const std::filesystem::path& path, std::size_t cap, std::string& out,
                           bool noFollow = false);
// The first `limit` bytes (fewer for a shorter file) of a regular file.
ReadStatus ReadRegularFilePrefix(const std::filesystem::path& path, std::size_t limit, std::string& out,
                                 bool noFollow = false);

// What a save does with a symbolic link in place of the target.
enum class LinkPolicy {
    // The link is followed (any number of hops, up to a limit) and the file
    // it finally names is replaced; the link stays.  For documents: the user
    // chose the path.
    Follow,
    // The link is followed only while every hop stays in the target's own
    // folder; a link leading anywhere else refuses the save (ELOOP) and
    // neither the link nor what it names is touched.  For settings and user
    // data, whose folders may hold links that someone else planted.
    InsideFolder,
};

struct SaveOptions {
    LinkPolicy links = LinkPolicy::InsideFolder;
    // Nothing is written when the target already holds exactly these bytes.
    bool skipWhenSame = true;
    // Temporaries that an earlier, killed save of the same file left in the
    // folder are removed (a scan of the folder: a caller writing many files
    // into one folder cleans it once itself, RemoveStaleTemporaries).
    bool removeStale = true;
    // Run on the temporary file before it is renamed (e.g. to set extended
    // attributes); its result is ignored.
    std::function<void(int fd)> beforeRename;
};

// Replaces the file at `path` by `bytes`: 0, or an errno value.  A file that
// may not be written (read-only mode, not a regular file) is refused.  A
// write cut short by a full disk or by the file-size limit gives ENOSPC.
int SaveFileSafely(const std::filesystem::path& path, std::string_view bytes, const SaveOptions& options = {});

// The name pattern of the temporaries: "." + file name + ".qnsave" + digits.
bool IsSaveTemporaryName(const std::string& name);
// Removes the save temporaries in `folder` that a killed save left: regular
// files of this user matching the pattern (for `fileName` only, or any when
// it is empty) untouched for at least `minAgeSeconds`.  The number removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& fileName = {},
                           long minAgeSeconds = 15 * 60);

// Makes a write beyond the process's file-size limit fail with EFBIG (the
// save reports it like a full disk) instead of killing the process.
void IgnoreFileSizeSignal();

} // namespace qn::files

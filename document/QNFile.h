#pragma once
// QNFile: a document's handle on one file on disk (the file it saves to, or
// its recovery file).  The data fork is the file's bytes; the Finder type and
// creator live in the extended attributes "user.quillnote.type" and
// "user.quillnote.creator" where the file system keeps them (elsewhere they
// are simply absent: files are always also recognised by name and content).
//
// Writing a whole file (WriteWhole) goes through a temporary file in the
// same folder that is renamed over the target only when every byte was
// written and flushed: a failed save never leaves a half-written document.
// Reading is always bounded by a cap.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/PlatformTypes.h"

// The largest file the document reads whole (QNF documents, pictures, text
// files to convert); a larger file is refused with a message.
inline constexpr std::size_t kMaxDocumentFileBytes = std::size_t(64) << 20;

inline constexpr const char* kTypeAttribute = "user.quillnote.type";
inline constexpr const char* kCreatorAttribute = "user.quillnote.creator";

// Fork permissions.
inline constexpr int16_t fsRdPerm = 1;
inline constexpr int16_t fsWrPerm = 2;
inline constexpr int16_t fsRdWrPerm = 3;

struct FinderInfo {
    FourCharCode type = 0;
    FourCharCode creator = 0;
};

class QNFile {
public:
    explicit QNFile(std::filesystem::path path);
    virtual ~QNFile(); // closes nothing: owners close the fork first
    QNFile(const QNFile&) = delete;
    QNFile& operator=(const QNFile&) = delete;

    const std::filesystem::path& GetPath() const { return mPath; }
    // The file's name (UTF-8); empty when the path has none.
    std::string CopyName() const;
    // True when `path` names the same file.
    bool UsesSpecifier(const std::filesystem::path& path) const;

    // Sets type and creator (0 on success, else an errno value; ENOTSUP and
    // the like when the file system keeps no extended attributes).
    int SetFileInfo(FourCharCode creator, FourCharCode type) const;
    static int SetFileInfo(const std::filesystem::path& path, FourCharCode creator, FourCharCode type);
    // Type and creator when the file carries them.
    static std::optional<FinderInfo> GetFileInfo(const std::filesystem::path& path);

    // The data fork: open (returns the descriptor, -1 on failure), close
    // (the system result, -1 when it was not open).
    int OpenDataFork(int16_t permission);
    int CloseDataFork();
    bool IsDataForkOpen() const { return mDataFork >= 0; }
    // The whole open fork, at most `cap` bytes; nullopt on a read error or
    // when the fork is longer than the cap.
    std::optional<std::string> ReadDataFork(std::size_t cap = kMaxDocumentFileBytes);
    // Writes from the start of the open fork and ends the fork after the
    // bytes; false when any write failed.
    bool WriteDataFork(std::string_view bytes);

    // Reads the whole file, bounded; false with a message in `error`.
    static bool ReadWhole(const std::filesystem::path& path, std::string& out, std::size_t cap, std::string* error);
    // Reads at most `limit` bytes from `offset` (a partial read is not an error).
    static bool ReadRange(const std::filesystem::path& path, std::uint64_t offset, std::size_t limit, std::string& out);

    // Replaces the file's contents with `bytes` (and sets type and creator
    // when given) through a temporary file renamed over it.  0 on success,
    // else an errno value; on failure the old file is untouched.  A path
    // through symbolic links writes the file they lead to (the links stay);
    // a read-only file is refused (EACCES); temporaries of earlier saves of
    // the same file that were killed midway are removed.
    int WriteWhole(std::string_view bytes, std::optional<FinderInfo> info = std::nullopt) const;
    static int WriteWhole(const std::filesystem::path& path, std::string_view bytes,
                          std::optional<FinderInfo> info = std::nullopt);

private:
    std::filesystem::path mPath;
    int mDataFork = -1;
};

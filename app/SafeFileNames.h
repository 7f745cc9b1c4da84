#pragma once
// Names the user gives that become file names (style sets, clip files).
// A display name is refused when it is empty, ".", "..", holds a NUL or a
// "/", or is longer than 255 bytes of UTF-8.  Accepted names become file
// names by percent-encoding what a file system may not hold (control
// characters, '%', '\\', ':' and a leading '.'), so that two names never
// share a file; the display name itself is kept inside the file.
#include <optional>
#include <string>

inline constexpr std::size_t kMaxDisplayNameBytes = 255;

// Why a name is refused, or nothing when it is acceptable.
std::optional<std::string> RefuseDisplayName(const std::string& utf8);
// The file name for an acceptable display name (nullopt for a refused one).
std::optional<std::string> FileNameForDisplayName(const std::string& utf8);
// The display name a file name stands for (the inverse of the above).
std::string DisplayNameForFileName(const std::string& fileName);

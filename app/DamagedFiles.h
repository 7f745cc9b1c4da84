#pragma once
// Files of the user's that the program reads at start and writes again
// later (the preferences, the settings domain, the user toolbar with its hot
// keys, the user colours): one that could not be read whole is moved aside
// under a name of its own before anything writes the file again, so that
// the next write cannot leave the user with less than the damaged file held,
// and the user is told once which file it was, why, and where it is now.
#include <filesystem>
#include <optional>
#include <string>

// The note (string list 201) that a damaged list file (user toolbar, colours)
// was kept beside the new one: the file, why it could not be read whole, the
// name it was kept under.
inline constexpr unsigned short kMsgListFileKeptAside = 19;

// The name a damaged file is kept under: "<name>.damaged", or, when that is
// taken (an earlier damaged copy), "<name>.damaged 2", "<name>.damaged 3" ...
// Nothing when no such name is free.
std::optional<std::filesystem::path> FreeDamagedName(const std::filesystem::path& file);

// Moves `file` to its damaged name; the path it was kept under, or nothing
// when it could not be moved (the caller must then leave the file as it is).
std::optional<std::filesystem::path> KeepDamagedFileAside(const std::filesystem::path& file);

// Tells the user that `file` was kept aside as `aside`: one note, message
// `index` of string list `list`, a format that takes the file's path, the
// reason (a clause such as "it is damaged") and the name it was kept under.
void TellDamagedFileKeptAside(const std::filesystem::path& file, const std::string& reason,
                              const std::filesystem::path& aside, unsigned short list, unsigned short index);

// Keeps `file` aside and tells the user so (TellDamagedFileKeptAside).  False,
// with nothing said, when the file could not be moved.
bool SetDamagedFileAside(const std::filesystem::path& file, const std::string& reason, unsigned short list,
                         unsigned short index);

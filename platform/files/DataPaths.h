#pragma once
// Where the program finds the data files it ships (string lists, symbol tables,
// generated fonts, layouts).  Searched in order:
//   1. $QN_DATA_DIR (tests and tools set it),
//   2. <executable folder>/../share/quillnote and <executable folder>/share/quillnote,
//   3. the build tree's share/quillnote folder,
//   4. the source tree's resources/ folder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qn {

std::vector<std::filesystem::path> dataDirectories();

// The first existing file named `relative` below one of the data directories.
// `relative` must stay inside the directory: absolute paths and ".." parts are refused.
std::optional<std::filesystem::path> findDataFile(const std::string& relative);

// The first existing folder named `relative` below one of the data
// directories that holds at least one regular file; the same rules for
// `relative` as findDataFile.
std::optional<std::filesystem::path> findDataFolder(const std::string& relative);

} // namespace qn

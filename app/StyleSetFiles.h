#pragma once
// Style-set files in the folder "StyleSets" of the user data folder.  A file
// holds the information block and the settings block of the equation text
// format; its settings block carries the style set's name as the user typed
// it.  The file name is that name made safe for the file system (see
// SafeFileNames.h) with the suffix ".qns"; files of other names are
// recognised as style sets by their type attribute.
#include "app/StyleSetText.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Most folder entries one scan looks at.
inline constexpr std::size_t kMaxStyleSetScan = 4096;
inline constexpr const char* kStyleSetSuffix = ".qns";
// The extended attribute that holds a file's type, and a style set's type.
inline constexpr const char* kFileTypeAttribute = "user.quillnote.type";
inline constexpr const char* kStyleSetFileType = "syle";

struct StyleSetEntry {
    std::filesystem::path file;
    std::string name; // the display name (UTF-8)
};

// The style-set folder, made when missing; empty when there is no user data
// folder or it cannot be made.
std::filesystem::path StyleSetFolder();
// A regular file whose name ends in ".qns" (any letter case, diacritics
// removed), or whose type attribute says it is a style set.
bool IsStyleSetFile(const std::filesystem::path& file);
// Lists the style sets of `folder`, sorted by name; false when the folder
// cannot be read.
bool ScanStyleSets(const std::filesystem::path& folder, std::vector<StyleSetEntry>& out);
// The whole file, or nullopt when it cannot be read, is empty or too large.
std::optional<std::string> ReadStyleSetFile(const std::filesystem::path& file);
// The file a style set of that name is kept in (empty for a refused name).
std::filesystem::path StyleSetFileFor(const std::filesystem::path& folder, const std::string& name);
// Writes a style-set text atomically (temporary file, then rename) and marks
// its type; false when it could not be written.
bool WriteStyleSetFile(const std::filesystem::path& file, const std::string& text);
// Gives a style set a new name: the name inside the file and the file name.
// False (the style set unchanged) when the file cannot be read or written.
bool RenameStyleSetFile(const StyleSetEntry& entry, const std::filesystem::path& folder, const std::string& newName);

#pragma once
// Reading the framework's data files (layouts, menus, alerts): UTF-8 text,
// one record a line, "#" starts a comment line, leading blanks give the
// nesting depth (two per level).  A line is split into words; a word in
// double quotes may hold blanks, with \" \\ and \n escapes.  Every read is
// bounded: file size, line count, line length and word count.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qn::framework {

inline constexpr std::size_t kMaxDataFileSize = 1u << 20;
inline constexpr std::size_t kMaxDataLines = 20000;
inline constexpr std::size_t kMaxLineLength = 4096;
inline constexpr std::size_t kMaxWordsPerLine = 64;

struct DataLine {
    int number = 0; // 1-based line number in the file
    int depth = 0;  // leading blanks / 2
    std::vector<std::string> words;
};

// Splits a text into lines of words; nullopt with a message (naming the
// line) when a bound is broken, a quote is not closed or the indentation is odd.
std::optional<std::vector<DataLine>> SplitDataText(const std::string& text, std::string* error);
// Reads a file (bounded) and splits it.
std::optional<std::vector<DataLine>> ReadDataFile(const std::filesystem::path& path, std::string* error);

// Reads a whole file of at most `maxBytes` bytes; false with a message otherwise.
bool ReadBoundedFile(const std::filesystem::path& path, std::string& out, std::string* error,
                     std::size_t maxBytes = kMaxDataFileSize);

// Splits "key=value" (value may have been quoted); false for a word without '='.
bool SplitKeyValue(const std::string& word, std::string& key, std::string& value);
// Parses a whole decimal number in [lo, hi].
bool ParseInt(const std::string& text, long lo, long hi, long& out);

} // namespace qn::framework

#pragma once
// PDF from EPS text through Ghostscript: started with an argument vector,
// never through a shell, on a temporary file in a private folder made for
// the one conversion, with the generated fonts on its font path.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Runs a program with arguments (no shell) and waits for it; true when it
// exited with status 0.  Its output goes to `log` when given (at most 64 KB).
bool RunProgram(const std::vector<std::string>& argv, std::string* log = nullptr);

// The folder of the generated fonts Ghostscript is given; empty when not found.
std::filesystem::path GeneratedFontFolder();

// Converts EPS text to PDF bytes; nullopt when Ghostscript is missing or fails.
std::optional<std::string> ConvertEpsToPdf(std::string_view eps, std::string* log = nullptr);

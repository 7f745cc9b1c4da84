#pragma once
// Zip packages and embedded equation objects made by hand, for the .docx
// tests and the extraction benchmark.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace batchtest {

using Parts = std::map<std::string, std::string>;

// Writes the parts into a new zip archive (deflated); false on failure.
bool WriteZip(const std::filesystem::path& path, const Parts& parts);

// An embedded OLE object (a compound file of Equation Editor 3.0 class)
// whose "Equation Native" stream holds the data after its header.
std::string OleObject(const std::vector<uint8_t>& mtef);

} // namespace batchtest

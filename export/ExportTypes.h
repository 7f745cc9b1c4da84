#pragma once
// What every picture export gives back: the file's bytes, or an error, and
// the warnings met on the way (an export never shows an alert; batch and
// headless callers decide what to do with them).
#include <string>
#include <vector>

namespace qn::exporter {

struct ExportResult {
    std::string data;                  // the whole file
    std::string error;                 // empty on success
    std::vector<std::string> warnings; // things left out or changed
    bool ok() const { return error.empty(); }
};

} // namespace qn::exporter

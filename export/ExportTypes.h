#pragma once
// What every picture export gives back: the file's bytes, or an error, and
// the warnings met on the way (an export never shows an alert; batch and
// headless callers decide what to do with them).
#include <string>
#include <vector>

namespace qn::exporter {

// Why an export failed, where the user can act on it.
enum class ExportFailure {
    Other,
    TooLargeForPage,   // a PDF page side would pass 200 inches
    TooLargeForPixels, // a picture side would pass 16,384 pixels
    TooLargeForPict,   // a PICT coordinate would leave the 16-bit range
    NoMemory,          // the picture's pixels could not be had
};

struct ExportResult {
    std::string data;                             // the whole file
    std::string error;                            // empty on success
    std::vector<std::string> warnings;            // things left out or changed
    ExportFailure failure = ExportFailure::Other; // with an error: its kind
    bool ok() const { return error.empty(); }
};

} // namespace qn::exporter

// The compound file reader and the .doc reader over it, on arbitrary bytes.
#include "batch/CWDCompoundBinary.h"
#include "batch/CWDReport.h"
#include "batch/WordExtraction.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

// Runs the input through two stages. The first reads it in memory as a compound file; the second
// writes it to disk and hands the path to the Word extraction, which runs even when the first
// stage finds the file invalid.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CWDReport report(true);
    CWDCompoundBinary file(data, size, &report);
    if (file.IsValid()) {
        const uint8_t* bytes = nullptr;
        uint32_t n = 0;
        for (uint32_t k = 0; k < 8; ++k)
            if (file.GetStreamData(k, bytes, n) && bytes) {
                // The volatile sink keeps these reads from being optimised away, so every byte of
                // the range the reader hands out is really touched.
                volatile uint8_t sink = 0;
                for (uint32_t i = 0; i < n; ++i) sink = sink ^ bytes[i];
            }
        file.GetStreamData(CWDEntryName("WordDocument", false), bytes, n);
    }

    // The process id keeps fuzzers running in parallel out of each other's files.
    static const fs::path dir = fs::temp_directory_path() / ("qn-fuzz-doc-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "in.doc").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CWDReport wordReport(true);
    std::vector<std::string> list;
    ExtractOleObjectFromWord(path, (dir / "t").string(), (dir / "i").string(), "in", true, true, &wordReport, &list,
                             [](const uint8_t*, size_t n, std::string& qnf) {
                                 // The length drives both results: 129 bytes give one 'q' and
                                 // failure, 130 give two and success.
                                 qnf.assign(n % 64, 'q');
                                 return n % 3 != 0;
                             });
    wordReport.GetLog();
    fs::remove_all(dir);
    return 0;
}

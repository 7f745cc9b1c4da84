// The .docx reader (zip archive, XML parts, embedded compound files) on
// arbitrary bytes.
#include "batch/CWDPackageParts2007.h"
#include "batch/CWDReport.h"
#include "batch/WordExtraction.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

// Feeds the bytes in twice: as a .docx file on disk through the whole extraction, then directly as
// text to the part readers, which input that is no valid zip archive would otherwise hardly reach.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("qn-fuzz-docx-" + std::to_string(getpid()));
    // Clears what a run that ended before its own clean-up left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "in.docx").string();
    {
        // The inner scope closes the stream, so the file is complete before the extraction opens
        // it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CWDReport report(true);
    std::vector<std::string> list, pictures;
    ExtractOleObjectFromWord(
        path, (dir / "t").string(), (dir / "i").string(), "in", true, false, &report, &list,
        [](const uint8_t*, size_t n, std::string& qnf) {
            // Always succeeds, even with empty text: 64 bytes give no 'q' at all.
            qnf.assign(n % 64, 'q');
            return true;
        },
        &pictures);
    // The XML parts' readers on the bytes as text as well.
    const std::string text(reinterpret_cast<const char*>(data), size);
    CWDDocument2007 document(&report);
    document.ExtractOleObjectInformation(text);
    CWDRelation2007 relations(&report);
    std::string target;
    if (relations.Create(text)) relations.GetTargetName("rId1", target);
    // Input shorter than 200 bytes, even empty, is fine here, since substr from 0 clips the count.
    ResolvePartName(text.substr(0, 200));
    PictureExtension(text.substr(0, 200));
    fs::remove_all(dir);
    return 0;
}

// Word extraction with the real MathType reader behind it (not a stand-in):
// the bytes are read as a .doc when they start as a compound file, as a
// .docx otherwise, and every equation object goes through the MTEF import.
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "batch/CWDReport.h"
#include "batch/WordExtraction.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (CMlInstallAllReaders(), true);
    (void)installed;
    static const fs::path dir = fs::temp_directory_path() / ("qn-fuzz-mtef-" + std::to_string(getpid()));
    static const uint8_t kCompound[4] = {0xD0, 0xCF, 0x11, 0xE0};
    fs::remove_all(dir);
    fs::create_directories(dir);
    const bool binary = size >= 4 && std::memcmp(data, kCompound, 4) == 0;
    const std::string path = (dir / (binary ? "in.doc" : "in.docx")).string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CWDReport report(true);
    std::vector<std::string> list, pictures;
    ExtractOleObjectFromWord(path, (dir / "t").string(), (dir / "i").string(), "in", true, true, &report, &list,
                             nullptr, &pictures);
    report.GetLog();
    fs::remove_all(dir);
    return 0;
}

// The batch converter's reading of one input file: the file-kind tests in
// the order of the "all readable" filter, then the reader of the kind found
// (QNF documents, the program's own pictures, EPS and PDF, MathML, SVG, TeX
// and LaTeX, AsciiMath, spoken text), on arbitrary bytes.  The first byte
// picks the file's extension, which some kinds are recognised by.
#include "batch/EquationFiles.h"
#include "batch/FileKinds.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = (qn::batch::PrepareConversions(), true);
    (void)prepared;
    static const char* const kExtensions[] = {".qnf", ".eps", ".pdf", ".png", ".gif", ".jpg",  ".svg",
                                              ".mml", ".xml", ".tex", ".txt", ".am",  ".pict", ""};
    if (size == 0) return 0;
    const char* ext = kExtensions[data[0] % (sizeof kExtensions / sizeof kExtensions[0])];
    static const fs::path dir = fs::temp_directory_path() / ("qn-fuzz-batch-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / (std::string("in") + ext)).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    uint32_t kind = 0;
    if (qn::batch::IsReadableFile(path, qn::batch::kFilterAllReadable, &kind)) {
        std::string qnf, why;
        qn::batch::ReadEquationFile(path, kind, qnf, why);
    }
    fs::remove(path);
    return 0;
}

// Hostile LaTeX text through the LaTeX import, for a Macintosh and an old
// Windows target and for the second math segment of the text, and through
// the segment count; what it gives is read back by the LaTeX export.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlLatexReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (CMlInstallQnfReaders(), CMlInstallLatexReader(), true);
    (void)installed;
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string qnf, tex;
    bool block = false;

    st_import_param mac;
    if (ImportFromLatex(text, qnf, mac, block, tex) && !block) {
        st_export_param_ltx ltx;
        std::string back;
        ExportToLatex(qnf, back, ltx, "", "", "");
    }
    st_import_param windows = mac;
    windows.iPlatform = 0;
    windows.iVersion = 371;
    windows.iMathIndex = 2;
    ImportFromLatex(text, qnf, windows, block, tex);
    uint16_t count = 0;
    GetNumOfMathInLatex(text, mac, count, true);
    return 0;
}

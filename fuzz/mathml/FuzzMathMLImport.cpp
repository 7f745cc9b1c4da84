// Hostile MathML text through the MathML import, for a Macintosh and a
// Windows target and for the second math element of the text; what it
// gives is read back by the MathML export.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (CMlInstallQnfReaders(), CMlInstallMathMLReader(), true);
    (void)installed;
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string qnf;

    st_import_param mac;
    mac.szDTDPath.clear();
    if (ImportFromMathML(text, qnf, mac)) {
        st_export_param ml;
        ml.bPretty = 0;
        std::string back;
        ExportToMathML(qnf, back, ml, "", "", "");
    }
    st_import_param windows = mac;
    windows.iPlatform = 0;
    windows.iVersion = 371;
    windows.iMathIndex = 2;
    ImportFromMathML(text, qnf, windows);
    return 0;
}

// Hostile AsciiMath text through the AsciiMath import, for a new and an old
// target; what it gives is written back as AsciiMath.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (CMlInstallQnfReaders(), CMlInstallAsciiMathReader(), true);
    (void)installed;
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string qnf;
    st_import_param mac;
    if (ImportFromAsciiMath(text, qnf, mac)) {
        st_export_param_asciimath out;
        std::string back;
        ExportToAsciiMath(qnf, back, out);
    }
    st_import_param old = mac;
    old.iPlatform = 0;
    old.iVersion = 371;
    old.bOmitAsterisk = 0;
    ImportFromAsciiMath(text, qnf, old);
    return 0;
}

// Hostile spoken text through the spoken-text import, accepting any
// character and the spoken set only; what it gives is spoken back.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlMathSpeechReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (CMlInstallQnfReaders(), CMlInstallMathSpeechReader(), true);
    (void)installed;
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string qnf;
    st_import_param any;
    if (ImportFromMathSpeech(text, qnf, any)) {
        st_export_param_mathspeech out;
        std::string back;
        ExportToMathSpeech(qnf, back, out);
    }
    st_import_param strict = any;
    strict.bAcceptAnyText = 0;
    strict.iPlatform = 0;
    strict.iVersion = 371;
    ImportFromMathSpeech(text, qnf, strict);
    return 0;
}

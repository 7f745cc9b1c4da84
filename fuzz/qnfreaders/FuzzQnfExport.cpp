// Hostile QNF text through every export of the facade: MathML (bare and as
// a page), LaTeX in each mode, AsciiMath, WolframAlpha and spoken text.

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (CMlInstallQnfReaders(), true);
    (void)installed;
    if (size > 1 << 16) return 0;
    const std::string qnf(reinterpret_cast<const char*>(data), size);
    std::string out;

    st_export_param ml;
    ml.bCompact = 0;
    ml.bPretty = 0;
    ExportToMathML(qnf, out, ml, "Quillnote -- fuzz", "a&b", "c--d");
    ml.bCompact = 1;
    ml.iNamespace = 1;
    ml.bXhtmlPage = 0;
    ExportToMathML(qnf, out, ml, "", "", "");

    st_export_param_ltx ltx;
    ltx.bCompact = 0;
    for (int16_t mode = 0; mode <= 4; ++mode) {
        ltx.iDialect = mode;
        ltx.ulPackages = mode == 0 ? 0x1FF : 0x2;
        ExportToLatex(qnf, out, ltx, "C\nD", "Q\r\nR", "");
    }

    st_export_param_asciimath am;
    am.bCompact = 0;
    ExportToAsciiMath(qnf, out, am);
    ExportToWolframAlpha(qnf, out, am);

    st_export_param_mathspeech sp;
    sp.bCompact = 0;
    ExportToMathSpeech(qnf, out, sp);
    return 0;
}

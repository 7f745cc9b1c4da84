/*
 * Fills the reader hooks with one lambda per output format, so code holding only the hooks can
 * convert QNF without naming a reader class. Each lambda builds its own reader, has it parse the
 * QNF, then has that same object write the result.
 */
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"

#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "MathMLConvert/qnf_readers/CMlQnfAsciiMath.h"
#include "MathMLConvert/qnf_readers/CMlQnfLtx.h"
#include "MathMLConvert/qnf_readers/CMlQnfMathSpeech.h"

void CMlInstallQnfReaders() {
    // Must stay a reference: a copy would take the assignments below and lose them on return.
    CMlReaderHooks& hooks = CMlGetReaderHooks();
    hooks.exportMathML = [](const std::string& qnf, std::string& out, const st_export_param& param,
                            const std::string& creator, const std::string& qnfAnnotation,
                            const std::string& texAnnotation) {
        CMlQnf reader(param, creator, qnfAnnotation, texAnnotation);
        // The && fixes the order: output runs only after a successful read, and a failure of
        // either step returns false.
        return reader.ReadQnf(qnf) && reader.OutputMathML(out);
    };
    hooks.exportLatex = [](std::string& qnf, std::string& out, const st_export_param_ltx& readerParam, int16_t iDialect,
                           const std::string& creator, const std::string& qnfData, const std::string& tex) {
        CMlQnfLtx reader(readerParam, creator, qnfData, tex);
        // The dialect reaches only the output step; reading does not receive it.
        return reader.ReadQnf(qnf) && reader.OutputLatex(out, iDialect);
    };
    hooks.exportAsciiMath = [](std::string& qnf, std::string& out, const st_export_param_asciimath& param) {
        CMlQnfAsciiMath reader(param);
        return reader.ReadQnf(qnf) && reader.OutputAsciiMath(out);
    };
    hooks.exportWolframAlpha = [](std::string& qnf, std::string& out, const st_export_param_asciimath& param) {
        // Same reader class as the AsciiMath hook, so a change to its ReadQnf affects both
        // formats.
        CMlQnfAsciiMath reader(param);
        return reader.ReadQnf(qnf) && reader.OutputWolframAlpha(out);
    };
    hooks.exportMathSpeech = [](std::string& qnf, std::string& out, const st_export_param_mathspeech& param) {
        CMlQnfMathSpeech reader(param);
        return reader.ReadQnf(qnf) && reader.OutputMathSpeech(out);
    };
}

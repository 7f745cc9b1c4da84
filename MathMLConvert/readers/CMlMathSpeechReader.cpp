/*
 * Installs the spoken-text import hook, which builds a new reader for each call and writes QNF
 * only after reading succeeds.
 */
#include "MathMLConvert/readers/CMlMathSpeechReader.h"

#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/readers/CMlMathSpeech.h"

void CMlInstallMathSpeechReader() {
    CMlGetReaderHooks().importMathSpeech = [](const std::string& text, std::string& out, const st_import_param& param) {
        CMlMathSpeech reader(param);
        return reader.ReadMathSpeech(text) && reader.OutputQnf(out);
    };
}

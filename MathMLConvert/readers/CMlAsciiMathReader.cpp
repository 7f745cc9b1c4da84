/*
 * Routes the shared AsciiMath import hook to a reader built afresh for each conversion.
 */
#include "MathMLConvert/readers/CMlAsciiMathReader.h"

#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/readers/CMlAsciiMath.h"

void CMlInstallAsciiMathReader() {
    CMlGetReaderHooks().importAsciiMath = [](const std::string& text, std::string& out, const st_import_param& param) {
        CMlAsciiMath reader(param);
        // OutputQnf runs only when the read succeeds.
        return reader.ReadAsciiMath(text) && reader.OutputQnf(out);
    };
}

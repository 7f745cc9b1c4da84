/*
 * Registers a callback that reads MathML with a new reader per call and requests output only after
 * reading succeeds.
 */
#include "MathMLConvert/mathml/CMlMathMLReader.h"

#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/mathml/CMlMathML.h"

void CMlInstallMathMLReader() {
    CMlGetReaderHooks().importMathML = [](const std::string& mathml, std::string& out, const st_import_param& param) {
        CMlMathML reader(param);
        return reader.ReadMathML(mathml) && reader.OutputQnf(out);
    };
}

/*
 * Connects the MathType reader to the engine's hooks: an import reads the bytes with a fresh
 * CMlMathType and writes QNF only if that read succeeded, recording a format error if writing
 * fails.
 */
#include "MathMLConvert/mathtype/MlMathType.h"

#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/mathtype/CMlMathType.h"

bool MlImportMathType(const uint8_t* bytes, size_t count, std::string& qnf, const st_import_param& param) {
    CMlMathType reader(param);
    if (!reader.ReadMathType(bytes, count)) return false;
    if (!reader.OutputQnf(qnf)) {
        SetMlError(ML_ERR_MTEF_FORMAT, "CMlMathType::OutputQnf");
        return false;
    }
    return true;
}

void CMlInstallMathTypeReader() { CMlGetReaderHooks().importMathType = MlImportMathType; }

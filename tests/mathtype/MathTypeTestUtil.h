#pragma once
// Shared helpers of the MathType reader tests: the reader installed and an
// import of bytes into the content block of the QNF it gives (the content
// and error helpers are those of the MathML reader tests).
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/mathtype/MlMathType.h"
#include "tests/mathml/MathMLTestUtil.h"
#include "tests/mathtype/MtefBuilder.h"

#include <string>

namespace mttest {

inline void Install() { CMlInstallMathTypeReader(); }

using mmltest::Content;
using mmltest::ErrorCode;
using mmltest::ErrorPlace;
using mmltest::Warnings;

inline st_import_param Param(int platform = 1, int version = 933) {
    st_import_param p;
    p.iPlatform = static_cast<int16_t>(platform);
    p.iVersion = static_cast<int16_t>(version);
    p.szDTDPath.clear();
    return p;
}

// The QNF content of the bytes, or "ERR code place".
inline std::string Import(const mtefgen::Bytes& bytes, const st_import_param& param = Param()) {
    std::string out;
    if (!ImportFromMathType(bytes.data(), bytes.size(), out, param))
        return "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
    return Content(out);
}

inline std::string Import(const std::string& text, const st_import_param& param = Param()) {
    return Import(mtefgen::Bytes(text.begin(), text.end()), param);
}

} // namespace mttest

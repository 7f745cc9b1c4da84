#pragma once
// Shared helpers of the MathType reader tests: the reader installed, an
// import of bytes, and the content block of the QNF it gives.
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/mathtype/MlMathType.h"
#include "tests/mathtype/MtefBuilder.h"

#include <string>

namespace mttest {

inline void Install() { CMlInstallMathTypeReader(); }

inline int ErrorCode() { return CMlSingleton<CMlError>::GetInstance()->m_iErrorCode; }
inline std::string ErrorPlace() { return CMlSingleton<CMlError>::GetInstance()->m_strErrorPlace; }
inline std::string Warnings() { return CMlSingleton<CMlWarning>::GetInstance()->OutputToString(); }

// The text between "\CONTENT{" and its closing brace, without line ends.
inline std::string Content(const std::string& qnf) {
    const size_t at = qnf.find("\\CONTENT");
    if (at == std::string::npos) return "NO CONTENT";
    const size_t open = qnf.find('{', at);
    const size_t close = qnf.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return "NO CONTENT";
    std::string out;
    for (size_t i = open + 1; i < close; ++i)
        if (qnf[i] != '\r' && qnf[i] != '\n') out += qnf[i];
    return out;
}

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

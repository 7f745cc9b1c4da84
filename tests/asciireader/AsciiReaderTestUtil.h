#pragma once
// Shared helpers of the AsciiMath and spoken-text reader tests: the readers
// installed, an import giving the QNF content block, and the error record.
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"
#include "MathMLConvert/readers/CMlMathSpeechReader.h"
#include "tests/QnfCanonical.h"

#include <string>

namespace asciitest {

inline void Install() {
    CMlInstallQnfReaders();
    CMlInstallAsciiMathReader();
    CMlInstallMathSpeechReader();
}

inline int ErrorCode() { return CMlSingleton<CMlError>::GetInstance()->m_iErrorCode; }
inline std::string ErrorPlace() { return CMlSingleton<CMlError>::GetInstance()->m_strErrorPlace; }
inline std::string Warnings() { return CMlSingleton<CMlWarning>::GetInstance()->OutputToString(); }

using qnfcanon::Content;

inline st_import_param Param(int version = 933, int platform = 1) {
    st_import_param p;
    p.iPlatform = static_cast<int16_t>(platform);
    p.iVersion = static_cast<int16_t>(version);
    p.szDTDPath.clear();
    return p;
}

// The QNF content of AsciiMath text, or "ERR code place".
inline std::string Ascii(const std::string& text, const st_import_param& param = Param()) {
    std::string out;
    if (!ImportFromAsciiMath(text, out, param)) return "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
    return Content(out);
}

// The QNF content of spoken text, or "ERR code place".
inline std::string Speech(const std::string& text, const st_import_param& param = Param()) {
    std::string out;
    if (!ImportFromMathSpeech(text, out, param)) return "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
    return Content(out);
}

} // namespace asciitest

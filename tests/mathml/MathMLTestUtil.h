#pragma once
// Shared helpers of the MathML reader tests: the readers installed, a
// conversion of MathML text, and the content block of the QNF it gives.
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "tests/QnfContentBlock.h"

#include <string>

namespace mmltest {

inline void Install() {
    CMlInstallQnfReaders();
    CMlInstallMathMLReader();
}

inline int ErrorCode() { return CMlSingleton<CMlError>::GetInstance()->m_iErrorCode; }
inline std::string ErrorPlace() { return CMlSingleton<CMlError>::GetInstance()->m_strErrorPlace; }
inline std::string Warnings() { return CMlSingleton<CMlWarning>::GetInstance()->OutputToString(); }

using qnfblock::Content;

inline st_import_param MacParam(int version = 933) {
    st_import_param p;
    p.iPlatform = 1;
    p.iVersion = static_cast<int16_t>(version);
    p.szDTDPath.clear();
    return p;
}

// The QNF content of MathML text, or "ERR code place".
inline std::string Import(const std::string& mathml, const st_import_param& param = MacParam()) {
    std::string out;
    if (!ImportFromMathML(mathml, out, param)) return "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
    return Content(out);
}

// A math element around presentation or content markup.
inline std::string Math(const std::string& inner) {
    return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + inner + "</math>";
}

} // namespace mmltest

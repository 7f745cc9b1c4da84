#pragma once
// Shared helpers of the LaTeX reader tests: the readers installed, a
// conversion of LaTeX text, and the content block of the QNF it gives.
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "tests/QnfContentBlock.h"

#include "tests/TestPaths.h"
#include <fstream>
#include <string>
#include <vector>

namespace ltxtest {

// The lines of a file that are not empty.
inline std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// A file of the test data folder.
inline std::string Data(const std::string& name) { return qntest::TestDataDir() + "/" + name; }

inline void Install() {
    CMlInstallQnfReaders();
    CMlInstallMathMLReader();
    CMlInstallLatexReader();
}

inline int ErrorCode() { return CMlSingleton<CMlError>::GetInstance()->m_iErrorCode; }
inline std::string ErrorPlace() { return CMlSingleton<CMlError>::GetInstance()->m_strErrorPlace; }
inline std::string Warnings() { return CMlSingleton<CMlWarning>::GetInstance()->OutputToString(); }

using qnfblock::Content;

inline st_import_param Param(int platform = 1, int version = 933, int index = 1) {
    st_import_param p;
    p.iPlatform = static_cast<int16_t>(platform);
    p.iVersion = static_cast<int16_t>(version);
    p.iMathIndex = static_cast<int16_t>(index);
    return p;
}

// The QNF content of LaTeX text, or "ERR code place".
inline std::string Import(const std::string& latex, const st_import_param& param = Param()) {
    std::string out, tex;
    bool block = false;
    if (!ImportFromLatex(latex, out, param, block, tex))
        return "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
    if (block) return "BLOCK " + tex;
    return Content(out);
}

// A whole QNF document (the one the LaTeX import makes of "x") holding the
// content given in its box; empty when the import fails.
inline std::string Document(const std::string& content) {
    std::string qnf, tex;
    bool block = false;
    if (!ImportFromLatex("x", qnf, Param(), block, tex)) return "";
    const size_t at = qnf.find("\\CONTENT");
    const size_t open = qnf.find('{', at);
    const size_t close = qnf.rfind('}');
    return qnf.substr(0, open + 1) + "\\B{" + content + "}" + qnf.substr(close);
}

} // namespace ltxtest

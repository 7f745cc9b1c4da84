#pragma once
// Whether the readers of other programs that the meaning tests ask (KaTeX
// for LaTeX, MathJax for AsciiMath, run by node) are installed in the
// node modules folder given.
#include "tests/TestProcess.h"

#include <unistd.h>

#include <string>

namespace meaning {

inline bool PeersInstalled(const std::string& modules) {
    std::string version;
    return qntest::RunCapture({"node", "--version"}, version) &&
           ::access((modules + "/katex/package.json").c_str(), R_OK) == 0 &&
           ::access((modules + "/mathjax-full/package.json").c_str(), R_OK) == 0;
}

} // namespace meaning

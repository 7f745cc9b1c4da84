#pragma once
// Whether the readers of other programs that the meaning tests ask (KaTeX
// and Temml for LaTeX, MathJax for AsciiMath, run by node) are installed in
// the node modules folder given.
#include "tests/TestProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace meaning {

inline bool PeersInstalled(const std::string& modules) {
    std::string version;
    return qntest::RunCapture({"node", "--version"}, version) &&
           ::access((modules + "/katex/package.json").c_str(), R_OK) == 0 &&
           ::access((modules + "/mathjax-full/package.json").c_str(), R_OK) == 0 &&
           ::access((modules + "/temml/package.json").c_str(), R_OK) == 0;
}

// Whether a missing peer fails the test instead of skipping it: on a build
// machine (CI=true, as CI services set it) the peers are installed by
// tools/deps.sh, and a comparison that silently did not run would pass.
inline bool PeersRequired() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

} // namespace meaning

// Skips the calling test when the peers are missing, or fails it where they
// are required.
#define QN_NEED_PEERS(installed, what)                                                                                 \
    do {                                                                                                               \
        if (installed) break;                                                                                          \
        if (::meaning::PeersRequired()) FAIL() << "CI=true, but " << (what);                                          \
        GTEST_SKIP() << (what);                                                                                        \
    } while (false)

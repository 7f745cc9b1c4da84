/*
 * Returns folder paths taken from build macros, each held in a static string made on the first
 * call.
 */
#include "tests/TestPaths.h"

namespace qntest {

const std::string& SourceDir() {
    static const std::string dir = QN_TEST_SOURCE_DIR;
    return dir;
}

const std::string& TestDataDir() {
    // Adjacent literals join here, so the macro must be a string literal.
    static const std::string dir = QN_TEST_SOURCE_DIR "/tests/data";
    return dir;
}

const std::string& BuildDir() {
    static const std::string dir = QN_TEST_BUILD_DIR;
    return dir;
}

const std::string& BuildDataDir() {
    static const std::string dir = QN_TEST_BUILD_DATA_DIR;
    return dir;
}

} // namespace qntest

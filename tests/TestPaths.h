#pragma once
#include <string>

// Where the tests find the checkout and the build.  The paths are compiled into one small file
// (TestPaths.cpp) and nowhere else, so the tests' own objects are the same whatever folder the
// checkout lies in, and a compiler cache filled by one checkout serves the next.
namespace qntest {

const std::string& SourceDir();    // the top folder of the checkout
const std::string& TestDataDir();  // the checkout's tests/data
const std::string& BuildDir();     // the top folder of the build
const std::string& BuildDataDir(); // the build's share/quillnote: generated fonts and shipped data

} // namespace qntest

/*
 * Prints conversions for a person to read and checks nothing. Each test takes its input file from
 * an environment variable and returns early, as passed, when that is unset. One imports lines of
 * bare markup; the other turns a whole QNF file into MathML and back.
 */
#include "MathMLTestUtil.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
TEST(Explore, Print) {
    mmltest::Install();
    const char* file = std::getenv("QN_EXPLORE");
    if (!file) return;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::cout << line << "\n  => " << mmltest::Import(mmltest::Math(line)) << "\n" << mmltest::Warnings();
    }
}
#include "MathMLConvert/core/CMlConvert.h"
#include <sstream>
TEST(Explore, Qnf) {
    mmltest::Install();
    const char* file = std::getenv("QN_EXPLORE_QNF");
    if (!file) return;
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    st_export_param p;
    p.bCompact = 0;
    p.iNamespace = 0;
    p.bXhtmlPage = 0;
    p.bPretty = 0;
    p.bWarningComment = 0;
    std::string mathml, out;
    std::cout << "export " << ExportToMathML(s.str(), mathml, p, "", "", "") << "\n" << mathml << "\n";
    // The error place is read after the import because C++17 evaluates the left operand of <<
    // first.
    std::cout << "import " << ImportFromMathML(mathml, out, mmltest::MacParam()) << " " << mmltest::ErrorPlace() << "\n"
              << out << "\n"
              << mmltest::Warnings();
}

// Prints what the reader makes of formulas given in QN_LATEX (one per line);
// a tool for looking, not a check.
#include "LatexTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

TEST(LatexExplore, PrintsFormulas) {
    ltxtest::Install();
    const char* env = std::getenv("QN_LATEX");
    if (!env) GTEST_SKIP() << "set QN_LATEX to look at formulas";
    std::istringstream in(env);
    for (std::string line; std::getline(in, line);)
        std::cout << line << "\n  => " << ltxtest::Import(line) << "\n  warnings: " << ltxtest::Warnings() << "\n";
}

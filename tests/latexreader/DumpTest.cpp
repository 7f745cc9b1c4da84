// Writes the QNF of every corpus formula into the folder named by
// QN_LATEX_DUMP (one file a formula, numbered), for drawing with qn_render;
// a tool for looking, not a check.
#include "LatexTestUtil.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

TEST(LatexDump, WritesCorpusQnf) {
    ltxtest::Install();
    const char* dir = std::getenv("QN_LATEX_DUMP");
    if (!dir) GTEST_SKIP() << "set QN_LATEX_DUMP to a folder to write the corpus's QNF";
    std::ifstream in(qntest::TestDataDir() + "/latexreader/corpus.tex");
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        std::string out, tex;
        bool block = false;
        if (!ImportFromLatex("\\[" + line + "\\]", out, ltxtest::Param(), block, tex)) continue;
        char name[32];
        std::snprintf(name, sizeof name, "/%03d.qnf", ++n);
        std::ofstream(std::string(dir) + name, std::ios::binary) << out;
    }
}

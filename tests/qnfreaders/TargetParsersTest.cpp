// The AMS LaTeX of every table case parses in KaTeX, and its AsciiMath in
// the AsciiMath input of MathJax.  Both run in one node process each.

#include "QnfReaderTestUtil.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace qnftest;

namespace {

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Runs node with a script, a module argument and a file of texts; gives what it printed.
bool RunNode(const std::string& script, const std::string& module, const std::vector<std::string>& texts,
             std::string& output) {
    return qntest::RunNodeOnJson(script, module, qntest::JsonArray(texts), output);
}

} // namespace

TEST(QnfTargetParsers, AmsLatexParsesInKatex) {
    Install();
    const std::string katex = NodeModules() + "/katex";
    ASSERT_TRUE(FileExists(katex + "/package.json"))
        << "KaTeX is missing at " << katex << " (tools/deps.sh installs it with npm)";
    std::vector<std::string> formulas, inputs;
    for (const std::string& content : TableInputs()) {
        std::string out;
        st_export_param_ltx p = LatexParam(1);
        p.bWarningComment = 0;
        if (!ExportToLatex(Doc(content), out, p, "", "", "")) continue;
        // "$", the formula, "$", each on its line (no formula line when it is empty).
        ASSERT_EQ(out.rfind("$\n", 0), 0u) << out;
        ASSERT_EQ(out.substr(out.size() - 2), "$\n") << out;
        std::string formula = out.substr(2, out.size() - 4);
        if (!formula.empty() && formula.back() == '\n') formula.pop_back();
        formulas.push_back(formula);
        inputs.push_back(content);
    }
    ASSERT_GE(formulas.size(), 80u);
    // Faults of the element writers that KaTeX still refuses, listed so that
    // the rest is still checked; a case that starts to parse must leave the list.
    const std::vector<std::string> knownWriterFaults = {};
    std::string output;
    ASSERT_TRUE(RunNode(qntest::SourceDir() + "/tests/mlelements/katex_check.js", katex, formulas, output)) << output;
    EXPECT_NE(output.find("done\t" + std::to_string(formulas.size()) + "\n"), std::string::npos) << output;
    std::vector<bool> failed(formulas.size(), false);
    size_t at = 0;
    while (at < output.size()) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? output.size() : end + 1;
        const size_t index = static_cast<size_t>(std::atoi(line.c_str()));
        if (line.rfind("done", 0) != 0 && index < formulas.size()) failed[index] = true;
    }
    for (size_t i = 0; i < formulas.size(); ++i) {
        const bool known =
            std::find(knownWriterFaults.begin(), knownWriterFaults.end(), inputs[i]) != knownWriterFaults.end();
        EXPECT_EQ(failed[i], known) << inputs[i] << "\n" << formulas[i] << "\n" << output;
    }
}

TEST(QnfTargetParsers, AsciiMathParsesInMathJax) {
    Install();
    ASSERT_TRUE(FileExists(NodeModules() + "/mathjax-full/package.json"))
        << "mathjax-full is missing at " << NodeModules() << " (tools/deps.sh installs it with npm)";
    std::vector<std::string> texts;
    for (const std::string& content : TableInputs()) {
        const std::string out = ToAsciiMath(content);
        if (out.rfind("ERR", 0) != 0) texts.push_back(out);
    }
    ASSERT_GE(texts.size(), 80u);
    std::string output;
    ASSERT_TRUE(RunNode(qntest::SourceDir() + "/tests/qnfreaders/asciimath_check.js", NodeModules(), texts, output))
        << output;
    EXPECT_EQ(output, "done\t" + std::to_string(texts.size()) + "\n");
}

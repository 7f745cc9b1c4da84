// The LaTeX we write for everyday formulas means what our MathML says: KaTeX
// reads our AMS LaTeX into MathML, and that MathML and ours have the same
// structure once both are brought to one normal form (tests/qnfreaders/
// katex_meaning.js: no attributes, no grouping rows, fences as operators).
// The differences we keep on purpose are listed with their reason.

#include "QnfReaderTestUtil.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/TestPaths.h"
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace qnftest;

TEST(QnfMeaningKatex, OurLatexMeansWhatOurMathMLSays) {
    Install();
    const std::string modules = NodeModules();
    if (::access((modules + "/katex/package.json").c_str(), R_OK) != 0 ||
        ::access((modules + "/@xmldom/xmldom/package.json").c_str(), R_OK) != 0)
        GTEST_SKIP() << "katex or @xmldom/xmldom (with mathjax-full) is not installed (tools/deps.sh)";

    const std::vector<EverydayFormula>& formulas = EverydayFormulas();
    std::vector<std::string> latex;
    std::string json = "[";
    for (const EverydayFormula& f : formulas) {
        bool ok = false;
        const std::string mathml = ToMathML(f.content, &ok);
        ASSERT_TRUE(ok) << f.name << ": " << mathml;
        // "$", the formula, "$", each on its line: the formula alone.
        const std::string text = ToLatex(f.content, 1);
        ASSERT_EQ(text.rfind("$\n", 0), 0u) << f.name << ": " << text;
        ASSERT_EQ(text.substr(text.size() - 2), "\n$") << f.name << ": " << text;
        latex.push_back(text.substr(2, text.size() - 4));
        json +=
            (json.size() > 1 ? ",[" : "[") + qntest::JsonString(mathml) + "," + qntest::JsonString(latex.back()) + "]";
    }
    json += "]";

    std::string output;
    const bool ran =
        qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/qnfreaders/katex_meaning.js", modules, json, output);
    ASSERT_TRUE(ran) << output;
    ASSERT_NE(output.find("done\t" + std::to_string(formulas.size())), std::string::npos) << output;

    // Formulas whose two readings differ on purpose, with the reason.
    const std::map<std::string, const char*> deliberate = {
        {"norm", "the double vertical line U+2016 of norms, where KaTeX writes the parallel sign U+2225"},
        {"absolute value", "the vertical line U+007C that fences, where KaTeX writes the divides sign U+2223"},
        {"bar", "the macron U+00AF, an accent in MathML's operator dictionary; KaTeX writes U+02C9"},
        {"slashed fraction", "MathML has a bevelled fraction as one element; LaTeX writes the slash between the "
                             "parts as the editor draws them"},
    };

    std::istringstream lines(output);
    std::string line;
    std::string report;
    while (std::getline(lines, line)) {
        if (line.rfind("done", 0) == 0) continue;
        const size_t first = line.find('\t');
        const size_t second = line.find('\t', first + 1);
        ASSERT_NE(second, std::string::npos) << line;
        const size_t index = std::stoul(line.substr(0, first));
        ASSERT_LT(index, formulas.size());
        const std::string ours = line.substr(first + 1, second - first - 1);
        const std::string theirs = line.substr(second + 1);
        const char* name = formulas[index].name;
        if (ours == "!") {
            report += std::string(name) + ": KaTeX refuses " + latex[index] + ": " + theirs + "\n";
        } else if (ours != theirs && !deliberate.count(name)) {
            report +=
                std::string(name) + "\n  LaTeX " + latex[index] + "\n  ours  " + ours + "\n  KaTeX " + theirs + "\n";
        }
    }
    EXPECT_EQ(report, "");
}

// Every symbol whose LaTeX is a command is written to MathML as the same
// character and the same kind of token (identifier or operator) as KaTeX
// makes of that command.  The differences we keep on purpose are listed.

#include "MathMLConvert/core/CMlEntities.h"
#include "QnfReaderTestUtil.h"
#include "foundation/TextConvert.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace qnftest;

namespace {

// The code points of a text, as KaTeX's script prints them ("22C5 2032").
std::string Codes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(qn::decodeUtf8(text, i)));
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

// Our token of a symbol: "codes<TAB>element name", from the MathML export.
std::string OurToken(int id) {
    const std::string mathml = ToMathML("\\B{\\S(" + std::to_string(id) + ")}");
    const size_t open = mathml.find("<mstyle><");
    if (open == std::string::npos) return "?";
    const size_t nameEnd = mathml.find_first_of(" >", open + 9);
    const std::string name = mathml.substr(open + 9, nameEnd - open - 9);
    const size_t textStart = mathml.find('>', nameEnd) + 1;
    const size_t textEnd = mathml.find('<', textStart);
    std::string text = mathml.substr(textStart, textEnd - textStart);
    // The reference back to its character.
    if (text.rfind("&#x", 0) == 0) {
        std::string utf8;
        qn::appendUtf8(utf8, static_cast<char32_t>(std::strtoul(text.c_str() + 3, nullptr, 16)));
        text = utf8;
    } else if (text == "&lt;") {
        text = "<";
    } else if (text == "&gt;") {
        text = ">";
    } else if (text == "&amp;") {
        text = "&";
    }
    return Codes(text) + "\t" + name;
}

} // namespace

TEST(QnfSymbolKatex, SymbolsAreKatexsCharactersAndTokens) {
    Install();
    const std::string katex = NodeModules() + "/katex";
    std::vector<int> ids;
    std::string json = "[";
    for (int id = 0; id <= 1000; ++id) {
        const int row = CMlEntities::GetFirstSymbolRow(id);
        if (row < 0) continue;
        const stsymbolrow& r = CMlEntities::GetSymbolRow(row);
        const std::string latex = r.szLatex;
        if (latex.size() < 2 || latex[0] != '\\' || r.ulCode == 0) continue;
        ids.push_back(id);
        json += (ids.size() > 1 ? ",\"" : "\"");
        for (const char c : latex) json += c == '\\' ? std::string("\\\\") : std::string(1, c);
        json += "\"";
    }
    json += "]";
    ASSERT_GT(ids.size(), 300u);

    std::string output;
    const bool ran =
        qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/qnfreaders/katex_symbols.js", katex, json, output);
    ASSERT_TRUE(ran) << output;
    ASSERT_NE(output.find("done\t" + std::to_string(ids.size())), std::string::npos) << output;

    // Symbol numbers whose character or token differs from KaTeX's on purpose.
    const std::map<int, const char*> deliberate = {
        {0, "capital alpha stays Greek; KaTeX writes a Latin A"},
        {8, "the diamond operator, written \\lozenge in LaTeX"},
        {17, "the large join of latexsym, not the bow tie"},
        {50, "the double vertical line of norms, not the parallel sign"},
        {66, "the reversed lunate epsilon, a letter"},
        {103, "bottom shares its character with perpendicular, a relation"},
        {131, "the middle dot"},
        {167, "the black suit the editor draws"},
        {219, "the black suit the editor draws"},
        {247, "the wave arrow of the editor"},
        {292, "Unicode's models sign"},
        {303, "Unicode's not-congruent sign"},
        {467, "the small triangle of the editor"},
        {468, "the small down triangle of the editor"},
        {513, "the small triangle of the editor"},
        {521, "the vertical line character, an operator that fences"},
        {570, "the increment sign"},
        {589, "the triangle shares its character with the binary operator"},
        {591, "the white diamond of latexsym"},
        {661, "the small element-of sign"},
        {662, "the small contains sign"},
    };

    std::istringstream lines(output);
    std::string line;
    std::string report;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        if (line.rfind("done", 0) == 0 || tab == std::string::npos) continue;
        const size_t index = std::strtoul(line.c_str(), nullptr, 10);
        const std::string theirs = line.substr(tab + 1);
        // Commands KaTeX does not know, and those it builds of several tokens, say nothing.
        if (theirs == "!" || theirs.find(' ') != std::string::npos || index >= ids.size()) continue;
        const int id = ids[index];
        const std::string ours = OurToken(id);
        if (ours != theirs && !deliberate.count(id)) {
            const stsymbolrow& r = CMlEntities::GetSymbolRow(CMlEntities::GetFirstSymbolRow(id));
            report += std::to_string(id) + " " + r.szLatex + ": ours " + ours + ", KaTeX " + theirs + "\n";
        }
    }
    EXPECT_EQ(report, "");
}

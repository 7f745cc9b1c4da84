// Formulas as people write them (tests/data/latexreader/corpus.tex, one a
// line): every one imports without an error or an ignored command and loads
// in the model; a subset is checked against the QNF it must give; KaTeX
// (npm) serves as a second opinion: what it parses, we read.
#include "LatexTestUtil.h"
#include "tests/TestProcess.h"

#include "model/CEq.h"
#include "model/CEqn.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Blank lines are dropped, so an index into the result counts formulas, not lines of the file. A
// file that cannot be opened gives an empty list rather than an error, which is why callers check
// the size.
std::vector<std::string> Corpus() {
    std::ifstream in(qntest::TestDataDir() + "/latexreader/corpus.tex");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// QN_NODE_MODULES wins whenever it is set; otherwise the directory is a cache under HOME, or under
// /root when HOME is unset.
std::string NodeModules() {
    if (const char* dir = std::getenv("QN_NODE_MODULES")) return dir;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/root") + "/.cache/quillnote/node/node_modules";
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Escapes quotes and backslashes only, so \frac12 becomes "\\frac12" and bytes above 127 pass
// through as they are. The texts must therefore hold no control characters, such as a line break.
std::string JsonArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const std::string& text : texts) {
        // Longer than the opening bracket means an element is already there; even an empty text
        // adds its two quotes, so the comma is right for it too.
        if (out.size() > 1) out += ",";
        out += "\"";
        for (const unsigned char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += static_cast<char>(c);
        }
        out += "\"";
    }
    return out + "]";
}

class LatexCorpus : public ::testing::Test {
protected:
    void SetUp() override { ltxtest::Install(); }
};

} // namespace

TEST_F(LatexCorpus, EveryFormulaImportsAndLoads) {
    const std::vector<std::string> corpus = Corpus();
    // Without this floor a missing or cut corpus file would let the loop run over little or
    // nothing and still pass.
    ASSERT_GE(corpus.size(), 50u);
    for (const std::string& formula : corpus) {
        std::string out, tex;
        bool block = false;
        // The corpus holds bare formulas, so the display delimiters are added here. A refused
        // import ends the test at once, since the steps below need its QNF.
        ASSERT_TRUE(ImportFromLatex("\\[" + formula + "\\]", out, ltxtest::Param(), block, tex))
            << formula << "\n"
            << ltxtest::ErrorCode() << " " << ltxtest::ErrorPlace();
        EXPECT_EQ(ltxtest::Warnings(), "") << formula;
        CEqn eqn;
        CEq* root = eqn.eq_load(out, 0);
        EXPECT_NE(root, nullptr) << formula << "\n" << out;
        // The expectation above records a null root but does not stop the test, so the null has to
        // be kept from SetContent here.
        if (root) eqn.SetContent(root, 0);
    }
}

TEST_F(LatexCorpus, EveryFormulaGoesOnToMathML) {
    st_export_param param;
    param.bXhtmlPage = 0;
    param.bPretty = 0;
    param.bWarningComment = 0;
    for (const std::string& formula : Corpus()) {
        std::string qnf, tex, mathml;
        bool block = false;
        ASSERT_TRUE(ImportFromLatex("\\[" + formula + "\\]", qnf, ltxtest::Param(), block, tex)) << formula;
        EXPECT_TRUE(ExportToMathML(qnf, mathml, param, "", "", ""))
            << formula << " " << ltxtest::ErrorCode() << " " << ltxtest::ErrorPlace();
        // Only the presence of a math element is asked for here; the exact bytes are compared with
        // the record in the next test.
        EXPECT_NE(mathml.find("<math"), std::string::npos) << formula;
    }
}

// The MathML of every formula, byte for byte as recorded in
// corpus_mathml.txt (one line per formula of corpus.tex): faster conversion
// paths must write exactly what the plain path wrote.
TEST_F(LatexCorpus, EveryFormulaGivesItsRecordedMathML) {
    std::ifstream in(qntest::TestDataDir() + "/latexreader/corpus_mathml.txt");
    std::vector<std::string> recorded;
    // Unlike in Corpus(), empty lines are kept: line i must stay paired with formula i, and
    // dropping one would shift every record after it.
    for (std::string line; std::getline(in, line);) recorded.push_back(line);
    const std::vector<std::string> corpus = Corpus();
    ASSERT_EQ(recorded.size(), corpus.size());
    st_export_param param;
    param.bXhtmlPage = 0;
    param.bPretty = 0;
    param.bWarningComment = 0;
    // Being set is enough, whatever the value. Opening the stream then empties the record, whose
    // old lines have already been read into memory.
    if (std::getenv("QN_REGEN_CORPUS")) {
        std::ofstream out(qntest::TestDataDir() + "/latexreader/corpus_mathml.txt");
        for (const std::string& formula : corpus) {
            std::string qnf, tex, mathml;
            bool block = false;
            ASSERT_TRUE(ImportFromLatex("\\[" + formula + "\\]", qnf, ltxtest::Param(), block, tex)) << formula;
            ASSERT_TRUE(ExportToMathML(qnf, mathml, param, "", "", "")) << formula;
            // The record is read back line by line, so the MathML of a formula has to fit on one
            // line.
            out << mathml << "\n";
        }
        // Skipping keeps a run that only rewrote the record from counting as a comparison that
        // passed.
        GTEST_SKIP() << "recorded MathML written: review the difference before committing it";
    }
    for (size_t i = 0; i < corpus.size(); ++i) {
        std::string qnf, tex, mathml;
        bool block = false;
        ASSERT_TRUE(ImportFromLatex("\\[" + corpus[i] + "\\]", qnf, ltxtest::Param(), block, tex)) << corpus[i];
        ASSERT_TRUE(ExportToMathML(qnf, mathml, param, "", "", "")) << corpus[i];
        // A difference does not end the loop, so one run shows all the formulas whose MathML
        // changed.
        EXPECT_EQ(mathml, recorded[i]) << corpus[i];
        // A second conversion of the same formula writes the same again (no
        // state of the first one leaks into the second).
        std::string again;
        ASSERT_TRUE(ImportFromLatex("\\[" + corpus[i] + "\\]", qnf, ltxtest::Param(), block, tex));
        ASSERT_TRUE(ExportToMathML(qnf, again, param, "", "", ""));
        EXPECT_EQ(again, mathml) << corpus[i];
    }
}

TEST_F(LatexCorpus, ASubsetGivesItsExpectedQnf) {
    // The order of slots in QNF is not that of LaTeX: \frac{a}{b} lists b before a, \binom{n}{k}
    // lists k before n, and the 2 by 2 matrix goes by columns, a and c before b and d. An integral
    // gives its integrand, then the lower and the upper limit; of f(x) only the f is in the
    // integrand slot, and the rest follows the template.
    const std::map<std::string, std::string> expected = {
        {R"(e^{i\pi} + 1 = 0)",
         R"(\B{\C(e)\T[,,,,,,,,0,](17){\B{\C(i)\S[,,,,,,,0,,1](376)}}\S(378)\C(1)\S(187)\C(0)})"},
        {R"(\int_a^b f(x)\,dx = F(b) - F(a))",
         R"(\B{\T[,,,,,,,,0,](32){\B{\C(f)}\B{\C(a)}\B{\C(b)}\I[,,,,,,12,0,,1](0,1)}\C(\()\C(x)\C(\))\SP(9)\C(d)\C(x)\S(187)\C(F)\C(\()\C(b)\C(\))\S(291)\C(F)\C(\()\C(a)\C(\))})"},
        {R"(\left( \frac{a}{b} \right))",
         R"(\B{\T[,,,,,,,,0,](0,3){\B{\T[,,,,,,,,0,](6){\B{\C(b)}\B{\C(a)}\V[,,,,,,12,0,,1](23)}}\V[,,,,,,12,0,,1](3)\V[,,,,,,12,0,,1](4)}})"},
        {R"(\begin{pmatrix} a & b \\ c & d \end{pmatrix})",
         R"(\B{\T[,,,,,,,,0,](0,3){\B{\T[,,,,,,,,0,](47,2,2,0,1){\R(0,1){\B{\C(a)}\B{\C(c)}}\R(0,1){\B{\C(b)}\B{\C(d)}}}}\V[,,,,,,12,0,,1](3)\V[,,,,,,12,0,,1](4)}})"},
        {R"(\sin^2 \theta + \cos^2 \theta = 1)",
         R"(\B{\C[,,,,,0,,1,,1](sin)\T[,,,,,,,,0,](17){\B{\C(2)}}\S[,,,,,,,0,,1](460)\S(378)\C[,,,,,0,,1,,1](cos)\T[,,,,,,,,0,](17){\B{\C(2)}}\S[,,,,,,,0,,1](460)\S(187)\C(1)})"},
        {R"(\text{area} = \pi r^2)",
         R"(\B{\C[,,,7,,,,0,,1](area)\S(187)\S[,,,,,,,0,,1](376)\C(r)\T[,,,,,,,,0,](17){\B{\C(2)}}})"},
        {R"(a\,b\:c\;d\quad e\qquad f)", R"(\B{\C(a)\SP(9)\C(b)\SP(10)\C(c)\SP(12)\C(d)\SP(13)\C(e)\SP(14)\C(f)})"},
        {R"(\binom{n}{k} = \frac{n!}{k!(n-k)!})",
         R"(\B{\T[,,,,,,,,0,](0,3){\B{\T[,,,,,,,,0,](52){\B{\C(k)}\B{\C(n)}}}\V[,,,,,,12,0,,1](3)\V[,,,,,,12,0,,1](4)}\S(187)\T[,,,,,,,,0,](6){\B{\C(k)\C(!)\C(\()\C(n)\S(291)\C(k)\C(\))\C(!)}\B{\C(n)\C(!)}\V[,,,,,,12,0,,1](23)}})"},
    };
    for (const auto& [latex, content] : expected) EXPECT_EQ(ltxtest::Import("\\[" + latex + "\\]"), content) << latex;
}

TEST_F(LatexCorpus, WhatKaTeXParsesWeRead) {
    const std::string modules = NodeModules();
    if (!FileExists(modules + "/katex/package.json")) GTEST_SKIP() << "KaTeX is not installed in " << modules;
    std::vector<std::string> formulas = Corpus();
    // Formulas beyond the corpus that KaTeX reads, some of them odd.
    for (const char* extra :
         {R"(\frac12)", R"(\sqrt2)", R"(x^\alpha_\beta)", R"(\left.\frac{a}{b}\right|)", R"(\mathop{lim}_{x})",
          R"(\bigl( x \bigr))", R"(\Big[ x \Big])", R"(\vert x \vert)", R"(\hspace{1em} x)", R"(\kern 2pt x)",
          R"(a \over b)", R"(\begin{smallmatrix} a&b \end{smallmatrix})", R"(\begin{split} a &= b \end{split})",
          R"(\dfrac{1}{2})", R"(\iff \implies)", R"(\xrightarrow[g]{f})", R"(\underset{n}{\max})",
          R"(\lVert x \rVert)"})
        formulas.push_back(extra);
    // mkstemp writes the chosen name over the X's, so this must be a writable array; the same name
    // is then handed to node and unlinked.
    char name[] = "/tmp/qn_latex_katex_XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string json = JsonArray(formulas);
    // A short write would leave node with cut JSON, so the whole length is required.
    ASSERT_EQ(::write(fd, json.data(), json.size()), static_cast<ssize_t>(json.size()));
    ::close(fd);
    std::string output;
    const bool ran =
        qntest::RunCapture({"node", qntest::TestDataDir() + "/../latexreader/katex_parses.js", modules, name}, output);
    ::unlink(name);
    if (!ran) GTEST_SKIP() << "node could not run KaTeX";
    std::istringstream lines(output);
    size_t i = 0, parsed = 0;
    // The script's lines are matched to formulas by position alone. Lines beyond the last formula
    // are ignored, while too few leave i short, which the check after the loop reports.
    for (std::string verdict; std::getline(lines, verdict) && i < formulas.size(); ++i) {
        // A formula KaTeX refuses is no evidence either way, so it is passed over and not counted.
        if (verdict != "OK") continue;
        ++parsed;
        const std::string got = ltxtest::Import("\\[" + formulas[i] + "\\]");
        // Searching backwards from position 0 tests the prefix only: a result that begins with ERR
        // gives 0, and one with ERR further on does not.
        EXPECT_NE(got.rfind("ERR", 0), 0u) << formulas[i] << " " << got;
        EXPECT_EQ(ltxtest::Warnings(), "") << formulas[i];
    }
    EXPECT_EQ(i, formulas.size());
    // At most two formulas may be refused by KaTeX: with 50 from the corpus and the 18 extras, at
    // least 66 must be parsed. Otherwise a KaTeX that refused everything would leave nothing
    // compared and the test would pass.
    EXPECT_GE(parsed, formulas.size() - 2);
}

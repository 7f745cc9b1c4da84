// MathML to LaTeX on two corpora, against the recorded output: our own
// MathML (the export of tests/data/latexreader/corpus.tex) and KaTeX's MathML
// of its accessibility-test formulas (tests/data/mathml/README.md).  Every
// formula is imported as the product imports pasted MathML, then written as
// the bare formula, as AMS-LaTeX with its document and comments, and as
// MediaWiki; the QNF content of the import is recorded too.  Faster
// conversion paths must write exactly what the plain path wrote.
#include "MathMLTestUtil.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

struct Source {
    const char* name;
    const char* path;
};

const Source kSources[] = {
    {"ours", "/latexreader/corpus_mathml.txt"},
    {"katex", "/mathml/katex_a11y_mathml.txt"},
};

// One record per output: a header line "%% corpus line form length", the
// output's bytes, a line end.
void AppendRecord(std::string& out, const std::string& corpus, size_t line, const char* form,
                  const std::string& text) {
    out += "%% " + corpus + " " + std::to_string(line) + " " + form + " " + std::to_string(text.size()) + "\n";
    out += text;
    out += "\n";
}

// Every output of every formula, in the recorded file's form.
std::string Outputs() {
    std::string out;
    for (const Source& source : kSources) {
        const std::vector<std::string> formulas = Lines(qntest::TestDataDir() + source.path);
        EXPECT_GE(formulas.size(), 60u) << source.path;
        for (size_t i = 0; i < formulas.size(); ++i) {
            std::string qnf;
            const bool imported = ImportFromMathML(formulas[i], qnf, mmltest::MacParam());
            EXPECT_TRUE(imported) << source.name << " " << i + 1 << " " << mmltest::ErrorPlace();
            AppendRecord(out, source.name, i + 1, "qnf", imported ? mmltest::Content(qnf) : "FAILED");
            st_export_param_ltx bare;
            bare.iDialect = 4;
            bare.bWarningComment = 0;
            st_export_param_ltx ams;
            ams.iDialect = 1;
            ams.bCompact = 0;
            st_export_param_ltx wiki;
            wiki.iDialect = 2;
            const std::pair<const char*, st_export_param_ltx> forms[] = {{"bare", bare}, {"ams", ams}, {"wiki", wiki}};
            for (const auto& [form, param] : forms) {
                std::string latex;
                const bool written = imported && ExportToLatex(qnf, latex, param, "Quillnote Deskmate", "", "");
                EXPECT_TRUE(!imported || written) << source.name << " " << i + 1 << " " << form;
                AppendRecord(out, source.name, i + 1, form, written ? latex : "FAILED");
            }
        }
    }
    return out;
}

TEST(MathMLCorpus, EveryFormulaGivesItsRecordedLatex) {
    mmltest::Install();
    const std::string path = qntest::TestDataDir() + "/mathml/corpus_latex.txt";
    const std::string outputs = Outputs();
    if (std::getenv("QN_REGEN_CORPUS")) {
        std::ofstream(path, std::ios::binary) << outputs;
        GTEST_SKIP() << "recorded texts written: review the difference before committing it";
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream recorded;
    recorded << in.rdbuf();
    ASSERT_FALSE(recorded.str().empty()) << path;
    // Compared record by record, so that a difference names its formula.
    std::istringstream got(outputs), want(recorded.str());
    std::string gotLine, wantLine;
    size_t line = 0;
    while (std::getline(want, wantLine)) {
        ++line;
        ASSERT_TRUE(std::getline(got, gotLine)) << "output ends before line " << line;
        ASSERT_EQ(gotLine, wantLine) << "line " << line;
    }
    EXPECT_FALSE(std::getline(got, gotLine)) << "output goes on after line " << line;
    // A second conversion of the corpus writes the same again (no state of
    // one conversion leaks into the next).
    EXPECT_TRUE(Outputs() == outputs);
}

} // namespace

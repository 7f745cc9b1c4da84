// Formulas written by others keep their meaning through the readers.  The
// corpora are other projects' test data, kept as data with their licence
// (tests/data/corpus/README): the LaTeX of SymPy's LaTeX parser tests and
// of KaTeX's accessibility-string tests, the presentation MathML of SymPy's
// MathML printer tests, and the MathML KaTeX and Temml write for that LaTeX.  Each formula is
// read, written back as MathML and compared with an independent reading:
// KaTeX's MathML of the LaTeX, or the MathML itself, both brought to one
// normal form of meaning (corpus_meaning.js).  Every formula ends in one of
// four classes: faithful, lost with a warning, lost silently, refused.  No
// formula may be lost silently; the warned losses are listed.
#include "LatexTestUtil.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/TestPaths.h"
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> CorpusLines(const std::string& name) {
    std::ifstream in(qntest::TestDataDir() + "/corpus/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

st_export_param MathMLParam() {
    st_export_param p;
    p.bXhtmlPage = 0;
    p.bPretty = 0;
    p.bWarningComment = 0;
    p.bMinimizeAttr = 1;
    return p;
}

enum Verdict { kFaithful, kWarned, kSilent, kRefused, kNotJudged };

struct Reading {
    std::string source;
    std::string ours;     // our MathML, empty when refused
    std::string warnings; // of the import and of writing the MathML back
};

struct Tally {
    int counts[5] = {0, 0, 0, 0, 0};
    std::string silent, warned, refused;
};

// Reads every formula with `read`, has corpus_meaning.js compare, and sorts.
template <class Read>
Tally Judge(const std::vector<std::string>& corpus, const char* kind, Read read) {
    Tally t;
    std::vector<Reading> readings;
    std::string json = "[";
    for (const std::string& f : corpus) {
        Reading r{f, {}, {}};
        std::string qnf;
        if (read(f, qnf)) {
            r.warnings = ltxtest::Warnings();
            std::string mathml;
            if (ExportToMathML(qnf, mathml, MathMLParam(), "", "", "")) r.ours = mathml;
            r.warnings += ltxtest::Warnings();
        }
        readings.push_back(r);
        json += (json.size() > 1 ? "," : "") + std::string("[") + qntest::JsonString(r.ours) + "," +
                qntest::JsonString(f) + ",\"" + kind + "\"]";
    }
    json += "]";
    std::string output;
    const bool ran = qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/latexreader/corpus_meaning.js",
                                           qntest::NodeModules(), json, output);
    EXPECT_TRUE(ran) << output;
    EXPECT_NE(output.find("done\t" + std::to_string(corpus.size())), std::string::npos) << output;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("done", 0) == 0) continue;
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (b == std::string::npos) continue;
        const size_t i = std::stoul(line.substr(0, a));
        if (i >= readings.size()) continue;
        const Reading& r = readings[i];
        const std::string ours = line.substr(a + 1, b - a - 1), theirs = line.substr(b + 1);
        Verdict v;
        if (ours == "!")
            v = kNotJudged; // the independent reader refuses it
        else if (r.ours.empty())
            v = kRefused;
        else if (ours == theirs)
            v = kFaithful;
        else
            v = r.warnings.empty() ? kSilent : kWarned;
        ++t.counts[v];
        const std::string entry = "  " + r.source + "\n    ours   " + ours + "\n    theirs " + theirs + "\n";
        if (v == kSilent) t.silent += entry;
        if (v == kWarned) t.warned += entry + "    warned " + r.warnings + "\n";
        if (v == kRefused) t.refused += "  " + r.source + "\n";
    }
    return t;
}

void Report(const char* reader, const Tally& t, size_t total) {
    std::cout << reader << ": " << total << " formulas; faithful " << t.counts[kFaithful] << ", lost with warning "
              << t.counts[kWarned] << ", lost silently " << t.counts[kSilent] << ", refused " << t.counts[kRefused]
              << ", not judged " << t.counts[kNotJudged] << "\n";
    if (std::getenv("QN_CORPUS_VERBOSE"))
        std::cout << "silent:\n" << t.silent << "warned:\n" << t.warned << "refused:\n" << t.refused;
}

// The MathML another program (KaTeX, Temml) writes for each LaTeX formula;
// formulas it refuses are left out.
std::vector<std::string> PeerMathML(const std::string& engine, const std::vector<std::string>& latex) {
    char path[] = "/tmp/qn_corpus_XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return {};
    const std::string json = qntest::JsonArray(latex);
    const bool written = ::write(fd, json.data(), json.size()) == static_cast<ssize_t>(json.size());
    ::close(fd);
    std::string output;
    const bool ran = written && qntest::RunCapture({"node", qntest::SourceDir() + "/tests/mathml/peer_mathml.js",
                                                    engine, qntest::NodeModules(), path},
                                                   output);
    ::unlink(path);
    std::vector<std::string> documents;
    if (!ran) return documents;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::string mathml = qntest::FromJsonString(line);
        // Refusals: an exception (KaTeX) or an error span in place of MathML (Temml).
        if (!mathml.empty() && mathml.rfind("ERROR", 0) != 0 && mathml.find("temml-error") == std::string::npos)
            documents.push_back(mathml);
    }
    return documents;
}

bool HaveNodeTools() {
    const std::string m = qntest::NodeModules();
    return ::access((m + "/katex/package.json").c_str(), R_OK) == 0 &&
           ::access((m + "/@xmldom/xmldom/package.json").c_str(), R_OK) == 0;
}

} // namespace

TEST(CorpusMeaning, OthersLatexKeepsItsMeaning) {
    ltxtest::Install();
    if (!HaveNodeTools()) GTEST_SKIP() << "katex or @xmldom/xmldom is not installed (tools/deps.sh)";
    std::vector<std::string> corpus = CorpusLines("latex_sympy.txt");
    ASSERT_GE(corpus.size(), 150u);
    for (const std::string& f : CorpusLines("latex_katex_a11y.txt")) corpus.push_back(f);
    const Tally t = Judge(corpus, "latex", [](const std::string& f, std::string& qnf) {
        std::string tex;
        bool block = false;
        return ImportFromLatex("$" + f + "$", qnf, ltxtest::Param(), block, tex) && !block;
    });
    Report("LaTeX reader", t, corpus.size());
    EXPECT_EQ(t.counts[kSilent], 0) << "lost silently:\n" << t.silent;
}

TEST(CorpusMeaning, OthersMathMLKeepsItsMeaning) {
    ltxtest::Install();
    if (!HaveNodeTools()) GTEST_SKIP() << "katex or @xmldom/xmldom is not installed (tools/deps.sh)";
    const std::vector<std::string> corpus = CorpusLines("mathml_sympy.txt");
    ASSERT_GE(corpus.size(), 150u);
    const Tally t = Judge(corpus, "mathml", [](const std::string& f, std::string& qnf) {
        return ImportFromMathML("<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + f + "</math>", qnf,
                                ltxtest::Param());
    });
    Report("MathML reader", t, corpus.size());
    EXPECT_EQ(t.counts[kSilent], 0) << "lost silently:\n" << t.silent;
}

// The MathML that KaTeX and Temml write for the LaTeX corpus: documents
// written by other programs, read by our MathML reader.
TEST(CorpusMeaning, MathMLOfOtherProgramsKeepsItsMeaning) {
    ltxtest::Install();
    if (!HaveNodeTools()) GTEST_SKIP() << "katex or @xmldom/xmldom is not installed (tools/deps.sh)";
    std::vector<std::string> latex = CorpusLines("latex_sympy.txt");
    for (const std::string& f : CorpusLines("latex_katex_a11y.txt")) latex.push_back(f);
    for (const char* engine : {"katex", "temml"}) {
        if (::access((qntest::NodeModules() + "/" + engine + "/package.json").c_str(), R_OK) != 0) continue;
        const std::vector<std::string> corpus = PeerMathML(engine, latex);
        ASSERT_GE(corpus.size(), 150u) << engine;
        const Tally t = Judge(corpus, "mathml", [](const std::string& f, std::string& qnf) {
            return ImportFromMathML(f, qnf, ltxtest::Param());
        });
        Report((std::string("MathML reader on ") + engine).c_str(), t, corpus.size());
        EXPECT_EQ(t.counts[kSilent], 0) << engine << " lost silently:\n" << t.silent;
    }
}

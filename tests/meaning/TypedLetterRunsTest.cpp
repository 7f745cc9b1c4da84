// Runs of letters typed as variables keep their letters through the
// AsciiMath export: every run of two and of three letters a to z, two
// capitals, and the Greek letters' names and their beginnings ("alph",
// "Lambd"), typed, saved and loaded as a document is, then exported.
// MathJax's AsciiMath
// input (where installed) and our reader must each read every run as the
// letters our MathML export writes for it, not as a name ("in" the element
// sign, "xx" the cross, "tt" the typewriter font, "sin" the sine).
#include "tests/meaning/MathMLForms.h"
#include "tests/meaning/MeaningUtil.h"
#include "tests/meaning/PeerReaders.h"

#include "model/CEqn.h"
#include "tests/TestPaths.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace meaning;

namespace {

// The runs to check: every two- and three-letter run of a to z, every two
// capitals, and every beginning of four letters or more of a Greek letter's
// AsciiMath name (the shorter ones are among the runs).
std::vector<std::string> LetterRuns() {
    std::vector<std::string> runs;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b) {
            runs.push_back(std::string{a, b});
            for (char c = 'a'; c <= 'z'; ++c) runs.push_back(std::string{a, b, c});
        }
    // Capitals too: "AA" and "EE" are the quantifiers, "RR" the reals.
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b) runs.push_back(std::string{a, b});
    static const char* const kGreek[] = {
        "alpha",   "beta",  "gamma", "Gamma",    "delta", "Delta", "epsilon", "epsi",   "varepsilon", "zeta",
        "eta",     "theta", "Theta", "vartheta", "iota",  "kappa", "lambda",  "Lambda", "lamda",      "Lamda",
        "mu",      "nu",    "xi",    "Xi",       "pi",    "Pi",    "rho",     "sigma",  "Sigma",      "tau",
        "upsilon", "phi",   "Phi",   "varphi",   "chi",   "psi",   "Psi",     "omega",  "Omega"};
    for (const std::string name : kGreek)
        for (size_t length = 4; length <= name.size(); ++length) runs.push_back(name.substr(0, length));
    return runs;
}

// The written form of a MathML text cut at its commas: one part per run.
std::vector<std::string> PartsOf(const std::string& mathml) {
    std::vector<std::string> parts(1);
    std::istringstream items(WrittenForm(mathml));
    for (std::string item; items >> item;) {
        if (item == "mo:,") {
            parts.emplace_back();
            continue;
        }
        parts.back() += (parts.back().empty() ? "" : " ") + item;
    }
    return parts;
}

// The letters of a part read as letters, words or text, in order; an item
// of another kind (an operator, a number) spoils it.
std::string LettersOf(const std::string& part) {
    std::string letters;
    std::istringstream items(part);
    for (std::string item; items >> item;) {
        const size_t colon = item.find(':');
        const std::string kind = item.substr(0, colon);
        if (kind != "mi" && kind != "fn" && kind != "mtext") return "!" + item;
        letters += item.substr(colon + 1);
    }
    return letters;
}

// Whether a reader's part means what our MathML export wrote: the same
// letters, each its own variable; a function's name that AsciiMath has no
// word for may come back as its letters or as text ("arg", "ker").
bool SameRun(const std::string& read, const std::string& meant) {
    if (meant.find("fn:") == std::string::npos) return read == meant;
    return LettersOf(read) == LettersOf(meant);
}

} // namespace

TEST(LetterRuns, EveryRunReadsBackAsItsLetters) {
    const std::vector<std::string> runs = LetterRuns();
    ASSERT_GT(runs.size(), 18000u);
    // Runs two hundred to an equation, a typed comma between two.
    constexpr size_t kPerEquation = 200;
    struct Equation {
        size_t first = 0;
        size_t count = 0;
        std::string ascii;              // the AsciiMath export
        std::vector<std::string> meant; // per run: our MathML export, as written forms
        std::vector<std::string> ours;  // per run: our reader's reading of the export
    };
    std::vector<Equation> equations;
    for (size_t first = 0; first < runs.size(); first += kPerEquation) {
        Equation eq;
        eq.first = first;
        eq.count = std::min(kPerEquation, runs.size() - first);
        std::string content;
        for (size_t k = 0; k < eq.count; ++k) content += (k ? "\\C(\\,)\\C(" : "\\C(") + runs[first + k] + ")";
        const std::string saved = SavedAsDocument(qnftest::Doc("\\B{" + content + "}"));
        ASSERT_FALSE(saved.empty()) << content;
        eq.ascii = AsciiMathOf(saved);
        eq.meant = PartsOf(MathMLOf(saved));
        ASSERT_EQ(eq.meant.size(), eq.count) << eq.ascii;
        eq.ours = PartsOf(MathMLOf(SavedAsDocument(QnfOfAsciiMath(eq.ascii))));
        equations.push_back(std::move(eq));
    }

    std::string report;
    size_t names = 0; // runs that our MathML writes as one name (a function's)
    for (const Equation& eq : equations) {
        ASSERT_EQ(eq.ours.size(), eq.count) << eq.ascii;
        for (size_t k = 0; k < eq.count; ++k) {
            if (eq.meant[k].rfind("fn:", 0) == 0) ++names;
            if (!SameRun(eq.ours[k], eq.meant[k]))
                report += "ours " + runs[eq.first + k] + ": " + eq.ours[k] + ", not " + eq.meant[k] + "\n";
        }
    }
    // The function names the document knows stay names ("sin", "max").
    EXPECT_GT(names, 10u);

    const std::string modules = qnftest::NodeModules();
    if (PeersInstalled(modules)) {
        // One node process reads every equation.
        std::string json = "[";
        for (size_t e = 0; e < equations.size(); ++e)
            json +=
                (e ? ",[" : "[") + qntest::JsonString("asciimath") + "," + qntest::JsonString(equations[e].ascii) + "]";
        json += "]";
        std::string output;
        ASSERT_TRUE(qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/meaning/peer_mathml.js", modules, json, output))
            << output;
        ASSERT_NE(output.find("done\t" + std::to_string(equations.size())), std::string::npos) << output;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("done", 0) == 0) continue;
            const size_t tab = line.find('\t');
            ASSERT_NE(tab, std::string::npos) << line;
            const Equation& eq = equations.at(std::stoul(line.substr(0, tab)));
            const std::vector<std::string> peer = PartsOf(line.substr(tab + 1));
            ASSERT_EQ(peer.size(), eq.count) << eq.ascii << "\n" << line;
            for (size_t k = 0; k < eq.count; ++k)
                if (!SameRun(peer[k], eq.meant[k]))
                    report += "MathJax " + runs[eq.first + k] + ": " + peer[k] + ", not " + eq.meant[k] + "\n";
        }
    }
    EXPECT_EQ(report, "");
    QN_NEED_PEERS(PeersInstalled(modules), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh): only our reader read the runs");
}

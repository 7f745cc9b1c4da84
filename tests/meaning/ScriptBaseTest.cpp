// The base of every script of a LaTeX formula, judged by structure on both
// ways LaTeX becomes MathML: pasted into a document (the LaTeX reader's QNF,
// the document's tree loaded and saved as the editor saves it, then the
// MathML export's reading of that QNF) and converted directly (the LaTeX
// reader's tree read as rows without QNF text).  Both walk a row through one
// walk that finds each script's base; the table says which part of the
// formula each script stands on, and KaTeX's MathML of the same LaTeX says
// the same where it is installed, but for the differences named below.
#include "tests/meaning/MathMLForms.h"
#include "tests/meaning/MeaningUtil.h"

#include "MathMLConvert/readers/CMlLatexMathML.h"
#include "model/CEqn.h"
#include "tests/TestPaths.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <sstream>

using namespace meaning;

namespace {

struct BaseCase {
    const char* latex;
    // The base of each script in the order the scripts stand, as the text of
    // the first child of its msup, msub, msubsup or mmultiscripts, joined
    // by " | " ("" for an empty base).
    const char* bases;
};

const BaseCase kBaseCases[] = {
    {"ab^2", "b"},
    {"E=mc^2", "c"},
    {"2x^2", "x"},
    {"abc_1^2", "c"},
    {"\\sin x^2", "x"},
    {"\\sin\\,x^2", "x"},
    {"a\\,b^2", "b"},
    {"\\sin^2x", "sin"},
    {"\\alpha\\beta^2", "\xCE\xB2"},
    {"x'^2", "x"},
    {"10^{-3}", "10"},
    {"x2.5^2", "2.5"},
    {"(a+b)^2", ")"},
    {"\\left(a+b\\right)^2", "(a+b)"},
    {"f(x)^2", ")"},
    {"\\dot{x}y^2", "y"},
    {"a_nb_n^2", "a | b"},
    {"x^2y^2", "x | y"},
    {"\\text{ab}^2", "ab"},
    {"{}_a^b xyz", ""},
    {"{}^{14}_{6}C", ""},
    {"\\frac{a}{b}^2", "ab"},
    {"\\sqrt{x}^2", "x"},
    {"{ab}^2", "b"},
    {"\\mathrm{ab}^2", "b"},
    {"xsin^2", "sin"},
    {"\\operatorname{tr}^2", "r"},
};

// Where KaTeX reads a formula's scripts on another base, and why.  Keys: the
// LaTeX; values: KaTeX's bases as the table writes them.
const std::map<std::string, std::string> kKatexDifferences = {
    // The braces of a group do not reach the document: its letters are a
    // row like any other, and the script stands on the last of them, as the
    // editor draws it.
    {"{ab}^2", "ab"},
    {"\\mathrm{ab}^2", "ab"},
    // The editor finds a function name in a row of letters and sets it
    // upright as one word; KaTeX reads four letters.
    {"xsin^2", "n"},
    // A fault left: the reader writes an operator's name that the editor's
    // table of function names lacks as plain upright letters, not as a word
    // in the function style, so the script stands on its last letter.
    {"\\operatorname{tr}^2", "tr"},
};

// The text of a node: its text nodes in order, annotations and the
// invisible operators (function application, times, separator, plus:
// U+2061 to U+2064) left out.
std::string TextOf(const XmlNode& node) {
    if (node.name.empty()) {
        std::string text = node.text;
        for (const char* invisible : {"\xE2\x81\xA1", "\xE2\x81\xA2", "\xE2\x81\xA3", "\xE2\x81\xA4"})
            for (size_t at; (at = text.find(invisible)) != std::string::npos;) text.erase(at, 3);
        return text;
    }
    if (node.name == "annotation" || node.name == "annotation-xml") return std::string();
    std::string text;
    for (const XmlNode& child : node.children) text += TextOf(child);
    return text;
}

void CollectBases(const XmlNode& node, std::vector<std::string>& bases) {
    if (node.name == "annotation" || node.name == "annotation-xml") return;
    const bool script =
        node.name == "msup" || node.name == "msub" || node.name == "msubsup" || node.name == "mmultiscripts";
    if (script) {
        for (const XmlNode& child : node.children)
            if (!child.name.empty()) {
                bases.push_back(TextOf(child));
                break;
            }
    }
    for (const XmlNode& child : node.children) CollectBases(child, bases);
}

// The bases of a MathML text's scripts, joined as the table writes them;
// "!" and the text when it cannot be read.
std::string BasesOf(const std::string& mathml) {
    XmlNode root;
    if (!ParseXml(mathml, root)) return "! " + mathml;
    std::vector<std::string> bases;
    CollectBases(root, bases);
    std::string out;
    for (size_t i = 0; i < bases.size(); ++i) out += (i ? " | " : "") + bases[i];
    return out;
}

// The QNF the editor saves for an equation read from `qnf`.
std::string SavedByTheDocument(const std::string& qnf) {
    CEqn e;
    CEq* root = e.eq_load(qnf, 0);
    if (!root) return "NOT LOADED";
    e.SetContent(root, 0);
    return e.eq_save_all_text();
}

std::string Display(const char* latex) { return std::string("\\[") + latex + "\\]"; }

// Pasted into a document, saved, and exported.
std::string MathMLThroughTheDocument(const char* latex) {
    return MathMLOf(SavedByTheDocument(QnfOfLatex(Display(latex))));
}

// The LaTeX reader's tree straight to MathML.
std::string MathMLDirect(const char* latex) {
    std::string out, tex;
    bool block = false;
    if (!ConvertLatexToMathML(Display(latex), out, ImportParam(), qnftest::MathMLParam(), "", "", "", block, tex))
        return Failure();
    return block ? "BLOCK " + tex : out;
}

} // namespace

TEST(ScriptBase, BothWaysFromLatexPutEachScriptOnItsBase) {
    Install();
    for (const BaseCase& c : kBaseCases) {
        SCOPED_TRACE(c.latex);
        const std::string document = MathMLThroughTheDocument(c.latex);
        const std::string direct = MathMLDirect(c.latex);
        EXPECT_EQ(BasesOf(document), c.bases) << document;
        EXPECT_EQ(BasesOf(direct), c.bases) << direct;
    }
}

// KaTeX reads the same LaTeX with its scripts on the same bases, but for the
// named differences, which must still be what KaTeX gives.
TEST(ScriptBase, KatexPutsTheScriptsOnTheSameBases) {
    const std::string modules = qnftest::NodeModules();
    std::string version;
    if (!qntest::RunCapture({"node", "--version"}, version) ||
        ::access((modules + "/katex/package.json").c_str(), R_OK) != 0 ||
        ::access((modules + "/mathjax-full/package.json").c_str(), R_OK) != 0)
        GTEST_SKIP() << "node, katex or mathjax-full is not installed (tools/deps.sh): KaTeX was not asked";
    std::string json = "[";
    for (size_t i = 0; i < std::size(kBaseCases); ++i)
        json += std::string(i ? ",[" : "[") + "\"katex\"," + qntest::JsonString(kBaseCases[i].latex) + "]";
    json += "]";
    std::string output;
    ASSERT_TRUE(qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/meaning/peer_mathml.js", modules, json, output))
        << output;
    ASSERT_NE(output.find("done\t" + std::to_string(std::size(kBaseCases))), std::string::npos) << output;
    std::map<size_t, std::string> read;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (line.rfind("done", 0) == 0 || tab == std::string::npos) continue;
        read[std::stoul(line.substr(0, tab))] = line.substr(tab + 1);
    }
    for (size_t i = 0; i < std::size(kBaseCases); ++i) {
        const BaseCase& c = kBaseCases[i];
        SCOPED_TRACE(c.latex);
        const auto named = kKatexDifferences.find(c.latex);
        const std::string want = named != kKatexDifferences.end() ? named->second : c.bases;
        ASSERT_EQ(read.count(i), 1u);
        EXPECT_EQ(BasesOf(read[i]), want) << read[i];
    }
}

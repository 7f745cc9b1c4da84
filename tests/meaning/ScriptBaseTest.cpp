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
#include "tests/meaning/PeerReaders.h"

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
    // Scripts on an empty group before an item are that item's prescripts.
    {"{}_a^b xyz", "x"},
    {"{}^{14}_{6}C", "C"},
    {"\\alpha+{}^{4}_{2}\\mathrm{He}", "He"},
    {"{}^{60}_{28}\\mathrm{Ni}", "Ni"},
    // Just after scripts they are staggered after them, on nothing; after
    // an item at the end of a row they stand on nothing.
    {"T^{\\mu}{}_{\\nu}x^\\nu", "T | x"},
    {"a{}_1^2", ""},
    {"\\frac{a}{b}^2", "ab"},
    {"\\sqrt{x}^2", "x"},
    // A group of several units is the base as a whole, kept in the document
    // as one unit; one unit in braces is only that unit.
    {"{ab}^2", "ab"},
    {"\\mathrm{ab}^2", "ab"},
    {"{AB}^{-1}", "AB"},
    {"x{xy}^2", "xy"},
    {"{aa}_2", "aa"},
    {"{x}^2", "x"},
    {"{10}^{-3}", "10"},
    {"\\operatorname{arg\\,max}_x f(x)", "argmax"},
    {"\\mathrm{sinc}^2 x", "sinc"},
    {"xsin^2", "sin"},
    // A name given by \operatorname is one name, whether or not the editor's
    // table of function names has it.
    {"\\operatorname{tr}^2", "tr"},
    {"\\operatorname{tr}^2 A", "tr"},
    {"x\\operatorname{tr}^2", "tr"},
    {"\\operatorname{sinc}^2 x", "sinc"},
    {"\\operatorname{Var}_X^2(Y)", "Var"},
    {"\\operatorname{Var}(X)^2", ")"},
    {"\\operatorname{rank}A^2", "A"},
    {"\\operatorname{sin}^2 x", "sin"},
};

// Where KaTeX reads a formula's scripts on another base, and why.  Keys: the
// LaTeX; values: KaTeX's bases as the table writes them.
const std::map<std::string, std::string> kKatexDifferences = {
    // KaTeX writes a named operator as one token, with its thin space.
    {"\\operatorname{arg\\,max}_x f(x)", "arg\u2009max"},
    // The editor finds a function name in a row of letters and sets it
    // upright as one word; KaTeX reads four letters.
    {"xsin^2", "n"},
    // KaTeX has no prescripts: it sets scripts on an empty group before a
    // base on that empty group (the meaning test takes them for prescripts
    // of what follows).
    {"{}_a^b xyz", ""},
    {"{}^{14}_{6}C", ""},
    {"\\alpha+{}^{4}_{2}\\mathrm{He}", ""},
    {"{}^{60}_{28}\\mathrm{Ni}", ""},
    // Staggered scripts: KaTeX writes the second pair on an empty row.
    {"T^{\\mu}{}_{\\nu}x^\\nu", "T |  | x"},
};

// The text of a node: its text nodes in order, annotations and the
// invisible operators (function application, times, separator, plus:
// U+2061 to U+2064) and the blanks between elements (MathJax writes its
// MathML indented) left out.
std::string TextOf(const XmlNode& node) {
    if (node.name.empty()) {
        if (node.text.find_first_not_of(" \t\r\n") == std::string::npos) return std::string();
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
    for (const BaseCase& c : kBaseCases) {
        SCOPED_TRACE(c.latex);
        const std::string document = MathMLThroughTheDocument(c.latex);
        const std::string direct = MathMLDirect(c.latex);
        EXPECT_EQ(BasesOf(document), c.bases) << document;
        EXPECT_EQ(BasesOf(direct), c.bases) << direct;
    }
}

namespace {

// What the peer readers make of [reader, text] pairs: the MathML of each,
// by its place in the list.
std::map<size_t, std::string> PeerMathML(const std::string& modules,
                                         const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string json = "[";
    for (size_t i = 0; i < pairs.size(); ++i)
        json += std::string(i ? ",[" : "[") + qntest::JsonString(pairs[i].first) + "," +
                qntest::JsonString(pairs[i].second) + "]";
    json += "]";
    std::string output;
    std::map<size_t, std::string> read;
    EXPECT_TRUE(qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/meaning/peer_mathml.js", modules, json, output))
        << output;
    EXPECT_NE(output.find("done\t" + std::to_string(pairs.size())), std::string::npos) << output;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (line.rfind("done", 0) == 0 || tab == std::string::npos) continue;
        read[std::stoul(line.substr(0, tab))] = line.substr(tab + 1);
    }
    return read;
}

} // namespace

// A check of the table of bases above, not of the program: KaTeX reads each
// formula of the table with its scripts on the bases the table gives, but
// for the named differences, which must still be what KaTeX gives.  The
// program is held to the table by BothWaysFromLatexPutEachScriptOnItsBase.
TEST(ScriptBase, TheTableOfBasesIsKatexsReading) {
    const std::string modules = qnftest::NodeModules();
    QN_NEED_PEERS(PeersInstalled(modules), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh): KaTeX was not asked");
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const BaseCase& c : kBaseCases) pairs.emplace_back("katex", c.latex);
    std::map<size_t, std::string> read = PeerMathML(modules, pairs);
    for (size_t i = 0; i < std::size(kBaseCases); ++i) {
        const BaseCase& c = kBaseCases[i];
        SCOPED_TRACE(c.latex);
        const auto named = kKatexDifferences.find(c.latex);
        const std::string want = named != kKatexDifferences.end() ? named->second : c.bases;
        ASSERT_EQ(read.count(i), 1u);
        EXPECT_EQ(BasesOf(read[i]), want) << read[i];
    }
}

namespace {

// A name given by \operatorname, pasted into a document, is written out as
// one name: the LaTeX, AsciiMath and spoken text of the saved document give
// it whole, and the LaTeX and AsciiMath, read again through the document,
// put every script on the same base.
struct NameCase {
    const char* latex;
    const char* bases;
    const char* exported; // the LaTeX the document exports
    const char* spoken;   // its spoken text
};

const NameCase kNameCases[] = {
    {"\\operatorname{tr}^2 A", "tr", "\\operatorname{tr}^{2}A", "tr squared A"},
    {"\\operatorname{tr} A", "", "\\operatorname{tr}A", "tr A"},
    {"\\operatorname{sinc}^2 x", "sinc", "\\operatorname{sinc}^{2}x", "sinc squared x"},
    {"\\operatorname{Var}_X^2(Y)", "Var", "\\operatorname{Var}_{X}^{2}(Y)",
     "Var sub X super 2, left-parenthesis Y right-parenthesis"},
    {"\\operatorname{rank}A^2", "A", "\\operatorname{rank}{A}^{2}", "rank A squared"},
};

} // namespace

TEST(ScriptBase, OperatorNamesStayOneNameThroughTheDocumentAndBack) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.latex);
        const std::string saved = SavedByTheDocument(QnfOfLatex(Display(c.latex)));
        const std::string latex = LatexOf(saved, 4);
        EXPECT_EQ(latex, c.exported);
        EXPECT_EQ(SpeechOf(saved), c.spoken);
        EXPECT_EQ(BasesOf(MathMLThroughTheDocument(latex.c_str())), c.bases) << latex;
        const std::string ascii = AsciiMathOf(saved);
        const std::string again = MathMLOf(SavedByTheDocument(QnfOfAsciiMath(ascii)));
        EXPECT_EQ(BasesOf(again), c.bases) << ascii << "\n" << again;
    }
}

// KaTeX reads the exported LaTeX, and MathJax the exported AsciiMath, with
// the scripts on the same bases.
TEST(ScriptBase, PeersReadTheExportedOperatorNamesOnTheSameBases) {
    const std::string modules = qnftest::NodeModules();
    QN_NEED_PEERS(PeersInstalled(modules), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh): the peers were not asked");
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const NameCase& c : kNameCases) {
        const std::string saved = SavedByTheDocument(QnfOfLatex(Display(c.latex)));
        pairs.emplace_back("katex", LatexOf(saved, 4));
        pairs.emplace_back("asciimath", AsciiMathOf(saved));
    }
    std::map<size_t, std::string> read = PeerMathML(modules, pairs);
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(pairs[i].first + " " + pairs[i].second);
        ASSERT_EQ(read.count(i), 1u);
        EXPECT_EQ(BasesOf(read[i]), kNameCases[i / 2].bases) << read[i];
    }
}

namespace {

// Scripts whose base is not the unit before them, pasted (LaTeX, or MathML
// when it starts with "<"), saved and loaded as the document does, then
// exported: a braced group or a row of several units is the base as a whole
// (kept in the document as one full-size slot), scripts on an empty group
// between two items are the left scripts of what follows, and an operator's
// name or an upright word stays one word.
struct GroupCase {
    const char* input;
    const char* bases; // the bases of our MathML's scripts, as kBaseCases writes them
    const char* latex; // the LaTeX export (AMS LaTeX)
    const char* ascii; // the AsciiMath export
};

const GroupCase kGroupCases[] = {
    {"{AB}^{-1}", "AB", "{AB}^{-1}", "{: AB :}^( - 1)"},
    {"{AB}^T", "AB", "{AB}^{T}", "{: AB :}^( T )"},
    {"(AB)^T", ")", "(AB{)}^{T}", "( A B )^( T )"},
    {"x{xy}^2+{aa}_2", "xy | aa", "x{xy}^{2}+{aa}_{2}", " x {: xy :}^2 + {: aa :}_2"},
    {"\\mathrm{ab}^2", "ab", "{\\mathrm{ab}}^{2}", "{: \"ab\" :}^2"},
    {"<msup><mrow><mi>A</mi><mi>B</mi></mrow><mi>T</mi></msup>", "AB", "{AB}^{T}", "{: AB :}^( T )"},
    {"<mi>z</mi><mo>=</mo><msup><mrow><mi>x</mi><mo>+</mo><mi>y</mi></mrow><mn>2</mn></msup>", "x+y", "z={x+y}^{2}",
     " z = {: x + y :}^2"},
    {"\\alpha+{}^{4}_{2}\\mathrm{He}", "He", "\\alpha+{}_{2}^{4}{\\mathrm{He}}", " alpha + {::}_2^4{: \"He\" :}"},
    {"\\to{}^{14}_{7}\\mathrm{N}", "N", "\\rightarrow{}_{7}^{14}{\\mathrm{N}}", " -> {::}_7^(14) \"N\" "},
    {"x={}^{a}b", "b", "x={}^{a}{b}", " x = {::}^( a ) b "},
    {"<mi>x</mi><mo>=</mo><msup><mrow/><mi>a</mi></msup><mi>b</mi>", "b", "x={}^{a}{b}", " x = {::}^( a ) b "},
    {"<mi>n</mi><mo>+</mo><msubsup><mrow/><mn>92</mn><mn>235</mn></msubsup><mi mathvariant=\"normal\">U</mi>", "U",
     "n+{}_{92}^{235}{\\mathrm{U}}", " n + {::}_(92)^(235) \"U\" "},
    {"T^{\\mu}{}_{\\nu}x", "T", "{T}^{\\mu}{}_{\\nu}x", " T ^( mu ){::}_( nu ) x "},
    // Scripts on an empty group just after scripts are staggered after them
    // (a tensor's indices), on nothing, not before what follows.
    {"\\Gamma^{\\lambda}{}_{\\mu\\nu}=0", "\xCE\x93", "{\\Gamma}^{\\lambda}{}_{\\mu\\nu}=0",
     " Gamma ^( lambda ){::}_( mu nu ) = 0"},
    {"\\Lambda^{\\mu'}{}_{\\nu}x^{\\nu}", "\xCE\x9B | x", "{\\Lambda}^{\\mu'}{}_{\\nu}{x}^{\\nu}",
     " Lambda ^( mu '){::}_( nu ) x ^( nu )"},
    {"<msup><mi>T</mi><mi>&#x3bc;</mi></msup><msub><mrow/><mi>&#x3bd;</mi></msub><msup><mi>x</mi><mi>&#x3bd;</mi></"
     "msup>",
     "T | x", "{T}^{\\mathit{\\mu}}{}_{\\mathit{\\nu}}{x}^{\\mathit{\\nu}}", " T ^( mu ){::}_( nu ) x ^( nu )"},
    {"\\sum_{i}{}^{n} x", "\xE2\x88\x91 | ", "\\mathop{\\sum}\\nolimits_{i}{{}^{n}}x", "sum_( i ){::}^( n ) x "},
    // After an item at the end of a row they stand on nothing.
    {"a{}_1^2", "", "a{}_{1}^{2}{}", " a {::}_1^2"},
    {"<mi>a</mi><msubsup><mrow/><mn>1</mn><mn>2</mn></msubsup>", "", "a{}_{1}^{2}{}", " a {::}_1^2"},
    // Before a word, the whole word is their base (a nuclide's element).
    {"\\to{}^{234}_{90}\\mathrm{Th}", "Th", "\\rightarrow{}_{90}^{234}{\\mathrm{Th}}",
     " -> {::}_(90)^(234){: \"Th\" :}"},
    {"{}^{60}_{28}\\mathrm{Ni}", "Ni", "{}_{28}^{60}{\\mathrm{Ni}}", "{::}_(28)^(60){: \"Ni\" :}"},
    {"{}_nC_k", "C", "{}_{n}{C}_{k}", "{::}_( n ) C _( k )"},
    {"\\operatorname{arg\\,max}_x f(x)", "argmax", "\\operatorname{arg\\,max}_{x}f(x)",
     "{: \"arg\" max :}_( x ) f ( x )"},
    {"\\mathrm{cost}+\\mathrm{sinc}(x)", "", "\\mathrm{cost}+\\mathrm{sinc}(x)", " \"cost\" + \"sinc\" ( x )"},
};

std::string PastedAndSaved(const std::string& input) {
    return SavedByTheDocument(input[0] == '<' ? QnfOfMathML(Math(input)) : QnfOfLatex(Display(input.c_str())));
}

} // namespace

TEST(ScriptBase, GroupsAndEmptyBasesKeepTheirScriptsThroughTheDocumentAndBack) {
    for (const GroupCase& c : kGroupCases) {
        SCOPED_TRACE(c.input);
        const std::string saved = PastedAndSaved(c.input);
        const std::string mathml = MathMLOf(saved);
        EXPECT_EQ(BasesOf(mathml), c.bases) << mathml;
        const std::string latex = LatexOf(saved, 4);
        const std::string ascii = AsciiMathOf(saved);
        EXPECT_EQ(latex, c.latex);
        EXPECT_EQ(ascii, c.ascii);
        // Every export, read again by our reader of its format and taken
        // through the document, means the same: each script on the same
        // base, by structure.
        const std::string again[] = {QnfOfMathML(mathml), QnfOfLatex(Display(latex.c_str())), QnfOfAsciiMath(ascii)};
        for (const std::string& qnf : again) {
            const std::string back = MathMLOf(SavedByTheDocument(qnf));
            EXPECT_EQ(MeaningForm(back), MeaningForm(mathml)) << back;
        }
    }
}

// KaTeX reads the exported LaTeX, and MathJax the exported AsciiMath, with
// the meaning KaTeX reads in the pasted LaTeX (pasted MathML: its own).
TEST(ScriptBase, PeersReadTheGroupsAndEmptyBasesAsPasted) {
    const std::string modules = qnftest::NodeModules();
    QN_NEED_PEERS(PeersInstalled(modules), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh): the peers were not asked");
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const GroupCase& c : kGroupCases) {
        const std::string saved = PastedAndSaved(c.input);
        pairs.emplace_back("katex", c.input[0] == '<' ? std::string("x") : std::string(c.input));
        pairs.emplace_back("katex", LatexOf(saved, 4));
        pairs.emplace_back("asciimath", AsciiMathOf(saved));
    }
    std::map<size_t, std::string> read = PeerMathML(modules, pairs);
    for (size_t i = 0; i < std::size(kGroupCases); ++i) {
        const GroupCase& c = kGroupCases[i];
        SCOPED_TRACE(c.input);
        const std::string want = c.input[0] == '<' ? Math(c.input) : read[3 * i];
        const std::string wanted = MeaningForm(want);
        ASSERT_EQ(wanted.rfind('!', 0), std::string::npos) << want;
        EXPECT_EQ(MeaningForm(read[3 * i + 1]), wanted) << pairs[3 * i + 1].second << "\n" << read[3 * i + 1];
        EXPECT_EQ(MeaningForm(read[3 * i + 2]), wanted) << pairs[3 * i + 2].second << "\n" << read[3 * i + 2];
    }
}

// Classes of formulas whose exports once meant something else to their
// readers, judged by structure on the editor's own path: each formula is
// pasted (LaTeX) or typed (QNF content), saved and loaded as a document is,
// then written as MathML, LaTeX and AsciiMath.  The LaTeX export is read by
// KaTeX and the AsciiMath export by MathJax where they are installed (as the
// pasted LaTeX is, for the meaning wanted), and every export by our own
// readers.
//
// - A function name followed by a script or a fraction applies to the whole
//   of it in AsciiMath too (MathJax reads "sin x^2" as (sin x)^2), and the
//   names whose last letter is a function to MathJax (deg, lg, arg) stay
//   one name.
// - A text run is text in every format, whatever it begins with.
// - Letters set as variables are no function name in any export, nor after
//   the document is saved and opened again ("cost" in a subscript is not
//   cos and t); a function name stays one, apart from a letter beside it.
// - A fraction of two bars has one reading in MathML, LaTeX and AsciiMath.
// - Long division in AsciiMath has no bar that reads as an accent, and the
//   diagonal fraction's LaTeX is read by a reader of LaTeX math.
#include "tests/meaning/MathMLForms.h"
#include "tests/meaning/MeaningUtil.h"
#include "tests/meaning/PeerReaders.h"

#include "model/CEqn.h"
#include "tests/TestPaths.h"
#include "tests/TestProcess.h"
#include "tools/render/Gallery.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

using namespace meaning;

namespace writer_classes {

// The formula of a LaTeX export, without the lines of "$" around it.
std::string Formula(std::string latex) {
    while (!latex.empty() && (latex.back() == '\n' || latex.back() == '$')) latex.pop_back();
    size_t from = 0;
    while (from < latex.size() && (latex[from] == '$' || latex[from] == '\n')) ++from;
    return latex.substr(from);
}

struct Exported {
    std::string source; // the pasted LaTeX, "" for typed content
    std::string saved;  // what the document saves
    std::string mathml, latex, ascii, speech;
    std::string warnings[3]; // of the MathML, LaTeX and AsciiMath export
};

// The formula pasted as LaTeX, or typed (QNF content beginning "\\B{"), on
// the editor's path.
Exported OnEditorPath(const std::string& input) {
    Exported x;
    const bool typed = input.rfind("\\B{", 0) == 0;
    if (!typed) x.source = input;
    x.saved = SavedAsDocument(typed ? qnftest::Doc(input) : QnfOfLatex("\\[" + input + "\\]"));
    Warnings();
    x.mathml = MathMLOf(x.saved);
    x.warnings[0] = Warnings();
    x.latex = Formula(LatexOf(x.saved, 1));
    x.warnings[1] = Warnings();
    x.ascii = AsciiMathOf(x.saved);
    x.warnings[2] = Warnings();
    x.speech = SpeechOf(x.saved);
    return x;
}

// Our MathML of what our readers read from an export, through the document.
std::string OursOfLatex(const std::string& latex) {
    const std::string qnf = QnfOfLatex("\\[" + latex + "\\]");
    if (qnf.rfind("ERR", 0) == 0 || qnf.rfind("BLOCK", 0) == 0) return "<merror>" + qnf + "</merror>";
    return MathMLOf(SavedAsDocument(qnf));
}
std::string OursOfAsciiMath(const std::string& text) {
    const std::string qnf = QnfOfAsciiMath(text);
    if (qnf.rfind("ERR", 0) == 0) return "<merror>" + qnf + "</merror>";
    return MathMLOf(SavedAsDocument(qnf));
}

// What the peer readers make of texts: "katex" for LaTeX, "asciimath" for
// AsciiMath; empty when they are not installed.  A refused text is an merror.
class Peers {
public:
    Peers() : installed_(PeersInstalled(qnftest::NodeModules())) {}
    bool Installed() const { return installed_; }
    // Adds a job and gives its number.
    size_t Add(const char* reader, const std::string& text) {
        jobs_.emplace_back(reader, text);
        return jobs_.size() - 1;
    }
    // Runs every job added; false (with the output) when node failed.
    bool Run(std::string& output) {
        std::string json = "[";
        for (size_t i = 0; i < jobs_.size(); ++i)
            json += (i ? ",[" : "[") + qntest::JsonString(jobs_[i].first) + "," + qntest::JsonString(jobs_[i].second) +
                    "]";
        json += "]";
        if (!qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/meaning/peer_mathml.js", qnftest::NodeModules(),
                                   json, output))
            return false;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t tab = line.find('\t');
            if (tab == std::string::npos || line.rfind("done", 0) == 0) continue;
            std::string mathml = line.substr(tab + 1);
            if (mathml.rfind("!\t", 0) == 0) mathml = "<merror>refused</merror>";
            read_[std::stoul(line.substr(0, tab))] = mathml;
        }
        return read_.size() == jobs_.size();
    }
    const std::string& Read(size_t job) { return read_[job]; }

private:
    bool installed_;
    std::vector<std::pair<const char*, std::string>> jobs_;
    std::map<size_t, std::string> read_;
};

// The tokens of a MathML text with their element, in order.
void Tokens(const XmlNode& n, std::vector<std::pair<std::string, std::string>>& out) {
    if (n.name.empty()) return;
    if (n.name == "mi" || n.name == "mo" || n.name == "mn" || n.name == "mtext") {
        bool elements = false;
        for (const XmlNode& c : n.children) elements = elements || !c.name.empty();
        if (!elements) {
            std::string text;
            for (const XmlNode& c : n.children) text += c.text;
            out.emplace_back(n.name, text);
            return;
        }
    }
    if (n.name == "annotation" || n.name == "annotation-xml") return;
    for (const XmlNode& c : n.children) Tokens(c, out);
}
std::vector<std::pair<std::string, std::string>> Tokens(const std::string& mathml) {
    std::vector<std::pair<std::string, std::string>> out;
    XmlNode root;
    if (ParseXml(mathml, root)) Tokens(root, out);
    return out;
}

// The text of every mtext, its blanks (of any kind) left out.
std::string TextOfTexts(const std::string& mathml) {
    std::string out;
    for (const auto& [name, text] : Tokens(mathml)) {
        if (name != "mtext") continue;
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == ' ') continue;
            if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
                ++i;
                continue;
            }
            // The spaces of U+2000 to U+200B (KaTeX's control spaces).
            if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                static_cast<unsigned char>(text[i + 2]) <= 0x8B) {
                i += 2;
                continue;
            }
            out += text[i];
        }
    }
    return out;
}

// The words of several letters that a MathML text sets as one token (a
// function's name, an operator name, a quoted name), in order, "|" between.
std::string Words(const std::string& mathml) {
    std::string out;
    for (const auto& [name, text] : Tokens(mathml)) {
        if (text.size() < 2) continue;
        bool letters = true;
        for (const char c : text) letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        if (letters) out += (out.empty() ? "" : "|") + text;
    }
    return out;
}

class WriterClasses : public ::testing::Test {
protected:
    void SetUp() override { CEqn::Initial_SymbolTbl_Hash(); }
};


// Every function name that AsciiMath readers apply to what follows, before a
// power, an index, a fraction and a scripted Greek letter; and the names
// whose last letter MathJax takes for the function g.  MathJax reads the
// AsciiMath export as KaTeX reads the pasted LaTeX; our reader reads it back
// to our MathML.
TEST_F(WriterClasses, AFunctionNameTakesItsWholeArgumentInAsciiMath) {
    static const char* const kApplied[] = {"\\sin",    "\\cos",    "\\tan",    "\\sec",  "\\csc",  "\\cot",
                                           "\\sinh",   "\\cosh",   "\\tanh",   "\\coth", "\\arcsin", "\\arccos",
                                           "\\arctan", "\\exp",    "\\ln",     "\\log",  "\\det",  "\\gcd"};
    static const char* const kArguments[] = {"x^2", "x_i", "\\frac{a}{b}", "\\theta_0"};
    std::vector<std::string> formulas;
    for (const char* name : kApplied)
        for (const char* argument : kArguments) formulas.push_back(std::string(name) + " " + argument);
    for (const char* formula : {"\\deg\\frac{a}{b}", "\\lg\\frac{a}{b}", "\\arg\\frac{z}{w}", "\\deg x^2", "\\lg(x)",
                                "\\log_{10}\\frac{P_{signal}}{P_{noise}}", "\\sin^2 x^2", "\\cos\\frac{\\pi}{2}+1"})
        formulas.push_back(formula);

    Peers peers;
    std::vector<std::pair<size_t, size_t>> jobs; // the pasted LaTeX, the AsciiMath export
    std::vector<Exported> exported;
    for (const std::string& formula : formulas) {
        exported.push_back(OnEditorPath(formula));
        const Exported& x = exported.back();
        ASSERT_FALSE(x.saved.empty()) << formula;
        EXPECT_EQ(MeaningForm(OursOfAsciiMath(x.ascii)), MeaningForm(x.mathml)) << formula << "\n  " << x.ascii;
        {
            const size_t first = peers.Add("katex", formula);
            jobs.emplace_back(first, peers.Add("asciimath", x.ascii));
        }
    }
    QN_NEED_PEERS(peers.Installed(), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh)");
    std::string output;
    ASSERT_TRUE(peers.Run(output)) << output;
    int different = 0;
    for (size_t i = 0; i < formulas.size(); ++i) {
        const std::string want = MeaningForm(peers.Read(jobs[i].first));
        const std::string got = MeaningForm(peers.Read(jobs[i].second));
        different += want != got;
        EXPECT_EQ(got, want) << formulas[i] << "\n  AsciiMath " << exported[i].ascii;
    }
    std::printf("function names and their arguments, AsciiMath read by MathJax: %d of %zu differ\n", different,
                formulas.size());
}

// A text run is text in every export whatever its first character: a
// bracket, a digit, a sign, a blank.  Each export, read by our readers and by
// KaTeX and MathJax, holds the text as text.
TEST_F(WriterClasses, ATextRunIsTextWhateverItBeginsWith) {
    const struct {
        const char* latex;
        const char* text; // the text, without its blanks
    } cases[] = {
        {"x\\ \\text{(see below)}", "(seebelow)"}, {"\\text{[note]}", "[note]"},
        {"\\text{1st case}", "1stcase"},          {"y_{\\text{2nd order}}", "2ndorder"},
        {"n\\text{-th term}", "-thterm"},         {"x\\text{ (see)}", "(see)"},
        {"\\text{2nd, 3rd}", "2nd,3rd"},          {"\\text{a—b}", "a—b"},
    };
    Peers peers;
    std::vector<std::pair<size_t, size_t>> jobs;
    std::vector<Exported> exported;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latex);
        exported.push_back(OnEditorPath(c.latex));
        const Exported& x = exported.back();
        EXPECT_EQ(TextOfTexts(x.mathml), c.text) << x.mathml;
        EXPECT_EQ(TextOfTexts(OursOfLatex(x.latex)), c.text) << x.latex;
        EXPECT_EQ(TextOfTexts(OursOfAsciiMath(x.ascii)), c.text) << x.ascii;
        {
            const size_t first = peers.Add("katex", x.latex);
            jobs.emplace_back(first, peers.Add("asciimath", x.ascii));
        }
    }
    QN_NEED_PEERS(peers.Installed(), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh)");
    std::string output;
    ASSERT_TRUE(peers.Run(output)) << output;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].latex);
        EXPECT_EQ(TextOfTexts(peers.Read(jobs[i].first)), cases[i].text) << exported[i].latex;
        EXPECT_EQ(TextOfTexts(peers.Read(jobs[i].second)), cases[i].text) << exported[i].ascii;
    }
}

// Letters set as variables are no function's name in any export, nor once
// the saved document is opened and saved again: only what is set in the
// function style, or read as a function, is one.  The names each export
// holds as one token are those of KaTeX's reading of the pasted LaTeX.
TEST_F(WriterClasses, VariableLettersAreNoFunctionName) {
    const struct {
        const char* latex;
        const char* words;   // the names set as one token
        const char* spoken;  // a part of the spoken text
    } cases[] = {
        {"x_{cost}", "", "c o s t"},
        {"t_{exposure}", "", "e x p o s u r e"},
        {"x_{max}", "", "m a x"},
        {"P_{signal}+C_{ost}", "", "s i g n a l"},
        {"c_{\\sin x}", "sin", "sine"},
        {"\\max_x f", "max", "maximum"},
        {"\\operatorname{cost}(x)", "cost", "cost"},
        {"\\mathrm{\\ell \\sup \\mathrm{d}}", "sup", "sup d"},
    };
    // The same in display style (the LaTeX export then sets a size KaTeX
    // does not read): the name and the letter stay apart in our MathML.
    EXPECT_EQ(Words(OnEditorPath("\\mathrm{\\displaystyle \\ell \\sup \\mathrm{d}}").mathml), "sup");
    Peers peers;
    std::vector<std::pair<size_t, size_t>> jobs;
    std::vector<Exported> exported;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latex);
        exported.push_back(OnEditorPath(c.latex));
        const Exported& x = exported.back();
        EXPECT_EQ(Words(x.mathml), c.words) << x.mathml;
        EXPECT_EQ(Words(OursOfLatex(x.latex)), c.words) << x.latex;
        EXPECT_NE(x.speech.find(c.spoken), std::string::npos) << x.speech;
        // Opened and saved again, the document says the same.
        const std::string again = SavedAsDocument(x.saved);
        const auto bare = [](std::string content) {
            for (size_t at = content.find("[,,,,,,,,,]"); at != std::string::npos; at = content.find("[,,,,,,,,,]"))
                content.erase(at, 11);
            return content;
        };
        EXPECT_EQ(bare(Content(again)), bare(Content(x.saved)));
        EXPECT_EQ(Words(MathMLOf(again)), c.words);
        {
            const size_t first = peers.Add("katex", x.latex);
            jobs.emplace_back(first, peers.Add("asciimath", x.ascii));
        }
        peers.Add("katex", c.latex);
    }
    QN_NEED_PEERS(peers.Installed(), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh)");
    std::string output;
    ASSERT_TRUE(peers.Run(output)) << output;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].latex);
        EXPECT_EQ(Words(peers.Read(jobs[i].second + 1)), cases[i].words) << "KaTeX's reading of the pasted LaTeX";
        EXPECT_EQ(Words(peers.Read(jobs[i].first)), cases[i].words) << exported[i].latex;
        EXPECT_EQ(Words(peers.Read(jobs[i].second)), cases[i].words) << exported[i].ascii;
    }
}

// A fraction of two (three) bars is the sign = (≡) with the numerator over
// it and the denominator under it in MathML, LaTeX and AsciiMath alike, each
// with its warning.
TEST_F(WriterClasses, AFractionOfTwoBarsHasOneReadingInEveryFormat) {
    const struct {
        const char* typed;
        const char* means;
    } cases[] = {
        {"\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(25)}}", "<munderover><mo>=</mo><mi>b</mi><mi>a</mi></munderover>"},
        {"\\B{\\C(x)\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(58)}\\C(y)}",
         "<mi>x</mi><munderover><mo>&#x2261;</mo><mn>2</mn><mn>1</mn></munderover><mi>y</mi>"},
        {"\\B{\\T(7){\\B{\\C(n)}\\B{\\C(m)}\\V(25)}}", "<munderover><mo>=</mo><mi>n</mi><mi>m</mi></munderover>"},
    };
    Peers peers;
    std::vector<std::pair<size_t, size_t>> jobs;
    std::vector<Exported> exported;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        exported.push_back(OnEditorPath(c.typed));
        const Exported& x = exported.back();
        const std::string want = MeaningForm(Math(c.means));
        EXPECT_EQ(MeaningForm(x.mathml), want) << x.mathml;
        EXPECT_EQ(MeaningForm(OursOfLatex(x.latex)), want) << x.latex;
        EXPECT_EQ(MeaningForm(OursOfAsciiMath(x.ascii)), want) << x.ascii;
        for (const std::string& w : x.warnings)
            EXPECT_NE(w.find("Written as the sign with the parts over and under it"), std::string::npos) << w;
        {
            const size_t first = peers.Add("katex", x.latex);
            jobs.emplace_back(first, peers.Add("asciimath", x.ascii));
        }
    }
    QN_NEED_PEERS(peers.Installed(), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh)");
    std::string output;
    ASSERT_TRUE(peers.Run(output)) << output;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].typed);
        const std::string want = MeaningForm(Math(cases[i].means));
        EXPECT_EQ(MeaningForm(peers.Read(jobs[i].first)), want) << exported[i].latex;
        EXPECT_EQ(MeaningForm(peers.Read(jobs[i].second)), want) << exported[i].ascii;
    }
}

// Long division, which AsciiMath has no form for, is written as its parts:
// no bar over or under the dividend that a reader takes for an accent.  The
// diagonal fractions are written in LaTeX that a reader of LaTeX math reads
// (KaTeX, and ours) as the numerator, a solidus and the denominator.
TEST_F(WriterClasses, DivisionAndDiagonalFractionsAreWrittenAsReadersReadThem) {
    std::map<std::string, std::string> samples;
    for (const qnrender::Sample& s : qnrender::template_samples()) samples[s.name] = s.qnf;
    Peers peers;
    std::vector<std::pair<std::string, size_t>> divisions, diagonals;
    for (const char* name : {"template_13", "template_14", "template_54", "template_55", "template_60"}) {
        ASSERT_TRUE(samples.count(name)) << name;
        const std::string ascii = AsciiMathOf(SavedAsDocument(samples[name]));
        EXPECT_NE(Warnings().find("long division"), std::string::npos) << name;
        for (const char* accent : {"\xC2\xAF", "_", "\xCC\xB2", "\xE2\x80\xBE"})
            EXPECT_EQ(MeaningForm(OursOfAsciiMath(ascii)).find(accent), std::string::npos) << name << " " << ascii;
        divisions.emplace_back(ascii, peers.Add("asciimath", ascii));
    }
    for (const char* name : {"template_08", "template_09"}) {
        ASSERT_TRUE(samples.count(name)) << name;
        const std::string saved = SavedAsDocument(samples[name]);
        const std::string latex = Formula(LatexOf(saved, 1));
        EXPECT_EQ(MeaningForm(OursOfLatex(latex)), MeaningForm(MathMLOf(saved))) << name << " " << latex;
        diagonals.emplace_back(name, peers.Add("katex", latex));
        diagonals.emplace_back(MathMLOf(saved), 0);
    }
    QN_NEED_PEERS(peers.Installed(), "node or a peer reader (katex, temml, mathjax-full) is not installed (tools/deps.sh)");
    std::string output;
    ASSERT_TRUE(peers.Run(output)) << output;
    for (const auto& [ascii, job] : divisions) {
        const std::string read = MeaningForm(peers.Read(job));
        for (const char* accent : {"\xC2\xAF", "_", "\xCC\xB2", "\xE2\x80\xBE"})
            EXPECT_EQ(read.find(accent), std::string::npos) << ascii << "\n  " << read;
    }
    for (size_t i = 0; i < diagonals.size(); i += 2)
        EXPECT_EQ(MeaningForm(peers.Read(diagonals[i].second)), MeaningForm(diagonals[i + 1].first))
            << diagonals[i].first;
}

} // namespace writer_classes

// What each text export writes means what the equation shows, judged by
// structure: the equation goes the editor's way (LaTeX pasted or keys
// typed, then the document written out as Copy As takes it), is exported,
// and the text is read again by a reader that is not ours (MathJax's
// AsciiMath input, KaTeX for LaTeX) and by our own AsciiMath reader.  Each
// reading, brought to one normal form (tests/export_coverage/
// meaning_forms.js: the base of every script, the parts of every fraction,
// the fences and the tokens in order, nothing of how they are dressed), is
// the normal form of our own MathML of the equation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlSingleton.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "editor/CEqEdit.h"
#include "tests/TestPaths.h"
#include "tests/TestProcess.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"
#include "tools/readback/ReadBack.h"

namespace {

// Where a case's equation comes from.
enum class From { Latex, Typed };

struct MeaningCase {
    const char* name;
    From from;
    const char* source;
    // What MathJax reads in our AsciiMath, where its reading spells a token
    // otherwise than our MathML ("" : our MathML's normal form).
    const char* mathJax;
    // What KaTeX reads in our formula-alone LaTeX, likewise.
    const char* katex;
};

// The document Copy As gives after the source went into an editor.
std::string EditorDocument(From from, const std::string& source) {
    std::unique_ptr<CEqEdit> e;
    if (from == From::Typed) {
        e = et::editor("");
        et::type(*e, source);
    } else {
        std::string qnf, tex;
        bool block = false;
        if (!ImportFromLatex(source, qnf, readback::ImportParam(), block, tex) || block) return {};
        e = et::editor(qnf);
    }
    e->ed_select_all();
    HString text;
    if (!e->ed_block_to_export(text)) return {};
    return std::string(text.c_str(), size_t(text.length()));
}

std::string WriterWarnings() { return CMlSingleton<CMlWarning>::GetInstance()->OutputToString(); }

std::string MathMLOf(const std::string& doc) {
    std::string out;
    return ExportToMathML(doc, out, qnftest::MathMLParam(), "", "", "") ? out : "FAILED";
}

std::string AsciiMathOf(const std::string& doc) {
    st_export_param_asciimath p;
    p.iDelimiter = 0;
    std::string out;
    return ExportToAsciiMath(doc, out, p) ? out : "FAILED";
}

std::string WolframAlphaOf(const std::string& doc) {
    st_export_param_asciimath p;
    p.iDelimiter = 0;
    std::string out;
    return ExportToWolframAlpha(doc, out, p) ? out : "FAILED";
}

// The formula alone (dialect 4), under factory settings.
std::string LatexOf(const std::string& doc, int16_t dialect) {
    st_export_param_ltx p = qnftest::LatexParam(dialect);
    p.ulPackages = dialect == 2 ? 0 : kLatexColorPackage;
    std::string out;
    if (!ExportToLatex(doc, out, p, "", "", "")) return "FAILED";
    while (!out.empty() && out.back() == '\n') out.pop_back();
    if (dialect == 1 && out.size() > 4) out = out.substr(2, out.size() - 4); // "$\n" ... "\n$"
    return out;
}

// Our own AsciiMath reader: the text back into an equation, and its MathML.
std::string OurReadingOfAsciiMath(const std::string& text) {
    std::string qnf;
    if (!ImportFromAsciiMath(text, qnf, readback::ImportParam())) return "REFUSED";
    return MathMLOf(qnf);
}

// Normal forms of [kind, text] pairs, in order; empty when node or its
// modules are missing.
std::vector<std::string> NormalForms(const std::vector<std::pair<std::string, std::string>>& pairs,
                                     std::string& failure) {
    std::string json = "[";
    for (size_t i = 0; i < pairs.size(); ++i)
        json += std::string(i ? "," : "") + "[" + qntest::JsonString(pairs[i].first) + "," +
                qntest::JsonString(pairs[i].second) + "]";
    json += "]";
    std::string output;
    if (!qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/export_coverage/meaning_forms.js",
                               qnftest::NodeModules(), json, output)) {
        failure = output;
        return {};
    }
    std::vector<std::string> forms(pairs.size(), "MISSING");
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.rfind("done", 0) == 0) continue;
        const size_t index = std::stoul(line.substr(0, tab));
        if (index < forms.size()) forms[index] = line.substr(tab + 1);
    }
    if (output.find("done\n") == std::string::npos) failure = output;
    return forms;
}

bool ReadersInstalled() {
    const std::string modules = qnftest::NodeModules();
    return ::access((modules + "/katex/package.json").c_str(), R_OK) == 0 &&
           ::access((modules + "/mathjax-full/package.json").c_str(), R_OK) == 0 &&
           ::access((modules + "/@xmldom/xmldom/package.json").c_str(), R_OK) == 0;
}

} // namespace

// A bracket over or under a+b with its label n, written as a brace.
constexpr const char* kOverBrace = "mover(mover(t:a t:+ t:b t:\u23DE) t:n)";
constexpr const char* kUnderBrace = "munder(munder(t:a t:+ t:b t:\u23DF) t:n)";

TEST(WriterMeaning, AsciiMathAndLatexReadBackAsTheEquation) {
    CMlInstallAllReaders();
    if (!ReadersInstalled()) GTEST_SKIP() << "katex, mathjax-full or @xmldom/xmldom is not installed (tools/deps.sh)";
    const MeaningCase cases[] = {
        // Neighbours that AsciiMath would join.
        {"integrand after a limit", From::Latex, "\\int_0^1 2x\\,dx", "", ""},
        {"two fractions", From::Latex, "\\frac12\\frac34", "", ""},
        {"a mixed number", From::Latex, "2\\frac12", "", ""},
        {"a typed colon before a bar", From::Typed, "a:|b|", "", ""},
        // Fences.
        {"bars", From::Latex, "\\lvert x\\rvert+1", "", ""},
        {"a norm", From::Latex, "\\|u+v\\|\\le\\|u\\|+\\|v\\|", "", ""},
        // LaTeX has no stroke through a letter of its own: a slash set over it.
        {"a slash through", From::Latex, "\\not x", "", "mtext:/ t:x"},
        // A double integral's region.
        {"double integral", From::Latex, "\\iint_D f\\,dA", "", ""},
        {"triple integral", From::Latex, "\\iiint_V f\\,dV", "", ""},
        // A table whose cells hold commas.
        {"cases", From::Latex, "f(x)=\\begin{cases}x,&x\\ge0\\\\-x,&x<0\\end{cases}", "", ""},
        // A label beyond a horizontal brace or bracket.
        {"labelled over brace", From::Latex, "\\overbrace{a+b}^{n}", "", ""},
        // (A bracket is written as the brace of its side, with a warning.)
        {"labelled over bracket", From::Latex, "\\overbracket{a+b}^{n}", kOverBrace, kOverBrace},
        {"labelled under bracket", From::Latex, "\\underbracket{a+b}_{n}", kUnderBrace, kUnderBrace},
        // A stretchy accent in the formula alone.
        {"over left-right arrow", From::Latex, "\\overleftrightarrow{AB}", "", ""},
        // A fraction as a script's base.
        {"a fraction squared", From::Latex, "\\frac{1}{2}^{2}", "", ""},
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> texts;
    for (const MeaningCase& c : cases) {
        const std::string doc = EditorDocument(c.from, c.source);
        ASSERT_FALSE(doc.empty()) << c.name;
        const std::string ascii = AsciiMathOf(doc);
        const std::string latex = LatexOf(doc, 4);
        texts.push_back("AsciiMath " + ascii + "\n  LaTeX " + latex);
        pairs.push_back({"mathml", MathMLOf(doc)});
        pairs.push_back({"asciimath", ascii});
        pairs.push_back({"mathml", OurReadingOfAsciiMath(ascii)});
        pairs.push_back({"latex", latex});
    }
    std::string failure;
    const std::vector<std::string> forms = NormalForms(pairs, failure);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(forms.size(), pairs.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const MeaningCase& c = cases[i];
        const std::string& ours = forms[4 * i];
        SCOPED_TRACE(std::string(c.name) + "\n  " + texts[i] + "\n  ours " + ours);
        EXPECT_EQ(forms[4 * i + 1], *c.mathJax ? c.mathJax : ours) << "MathJax";
        EXPECT_EQ(forms[4 * i + 2], *c.mathJax ? c.mathJax : ours) << "our AsciiMath reader";
        EXPECT_EQ(forms[4 * i + 3], *c.katex ? c.katex : ours) << "KaTeX";
    }
}

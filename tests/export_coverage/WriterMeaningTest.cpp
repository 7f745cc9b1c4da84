// What each text export writes means what the equation shows, judged by
// structure: the equation goes the editor's way (LaTeX pasted or keys
// typed, then the document written out as Copy As takes it), is exported,
// and the text is read again by our own AsciiMath reader and, where they are
// installed, by readers that are not ours (MathJax's AsciiMath input, KaTeX
// for LaTeX).  Each reading, brought to one normal form (ours: the meaning
// form of tests/meaning/MathMLForms.h; the peers': tests/export_coverage/
// meaning_forms.js; both keep the base of every script, the parts of every
// fraction, the fences and the tokens in order, nothing of how they are
// dressed), is the normal form of our own MathML of the equation.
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
#include "tests/meaning/MathMLForms.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"
#include "tools/readback/ReadBack.h"

namespace {

// Where a case's equation comes from: LaTeX pasted, keys typed, or a
// document's content opened.
enum class From { Latex, Typed, Qnf };

struct MeaningCase {
    const char* name;
    From from;
    const char* source;
    // What MathJax reads in our AsciiMath, where its reading spells a token
    // otherwise than our MathML ("" : our MathML's normal form).
    const char* mathJax;
    // What KaTeX reads in our formula-alone LaTeX, likewise.
    const char* katex;
    // LaTeX of the equation our AsciiMath means where the writer set down
    // another shape than the equation's, said in a warning ("" : the
    // equation itself).
    const char* asciiMeans = "";
};

// The document Copy As gives after the source went into an editor.
std::string EditorDocument(From from, const std::string& source) {
    std::unique_ptr<CEqEdit> e;
    if (from == From::Typed) {
        e = et::editor("");
        et::type(*e, source);
    } else if (from == From::Qnf) {
        e = et::editor(source);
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
    if (!qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/export_coverage/meaning_forms.js", qnftest::NodeModules(),
                               json, output)) {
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
    const MeaningCase cases[] = {
        // Neighbours that AsciiMath would join.
        {"integrand after a limit", From::Latex, "\\int_0^1 2x\\,dx", "", ""},
        {"two fractions", From::Latex, "\\frac12\\frac34", "", ""},
        {"a mixed number", From::Latex, "2\\frac12", "", ""},
        {"a typed colon before a bar", From::Typed, "a:|b|", "", ""},
        // Fences.
        {"bars", From::Latex, "\\lvert x\\rvert+1", "", ""},
        {"a norm", From::Latex, "\\|u+v\\|\\le\\|u\\|+\\|v\\|", "", ""},
        // The stroke is the cancel package's, which KaTeX reads as the stroke.
        {"a slash through", From::Latex, "\\not x", "", ""},
        // A double integral's region.
        {"double integral", From::Latex, "\\iint_D f\\,dA", "", ""},
        {"triple integral", From::Latex, "\\iiint_V f\\,dV", "", ""},
        // A table whose cells hold commas.
        {"cases", From::Latex, "f(x)=\\begin{cases}x,&x\\ge0\\\\-x,&x<0\\end{cases}", "", ""},
        // A label beyond a horizontal brace or bracket.
        {"labelled over brace", From::Latex, "\\overbrace{a+b}^{n}", "", ""},
        // (A bracket is written as the brace of its side, with a warning.)
        {"labelled over bracket", From::Latex, "\\overbracket{a+b}^{n}", kOverBrace, kOverBrace,
         "\\overbrace{a+b}^{n}"},
        {"labelled under bracket", From::Latex, "\\underbracket{a+b}_{n}", kUnderBrace, kUnderBrace,
         "\\underbrace{a+b}_{n}"},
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
        // Our own reader needs no other program: its reading is judged
        // whether or not the peers are installed.
        const std::string meant = *c.asciiMeans ? EditorDocument(From::Latex, c.asciiMeans) : doc;
        ASSERT_FALSE(meant.empty()) << c.asciiMeans;
        const std::string want = meaning::MeaningForm(MathMLOf(meant));
        ASSERT_EQ(want.rfind('!', 0), std::string::npos) << c.name << ": " << want;
        EXPECT_EQ(meaning::MeaningForm(OurReadingOfAsciiMath(ascii)), want)
            << "our AsciiMath reader: " << c.name << "\n  " << texts.back();
        pairs.push_back({"mathml", MathMLOf(doc)});
        pairs.push_back({"asciimath", ascii});
        pairs.push_back({"latex", latex});
    }
    if (!ReadersInstalled())
        GTEST_SKIP() << "katex, mathjax-full or @xmldom/xmldom is not installed (tools/deps.sh): "
                        "only our own AsciiMath reader read the texts back";
    std::string failure;
    const std::vector<std::string> forms = NormalForms(pairs, failure);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(forms.size(), pairs.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const MeaningCase& c = cases[i];
        const std::string& ours = forms[3 * i];
        SCOPED_TRACE(std::string(c.name) + "\n  " + texts[i] + "\n  ours " + ours);
        EXPECT_EQ(forms[3 * i + 1], *c.mathJax ? c.mathJax : ours) << "MathJax";
        EXPECT_EQ(forms[3 * i + 2], *c.katex ? c.katex : ours) << "KaTeX";
    }
}

namespace {

enum class Target { BareLatex, AmsLatex, AsciiMath, WolframAlpha, Speech, MathML };

std::string Export(const std::string& doc, Target format) {
    switch (format) {
    case Target::BareLatex: return LatexOf(doc, 4);
    case Target::AmsLatex: return LatexOf(doc, 1);
    case Target::AsciiMath: return AsciiMathOf(doc);
    case Target::WolframAlpha: return WolframAlphaOf(doc);
    case Target::Speech: {
        std::string out;
        return ExportToMathSpeech(doc, out, {}) ? out : "FAILED";
    }
    case Target::MathML: return MathMLOf(doc);
    }
    return {};
}

const char* FormatName(Target format) {
    static const char* const names[] = {"bare LaTeX", "AMS LaTeX", "AsciiMath", "WolframAlpha", "speech", "MathML"};
    return names[static_cast<int>(format)];
}

} // namespace

// What the equation shows that a format writes otherwise is said, and what
// it does not show (a phantom) is not written as if it did.
TEST(WriterMeaning, ShapesAndPhantomsAsTheEquationShowsThem) {
    CMlInstallAllReaders();
    constexpr const char* kTortoise = "\\B{\\T(0,3){\\B{\\C(x)}\\V(39)\\V(40)}}";
    constexpr const char* kTortoiseWarning = "Written as the nearest bracket the format has : tortoise shell bracket\n";
    constexpr const char* kBracketWarning =
        "Written as a brace, the nearest shape the format has : horizontal over bracket\n";
    const struct {
        From from;
        const char* source;
        Target format;
        const char* holds;   // the text holds it ("" : nothing asked)
        const char* lacks;   // the text does not hold it ("" : nothing asked)
        const char* warning; // among the warnings ("" : no warning at all)
    } cases[] = {
        // A phantom inside a template is an mphantom, not text in white.
        {From::Latex, "\\left(\\vphantom{\\int_t} z\\right)", Target::MathML, "<mphantom><mrow><msub><mo>&#x222b;</mo>",
         "mathcolor=\"#ffffff\"", ""},
        {From::Latex, "x\\phantom{+y}=z", Target::MathML, "<mphantom>", "mathcolor", ""},
        // WolframAlpha has no phantom: left out, said.
        {From::Latex, "x\\phantom{+y}=z", Target::WolframAlpha, "x = z", "y",
         "Invisible content (a phantom) was left out : + y\n"},
        {From::Latex, "\\left(\\vphantom{\\int_t} z\\right)", Target::WolframAlpha, "", "int",
         "Invisible content (a phantom) was left out : int over t\n"},
        // WolframAlpha keeps numbers and words apart as AsciiMath does.
        {From::Latex, "\\frac12\\frac34", Target::WolframAlpha, "1/2 3/4", "", ""},
        {From::Latex, "2\\frac12", Target::WolframAlpha, "2 1/2", "", ""},
        {From::Latex, "\\int\\int f", Target::WolframAlpha, "int int f", "", ""},
        // The check and the grave over a letter are the accent marks.
        {From::Latex, "\\check{x}", Target::MathML, "<mo accent=\"true\">&#x2C7;</mo>", "&#x2713;", ""},
        {From::Latex, "\\grave{y}", Target::MathML, "<mo accent=\"true\">&#x60;</mo>", "&#x2035;", ""},
        // Tortoise shell brackets are written as square ones, and said so.
        {From::Qnf, kTortoise, Target::BareLatex, "\\left[{x}\\right]", "", kTortoiseWarning},
        {From::Qnf, kTortoise, Target::AsciiMath, "[ x ]", "", kTortoiseWarning},
        {From::Qnf, kTortoise, Target::WolframAlpha, "[ x ]", "", kTortoiseWarning},
        {From::Qnf, kTortoise, Target::Speech, "left-bracket", "", kTortoiseWarning},
        // A bracket over a body is the brace of its side, with its label.
        {From::Latex, "\\overbracket{a+b}^{n}", Target::AmsLatex, "\\overbrace{a+b}^{n}", "", kBracketWarning},
        {From::Latex, "\\overbracket{a+b}^{n}", Target::AsciiMath, "obrace( a + b )^", "", kBracketWarning},
        // WolframAlpha sets the label over the shape.
        {From::Latex, "\\overbracket{a+b}^{n}", Target::WolframAlpha, "OverScript[OverBracket[a + b],n]", "", ""},
        // Spoken, the label is said over the brace, not as a power.
        {From::Latex, "\\overbrace{a+b}^{n}", Target::Speech, "over-curly-bracket, over n", "power", ""},
        // The formula alone is written for amsmath, as its \\text is: it keeps
        // amsmath's arrow and has nothing to say of it.
        {From::Latex, "\\overleftrightarrow{AB}", Target::BareLatex, "\\overleftrightarrow{AB}", "", ""},
        {From::Latex, "\\overleftrightarrow{AB}", Target::AmsLatex, "\\overleftrightarrow{AB}", "", ""},
    };
    for (const auto& c : cases) {
        const std::string doc = EditorDocument(c.from, c.source);
        ASSERT_FALSE(doc.empty()) << c.source;
        const std::string text = Export(doc, c.format);
        const std::string warnings = WriterWarnings();
        SCOPED_TRACE(std::string(FormatName(c.format)) + " of " + c.source + "\n  text: " + text +
                     "\n  warnings: " + warnings);
        if (*c.holds) {
            EXPECT_NE(text.find(c.holds), std::string::npos);
        }
        if (*c.lacks) {
            EXPECT_EQ(text.find(c.lacks), std::string::npos);
        }
        if (*c.warning)
            EXPECT_NE(warnings.find(c.warning), std::string::npos);
        else
            EXPECT_EQ(warnings, "");
    }
}

// A MathML accent the editor wrote reads back as the same accent.
TEST(WriterMeaning, CheckAndGraveReadBackFromMathML) {
    CMlInstallAllReaders();
    for (const char* source : {"\\check{x}", "\\grave{y}"}) {
        const std::string doc = EditorDocument(From::Latex, source);
        std::string before, after, tex;
        bool block = false;
        ASSERT_TRUE(ImportFromLatex(source, before, readback::ImportParam(), block, tex));
        ASSERT_TRUE(ImportFromMathML(MathMLOf(doc), after, readback::ImportParam())) << source;
        EXPECT_EQ(readback::Content(after), readback::Content(before)) << source;
    }
}

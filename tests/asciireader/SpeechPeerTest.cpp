// The spoken text of everyday formulas against a second, independent
// reader: speech-rule-engine speaks the MathML export of the same equation,
// and the words that carry the meaning (numbers, letters, Greek letters,
// function names, operations and relations, in their order, and how many
// fractions, roots, sums and integrals) must be the same in both.  A term
// dropped, added or moved shows as a difference; the phrasing around the
// terms may differ freely.
#include "AsciiReaderTestUtil.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "tests/TestProcess.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/TestPaths.h"
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Everyday formulas, as LaTeX read by our LaTeX reader.
const std::vector<const char*> kFormulas = {
    "x+1=2",
    "a-b<c",
    "\\frac{a}{b}+c",
    "\\frac{x+1}{x-1}",
    "\\sqrt{x+1}+y",
    "\\sqrt{x}+1",
    "\\sqrt[3]{x}",
    "x^2+y^2=r^2",
    "x_1+x_2",
    "e^{i\\pi}+1=0",
    "\\sum_{i=1}^{n} i^2",
    "\\prod_{k=1}^{n} k",
    "\\int_0^1 x^2 dx",
    "\\int_a^b f(x) dx",
    "\\sin x + \\cos y",
    "\\alpha+\\beta=\\gamma",
    "E=mc^2",
    "\\lim_{x\\to 0} f(x)",
    "(a+b)^2",
    "|x|+1",
    "\\frac{1}{2}",
    "x=\\frac{-b+\\sqrt{b^2-4ac}}{2a}",
    "\\sqrt{\\frac{a}{b}}",
    "a \\times b",
    "2x+3y",
    "f(x)=x^3-x",
    "\\log x",
    "\\bar{x}+\\hat{y}",
    "a \\le b",
    "\\pi r^2",
    "\\underbrace{a+b}_{n}=c",
    "\\tilde{x}=y",
    "\\frac{\\sqrt{x}}{2}",
    "\\sqrt{x^2+1}",
    "a_{n+1}=2a_n",
    "\\int x\\,dx",
    "\\sum_{k=0}^{\\infty} x^k",
    // QNF contents: characters typed as "=" and "+", a letter with its tilde.
    "q:\\B{\\C(a)\\C(=)\\C(b)\\C(+)\\C(1)}",
    "q:\\B{\\u(227)\\S(378)\\C(1)}",
    "q:\\B{\\T(4){\\B{\\C(a)\\S(378)\\C(b)}\\B{\\C(n)}\\V(16)}\\S(187)\\C(c)}",
    "\\binom{n}{k}",
    "f'(x)",
    "\\overline{AB}",
    "\\vec{v}\\cdot\\vec{w}",
    "\\left[ x \\right]",
    "\\int_{0}^{2\\pi} \\sin\\theta\\, d\\theta",
    "x \\in A \\cup B",
    "\\forall x \\exists y",
    "\\frac{d}{dx} f",
    "\\sqrt[n]{a+b}",
    "a^{-1}",
    "\\ln(x+1)",
    "x_{i}^{2}",
    "\\{1,2\\}",
    "\\infty",
    "\\neq",
    "a \\ne b",
    "\\dot{x}+\\ddot{y}",
    "\\hat{\\theta}",
    "\\sum_{n} a_n",
    "\\lim_{n \\to \\infty} \\frac{1}{n} = 0",
    "q:\\M(0,0){\\B{\\C(a)\\S(187)\\C(b)}\\B{\\C(c)\\S(187)\\C(d)}}",
    "\\begin{aligned} a&=b\\\\ c&=d\\end{aligned}",
    "\\text{if } x = 1",
};

std::string QnfOf(const std::string& latex) {
    if (latex.rfind("q:", 0) == 0) return qnftest::Doc(latex.substr(2));
    std::string qnf, tex;
    bool block = false;
    if (!ImportFromLatex(latex, qnf, asciitest::Param(), block, tex)) return {};
    return qnftest::Doc(asciitest::Content(qnf));
}

std::string OurSpeech(const std::string& qnf) {
    st_export_param_mathspeech p;
    p.bCompact = 0;
    std::string out;
    if (!ExportToMathSpeech(qnf, out, p)) return "ERR";
    return out;
}

std::string OurMathML(const std::string& qnf) {
    std::string out;
    if (!ExportToMathML(qnf, out, qnftest::MathMLParam(), "", "", "")) return {};
    return out;
}

// The words that carry the meaning of a spoken text, in order, and apart
// from them how many of each construct it names.
struct Meaning {
    std::vector<std::string> terms;
    std::map<std::string, int> constructs;
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Both readers' phrasings brought to one vocabulary: phrases of several
// words first, then word by word.
Meaning MeaningOf(std::string text) {
    for (char& c : text) {
        if (c == '-' || c == ',') c = ' ';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    text = " " + text + " ";
    static const std::vector<std::pair<std::string, std::string>> kPhrases = {
        {" less than or equal to ", " <= "},    {" less than or equals ", " <= "},
        {" greater than or equal to ", " >= "}, {" greater than or equals ", " >= "},
        {" less than ", " < "},                 {" greater than ", " > "},
        {" left parenthesis ", " ( "},          {" right parenthesis ", " ) "},
        {" vertical line ", " | "},             {" right arrow ", " -> "},
        {" to the power of ", " "},             {" sigma summation ", " summation "},
        {" under curly bracket ", " brace "},   {" over curly bracket ", " brace "},
        {" bottom brace ", " brace "},          {" top brace ", " brace "},
        {" root index ", " "},                  {" natural logarithm ", " ln "},
        {" not equal to ", " != "},             {" not equals ", " != "},
        {" double dot ", " ddot "},             {" two dots ", " ddot "},
        {" double prime ", " prime prime "},    {" left bracket ", " [ "},
        {" right bracket ", " ] "},             {" left brace ", " { "},
        {" right brace ", " } "},
    };
    for (int pass = 0; pass < 2; ++pass) // overlapping phrases
        for (const auto& [from, to] : kPhrases) ReplaceAll(text, from, to);
    // Words that only frame a construct or a script.
    static const std::vector<std::string> kFrame = {
        "sub", "super", "subscript", "superscript", "baseline", "underscript", "overscript", "endscripts",
        "over", "under", "with", "modifyingabove", "modifyingbelow", "upper", "capital", "endroot",
        "endfraction", "rootindex", "the", "of", "end", "squareroot", "fraction", "subsuper", "underover",
        "open", "close", "startbinomialormatrix", "endbinomialormatrix",
        // Lines and tables: their words and the numbers and ordinals that
        // count rows and columns.
        "newline", "startlayout", "endlayout", "table", "by", "row", "column",
    };
    auto counting = [](const std::string& w, const std::string& before) {
        const bool number = !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (number && (before == "table" || before == "by" || before == "row" || before == "column")) return true;
        if (w.size() < 3 || !std::isdigit(static_cast<unsigned char>(w[0]))) return false;
        const std::string suffix = w.substr(w.size() - 2);
        return suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th";
    };
    static const std::map<std::string, std::string> kSame = {
        {"negative", "minus"},  {"logarithm", "log"}, {"overbar", "bar"},      {"overtilde", "tilde"},
        {"startabsolutevalue", "|"}, {"endabsolutevalue", "|"}, {"one", "1"}, {"two", "2"},
        {"three", "3"}, {"four", "4"}, {"half", "2"}, {"halves", "2"}, {"third", "3"}, {"thirds", "3"},
        {"fourth", "4"}, {"fourths", "4"}, {"quarter", "4"}, {"cuberoot", "3"}, {"quadroot", "4"},
        {"summation", "sum"}, {"vector", "->"}, {"startset", "{"}, {"endset", "}"},
        // Accents the peer names by their character.
        {"\xCC\x82", "hat"}, {"\xCB\x86", "hat"}, {"^", "hat"}, {"\xCC\x83", "tilde"}, {"\xCB\x9C", "tilde"},
    };
    // Constructs by the words that open them in either reader.
    static const std::map<std::string, std::string> kOpens = {
        {"fraction", "fraction"}, {"startfraction", "fraction"}, {"half", "fraction"}, {"halves", "fraction"},
        {"third", "fraction"}, {"thirds", "fraction"}, {"fourths", "fraction"},
        {"squareroot", "root"}, {"cuberoot", "root"}, {"quadroot", "root"}, {"startroot", "root"},
        {"root", "root"},
    };
    Meaning m;
    std::istringstream words(text);
    std::string previous;
    for (std::string w; words >> w; previous = w) {
        // "end root", "end squareroot": the closing of a construct.
        if (previous == "end" || counting(w, previous)) continue;
        if (const auto open = kOpens.find(w); open != kOpens.end()) ++m.constructs[open->second];
        if (w == "startfraction" || w == "startroot" || w == "root" ||
            std::find(kFrame.begin(), kFrame.end(), w) != kFrame.end())
            continue;
        if (const auto same = kSame.find(w); same != kSame.end()) w = same->second;
        m.terms.push_back(w);
    }
    return m;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

std::string Joined(const std::map<std::string, int>& counts) {
    std::string out;
    for (const auto& [name, count] : counts) out += name + "=" + std::to_string(count) + " ";
    return out;
}

} // namespace

TEST(SpeechPeer, SpeechRuleEngineHearsTheSameTermsAsOurSpokenText) {
    asciitest::Install();
    CMlInstallLatexReader();
    const std::string modules = qntest::NodeModules();
    if (::access((modules + "/speech-rule-engine/package.json").c_str(), R_OK) != 0)
        GTEST_SKIP() << "speech-rule-engine is not installed (tools/deps.sh)";
    std::vector<std::string> ours, mathml;
    for (const char* f : kFormulas) {
        const std::string qnf = QnfOf(f);
        ASSERT_FALSE(qnf.empty()) << f;
        ours.push_back(OurSpeech(qnf));
        mathml.push_back(OurMathML(qnf));
        ASSERT_FALSE(mathml.back().empty()) << f;
    }
    std::string output;
    ASSERT_TRUE(qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/asciireader/sre_speech.js", modules,
                                      qntest::JsonArray(mathml), output))
        << output;
    std::istringstream lines(output);
    std::string line;
    size_t i = 0;
    for (; i < kFormulas.size() && std::getline(lines, line); ++i) {
        const std::string peer = qntest::FromJsonString(line);
        ASSERT_EQ(peer.rfind("ERROR", 0), std::string::npos) << kFormulas[i] << ": " << peer;
        const Meaning want = MeaningOf(peer);
        const Meaning got = MeaningOf(ours[i]);
        EXPECT_EQ(Joined(got.terms), Joined(want.terms))
            << kFormulas[i] << "\n  ours " << ours[i] << "\n  peer " << peer;
        EXPECT_EQ(Joined(got.constructs), Joined(want.constructs))
            << kFormulas[i] << "\n  ours " << ours[i] << "\n  peer " << peer;
    }
    EXPECT_EQ(i, kFormulas.size()) << output;
}

// The comparison itself: a term dropped or moved, or a construct lost, is
// a difference; the phrasing of the two readers is not.
TEST(SpeechPeer, TheComparisonSeesDroppedAndMovedTermsButNotPhrasing) {
    const Meaning ours = MeaningOf("fraction squareroot x, over 2 a end-fraction plus y");
    const Meaning peer = MeaningOf("StartFraction StartRoot x EndRoot Over 2 a EndFraction plus y");
    EXPECT_EQ(Joined(ours.terms), Joined(peer.terms));
    EXPECT_EQ(Joined(ours.constructs), Joined(peer.constructs));
    EXPECT_NE(Joined(MeaningOf("x plus 1 equals 2").terms), Joined(MeaningOf("x plus equals 2").terms));
    EXPECT_NE(Joined(MeaningOf("a minus b").terms), Joined(MeaningOf("b minus a").terms));
    EXPECT_NE(Joined(MeaningOf("squareroot x plus 1").constructs), Joined(MeaningOf("x plus 1").constructs));
    EXPECT_EQ(Joined(MeaningOf("one half").terms), Joined(MeaningOf("fraction 1 over 2").terms));
    EXPECT_EQ(Joined(MeaningOf("one half").constructs), Joined(MeaningOf("fraction 1 over 2").constructs));
}

// Every text export means what the equation shows, on the editor's own path:
// the everyday formulas of the LaTeX corpus (tests/data/latexreader/
// corpus.tex, which the benchmarks also read) pasted and the gallery's
// template samples, each loaded and saved as a document is (the model's save
// joins neighbouring characters into runs), then written as MathML, LaTeX and
// AsciiMath.  Each export is compared by structure (tests/meaning/
// MathMLForms.h) with what another program reads where one is installed
// (KaTeX's MathML of the pasted LaTeX and of the exported LaTeX, MathJax's
// AsciiMath input for the exported AsciiMath), and everywhere with what our
// own readers read back.  A result is "same" (the same written form), "same
// meaning" (the same meaning form: bases and scripts, parts of fractions and
// roots, cells, the characters and fences in order) or "different meaning";
// every difference in meaning must be one of the named differences below.
#include "tests/meaning/MathMLForms.h"
#include "tests/meaning/MeaningUtil.h"
#include "tests/meaning/PeerReaders.h"

#include "model/CEqn.h"
#include "tests/TestPaths.h"
#include "tests/TestProcess.h"
#include "tools/render/Gallery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>

using namespace meaning;

namespace {

// The text a document saves for an equation read from `qnf`: the path of
// every export in the editor (a typed, pasted or opened equation is saved,
// copied and exported from its tree).
std::string SavedByEditor(const std::string& qnf) {
    CEqn e;
    CEq* root = e.eq_load(qnf, 0);
    if (!root) return std::string();
    e.SetContent(root, 0);
    return e.eq_save_all_text();
}

// The formula of a LaTeX export, without the lines of "$" around it.
std::string Formula(std::string latex) {
    while (!latex.empty() && (latex.back() == '\n' || latex.back() == '$')) latex.pop_back();
    size_t from = 0;
    while (from < latex.size() && (latex[from] == '$' || latex[from] == '\n')) ++from;
    return latex.substr(from);
}

enum Verdict { kSame, kSameMeaning, kDifferent };
const char* const kVerdictNames[] = {"same", "same meaning", "different meaning"};

Verdict Compare(const std::string& reference, const std::string& mathml) {
    if (WrittenForm(reference) == WrittenForm(mathml)) return kSame;
    if (MeaningForm(reference) == MeaningForm(mathml)) return kSameMeaning;
    return kDifferent;
}

enum Export { kMathML, kLatex, kAsciiMath, kExports };
const char* const kExportNames[] = {"MathML", "LaTeX", "AsciiMath"};

struct Case {
    std::string name;   // the pasted LaTeX, or the gallery sample's name
    std::string source; // the pasted LaTeX ("" for a gallery sample)
    std::string saved;  // the QNF the editor saves
    std::string texts[kExports];
    std::string ours; // our MathML of the saved equation
    std::string mathml; // the pasted MathML, its own reference ("" for LaTeX)
    std::string want; // the MathML the pasted or typed formula means, where given by hand
};

// The exports of the saved equation.
void Export(Case& c) {
    c.texts[kMathML] = MathMLOf(c.saved);
    c.texts[kLatex] = Formula(LatexOf(c.saved, 1));
    c.texts[kAsciiMath] = AsciiMathOf(c.saved);
    c.ours = c.texts[kMathML];
}

std::vector<Case> EverydayCases() {
    std::vector<Case> cases;
    std::ifstream in(qntest::TestDataDir() + "/latexreader/corpus.tex");
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        Case c;
        c.name = c.source = line;
        c.saved = SavedByEditor(QnfOfLatex("\\[" + line + "\\]"));
        Export(c);
        cases.push_back(std::move(c));
    }
    return cases;
}

// Formulas whose scripts stand on the last letter of a run the save joins:
// everyday formulas too, compared the same way.
// Each formula pasted as LaTeX, saved by the editor and exported.
std::vector<Case> PastedLatexCases(std::span<const char* const> formulas) {
    std::vector<Case> cases;
    for (const char* formula : formulas) {
        Case c;
        c.name = c.source = formula;
        c.saved = SavedByEditor(QnfOfLatex("\\[" + c.source + "\\]"));
        Export(c);
        cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<Case> ScriptOnRunCases() {
    static const char* const kFormulas[] = {
        "E=mc^2",     "ax^2+bx+c",        "\\frac12 mv^2", "AB^T",      "(E[X])^2",         "10^{-3}",
        "2x10^3",     "x_iy_i",           "a_nb_n^2",      "pq^{-1}",   "\\alpha\\beta^2", "\\dot{x}y^2",
        "f(x)^2",     "\\sin^2x+y^2z",   "x2.5^2",        "|xy|^2",
    };
    return PastedLatexCases(kFormulas);
}

// Scripts whose base is not the unit before them: nuclides and tensors with
// staggered indices (scripts on an empty group), braced groups and rows as
// bases, operator names with limits and upright words; pasted as LaTeX or,
// for a MathML row as the base, as MathML (the pasted MathML is then its own
// reference).
struct ClassInput {
    const char* latex;
    const char* mathml;
};
const ClassInput kScriptClassInputs[] = {
    {"{}^{14}_{6}\\mathrm{C}", nullptr},
    {"\\alpha+{}^{4}_{2}\\mathrm{He}", nullptr},
    {"{}^{14}_{7}\\mathrm{N}+{}^{4}_{2}\\mathrm{He}\\to{}^{17}_{8}\\mathrm{O}+{}^{1}_{1}\\mathrm{H}", nullptr},
    {"x={}^{a}b", nullptr},
    {"T^{\\mu}{}_{\\nu}", nullptr},
    {"R^{\\rho}{}_{\\sigma\\mu\\nu}", nullptr},
    {"g_{\\mu\\nu}T^{\\mu}{}_{\\lambda}", nullptr},
    {"{AB}^{-1}", nullptr},
    {"(AB)^T=B^TA^T", nullptr},
    {"{AB}^T", nullptr},
    {"x{xy}^2+{aa}_2", nullptr},
    {"\\mathrm{ab}^2", nullptr},
    {"\\operatorname{arg\\,max}_x f(x)", nullptr},
    {"\\operatorname*{argmin}_{x} f(x)", nullptr},
    {"\\mathrm{cost}(x)", nullptr},
    {"\\mathrm{sinc}(x)=\\frac{\\sin x}{x}", nullptr},
    {nullptr, "<msup><mrow><mi>A</mi><mi>B</mi></mrow><mi>T</mi></msup>"},
    {nullptr, "<mi>x</mi><mo>=</mo><msup><mrow><mi>x</mi><mo>+</mo><mi>y</mi></mrow><mn>2</mn></msup>"},
    {nullptr, "<msub><mrow><mi>a</mi><mi>a</mi></mrow><mn>2</mn></msub>"},
    {nullptr, "<mi>&#x3b1;</mi><mo>+</mo><msubsup><mrow></mrow><mn>2</mn><mn>4</mn></msubsup>"
              "<mrow><mi mathvariant=\"normal\">H</mi><mi mathvariant=\"normal\">e</mi></mrow>"},
};

std::vector<Case> ScriptClassCases() {
    std::vector<Case> cases;
    for (const ClassInput& input : kScriptClassInputs) {
        Case c;
        if (input.latex) {
            c.name = c.source = input.latex;
            c.saved = SavedByEditor(QnfOfLatex("\\[" + c.source + "\\]"));
        } else {
            c.name = input.mathml;
            c.mathml = Math(input.mathml);
            c.saved = SavedByEditor(QnfOfMathML(c.mathml));
        }
        Export(c);
        cases.push_back(std::move(c));
    }
    return cases;
}

// Formulas that the AsciiMath writer once wrote with another meaning:
// subscripts and powers whose letters are AsciiMath names (in, xx, oo, net,
// tt), norms with scripts, roots and binomials with digits, scripts on
// nothing, and dashes in text; compared the same way.
// ---- The writers' classes: a function name before a script or a fraction
// (AsciiMath), text that begins with a sign or a digit, words of variables
// that hold a function's name, a function name beside an upright letter.
const char* const kWriterClassFormulas[] = {
    "\\sin x^2",          "\\ln x_i",           "\\cos\\frac{\\pi}{2}",  "\\log_{10}\\frac{P_{signal}}{P_{noise}}",
    "\\deg\\frac{a}{b}", "\\arccos\\theta_0", "x\\ \\text{(see below)}", "\\text{1st case}",
    "n\\text{-th term}",  "x_{cost}",            "t_{exposure}",          "\\mathrm{\\ell\\sup\\mathrm{d}}",
};
// ---- end of the writers' classes.

std::vector<Case> WrittenFormCases() {
    static const char* const kFormulas[] = {
        "V_{in}",           "V_{out}",          "\\sigma_{xx}",     "x_{max}",          "F_{net}",
        "a_{nn}",           "C_{ox}",           "T_{oo}",            "P_{sum}",          "x_{to}",
        "u_{tt}",           "e^{inx}",          "R_{del}",           "\\|v\\|^2",        "\\|x\\|_2",
        "\\|A\\|_F^2",      "\\sqrt[3]{2}",     "\\sqrt[3]{8}=2",    "\\binom{n}{2}",    "\\binom{5}{2}=10",
        "T^{\\mu}{}_{\\nu}", "x_1{}^2",          "\\text{a — b}",     "\\text{pages 1–9}", "a \\text{ – } b",
    };
    std::vector<Case> cases = PastedLatexCases(kFormulas);
    for (Case& c : PastedLatexCases(kWriterClassFormulas)) cases.push_back(std::move(c));
    return cases;
}

// Formulas of the classes the readers of pasted text are to keep: MathML's
// fences with empty separators and sizes in its units, LaTeX's suits and
// text commands with blanks, and fractions of two and three bars typed in the
// editor.  Pasted LaTeX is compared with KaTeX's reading as the everyday
// formulas are; pasted MathML and typed QNF with the MathML they mean.
std::vector<Case> ImportClassCases() {
    std::vector<Case> cases;
    for (const char* latex : {"\\heartsuit+\\diamondsuit", "\\spadesuit\\clubsuit\\heartsuit_2",
                              "f(n)=\\textrm{if } n \\textrm{ is even}", "\\textbf{a b} x"}) {
        Case c;
        c.name = c.source = latex;
        c.saved = SavedByEditor(QnfOfLatex("\\[" + c.source + "\\]"));
        Export(c);
        cases.push_back(std::move(c));
    }
    const struct {
        const char* name;
        const char* input; // MathML to paste, or QNF content as typed (starting with "\\B{")
        const char* want;  // what it means
    } given[] = {
        {"mfenced separators empty", "<mfenced separators=\"\"><mi>a</mi><mi>b</mi></mfenced>",
         "<mo>(</mo><mi>a</mi><mi>b</mi><mo>)</mo>"},
        {"mfenced separators blank", "<mfenced open=\"[\" close=\"]\" separators=\" \"><mi>x</mi><mn>1</mn></mfenced>",
         "<mo>[</mo><mi>x</mi><mn>1</mn><mo>]</mo>"},
        {"mfenced separators default", "<mfenced><mi>a</mi><mi>b</mi></mfenced>",
         "<mo>(</mo><mi>a</mi><mo>,</mo><mi>b</mi><mo>)</mo>"},
        {"mathsize em", "<mstyle mathsize=\"1.5em\"><mi>y</mi></mstyle><mo>=</mo><msup><mi>x</mi><mn>2</mn></msup>",
         "<mi>y</mi><mo>=</mo><msup><mi>x</mi><mn>2</mn></msup>"},
        {"mathsize px and factor", "<mi mathsize=\"24px\">a</mi><mo>+</mo><mi mathsize=\"2\">b</mi>",
         "<mi>a</mi><mo>+</mo><mi>b</mi>"},
        {"black suits", "<mi>&#x2665;</mi><mo>&#x2260;</mo><mi>&#x2666;</mi><mo>,</mo><mi>&#x2661;</mi>",
         "<mi>&#x2665;</mi><mo>&#x2260;</mo><mi>&#x2666;</mi><mo>,</mo><mi>&#x2661;</mi>"},
        {"double-bar fraction", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(25)}}",
         "<munderover><mo>=</mo><mi>b</mi><mi>a</mi></munderover>"},
        {"triple-bar fraction", "\\B{\\C(x)\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(58)}}",
         "<mi>x</mi><munderover><mo>&#x2261;</mo><mn>2</mn><mn>1</mn></munderover>"},
    };
    for (const auto& g : given) {
        Case c;
        c.name = g.name;
        const std::string input = g.input;
        c.saved = SavedByEditor(input.rfind("\\B{", 0) == 0 ? qnftest::Doc(input) : QnfOfMathML(Math(input)));
        c.want = Math(g.want);
        Export(c);
        cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<Case> GalleryCases() {
    std::vector<Case> cases;
    for (const qnrender::Sample& s : qnrender::template_samples()) {
        Case c;
        c.name = s.name;
        c.saved = SavedByEditor(s.qnf);
        Export(c);
        cases.push_back(std::move(c));
    }
    // The left and right accent templates with the other marks the editor
    // sets beside a box (primes, an arrow), on a letter and on a group, in
    // the gallery's document.
    static const char* const kSideAccents[][2] = {
        {"template_48 prime", "\\B{\\C(a)\\T(48){\\B{\\C(x)}\\A(0,5)}\\C(b)}"},
        {"template_48 reversed prime on a group", "\\B{\\T(48){\\B{\\C(ab)}\\A(0,16)}\\C(c)}"},
        {"template_50 double prime on a group", "\\B{\\C(f)\\T(50){\\B{\\C(x+y)}\\A(1,6)}}"},
        {"template_50 arrow", "\\B{\\T(50){\\B{\\C(v)}\\A(1,3)}\\C(=0)}"},
        {"template_50 bar on a group", "\\B{\\T(50){\\B{\\C(ab)}\\A(1,2)}}"},
    };
    const std::vector<qnrender::Sample> samples = qnrender::template_samples();
    const std::string& document = samples.front().qnf;
    const std::string head = document.substr(0, document.find('{', document.find("\\CONTENT")) + 1);
    for (const auto& [name, content] : kSideAccents) {
        Case c;
        c.name = name;
        c.saved = SavedByEditor(head + content + "}");
        Export(c);
        cases.push_back(std::move(c));
    }
    return cases;
}

// What our own reader of each format reads back from the export, saved by
// the editor again and written as MathML.
std::string ReadBackByUs(const Case& c, int e) {
    std::string qnf;
    if (e == kMathML) qnf = QnfOfMathML(c.texts[e]);
    if (e == kLatex) qnf = QnfOfLatex("\\[" + c.texts[e] + "\\]");
    if (e == kAsciiMath) qnf = QnfOfAsciiMath(c.texts[e]);
    if (qnf.rfind("ERR", 0) == 0 || qnf.rfind("BLOCK", 0) == 0) return "<merror>" + qnf + "</merror>";
    return MathMLOf(SavedByEditor(qnf));
}

struct Tally {
    int counts[3] = {0, 0, 0};
};

std::string Counts(const Tally& t) {
    return std::to_string(t.counts[kSame]) + " / " + std::to_string(t.counts[kSameMeaning]) + " / " +
           std::to_string(t.counts[kDifferent]);
}

} // namespace

// Differences in meaning that are known, each with its reason and, for
// those the writers are to lose, what removes them.  Keys: the check ("ours"
// or "peer"), the export and the case's name.
const std::map<std::string, const char*>& KnownDifferences() {
    // LaTeX math has no command for these templates (long division and its
    // reversed and angled forms): they are written in
    // plain TeX, which pdflatex sets as drawn and a reader of LaTeX math does
    // not read.
    static const char* const kReadPlainTex =
        "LaTeX math has no command for this template: written in plain TeX (\\raise, \\hbox), which pdflatex "
        "sets and our reader of LaTeX math does not read";
    // Constructs a format has no form for: written as what draws the same, or
    // left out with a warning.
    static const char* const kNoBinomial = "AsciiMath has no binomial: a one-column matrix in parentheses";
    static const char* const kNoMultipleIntegral =
        "AsciiMath has no double or triple integral sign: the signs are one group, {:int int:}, with the limits";
    static const char* const kNoFrame = "AsciiMath has no frame, long division or actuarial sign";
    static const char* const kKatexTex = "KaTeX cannot read the TeX this template is written in (\\raise, \\hbox, "
                                         "math in \\mbox, \\atop around \\left, array[t], \\rlap)";
    static const char* const kKatexSlashStrike =
        "LaTeX has no slash through a box without the cancel package (not in TeX Live's smaller sets): written as a "
        "solidus set over it (\\rlap{/}), which KaTeX reads as a solidus before the box, not as a strike";
    static const char* const kKatexSuits = "KaTeX has no \\varheartsuit, \\vardiamondsuit (txfonts, pxfonts), "
                                           "LaTeX's black heart and diamond";
    static const std::map<std::string, const char*> known = {
        {R"(peer|AsciiMath|\iint_D f(x,y)\,dx\,dy)", kNoMultipleIntegral},
        {"peer|AsciiMath|template_31", kNoMultipleIntegral},
        {"peer|AsciiMath|template_34", kNoMultipleIntegral},

        {"ours|LaTeX|template_13", kReadPlainTex},
        {"ours|LaTeX|template_14", kReadPlainTex},
        {"ours|LaTeX|template_54", kReadPlainTex},
        {"ours|LaTeX|template_55", kReadPlainTex},
        {"ours|LaTeX|template_60", kReadPlainTex},

        {R"(ours|AsciiMath|\binom{n}{k} = \frac{n!}{k!(n-k)!})", kNoBinomial},
        {R"(peer|AsciiMath|\binom{n}{k} = \frac{n!}{k!(n-k)!})", kNoBinomial},
        {R"(ours|AsciiMath|\binom{n}{2})", kNoBinomial},
        {R"(peer|AsciiMath|\binom{n}{2})", kNoBinomial},
        {R"(ours|AsciiMath|\binom{5}{2}=10)", kNoBinomial},
        {R"(peer|AsciiMath|\binom{5}{2}=10)", kNoBinomial},
        {"ours|AsciiMath|template_52", kNoBinomial},
        {"peer|AsciiMath|template_52", kNoBinomial},
        {R"(ours|AsciiMath|\boxed{E = mc^2})", kNoFrame},
        {R"(peer|AsciiMath|\boxed{E = mc^2})", kNoFrame},
        {"ours|AsciiMath|template_13", kNoFrame},
        {"peer|AsciiMath|template_13", kNoFrame},
        {"ours|AsciiMath|template_14", kNoFrame},
        {"peer|AsciiMath|template_14", kNoFrame},
        {"ours|AsciiMath|template_54", kNoFrame},
        {"peer|AsciiMath|template_54", kNoFrame},
        {"ours|AsciiMath|template_55", kNoFrame},
        {"peer|AsciiMath|template_55", kNoFrame},
        {"ours|AsciiMath|template_57", kNoFrame},
        {"peer|AsciiMath|template_57", kNoFrame},
        {"ours|AsciiMath|template_60", kNoFrame},
        {"peer|AsciiMath|template_60", kNoFrame},
        {"peer|LaTeX|template_13", kKatexTex},
        {"peer|LaTeX|template_14", kKatexTex},
        {"peer|LaTeX|template_24", kKatexTex},
        {"peer|LaTeX|template_25", kKatexTex},
        {"peer|LaTeX|template_26", kKatexTex},
        {"peer|LaTeX|template_27", kKatexTex},
        {"peer|LaTeX|template_28", kKatexTex},
        {"peer|LaTeX|template_29", kKatexTex},
        {"peer|LaTeX|template_47", kKatexTex},
        {"peer|LaTeX|template_54", kKatexTex},
        {"peer|LaTeX|template_55", kKatexTex},
        {"peer|LaTeX|template_56", kKatexSlashStrike},
        {"peer|LaTeX|template_59", kKatexTex},
        {"peer|LaTeX|template_60", kKatexTex},
        {"peer|LaTeX|mathsize em", kKatexTex},
        {"peer|LaTeX|mathsize px and factor", kKatexTex},
        {"peer|LaTeX|black suits", kKatexSuits},
    };
    return known;
}

namespace {

// Adds one verdict to the tally and a line to the report when the meaning
// differs and is not a known difference.
void Judge(const std::string& check, int e, const Case& c, const std::string& reference, const std::string& got,
           Tally& tally, std::string& report, std::set<std::string>& seen) {
    const Verdict v = Compare(reference, got);
    ++tally.counts[v];
    if (v != kDifferent) return;
    const std::string key = check + "|" + kExportNames[e] + "|" + c.name;
    seen.insert(key);
    if (KnownDifferences().count(key)) return;
    report += key + "\n  export " + c.texts[e] + "\n  want   " + MeaningForm(reference) + "\n  got    " +
              MeaningForm(got) + "\n";
}

void Print(const char* title, const Tally (&tallies)[kExports]) {
    std::printf("%s (same / same meaning / different meaning):\n", title);
    for (int e = 0; e < kExports; ++e) std::printf("  %-9s %s\n", kExportNames[e], Counts(tallies[e]).c_str());
}

void ReportStale(const std::string& check, const std::set<std::string>& seen) {
    for (const auto& [key, why] : KnownDifferences())
        if (key.rfind(check + "|", 0) == 0 && !seen.count(key))
            std::printf("no longer different, to take off the list: %s (%s)\n", key.c_str(), why);
}

} // namespace

// Our readers read every export of the saved equation back to the same
// structure as our MathML of it.
TEST(EditorPathMeaning, OurReadersReadEveryExportBack) {
    const std::vector<Case> everyday = EverydayCases();
    const std::vector<Case> runs = ScriptOnRunCases();
    const std::vector<Case> classes = ScriptClassCases();
    const std::vector<Case> written = WrittenFormCases();
    const std::vector<Case> imported = ImportClassCases();
    const std::vector<Case> gallery = GalleryCases();
    ASSERT_GE(everyday.size(), 60u);
    ASSERT_GE(gallery.size(), 60u);
    std::string report;
    std::set<std::string> seen;
    // What was pasted or typed with a meaning given by hand is read so.
    Tally read[kExports];
    for (const Case& c : imported)
        if (!c.want.empty()) Judge("read", kMathML, c, c.want, c.ours, read[kMathML], report, seen);
    std::printf("import classes, our MathML of what was read: %s\n", Counts(read[kMathML]).c_str());
    const std::pair<const std::vector<Case>*, const char*> sets[] = {
        {&everyday, "everyday formulas, read back by our readers"},
        {&runs, "scripts on runs, read back by our readers"},
        {&classes, "groups, empty bases and operator names as bases, read back by our readers"},
        {&written, "names, norms, digits, bare scripts and dashes, read back by our readers"},
        {&imported, "import classes, read back by our readers"},
        {&gallery, "gallery templates, read back by our readers"}};
    for (const auto& [set, title] : sets) {
        Tally tallies[kExports];
        for (const Case& c : *set) {
            ASSERT_FALSE(c.saved.empty()) << c.name;
            for (int e = 0; e < kExports; ++e) Judge("ours", e, c, c.ours, ReadBackByUs(c, e), tallies[e], report, seen);
        }
        Print(title, tallies);
    }
    ReportStale("ours", seen);
    EXPECT_EQ(report, "");
}

// Another program's reader of each format reads our exports as the pasted
// formula means (KaTeX's reading of it), or, for the gallery, as our MathML
// says.
TEST(EditorPathMeaning, OtherReadersReadEveryExportAsMeant) {
    const std::string modules = qnftest::NodeModules();
    if (!PeersInstalled(modules))
        GTEST_SKIP() << "node, katex or mathjax-full is not installed (tools/deps.sh): only our readers were compared";
    std::vector<Case> cases = EverydayCases();
    const size_t everydayCount = cases.size();
    for (Case& c : ScriptOnRunCases()) cases.push_back(std::move(c));
    const size_t runCount = cases.size();
    for (Case& c : ScriptClassCases()) cases.push_back(std::move(c));
    const size_t classCount = cases.size();
    for (Case& c : WrittenFormCases()) cases.push_back(std::move(c));
    const size_t writtenCount = cases.size();
    for (Case& c : ImportClassCases()) cases.push_back(std::move(c));
    const size_t pastedCount = cases.size();
    for (Case& c : GalleryCases()) cases.push_back(std::move(c));

    // Jobs for the peer readers: the pasted LaTeX, the exported LaTeX, the exported AsciiMath.
    std::string json = "[";
    std::vector<std::pair<size_t, int>> jobs; // case, and -1 for the pasted LaTeX or the export
    auto add = [&](size_t i, int what, const char* reader, const std::string& text) {
        json += (jobs.empty() ? "[" : ",[") + qntest::JsonString(reader) + "," + qntest::JsonString(text) + "]";
        jobs.emplace_back(i, what);
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        if (!cases[i].source.empty()) add(i, -1, "katex", cases[i].source);
        add(i, kLatex, "katex", cases[i].texts[kLatex]);
        add(i, kAsciiMath, "asciimath", cases[i].texts[kAsciiMath]);
    }
    json += "]";
    std::string output;
    ASSERT_TRUE(qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/meaning/peer_mathml.js", modules, json, output))
        << output;
    ASSERT_NE(output.find("done\t" + std::to_string(jobs.size())), std::string::npos) << output;
    std::map<size_t, std::string> read; // job index, the MathML read (or "<merror>" and the message)
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("done", 0) == 0) continue;
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        std::string mathml = line.substr(tab + 1);
        // A refusal, without its message (which need not be XML).
        if (mathml.rfind("!\t", 0) == 0) mathml = "<merror>refused</merror>";
        read[std::stoul(line.substr(0, tab))] = mathml;
    }
    std::vector<std::string> reference(cases.size()), latex(cases.size()), ascii(cases.size());
    for (size_t j = 0; j < jobs.size(); ++j) {
        const auto [i, what] = jobs[j];
        (what == -1 ? reference : what == kLatex ? latex : ascii)[i] = read[j];
    }

    std::string report;
    std::set<std::string> seen;
    Tally everydayTallies[kExports], runTallies[kExports], classTallies[kExports], writtenTallies[kExports],
        importTallies[kExports], galleryTallies[kExports];
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Tally(&tallies)[kExports] = i < everydayCount  ? everydayTallies
                                    : i < runCount     ? runTallies
                                    : i < classCount   ? classTallies
                                    : i < writtenCount ? writtenTallies
                                    : i < pastedCount  ? importTallies
                                                       : galleryTallies;
        // The pasted formula as KaTeX reads it, pasted MathML as it stands
        // or a meaning given by hand; a gallery sample as our MathML says.
        const std::string& want = !c.mathml.empty() ? c.mathml
                                  : !c.want.empty() ? c.want
                                  : i < pastedCount ? reference[i]
                                                    : c.ours;
        if (i < pastedCount) Judge("peer", kMathML, c, want, c.texts[kMathML], tallies[kMathML], report, seen);
        Judge("peer", kLatex, c, want, latex[i], tallies[kLatex], report, seen);
        Judge("peer", kAsciiMath, c, want, ascii[i], tallies[kAsciiMath], report, seen);
    }
    Print("everyday formulas, against KaTeX's reading of the pasted LaTeX", everydayTallies);
    Print("scripts on runs, against KaTeX's reading of the pasted LaTeX", runTallies);
    Print("groups, empty bases and operator names as bases, against KaTeX's reading of the pasted LaTeX "
          "(pasted MathML: itself)",
          classTallies);
    Print("names, norms, digits, bare scripts and dashes, against KaTeX's reading of the pasted LaTeX",
          writtenTallies);
    Print("import classes, against KaTeX's reading of the pasted LaTeX or the meaning given", importTallies);
    Print("gallery templates, against our MathML (the MathML export itself not counted)", galleryTallies);
    ReportStale("peer", seen);
    EXPECT_EQ(report, "");
}

// A script stands on the last character of a run (a left script on its
// first, an accent's body on its first character), as the editor draws it,
// whatever runs the document's save joined; a number, a function name and a
// text stay whole.  Each formula is pasted (LaTeX) or typed (QNF content),
// saved and loaded, then exported.
TEST(EditorPathMeaning, ScriptBaseIsTheLastCharacterOfARun) {
    struct Case {
        const char* input;  // LaTeX to paste, or QNF content as typed (starting with a backslash and a capital)
        const char* mathml; // a part of the MathML export
        const char* latex;  // the LaTeX export (AMS LaTeX), without the lines of "$"
    } cases[] = {
        {"E=mc^2", "<mi>m</mi><msup><mi>c</mi><mn>2</mn></msup>", "E=m{c}^{2}"},
        {"ax^2+bx+c", "<mi>a</mi><msup><mi>x</mi><mn>2</mn></msup>", "a{x}^{2}+bx+c"},
        {"\\frac12 mv^2", "<mi>m</mi><msup><mi>v</mi><mn>2</mn></msup>", "\\frac{1}{2}m{v}^{2}"},
        {"AB^T", "<mi>A</mi><msup><mi>B</mi><mi>T</mi></msup>", "A{B}^{T}"},
        // A closing bracket before a script is the base, as every reader of LaTeX takes it.
        {"(E[X])^2", "<mo stretchy=\"false\">]</mo><msup><mo stretchy=\"false\">)</mo><mn>2</mn></msup>",
         "(E[X]{)}^{2}"},
        {"\\C(f\\(x\\))\\T(17){\\B{\\C(2)}}", "<mi>x</mi><msup><mo stretchy=\"false\">)</mo><mn>2</mn></msup>",
         "f(x{)}^{2}"},
        // Numbers, with a decimal point too, stay whole.
        {"10^{-3}", "<msup><mn>10</mn><mrow>", "{10}^{-3}"},
        {"2x10^3", "<mi>x</mi><msup><mn>10</mn><mn>3</mn></msup>", "2x{10}^{3}"},
        {"x2.5^2", "<mi>x</mi><msup><mn>2.5</mn><mn>2</mn></msup>", "x{2.5}^{2}"},
        // A function name is one base, also typed letter by letter.
        {"\\sin^2x", "<msup><mi>sin</mi><mn>2</mn></msup><mi>x</mi>", "\\sin^{2}x"},
        {"x\\sin^2", "<mi>x</mi><msup><mi>sin</mi><mn>2</mn></msup>", "x\\sin^{2}"},
        {"\\C(s)\\C(in)\\T(17){\\B{\\C(2)}}", "<msup><mi>sin</mi><mn>2</mn></msup>", "\\sin^{2}"},
        // Runs of symbols, and styled runs, keep their style on both parts.
        {"\\alpha\\beta^2", "<mi>&#x3b1;</mi><msup><mi>&#x3b2;</mi><mn>2</mn></msup>", "\\alpha{\\beta}^{2}"},
        {"\\C[,,,5](mc)\\T(17){\\B{\\C(2)}}", "<mi mathvariant=\"bold\">m</mi><msup><mi mathvariant=\"bold\">c</mi>",
         "\\mathbf{m}{\\mathbf{c}}^{2}"},
        {"\\C[,,,7](mc)\\T(17){\\B{\\C(2)}}", "<msup><mtext>mc</mtext><mn>2</mn></msup>", "{\\text{mc}}^{2}"},
        // The layout passes over a space between the base and its script.
        {"\\C(mc)\\SP(3)\\T(17){\\B{\\C(2)}}", "<mi>m</mi><msup><mrow><mi>c</mi><mspace", "m{c\\hspace{0.33em}}^{2}"},
        // Left scripts stand on the first unit.
        {"{}_nCk_k", "<mi>C</mi><msub><mi>k</mi><mi>k</mi></msub>", "{}_{n}C{k}_{k}"},
        {"\\T(19){\\B{\\C(n)}}\\C(Ck)",
         "<mmultiscripts><mi>C</mi><mprescripts/><mi>n</mi><none/></mmultiscripts><mi>k</mi>", "{}_{n}{C}k"},
        {"\\T(20){\\B{\\C(a)}}\\C(12x)", "<mmultiscripts><mn>12</mn><mprescripts/><none/><mi>a</mi></mmultiscripts>",
         "{}^{a}{12}x"},
        {"\\T(20){\\B{\\C(a)}}\\C(xy)\\T(17){\\B{\\C(b)}}",
         "<mmultiscripts><mi>x</mi><mprescripts/><none/><mi>a</mi></mmultiscripts><msup><mi>y</mi><mi>b</mi></msup>",
         "{}^{a}{x}{y}^{b}"},
        // An accent stands on the first character of its run.
        {"\\dot{x}y^2", "</mover></mstyle><msup><mi>y</mi><mn>2</mn></msup>", "\\dot{x}{y}^{2}"},
        {"\\A(2,2){\\C(xy)}", "<mover><mi>x</mi><mo accent=\"true\">&#xaf;</mo></mover><mi>y</mi>", "\\bar{x}y"},
        {"\\A(2,2){\\C(xy)}\\T(17){\\B{\\C(2)}}", "</mover><msup><mi>y</mi><mn>2</mn></msup>", "\\bar{x}{y}^{2}"},
    };
    for (const Case& c : cases) {
        const std::string in = c.input;
        const bool typed = in.size() > 1 && in[0] == '\\' && in[1] >= 'A' && in[1] <= 'Z';
        const std::string saved =
            SavedByEditor(typed ? qnftest::Doc("\\B{" + in + "}") : QnfOfLatex("\\[" + in + "\\]"));
        ASSERT_FALSE(saved.empty()) << c.input;
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find(c.mathml), std::string::npos) << c.input << "\n  saved " << Content(saved) << "\n  "
                                                             << mathml;
        EXPECT_EQ(Formula(LatexOf(saved, 1)), c.latex) << c.input << "\n  saved " << Content(saved);
    }
}

// The comparison itself: what it counts as dress, and what as meaning.
TEST(EditorPathMeaning, TheFormsTellMeaningFromDress) {
    struct Case {
        const char* a;
        const char* b;
        Verdict verdict;
    } cases[] = {
        {"<mi>m</mi><msup><mi>c</mi><mn>2</mn></msup>", "<mrow><mi>m</mi><msup><mi>c</mi><mn>2</mn></msup></mrow>", kSame},
        // The base of a script.
        {"<mi>m</mi><msup><mi>c</mi><mn>2</mn></msup>", "<msup><mrow><mi>m</mi><mi>c</mi></mrow><mn>2</mn></msup>",
         kDifferent},
        {"<mo>(</mo><mi>a</mi><msup><mo>)</mo><mn>2</mn></msup>",
         "<msup><mrow><mo>(</mo><mi>a</mi><mo>)</mo></mrow><mn>2</mn></msup>", kSameMeaning},
        {"<mo>(</mo><mi>a</mi><mo>]</mo><msup><mo>)</mo><mn>2</mn></msup>",
         "<mo>(</mo><mi>a</mi><msup><mrow><mo>]</mo><mo>)</mo></mrow><mn>2</mn></msup>", kDifferent},
        // The parts of a fraction and a root.
        {"<mfrac><mi>a</mi><mi>b</mi></mfrac>", "<mfrac><mi>b</mi><mi>a</mi></mfrac>", kDifferent},
        {"<mroot><mi>x</mi><mn>3</mn></mroot>", "<msqrt><mi>x</mi></msqrt>", kDifferent},
        {"<msqrt><mi>x</mi><mi>y</mi></msqrt>", "<msqrt><mrow><mi>x</mi><mi>y</mi></mrow></msqrt>", kSame},
        // Fences, and the signs written in several ways.
        {"<mo>|</mo><mi>x</mi><mo>|</mo>", "<mo>&#x2223;</mo><mi>x</mi><mo>&#x2223;</mo>", kSameMeaning},
        {"<mo>&#x2016;</mo><mi>v</mi><mo>&#x2016;</mo>", "<mo>|</mo><mo>|</mo><mi>v</mi><mo>|</mo><mo>|</mo>",
         kDifferent},
        {"<mi>a</mi><mo>&#x2212;</mo><mn>1</mn>", "<mi>a</mi><mo>-</mo><mn>1</mn>", kSameMeaning},
        // Limits of a large operator under it or beside it; an accent is no power.
        {"<munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover>",
         "<msubsup><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></msubsup>", kSameMeaning},
        {"<mover><mi>x</mi><mo>^</mo></mover>", "<msup><mi>x</mi><mo>^</mo></msup>", kDifferent},
        // Scripts before a base.
        {"<mmultiscripts><mi>C</mi><mprescripts/><mi>n</mi><none/></mmultiscripts>",
         "<msub><mrow/><mi>n</mi></msub><mi>C</mi>", kSameMeaning},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compare(Math(c.a), Math(c.b)), c.verdict)
            << c.a << "\n" << c.b << "\n  " << MeaningForm(Math(c.a)) << "\n  " << MeaningForm(Math(c.b));
}

// Every text export means what the equation shows, on the editor's own path:
// the everyday formulas of the LaTeX corpus (tests/data/latexreader/
// corpus.tex, which the benchmarks also read) pasted and the gallery's
// template samples, each loaded and saved as a document is (the model's save
// joins neighbouring characters into runs), then written as MathML, LaTeX
// (AMS LaTeX, and the bare formula of "LaTeX without Quillnote Data") and
// AsciiMath.  Each export is compared by structure (tests/meaning/
// MathMLForms.h) with what another program reads where one is installed
// (KaTeX's MathML of the pasted LaTeX and of the exported LaTeX, Temml's of
// the bare formula too, MathJax's AsciiMath input for the exported
// AsciiMath), and everywhere with what our own readers read back.  A result is "same" (the same written form), "same
// meaning" (the same meaning form: bases and scripts, parts of fractions and
// roots, cells, the characters and fences in order) or "different meaning";
// every difference in meaning must be one of the named differences below.
#include "tests/meaning/MathMLForms.h"
#include "tests/meaning/MeaningUtil.h"
#include "tests/meaning/PeerReaders.h"

#include "model/CEqn.h"
#include "tests/TestPaths.h"
#include "tests/TestProcess.h"
#include "tex/TexWriter.h"
#include "tools/render/Gallery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <thread>

using namespace meaning;

namespace {

// The formula of a LaTeX export, without the lines of "$" around it.
std::string Formula(std::string latex) {
    while (!latex.empty() && (latex.back() == '\n' || latex.back() == '$')) latex.pop_back();
    size_t from = 0;
    while (from < latex.size() && (latex[from] == '$' || latex[from] == '\n')) ++from;
    return latex.substr(from);
}

enum Verdict { kSame, kSameMeaning, kDifferent };
const char* const kVerdictNames[] = {"same", "same meaning", "different meaning"};

// The written form leaves out what only an attribute says (a bold or an
// upright letter): the meaning decides first.
Verdict Compare(const std::string& reference, const std::string& mathml) {
    if (MeaningForm(reference) != MeaningForm(mathml)) return kDifferent;
    return WrittenForm(reference) == WrittenForm(mathml) ? kSame : kSameMeaning;
}

// kPlainLatex: the bare formula, as "LaTeX without Quillnote Data" copies it.
enum Export { kMathML, kLatex, kPlainLatex, kAsciiMath, kExports };
const char* const kExportNames[] = {"MathML", "LaTeX", "PlainLaTeX", "AsciiMath"};

struct Case {
    std::string name;   // the pasted LaTeX, or the gallery sample's name
    std::string source; // the pasted LaTeX ("" for a gallery sample)
    std::string saved;  // the QNF the editor saves
    std::string texts[kExports];
    std::string ours;   // our MathML of the saved equation
    std::string mathml; // the pasted MathML, its own reference ("" for LaTeX)
    std::string want;   // the MathML the pasted or typed formula means, where given by hand
};

// The bare formula with the options Copy As "LaTeX without Quillnote Data"
// gives: colours kept, and a whole document asked for (the option of the
// other LaTeX copies, which the bare formula never is).
std::string CopiedPlainLatexOf(const std::string& qnf) {
    st_export_param_ltx p = qnftest::LatexParam(4);
    p.ulPackages = kLatexColorPackage;
    p.bDocument = 1;
    std::string out;
    if (!ExportToLatex(qnf, out, p, "", "", "")) return Failure();
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The exports of the saved equation.
void Export(Case& c) {
    c.texts[kMathML] = MathMLOf(c.saved);
    c.texts[kLatex] = Formula(LatexOf(c.saved, 1));
    c.texts[kPlainLatex] = CopiedPlainLatexOf(c.saved);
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
        c.saved = SavedAsDocument(QnfOfLatex("\\[" + line + "\\]"));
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
        c.saved = SavedAsDocument(QnfOfLatex("\\[" + c.source + "\\]"));
        Export(c);
        cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<Case> ScriptOnRunCases() {
    static const char* const kFormulas[] = {
        "E=mc^2",   "ax^2+bx+c", "\\frac12 mv^2",   "AB^T",        "(E[X])^2", "10^{-3}",       "2x10^3", "x_iy_i",
        "a_nb_n^2", "pq^{-1}",   "\\alpha\\beta^2", "\\dot{x}y^2", "f(x)^2",   "\\sin^2x+y^2z", "x2.5^2", "|xy|^2",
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
            c.saved = SavedAsDocument(QnfOfLatex("\\[" + c.source + "\\]"));
        } else {
            c.name = input.mathml;
            c.mathml = Math(input.mathml);
            c.saved = SavedAsDocument(QnfOfMathML(c.mathml));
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
    "\\sin x^2",
    "\\ln x_i",
    "\\cos\\frac{\\pi}{2}",
    "\\log_{10}\\frac{P_{signal}}{P_{noise}}",
    "\\deg\\frac{a}{b}",
    "\\arccos\\theta_0",
    "x\\ \\text{(see below)}",
    "\\text{1st case}",
    "n\\text{-th term}",
    "x_{cost}",
    "t_{exposure}",
    "\\mathrm{\\ell\\sup\\mathrm{d}}",
};
// ---- end of the writers' classes.

std::vector<Case> WrittenFormCases() {
    static const char* const kFormulas[] = {
        "V_{in}",          "V_{out}",          "\\sigma_{xx}",      "x_{max}",     "F_{net}",       "a_{nn}",
        "C_{ox}",          "T_{oo}",           "P_{sum}",           "x_{to}",      "u_{tt}",        "e^{inx}",
        "R_{del}",         "\\|v\\|^2",        "\\|x\\|_2",         "\\|A\\|_F^2", "\\sqrt[3]{2}",  "\\sqrt[3]{8}=2",
        "\\binom{n}{2}",   "\\binom{5}{2}=10", "T^{\\mu}{}_{\\nu}", "x_1{}^2",     "\\text{a — b}", "\\text{pages 1–9}",
        "a \\text{ – } b",
    };
    std::vector<Case> cases = PastedLatexCases(kFormulas);
    for (Case& c : PastedLatexCases(kWriterClassFormulas)) cases.push_back(std::move(c));
    return cases;
}

// Formulas a new user writes where a reader of one export took another
// meaning: a function's name before a script or a fraction (its argument),
// text that begins with a sign or a digit, a staggered index before another
// item, a nuclide of a two-letter element, and a word subscript holding a
// function's name.  Compared with KaTeX's reading of the pasted LaTeX.
std::vector<Case> FunctionArgumentCases() {
    static const char* const kFormulas[] = {
        "\\sin x^2",      "\\ln x_i",          "\\cos\\frac{\\pi}{2}", "\\log_{10}\\frac{P_{signal}}{P_{noise}}",
        "\\tan\\theta_0", "\\deg\\frac{a}{b}",
    };
    return PastedLatexCases(kFormulas);
}
std::vector<Case> SignTextCases() {
    static const char* const kFormulas[] = {
        "x\\ \\text{(see below)}", "\\text{[note]}",    "a_n\\ \\text{1st case}",
        "\\text{2nd order}",       "n\\text{-th term}", "x\\text{ (see)}",
    };
    return PastedLatexCases(kFormulas);
}
// Each formula pasted as MathML, saved by the editor and exported; the
// pasted MathML is its own reference.
std::vector<Case> PastedMathMLCases(std::span<const char* const> formulas) {
    std::vector<Case> cases;
    for (const char* formula : formulas) {
        Case c;
        c.name = formula;
        c.mathml = Math(formula);
        c.saved = SavedAsDocument(QnfOfMathML(c.mathml));
        Export(c);
        cases.push_back(std::move(c));
    }
    return cases;
}

// Text holding the signs typed as math (+, =, −) and letters the editor
// saves by their number (č, ř): one text in every export.
// KaTeX reads an accented letter of a text as the letter under an accent:
// those pasted formulas are given their meaning by hand.
std::vector<Case> TextCases() {
    static const char* const kLatex[] = {
        "\\text{a+b=c}", "\\text{x = 5}", "\\text{a − b}", "x+\\text{+ 5\\%}", "\\text{50 \\% + 1}",
    };
    static const char* const kAccented[][2] = {
        {"\\text{Učitel}", "<mtext>U&#x10d;itel</mtext>"},
        {"\\text{Dvořák}", "<mtext>Dvo&#x159;&#xe1;k</mtext>"},
    };
    static const char* const kMathML[] = {
        "<mtext>+ 5 %</mtext>",
        "<mtext>x = y</mtext>",
        "<mtext>a &#x2212; b</mtext>",
        "<mtext>U&#x10d;itel</mtext>",
        "<mi>p</mi><mo>=</mo><mtext>50 % + 1</mtext>",
    };
    std::vector<Case> cases = PastedLatexCases(kLatex);
    for (const auto& [latex, meaning] : kAccented) {
        const char* const formula[] = {latex};
        cases.push_back(std::move(PastedLatexCases(formula).front()));
        cases.back().want = Math(meaning);
    }
    for (Case& c : PastedMathMLCases(kMathML)) cases.push_back(std::move(c));
    return cases;
}

// Names that AsciiMath readers do not know, which its export quotes: each
// a name, not its letters multiplied.
std::vector<Case> NameCases() {
    static const char* const kFormulas[] = {
        "\\Pr(A\\mid B)", "\\ker f", "\\hom(V,W)", "\\arg z", "\\deg p", "\\inf S+\\sup T", "\\operatorname{sech}x",
    };
    return PastedLatexCases(kFormulas);
}

// Formulas pasted as AsciiMath, with what MathJax reads them as: names the
// editor does not know whole, functions applied in a fraction, a
// differential quotient, the not-element sign, bold Greek.
std::vector<Case> PastedAsciiMathCases() {
    static const char* const kPasted[][2] = {
        {"sech x", "<mi>sech</mi><mi>x</mi>"},
        {"csch x+1", "<mi>csch</mi><mi>x</mi><mo>+</mo><mn>1</mn>"},
        {"tan(x)/sec(x)", "<mfrac><mrow><mi>tan</mi><mo>(</mo><mi>x</mi><mo>)</mo></mrow>"
                          "<mrow><mi>sec</mi><mo>(</mo><mi>x</mi><mo>)</mo></mrow></mfrac>"},
        {"1/sin(x)", "<mfrac><mn>1</mn><mrow><mi>sin</mi><mo>(</mo><mi>x</mi><mo>)</mo></mrow></mfrac>"},
        {"dy/dx", "<mfrac><mrow><mi>d</mi><mi>y</mi></mrow><mrow><mi>d</mi><mi>x</mi></mrow></mfrac>"},
        {"a notin B", "<mi>a</mi><mo>&#x2209;</mo><mi>B</mi>"},
        {"bb(alpha beta)", "<mi mathvariant=\"bold\">&#x3b1;</mi><mi mathvariant=\"bold\">&#x3b2;</mi>"},
        {"bb alpha+x", "<mi mathvariant=\"bold\">&#x3b1;</mi><mo>+</mo><mi>x</mi>"},
    };
    std::vector<Case> cases;
    for (const auto& [asciimath, meaning] : kPasted) {
        Case c;
        c.name = asciimath;
        c.saved = SavedAsDocument(QnfOfAsciiMath(asciimath));
        c.want = Math(meaning);
        Export(c);
        cases.push_back(std::move(c));
    }
    return cases;
}

// Bold lowercase Greek, upright and italic, pasted as LaTeX and as MathML
// (by mathvariant and as the letters of Unicode's bold alphabets): the two
// stay two letters.
std::vector<Case> BoldGreekCases() {
    static const char* const kLatex[] = {"\\mathbf{\\alpha}+\\boldsymbol{\\alpha}", "\\mathbf{\\beta}x"};
    static const char* const kPasted[][2] = {
        {"<mi mathvariant=\"bold\">&#x3b1;</mi><mo>=</mo><mi mathvariant=\"bold-italic\">&#x3b1;</mi>",
         "<mi mathvariant=\"bold\">&#x3b1;</mi><mo>=</mo><mi mathvariant=\"bold-italic\">&#x3b1;</mi>"},
        {"<mi>&#x1d6c2;</mi><mo>=</mo><mi>&#x1d736;</mi>",
         "<mi mathvariant=\"bold\">&#x3b1;</mi><mo>=</mo><mi mathvariant=\"bold-italic\">&#x3b1;</mi>"},
    };
    std::vector<Case> cases = PastedLatexCases(kLatex);
    for (const auto& [mathml, meaning] : kPasted) {
        Case c;
        c.name = mathml;
        c.saved = SavedAsDocument(QnfOfMathML(Math(mathml)));
        c.want = Math(meaning);
        Export(c);
        cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<Case> StaggeredIndexCases() {
    static const char* const kFormulas[] = {
        "T^{\\mu}{}_{\\nu}x^\\nu",
        "\\Gamma^{\\lambda}{}_{\\mu\\nu}=0",
        "\\Lambda^{\\mu'}{}_{\\nu}x^{\\nu}",
        "R^{\\rho}{}_{\\sigma\\mu\\nu}A^{\\sigma}",
        "\\sum_{i}{}^{n} x",
        "a{}_1^2",
    };
    return PastedLatexCases(kFormulas);
}
std::vector<Case> ElementCases() {
    static const char* const kFormulas[] = {
        "\\alpha+{}^{4}_{2}\\mathrm{He}",
        "\\to{}^{234}_{90}\\mathrm{Th}",
        "{}^{60}_{28}\\mathrm{Ni}",
        "n+{}^{235}_{92}\\mathrm{U}\\to{}^{141}_{56}\\mathrm{Ba}+{}^{92}_{36}\\mathrm{Kr}+3n",
        "{}^{239}_{94}\\mathrm{Pu}\\to{}^{235}_{92}\\mathrm{U}+\\alpha",
    };
    return PastedLatexCases(kFormulas);
}
// Bold letters: upright (\mathbf) and italic (\boldsymbol).
std::vector<Case> BoldLetterCases() {
    static const char* const kFormulas[] = {
        "\\mathbf{A}x+\\mathbf{v}",
        "\\boldsymbol{A}x+\\boldsymbol{v}",
        "\\mathbf{F}=m\\boldsymbol{a}",
        "\\boldsymbol{\\alpha}+\\mathbf{\\Gamma}",
        // Bold letters that spell a function's name, and bold digits.
        "\\mathbf{max}+\\mathbf{sin}x",
        "\\mathbf{12}x",
        "\\mathbf{b}+\\mathbf{cost}-\\mathbf{2.5}",
    };
    return PastedLatexCases(kFormulas);
}
std::vector<Case> WordSubscriptCases() {
    static const char* const kFormulas[] = {
        "x_{cost}", "t_{exposure}", "\\mathit{cost}", "\\mathit{target}", "x_{max}", "P_{signal}", "k_{detail}",
    };
    return PastedLatexCases(kFormulas);
}

// Operator names LaTeX has beyond the trigonometric ones, and text holding
// signs, as a new user writes them.
std::vector<Case> OperatorNameAndSignTextCases() {
    static const char* const kFormulas[] = {
        "\\Pr(A\\mid B)=\\frac{\\Pr(A\\cap B)}{\\Pr(B)}",
        "\\ker f=\\{x: f(x)=0\\}",
        "\\hom(V,W)",
        "\\dim\\ker A+\\operatorname{rank}A=n",
        "\\Pr_{x}[x>0]",
        "\\text{if } x<0",
        "\\text{for all } x\\in A",
        "\\text{a+b=c}",
        "f(x)=\\begin{cases}1 & \\text{if } x\\ge 0\\\\ 0 & \\text{otherwise}\\end{cases}",
    };
    return PastedLatexCases(kFormulas);
}

// Italic letters that spell a function's name are variables, beside the
// function itself.
std::vector<Case> ItalicNameLetterCases() {
    static const char* const kFormulas[] = {
        "\\mathit{max}",  "\\mathit{sin}x",    "\\mathit{log}(n)",        "\\mathit{lim}",
        "\\mathit{det}A", "x_{\\mathit{max}}", "\\max_x f+\\mathit{max}", "\\boldsymbol{max}",
    };
    return PastedLatexCases(kFormulas);
}

// Formulas of the classes the readers of pasted text are to keep: MathML's
// fences with empty separators and sizes in its units, LaTeX's suits and
// text commands with blanks, and fractions of two and three bars typed in the
// editor.  Pasted LaTeX is compared with KaTeX's reading as the everyday
// formulas are; pasted MathML and typed QNF with the MathML they mean.
std::vector<Case> ImportClassCases() {
    std::vector<Case> cases;
    for (const char* latex :
         {"\\heartsuit+\\diamondsuit", "\\spadesuit\\clubsuit\\heartsuit_2", "f(n)=\\textrm{if } n \\textrm{ is even}",
          "\\textbf{a b} x", "\\textit{a b} x", "k\\mod m", "a\\equiv b\\mod{n+1}", "\\cancel{x}+y",
          "\\frac{\\cancel{ab}}{a}", "\\colorbox{blue}{$\\color{white}{\\text{Theorem 1:}}$}x"}) {
        Case c;
        c.name = c.source = latex;
        c.saved = SavedAsDocument(QnfOfLatex("\\[" + c.source + "\\]"));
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
        {"white text on a background",
         "<mstyle mathbackground=\"blue\" color=\"white\"><mtext>Theorem 1:</mtext></mstyle><mi>x</mi>",
         "<mtext>Theorem 1:</mtext><mi>x</mi>"},
        {"triple-bar fraction", "\\B{\\C(x)\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(58)}}",
         "<mi>x</mi><munderover><mo>&#x2261;</mo><mn>2</mn><mn>1</mn></munderover>"},
    };
    for (const auto& g : given) {
        Case c;
        c.name = g.name;
        const std::string input = g.input;
        c.saved = SavedAsDocument(input.rfind("\\B{", 0) == 0 ? qnftest::Doc(input) : QnfOfMathML(Math(input)));
        c.want = Math(g.want);
        Export(c);
        cases.push_back(std::move(c));
    }
    return cases;
}

// Colours in every form (a letter, a group, a whole formula, a box's
// ground), text in another script, the strokes of the cancel package and
// signs AsciiMath spells with characters it reads otherwise (||).
std::vector<Case> PlainFormCases() {
    static const char* const kFormulas[] = {
        "\\textcolor{red}{x}+y",     "\\textcolor{orange}{x}+y",
        "a+\\textcolor{blue}{b+c}",  "\\frac{\\textcolor{red}{1}}{x}",
        "{\\color{green}a}=b",       "\\colorbox{yellow}{$x$}+y",
        "\\text{Привет}+x",          "\\text{Привет мир}=y",
        "x_{\\text{мин}}",           "\\cancel{x}+y",
        "\\bcancel{x}+\\xcancel{y}", "\\frac{\\cancel{ab}}{a}",
        "AB\\parallel CD",           "a\\parallel b\\perp c",
    };
    return PastedLatexCases(kFormulas);
}

// Everyday formulas with slots left empty (a script, a fraction's part, a
// root, an accent, a brace's label, a fence's content) and with the parallel
// sign: an empty slot is a slot in every export, ∥ one sign.
std::vector<Case> EmptySlotAndParallelCases() {
    static const char* const kFormulas[] = {
        "x^{}",
        "x_{}",
        "x_{}^{}",
        "{}^{}",
        "{}_{}",
        "\\frac{}{}",
        "\\frac{a}{}",
        "\\frac{}{b}+c",
        "\\sqrt{}",
        "\\sqrt[3]{}",
        "\\hat{}",
        "\\bar{}+x",
        "\\vec{}=0",
        "\\dot{}",
        "\\tilde{}",
        "\\overline{}",
        "\\underline{}",
        "\\overbrace{a}^{}",
        "\\underbrace{a}_{}",
        "\\overbrace{}^{b}",
        "\\left(\\right)",
        "\\left(\\frac{}{}\\right)",
        "\\left[x^{}\\right]",
        "\\sum_{}^{} x",
        "\\sum_{i=1}^{} x_i",
        "\\int_{}^{} f\\,dx",
        "\\int_{0}^{} f",
        "(x^{})^{}",
        "(x^2)^2",
        "(x^{}+1)^{}",
        "(x+1)^{}",
        "e^{}+1",
        "\\frac{\\sqrt{}}{x^{}}",
        "a\\parallel b",
        "x\\parallel y\\parallel z",
        "\\frac{a\\parallel b}{c}",
        "(a\\parallel b)^{2}",
        "a\\parallel{}",
        "{}\\parallel b",
        "\\hat{a}\\parallel\\vec{b}",
        "\\overline{AB}\\parallel\\overline{CD}",
        "x^{}\\parallel y_{}",
        "\\hat{}\\parallel\\bar{}",
    };
    return PastedLatexCases(kFormulas);
}

// Every template of the gallery with its slots left empty: an empty slot is
// a slot in every export, not a gap that the next item falls into.
std::vector<Case> EmptySlotCases() {
    // Templates whose filled form is already a known difference (a frame,
    // long division, a multiple integral, a binomial, array[t]): left out.
    static const std::set<std::string> kKnownFilled = {
        "template_13", "template_14", "template_31", "template_34", "template_47",
        "template_52", "template_54", "template_55", "template_57", "template_60",
    };
    std::vector<Case> cases;
    for (const qnrender::Sample& s : qnrender::template_samples()) {
        if (kKnownFilled.count(s.name)) continue;
        std::string qnf = s.qnf;
        // The letters inside the template go; those beside it stay.
        const size_t from = qnf.find("\\T", qnf.find("\\CONTENT"));
        if (from == std::string::npos) continue;
        size_t depth = 0, end = from;
        for (size_t i = qnf.find('{', from); i < qnf.size(); ++i) {
            if (qnf[i] == '{') ++depth;
            if (qnf[i] == '}' && --depth == 0) {
                end = i;
                break;
            }
        }
        for (size_t at = qnf.find("\\C(", from); at != std::string::npos && at < end; at = qnf.find("\\C(", at)) {
            const size_t close = qnf.find(')', at);
            end -= close + 1 - at;
            qnf.erase(at, close + 1 - at);
        }
        Case c;
        c.name = s.name + " empty";
        c.saved = SavedAsDocument(qnf);
        if (c.saved.empty()) continue;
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
        c.saved = SavedAsDocument(s.qnf);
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
        c.saved = SavedAsDocument(head + content + "}");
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
    if (e == kLatex || e == kPlainLatex) qnf = QnfOfLatex("\\[" + c.texts[e] + "\\]");
    if (e == kAsciiMath) qnf = QnfOfAsciiMath(c.texts[e]);
    if (qnf.rfind("ERR", 0) == 0 || qnf.rfind("BLOCK", 0) == 0) return "<merror>" + qnf + "</merror>";
    return MathMLOf(SavedAsDocument(qnf));
}

struct Tally {
    int counts[3] = {0, 0, 0};
};

// A class of formulas, with its title.  Pasted formulas are compared with
// KaTeX's reading of what was pasted (or the meaning given); the gallery's
// templates with our MathML.
struct CaseSet {
    const char* title;
    std::vector<Case> cases;
    bool pasted = true;
    // Whether our own readers' reading back is judged too (the gallery's
    // empty slots are judged by the other programs' readers: what our
    // readers of LaTeX and MathML make of an empty group is theirs to
    // answer), and our AsciiMath reader's where the others' are not.
    bool byUs = true;
    bool asciiMathByUs = true;
};

std::vector<CaseSet> AllSets() {
    std::vector<CaseSet> sets;
    sets.push_back({"everyday formulas", EverydayCases()});
    sets.push_back({"scripts on runs", ScriptOnRunCases()});
    sets.push_back({"groups, empty bases and operator names as bases", ScriptClassCases()});
    sets.push_back({"names, norms, digits, bare scripts and dashes", WrittenFormCases()});
    sets.push_back({"function names before a script or a fraction", FunctionArgumentCases()});
    sets.push_back({"text that begins with a sign", SignTextCases()});
    sets.push_back({"signs and letters by number inside text", TextCases()});
    sets.push_back({"names AsciiMath readers do not know", NameCases()});
    sets.push_back({"pasted AsciiMath", PastedAsciiMathCases()});
    sets.push_back({"bold Greek, upright and italic", BoldGreekCases()});
    sets.push_back({"staggered indices before another item", StaggeredIndexCases()});
    sets.push_back({"two-letter elements", ElementCases()});
    sets.push_back({"word subscripts holding a function's name", WordSubscriptCases()});
    sets.push_back({"italic letters that spell a function's name", ItalicNameLetterCases()});
    sets.push_back({"bold letters", BoldLetterCases()});
    sets.push_back({"operator names and text with signs", OperatorNameAndSignTextCases()});
    sets.push_back({"import classes", ImportClassCases()});
    sets.push_back({"colours, text in other scripts, strokes and parallels", PlainFormCases()});
    sets.push_back({"everyday formulas with empty slots and parallels", EmptySlotAndParallelCases()});
    sets.push_back({"gallery templates", GalleryCases(), false});
    sets.push_back({"gallery templates with empty slots", EmptySlotCases(), false, false, true});
    return sets;
}

std::string Counts(const Tally& t) {
    return std::to_string(t.counts[kSame]) + " / " + std::to_string(t.counts[kSameMeaning]) + " / " +
           std::to_string(t.counts[kDifferent]);
}

} // namespace

// Differences in meaning that are known: what a format or a peer cannot say,
// each with its reason and the one reading it accepts (the meaning form of
// what the reader read); any other reading of the same formula is reported.
// Keys: the check ("ours" or "peer"), the export and the case's name.
struct Known {
    const char* why;
    const char* reading;
};

const std::map<std::string, Known>& KnownDifferences() {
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
                                         "\\atop around \\left, array[t])";
    static const char* const kNoBoldItalic = "AsciiMath has no bold italic: a bold italic letter is written bold, bb";
    static const char* const kAsciiMathCancelOnly =
        "AsciiMath has the rising stroke only (cancel): the falling stroke and the cross are left out, with a warning";
    static const char* const kKatexSuits = "KaTeX has no \\varheartsuit, \\vardiamondsuit (txfonts, pxfonts), "
                                           "LaTeX's black heart and diamond";
    static const char* const kKatexAccentedText =
        "KaTeX reads an accented letter of a text as the letter under an accent";
    static const std::map<std::string, Known> kGiven = {
        {R"(peer|AsciiMath|\iint_D f(x,y)\,dx\,dy)", {kNoMultipleIntegral, "msub(∫∫; D) f(x,y)dxdy"}},
        {"peer|AsciiMath|template_31", {kNoMultipleIntegral, "a msub(∫∫; y) xb"}},
        {"peer|AsciiMath|template_34", {kNoMultipleIntegral, "a msubsup(∫∫∫; y; z) xb"}},

        {"ours|LaTeX|template_13", {kReadPlainTex, "a mfrac(; ) mover(x; ¯)) b"}},
        {"ours|LaTeX|template_14", {kReadPlainTex, "a mfrac(y; ) mover(x; ¯)) b"}},
        {"ours|LaTeX|template_54", {kReadPlainTex, "a mfrac() munder(x; ¯); ) b"}},
        {"ours|LaTeX|template_55", {kReadPlainTex, "a mfrac() munder(y; ¯); x) b"}},
        {"ours|LaTeX|template_60", {kReadPlainTex, "a mfrac() munder(x; ¯); ) b"}},

        {R"(ours|AsciiMath|\binom{n}{k} = \frac{n!}{k!(n-k)!})",
         {kNoBinomial, "( mtable(mtr(mtd(n)); mtr(mtd(k))) )= mfrac(n!; k!(n-k)!)"}},
        {R"(peer|AsciiMath|\binom{n}{k} = \frac{n!}{k!(n-k)!})",
         {kNoBinomial, "( mtable(mtr(mtd(n)); mtr(mtd(k))) )= mfrac(n!; k!(n-k)!)"}},
        {R"(ours|AsciiMath|\binom{n}{2})", {kNoBinomial, "( mtable(mtr(mtd(n)); mtr(mtd(2))) )"}},
        {R"(peer|AsciiMath|\binom{n}{2})", {kNoBinomial, "( mtable(mtr(mtd(n)); mtr(mtd(2))) )"}},
        {R"(ours|AsciiMath|\binom{5}{2}=10)", {kNoBinomial, "( mtable(mtr(mtd(5)); mtr(mtd(2))) )=10"}},
        {R"(peer|AsciiMath|\binom{5}{2}=10)", {kNoBinomial, "( mtable(mtr(mtd(5)); mtr(mtd(2))) )=10"}},
        {"ours|AsciiMath|template_52", {kNoBinomial, "a mtable(mtr(mtd(y)); mtr(mtd(x))) b"}},
        {"peer|AsciiMath|template_52", {kNoBinomial, "a mtable(mtr(mtd(y)); mtr(mtd(x))) b"}},
        {R"(ours|AsciiMath|\boxed{E = mc^2})", {kNoFrame, "E=m msup(c; 2)"}},
        {R"(peer|AsciiMath|\boxed{E = mc^2})", {kNoFrame, "E=m msup(c; 2)"}},
        {"ours|AsciiMath|template_13", {kNoFrame, "axb"}},
        {"peer|AsciiMath|template_13", {kNoFrame, "axb"}},
        {"ours|AsciiMath|template_14", {kNoFrame, "a mover(x; y) b"}},
        {"peer|AsciiMath|template_14", {kNoFrame, "a mover(x; y) b"}},
        {"ours|AsciiMath|template_54", {kNoFrame, "axb"}},
        {"peer|AsciiMath|template_54", {kNoFrame, "axb"}},
        {"ours|AsciiMath|template_55", {kNoFrame, "a munder(y; x) b"}},
        {"peer|AsciiMath|template_55", {kNoFrame, "a munder(y; x) b"}},
        {"ours|AsciiMath|template_57", {kNoFrame, "axb"}},
        {"peer|AsciiMath|template_57", {kNoFrame, "axb"}},
        {"ours|AsciiMath|template_60", {kNoFrame, "axb"}},
        {"peer|AsciiMath|template_60", {kNoFrame, "axb"}},
        {"peer|LaTeX|template_13", {kKatexTex, "merror()"}},
        {"peer|LaTeX|template_14", {kKatexTex, "merror()"}},
        {"peer|LaTeX|template_47", {kKatexTex, "merror()"}},
        {"peer|LaTeX|template_54", {kKatexTex, "merror()"}},
        {"peer|LaTeX|template_55", {kKatexTex, "merror()"}},
        {"peer|LaTeX|template_60", {kKatexTex, "merror()"}},
        {"peer|LaTeX|black suits", {kKatexSuits, "merror()"}},

        {R"(peer|LaTeX|\text{Učitel})", {kKatexAccentedText, "U mover(c; ˇ) \"itel\""}},
        {R"(peer|LaTeX|\text{Dvořák})", {kKatexAccentedText, "\"Dvo\" mover(r; ˇ) mover(a; ˊ) k"}},
        {"peer|LaTeX|<mtext>U&#x10d;itel</mtext>", {kKatexAccentedText, "U mover(c; ˇ) \"itel\""}},

        {R"(ours|AsciiMath|\boldsymbol{A}x+\boldsymbol{v})", {kNoBoldItalic, "[bold]Ax+[bold]v"}},
        {R"(peer|AsciiMath|\boldsymbol{A}x+\boldsymbol{v})", {kNoBoldItalic, "[bold]Ax+[bold]v"}},
        {R"(ours|AsciiMath|\mathbf{F}=m\boldsymbol{a})", {kNoBoldItalic, "[bold]F=m[bold]a"}},
        {R"(peer|AsciiMath|\mathbf{F}=m\boldsymbol{a})", {kNoBoldItalic, "[bold]F=m[bold]a"}},
        {R"(peer|AsciiMath|\boldsymbol{\alpha}+\mathbf{\Gamma})", {kNoBoldItalic, "[bold]α+[bold]Γ"}},
        {R"(ours|AsciiMath|\boldsymbol{\alpha}+\mathbf{\Gamma})", {kNoBoldItalic, "[bold]α+[bold]Γ"}},
        {R"(ours|AsciiMath|\mathbf{\alpha}+\boldsymbol{\alpha})", {kNoBoldItalic, "[bold]α+[bold]α"}},
        {R"(peer|AsciiMath|\mathbf{\alpha}+\boldsymbol{\alpha})", {kNoBoldItalic, "[bold]α+[bold]α"}},
        {R"(ours|AsciiMath|<mi mathvariant="bold">&#x3b1;</mi><mo>=</mo><mi mathvariant="bold-italic">&#x3b1;</mi>)",
         {kNoBoldItalic, "[bold]α=[bold]α"}},
        {R"(peer|AsciiMath|<mi mathvariant="bold">&#x3b1;</mi><mo>=</mo><mi mathvariant="bold-italic">&#x3b1;</mi>)",
         {kNoBoldItalic, "[bold]α=[bold]α"}},
        {"ours|AsciiMath|<mi>&#x1d6c2;</mi><mo>=</mo><mi>&#x1d736;</mi>", {kNoBoldItalic, "[bold]α=[bold]α"}},
        {"peer|AsciiMath|<mi>&#x1d6c2;</mi><mo>=</mo><mi>&#x1d736;</mi>", {kNoBoldItalic, "[bold]α=[bold]α"}},
        {R"(ours|AsciiMath|\boldsymbol{max})", {kNoBoldItalic, "[bold]m[bold]a[bold]x"}},
        {R"(peer|AsciiMath|\boldsymbol{max})", {kNoBoldItalic, "[bold]m[bold]a[bold]x"}},

        {R"(ours|AsciiMath|\bcancel{x}+\xcancel{y})", {kAsciiMathCancelOnly, "x+y"}},
        {R"(peer|AsciiMath|\bcancel{x}+\xcancel{y})", {kAsciiMathCancelOnly, "x+y"}},
    };
    // The bare formula ("LaTeX without Quillnote Data") differs from AMS
    // LaTeX only where amsmath is not wanted: what a reader makes of one it
    // makes of the other.  Temml is asked whether it reads the bare formula
    // at all, and refuses the TeX that KaTeX refuses.
    static const std::map<std::string, Known> known = [] {
        std::map<std::string, Known> all = kGiven;
        for (const auto& [key, given] : kGiven) {
            const size_t at = key.find("|LaTeX|");
            if (at == std::string::npos) continue;
            const std::string name = key.substr(at + 7);
            // The bare formula writes the top-aligned matrix without
            // array[t], which KaTeX and Temml read.
            if (name == "template_47") continue;
            all.emplace(key.substr(0, at) + "|PlainLaTeX|" + name, given);
            if (key.rfind("peer|", 0) == 0 && given.why == kKatexTex) all.emplace("temml|PlainLaTeX|" + name, given);
        }
        return all;
    }();
    return known;
}

namespace {

// The readings seen to differ, by key.
using Seen = std::map<std::string, std::string>;

// Adds one verdict to the tally and a line to the report when the meaning
// differs and is not a known difference with that reading.
void Judge(const std::string& check, int e, const Case& c, const std::string& reference, const std::string& got,
           Tally& tally, std::string& report, Seen& seen) {
    const Verdict v = Compare(reference, got);
    ++tally.counts[v];
    if (v != kDifferent) return;
    const std::string key = check + "|" + kExportNames[e] + "|" + c.name;
    const std::string reading = MeaningForm(got);
    seen[key] = reading;
    const auto known = KnownDifferences().find(key);
    if (known != KnownDifferences().end() && reading == known->second.reading) return;
    report +=
        key + "\n  export " + c.texts[e] + "\n  want   " + MeaningForm(reference) + "\n  got    " + reading + "\n";
    if (known != KnownDifferences().end())
        report += "  a known difference (" + std::string(known->second.why) + "), but its reading was " +
                  known->second.reading + "\n";
}

void Print(const std::string& title, const Tally (&tallies)[kExports]) {
    std::printf("%s (same / same meaning / different meaning):\n", title.c_str());
    for (int e = 0; e < kExports; ++e) std::printf("  %-10s %s\n", kExportNames[e], Counts(tallies[e]).c_str());
}

// Adds a set's tallies to the whole run's.
void AddTo(Tally (&total)[kExports], const Tally (&tallies)[kExports]) {
    for (int e = 0; e < kExports; ++e)
        for (int v = 0; v < 3; ++v) total[e].counts[v] += tallies[e].counts[v];
}

// A known difference of the check that no longer occurs is to be taken off
// the list: the report says so.
void ReportStale(const std::string& check, const Seen& seen, std::string& report) {
    for (const auto& [key, known] : KnownDifferences())
        if (key.rfind(check + "|", 0) == 0 && !seen.count(key))
            report += "no longer different, to take off the list: " + key + " (" + known.why + ")\n";
}

} // namespace

// Our readers read every export of the saved equation back to the same
// structure as our MathML of it.
TEST(EditorPathMeaning, OurReadersReadEveryExportBack) {
    const std::vector<CaseSet> sets = AllSets();
    ASSERT_GE(sets.front().cases.size(), 60u);
    ASSERT_GE(sets[sets.size() - 2].cases.size(), 60u);
    std::string report;
    Seen seen;
    // What was pasted or typed with a meaning given by hand is read so.
    Tally read[kExports];
    for (const CaseSet& set : sets)
        for (const Case& c : set.cases)
            if (!c.want.empty()) Judge("read", kMathML, c, c.want, c.ours, read[kMathML], report, seen);
    std::printf("import classes, our MathML of what was read: %s\n", Counts(read[kMathML]).c_str());
    Tally total[kExports];
    for (const CaseSet& set : sets) {
        if (!set.byUs && !set.asciiMathByUs) continue;
        Tally tallies[kExports];
        for (const Case& c : set.cases) {
            ASSERT_FALSE(c.saved.empty()) << c.name;
            for (int e = 0; e < kExports; ++e)
                if (set.byUs || e == kAsciiMath)
                    Judge("ours", e, c, c.ours, ReadBackByUs(c, e), tallies[e], report, seen);
        }
        Print(std::string(set.title) + ", read back by our readers", tallies);
        AddTo(total, tallies);
    }
    Print("all sets, read back by our readers", total);
    ReportStale("ours", seen, report);
    EXPECT_EQ(report, "");
}

// Another program's reader of each format reads our exports as the pasted
// formula means (KaTeX's reading of it), or, for the gallery, as our MathML
// says.
TEST(EditorPathMeaning, OtherReadersReadEveryExportAsMeant) {
    const std::string modules = qnftest::NodeModules();
    QN_NEED_PEERS(PeersInstalled(modules), "node or a peer reader (katex, temml, mathjax-full) is not installed "
                                           "(tools/deps.sh): only our readers were compared");
    const std::vector<CaseSet> sets = AllSets();

    // Jobs for the peer readers: the pasted LaTeX, the exported LaTeX, the exported AsciiMath.
    std::string json = "[";
    // What a job reads: an export (by KaTeX, or MathJax for AsciiMath), the
    // pasted LaTeX (by KaTeX), or the bare formula by Temml.
    enum { kPasted = kExports, kTemmlPlain, kReads };
    struct Job {
        size_t set, index;
        int what;
    };
    std::vector<Job> jobs;
    auto add = [&](size_t set, size_t i, int what, const char* reader, const std::string& text) {
        json += (jobs.empty() ? "[" : ",[") + qntest::JsonString(reader) + "," + qntest::JsonString(text) + "]";
        jobs.push_back({set, i, what});
    };
    for (size_t k = 0; k < sets.size(); ++k)
        for (size_t i = 0; i < sets[k].cases.size(); ++i) {
            const Case& c = sets[k].cases[i];
            if (!c.source.empty()) add(k, i, kPasted, "katex", c.source);
            add(k, i, kLatex, "katex", c.texts[kLatex]);
            add(k, i, kPlainLatex, "katex", c.texts[kPlainLatex]);
            add(k, i, kTemmlPlain, "temml", c.texts[kPlainLatex]);
            add(k, i, kAsciiMath, "asciimath", c.texts[kAsciiMath]);
        }
    json += "]";
    std::string output;
    ASSERT_TRUE(qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/meaning/peer_mathml.js", modules, json, output))
        << output;
    ASSERT_NE(output.find("done\t" + std::to_string(jobs.size())), std::string::npos) << output;
    // Per set and case: the pasted LaTeX as KaTeX reads it, and each export as its peer reads it.
    std::vector<std::vector<std::array<std::string, kReads>>> read(sets.size());
    for (size_t k = 0; k < sets.size(); ++k) read[k].resize(sets[k].cases.size());
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("done", 0) == 0) continue;
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        std::string mathml = line.substr(tab + 1);
        // A refusal, without its message (which need not be XML).
        if (mathml.rfind("!\t", 0) == 0) mathml = "<merror>refused</merror>";
        const Job& job = jobs.at(std::stoul(line.substr(0, tab)));
        read[job.set][job.index][job.what] = mathml;
    }

    std::string report;
    Seen seen;
    Tally total[kExports], temml[kExports];
    for (size_t k = 0; k < sets.size(); ++k) {
        const CaseSet& set = sets[k];
        Tally tallies[kExports];
        for (size_t i = 0; i < set.cases.size(); ++i) {
            const Case& c = set.cases[i];
            // The pasted formula as KaTeX reads it, pasted MathML as it
            // stands or a meaning given by hand; a gallery sample as our
            // MathML says.
            const std::string& want = !c.mathml.empty() ? c.mathml
                                      : !c.want.empty() ? c.want
                                      : set.pasted      ? read[k][i][kPasted]
                                                        : c.ours;
            if (set.pasted) Judge("peer", kMathML, c, want, c.texts[kMathML], tallies[kMathML], report, seen);
            for (int e : {kLatex, kPlainLatex, kAsciiMath})
                Judge("peer", e, c, want, read[k][i][e], tallies[e], report, seen);
            // Temml writes bold and script letters as Unicode's mathematical
            // letters and an overline as an enclosure, which the meaning
            // form does not take for the same: it is judged on refusals.
            const std::string& byTemml = read[k][i][kTemmlPlain];
            Judge("temml", kPlainLatex, c, want, byTemml.rfind("<merror>", 0) == 0 ? byTemml : want, temml[kPlainLatex],
                  report, seen);
        }
        Print(std::string(set.title) +
                  (set.pasted ? ", against KaTeX's reading of the pasted LaTeX (pasted MathML: itself; or the meaning "
                                "given)"
                              : ", against our MathML (the MathML export itself not counted)"),
              tallies);
        AddTo(total, tallies);
    }
    Print("all sets, against the other programs' readers", total);
    std::printf("  Temml reading PlainLaTeX: %s\n", Counts(temml[kPlainLatex]).c_str());
    ReportStale("peer", seen, report);
    ReportStale("temml", seen, report);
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
        {"{}_nCk_k", "<mmultiscripts><mi>C</mi><mprescripts/><mi>n</mi><none/></mmultiscripts><msub><mi>k</mi>",
         "{}_{n}{C}{k}_{k}"},
        {"\\T(19){\\B{\\C(n)}}\\C(Ck)",
         "<mmultiscripts><mi>C</mi><mprescripts/><mi>n</mi><none/></mmultiscripts><mi>k</mi>", "{}_{n}{C}k"},
        {"\\T(20){\\B{\\C(a)}}\\C(12x)", "<mmultiscripts><mn>12</mn><mprescripts/><none/><mi>a</mi></mmultiscripts>",
         "{}^{a}{12}x"},
        {"\\T(20){\\B{\\C(a)}}\\C(xy)\\T(17){\\B{\\C(b)}}",
         "<mmultiscripts><mi>x</mi><mprescripts/><none/><mi>a</mi></mmultiscripts><msup><mi>y</mi><mi>b</mi></msup>",
         "{}^{a}{x}{y}^{b}"},
        // Before a word in the math style given (an element's symbol) a left
        // script stands before the whole word.
        {"\\C(n+)\\T(18){\\B{\\C(92)}\\B{\\C(235)}}\\C[,,,0,,0,,1,,](Ux)",
         "<mmultiscripts><mi>Ux</mi><mprescripts/><mn>92</mn><mn>235</mn></mmultiscripts>",
         "n+{}_{92}^{235}{\\mathrm{Ux}}"},
        {"\\T(20){\\B{\\C(4)}}\\C[,,,0,,0,,1,,](He)\\C(x)",
         "<mmultiscripts><mi>He</mi><mprescripts/><none/><mn>4</mn></mmultiscripts><mi>x</mi>",
         "{}^{4}{\\mathrm{He}}x"},
        // An accent stands on the first character of its run.
        {"\\dot{x}y^2", "</mover></mstyle><msup><mi>y</mi><mn>2</mn></msup>", "\\dot{x}{y}^{2}"},
        {"\\A(2,2){\\C(xy)}", "<mover><mi>x</mi><mo accent=\"true\">&#xaf;</mo></mover><mi>y</mi>", "\\bar{x}y"},
        {"\\A(2,2){\\C(xy)}\\T(17){\\B{\\C(2)}}", "</mover><msup><mi>y</mi><mn>2</mn></msup>", "\\bar{x}{y}^{2}"},
    };
    for (const Case& c : cases) {
        const std::string in = c.input;
        const bool typed = in.size() > 1 && in[0] == '\\' && in[1] >= 'A' && in[1] <= 'Z';
        const std::string saved =
            SavedAsDocument(typed ? qnftest::Doc("\\B{" + in + "}") : QnfOfLatex("\\[" + in + "\\]"));
        ASSERT_FALSE(saved.empty()) << c.input;
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find(c.mathml), std::string::npos)
            << c.input << "\n  saved " << Content(saved) << "\n  " << mathml;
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
        {"<mi>m</mi><msup><mi>c</mi><mn>2</mn></msup>", "<mrow><mi>m</mi><msup><mi>c</mi><mn>2</mn></msup></mrow>",
         kSame},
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
        // Scripts before a base are its prescripts, the same as scripts on
        // nothing before it, but not prescripts on a part of it.
        {"<mmultiscripts><mi>C</mi><mprescripts/><mi>n</mi><none/></mmultiscripts>",
         "<msub><mrow/><mi>n</mi></msub><mi>C</mi>", kSameMeaning},
        {"<mo>+</mo><msubsup><mrow/><mn>2</mn><mn>4</mn></msubsup><mrow><mi mathvariant=\"normal\">H</mi>"
         "<mi mathvariant=\"normal\">e</mi></mrow>",
         "<mo>+</mo><mmultiscripts><mi>He</mi><mprescripts/><mn>2</mn><mn>4</mn></mmultiscripts>", kSameMeaning},
        {"<mo>+</mo><msubsup><mrow/><mn>2</mn><mn>4</mn></msubsup><mrow><mi mathvariant=\"normal\">H</mi>"
         "<mi mathvariant=\"normal\">e</mi></mrow>",
         "<mo>+</mo><mmultiscripts><mi mathvariant=\"normal\">H</mi><mprescripts/><mn>2</mn><mn>4</mn></mmultiscripts>"
         "<mi mathvariant=\"normal\">e</mi>",
         kDifferent},
        // MathJax puts scripts in a row of their own.
        {"<mrow><msub><mrow/><mi>n</mi></msub></mrow><mi>C</mi>",
         "<mmultiscripts><mi>C</mi><mprescripts/><mi>n</mi><none/></mmultiscripts>", kSameMeaning},
        // Scripts on nothing just after scripts are staggered after them, not
        // prescripts of what follows.
        {"<msup><mi>T</mi><mi>&#x3bc;</mi></msup><msub><mrow/><mi>&#x3bd;</mi></msub><msup><mi>x</mi><mi>&#x3bd;</mi></"
         "msup>",
         "<mmultiscripts><mi>T</mi><none/><mi>&#x3bc;</mi><mi>&#x3bd;</mi><none/></mmultiscripts>"
         "<msup><mi>x</mi><mi>&#x3bd;</mi></msup>",
         kSameMeaning},
        {"<msup><mi>T</mi><mi>&#x3bc;</mi></msup><msub><mrow/><mi>&#x3bd;</mi></msub><msup><mi>x</mi><mi>&#x3bd;</mi></"
         "msup>",
         "<msup><mi>T</mi><mi>&#x3bc;</mi></msup><mmultiscripts><mi>x</mi><none/><mi>&#x3bd;</mi>"
         "<mprescripts/><mi>&#x3bd;</mi><none/></mmultiscripts>",
         kDifferent},
        {"<munder><mo>&#x2211;</mo><mi>i</mi></munder><msup><mrow/><mi>n</mi></msup><mi>x</mi>",
         "<munder><mo>&#x2211;</mo><mi>i</mi></munder><mmultiscripts><mi>x</mi><mprescripts/><none/><mi>n</mi>"
         "</mmultiscripts>",
         kDifferent},
        // At the end of a row, and before an empty row, they stand on nothing.
        {"<mi>a</mi><msubsup><mrow/><mn>1</mn><mn>2</mn></msubsup><mrow/>",
         "<mi>a</mi><mmultiscripts><none/><mprescripts/><mn>1</mn><mn>2</mn></mmultiscripts>", kSameMeaning},
        {"<mi>a</mi><msubsup><mrow/><mn>1</mn><mn>2</mn></msubsup>",
         "<msubsup><mi>a</mi><mn>1</mn><mn>2</mn></msubsup>", kDifferent},
        // A word (an identifier of several letters, upright letters side by
        // side, a text) is not the italic letters of its variables, nor a
        // function's name and a letter.
        {"<mi>cost</mi>",
         "<mi mathvariant=\"normal\">c</mi><mi mathvariant=\"normal\">o</mi>"
         "<mi mathvariant=\"normal\">s</mi><mi mathvariant=\"normal\">t</mi>",
         kSameMeaning},
        {"<mi>cost</mi>", "<mi>c</mi><mi>o</mi><mi>s</mi><mi>t</mi>", kDifferent},
        {"<mi>c</mi><mi>o</mi><mi>s</mi><mi>t</mi>", "<mi>cos</mi><mo>&#x2061;</mo><mi>t</mi>", kDifferent},
        {"<mtext>(see below)</mtext>",
         "<mo>(</mo><mi>s</mi><mi>e</mi><mi>e</mi><mi>b</mi><mi>e</mi><mi>l</mi><mi>o</mi>"
         "<mi>w</mi><mo>)</mo>",
         kDifferent},
        {"<mtext>He</mtext>", "<mi>He</mi>", kSameMeaning},
        {"<mo>lim</mo>", "<mi>lim</mi>", kSame},
        // An alphabet only an attribute names is meaning too.
        {"<mi mathvariant=\"bold\">A</mi>", "<mi mathvariant=\"bold-italic\">A</mi>", kDifferent},
        // One upright letter is the letter (an upright d, a capital Greek letter).
        {"<mi mathvariant=\"normal\">d</mi><mi>x</mi>", "<mi>d</mi><mi>x</mi>", kSame},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compare(Math(c.a), Math(c.b)), c.verdict)
            << c.a << "\n"
            << c.b << "\n  " << MeaningForm(Math(c.a)) << "\n  " << MeaningForm(Math(c.b));
}

// An upright word pasted as LaTeX (an operator's name the editor lacks, an
// element's symbol) is one identifier in the MathML export, not its letters
// side by side: a reader of MathML takes four identifiers for a product.
TEST(EditorPathMeaning, UprightWordsAreOneIdentifier) {
    const struct {
        const char* latex;
        const char* token; // the word as the written form gives it
    } cases[] = {
        {"\\mathrm{cost}(x)", "fn:cost"},
        {"\\mathrm{sinc}(x)=\\frac{\\sin x}{x}", "fn:sinc"},
        {"\\alpha+{}^{4}_{2}\\mathrm{He}", "fn:He"},
        {"\\to{}^{234}_{90}\\mathrm{Th}", "fn:Th"},
        {"x_{\\mathrm{max}}", "fn:max"},
    };
    for (const auto& c : cases) {
        const std::string mathml = MathMLOf(SavedAsDocument(QnfOfLatex("\\[" + std::string(c.latex) + "\\]")));
        const std::string written = WrittenForm(mathml);
        // The tokens of the written form, between blanks, brackets and semicolons.
        std::set<std::string> tokens;
        std::string token;
        for (const char ch : written + " ") {
            if (ch == ' ' || ch == '(' || ch == ')' || ch == ';') {
                tokens.insert(token);
                token.clear();
            } else {
                token += ch;
            }
        }
        EXPECT_TRUE(tokens.count(c.token)) << c.latex << "\n  " << written << "\n  " << mathml;
    }
}

// ---- Every formula of the sets as the TeX programs set it: the Plain TeX
// that Copy As and Save As write compiles with tex (the plain format), the
// LaTeX documents of both dialects with pdflatex (the bare formula, for
// the web's readers, is KaTeX's to read below).  The formulas go into one document per
// format and preamble, and each error names the formula it stands in.

namespace {

struct TexBatch {
    std::string preamble;
    std::string body;
    std::vector<std::pair<int, std::string>> starts; // first line of each formula in the document, and its name
    std::string log;
};

// Lines as TeX counts them: a carriage return (the TeX writer's line break)
// ends a line as a line feed does.
int LinesIn(const std::string& text) {
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i)
        n += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    return n;
}

// Adds a formula's text to the batch, on lines of its own.
void AddFormula(TexBatch& batch, const std::string& name, const std::string& text) {
    batch.starts.emplace_back(LinesIn(batch.preamble) + LinesIn(batch.body) + 1, name + "\n" + text);
    batch.body += text + "\n";
}

// Runs the program on the document in a folder of its own; answers its log.
std::string RunTexProgram(const std::string& program, const std::string& document, const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qn_" + program + "_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "doc.tex") << document;
    std::string log;
    qntest::RunCapture({program, "-interaction=nonstopmode", "-no-shell-escape", "-output-directory=" + dir.string(),
                        (dir / "doc.tex").string()},
                       log);
    std::filesystem::remove_all(dir);
    return log;
}

// The class of a TeX error: the command a "! Undefined control sequence."
// stands at (the last control word of the context line after it: the
// line's text, or an argument's or alignment template's), otherwise the
// message.
std::string ErrorClass(const std::string& message, const std::string& at) {
    if (message != "! Undefined control sequence.") return message.substr(2);
    std::string text = at;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const size_t slash = text.rfind('\\');
    return "undefined " + (slash == std::string::npos ? text : text.substr(slash));
}

// The errors of a log ("! message" and, a few lines on, "l.<line> text"),
// each with the formula whose lines hold it: the classes seen, the formulas
// that failed, and a report line for each error of a class not known.
void ReadTexErrors(const TexBatch& batch, const std::string& what, const std::set<std::string>& known,
                   std::set<std::string>& classes, std::set<std::string>& failed, std::string& report) {
    std::istringstream log(batch.log);
    std::string line, message, context;
    while (std::getline(log, line)) {
        if (line.rfind("! ", 0) == 0) {
            message = line;
            std::getline(log, context);
            if (context.rfind("l.", 0) != 0) continue;
            line = context;
        }
        if (message.empty() || line.rfind("l.", 0) != 0) continue;
        const int at = std::atoi(line.c_str() + 2);
        std::string where = "(before the first formula)";
        for (const auto& [first, name] : batch.starts)
            if (first <= at) where = name;
        const std::string kind = ErrorClass(message, context);
        classes.insert(kind);
        failed.insert(where);
        if (!known.count(kind)) report += what + ": " + message + " at " + line + "\n  " + where + "\n";
        message.clear();
    }
    if (batch.log.find("Output written") == std::string::npos) report += what + ": no output\n" + batch.log + "\n";
}

// The first package the preamble loads that this TeX installation lacks
// (tools/deps.sh installs the common parts of TeX Live, not cancel or
// txfonts); "" when it has them all.
std::string MissingPackage(const std::string& preamble) {
    static std::map<std::string, bool> found;
    std::istringstream lines(preamble);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("\\usepackage", 0) != 0) continue;
        const size_t open = line.rfind('{'), close = line.rfind('}');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::istringstream names(line.substr(open + 1, close - open - 1));
        for (std::string name; std::getline(names, name, ',');) {
            if (!found.count(name)) {
                std::string path;
                found[name] = qntest::RunCapture({"kpsewhich", name + ".sty"}, path) && !path.empty();
            }
            if (!found[name]) return name;
        }
    }
    return "";
}

} // namespace

TEST(EditorPathMeaning, EveryFormulaCompilesWithTexAndPdfLatex) {
    std::string version;
    ASSERT_TRUE(qntest::RunCapture({"tex", "-version"}, version)) << "tex is missing (tools/deps.sh installs texlive)";
    ASSERT_TRUE(qntest::RunCapture({"pdflatex", "-version"}, version)) << "pdflatex is missing";
    const std::vector<CaseSet> sets = AllSets();

    // Plain TeX, as Save As writes it (full) and as Copy As does (minimal).
    TexBatch plain;
    std::map<std::string, TexBatch> latex;
    int formulas = 0;
    for (const CaseSet& set : sets)
        for (const Case& c : set.cases) {
            ++formulas;
            CEqn e;
            CEq* root = e.eq_load(c.saved, 0);
            ASSERT_NE(root, nullptr) << c.name;
            e.SetContent(root, 0);
            for (const bool minimal : {false, true}) {
                std::optional<std::string> tex = ExportTex(&e, e.m_Root, minimal);
                ASSERT_TRUE(tex) << c.name;
                while (!tex->empty() && tex->back() == '\0') tex->pop_back();
                // A paragraph each: tex gives up after a hundred errors in one.
                AddFormula(plain, std::string(minimal ? "Copy As" : "Save As") + " of " + c.name, *tex + "\\par");
            }
            for (const int16_t dialect : {0, 1}) {
                const std::string out = LatexOf(c.saved, dialect, 1);
                const size_t begin = out.find("\\begin{document}\n");
                const size_t end = out.rfind("\\end{document}");
                ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << c.name << "\n" << out;
                TexBatch& batch = latex[out.substr(0, begin)];
                batch.preamble = out.substr(0, begin) + "\\begin{document}\n";
                AddFormula(batch, "LaTeX dialect " + std::to_string(dialect) + " of " + c.name,
                           out.substr(begin + 17, end - begin - 17) + "\\par");
            }
        }

    plain.body += "\\bye\n";
    std::vector<TexBatch*> runs{&plain};
    int notHere = 0;
    for (auto& [preamble, batch] : latex) {
        const std::string missing = MissingPackage(preamble);
        if (!missing.empty()) {
            std::printf("not set here, %s.sty is not installed: %zu formula texts\n", missing.c_str(),
                        batch.starts.size());
            notHere += static_cast<int>(batch.starts.size());
            continue;
        }
        batch.body += "\\end{document}\n";
        runs.push_back(&batch);
    }
    std::vector<std::thread> threads;
    for (size_t i = 0; i < runs.size(); ++i)
        threads.emplace_back([i, batch = runs[i]] {
            batch->log =
                RunTexProgram(i == 0 ? "tex" : "pdflatex", batch->preamble + batch->body, "sets" + std::to_string(i));
        });
    for (std::thread& t : threads) t.join();

    // What the exports still write that the TeX programs do not set, by the
    // class of the error (none now).  A class may only go: one seen no more
    // is to be taken off the list, an error of another class fails.
    static const std::set<std::string> kKnownTex = {};
    static const std::set<std::string> kKnownLatex = {};
    std::string report;
    std::set<std::string> texClasses, texFailed, latexClasses, latexFailed;
    ReadTexErrors(plain, "tex", kKnownTex, texClasses, texFailed, report);
    for (size_t i = 1; i < runs.size(); ++i)
        ReadTexErrors(*runs[i], "pdflatex", kKnownLatex, latexClasses, latexFailed, report);
    for (const std::string& kind : kKnownTex)
        if (!texClasses.count(kind)) report += "tex: no longer seen, to take off the list: " + kind + "\n";
    for (const std::string& kind : kKnownLatex)
        if (!latexClasses.count(kind)) report += "pdflatex: no longer seen, to take off the list: " + kind + "\n";
    for (const std::string& kind : texClasses) std::printf("  tex still meets: %s\n", kind.c_str());
    for (const std::string& kind : latexClasses) std::printf("  pdflatex still meets: %s\n", kind.c_str());
    const int plainFailed = static_cast<int>(texFailed.size());
    const int latexFailedCount = static_cast<int>(latexFailed.size());
    std::printf("Plain TeX with tex: %d of %d formula texts compile\n", 2 * formulas - plainFailed, 2 * formulas);
    std::printf("LaTeX with pdflatex: %d of %d formula texts compile\n", 2 * formulas - notHere - latexFailedCount,
                2 * formulas - notHere);
    EXPECT_EQ(report, "");
}

// The bare formula as Copy As "LaTeX without Quillnote Data" writes it is
// read by KaTeX: of the everyday formulas, KaTeX's own accessibility suite
// (tests/data/corpus) and the formulas of the sets above, each pasted,
// saved and copied, KaTeX refuses none but what it refuses as pasted and
// the templates written in TeX it cannot read (the known differences).
TEST(EditorPathMeaning, KatexReadsEveryCopiedPlainFormula) {
    const std::string modules = qnftest::NodeModules();
    QN_NEED_PEERS(PeersInstalled(modules), "node or a peer reader (katex, temml, mathjax-full) is not installed");
    struct Item {
        std::string corpus, name, source, plain;
    };
    std::vector<Item> items;
    const auto pastedFrom = [&](const char* corpus, const std::string& file) {
        std::ifstream in(qntest::TestDataDir() + file);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            const std::string saved = SavedAsDocument(QnfOfLatex("\\[" + line + "\\]"));
            // What our reader does not read is no matter of the copy.
            if (saved.empty()) continue;
            items.push_back({corpus, line, line, CopiedPlainLatexOf(saved)});
        }
    };
    pastedFrom("everyday formulas", "/latexreader/corpus.tex");
    pastedFrom("KaTeX's accessibility suite", "/corpus/latex_katex_a11y.txt");
    // Bold letters of the alphabets with bold letters of their own.
    for (const char* latex :
         {"\\boldsymbol{\\mathsf{A}}+x", "\\boldsymbol{\\mathfrak{P}}", "\\boldsymbol{\\mathcal{F}}=y"}) {
        const std::string saved = SavedAsDocument(QnfOfLatex("\\[" + std::string(latex) + "\\]"));
        ASSERT_FALSE(saved.empty()) << latex;
        items.push_back({"bold letters of other alphabets", latex, latex, CopiedPlainLatexOf(saved)});
    }
    const size_t fromCorpora = items.size();
    for (const CaseSet& set : AllSets())
        for (const Case& c : set.cases)
            items.push_back({"the sets of the meaning test", c.name, c.source, c.texts[kPlainLatex]});
    ASSERT_GT(fromCorpora, 100u);

    std::string json = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        json += (i ? ",[" : "[") + qntest::JsonString("katex") + "," + qntest::JsonString(items[i].plain) + "]";
        json += ",[" + qntest::JsonString("katex") + "," +
                qntest::JsonString(items[i].source.empty() ? "x" : items[i].source) + "]";
    }
    json += "]";
    std::string output;
    ASSERT_TRUE(qntest::RunNodeOnJson(qntest::SourceDir() + "/tests/meaning/peer_mathml.js", modules, json, output))
        << output;
    ASSERT_NE(output.find("done\t" + std::to_string(2 * items.size())), std::string::npos) << output;
    std::vector<std::string> refusal(2 * items.size());
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (line.rfind("done", 0) == 0 || tab == std::string::npos) continue;
        if (line.compare(tab + 1, 2, "!\t") == 0) refusal.at(std::stoul(line.substr(0, tab))) = line.substr(tab + 3);
    }
    std::map<std::string, std::array<int, 3>>
        counts; // by corpus: formulas, refusals, refusals KaTeX makes of the pasted or known
    std::string report;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        std::array<int, 3>& count = counts[item.corpus];
        ++count[0];
        if (refusal[2 * i].empty()) continue;
        ++count[1];
        const auto known = KnownDifferences().find("peer|PlainLaTeX|" + item.name);
        const bool knownRefusal = known != KnownDifferences().end() && std::string(known->second.reading) == "merror()";
        if ((!item.source.empty() && !refusal[2 * i + 1].empty()) || knownRefusal) {
            ++count[2];
            continue;
        }
        report += item.corpus + ": " + item.name + "\n  copied " + item.plain + "\n  KaTeX: " + refusal[2 * i] + "\n";
    }
    for (const auto& [corpus, count] : counts)
        std::printf("%s: KaTeX refused the copied bare formula of %d of %d (%d of them what KaTeX refuses as pasted, "
                    "or a template written in TeX it cannot read)\n",
                    corpus.c_str(), count[1], count[0], count[2]);
    EXPECT_EQ(report, "");
}

// Formulas keep their meaning through the text formats: numbers in any
// locale, every character and construct in each writer, and what our own
// readers make of what our writers wrote.
#include "tests/meaning/MeaningUtil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>

using namespace meaning;

namespace {

// Runs the body under a German locale (decimal comma) as the toolkit sets
// it for a German user, and restores the locale after.
class GermanLocale {
public:
    GermanLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        saved_ = old ? old : "C";
        switched_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool Switched() const { return switched_ && std::strcmp(std::localeconv()->decimal_point, ",") == 0; }

private:
    std::string saved_;
    bool switched_ = false;
};

// Whether a text holds a number written with a decimal comma ("12,0pt").
bool HasDecimalComma(const std::string& text) {
    const auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != ',' || !digit(i - 1) || !digit(i + 1)) continue;
        size_t end = i + 1;
        while (digit(end)) ++end;
        const std::string unit = text.substr(end, 2);
        if (unit == "pt" || unit == "em" || unit == "ex") return true;
    }
    return false;
}

std::string WithoutDate(std::string qnf) {
    const size_t at = qnf.find("\\DATE(");
    if (at != std::string::npos) qnf.erase(at, qnf.find('\n', at) - at);
    return qnf;
}

} // namespace

TEST(Locale, EveryNumberIsWrittenAndReadWithAPoint) {
    struct Case {
        const char* name;
        std::function<std::string()> convert;
        const char* expected; // a part of the result
    } cases[] = {
        {"MathML size", [] { return MathMLOf(qnftest::Doc("\\C[,,,,,,14](x)")); }, "mathsize=\"14.0pt\""},
        {"LaTeX nudges", [] { return LatexOf(qnftest::Doc("\\C[5,-3](x)"), 0); }, "\\kern0."},
        {"MathML nudges", [] { return MathMLOf(qnftest::Doc("\\C[5,-3](x)")); }, "lspace=\"0."},
        {"MathML space width", [] { return Content(QnfOfMathML(Math("<mspace width=\"0.2em\"/><mi>x</mi>"))); },
         "\\SP(8)"},
        {"MathML size read", [] { return Content(QnfOfMathML(Math("<mi mathsize=\"14.5pt\">x</mi>"))); }, "14.5"},
        // The whole QNF, but for its date line: the two conversions may fall in two seconds.
        {"importer colour", [] { return WithoutDate(QnfOfMathML(Math("<mi mathcolor=\"#ff0000\">x</mi>"))); },
         ",0,1.0"},
    };
    std::vector<std::string> inC;
    for (const Case& c : cases) inC.push_back(c.convert());
    GermanLocale german;
    ASSERT_TRUE(german.Switched()) << "the locale de_DE.UTF-8 is not installed (tools/deps.sh makes it)";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string out = cases[i].convert();
        EXPECT_EQ(out, inC[i]) << cases[i].name;
        EXPECT_NE(out.find(cases[i].expected), std::string::npos) << cases[i].name << ": " << out;
        EXPECT_FALSE(HasDecimalComma(out)) << cases[i].name << ": " << out;
    }
}

// Characters that came from MathML or Unicode input reach every LaTeX
// dialect as a command, or as text where LaTeX has none.
TEST(LatexExport, WritesEveryCharacter) {
    struct Case {
        const char* mathml;
        const char* latex; // in every dialect
    } cases[] = {
        {"<mo>&#xB1;</mo>", "\\pm"},     {"<mi>&#x3C0;</mi>", "\\pi"},       {"<mi>&#x221E;</mi>", "\\infty"},
        {"<mo>&#x22C5;</mo>", "\\cdot"}, {"<mo>&#x2202;</mo>", "\\partial"}, {"<mi>&#xE9;</mi>", "\\'{e}"},
        {"<mi>&#x3BE;</mi>", "\\xi"},    {"<mi>&#x3B6;</mi>", "\\zeta"},     {"<mi>&#x210F;</mi>", "\\hbar"},
        {"<mo>&#x2228;</mo>", "\\vee"},
    };
    for (const Case& c : cases) {
        const std::string qnf = QnfOfMathML(Math("<mi>x</mi>" + std::string(c.mathml) + "<mi>y</mi>"));
        for (int16_t dialect : {0, 1, 2, 4}) {
            const std::string latex = LatexOf(qnf, dialect);
            EXPECT_NE(latex.find(c.latex), std::string::npos) << c.mathml << " dialect " << dialect << ": " << latex;
        }
    }
    // The quadratic formula of a peer keeps its sign.
    const std::string quadratic = QnfOfMathML(Math(
        "<mi>x</mi><mo>=</mo><mfrac><mrow><mo>-</mo><mi>b</mi><mo>&#xB1;</mo><msqrt><msup><mi>b</mi><mn>2</mn>"
        "</msup><mo>-</mo><mn>4</mn><mi>a</mi><mi>c</mi></msqrt></mrow><mrow><mn>2</mn><mi>a</mi></mrow></mfrac>"));
    EXPECT_NE(LatexOf(quadratic, 4).find("-b\\pm\\sqrt"), std::string::npos) << LatexOf(quadratic, 4);
    // A character of another script is text, kept as UTF-8; pdflatex needs
    // a font of its script for it, which is said.
    const std::string cyrillic = QnfOfMathML(Math("<mi>&#x416;</mi>"));
    EXPECT_NE(LatexOf(cyrillic, 2).find("\\text{\xD0\x96}"), std::string::npos) << LatexOf(cyrillic, 2);
    EXPECT_NE(LatexOf(cyrillic, 1).find("\\text{\xD0\x96}"), std::string::npos) << LatexOf(cyrillic, 1);
    EXPECT_NE(
        Warnings().find(
            "The character needs a font of its script : 1046  Please use fontenc, or CJKutf8, or XeLaTeX with fontspec."),
        std::string::npos)
        << Warnings();
    // A dash is the dash, in text in every dialect: "{---}" in math is three
    // minus signs.
    const std::string dashed = QnfOfMathML(
        Math("<mi>a</mi><mo>&#x2014;</mo><mi>b</mi><mo>&#x2013;</mo><mi>c</mi><mtext>d &#x2014; e</mtext>"));
    for (int16_t dialect : {0, 1, 2, 4}) {
        const std::string dashes = LatexOf(dashed, dialect);
        EXPECT_NE(dashes.find("{\xE2\x80\x94}b"), std::string::npos) << dialect << ": " << dashes;
        EXPECT_NE(dashes.find("{\xE2\x80\x93}c"), std::string::npos) << dialect << ": " << dashes;
        EXPECT_EQ(dashes.find("--"), std::string::npos) << dialect << ": " << dashes;
    }
    // Read back, they are the dashes again.
    const std::string dashesBack = Content(QnfOfLatex(LatexOf(dashed, 1)));
    EXPECT_NE(dashesBack.find("(8212)"), std::string::npos) << dashesBack;
    EXPECT_NE(dashesBack.find("(8211)"), std::string::npos) << dashesBack;
    EXPECT_EQ(dashesBack.find("(291)"), std::string::npos) << dashesBack;
    // A symbol whose command needs a package: a document loads it.
    const std::string bbbk = LatexOf(qnftest::Doc("\\S(1)\\C(x)"), 0, 1);
    EXPECT_NE(bbbk.find("\\usepackage{amssymb}"), std::string::npos) << bbbk;
    const std::string arrows = LatexOf(qnftest::Doc("\\T(41){\\B{\\C(a)}\\V(45)}"), 0, 1);
    EXPECT_NE(arrows.find("\\usepackage{amssymb}"), std::string::npos) << arrows;
    EXPECT_NE(arrows.find("\\rightleftarrows"), std::string::npos) << arrows;
}

// Each dialect gets the text command it defines; an alphabet keeps its
// command and a whole document loads the package it needs.
TEST(LatexExport, TextAndAlphabetsByDialect) {
    const std::string text = qnftest::Doc("\\C[,,,7](if)");
    EXPECT_NE(LatexOf(text, 0).find("\\mbox{if}"), std::string::npos) << LatexOf(text, 0);
    EXPECT_NE(LatexOf(text, 1).find("\\text{if}"), std::string::npos) << LatexOf(text, 1);
    const std::string reals = QnfOfMathML(Math("<mi mathvariant=\"double-struck\">R</mi>"));
    EXPECT_NE(LatexOf(reals, 0).find("\\mathbb{R}"), std::string::npos) << LatexOf(reals, 0);
    const std::string document = LatexOf(reals, 0, 1);
    EXPECT_NE(document.find("\\usepackage{amssymb}"), std::string::npos) << document;
    EXPECT_NE(document.find("\\mathbb{R}"), std::string::npos) << document;
}

// MathML as current browsers draw it, read back by our reader.
TEST(MathMLExport, FencesNumbersAndUprightCapitals) {
    struct Case {
        const char* content;
        const char* part; // of the MathML
        const char* back; // of the QNF our reader makes of it
    } cases[] = {
        {"\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}", "<mo fence=\"true\" stretchy=\"true\">(</mo>", "](0,3){\\B{\\C(a)}\\V"},
        {"\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}", "<mo fence=\"true\" stretchy=\"true\">|</mo>", "(22)\\V"},
        {"\\T(1,3){\\B{\\C(x)}\\V(7)}", "<mo fence=\"true\" stretchy=\"true\"/>", "](1,3){\\B{\\C(x)}\\V"},
        {"\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}", "form=\"infix\"", "](5){\\B{\\C(a)}\\B{\\C(b)}\\V"},
        {"\\C(x=12.5)", "<mn>12.5</mn>", "\\C(12.5)"},
        {"\\S(14)", "<mi mathvariant=\"normal\">", "\\S(14)"},
        {"\\C(f\\(x\\))", "<mo stretchy=\"false\">(</mo>", "\\C(\\()\\C(x)\\C(\\))"},
    };
    for (const Case& c : cases) {
        const std::string mathml = MathMLOf(qnftest::Doc(c.content));
        EXPECT_NE(mathml.find(c.part), std::string::npos) << c.content << ": " << mathml;
        EXPECT_EQ(mathml.find("mfenced"), std::string::npos) << c.content;
        const std::string back = Content(QnfOfMathML(mathml));
        EXPECT_NE(back.find(c.back), std::string::npos) << c.content << " read back as " << back;
    }
    // mfenced is still read.
    EXPECT_NE(Content(QnfOfMathML(Math("<mfenced><mi>a</mi></mfenced>"))).find("(0,3)"), std::string::npos);
}

TEST(MathMLExport, PageIsXhtmlWithCurrentMathJax) {
    st_export_param p = qnftest::MathMLParam();
    p.bXhtmlPage = 1;
    for (int16_t ns : {0, 1, 2}) {
        p.iNamespace = ns;
        std::string page;
        ASSERT_TRUE(ExportToMathML(qnftest::Doc("\\C(x)"), page, p, "", "", ""));
        EXPECT_NE(page.find("<html xmlns=\"http://www.w3.org/1999/xhtml\""), std::string::npos) << page;
        EXPECT_NE(page.find("math xmlns"), std::string::npos) << page;
        EXPECT_NE(page.find("cdn.jsdelivr.net/npm/mathjax@3"), std::string::npos) << page;
        EXPECT_EQ(page.find("cdn.mathjax.org"), std::string::npos) << page;
    }
}

// Palette constructs keep their content in every text format; what a
// format cannot draw is said.
TEST(TextExports, PaletteConstructsKeepTheirContent) {
    const char* contents[] = {
        "\\T(56){\\B{\\C(xy)}\\V(22)}",           // negate box, vertical stroke
        "\\T(56){\\B{\\C(xy)}\\V(21)}",           // negate box, slash
        "\\T(57){\\B{\\C(xy)}\\V(38,0)}",         // framed box
        "\\T(45){\\B{\\C(xy)}\\V(85)}",           // an under shape
        "\\T(63){\\B{\\C(xy)}\\V(0)}",            // centre arrow
        "\\T(5){\\B{\\C(xy)}\\B{\\C(z)}\\V(22)}", // middle bar
        "\\T(50){\\B{\\C(xy)}\\A(1,3)}",          // right accent template
    };
    for (const char* content : contents) {
        const std::string qnf = qnftest::Doc(content);
        const std::string outputs[] = {LatexOf(qnf, 0), LatexOf(qnf, 2), AsciiMathOf(qnf),
                                       WolframOf(qnf),  SpeechOf(qnf),   MathMLOf(qnf)};
        for (const std::string& out : outputs) EXPECT_NE(out.find('x'), std::string::npos) << content << ": " << out;
    }
    EXPECT_NE(WolframOf(qnftest::Doc("\\A(2,4){\\C(x)}")).find("\\[Tilde]"), std::string::npos);
}

// Imports keep what other programs wrote.
TEST(Imports, OutsideFormulasKeepTheirMeaning) {
    struct Case {
        const char* name;
        std::string qnf;
        const char* part;   // of the QNF content
        const char* absent; // must not be there
    } cases[] = {
        {"AsciiMath number script", Content(QnfOfAsciiMath("x^10")), "\\C(10)", "\\C(1)\\C(0)"},
        {"AsciiMath UTF-8",
         Content(QnfOfAsciiMath("a\xC3\x97"
                                "b")),
         "\\C(a)", "ERR"},
        {"maction", Content(QnfOfMathML(Math("<maction actiontype=\"toggle\"><mi>a</mi><mi>b</mi></maction>"))),
         "\\C(a)", "\\C(b)"},
        {"invisible separator", Content(QnfOfMathML(Math("<mi>a</mi><mo>&#x2063;</mo><mi>b</mi>"))), "\\C(a)\\C(b)",
         "?"},
        {"digamma", Content(QnfOfMathML(Math("<mi>&#x1D7CB;</mi>"))), "(168)", "?"},
        {"capital theta symbol", Content(QnfOfMathML(Math("<mi>&#x1D6B9;</mi>"))), "\\S[", "?"},
        {"paired arrows outside Word", Content(QnfOfMathML(Math("<mo>&#x21C7;</mo>"))), "(251)", "(501)"},
        {"Word's epsilon",
         Content(QnfOfMathML("<mml:math xmlns:mml=\"http://www.w3.org/1998/Math/MathML\">"
                             "<mml:mi>&#x21C7;</mml:mi></mml:math>")),
         "(501)", "(251)"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.qnf.find(c.part), std::string::npos) << c.name << ": " << c.qnf;
        EXPECT_EQ(c.qnf.find(c.absent), std::string::npos) << c.name << ": " << c.qnf;
    }
}

// LaTeX that other programs write reads with its meaning: the negation of
// one symbol, an operator name with limits, the four-dot accent, the
// lozenge, and any width of space as the nearest space or a row of spaces.
TEST(Imports, LatexConstructsKeepTheirMeaning) {
    struct Case {
        const char* latex;
        const char* part;   // of the QNF content
        const char* absent; // must not be there
    } cases[] = {
        {"\\not xy", "\\T[,,,,,,,,0,](56){\\B{\\C(x)}\\V", "\\S(320)"},
        {"\\not xy", "}\\C(y)}", "\\C(xy)"},
        {"\\not=", "\\S(304)", "(56)"},
        {"\\operatorname*{asin}_y x", "(22){\\B{\\C[,,,1,,0,,1,,1](asin)}\\B{\\C(y)}}", "(asi)"},
        {"\\ddddot{x}", "(23){\\B{\\C(x)}\\B{\\S", "\\S(676)\\C(x)"},
        {"\\lozenge", "\\S(281)", "\\S(8)"},
        {"a\\hspace{2em}b", "\\C(a)\\SP(6)\\SP(6)\\C(b)", "ERR"},
        {"a\\mspace{18mu}b", "\\C(a)\\SP(6)\\C(b)", "mspace"},
        {"a\\hspace{2.5em}b", "\\SP(6)\\SP(6)\\SP(4)", "ERR"},
        {"a\\hspace{12pt}b", "\\C(a)\\SP(6)\\SP(8)\\C(b)", "ERR"},
        {"a\\qquad b", "\\SP(14)", "ERR"},
        {"\\i+\\j", "\\S(225)\\S(378)\\S(238)", "\\\\i"},
        {"a \\choose {b \\brace c+2}", "(0,3){\\B{\\T[,,,,,,,,0,](52){\\B{\\T[,,,,,,,,0,](0,3)", "brace"},
    };
    for (const Case& c : cases) {
        const std::string qnf = Content(QnfOfLatex(std::string("\\[") + c.latex + "\\]"));
        EXPECT_NE(qnf.find(c.part), std::string::npos) << c.latex << ": " << qnf;
        EXPECT_EQ(qnf.find(c.absent), std::string::npos) << c.latex << ": " << qnf;
    }
    const std::string wide = Content(QnfOfMathML(Math("<mi>a</mi><mspace width=\"2em\"/><mi>b</mi>")));
    EXPECT_NE(wide.find("\\C(a)\\SP(6)\\SP(6)\\C(b)"), std::string::npos) << wide;
}

// A "$$" formula is LaTeX where LaTeX reads all of it: without the TeX
// dialect's parser installed, only a formula LaTeX cannot read, or one using
// the dialect's own words LaTeX ignores, goes back as dialect text.
TEST(Imports, DollarDollarFormulasAreReadAsLatexFirst) {
    EXPECT_EQ(QnfOfLatex("$$\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}\\oiiint$$").rfind("BLOCK", 0), std::string::npos);
    EXPECT_NE(Content(QnfOfLatex("$$\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}\\oiiint$$")).find("(47,2,2"),
              std::string::npos);
    EXPECT_NE(Content(QnfOfLatex("$$\\i$$")).find("\\S(225)"), std::string::npos);
    EXPECT_EQ(QnfOfLatex("$$\\eqalign{a&=b\\cr c&=d}$$").rfind("BLOCK", 0), 0u);
    // With a parser installed, it decides.
    auto& dialect = CMlGetReaderHooks().texDialectReads;
    dialect = [](const std::string&) { return 0; };
    EXPECT_EQ(QnfOfLatex("$$\\eqalign{a&=b\\cr c&=d}$$").rfind("BLOCK", 0), std::string::npos);
    dialect = [](const std::string&) { return 2; };
    EXPECT_EQ(QnfOfLatex("$$\\eqalign{a&=b\\cr c&=d}$$").rfind("BLOCK", 0), 0u);
    EXPECT_EQ(QnfOfLatex("$$a \\choose {b \\brace c+2}$$").rfind("BLOCK", 0), std::string::npos);
    dialect = nullptr;
}

// Spoken text: a bracket typed inside a fence does not close it.
TEST(Imports, SpokenBracketInsideAFence) {
    const std::string qnf = Content(QnfOfSpeech("open left-bracket a right-parenthesis right-bracket"));
    EXPECT_NE(qnf.find("\\T(0,3){\\B{\\C(a)"), std::string::npos) << qnf;
    EXPECT_NE(qnf.find("\\V(5)\\V(6)"), std::string::npos) << qnf;
    // A word before the comma that ends a construct, and the comma after a
    // binomial, are read as the writer meant them.
    const std::string fraction = Content(QnfOfSpeech("fraction x over k exclamation-mark, equals 1"));
    EXPECT_NE(fraction.find("\\C(!)"), std::string::npos) << fraction;
    EXPECT_EQ(fraction.find("exclamation"), std::string::npos) << fraction;
    const std::string binomial = Content(QnfOfSpeech("n choose k, equals 1"));
    EXPECT_EQ(binomial.find("\\C(\\,)"), std::string::npos) << binomial;
    // Floors, ceilings, binary union and intersection and the two
    // ellipses are spoken so that they read back.
    struct Spoken {
        const char* latex;
        const char* part;
    } spoken[] = {
        {"\\left\\lfloor x \\right\\rfloor", "\\V(11)\\V(12)"},
        {"\\left\\lceil x \\right\\rceil", "\\V(13)\\V(14)"},
        {"A \\cup B \\cap C", "\\C(A)\\S(147)\\C(B)\\S(128)\\C(C)"},
        {"\\bigcup_i A_i", "(86,1)"},
        {"a, \\ldots, b", "\\S(246)"},
        {"a + \\cdots + b", "\\S(130)"},
    };
    for (const Spoken& c : spoken) {
        const std::string said = SpeechOf(QnfOfLatex(std::string("\\[") + c.latex + "\\]"));
        const std::string back = Content(QnfOfSpeech(said));
        EXPECT_NE(back.find(c.part), std::string::npos) << c.latex << ": " << said << "\n" << back;
    }
    EXPECT_NE(Content(QnfOfAsciiMath("log_10 100")).find("(16){\\B{\\C(10)}}"), std::string::npos);
}

// A character LaTeX has no command for is written as a command that means it
// with the warning of what it was written as, or kept with the warning of
// what prints it: pasted, saved by the editor and copied as LaTeX.
TEST(LatexExport, CharactersWithoutACommandAreSaidTruly) {
    struct Case {
        const char* pasted; // LaTeX, or MathML (starting with "<")
        const char* latex;  // a part of the AMS LaTeX
        const char* warning;
        const char* absent; // a part the warnings must not have
    } cases[] = {
        {"<mi>x</mi><mo>&#x220A;</mo><mi>A</mi>", "x\\in A",
         "The character was written as the LaTeX symbol it is a form of : 8714 as \\in", "?"},
        {"<mi>A</mi><mo>&#x220D;</mo><mi>x</mi>", "A\\ni x",
         "The character was written as the LaTeX symbol it is a form of : 8717 as \\ni", "?"},
        {"<mi>a</mi><mo>&#x2980;</mo><mi>b</mi>", "a\\vert\\vert\\vert b",
         "The character was written as the LaTeX symbol it is a form of : 10624 as \\vert\\vert\\vert", "?"},
        {"\\text{\xE2\x84\x8A}+x", "\\text{\xE2\x84\x8A}+x",
         "pdflatex has no font for the character : 8458  Please use XeLaTeX or LuaLaTeX with fontspec and a font "
         "that has it.",
         "fontenc"},
    };
    for (const Case& c : cases) {
        const std::string pasted = c.pasted;
        const std::string saved = SavedAsDocument(pasted[0] == '<' ? QnfOfMathML(Math(pasted))
                                                                   : QnfOfLatex("\\[" + pasted + "\\]"));
        ASSERT_FALSE(saved.empty()) << c.pasted;
        const std::string latex = LatexOf(saved, 1);
        const std::string warnings = Warnings();
        EXPECT_NE(latex.find(c.latex), std::string::npos) << c.pasted << ": " << latex;
        EXPECT_NE(warnings.find(c.warning), std::string::npos) << c.pasted << ": " << warnings;
        EXPECT_EQ(warnings.find(c.absent), std::string::npos) << c.pasted << ": " << warnings;
    }
    // An element sign written as itself is no form of another.
    LatexOf(SavedAsDocument(QnfOfMathML(Math("<mi>x</mi><mo>&#x2208;</mo><mi>A</mi>"))), 1);
    EXPECT_EQ(Warnings().find("is a form of"), std::string::npos) << Warnings();
}

// Pasted LaTeX of the commands KaTeX and MathJax read comes in as what they
// draw, with no alert of a command ignored; a stroke that a text format
// cannot draw is said by every writer.
TEST(Imports, ModAndCancelReadAsDrawnAndUndrawnStrokesAreSaid) {
    struct Case {
        const char* latex;
        const char* part;   // of the saved QNF content
        const char* absent; // must not be there
    } cases[] = {
        {"k\\mod m", "\\C[,,,,,0,,1,,](mod)", "\\\\"},
        {"a\\equiv b\\mod{n+1}", "(mod)\\SP(5)\\C(n)", "\\\\"},
        {"\\cancel{x}+y", "(56){\\B[,,,,,,,,,1,]{\\C(x)}\\V[,,,,,,12,,,](21)}", "cancel"},
        {"\\bcancel{ab}", "(36)}", "cancel"},
        {"\\xcancel{ab}", "(37)}", "cancel"},
        {"\\frac{\\rlap{/}{ab}}{a}", "(56){\\B[,,,,,,,,,1,]{\\C(ab)}", "rlap"},
    };
    for (const Case& c : cases) {
        const std::string saved = Content(SavedAsDocument(QnfOfLatex(std::string("\\[") + c.latex + "\\]")));
        EXPECT_EQ(Warnings().find("ignored"), std::string::npos) << c.latex << ": " << Warnings();
        EXPECT_NE(saved.find(c.part), std::string::npos) << c.latex << ": " << saved;
        EXPECT_EQ(saved.find(c.absent), std::string::npos) << c.latex << ": " << saved;
    }
    // A stroke of an arrow's shape through a box: the content stays, and
    // LaTeX, AsciiMath and MathML all say the stroke is left out.
    const std::string arrowStrike = SavedAsDocument(qnftest::Doc("\\B{\\T(56){\\B{\\C(xy)}\\V(30)}}"));
    ASSERT_FALSE(arrowStrike.empty());
    const std::function<std::string()> writers[] = {[&] { return LatexOf(arrowStrike, 1); },
                                                    [&] { return LatexOf(arrowStrike, 4); },
                                                    [&] { return AsciiMathOf(arrowStrike); },
                                                    [&] { return MathMLOf(arrowStrike); }};
    for (const auto& write : writers) {
        const std::string out = write();
        EXPECT_NE(out.find('x'), std::string::npos) << out;
        EXPECT_NE(Warnings().find("strike through equation"), std::string::npos) << out << "\n" << Warnings();
    }
}

// Text on a coloured ground (LaTeX's \colorbox, MathML's mathbackground)
// comes in as a box filled with the colour, white text on it stays text in
// every export, and LaTeX with colours writes the box back as \colorbox.
TEST(Imports, ColourBoxesKeepTheirGround) {
    const std::string pasted[] = {
        QnfOfLatex("\\[\\colorbox{blue}{$\\color{white}{\\text{Theorem 1:}}$}x\\]"),
        QnfOfMathML(Math("<mstyle mathbackground=\"blue\" color=\"white\"><mtext>Theorem 1:</mtext></mstyle><mi>x</mi>")),
    };
    for (const std::string& qnf : pasted) {
        const std::string saved = SavedAsDocument(qnf);
        ASSERT_FALSE(saved.empty()) << qnf;
        EXPECT_EQ(Content(saved).find("colorbox"), std::string::npos) << Content(saved);
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find("mathbackground=\"#0000ff\""), std::string::npos) << mathml;
        EXPECT_EQ(mathml.find("mphantom"), std::string::npos) << mathml;
        EXPECT_NE(AsciiMathOf(saved).find("Theorem 1:"), std::string::npos) << AsciiMathOf(saved);
        st_export_param_ltx coloured = qnftest::LatexParam(1);
        coloured.ulPackages = 0x2;
        std::string latex;
        ASSERT_TRUE(ExportToLatex(saved, latex, coloured, "", "", ""));
        EXPECT_NE(latex.find("\\colorbox[rgb]{0,0,1}{$"), std::string::npos) << latex;
        EXPECT_EQ(latex.find("\\phantom"), std::string::npos) << latex;
        // Read back, the box keeps its ground.
        EXPECT_NE(MathMLOf(SavedAsDocument(QnfOfLatex(latex))).find("mathbackground=\"#0000ff\""), std::string::npos)
            << latex;
    }
}

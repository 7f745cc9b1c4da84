// Pasted text on the editor's own path, through the real readers: it goes in
// whole (its characters, its word spaces), a text refused by the reader of
// its format says why once, in words that name no function of the program,
// and inserts nothing (it is not read again as another format), what a
// reader changed is said however the text was recognised, a table larger
// than a matrix holds goes in whole, and QNF text that the load could not
// read whole goes in with a word on what it left.
#include "tests/AlertLog.h"
#include "tests/QnfShape.h"
#include "EditFixture.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "MathMLConvert/readers/CMlMathSpeechReader.h"
#include "actions/PasteAction.h"
#include "actions/PasteSource.h"
#include "foundation/Alerts.h"

#include <cstdio>
#include <regex>
#include <vector>

namespace {

class PastedText : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        CMlInstallAsciiMathReader();
        CMlInstallLatexReader();
        CMlInstallMathSpeechReader();
        CMlInstallMathMLReader();
        previous = qn::setAlertService(&alerts);
    }
    void TearDown() override {
        qn::setAlertService(previous);
        CMlGetReaderHooks() = CMlReaderHooks{};
        g_Paste_as_Text = 0;
        EditTest::TearDown();
    }
    // Pastes a text offered as UTF-8; true when something went in.
    bool Paste(const std::string& text, bool asText = false) {
        qn::defaultClipboard().clear();
        qn::defaultClipboard().putFlavor(qn_actions::kFlavorUTF8, text);
        g_Paste_as_Text = asText ? 1 : 0;
        const bool pasted = ed->EPaste();
        g_Paste_as_Text = 0;
        return pasted;
    }
    AlertLog alerts;
    qn::AlertService* previous = nullptr;
};

std::string Repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Whether an alert's text names a function of the program ("CMlMathML::ReadNode").
bool NamesAFunction(const std::string& text) {
    static const std::regex function(R"([A-Za-z_][A-Za-z0-9_]*::[A-Za-z_])");
    return std::regex_search(text, function) || text.find("CMl") != std::string::npos;
}

std::string Nested(const std::string& open, const std::string& middle, const std::string& close, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += middle;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

} // namespace

// Words of a text beyond ASCII keep the blanks between them; blanks between
// the tokens of math still only separate them.
TEST_F(PastedText, WordSpacesOfTextStay) {
    const struct {
        const char* text;
        const char* content; // a piece of the pasted content
    } cases[] = {
        {"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xED\x85\x8D\xEC\x8A\xA4\xED\x8A\xB8", ")\\SP(5)\\W("},
        // (Cyrillic's lead byte 4 is a control byte: written as Unicode numbers.)
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80", ")\\SP(5)\\u(1084,"},
        {"x \xE2\x89\xA4 y", "\\C(x)\\S(257)\\C(y)"},
    };
    for (const auto& c : cases) {
        Load("\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{}\r}\r");
        alerts = AlertLog{};
        ASSERT_TRUE(Paste(c.text)) << c.text;
        EXPECT_NE(Content().find(c.content), std::string::npos) << c.text << "\n" << Content();
        EXPECT_TRUE(alerts.shown.empty());
    }
}

// An accented letter written right beside a script keeps the script a
// script, in whichever reader takes the text.
TEST_F(PastedText, ScriptsBesideAccentedLettersStayScripts) {
    const struct {
        const char* text;
        std::vector<const char*> pieces; // pieces of the pasted content
    } cases[] = {
        {"\xC3\xA9"
         "e^{2}+\xC3\xBC_{k}",
         {"\\u(233)\\C(e)\\T(17){", "{\\C(2)}}\\S(378)\\u(252)\\T(16){", "{\\C(k)}}"}},
        {"\xC3\xA9^2", {"\\u(233)\\T(17){", "{\\C(2)}}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Load("\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{}\r}\r");
        alerts = AlertLog{};
        ASSERT_TRUE(Paste(c.text));
        const std::string content = Content();
        for (const char* piece : c.pieces)
            EXPECT_NE(content.find(piece), std::string::npos) << piece << "\n" << content;
        EXPECT_EQ(content.find('^'), std::string::npos) << content;
        EXPECT_EQ(content.find('_'), std::string::npos) << content;
    }
}

// LaTeX text is read for its first formula: what that leaves out of the
// pasted text, its further formulas and the text around them, is said in
// the paste's note; a text that is one formula has no such note.
TEST_F(PastedText, WhatALatexPasteLeftOutIsSaid) {
    const struct {
        const char* text;
        const char* content;           // a piece of the pasted content
        std::vector<const char*> said; // the note's lines on what was left; none: no note
    } cases[] = {
        {"x $y$ z", "\\C(y)", {"Text outside the formula was left out: x, z"}},
        {"$x$ $y$", "\\C(x)", {"The pasted text holds 2 formulas: only the first was pasted."}},
        {"a $x^2$ and $y$ b",
         "(17){",
         {"The pasted text holds 2 formulas: only the first was pasted.",
          "Text outside the formula was left out: a, and, b"}},
        {"see \\(\\frac{1}{2}\\) here", "(6){", {"Text outside the formula was left out: see, here"}},
        {"  $x+1$\n", "\\C(x)", {}},
        {"\\frac{1}{2}", "(6){", {}},
        {"\\colorbox{blue}{\\color{white} $x$ and $y$}", "(x)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Load("\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{}\r}\r");
        alerts = AlertLog{};
        ASSERT_TRUE(Paste(c.text));
        EXPECT_NE(Content().find(c.content), std::string::npos) << Content();
        if (c.said.empty()) {
            EXPECT_TRUE(alerts.shown.empty()) << alerts.shown.front();
            continue;
        }
        ASSERT_EQ(alerts.shown.size(), 1u);
        for (const char* line : c.said)
            EXPECT_NE(alerts.shown[0].find(std::string("\n") + line), std::string::npos) << alerts.shown[0];
    }
}

// A colour box set in text, pasted bare, goes in as it does between "$$":
// the box with its ground and the colour of its text around the math inside
// it, not that math alone.
TEST_F(PastedText, AColourBoxInTextKeepsItsBox) {
    const struct {
        const char* text;
        const char* inks; // each letter's colour and ground
    } cases[] = {
        {"\\colorbox{blue}{\\color{white}$x=1$}", "x:ffffff/0000ff 1:ffffff/0000ff"},
        {" \\colorbox[rgb]{0,0,1} {$x$}\n", "x:000000/0000ff"},
        {"\\colorbox{blue}{\\color{white} $x$ and $y$}",
         "x:ffffff/0000ff a:ffffff/0000ff n:ffffff/0000ff d:ffffff/0000ff y:ffffff/0000ff"},
        // (A fraction holds its denominator first.)
        {"\\colorbox{red}{$\\frac{a}{b}$}", "b:000000/ff0000 a:000000/ff0000"},
    };
    const auto inksOf = [](const std::string& qnf) {
        std::string out;
        for (const qnfshape::Ink& ink : qnfshape::Inks(qnf)) {
            char text[32];
            if (ink.ground < 0)
                std::snprintf(text, sizeof text, "%c:%06llx/- ", ink.letter, static_cast<long long>(ink.color));
            else
                std::snprintf(text, sizeof text, "%c:%06llx/%06llx ", ink.letter,
                              static_cast<long long>(ink.color), static_cast<long long>(ink.ground));
            out += text;
        }
        if (!out.empty()) out.pop_back();
        return out;
    };
    const std::string empty = "\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{}\r}\r";
    for (const auto& c : cases) {
        Load(empty);
        ASSERT_TRUE(Paste(std::string("$$") + c.text + "$$")) << c.text;
        const std::string between = Qnf();
        Load(empty);
        ASSERT_TRUE(Paste(c.text)) << c.text;
        const std::string bare = Qnf();
        EXPECT_EQ(inksOf(bare), c.inks) << c.text << "\n" << Content();
        EXPECT_EQ(qnfshape::EquationShape(bare), qnfshape::EquationShape(between)) << c.text;
        EXPECT_EQ(inksOf(bare), inksOf(between)) << c.text;
    }
}

// Once a text is recognised as a format, that format's refusal ends the
// paste: one alert that says why without naming the program's functions,
// nothing inserted, the text not read again as another format.  A text
// nested deeper than a document holds is one such refusal, named by its depth.
TEST_F(PastedText, ATextItsReaderRefusesSaysWhyOnceAndIsNotReadAgain) {
    const struct {
        const char* what;
        std::string text;
        const char* said; // a piece of the one alert
    } cases[] = {
        {"spoken text too deep", Repeated("x plus y squared over z plus ", 70), "deep"},
        {"ill-formed MathML", "<math><mi>&#xD800;</mi></math>", "Error while importing MathML"},
        {"MathML too deep", "<math>" + Nested("<mrow>", "<mi>x</mi>", "</mrow>", 300) + "</math>", "deep"},
        {"LaTeX the reader refuses", "\\hspace{}x", "could not be converted"},
        {"AsciiMath brackets too deep", Nested("(", "x", ")", 2000), "deep"},
        {"AsciiMath roots too deep", Nested("sqrt(", "x", ")", 2000), "deep"},
        {"LaTeX too deep", Nested("\\frac{1}{", "x", "}", 1000), "deep"},
        {"MathML nested deeper than XML is read", "<math>" + Nested("<mrow>", "<mi>x</mi>", "</mrow>", 5000) + "</math>",
         "1000 deep"},
        {"MathML table of too many rows", "<math><mtable>" + Repeated("<mtr><mtd><mi>a</mi></mtd></mtr>", 1001) +
                                              "</mtable></math>", "1000 rows"},
        {"MathML table of too many columns",
         "<math><mtable><mtr>" + Repeated("<mtd><mi>a</mi></mtd>", 201) + "</mtr></mtable></math>", "200 columns"},
        {"AsciiMath table of too many rows", "[" + Repeated("(a,b),", 1000) + "(a,b)]", "1000 rows"},
        {"AsciiMath table of too many columns", "[(" + Repeated("a,", 200) + "a),(" + Repeated("a,", 200) + "a)]",
         "200 columns"},
        {"LaTeX matrix of too many rows between $$",
         "$$\\begin{matrix}" + Repeated("a\\\\", 1024) + "a\\end{matrix}$$", "1000 rows"},
        {"AsciiMath marks around nothing", "x^2 amath", "AsciiMath marks"},
        {"AsciiMath backquotes around blanks", "x^2 `  `", "AsciiMath marks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load("\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{\\C(ab)}\r}\r");
        const std::string before = Content();
        alerts = AlertLog{};
        EXPECT_FALSE(Paste(c.text));
        EXPECT_TRUE(Content() == before) << Content().substr(0, 300);
        EXPECT_EQ(alerts.shown.size(), 1u) << (alerts.shown.empty() ? "" : alerts.shown.back());
        if (alerts.shown.size() != 1u) continue;
        EXPECT_NE(alerts.shown[0].find(c.said), std::string::npos) << alerts.shown[0];
        EXPECT_FALSE(NamesAFunction(alerts.shown[0])) << alerts.shown[0];
        EXPECT_EQ(alerts.beeps, 0);
    }
}

// What a reader changed is said once the equation is in, whichever way the
// text was recognised as its format.
TEST_F(PastedText, AReadersChangeIsSaidHoweverTheTextWasRecognised) {
    for (const char* text : {"$$x^{2} + \xF0\x9F\x98\x80 + y$$", "x^{2} + \xF0\x9F\x98\x80 + y",
                             "\\(x^{2} + \xF0\x9F\x98\x80 + y\\)"}) {
        SCOPED_TRACE(text);
        Load("\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{}\r}\r");
        alerts = AlertLog{};
        ASSERT_TRUE(Paste(text));
        EXPECT_NE(Content().find("\\C(x)"), std::string::npos) << Content();
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_NE(alerts.shown[0].find("U+1F600"), std::string::npos) << alerts.shown[0];
    }
}

// A table of more rows than a matrix holds goes in whole, as pieces of at
// most 32 rows in one matrix inside its brackets, and the note says so.
TEST_F(PastedText, ATableLargerThanAMatrixGoesInWhole) {
    std::string latex = "\\begin{pmatrix}";
    for (int r = 0; r < 33; ++r) latex += (r ? "\\\\" : "") + std::to_string(100 + r);
    latex += "\\end{pmatrix}";
    Load("\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{}\r}\r");
    alerts = AlertLog{};
    ASSERT_TRUE(Paste(latex));
    const std::string content = Content();
    EXPECT_NE(content.find("(47,2,1,"), std::string::npos) << content;
    EXPECT_NE(content.find("(47,32,1,"), std::string::npos) << content;
    EXPECT_NE(content.find("(47,1,1,"), std::string::npos) << content;
    std::size_t at = 0;
    for (int r = 0; r < 33; ++r) {
        at = content.find("\\C(" + std::to_string(100 + r) + ")", at);
        ASSERT_NE(at, std::string::npos) << "row " << r << " in its place: " << content;
    }
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find("A matrix holds at most 32 rows and 32 columns"), std::string::npos)
        << alerts.shown[0];
}

// QNF text with a template the load cannot read whole: the rest goes in,
// and the user is told what was left out.
TEST_F(PastedText, QnfTextWithAnIncompleteTemplateSaysSo) {
    Load("\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{}\r}\r");
    alerts = AlertLog{};
    ASSERT_TRUE(Paste("\\INFORMATION\r{\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{\\C(a)\\T(11){\\B{\\C(x)}\\V(0)}\\C(b)}\r}\r"));
    EXPECT_NE(Content().find("\\C(ab)"), std::string::npos) << Content();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find("incomplete"), std::string::npos) << alerts.shown[0];
}


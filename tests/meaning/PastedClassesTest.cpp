// What the readers of pasted text keep that the meaning forms do not see
// (sizes, blanks in text), and what the writers say where a format has no
// form for what the editor holds.  Each formula is read as a paste reads it,
// saved and loaded as the editor does, then exported and read back.
#include "tests/meaning/MeaningUtil.h"

#include "model/CEqn.h"

#include <gtest/gtest.h>

#include <regex>

using namespace meaning;

namespace pasted_classes {

std::string Saved(const std::string& qnf) {
    CEqn e;
    CEq* root = e.eq_load(qnf, 0);
    if (!root) return "NOT LOADED " + qnf;
    e.SetContent(root, 0);
    return e.eq_save_all_text();
}

// The size (in points) of the first run of the letter `letter`, "" when the run
// has no size of its own.
std::string SizeOf(const std::string& content, char letter) {
    std::smatch m;
    const std::string run = std::string("\\\\C\\[([^\\]]*)\\]\\(") + letter + "\\)";
    if (!std::regex_search(content, m, std::regex(run))) return "";
    std::vector<std::string> fields;
    std::string field;
    for (const char c : m[1].str() + ",") {
        if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    return fields.size() > 6 ? fields[6] : "";
}

class PastedClasses : public ::testing::Test {
protected:
    void SetUp() override {
        CEqn::Initial_SymbolTbl_Hash();
    }
};

// A MathML size is read as MathML means its unit: em, ex, a percentage and a
// bare number relative to the size around (12 pt at the top), the lengths as
// lengths (96 pixels to the inch).  The saved equation keeps the size in
// points, and every export that writes sizes writes it so.
TEST_F(PastedClasses, MathMLSizesAreReadInTheirUnits) {
    const struct {
        const char* mathml;
        const char* points; // the saved size of y, "" for the size around
        const char* latex;  // the LaTeX size command of y
    } cases[] = {
        {"<mstyle mathsize=\"1.5em\"><mi>y</mi></mstyle>", "18", "\\Large"},
        {"<mi mathsize=\"24px\">y</mi>", "18", "\\Large"},
        {"<mi mathsize=\"2\">y</mi>", "24", "\\LARGE"},
        {"<mi mathsize=\"150%\">y</mi>", "18", "\\Large"},
        {"<mi mathsize=\"0.5ex\">y</mi>", "3", "\\tiny"},
        {"<mi mathsize=\"1in\">y</mi>", "72", "\\Huge"},
        {"<mi mathsize=\"14pt\">y</mi>", "14", "\\large"},
        {"<mi fontsize=\"2em\">y</mi>", "24", "\\LARGE"},
        // Relative to the size around it: twice the size, then half of that.
        {"<mstyle mathsize=\"2em\"><mi mathsize=\"0.5em\">y</mi><mi>z</mi></mstyle>", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mathml);
        const std::string saved = Saved(QnfOfMathML(Math(c.mathml)));
        EXPECT_EQ(SizeOf(Content(saved), 'y'), c.points) << Content(saved);
        const std::string mathml = MathMLOf(saved);
        if (*c.points) {
            EXPECT_NE(mathml.find("mathsize=\"" + std::string(c.points) + ".0pt\""), std::string::npos) << mathml;
            const std::string latex = LatexOf(saved, 1);
            EXPECT_NE(latex.find(std::string(c.latex) + " $y$"), std::string::npos) << latex;
        } else {
            EXPECT_EQ(SizeOf(Content(saved), 'z'), "24") << Content(saved);
        }
        // Read back from our MathML, the size stays.
        EXPECT_EQ(SizeOf(Content(Saved(QnfOfMathML(mathml))), 'y'), c.points) << mathml;
    }
}

// The text commands set text, as \text does: \textrm, \textbf and \textit
// are one text run in the text style, bold or italic, their blanks inside it
// and at their ends spaces, kept through the save and every export.
TEST_F(PastedClasses, TextCommandsKeepTheirBlanks) {
    const struct {
        const char* latex;
        const char* content; // a pattern of the saved content
    } cases[] = {
        {"\\textrm{if } x", R"(\(if\)\\SP\(\d+\)\\C\(x\))"},
        {"\\text{if } x", R"(\(if\)\\SP\(\d+\)\\C\(x\))"},
        {"n \\textrm{ is even}", R"(\(n\)\\SP\(\d+\)\\C\[,,,7,[^\]]*\]\(is even\))"},
        {"\\textbf{a b}x", R"(\\C\[,,,7,,,,2,[^\]]*\]\(a b\)\\C\(x\))"},
        {"\\textit{a b}x", R"(\\C\[,,,7,,,,4,[^\]]*\]\(a b\)\\C\(x\))"},
        {"\\textit{word }y", R"(\(word\)\\SP\(\d+\)\\C\(y\))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latex);
        const std::string saved = Saved(QnfOfLatex(std::string("\\[") + c.latex + "\\]"));
        const std::string content = Content(saved);
        EXPECT_TRUE(std::regex_search(content, std::regex(c.content))) << content;
        // Every export keeps a space there, which our readers read back.
        const std::string latex = LatexOf(saved, 1);
        EXPECT_TRUE(std::regex_search(Content(Saved(QnfOfLatex("\\[" + latex + "\\]"))), std::regex(c.content)))
            << latex;
        const std::string mathml = MathMLOf(saved);
        EXPECT_TRUE(std::regex_search(Content(Saved(QnfOfMathML(mathml))), std::regex(c.content))) << mathml;
    }
}

// TeX's suits are the white heart and diamond (♡ ♢); the black ones (♥ ♦)
// are \varheartsuit and \vardiamondsuit of txfonts and pxfonts.  Each comes
// in as itself from LaTeX and MathML and goes out as itself.
TEST_F(PastedClasses, SuitsKeepTheirColour) {
    const struct {
        const char* latex;
        const char* mathml;    // the character's reference
        const char* character; // the character
    } cases[] = {
        {"\\heartsuit", "&#x2661;", "\u2661"},
        {"\\diamondsuit", "&#x2662;", "\u2662"},
        {"\\varheartsuit", "&#x2665;", "\u2665"},
        {"\\vardiamondsuit", "&#x2666;", "\u2666"},
        {"\\spadesuit", "&#x2660;", "\u2660"},
        {"\\clubsuit", "&#x2663;", "\u2663"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latex);
        const std::string saved = Saved(QnfOfLatex(std::string("\\[x") + c.latex + "\\]"));
        const std::string mathml = MathMLOf(saved);
        EXPECT_TRUE(mathml.find(c.mathml) != std::string::npos || mathml.find(c.character) != std::string::npos)
            << mathml;
        EXPECT_EQ(LatexOf(saved, 1).find(c.latex + std::string("\n")) != std::string::npos ||
                      LatexOf(saved, 1).find(c.latex + std::string("$")) != std::string::npos ||
                      LatexOf(saved, 1).find(std::string("x") + c.latex) != std::string::npos,
                  true)
            << LatexOf(saved, 1);
        // MathML pasted with the character reads as the same equation.
        const std::string again = Saved(QnfOfMathML(Math(std::string("<mi>x</mi><mi>") + c.mathml + "</mi>")));
        EXPECT_EQ(Content(again), Content(saved));
    }
    // A formula alone with a black suit names the package it needs.
    LatexOf(Saved(QnfOfLatex("\\[\\varheartsuit\\]")), 1);
    EXPECT_NE(Warnings().find("\\varheartsuit  Please use txfonts"), std::string::npos) << Warnings();
}

// A fraction of two or three bars has no form in the text formats: MathML,
// LaTeX and AsciiMath write it as the sign = or ≡ with the parts over and
// under it, WolframAlpha and spoken text as a fraction of one bar, each with
// a warning; a fraction of one bar warns of nothing.
TEST_F(PastedClasses, FractionsOfSeveralBarsWarnInTheTextFormats) {
    const char* const kSign = "Written as the sign with the parts over and under it, the nearest the format has : ";
    const char* const kOneBar = "Written as a fraction of one bar, the nearest the format has : ";
    const struct {
        std::function<std::string(const std::string&)> write;
        const char* warning;
    } writers[] = {{[](const std::string& q) { return MathMLOf(q); }, kSign},
                   {[](const std::string& q) { return LatexOf(q, 1); }, kSign},
                   {[](const std::string& q) { return AsciiMathOf(q); }, kSign},
                   {[](const std::string& q) { return WolframOf(q); }, kOneBar},
                   {[](const std::string& q) { return SpeechOf(q); }, kOneBar}};
    const struct {
        int bars;
        const char* detail; // "" when no warning is due
    } cases[] = {{23, ""}, {25, "double-bar fraction"}, {58, "triple-bar fraction"}};
    for (const auto& c : cases) {
        for (const char* kind : {"6", "7"}) {
            SCOPED_TRACE(std::to_string(c.bars) + " template " + kind);
            const std::string saved =
                Saved(qnftest::Doc(std::string("\\B{\\T(") + kind + "){\\B{\\C(b)}\\B{\\C(a)}\\V(" +
                                   std::to_string(c.bars) + ")}}"));
            for (const auto& writer : writers) {
                const std::string text = writer.write(saved);
                EXPECT_NE(text.find('a'), std::string::npos) << text;
                const std::string warnings = Warnings();
                if (*c.detail)
                    EXPECT_NE(warnings.find(writer.warning + std::string(c.detail)), std::string::npos)
                        << text << "\n" << warnings;
                else
                    EXPECT_EQ(warnings.find("Written as"), std::string::npos) << text << "\n" << warnings;
            }
        }
    }
}

// Spoken text pasted (which refuses characters outside the spoken set)
// takes letters beyond ASCII, and refuses text whose bytes look like UTF-8
// but are not: a UTF-16 surrogate, an overlong form, a code beyond U+10FFFF.
TEST_F(PastedClasses, SpokenTextTakesLettersAndRefusesWhatIsNotUtf8) {
    st_import_param param = ImportParam();
    param.bAcceptAnyText = 0;
    const struct {
        const char* text;
        const char* content; // "" when refused
    } cases[] = {
        // The saved text holds a two-byte character as its two bytes (\W),
        // or as its Unicode number where a byte is a control byte (the
        // Cyrillic lead byte 4).
        {"x plus \xD0\xB6", "\\C(x)\\S(378)\\u(1078)"},
        {"\xC3\xA9 minus 1", "\\u(233)\\S(291)\\C(1)"},
        {"x plus \xED\xA0\x80", ""},
        {"x plus \xC0\xAF", ""},
        {"x plus \xE0\x80\xAF", ""},
        {"x plus \xF4\x90\x80\x80", ""},
        {"x plus \xEF\xBF\xBD", "\\C(x)\\S(378)\\W(\xFF\xFD)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string qnf;
        const bool read = ImportFromMathSpeech(c.text, qnf, param);
        if (!*c.content) {
            EXPECT_FALSE(read) << Content(qnf);
            continue;
        }
        ASSERT_TRUE(read) << Failure();
        const std::string content = Content(Saved(qnf));
        EXPECT_NE(content.find(c.content), std::string::npos) << content;
    }
}

// MathML beyond what a document holds (nested or long past the reader's
// limits) is refused for its size, so that a paste says so and inserts
// nothing, as it does for LaTeX and AsciiMath.
TEST_F(PastedClasses, MathMLBeyondTheLimitsIsRefusedForItsSize) {
    for (const int depth : {5000, 100000}) {
        SCOPED_TRACE(depth);
        std::string deep = "<math>";
        for (int i = 0; i < depth; ++i) deep += "<mrow>";
        deep += "<mi>x</mi>";
        for (int i = 0; i < depth; ++i) deep += "</mrow>";
        deep += "</math>";
        std::string out;
        ASSERT_FALSE(ImportFromMathML(deep, out, ImportParam()));
        const int code = CMlSingleton<CMlError>::GetInstance()->m_iErrorCode;
        EXPECT_TRUE(code == ML_ERR_TOO_LARGE || code == ML_ERR_TOO_DEEP) << Failure();
    }
}

} // namespace pasted_classes

// Copy As keeps what the user made: each construct, built as its palette
// cell or a paste builds it, goes through the Copy As commands into every
// text format and comes out with its content, or with a warning that names
// what was written differently or left out.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "MathMLConvert/readers/CMlMathSpeechReader.h"
#include "actions/PasteSource.h"
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"
#include "tests/actions/EditFixture.h"

namespace {

enum class Format { LaTeX, AmsLaTeX, WikiLaTeX, AsciiMath, WolframAlpha, Speech, MathML };

const char* Name(Format f) {
    switch (f) {
    case Format::LaTeX: return "LaTeX";
    case Format::AmsLaTeX: return "AMS LaTeX";
    case Format::WikiLaTeX: return "MediaWiki LaTeX";
    case Format::AsciiMath: return "AsciiMath";
    case Format::WolframAlpha: return "WolframAlpha";
    case Format::Speech: return "spoken text";
    case Format::MathML: return "MathML";
    }
    return "";
}

class WarningLog : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest& r) override {
        shown += r.params[0];
        return 1;
    }
    void beep() override {}
    std::string shown;
};

// What one Copy As put on the clipboard, and the warnings it showed.
struct Copied {
    std::string text;
    std::string warnings;
};

} // namespace

class CopyAsContent : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        m_Previous = qn::setAlertService(&m_Log);
        CMlInstallQnfReaders();
        CMlInstallMathMLReader();
        CMlInstallLatexReader();
        CMlInstallAsciiMathReader();
        CMlInstallMathSpeechReader();
    }
    void TearDown() override {
        qn::setAlertService(m_Previous);
        EditTest::TearDown();
    }

    // An equation of one box, the caret at its start or its end, for the
    // palette cells that follow.
    void Start(const std::string& box, bool atEnd) {
        Load(Whole(box));
        if (atEnd) ed->ed_end();
    }
    // Palette cell (p, i) run at the caret.
    void Item(int p, int i) {
        do_info_t info;
        EXPECT_EQ(CEqEdit::Do(ed.get(), short(p), short(i), &info) & 0xFF, 1) << p << "/" << i;
        ed->ed_calc();
    }
    // The equation made so far, its empty slots filled in order with the QNF
    // items given.
    std::string Filled(const std::vector<std::string>& slots) {
        std::string qnf = Qnf();
        size_t at = qnf.find("\\CONTENT");
        for (const std::string& slot : slots) {
            at = qnf.find("]{}", at);
            if (at == std::string::npos) break;
            qnf.insert(at + 2, slot);
            at += 2 + slot.size();
        }
        return qnf;
    }
    // The equation palette cell (p, i) makes in an empty equation, its slots
    // filled.
    std::string FromPalette(int p, int i, const std::vector<std::string>& slots) {
        Start("\\B{}", false);
        Item(p, i);
        return Filled(slots);
    }

    // The equation a paste of the text makes.
    std::string FromPaste(const std::string& text) {
        const qn_actions::PasteSource source =
            qn_actions::RecognisePastedText(*ed, qn::defaultClipboard(), text, qn_actions::TextOrigin::Text, false);
        EXPECT_EQ(source.end, qn_actions::PasteEnd::Load) << text;
        return source.qnf;
    }

    // The whole equation copied in a format with the factory options.
    Copied Copy(const std::string& qnf, Format f) {
        Load(qnf);
        ed->ed_select_all();
        m_Log.shown.clear();
        bool ok = false;
        switch (f) {
        case Format::LaTeX: ok = ed->ed_copyAsLaTeX(0); break;
        case Format::AmsLaTeX: ok = ed->ed_copyAsLaTeX(1); break;
        case Format::WikiLaTeX: ok = ed->ed_copyAsLaTeX(2); break;
        case Format::AsciiMath: ok = ed->ed_copyAsAsciiMath(); break;
        case Format::WolframAlpha: ok = ed->ed_copyAsWolframAlpha(); break;
        case Format::Speech: ok = ed->ed_copyAsSpeechText(); break;
        case Format::MathML: ok = ed->ed_copyAsMathML(); break;
        }
        EXPECT_TRUE(ok) << Name(f);
        Copied out;
        out.warnings = m_Log.shown;
        const auto size = qn::defaultClipboard().flavorSize(qn_fourcc("utf8"));
        if (!size) return out;
        out.text.assign(*size, '\0');
        qn::defaultClipboard().readFlavor(qn_fourcc("utf8"), out.text.data(), out.text.size());
        // The QNF text the LaTeX and MathML texts carry is no part of the formula.
        for (const char* mark : {"%Quillnote", "<annotation"})
            if (const size_t cut = out.text.find(mark); cut != std::string::npos) out.text.erase(cut);
        return out;
    }

    static std::string Whole(const std::string& body) {
        return "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r" + body + "\r}\r";
    }

    // One expectation: the format's text holds `text`, and the warnings hold
    // `warning` (none at all when it is empty).
    struct Want {
        Format format;
        const char* text;
        const char* warning;
    };
    void Check(const std::string& qnf, const std::vector<Want>& wants, const std::string& what) {
        for (const Want& w : wants) {
            SCOPED_TRACE(what + " in " + Name(w.format));
            const Copied c = Copy(qnf, w.format);
            EXPECT_NE(c.text.find(w.text), std::string::npos) << "want «" << w.text << "» in\n" << c.text;
            if (*w.warning)
                EXPECT_NE(c.warnings.find(w.warning), std::string::npos) << c.warnings;
            else
                EXPECT_EQ(c.warnings, "") << c.text;
        }
    }

private:
    WarningLog m_Log;
    qn::AlertService* m_Previous = nullptr;
};

// Over and under braces, brackets and parentheses with a body and a label:
// LaTeX and AsciiMath have braces only and write the others as the nearest
// brace, saying so; WolframAlpha and spoken text have every shape.
TEST_F(CopyAsContent, HorizontalBracketsKeepBodyAndLabel) {
    using F = Format;
    struct Cell {
        int item;
        const char* name;
        bool over;
        bool brace;
        const char* head;   // WolframAlpha's head of the shape
        const char* spoken; // the shape's spoken name
    } cells[] = {
        {6, "over brace", true, true, "OverBrace", "over-curly-bracket"},
        {7, "under brace", false, true, "UnderBrace", "under-curly-bracket"},
        {10, "over parenthesis", true, false, "OverParenthesis", "over-parenthesis"},
        {11, "under parenthesis", false, false, "UnderParenthesis", "under-parenthesis"},
        {14, "over bracket", true, false, "OverBracket", "over-bracket"},
        {15, "under bracket", false, false, "UnderBracket", "under-bracket"},
    };
    for (const Cell& c : cells) {
        const char* warning = c.brace ? "" : "Written as a brace";
        const std::string side = c.over ? "over" : "under";
        const std::string latex = "\\mathop{\\" + side + "brace{a+b}}\\limits" + (c.over ? "^" : "_") + "{n}";
        const std::string wiki = "\\" + side + "set{n}{\\" + side + "brace{a+b}}";
        const std::string ascii = std::string(c.over ? "obrace( a + b )^( n )" : "ubrace( a + b )_( n )");
        const std::string wolfram = std::string(c.over ? "OverScript[" : "UnderScript[") + c.head + "[a + b],n]";
        const std::string spoken = "a plus b " + side + " " + c.spoken + ", " + side + " n";
        Check(FromPalette(10, c.item, {"\\C(a)\\S(378)\\C(b)", "\\C(n)"}),
              {{F::LaTeX, latex.c_str(), warning},
               {F::AmsLaTeX, latex.c_str(), warning},
               {F::WikiLaTeX, wiki.c_str(), warning},
               {F::AsciiMath, ascii.c_str(), warning},
               {F::WolframAlpha, wolfram.c_str(), ""},
               {F::Speech, spoken.c_str(), ""}},
              c.name);
    }
    // Without a label the shape alone stands over its body.
    Check(FromPalette(10, 14, {"\\C(a)"}), {{F::WolframAlpha, "OverBracket[a]", ""}}, "over bracket, no label");
}

// Scripts before a base (¹⁴C) or several after it (a tensor's indices):
// WolframAlpha and spoken text write every script in reading order around
// the base.
TEST_F(CopyAsContent, LeftAndRepeatedScriptsKeepBaseAndScripts) {
    using F = Format;
    const char* order = "Scripts were written in reading order around their base";
    Start("\\B{\\C(C)}", false);
    Item(2, 3);
    Check(Filled({"\\C(14)"}),
          {{F::WolframAlpha, "^(14) C ", order}, {F::Speech, "left-super 14, C", ""}, {F::LaTeX, "{}^{14}{C}", ""}},
          "left superscript");
    Start("\\B{\\C(C)}", false);
    Item(2, 4);
    Check(Filled({"\\C(6)"}), {{F::WolframAlpha, "_6 C ", order}, {F::Speech, "left-sub 6, C", ""}}, "left subscript");
    Start("\\B{\\C(C)}", false);
    Item(2, 5);
    Check(Filled({"\\C(6)", "\\C(14)"}),
          {{F::WolframAlpha, "_6^(14) C ", order}, {F::Speech, "left-sub 6 left-super 14, C", ""}},
          "left subscript and superscript");
    // Two superscripts after the base, then a base with scripts on both sides.
    Start("\\B{\\C(R)}", true);
    Item(2, 0);
    ed->ed_right();
    Item(2, 1);
    Check(Filled({"\\C(a)", "\\C(b)"}),
          {{F::WolframAlpha, " R ^( a ) _( b )", order}, {F::Speech, "R super a, sub b", ""}}, "two right scripts");
    Start("\\B{\\C(x)}", false);
    Item(2, 4);
    ed->ed_right();
    ed->ed_end();
    Item(2, 2);
    Check(Filled({"\\C(n)", "\\C(i)", "\\C(2)"}),
          {{F::WolframAlpha, "_( n ) x _( i )^2", order}, {F::Speech, "left-sub n, x sub i super 2", ""}},
          "scripts on both sides");
}

// A phantom pasted as LaTeX: LaTeX writes it as one phantom; AsciiMath,
// WolframAlpha and spoken text leave the invisible content out and name it;
// MathML has phantoms of its own.
TEST_F(CopyAsContent, PhantomsStayInvisible) {
    using F = Format;
    const char* left = "Invisible content (a phantom) was left out : ";
    const std::string plus = std::string(left) + "+ y";
    const std::string spoken = std::string(left) + "plus y";
    Check(FromPaste("x\\phantom{+y}=z"),
          {{F::LaTeX, "\nx\\phantom{+y}=z\n", ""},
           {F::AmsLaTeX, "\nx\\phantom{+y}=z\n", ""},
           {F::WikiLaTeX, "\nx\\phantom{+y}=z\n", ""},
           {F::AsciiMath, "` x = z `", plus.c_str()},
           {F::Speech, "x equals z", spoken.c_str()},
           {F::WolframAlpha, " x = z ", plus.c_str()},
           {F::MathML, "<mphantom>", ""}},
          "a phantom between x and =");
    // A command ends before the letter the next phantom character begins with.
    Check(FromPaste("$\\phantom{\\alpha b}x$"), {{F::LaTeX, "\n\\phantom{\\alpha b}x\n", ""}},
          "letters after a command");
    // A phantom template is left out whole, named once.
    const std::string fraction = std::string(left) + "1/2\n";
    Check(FromPaste("$a\\phantom{\\frac{1}{2}}b$"),
          {{F::LaTeX, "\na\\phantom{\\frac{1}{2}}b\n", ""}, {F::AsciiMath, "` a b `", fraction.c_str()}},
          "a phantom fraction");
}

// The white a phantom's content is drawn in joins the pasted document's
// colours only with a phantom that takes it; a formula without one adds no
// colour, and a pasted phantom still copies as one.
TEST_F(CopyAsContent, PastedFormulaAddsWhiteOnlyForAPhantom) {
    using F = Format;
    const std::string math = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">";
    const struct {
        std::string text;
        bool phantom;
        Format format;      // a format that writes a phantom back
        const char* copied; // its text of the phantom
    } cases[] = {
        {"$x+1$", false, F::LaTeX, ""},
        {"$\\color{red}{x}+1$", false, F::LaTeX, ""},
        {"$x\\phantom{+y}=z$", true, F::LaTeX, "x\\phantom{+y}=z"},
        {"$\\textcolor{red}{a}\\phantom{\\frac{1}{2}}b$", true, F::LaTeX, "\\phantom{\\frac{1}{2}}b"},
        {math + "<mi>x</mi><mo>+</mo><mn>1</mn></math>", false, F::MathML, ""},
        {math + "<mi>x</mi><mphantom><mo>+</mo><mi>y</mi></mphantom><mo>=</mo><mi>z</mi></math>", true, F::LaTeX,
         "x\\phantom{+y}=z"},
        {math + "<mphantom><mi>a</mi></mphantom><mi mathcolor=\"red\">b</mi></math>", true, F::MathML,
         "<mphantom>"},
    };
    // A \CLR row: number, name, two flags, then red, green and blue.
    const std::regex row(R"(\\CLR\((\d+),([^,]*),\d+,\d+,(\d+),(\d+),(\d+),)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string qnf = FromPaste(c.text);
        const size_t content = qnf.find("\\CONTENT");
        ASSERT_NE(content, std::string::npos) << qnf;
        const std::string settings = qnf.substr(0, content);
        std::vector<std::string> whites;
        for (auto it = std::sregex_iterator(settings.begin(), settings.end(), row); it != std::sregex_iterator();
             ++it) {
            const std::smatch& m = *it;
            // Every colour the import added is used by the formula: its
            // number stands in an attribute list (",N]" or ",N,").
            const std::string body = qnf.substr(content);
            if (std::stoi(m[1]) >= 128) {
                EXPECT_TRUE(std::regex_search(body, std::regex("[,\\[]" + m[1].str() + "[,\\]]")))
                    << "colour " << m[1] << " unused in\n" << qnf;
            }
            if (m[3] == "65535" && m[4] == "65535" && m[5] == "65535") whites.push_back(m[1]);
        }
        if (c.phantom) {
            ASSERT_EQ(whites.size(), 1U) << qnf;
            Check(qnf, {{c.format, c.copied, ""}}, "the phantom copied back");
        } else {
            EXPECT_TRUE(whites.empty()) << qnf;
        }
    }
}

// Characters the tables had no form for: written as themselves where the
// format takes any character, in their standard form elsewhere.
TEST_F(CopyAsContent, CharactersReachEveryFormat) {
    using F = Format;
    // é and ½ as a paste of MathML makes them (Unicode characters).
    Check(FromPaste("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>\xC3\xA9</mi><mo>+</mo>"
                    "<mn>\xC2\xBD</mn></math>"),
          {{F::AsciiMath, "\xC3\xA9 + \xC2\xBD", ""},
           {F::WolframAlpha, "\xC3\xA9 + (1/2)", ""},
           {F::Speech, "plus one-half", ""}},
          "e acute and one half");
    // The small omicron of the Greek palette: LaTeX has no command for it.
    Start("\\B{\\C(x)}", true);
    Item(19, 14);
    Check(Filled({}), {{F::LaTeX, "\nxo\n", "Omicron was written as the Latin o"}}, "omicron");
    // Dotless i and j of the symbol palette.
    Check(FromPalette(30, 14, {}),
          {{F::AsciiMath, " \xC8\xB7 ", ""},
           {F::WolframAlpha, "\\[DotlessJ]", ""},
           {F::Speech, "dotless-j", ""},
           {F::MathML, "&#x237;", ""}},
          "dotless j");
    Check(FromPalette(30, 13, {}), {{F::AsciiMath, " \xC4\xB1 ", ""}, {F::Speech, "dotless-i", ""}}, "dotless i");
    // Check and grave accents from the accent palette over x.
    Start("\\B{\\C(x)}", true);
    Item(3, 12);
    Check(Filled({}), {{F::AsciiMath, "overset(\xCB\x87)(x)", ""}, {F::LaTeX, "\\check{x}", ""}}, "check accent");
    Start("\\B{\\C(x)}", true);
    Item(3, 17);
    Check(Filled({}), {{F::AsciiMath, "overset(\xCB\x8B)(x)", ""}, {F::WolframAlpha, " x ", "not converted : grave"}},
          "grave accent");
    // The triple bar of the fence palette between b and c, and the character
    // itself as MathML brings it: LaTeX has no triple bar, and says that it
    // wrote three bars.
    constexpr const char* kThreeBars = "The character was written as the LaTeX symbol it is a form of";
    Check(FromPalette(0, 22, {"\\C(b)", "\\C(c)"}),
          {{F::LaTeX, "{b}\\vert\\vert\\vert{c}", kThreeBars}, {F::Speech, "b triple-vertical-line c", ""}},
          "triple bar");
    Check(FromPaste("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>a</mi><mo>\xE2\xA6\x80</mo>"
                    "<mi>b</mi></math>"),
          {{F::LaTeX, "\na\\vert\\vert\\vert b\n", kThreeBars}, {F::AsciiMath, "\xE2\xA6\x80", ""}},
          "triple bar character");
}

// A table copied as spoken text ("table 2 by 2 row 1 column 1 a …") pastes
// back as a table of the same cells, not as the letters of its words.
TEST_F(CopyAsContent, ATableCopiedAsSpokenTextPastesBackAsATable) {
    const struct {
        const char* latex; // how the table is made
        const char* shape; // its table template, rows and columns
        std::vector<std::string> cells; // in the order the equation holds them
    } cases[] = {
        {"\\begin{matrix}a&b\\\\c&d\\end{matrix}", "(47,2,2,", {"\\C(a)", "\\C(c)", "\\C(b)", "\\C(d)"}},
        {"\\begin{matrix}x&y&z\\end{matrix}", "(47,1,3,", {"\\C(x)", "\\C(y)", "\\C(z)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latex);
        const std::string made = FromPaste(c.latex);
        ASSERT_NE(made.find(c.shape), std::string::npos) << made;
        const Copied spoken = Copy(made, Format::Speech);
        ASSERT_NE(spoken.text.find("table"), std::string::npos) << spoken.text;
        const std::string qnf = FromPaste(spoken.text);
        EXPECT_NE(qnf.find(c.shape), std::string::npos) << spoken.text << "\n" << qnf.substr(qnf.find("\\CONTENT"));
        std::size_t at = 0;
        for (const std::string& cell : c.cells) {
            at = qnf.find(cell, at);
            ASSERT_NE(at, std::string::npos) << cell << " in " << qnf;
        }
    }
}

// Formulas copied as spoken text paste back as the same constructs, also
// where no word of arithmetic or of a table is among their words, instead
// of as AsciiMath's reading of the same letters.
TEST_F(CopyAsContent, ScriptsRootsAndIntegralsCopiedAsSpokenTextPasteBack) {
    const struct {
        const char* latex; // how the formula is made
        const char* shape; // the construct it must come back as (its template kind)
    } cases[] = {
        {"\\int_0^1 x", "(32){"},
        {"x_i^2", "(15){"},
        {"x^{n}", "(17){"},
        {"\\sqrt[3]{x}", "(12, 0){"},
        {"\\sqrt{x}", "(11, 0){"},
        {"\\frac{a}{b}", "(6){"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latex);
        const std::string made = FromPaste(c.latex);
        ASSERT_NE(made.find(c.shape), std::string::npos) << made;
        const Copied spoken = Copy(made, Format::Speech);
        const std::string qnf = FromPaste(spoken.text);
        EXPECT_NE(qnf.find(c.shape), std::string::npos) << spoken.text << "\n" << qnf.substr(qnf.find("\\CONTENT"));
    }
}

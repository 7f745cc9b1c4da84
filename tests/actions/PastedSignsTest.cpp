// Pasted text keeps every sign, on the editor's own path through the real
// readers: a dollar in a LaTeX text is a sign of the text, the text of a
// formula keeps its dashes and dots, an AsciiMath font word with nothing to
// set stays its letters, a left-out asterisk does not join two numbers, a
// letter before a function's name stays a letter, and AsciiMath's words of
// text are text.
#include "EditFixture.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "MathMLConvert/readers/CMlMathSpeechReader.h"
#include "actions/PasteAction.h"
#include "actions/PasteSource.h"
#include "actions/TypedStandIns.h"
#include "foundation/Alerts.h"
#include "foundation/EquationKinds.h"
#include "model/EqTypes.h"
#include "tests/AlertLog.h"

#include <string>

namespace {

class PastedSigns : public EditTest {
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
        qn_actions::pastePrefs() = qn_actions::PastePrefs{};
        EditTest::TearDown();
    }

    // Pastes a text offered as UTF-8 into an empty equation and describes
    // the row it makes (Row below); "not pasted" when nothing went in.
    std::string Pasted(const std::string& text) {
        Load("\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{}\r}\r");
        qn::defaultClipboard().clear();
        qn::defaultClipboard().putFlavor(qn_actions::kFlavorUTF8, text);
        if (!ed->EPaste()) return "not pasted";
        return Row();
    }

    // The pasted row, its characters grouped by kind: "t(cost in $)" a text,
    // "v(x)" variables, "f(mod)" a function's name, "n(23)" a number, "o(+)"
    // other characters; "S" a symbol, "_" a space, "T" a template.  A run of
    // letters of one kind is one group, as the editor shows them together.
    std::string Row() {
        CEq* row = ed->m_Root;
        while (row && row->m_Type != EQ_BOX) row = row->m_Child;
        std::string out;
        char group = 0;
        for (CEq* n = row ? row->m_Child : nullptr; n; n = n->m_Next) {
            char kind = 0;
            std::string sign;
            if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH) {
                kind = n->m_Style == EQSTYLE_TEXT       ? 't'
                       : n->m_Style == EQSTYLE_VARIABLE ? 'v'
                       : n->m_Style == EQSTYLE_FUNCTION ? 'f'
                       : n->m_Style == EQSTYLE_NUMBER   ? 'n'
                                                        : 'o';
                // The editor holds the dash and the dot in its one-byte codes.
                sign = n->m_Code == kEnDashCode      ? "\u2013"
                       : n->m_Code == kMiddleDotCode ? "\u00B7"
                       : n->m_Code < 128             ? std::string(1, static_cast<char>(n->m_Code))
                                                     : "#" + std::to_string(n->m_Code);
            }
            if (kind != group && group != 0) out += ")";
            if (kind != 0 && kind != group) out += (out.empty() ? "" : " ") + std::string(1, kind) + "(";
            group = kind;
            if (kind != 0) {
                out += sign;
                continue;
            }
            out += out.empty() ? "" : " ";
            out += n->m_Type == EQ_SPACE ? "_" : n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_SYMBOL ? "S" : "T";
        }
        if (group != 0) out += ")";
        return out;
    }

    static constexpr unsigned kEnDashCode = 208;    // Mac Roman
    static constexpr unsigned kMiddleDotCode = 225; // Mac Roman
    AlertLog alerts;
    qn::AlertService* previous = nullptr;
};

struct SignCase {
    const char* text;
    const char* row;
};

// A "$" inside a text of LaTeX math is a sign of the text unless a later
// "$" closes it; a pair of them still sets math in the text.
TEST_F(PastedSigns, ADollarInATextIsTextUnlessPaired) {
    const SignCase cases[] = {
        {"$\\text{cost in $}$", "t(cost in $)"},     {"$\\text{a$b}$", "t(a$b)"},
        {"$$\\text{cost in $}$$", "t(cost in $)"},   {"\\(\\text{price in $} + 1\\)", "t(price in $) S n(1)"},
        {"$\\text{a $x$ b}$", "t(a) _ v(x) _ t(b)"}, {"$\\text{a $x$ b $}$", "t(a) _ v(x) _ t(b $)"},
    };
    for (const SignCase& c : cases) EXPECT_EQ(Pasted(c.text), c.row) << c.text;
}

// The en dash and the middle dot of typed math read as minus and times,
// but the text of a formula keeps them as written.
TEST_F(PastedSigns, TheTextOfAFormulaKeepsItsDashesAndDots) {
    const SignCase cases[] = {
        {"$$\\text{pages 10\u201320}$$", "t(pages 10\u201320)"},
        {"$$\\text{a\u00B7b}$$", "t(a\u00B7b)"},
        {"$x = \\mbox{10\u201320}$", "v(x) S t(10\u201320)"},
        {"x = \"10\u201320\"", "v(x) S t(10\u201320)"},
        {"x = text(a\u00B7b)", "v(x) S t(a\u00B7b)"},
        // Outside the text they still stand for minus and times.
        {"$$a\u2013b$$", "v(a) S v(b)"},
        {"$$\\text{10\u201320} a\u2013b$$", "t(10\u201320) v(a) S v(b)"},
    };
    for (const SignCase& c : cases) EXPECT_EQ(Pasted(c.text), c.row) << c.text;
}

// The copy each reader gets: the signs replaced outside its text only.
TEST(TypedStandIns, AreReplacedOutsideTheFormulasText) {
    using qn_actions::StandInSyntax;
    const struct {
        const char* text;
        StandInSyntax syntax;
        const char* copy;
    } cases[] = {
        {"a\u2013b\u00B7c", StandInSyntax::Latex, "a-b*c"},
        {"\\text{10\u201320}\u2013x", StandInSyntax::Latex, "\\text{10\u201320}-x"},
        {"\\colorbox{red}{a\u00B7b}\u00B7c", StandInSyntax::Latex, "\\colorbox{red}{a\u00B7b}*c"},
        {"\\textbf{a{\u00B7}b}\u00B7", StandInSyntax::Latex, "\\textbf{a{\u00B7}b}*"},
        {"\\verb|\u00B7|\u00B7", StandInSyntax::Latex, "\\verb|\u00B7|*"},
        // A text that does not close keeps the rest as written.
        {"\\text{a\u00B7b", StandInSyntax::Latex, "\\text{a\u00B7b"},
        // "\textcolor" colours math: its argument is no text.
        {"\\textcolor{red}{a\u00B7b}", StandInSyntax::Latex, "\\textcolor{red}{a*b}"},
        {"\"a\u00B7b\"\u00B7c", StandInSyntax::AsciiMath, "\"a\u00B7b\"*c"},
        {"text(a\u2013(b))\u2013c", StandInSyntax::AsciiMath, "text(a\u2013(b))-c"},
        // A lone quotation mark opens no text.
        {"\"a\u00B7b", StandInSyntax::AsciiMath, "\"a*b"},
    };
    for (const auto& c : cases) EXPECT_EQ(qn_actions::WithTypedStandIns(c.text, c.syntax), c.copy) << c.text;
}

// AsciiMath: a font word with nothing to set is its letters; a left-out
// asterisk between two numbers stays a times sign, so that they do not
// join into another number; a letter before a function's name stays a
// letter (not the first of a longer name); "and", "or" and "if" are words
// of text between spaces.
TEST_F(PastedSigns, AsciiMathKeepsItsLettersNumbersAndWords) {
    const SignCase cases[] = {
        {"a+bb", "v(a) S v(bb)"},
        {"x+tt", "v(x) S v(tt)"},
        {"bb", "v(bb)"},
        {"2*3=6", "n(2) S n(3) S n(6)"},
        {"x = 12 * 3.5", "v(x) S n(12) S n(3) o(.) n(5)"},
        {"2*x", "n(2) v(x)"},
        {"a -= b mod n", "v(a) S v(b) f(mod) v(n)"},
        {"p mod q", "v(p) f(mod) v(q)"},
        {"x = 1 if y > 0", "v(x) S n(1) _ t(if) _ v(y) S n(0)"},
        {"a and b", "v(a) _ t(and) _ v(b)"},
        {"a or b", "v(a) _ t(or) _ v(b)"},
    };
    for (const SignCase& c : cases) EXPECT_EQ(Pasted(c.text), c.row) << c.text;
}

} // namespace

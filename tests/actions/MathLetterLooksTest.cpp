// The looks of letters on the editor's own path: a letter typed from the
// mathematical alphabets keeps its look to itself; the letters of the special
// alphabets are MathML identifiers; the Greek letters keep their bold, their
// slant and the note on sans-serif when pasted as MathML or LaTeX and when
// our own MathML and LaTeX of them is read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "actions/PasteSource.h"
#include "foundation/Alerts.h"
#include "foundation/TextConvert.h"
#include "model/CEqn.h"
#include "model/EqTypes.h"
#include "model/FoundationGlue.h"
#include "tests/actions/EditFixture.h"

namespace math_letter_looks {

const char* const kEmpty = "\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r\\B{}\r}\r";

// The face bits of a held character.
constexpr int kBold = 1;
constexpr int kItalic = 2;

// How a character is held: its kind and code, its alphabet (a style of 33
// to 37, else -1), its own face (bold, italic bits; 0 when it has none) and
// whether it names a font of its own (the upright member of its family).
struct Held {
    uint32_t kind, code;
    int alphabet;
    int face;
    bool ownFont;
    bool operator==(const Held&) const = default;
};
std::string Describe(const Held& h) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{kind %u code %u alphabet %d face %d%s}", h.kind, h.code, h.alphabet, h.face,
                  h.ownFont ? " own font" : "");
    return buf;
}
std::string Describe(const std::vector<Held>& all) {
    std::string out;
    for (const Held& h : all) out += Describe(h);
    return out;
}

void Collect(CEq* n, std::vector<Held>& out) {
    for (; n; n = n->m_Next) {
        if (n->m_Type == EQ_CHAR)
            out.push_back({n->m_SubType, n->m_Code, n->m_Style >= EQSTYLE_BLACKBOARD ? int(n->m_Style) : -1,
                           (n->m_Flags & EQF_FACE) ? qn_model::font_face(n->m_CharInfo) & (kBold | kItalic) : 0,
                           (n->m_Flags & EQF_FONT) != 0});
        Collect(n->m_Child, out);
    }
}

class QuietAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest& r) override {
        said += r.params[0] + "\n";
        return 1;
    }
    void beep() override {}
    std::string said;
};

class MathLetterLooks : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        m_Previous = qn::setAlertService(&m_Alerts);
        CMlInstallQnfReaders();
        CMlInstallMathMLReader();
        CMlInstallLatexReader();
    }
    void TearDown() override {
        qn::setAlertService(m_Previous);
        EditTest::TearDown();
    }

    std::vector<Held> HeldBy(CEqEdit& e) {
        std::vector<Held> out;
        Collect(e.m_Root, out);
        return out;
    }
    // Typed into an empty equation a character at a time, the caret's
    // style taken again after each as the window does once it has drawn
    // the edit; then saved and opened again, as a document is.
    std::vector<Held> Typed(const std::string& text, std::string& refusal) {
        ed = std::make_unique<CEqEdit>();
        Load(kEmpty);
        TypeEach(*ed, text, refusal);
        SaveAndOpen();
        return HeldBy(*ed);
    }
    static void TypeEach(CEqEdit& e, const std::string& text, std::string& refusal) {
        for (size_t pos = 0; pos < text.size();) {
            const size_t from = pos;
            qn::decodeUtf8(text, pos);
            std::string said;
            EXPECT_TRUE(e.ETypeText(text.substr(from, pos - from), said)) << text;
            refusal += said;
            e.ed_set_current_style();
        }
    }
    void SaveAndOpen() {
        const std::string saved = Qnf();
        auto opened = std::make_unique<CEqEdit>();
        CEq* root = opened->eq_load(std::string_view(saved), EQSIZE_FULL);
        ASSERT_NE(root, nullptr) << saved;
        opened->SetContent(root, 1);
        ed = std::move(opened);
    }
    // A text pasted into an empty equation, with the notes the paste shows.
    std::vector<Held> Pasted(const std::string& text, std::string& notes) {
        CEqEdit scratch;
        const qn_actions::PasteSource source = qn_actions::RecognisePastedText(
            scratch, qn::defaultClipboard(), text, qn_actions::TextOrigin::Text, false);
        notes = source.notes;
        EXPECT_EQ(source.end, qn_actions::PasteEnd::Load) << text;
        CEqEdit back;
        CEq* root = back.eq_load(std::string_view(source.qnf), EQSIZE_FULL);
        EXPECT_NE(root, nullptr) << text;
        if (!root) return {};
        back.SetContent(root, 1);
        return HeldBy(back);
    }
    std::string Clipboard() {
        const auto size = qn::defaultClipboard().flavorSize(qn_fourcc("utf8"));
        if (!size) return {};
        std::string text(*size, '\0');
        qn::defaultClipboard().readFlavor(qn_fourcc("utf8"), text.data(), text.size());
        return text;
    }
    // The whole equation copied as MathML or as LaTeX without the
    // equation's own data, as Copy As makes it.
    std::string CopiedMathML() {
        ed->ed_select_all();
        EXPECT_TRUE(ed->ed_copyAsMathML());
        std::string text = Clipboard();
        if (const size_t at = text.find("<annotation"); at != std::string::npos) {
            const size_t end = text.find("</annotation>", at);
            text.erase(at, end == std::string::npos ? std::string::npos : end + 13 - at);
        }
        return text;
    }
    std::string CopiedLatex() {
        ed->ed_select_all();
        EXPECT_TRUE(ed->ed_copyAsLaTeX(1));
        const std::string text = Clipboard();
        std::string out;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            if (text.compare(at, 10, "%Quillnote") != 0) out.append(text, at, end - at);
            at = end;
        }
        return out;
    }

    QuietAlerts m_Alerts;
    qn::AlertService* m_Previous = nullptr;
};

// The editor's symbol row of a character.
uint32_t Row(char32_t u) { return static_cast<uint32_t>(CEqn::eq_symbol_row(uint32_t(CMlEntities::GetSymbolId(uint32_t(u))))); }
const Held kPlus{EQCHAR_SYMBOL, Row(U'+'), -1, 0, false};
Held Latin(char c) { return {EQCHAR_ENGLISH, static_cast<uint32_t>(c), -1, 0, false}; }

// A letter typed from the alphabets holds its face and alphabet itself: the
// characters typed after it are as they would be after a plain letter.
TEST_F(MathLetterLooks, ALetterTypedFromTheAlphabetsKeepsItsLookToItself) {
    const struct {
        const char* typed;
        std::vector<Held> held;
        const char* notWritten; // in the LaTeX copy
    } cases[] = {
        {"𝕻+b𝑥", {{EQCHAR_ENGLISH, 'P', EQSTYLE_FRAKTUR, kBold, false}, kPlus, Latin('b'), Latin('x')}, "\\mathbf"},
        {"𝐱+y", {{EQCHAR_ENGLISH, 'x', -1, kBold, true}, kPlus, Latin('y')}, "\\mathbf{y}"},
        {"𝒙y", {{EQCHAR_ENGLISH, 'x', -1, kBold | kItalic, false}, Latin('y')}, "\\boldsymbol{xy}"},
        {"𝘈b", {{EQCHAR_ENGLISH, 'A', EQSTYLE_SANSSERIF, kItalic, false}, Latin('b')}, "\\mathsf{Ab}"},
        // An italic letter after a bold one is the plain italic letter.
        {"𝕻𝑥", {{EQCHAR_ENGLISH, 'P', EQSTYLE_FRAKTUR, kBold, false}, Latin('x')}, "\\mathbf"},
    };
    for (const auto& c : cases) {
        std::string refusal;
        const std::vector<Held> held = Typed(c.typed, refusal);
        EXPECT_EQ(held, c.held) << c.typed << ": " << Describe(held);
        // Nothing after the first letter is written in its look.
        const std::string latex = CopiedLatex();
        EXPECT_EQ(latex.find(c.notWritten), std::string::npos) << c.typed << ": " << latex;
    }
}

// Every token of a MathML text: its element and its content.
struct Token {
    std::string element, content;
};
std::vector<Token> Tokens(const std::string& mathml) {
    std::vector<Token> out;
    static const std::regex token("<(mi|mo|mn|mtext)(?: [^>]*)?>([^<]*)</\\1>");
    for (std::sregex_iterator it(mathml.begin(), mathml.end(), token), end; it != end; ++it)
        out.push_back({(*it)[1].str(), (*it)[2].str()});
    return out;
}
// The character a token's content is: a numeric reference or UTF-8.
char32_t CharacterOf(const std::string& content) {
    unsigned code = 0;
    if (std::sscanf(content.c_str(), "&#x%x;", &code) == 1) return code;
    size_t pos = 0;
    return content.empty() ? 0 : qn::decodeUtf8(content, pos);
}

// The letters of the double-struck, script and fraktur alphabets, typed or
// pasted as LaTeX, are written as MathML identifiers holding the letter
// (a browser spaces an <mo> as an operator).
TEST_F(MathLetterLooks, AlphabetLettersAreMathMLIdentifiers) {
    const struct {
        const char* typed; // typed, or a LaTeX formula to paste
        bool latex;
        std::vector<char32_t> letters;
    } cases[] = {
        {"a𝔸+𝕻𝑥", false, {U'a', U'\U0001D538', U'\U0001D57B', U'x'}},
        {"𝒜𝔄ℝ", false, {U'\U0001D49C', U'\U0001D504', U'\u211D'}},
        {"$$\\mathbb{R}\\mathbb{N}\\mathcal{L}\\mathfrak{g}$$", true, {U'\u211D', U'\u2115', U'\u2112', U'\U0001D524'}},
    };
    for (const auto& c : cases) {
        ed = std::make_unique<CEqEdit>();
        Load(kEmpty);
        if (c.latex) {
            std::string notes;
            const qn_actions::PasteSource source = qn_actions::RecognisePastedText(
                *ed, qn::defaultClipboard(), c.typed, qn_actions::TextOrigin::Text, false);
            ASSERT_EQ(source.end, qn_actions::PasteEnd::Load) << c.typed;
            Load(source.qnf);
        } else {
            std::string refusal;
            TypeEach(*ed, c.typed, refusal);
        }
        SaveAndOpen();
        const std::string mathml = CopiedMathML();
        std::vector<char32_t> identifiers;
        for (const Token& t : Tokens(mathml)) {
            const char32_t u = CharacterOf(t.content);
            if (t.element == "mi") identifiers.push_back(u);
            if (u >= 0x2100 && t.element != "mi") ADD_FAILURE() << c.typed << ": " << t.element << " " << t.content;
        }
        EXPECT_EQ(identifiers, c.letters) << c.typed << ": " << mathml;
    }
}

Held Greek(uint32_t row, int face, bool ownFont = false) { return {EQCHAR_SYMBOL, row, -1, face, ownFont}; }
// The symbol rows of the Greek letters used below.
const uint32_t kRowAlpha = Row(U'α'), kRowPi = Row(U'π'), kRowCapitalAlpha = Row(U'Α'), kRowGamma = Row(U'Γ'),
               kRowSigma = Row(U'Σ'), kRowOmega = Row(U'Ω'), kRowPartial = Row(U'∂');
const Held kBoldDigamma{EQCHAR_TWOBYTE, 0x3DC, -1, kBold, false};

// Greek letters pasted as MathML and LaTeX: bold (by mathvariant and as the
// bold alphabet's letters), slanted capitals, and sans-serif letters (held
// as the bold letters, with a note naming them).
TEST_F(MathLetterLooks, GreekLettersPastedKeepTheirLooks) {
    const struct {
        const char* pasted;
        std::vector<Held> held;
        bool sansSerifNote;
    } cases[] = {
        {"<math><mi mathvariant=\"bold\">Ω</mi><mi mathvariant=\"bold\">π</mi><mi mathvariant=\"bold\">Ϝ</mi>"
         "<mi mathvariant=\"bold\">Σ</mi></math>",
         {Greek(kRowOmega, kBold), Greek(kRowPi, kBold, true), kBoldDigamma, Greek(kRowSigma, kBold)},
         false},
        {"<math><mi mathvariant=\"bold\">∂</mi><mi>𝛛</mi></math>",
         {Greek(kRowPartial, kBold), Greek(kRowPartial, kBold)},
         false},
        {"<math><mi>𝜜</mi><mi>𝜞</mi><mi>𝛺</mi><mi mathvariant=\"bold-italic\">Γ</mi><mi "
         "mathvariant=\"italic\">Ω</mi></math>",
         {Greek(kRowCapitalAlpha, kBold | kItalic), Greek(kRowGamma, kBold | kItalic), Greek(kRowOmega, kItalic),
          Greek(kRowGamma, kBold | kItalic), Greek(kRowOmega, kItalic)},
         false},
        {"$$\\mathit{\\Omega}\\boldsymbol{\\mathit{\\Gamma}}\\boldsymbol{\\Omega}$$",
         {Greek(kRowOmega, kItalic), Greek(kRowGamma, kBold | kItalic), Greek(kRowOmega, kBold)},
         false},
        {"<math><mi mathvariant=\"sans-serif\">Σ</mi></math>", {Greek(kRowSigma, kBold)}, true},
        {"<math><mi mathvariant=\"sans-serif\">α</mi></math>", {Greek(kRowAlpha, kBold, true)}, true},
        {"$$\\mathsf{\\Sigma}$$", {Greek(kRowSigma, kBold)}, true},
        {"$$\\mathsf{\\alpha}$$", {Greek(kRowAlpha, kBold, true)}, true},
    };
    for (const auto& c : cases) {
        std::string notes;
        const std::vector<Held> held = Pasted(c.pasted, notes);
        EXPECT_EQ(held, c.held) << c.pasted << ": " << Describe(held);
        EXPECT_EQ(notes.find("sans-serif Greek") != std::string::npos, c.sansSerifNote)
            << c.pasted << ": \"" << notes << "\"";
    }
}

// Greek letters typed from the bold, italic and bold italic alphabets,
// saved, opened, copied as MathML and as LaTeX (without the equation's own
// data) and pasted back: the same letters in the same looks.
TEST_F(MathLetterLooks, GreekLettersTypedReadBackFromOurMathMLAndLatex) {
    // `latex`: read back from LaTeX too (LaTeX has no Greek capital Alpha:
    // it is written as the Latin A, said).
    const struct {
        const char* typed;
        std::vector<Held> held;
        bool latex;
    } cases[] = {
        {"𝛀𝛑𝛛", {Greek(kRowOmega, kBold), Greek(kRowPi, kBold, true), Greek(kRowPartial, kBold)}, true},
        {"𝜜𝜞𝛺", {Greek(kRowCapitalAlpha, kBold | kItalic), Greek(kRowGamma, kBold | kItalic), Greek(kRowOmega, kItalic)}, false},
        {"𝜞𝛺𝜴", {Greek(kRowGamma, kBold | kItalic), Greek(kRowOmega, kItalic), Greek(kRowOmega, kBold | kItalic)}, true},
        // (A small letter's slant is its style's.)
        {"𝛂𝜶", {Greek(kRowAlpha, kBold, true), Greek(kRowAlpha, kBold)}, true},
    };
    for (const auto& c : cases) {
        std::string refusal;
        const std::vector<Held> typed = Typed(c.typed, refusal);
        EXPECT_EQ(typed, c.held) << c.typed << " typed: " << Describe(typed);
        const std::string mathml = CopiedMathML();
        std::string notes;
        const std::vector<Held> fromMathML = Pasted(mathml, notes);
        EXPECT_EQ(fromMathML, typed) << c.typed << ": " << Describe(fromMathML) << "\n" << mathml;
        if (!c.latex) continue;
        const std::string latex = CopiedLatex();
        const std::vector<Held> fromLatex = Pasted(latex, notes);
        EXPECT_EQ(fromLatex, typed) << c.typed << ": " << Describe(fromLatex) << "\n" << latex;
    }
}

} // namespace math_letter_looks

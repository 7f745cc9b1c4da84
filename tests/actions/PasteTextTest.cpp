// Pasted text on the editor's own path, through the real readers: it goes in
// whole (its characters, its word spaces), a text refused for its depth says
// why once and inserts nothing, and QNF text that the load could not read
// whole goes in with a word on what it left.
#include "EditFixture.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "MathMLConvert/readers/CMlMathSpeechReader.h"
#include "actions/PasteAction.h"
#include "actions/PasteSource.h"
#include "foundation/Alerts.h"

#include <vector>

namespace {

class PasteAlertLog : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest& r) override {
        shown.push_back(r.params[0]);
        return 1;
    }
    void beep() override { ++beeps; }
    std::vector<std::string> shown;
    int beeps = 0;
};

class PastedText : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        CMlInstallAsciiMathReader();
        CMlInstallLatexReader();
        CMlInstallMathSpeechReader();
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
    PasteAlertLog alerts;
    qn::AlertService* previous = nullptr;
};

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
        alerts = PasteAlertLog{};
        ASSERT_TRUE(Paste(c.text)) << c.text;
        EXPECT_NE(Content().find(c.content), std::string::npos) << c.text << "\n" << Content();
        EXPECT_TRUE(alerts.shown.empty());
    }
}

// A text nested deeper than a document holds is refused by its reader:
// one message naming the depth, nothing inserted, the equation as it was.
TEST_F(PastedText, ATextTooDeepSaysWhyOnceAndInsertsNothing) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"AsciiMath brackets", Nested("(", "x", ")", 2000)},
        {"AsciiMath roots", Nested("sqrt(", "x", ")", 2000)},
        {"LaTeX", Nested("\\frac{1}{", "x", "}", 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load("\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{\\C(ab)}\r}\r");
        const std::string before = Content();
        alerts = PasteAlertLog{};
        EXPECT_FALSE(Paste(c.text));
        EXPECT_EQ(Content(), before);
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_NE(alerts.shown[0].find("deep"), std::string::npos) << alerts.shown[0];
        EXPECT_EQ(alerts.beeps, 0);
    }
}

// QNF text with a template the load cannot read whole: the rest goes in,
// and the user is told what was left out.
TEST_F(PastedText, QnfTextWithAnIncompleteTemplateSaysSo) {
    Load("\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{}\r}\r");
    alerts = PasteAlertLog{};
    ASSERT_TRUE(Paste("\\INFORMATION\r{\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{\\C(a)\\T(11){\\B{\\C(x)}\\V(0)}\\C(b)}\r}\r"));
    EXPECT_NE(Content().find("\\C(ab)"), std::string::npos) << Content();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find("incomplete"), std::string::npos) << alerts.shown[0];
}

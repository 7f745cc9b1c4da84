// Typed TeX turned into the equation it describes: the convert-TeX paste
// reads the selected characters through the LaTeX reader, which hands
// "$$...$$" blocks that only the program's own TeX dialect reads (or whose
// braces do not pair) to that dialect's parser.
#include "EditFixture.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"

namespace {

// Types TeX into an editor, converts it through the paste command or Shift+Return, and compares
// the equation's saved text before and after. The fixture swaps in an alert service that counts
// alerts instead of showing them, so each test can tell a silent conversion from a reported
// refusal.
class CountingAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest&) override {
        ++shown;
        return 1;
    }
    int shown = 0;
};

class ConvertTeX : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        CMlInstallLatexReader();
        previous = qn::setAlertService(&alerts);
    }
    void TearDown() override {
        // The installed service is a member of this fixture, so the earlier one must return before
        // the fixture is destroyed.
        qn::setAlertService(previous);
        CMlGetReaderHooks() = CMlReaderHooks{};
        EditTest::TearDown();
    }
    bool ConvertSelection() {
        // EPaste takes no argument for this mode; the global flag selects it and is cleared at
        // once so later pastes are unaffected.
        g_convert_TeX = true;
        const bool ok = ed->EPaste();
        g_convert_TeX = false;
        return ok;
    }
    CountingAlerts alerts;
    qn::AlertService* previous = nullptr;
};

TEST_F(ConvertTeX, SelectedDialectTextBecomesItsEquation) {
    Type("$$x^2$$");
    const std::string typed = Content();
    ed->ESelect_All();
    ASSERT_TRUE(ConvertSelection());
    const std::string converted = Content();
    EXPECT_EQ(converted.find('$'), std::string::npos) << converted;
    EXPECT_NE(converted.find("\\C(x)"), std::string::npos) << converted;
    EXPECT_NE(converted.find("\\T"), std::string::npos) << converted; // the script template
    EXPECT_EQ(alerts.shown, 0);
    // A single Undo must bring back the typed text, so the whole conversion has to be one undo
    // step.
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(Content(), typed);
    ASSERT_TRUE(Mgr().Redo());
    EXPECT_EQ(Content(), converted);
}

TEST_F(ConvertTeX, ShiftReturnConvertsTheTypedRun) {
    Type("y=");
    Type("$$\\sqrt{a}$$");
    // Nothing is selected here, and the y typed before the dollar signs must survive.
    EventRecord ev = ed_key_event(kVKReturn, '\r', kShiftKeyBit);
    ed->ed_do_key(&ev);
    const std::string converted = Content();
    EXPECT_EQ(converted.find('$'), std::string::npos) << converted;
    EXPECT_EQ(converted.find("sqrt"), std::string::npos) << converted;
    EXPECT_NE(converted.find("\\C(a)"), std::string::npos) << converted;
    EXPECT_NE(converted.find("\\C(y)"), std::string::npos) << converted;
}

TEST_F(ConvertTeX, TextTheParserRefusesIsReportedAndKept) {
    // The second brace group never closes, so the text cannot be parsed.
    Type("$$\\frac{a}{$$");
    const std::string typed = Content();
    ed->ESelect_All();
    EXPECT_FALSE(ConvertSelection());
    EXPECT_EQ(alerts.shown, 1);
    EXPECT_EQ(Content(), typed);
    EXPECT_TRUE(ed->m_Blocking); // the selection stays
}

} // namespace

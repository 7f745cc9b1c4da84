// The preferences dialog's general options panel: OK, Cancel and Factory as
// tables of (field, value) -> stored setting; missing fonts handled only from
// the program's own font folder.
#include "tests/QtTestApp.h"
#include "tests/ScopedEnv.h"
#include "tests/TextFits.h"

#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CEqPreferenceDialog.h"
#include "app/CPref.h"
#include "app/MissingFonts.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"

#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

namespace {

struct Field {
    PaneIDT pane;
    std::int32_t value;
    std::uint8_t* setting;
    std::uint8_t stored;
};

class PrefsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        dir = fs::temp_directory_path() / ("qn-prefsdlg-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The domain is written in the process's settings folder on OK.
        qntest::EmptyConfigHome();
        configHome.emplace("XDG_CONFIG_HOME", qntest::ConfigHome().string());
        app = std::make_unique<CEqApp>(dir);
        // The classes the application's dialogs are built from, as the composition registers them.
        URegistrar::RegisterClasses(PaneClasses());
        app->MakeMenuBar();
        app->MakeNewDocument();
        CEqPref::SetFactorySettings();
        CPref::GetDefault()->FactorySettings();
    }
    void TearDown() override {
        std::vector<LWindow*> windows = LWindow::WindowOrder();
        for (LWindow* w : windows) delete w;
        app.reset();
        CEqPref::SetFactorySettings();
        CPref::GetDefault()->FactorySettings();
        fs::remove_all(dir);
        qntest::EmptyConfigHome();
        configHome.reset();
    }
    // Runs the dialog: set the fields on its general panel, then press `end`.
    void run(const std::vector<Field>& fields, MessageT end, bool factoryFirst = false) {
        ScriptedAnswers script;
        script.PushDialogStep([&](LDialogBox& d) {
            d.FindPaneByID(kPanelSwitchPane)->SetValue(5);
            if (factoryFirst) d.FindPaneByIDT<LControl>(msg_FactorySetting)->SimulateHotSpotClick();
            for (const Field& f : fields) d.FindPaneByIDT<LControl>(f.pane)->SetValue(f.value);
            d.FindPaneByIDT<LControl>(end)->SimulateHotSpotClick();
            return msg_Nothing;
        });
        app->ProcessCommand(cmd_Preferences);
        EXPECT_EQ(script.shortfall, 0);
    }
    fs::path dir;
    std::optional<qntest::ScopedEnv> configHome;
    std::unique_ptr<CEqApp> app;
};

const std::vector<Field> kFields = {
    {kPaneViewRate, 7, &CEqPref::sViewRateStatus, 7},          {kPaneAutoRecovery, 0, &CEqPref::sAutoRecoveryON, 0},
    {kPaneFormatAlert, 1, &CEqPref::sAlertDifferentFormat, 1}, {kPaneKeepSelection, 0, &CEqPref::sKeepSelection, 0},
    {kPaneMissingFonts, 0, &CEqPref::sCheckMissingFonts, 0},   {kPaneAutoSave, 1, &CEqPref::sAutoSaveWhenSuspended, 1},
    {kPaneCheckUpdate, 0, &CEqPref::sCheckUpdate, 0},          {kPaneAntiAlias, 1, &CEqPref::sTurnOffAntiAlias, 1},
    {kPaneCursorOrderSecond, 1, &CEqPref::sCursorMove, 2},
    {kPaneCompactQnf, 0, &CPref::GetDefault()->options.useCompactQnf, 0},
};

TEST_F(PrefsDialog, OkKeepsEachFieldsSetting) {
    run(kFields, msg_OK);
    for (const Field& f : kFields) EXPECT_EQ(*f.setting, f.stored) << f.pane;
}

TEST_F(PrefsDialog, CancelPutsBackTheOpeningValues) {
    CEqPref::sViewRateStatus = 6;
    run(kFields, msg_Cancel);
    EXPECT_EQ(CEqPref::sViewRateStatus, 6);
    EXPECT_EQ(CEqPref::sAutoRecoveryON, 1);
    EXPECT_EQ(CEqPref::sCursorMove, 1);
    EXPECT_EQ(CPref::GetDefault()->options.useCompactQnf, 1);
}

TEST_F(PrefsDialog, FactoryThenOkGivesTheFactoryValues) {
    CEqPref::sViewRateStatus = 9;
    CEqPref::sCheckUpdate = 0;
    CEqPref::sCursorMove = 2;
    CPref::GetDefault()->options.useCompactQnf = 0;
    run({}, msg_OK, true);
    EXPECT_EQ(CEqPref::sViewRateStatus, 4);
    EXPECT_EQ(CEqPref::sCheckUpdate, 1);
    EXPECT_EQ(CEqPref::sCursorMove, 1);
    EXPECT_EQ(CPref::GetDefault()->options.useCompactQnf, 1);
}

// The caret-order radios say what they set: the box of a fraction the caret
// goes into first.  The one for the bottom box sets the order that puts a
// new fraction's caret in its denominator.
TEST_F(PrefsDialog, TheCaretOrderRadiosNameTheFractionsBoxes) {
    ScriptedAnswers script;
    script.PushDialogStep([&](LDialogBox& d) {
        d.FindPaneByID(kPanelSwitchPane)->SetValue(5);
        auto* top = d.FindPaneByIDT<LStdRadioButton>(kPaneCursorOrderFirst);
        auto* bottom = d.FindPaneByIDT<LStdRadioButton>(kPaneCursorOrderSecond);
        EXPECT_NE(top->GetDescriptor().find("numerator"), std::string::npos) << top->GetDescriptor();
        EXPECT_NE(bottom->GetDescriptor().find("denominator"), std::string::npos) << bottom->GetDescriptor();
        bottom->SetValue(1);
        d.FindPaneByIDT<LControl>(msg_OK)->SimulateHotSpotClick();
        return msg_Nothing;
    });
    app->ProcessCommand(cmd_Preferences);
    EXPECT_EQ(script.shortfall, 0);
    EXPECT_EQ(CEqPref::sCursorMove, 2);
}

TEST(MissingFontsTest, NamesAreCutAndOnlyTheProgramsFolderIsUsed) {
    std::vector<std::string> many(40, "QN Family Name");
    std::string joined = MissingFonts::JoinNames(many);
    EXPECT_EQ(joined.size(), kMaxMissingNamesText + 2);
    EXPECT_EQ(joined.substr(joined.size() - 3), "...");
    EXPECT_EQ(MissingFonts::JoinNames({"A", "B"}), "A, B");

    fs::path other = fs::temp_directory_path() / ("qn-fonts-" + std::to_string(::getpid()));
    fs::create_directories(other);
    EXPECT_FALSE(MissingFonts::ActivateFonts(other));
    EXPECT_FALSE(MissingFonts::InstallFonts(other));
    fs::remove_all(other);

    // Going on without the fonts changes nothing and never ends the process.
    InstallQtAlertService(); // alerts reach the scripted answers
    ScriptedAnswers script;
    script.PushAlertAnswer(short(MissingFontsChoice::GoOn));
    MissingFonts m({"QNVariable"});
    EXPECT_FALSE(m.ShowAlert());
    ASSERT_EQ(script.alerts.size(), 1u);
    EXPECT_EQ(script.alerts[0].alertID, kMissingFontsAlert);
}

// A missing font the program cannot install (not one of its own) is not
// offered for installing: the question names only the program's fonts, and
// the other font is told about apart, with what to do and the font standing
// in, in a dialog whose check box stops the question for it.  A name a
// stand-in serves is not missing at all.
TEST_F(PrefsDialog, OnlyTheProgramsFontsAreOfferedTheOthersAreToldAndCanBeSilenced) {
    ASSERT_TRUE(MissingFonts::IsOwnFont("QNVariable"));
    EXPECT_TRUE(MissingFonts::IsOwnFont("qnvariable"));
    EXPECT_FALSE(MissingFonts::IsOwnFont("Nowhere Default Font"));
    InstallQtAlertService();
    const std::vector<std::string> asked = {"QNVariable", "Nowhere Default Font", "Times New Roman"};
    MissingFonts m(asked);
    EXPECT_EQ(m.OwnFonts(), std::vector<std::string>{"QNVariable"});
    EXPECT_EQ(m.OtherFonts(), std::vector<std::string>{"Nowhere Default Font"});
    EXPECT_NE(m.Message().find("QNVariable"), std::string::npos);
    EXPECT_EQ(m.Message().find("Nowhere"), std::string::npos) << m.Message();
    {
        ScriptedAnswers script;
        script.PushAlertAnswer(short(MissingFontsChoice::GoOn));
        script.PushDialogStep([](LDialogBox& d) {
            const std::string text = d.FindPaneByID(kOtherFontsMessagePane)->GetDescriptor();
            EXPECT_NE(text.find("Nowhere Default Font"), std::string::npos) << text;
            EXPECT_NE(text.find("cannot install"), std::string::npos) << text;
            EXPECT_NE(text.find("Set as Default"), std::string::npos) << text;
            for (const std::string& cut : qntest::WindowCutTexts(d)) ADD_FAILURE() << cut;
            d.FindPaneByIDT<LControl>(kOtherFontsStopAskingPane)->SetValue(1);
            return msg_OK;
        });
        EXPECT_FALSE(m.ShowAlert());
        EXPECT_EQ(script.shortfall, 0);
        ASSERT_EQ(script.alerts.size(), 1u);
        EXPECT_EQ(script.alerts[0].alertID, kMissingFontsAlert);
    }
    EXPECT_EQ(MissingFonts::NotAsked(), std::vector<std::string>{"Nowhere Default Font"});
    // The next start asks about the program's font only, and about nothing
    // when that is there.
    MissingFonts again(asked);
    EXPECT_EQ(again.OwnFonts(), std::vector<std::string>{"QNVariable"});
    EXPECT_TRUE(again.OtherFonts().empty());
    MissingFonts quiet({"Nowhere Default Font", "Courier"});
    ScriptedAnswers none;
    EXPECT_TRUE(quiet.ShowAlert());
    EXPECT_TRUE(none.alerts.empty());
    EXPECT_EQ(none.shortfall, 0);
}

} // namespace

#include "app/SafeFileNames.h"
#include "ui/PaneClasses.h"

namespace {

TEST(SafeFileNames, RefusedNamesAndRoundTrips) {
    for (const std::string& bad : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("a\0b", 3), std::string(300, 'x')})
        EXPECT_TRUE(RefuseDisplayName(bad).has_value()) << bad;
    struct Case {
        std::string display, file;
    };
    const Case cases[] = {{"Times set", "Times set"}, {".hidden", "%2Ehidden"},    {"50% bold", "50%25 bold"},
                          {"a:b\\c", "a%3Ab%5Cc"},    {"tab\there", "tab%09here"}, {"Größe", "Größe"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameForDisplayName(c.display), c.file);
        EXPECT_EQ(DisplayNameForFileName(c.file), c.display);
    }
}

} // namespace

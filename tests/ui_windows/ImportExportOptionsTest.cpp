// The import/export options dialog through the scripted answer service:
// what it shows, what OK writes back, Cancel, the dependent controls, the
// scales, resolutions and packages, and folder paths of any length.
#include "ui/ImportExportOptions.h"
#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "app/HUnitEditText.h"
#include "app/ImportExportOptionsHook.h"
#include "export/FileFormats.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAnswerService.h"
#include "tests/QtTestApp.h"
#include "tests/ScopedEnv.h"
#include "tests/TextFits.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"
#include "ui/PaneClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own CEqApp over an empty folder, with preferences reset to the factory ones.
// The pattern is the same throughout: queue a step in ScriptedAnswers, open the dialog, let the
// step work on the live panes and return the message that ends it, then compare the preferences
// after the call returns.
class Options : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        // The process id keeps test processes running side by side out of each other's folder.
        // remove_all clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("qn-ieo-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        qntest::EmptyConfigHome();
        // Set before the application is built, so that whatever it reads or writes through
        // XDG_CONFIG_HOME lands in the test's own folder.
        configHome.emplace("XDG_CONFIG_HOME", qntest::ConfigHome().string());
        app = std::make_unique<CEqApp>(dir);
        URegistrar::RegisterClasses(PaneClasses());
        CPref::GetDefault()->FactorySettings();
        // The copy and export scales are statics of CEqPref and outlive a test. 200 is a listed
        // scale (item 5), so a test starts away from the catch-all item 13 unless it sets another
        // scale.
        CEqPref::sCopyRateStatus = 200;
        CEqPref::sExportRateStatus = 200;
        // The hook is process-wide, so TearDown takes it out again with nullptr before the
        // application goes.
        SetImportExportOptionsRunner(RunImportExportOptions);
    }
    void TearDown() override {
        SetImportExportOptionsRunner(nullptr);
        // Windows a test left open are deleted while the application still exists; app.reset()
        // follows.
        for (LWindow* w : LWindow::WindowOrder()) delete w;
        app.reset();
        CPref::GetDefault()->FactorySettings();
        CEqPref::SetFactorySettings();
        fs::remove_all(dir);
        qntest::EmptyConfigHome();
        configHome.reset();
    }
    // The pane is used unchecked, so the id must name a control of this dialog. A wrong id stops
    // the whole run instead of failing one check.
    static std::int32_t value(LDialogBox& d, PaneIDT id) { return d.FindPaneByIDT<LControl>(id)->GetValue(); }
    // The value goes in through the control itself, so whatever depends on it reacts: switching
    // kPaneClipText on enables kPaneClipTextKind, for instance.
    static void set(LDialogBox& d, PaneIDT id, std::int32_t v) { d.FindPaneByIDT<LControl>(id)->SetValue(v); }
    static std::string text(LDialogBox& d, PaneIDT id) { return d.FindPaneByID(id)->GetDescriptor(); }
    fs::path dir;
    // Optional, so that SetUp can start the override and TearDown can end it at a chosen moment,
    // after the application has been destroyed.
    std::optional<qntest::ScopedEnv> configHome;
    std::unique_ptr<CEqApp> app;
};

// The scheme must be http or https in either letter case, something must follow the slashes, and a
// blank in the address rejects it.
TEST(OptionTables, OnlyWebAddressesAreTakenAsSpeechLinks) {
    struct Case {
        const char* link;
        bool taken;
    };
    const Case cases[] = {
        {"https://tts.example.org/speak?text=", true},
        {"HTTP://example.org/?t=", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://a b", false},
        {"", false},
        {"ftp://example.org/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.link), c.taken) << c.link;
}

TEST(OptionTables, ScalesAndResolutions) {
    struct Scale {
        int percent, item;
    };
    // 175 and 0 are not among the listed scales, so both give item 13, which the dialog titles
    // with the stored percentage.
    for (const Scale& s : {Scale{50, 1}, Scale{200, 5}, Scale{800, 11}, Scale{175, 13}, Scale{0, 13}})
        EXPECT_EQ(ScaleItem(s.percent), s.item) << s.percent;
    struct Resolution {
        int dpi, item;
    };
    // 120 has no item of its own and falls back to item 1, which is 72 dpi. 0 is not treated as
    // unlisted: it has item 15.
    for (const Resolution& r : {Resolution{72, 1}, Resolution{144, 2}, Resolution{576, 6}, Resolution{96, 8},
                                Resolution{600, 13}, Resolution{0, 15}, Resolution{120, 1}})
        EXPECT_EQ(ResolutionItem(r.dpi), r.item) << r.dpi;
    // The second argument is the resolution in force, returned when the item carries none. Item 2
    // gives 144 whatever it is, items 7 and 14 give back the 5.
    EXPECT_EQ(ResolutionOfItem(2, 5), 144);
    EXPECT_EQ(ResolutionOfItem(7, 5), 5); // no value: kept
    EXPECT_EQ(ResolutionOfItem(14, 5), 5);
    EXPECT_EQ(ResolutionOfItem(99, 5), 72); // outside the popup
}

TEST_F(Options, LongFolderPathKeptAndOkWritesBack) {
    // 400 characters in all, more than the 255 that a single length byte can count. No such folder
    // exists on disk, so the dialog has to take the path as plain text.
    const std::string longPath = "/" + std::string(399, 'p');
    ScriptedAnswers script;
    // The step must be queued before the command is sent, because the dialog opens, is answered
    // and closes inside ProcessCommand. The captured locals are therefore still alive when it
    // runs.
    script.PushDialogStep([&](LDialogBox& d) {
        // The command opens the first panel.
        EXPECT_EQ(value(d, kOptionsPanelChooser), kOptionsFirstPanel);
        d.FindPaneByID(kPaneBatchFolder)->SetDescriptor(longPath);
        set(d, kPaneBatchUseFolder, 1);
        set(d, kPaneClipJpeg, 0);
        d.FindPaneByID(kPaneBaselineShift)->SetDescriptor("1.5");
        set(d, kPaneResolution, 2);
        // The returned message ends the dialog as the button would: after msg_OK the opening call
        // reports true, after msg_Cancel false.
        return msg_OK;
    });
    app->ProcessCommand(cmd_ImportExportOptions);
    EXPECT_EQ(script.shortfall, 0);
    CPref& pref = *CPref::GetDefault();
    EXPECT_EQ(pref.batchLocationPath, longPath);
    EXPECT_EQ(pref.batchLocationUseDefault, 1);
    EXPECT_EQ(pref.options.clipboardJpeg, 0);
    // The shift is stored in tenths, so the typed 1.5 becomes 15. Reopening the dialog turns it
    // back into "1.5".
    EXPECT_EQ(pref.options.pictBaselineShift, 15);
    // The popup's item number is not what is stored: item 2 is translated to its resolution, 144.
    EXPECT_EQ(pref.options.imageResolution, 144);
    // Reopened: the whole path is still there; OK without changes keeps it.
    script.PushDialogStep([&](LDialogBox& d) {
        EXPECT_EQ(text(d, kPaneBatchFolder), longPath);
        EXPECT_EQ(text(d, kPaneBaselineShift), "1.5");
        return msg_OK;
    });
    EXPECT_TRUE(OpenImportExportOptions(kOptionsFoldersPanel, true));
    EXPECT_EQ(pref.batchLocationPath, longPath);
    // The preferences domain was written: a fresh store reads the path back.
    CPref reread(CPref::DefaultFile());
    // A separate CPref object shares no memory with the default one, so the path can only have
    // come from the file. The test stops here if the read fails, since the comparison below would
    // then say nothing about the path.
    ASSERT_TRUE(reread.ReadPref_Current());
    EXPECT_EQ(reread.batchLocationPath, longPath);
}

TEST_F(Options, ScaleAndShiftFieldsAreUnitFieldsHeldToTheirLimits) {
    struct Case {
        PaneIDT field;
        const char* typed;
        bool taken;
    };
    // AcceptsTypedText judges the whole text as it would stand in the field. Scales are whole
    // numbers up to 800 without a sign. The shift takes a fraction and runs from -20, with -20.5
    // and 21 refused. A lone "-" has to pass, or no negative shift could be typed one character at
    // a time.
    const Case cases[] = {
        {kPaneCopyScale, "800", true},     {kPaneCopyScale, "801", false},    {kPaneCopyScale, "-5", false},
        {kPaneCopyScale, "1.5", false},    {kPaneExportScale, "250", true},   {kPaneExportScale, "900", false},
        {kPaneBaselineShift, "-20", true}, {kPaneBaselineShift, "1.5", true}, {kPaneBaselineShift, "-20.5", false},
        {kPaneBaselineShift, "21", false}, {kPaneBaselineShift, "-", true},
    };
    ScriptedAnswers script;
    script.PushDialogStep([&](LDialogBox& d) -> MessageT {
        for (const Case& c : cases) {
            auto* field = dynamic_cast<HUnitEditText*>(d.FindPaneByID(c.field));
            // EXPECT and the test below it stand in for ASSERT_NE, which returns nothing and so
            // does not compile in a lambda that must return a message.
            EXPECT_NE(field, nullptr) << c.field;
            if (field) {
                EXPECT_EQ(field->AcceptsTypedText(c.typed), c.taken) << c.field << " " << c.typed;
            }
        }
        d.FindPaneByID(kPaneExportScale)->SetDescriptor("300");
        d.FindPaneByID(kPaneBaselineShift)->SetDescriptor("-2.5");
        return msg_OK;
    });
    EXPECT_TRUE(OpenImportExportOptions(kOptionsFirstPanel, true));
    EXPECT_EQ(script.shortfall, 0);
    EXPECT_EQ(CEqPref::sExportRateStatus, 300);
    // The sign survives the change to tenths: -2.5 is stored as -25. The scale above is stored in
    // percent as typed.
    EXPECT_EQ(CPref::GetDefault()->options.pictBaselineShift, -25);
}

TEST_F(Options, CancelChangesNothing) {
    CPref& pref = *CPref::GetDefault();
    // The step sets the opposite of this value, so the test holds whichever way the factory
    // setting stands.
    const auto before = pref.options.clipboardPdf;
    ScriptedAnswers script;
    script.PushDialogStep([&](LDialogBox& d) {
        // The folders panel is the chosen one, yet the step below also sets kPaneClipPdf, which
        // other tests reach from the first panel. Panes are found by id whichever panel is
        // showing.
        EXPECT_EQ(value(d, kOptionsPanelChooser), kOptionsFoldersPanel);
        set(d, kPaneClipPdf, before ? 0 : 1);
        d.FindPaneByID(kPaneSaveAsFolder)->SetDescriptor("/elsewhere");
        return msg_Cancel;
    });
    EXPECT_FALSE(OpenImportExportOptions(kOptionsFoldersPanel, true));
    EXPECT_EQ(pref.options.clipboardPdf, before);
    // The factory settings from SetUp left this path empty, so a non-empty one could only be the
    // text typed before Cancel.
    EXPECT_TRUE(pref.saveAsLocationPath.empty());
}

TEST_F(Options, DependentControlsScalesAndPackages) {
    CPref& pref = *CPref::GetDefault();
    // Any percentage without its own item would do. It has to be stored before the dialog opens,
    // because item 13 takes its title from it.
    CEqPref::sCopyRateStatus = 175;
    // Two bits, so that clearing one shows whether the other is left alone: 0x102 without 0x100 is
    // 0x2.
    pref.options.latexAmsPackage = 0x2 | 0x100;
    pref.options.clipboardText = 0;
    ScriptedAnswers script;
    script.PushDialogStep([&](LDialogBox& d) {
        // A stored scale outside the list is item 13, titled with it.
        EXPECT_EQ(value(d, kPaneCopyScalePopup), 13);
        EXPECT_EQ(d.FindPaneByIDT<LStdPopupMenu>(kPaneCopyScalePopup)->GetItemText(13), "175%");
        EXPECT_EQ(text(d, kPaneCopyScale), "175");
        set(d, kPaneCopyScalePopup, 2);
        // The popup drives the field: item 2 writes 100, and item 13 brings back the stored 175.
        // Item 13 is chosen last, so OK stores 175 again.
        EXPECT_EQ(text(d, kPaneCopyScale), "100");
        set(d, kPaneCopyScalePopup, 13);
        EXPECT_EQ(text(d, kPaneCopyScale), "175");
        // Typed below 50: read back as 50.
        d.FindPaneByID(kPaneExportScale)->SetDescriptor("20");
        // The text kind follows the text box.
        EXPECT_FALSE(d.FindPaneByID(kPaneClipTextKind)->IsEnabled());
        set(d, kPaneClipText, 1);
        EXPECT_TRUE(d.FindPaneByID(kPaneClipTextKind)->IsEnabled());
        // Word optimisation turns the header and warnings off.
        set(d, kPaneMathMLForWord, 1);
        EXPECT_FALSE(d.FindPaneByID(kPaneMathMLHtmlHeader)->IsEnabled());
        // Packages: choosing item 10 again clears 0x100.
        auto& options = dynamic_cast<CImportExportOptions&>(d);
        // PackageBits gives the choice held in the open dialog. It starts from the stored bits,
        // and OK writes it to latexAmsPackage.
        EXPECT_EQ(options.PackageBits(), 0x102u);
        set(d, kPanePackages, 10);
        EXPECT_EQ(options.PackageBits(), 0x2u);
        // The last clipboard format cannot be turned off.
        for (PaneIDT p : {kPaneClipText, kPaneClipPict, kPaneClipPdf, kPaneClipJpeg, kPaneClipUrl}) set(d, p, 0);
        // The picture box was switched off second, with three more boxes after it, and still ends
        // up on. It is the format the dialog falls back to, not simply the last box touched.
        EXPECT_EQ(value(d, kPaneClipPict), 1);
        return msg_OK;
    });
    EXPECT_TRUE(OpenImportExportOptions(kOptionsFirstPanel, false));
    EXPECT_EQ(CEqPref::sCopyRateStatus, 175);
    // The 20 put in the field is raised to 50, the lowest scale, when OK reads it.
    EXPECT_EQ(CEqPref::sExportRateStatus, 50);
    EXPECT_EQ(pref.options.latexAmsPackage, 0x2);
    EXPECT_EQ(pref.options.mathMLOptimizeForWord, 1);
    EXPECT_EQ(pref.options.clipboardPict, 1);
}

TEST_F(Options, EpsOptionsWithNothingBehindThemAreShownDisabled) {
    CPref& pref = *CPref::GetDefault();
    // Stored as on, so that a box showing the stored value would fail the check for 0, and an OK
    // that wrote the box back would lose the 1.
    pref.options.epsPictPreview = 1;
    ScriptedAnswers script;
    script.PushDialogStep([&](LDialogBox& d) {
        const PaneIDT inert[] = {kPaneEpsTwoByteFonts, kPaneEpsPictPreview, kPaneEpsMathML};
        // A disabled box with nothing behind it is shown off, whatever is
        // stored; Defaults leaves them off and disabled.
        for (PaneIDT p : inert) {
            EXPECT_FALSE(d.FindPaneByID(p)->IsEnabled()) << p;
            EXPECT_EQ(value(d, p), 0) << p;
        }
        // The click runs the button's action while the dialog stays open, so the same step can
        // look at the boxes again before it answers OK.
        d.FindPaneByIDT<LStdButton>(kPaneOptionsDefaults)->SimulateHotSpotClick();
        for (PaneIDT p : inert) {
            EXPECT_FALSE(d.FindPaneByID(p)->IsEnabled()) << p;
            EXPECT_EQ(value(d, p), 0) << p;
        }
        return msg_OK;
    });
    EXPECT_TRUE(OpenImportExportOptions(kOptionsFirstPanel, false));
    EXPECT_EQ(script.shortfall, 0);
    // The stored value is kept (OK writes nothing from the boxes).
    EXPECT_EQ(pref.options.epsPictPreview, 1);
}

// The text kind menu names the kind Copy puts for each stored value (1
// MathML, 2 AMS LaTeX, 3 LaTeX, 4 TeX, 5 MediaWiki LaTeX, 6 AsciiMath, 7
// spoken text, 9 the QNF text): its items are the file-format table's, item k
// the row Copy takes for the value k, a value no row names a divider.
TEST_F(Options, TheTextKindMenuNamesTheKindCopyPuts) {
    // 8 is not among the stored values tried here, but the loop over the menu's items below still
    // compares its text with the table.
    const std::pair<std::int16_t, const char*> kinds[] = {{1, "MathML"},    {2, "AMS LaTeX"},       {3, "LaTeX"},
                                                          {4, "TeX"},       {5, "MediaWiki LaTeX"}, {6, "AsciiMath"},
                                                          {7, "Spoken text"}, {9, "QNF text"}};
    for (const auto& [kind, name] : kinds) {
        // The text format must be on, or the kind menu would be disabled.
        CPref::GetDefault()->options.clipboardText = 1;
        CPref::GetDefault()->options.clipboardTextKind = kind;
        ScriptedAnswers script;
        // The kind and name are copied into captures of their own, since C++17 does not let a
        // lambda capture structured bindings directly.
        script.PushDialogStep([&, kind = kind, name = name](LDialogBox& d) {
            auto* menu = d.FindPaneByIDT<LStdPopupMenu>(kPaneClipTextKind);
            EXPECT_EQ(menu->GetValue(), kind);
            EXPECT_EQ(menu->GetItemText(menu->GetValue()), name) << kind;
            const int items = menu->CountItems();
            EXPECT_EQ(items, int(file_formats::CopiedTextItems().size()));
            for (int k = 1; k <= items; ++k) {
                // Items count from 1, so the item number is also the stored kind. A null row has
                // to match an empty item text.
                const file_formats::FileFormat* row = file_formats::CopiedTextFormat(k);
                EXPECT_EQ(menu->GetItemText(k), row ? std::string(row->copiedTextItem) : std::string()) << k;
            }
            return msg_OK;
        });
        EXPECT_TRUE(OpenImportExportOptions(kOptionsFirstPanel, false));
        // The step never touches the menu, so this shows that OK alone writes the same kind back.
        EXPECT_EQ(CPref::GetDefault()->options.clipboardTextKind, kind);
        EXPECT_EQ(std::string(file_formats::CopiedTextFormat(kind)->copiedTextItem), name);
    }
}

// Every text of every panel shows whole.
TEST_F(Options, EveryTextOfEveryPanelShowsWhole) {
    ScriptedAnswers script;
    script.PushDialogStep([&](LDialogBox& d) {
        // One failure for each cut text, so a single run reports them all instead of stopping at
        // the first.
        for (const std::string& cut : qntest::WindowCutTexts(d)) ADD_FAILURE() << cut;
        return msg_Cancel;
    });
    EXPECT_FALSE(OpenImportExportOptions(kOptionsFirstPanel, false)); // cancelled
    EXPECT_EQ(script.shortfall, 0);
}

// The pop-ups that choose how the copied MathML, LaTeX and AsciiMath are
// written name what the text gets: each item, chosen and confirmed, stores
// the value whose export of x^2 is framed (or whose operators are
// referenced) as its label says.
TEST_F(Options, FramingPopupsNameWhatTheTextGets) {
    CMlInstallQnfReaders();
    const std::string x2 = qnftest::Doc("\\B{\\C(x)\\T(17){\\B{\\C(2)}}}");
    // A reference, not a copy: the exporters below read it when they are called, after OK, and so
    // use the option just stored. FactorySettings resets the same object for each row.
    ImportExportOption& o = CPref::GetDefault()->options;
    auto asciiMath = [&] {
        st_export_param_asciimath p;
        p.bCompact = 0;
        p.iDelimiter = o.asciiMathDelimiterType;
        std::string out;
        EXPECT_TRUE(ExportToAsciiMath(x2, out, p));
        return out;
    };
    auto mathml = [&] {
        st_export_param p = qnftest::MathMLParam();
        p.iEntityMode = o.mathMLOutputEntity;
        std::string out;
        // 8721 is 0x2211, the summation sign, so the reference is &#x2211; as a number and &sum;
        // as a name.
        EXPECT_TRUE(ExportToMathML(qnftest::Doc("\\B{\\u(8721)}"), out, p, "", "", ""));
        // The operator's reference alone.
        const size_t start = out.find("<mo>"), end = out.rfind("</mo>");
        // The 5 is the length of "</mo>". If no operator is found, start is npos and the
        // comparison fails, so the whole export is returned and appears in the failure message.
        return start < end && end != std::string::npos ? out.substr(start, end + 5 - start) : out;
    };
    auto latex = [&] {
        st_export_param_ltx p = qnftest::LatexParam(3);
        p.iMathMode = o.texMathMode;
        SetLatexNewLine(p, o.texNewLineMark);
        std::string out;
        EXPECT_TRUE(ExportToLatex(x2, out, p, "", "", ""));
        return out;
    };
    // The text member is a function because it may only run once the row's choice is stored. "As
    // names where safe" and "As entity names" expect the same &sum;, so those two rows differ only
    // in their labels.
    struct Row {
        PaneIDT pane;
        int item;
        const char* label;
        std::function<std::string()> text;
        const char* expected;
    } rows[] = {
        {kPaneAsciiMathDelimiters, 1, "None", asciiMath, " x ^2"},
        {kPaneAsciiMathDelimiters, 2, "` \u2026 `", asciiMath, "` x ^2`"},
        {kPaneAsciiMathDelimiters, 3, "amath \u2026 endamath", asciiMath, "amath x ^2 endamath"},
        {kPaneAsciiMathDelimiters, 4, "amath \u2026", asciiMath, "amath x ^2"},
        {kPaneMathMLCharacters, 1, "As numbers", mathml, "<mo>&#x2211;</mo>"},
        {kPaneMathMLCharacters, 2, "As names where safe", mathml, "<mo>&sum;</mo>"},
        {kPaneMathMLCharacters, 3, "As entity names", mathml, "<mo>&sum;</mo>"},
        {kPaneTeXMathMode, 1, "In-line: $ \u2026 $", latex, "$\n{x}^{2}\n$\n"},
        {kPaneTeXMathMode, 2, "Display: \\[ \u2026 \\]", latex, "\\[\n{x}^{2}\n\\]\n"},
        {kPaneTeXNewLine, 1, "LF (Linux, macOS)", latex, "$\n{x}^{2}\n$\n"},
        {kPaneTeXNewLine, 2, "CR (classic Mac OS)", latex, "$\r{x}^{2}\r$\r"},
        {kPaneTeXNewLine, 3, "CR LF (Windows)", latex, "$\r\n{x}^{2}\r\n$\r\n"},
    };
    for (const Row& row : rows) {
        // Without the reset a row would inherit the choices of earlier ones: the new-line rows
        // expect $ framing, but the row before them has just stored the display form.
        CPref::GetDefault()->FactorySettings();
        ScriptedAnswers script;
        script.PushDialogStep([&](LDialogBox& d) {
            auto* menu = d.FindPaneByIDT<LStdPopupMenu>(row.pane);
            EXPECT_EQ(menu->GetItemText(row.item), row.label) << row.pane << " item " << row.item;
            menu->SetValue(row.item);
            return msg_OK;
        });
        EXPECT_TRUE(OpenImportExportOptions(kOptionsFirstPanel, false));
        EXPECT_EQ(row.text(), row.expected) << row.label;
    }
}

TEST_F(Options, DefaultsButton) {
    CPref& pref = *CPref::GetDefault();
    // Values chosen to differ from the factory ones, so that each check after Defaults needs a
    // real change: the delimiter goes from 3 to 1, the new-line mark from 2 to 0.
    pref.options.clipboardPict = 1;
    pref.options.speechTtsService = 2;
    pref.options.speechTtsCustomLink = "https://example.org/tts?t=";
    pref.batchLocationUseDefault = 1;
    pref.options.asciiMathDelimiterType = 3;
    pref.options.texNewLineMark = 2;
    ScriptedAnswers script;
    // A link that is no web address keeps the stored one.
    script.PushDialogStep([&](LDialogBox& d) {
        // IsWebAddress refuses the file scheme. OK still closes the dialog and reports true; only
        // the link is left as it was.
        d.FindPaneByID(kPaneTtsLink)->SetDescriptor("file:///etc/passwd?");
        return msg_OK;
    });
    EXPECT_TRUE(OpenImportExportOptions(kOptionsFirstPanel, false));
    EXPECT_EQ(pref.options.speechTtsCustomLink, "https://example.org/tts?t=");
    script.PushDialogStep([&](LDialogBox& d) {
        // Service 2 is the one that uses the custom link, so the field starts enabled. Defaults
        // moves the choice to the system voice and disables it.
        EXPECT_TRUE(d.FindPaneByID(kPaneTtsLink)->IsEnabled());
        d.FindPaneByIDT<LStdButton>(kPaneOptionsDefaults)->SimulateHotSpotClick();
        EXPECT_EQ(value(d, kPaneClipPict), 0);
        EXPECT_EQ(value(d, kPaneClipPdf), 1);
        EXPECT_EQ(value(d, kPaneTtsSystem), 1);
        EXPECT_FALSE(d.FindPaneByID(kPaneTtsLink)->IsEnabled());
        EXPECT_EQ(text(d, kPaneTtsLink), kDefaultTtsLink);
        return msg_OK;
    });
    EXPECT_TRUE(OpenImportExportOptions(kOptionsFirstPanel, false));
    EXPECT_EQ(pref.options.clipboardPict, 0);
    EXPECT_EQ(pref.options.speechTtsService, 0);
    EXPECT_EQ(pref.options.speechTtsCustomLink, kDefaultTtsLink);
    EXPECT_EQ(pref.batchLocationUseDefault, 0);
    // The framing of copied texts is the factory one again: backquotes
    // around AsciiMath, line feeds in LaTeX.
    EXPECT_EQ(pref.options.asciiMathDelimiterType, 1);
    EXPECT_EQ(pref.options.texNewLineMark, 0);
}

} // namespace

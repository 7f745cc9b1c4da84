// The size and nudge windows and the application's floating-window
// commands: made at launch where they were left, shown and hidden by the
// window menu and their close boxes, the menu texts, the size window's
// values in each unit and the nudge window's moves.
#include "app/FloatingWindows.h"
#include "actions/CActionMgr.h"
#include "app/AppClassRegistry.h"
#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/FloatingWindowPlaces.h"
#include "document/DocumentClasses.h"
#include "model/CEq.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAnswerService.h"
#include "platform/framework/UReanimator.h"
#include "platform/framework/URegistrar.h"
#include "tests/TextFits.h"
#include "tests/document_ui/DocumentUiSupport.h"
#include "tests/ui_windows/IdleSteps.h"
#include "ui/CTearOffWindow.h"
#include "ui/FloatingWindowMakers.h"
#include "ui/HotKeyLists.h"
#include "ui/ImportExportOptions.h"
#include "ui/LTopFloatToolbar.h"
#include "ui/MacroServices.h"
#include "ui/MacroWindow.h"
#include "ui/NudgeWindow.h"
#include "ui/PalettePictures.h"
#include "ui/PaletteShell.h"
#include "ui/PaneClasses.h"
#include "ui/SizeWindow.h"

#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

QNTEST_QT_LEAK_SUPPRESSIONS

namespace {

// How long a test waits at most for what the event loop does by itself: a
// guard for a loaded machine, not a measure.
constexpr int kLongestWaitMs = 60000;

TEST(SizeWindowText, UnitsAndPicas) {
    struct Case {
        float points;
        int unit;
        const char* text;
    };
    const Case cases[] = {
        {144, kUnitPoint, "144pt"}, {144, kUnitInch, "2in"},   {144, kUnitMillimetre, "50.8mm"},
        {144, kUnitPica, "12p0"},   {21, kUnitPica, "1p9"},    {10.5f, kUnitPoint, "10.5pt"},
        {0.708661f, kUnitQ, "1q"},  {-21, kUnitPica, "-1p-9"},
    };
    for (const Case& c : cases) EXPECT_EQ(SizeText(c.points, c.unit), c.text) << c.points << " " << c.unit;
    EXPECT_EQ(MarginText(HUnit(kUnitPica, 1.5f)), "1p6");
    EXPECT_EQ(MarginText(HUnit(kUnitPoint, 4.25f)), "4.25pt");
    EXPECT_EQ(MarginText(HUnit(kUnitMillimetre, 3)), "3mm");
}

class FloatingWindows : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        dir = fs::temp_directory_path() / ("qn-floating-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        app = std::make_unique<CEqApp>(dir);
        CEqPref::sFloatWinState = {1, 1, 1, 1, 1, 1, 1};
        CEqPref::sSizeWindowLocation = {};
        CEqPref::sNudgeWindowLocation = {};
        CEqPref::sPreferredSizeInfoUnit = kUnitPoint;
        URegistrar::RegisterClasses(PaneClasses());
        InstallColourNudgeAndSizeWindows();
    }
    void TearDown() override {
        while (!LWindow::WindowOrder().empty()) delete LWindow::WindowOrder().back();
        app.reset();
        CEqPref::SetFactorySettings();
        fs::remove_all(dir);
    }
    std::string menuText(CommandT c) {
        bool on = false, usesMark = false;
        std::uint16_t mark = 0;
        unsigned char name[256] = {0};
        app->FindCommandStatus(c, on, usesMark, mark, name);
        return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    // A start with the palette shell in place; answers its main toolbar, shown.
    qn_palette::LTopFloatToolbar* startShowingMainToolbar() {
        InstallHotKeyAndMacroServices();
        qn_palette::InstallPaletteShell();
        CEqPref::sMathClipWinLocation.place = Rect{30, 400, 360, 730}; // the test screen is small
        app->StartingUp(false);
        qn_palette::LTopFloatToolbar* bar = qn_palette::LTopFloatToolbar::Get();
        if (bar) bar->Show();
        return bar;
    }
    fs::path dir;
    std::unique_ptr<CEqApp> app;
};

TEST_F(FloatingWindows, MadeWhereLeftShownByFlagHiddenByCloseBox) {
    CEqPref::sSizeWindowLocation.place = Rect{120, 300, 200, 400};
    CEqPref::sFloatWinState[kFloatNudgeWindow] = 0;
    app->ProcessCommand(cmd_MakeSizeWindow);
    app->ProcessCommand(cmd_MakeNudgeWindow);
    LWindow* size = GetFloatingWindow(kFloatSizeWindow);
    LWindow* nudge = GetFloatingWindow(kFloatNudgeWindow);
    ASSERT_NE(size, nullptr);
    ASSERT_NE(nudge, nullptr);
    // The offset fields say their unit.
    for (PaneIDT unit : {kNudgeUnitH, kNudgeUnitV}) {
        ASSERT_NE(nudge->FindPaneByID(unit), nullptr) << unit;
        EXPECT_EQ(nudge->FindPaneByID(unit)->GetDescriptor(), "1/32 pt") << unit;
    }
    EXPECT_EQ(size->GetKind(), WindowKind::Floating);
    EXPECT_TRUE(size->IsVisible());
    EXPECT_FALSE(nudge->IsVisible());
    EXPECT_EQ(size->GetWidget()->geometry().topLeft(), QPoint(300, 120)); // inside the frame
    // A second make keeps the window.
    app->ProcessCommand(cmd_MakeSizeWindow);
    EXPECT_EQ(GetFloatingWindow(kFloatSizeWindow), size);
    // The window menu shows and hides, and names the item by the state.
    EXPECT_EQ(menuText(cmd_ShowSizeWindow), "Hide Size");
    EXPECT_EQ(menuText(cmd_ShowNudgeWindow), "Show Nudge");
    app->ProcessCommand(cmd_ShowSizeWindow);
    EXPECT_FALSE(size->IsVisible());
    EXPECT_EQ(CEqPref::sFloatWinState[kFloatSizeWindow], 0);
    EXPECT_EQ(menuText(cmd_ShowSizeWindow), "Show Size");
    app->ProcessCommand(cmd_ShowNudgeWindow);
    EXPECT_TRUE(nudge->IsVisible());
    EXPECT_EQ(CEqPref::sFloatWinState[kFloatNudgeWindow], 1);
    // The close box hides and clears the flag; the window stays.
    nudge->ProcessCommand(cmd_Close);
    EXPECT_EQ(GetFloatingWindow(kFloatNudgeWindow), nudge);
    EXPECT_FALSE(nudge->IsVisible());
    EXPECT_EQ(CEqPref::sFloatWinState[kFloatNudgeWindow], 0);
    // Factory places: tiled beside the first document window's place, on the screen.
    app->ProcessCommand(cmd_ShowSizeWindow);
    app->ProcessCommand(cmd_ShowNudgeWindow);
    app->ProcessCommand(cmd_FactoryPlaces);
    const QRect screen = FirstPlaceScreen();
    const QRect document = FirstDocumentWindowPlace(screen, ReservedDocumentWindowSize());
    const QRect sizeAt(size->GetWidget()->geometry().topLeft(), size->GetWidget()->frameGeometry().size());
    const QRect nudgeAt(nudge->GetWidget()->geometry().topLeft(), nudge->GetWidget()->frameGeometry().size());
    EXPECT_TRUE(screen.contains(sizeAt));
    EXPECT_FALSE(sizeAt.intersects(document));
    EXPECT_FALSE(sizeAt.intersects(nudgeAt));
    EXPECT_EQ(QPoint(CEqPref::sSizeWindowLocation.place.left, CEqPref::sSizeWindowLocation.place.top),
              sizeAt.topLeft());
}

TEST(FloatingWindowPlaces, FirstPlacesTileBesideTheDocumentWindow) {
    // The windows in the order they are made at launch (the two toolbars at
    // their factory corners, then macros, colours, nudge, size), on screens
    // of several sizes: each one placed stays on the screen and clear of the
    // others and of the first document window's place; on the small screens
    // the macro window at least finds its room, from 1280 x 800 on all do.
    struct Screen {
        int width, height;
        int placedAtLeast;
    };
    const QSize macros(330, 330), colours(312, 330), nudge(156, 208), size(210, 236);
    for (const Screen& sc : {Screen{1024, 768, 2}, Screen{1280, 800, 4}, Screen{1280, 1024, 4}, Screen{1920, 1080, 4},
                             Screen{2560, 1440, 4}}) {
        const QRect screen(0, 0, sc.width, sc.height);
        const QRect document = FirstDocumentWindowPlace(screen, ReservedDocumentWindowSize());
        EXPECT_TRUE(screen.contains(document)) << sc.width;
        EXPECT_GE(document.width(), 560) << sc.width;
        std::vector<QRect> placed{document, QRect(15, 23, 700, 36), QRect(15, 54, 700, 47)};
        int count = 0;
        for (QSize s : {macros, colours, nudge, size}) {
            const std::optional<QPoint> corner = FreeFloatingWindowCorner(s, placed, screen);
            if (!corner) continue;
            const QRect r(*corner, s);
            EXPECT_TRUE(screen.contains(r)) << sc.width << ": " << r.x() << "," << r.y();
            for (const QRect& other : placed)
                EXPECT_FALSE(r.intersects(other)) << sc.width << ": " << r.x() << "," << r.y();
            placed.push_back(r);
            ++count;
        }
        EXPECT_GE(count, sc.placedAtLeast) << sc.width;
        // The macro window, made first of them, always has its room.
        EXPECT_TRUE(FreeFloatingWindowCorner(macros, {document}, screen).has_value()) << sc.width;
    }
    // No room anywhere: none.
    const QRect tiny(0, 0, 200, 150);
    EXPECT_FALSE(FreeFloatingWindowCorner(QSize(180, 120), {QRect(0, 0, 200, 150)}, tiny).has_value());
}

TEST_F(FloatingWindows, FirstMadeWindowsStandApartAndKeepTheirPlaces) {
    CEqPref::sColorWindowLocation = {};
    for (CommandT c : {cmd_MakeColourWindow, cmd_MakeNudgeWindow, cmd_MakeSizeWindow}) app->ProcessCommand(c);
    std::vector<QRect> bounds;
    for (FloatWindow which : {kFloatColourWindow, kFloatNudgeWindow, kFloatSizeWindow}) {
        LWindow* w = GetFloatingWindow(which);
        ASSERT_NE(w, nullptr);
        if (!w->IsVisible()) {
            // No room on this screen: it starts hidden, and the menu shows it.
            EXPECT_EQ(CEqPref::sFloatWinState[std::size_t(which)], 0) << int(which);
            continue;
        }
        const QRect b(w->GetWidget()->geometry().topLeft(), w->GetGlobalBounds().size());
        EXPECT_FALSE(b.intersects(FirstDocumentWindowPlace(FirstPlaceScreen(), ReservedDocumentWindowSize())));
        for (const QRect& other : bounds) EXPECT_FALSE(b.intersects(other)) << int(which);
        bounds.push_back(b);
        // The place is kept for the next start.
        const WindowPlace& p = *FloatingWindowPlace(which);
        EXPECT_EQ(QPoint(p.place.left, p.place.top), b.topLeft()) << int(which);
    }
}

TEST_F(FloatingWindows, TheToolbarsComeAtTheStartTheOthersOnceItIsShown) {
    InstallHotKeyAndMacroServices();
    qn_palette::InstallPaletteShell();
    CEqPref::sMathClipWinLocation.place = Rect{30, 400, 360, 730}; // the test screen is small
    // The start itself makes the two toolbars; the document window is placed below them.
    app->StartingUp(false);
    EXPECT_NE(GetFloatingWindow(kFloatMainToolbar), nullptr);
    EXPECT_NE(GetFloatingWindow(kFloatUserToolbar), nullptr);
    for (FloatWindow which : {kFloatMacroWindow, kFloatColourWindow, kFloatNudgeWindow, kFloatSizeWindow})
        EXPECT_EQ(GetFloatingWindow(which), nullptr) << int(which);
    EXPECT_TRUE(app->IsRestOfStartPending());
    // The preference file of a first start is written once the rest of it
    // is drawn: its write waits for the disk, which no window needs.
    EXPECT_FALSE(fs::exists(dir / kPrefFileName));
    // No document window is shown: the rest comes in the next turn of the
    // event loop.  The file is not written by the rest of the start itself:
    // not yet when the last of it (the work that waits for it) runs.
    bool writtenByTheRest = true;
    app->AfterStart([&] { writtenByTheRest = fs::exists(dir / kPrefFileName); });
    app->MakeRestOfStartWhenShown();
    EXPECT_EQ(GetFloatingWindow(kFloatSizeWindow), nullptr);
    qntest::ProcessEvents();
    EXPECT_FALSE(app->IsRestOfStartPending());
    EXPECT_FALSE(writtenByTheRest);
    // Then it is written (the wait is a guard for a loaded machine, not a measure).
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(dir / kPrefFileName); }, kLongestWaitMs));
    // (Shown where this small test screen has room for them.)
    for (FloatWindow which : {kFloatMacroWindow, kFloatColourWindow, kFloatNudgeWindow, kFloatSizeWindow})
        ASSERT_NE(GetFloatingWindow(which), nullptr) << int(which);
    // Made once: a later start-up step makes nothing again.
    LWindow* size = GetFloatingWindow(kFloatSizeWindow);
    app->MakeRestOfStart();
    EXPECT_EQ(GetFloatingWindow(kFloatSizeWindow), size);

    // A quit that comes before the file is written writes it.
    while (!LWindow::WindowOrder().empty()) delete LWindow::WindowOrder().back();
    ForgetFloatingWindows();
    app.reset();
    fs::remove(dir / kPrefFileName);
    app = std::make_unique<CEqApp>(dir);
    app->StartingUp(false);
    app->MakeRestOfStart();
    EXPECT_FALSE(fs::exists(dir / kPrefFileName));
    EXPECT_TRUE(app->AttemptQuitSelf());
    EXPECT_TRUE(fs::exists(dir / kPrefFileName));
    app.reset();
    qntest::ProcessEvents();

    // An application that ends before that turn leaves nothing behind to run.
    while (!LWindow::WindowOrder().empty()) delete LWindow::WindowOrder().back();
    ForgetFloatingWindows();
    app = std::make_unique<CEqApp>(dir);
    app->StartingUp(false);
    app->MakeRestOfStartWhenShown();
    app.reset();
    qntest::ProcessEvents();
    EXPECT_EQ(GetFloatingWindow(kFloatSizeWindow), nullptr);
}

// The main toolbar's accent pictures lay out and draw equations: during a
// start they wait for the rest of the start, however often the bar is
// painted before, and then show the very pictures the palette draws for
// those items at once; a bar made outside a start draws them after its first
// paint as before.
TEST_F(FloatingWindows, TheAccentPicturesComeWithTheRestOfTheStartAsDrawnAtOnce) {
    qn_palette::LTopFloatToolbar* bar = startShowingMainToolbar();
    ASSERT_NE(bar, nullptr);
    const int accents[] = {qn_palette::kMsgAccent1, qn_palette::kMsgAccent2};
    auto pictured = [&] {
        for (int m : accents)
            if (!bar->Button(m) || bar->Button(m)->icon().isNull()) return false;
        return true;
    };
    auto paintAndWait = [&](int turns) {
        for (int turn = 0; turn < turns && !pictured(); ++turn) {
            bar->GetWidget()->repaint();
            QTest::qWait(5);
        }
    };
    paintAndWait(40);
    ASSERT_TRUE(app->IsRestOfStartPending());
    for (int m : accents) {
        ASSERT_NE(bar->Button(m), nullptr);
        EXPECT_TRUE(bar->Button(m)->icon().isNull()) << m;
    }
    app->MakeRestOfStart();
    paintAndWait(200);
    ASSERT_TRUE(pictured());
    auto pixels = [](const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    for (int i = 0; i < 2; ++i) {
        QToolButton* button = bar->Button(accents[i]);
        const qreal ratio = button->devicePixelRatioF();
        const QImage drawn = pixels(qn_palette::ItemPicture(3, i, ratio, 24));
        ASSERT_FALSE(drawn.isNull());
        const QImage shown = pixels(button->icon().pixmap(button->iconSize(), ratio).toImage());
        EXPECT_EQ(shown.size(), drawn.size()) << i;
        EXPECT_TRUE(shown == drawn) << "accent " << i;
    }
    // Outside a start: after the bar's first paint.
    bar->DoClose();
    qntest::ProcessEvents();
    ASSERT_FALSE(app->IsRestOfStartPending());
    bar = qn_palette::MakeMainToolbar();
    ASSERT_NE(bar, nullptr);
    bar->Show();
    paintAndWait(200);
    EXPECT_TRUE(pictured());
}

// The main toolbar's font, size and style pop-ups (the font list among
// them) are filled and set with the rest of the start, however often the
// toolbar is brought up to date before; outside a start at once.  The
// style-set pop-up, whose face names the style set saved files carry, is
// set at once and shows then what it shows after the start.
TEST_F(FloatingWindows, TheToolbarsPopUpsAreFilledWithTheRestOfTheStart) {
    qn_palette::LTopFloatToolbar* bar = startShowingMainToolbar();
    ASSERT_NE(bar, nullptr);
    const int popups[] = {qn_palette::kMsgFontPopup, qn_palette::kMsgSizePopup, qn_palette::kMsgStylePopup,
                          qn_palette::kMsgStyleSetPopup};
    auto filled = [&] {
        int count = 0;
        for (int m : popups) count += bar->Popup(m) && bar->Popup(m)->count() > 0;
        return count;
    };
    for (int turn = 0; turn < 3; ++turn) {
        bar->UpdateAll(true);
        qntest::ProcessEvents();
    }
    ASSERT_TRUE(app->IsRestOfStartPending());
    EXPECT_EQ(filled(), 1);
    QComboBox* styleSets = bar->Popup(qn_palette::kMsgStyleSetPopup);
    ASSERT_GT(styleSets->count(), 0);
    const QString named = styleSets->currentText();
    EXPECT_FALSE(named.isEmpty());
    app->MakeRestOfStart();
    EXPECT_EQ(filled(), 4);
    EXPECT_EQ(styleSets->currentText(), named);
    // Outside a start: at once.
    bar->DoClose();
    qntest::ProcessEvents();
    bar = qn_palette::MakeMainToolbar();
    ASSERT_NE(bar, nullptr);
    bar->Show();
    EXPECT_EQ(filled(), 0);
    bar->UpdateAll(true);
    EXPECT_EQ(filled(), 4);
}

// The menus' status (every item asked for its enabling and mark, Paste
// reading the clipboard's formats) is left stale until the rest of the start:
// the first document window is drawn without it.  Then the loop's pass brings
// it up to date as before.
TEST_F(FloatingWindows, TheMenusStatusWaitsForTheRestOfTheStart) {
    InstallHotKeyAndMacroServices();
    qn_palette::InstallPaletteShell();
    CEqPref::sMathClipWinLocation.place = Rect{30, 400, 360, 730}; // the test screen is small
    app->MakeMenuBar();
    ASSERT_NE(LMenuBar::GetCurrentMenuBar(), nullptr);
    app->StartingUp(false);
    LMenuBar::SetUpdateCommandStatus();
    LMenuBar::UpdateIfNeeded();
    EXPECT_TRUE(LMenuBar::UpdateCommandStatusNeeded());
    app->MakeRestOfStartWhenShown();
    qntest::ProcessEvents();
    ASSERT_FALSE(app->IsRestOfStartPending());
    LMenuBar::UpdateIfNeeded();
    EXPECT_FALSE(LMenuBar::UpdateCommandStatusNeeded());
    // An application that ends before the rest of its start holds nothing back.
    while (!LWindow::WindowOrder().empty()) delete LWindow::WindowOrder().back();
    ForgetFloatingWindows();
    app = std::make_unique<CEqApp>(dir);
    app->StartingUp(false);
    app.reset();
    while (!LWindow::WindowOrder().empty()) delete LWindow::WindowOrder().back();
    ForgetFloatingWindows();
    app = std::make_unique<CEqApp>(dir);
    app->MakeMenuBar();
    LMenuBar::SetUpdateCommandStatus();
    LMenuBar::UpdateIfNeeded();
    EXPECT_FALSE(LMenuBar::UpdateCommandStatusNeeded());
}

TEST_F(FloatingWindows, ToolbarsMacrosAndTornOffPalettesAnswerTheWindowMenu) {
    InstallHotKeyAndMacroServices();
    qn_palette::InstallPaletteShell();
    CEqPref::sMathClipWinLocation.place = Rect{30, 400, 360, 730}; // the test screen is small
    for (CommandT c : {cmd_MakeMainToolbar, cmd_MakeUserToolbar, cmd_MakeMacroWindow}) app->ProcessCommand(c);
    LWindow* macros = GetFloatingWindow(kFloatMacroWindow);
    LWindow* toolbar = GetFloatingWindow(kFloatMainToolbar);
    ASSERT_NE(macros, nullptr);
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(GetFloatingWindow(kFloatUserToolbar), nullptr);
    // The macro item names what it does.
    EXPECT_TRUE(macros->IsVisible());
    EXPECT_EQ(menuText(cmd_ShowMacroWindow), "Hide Macros");
    app->ProcessCommand(cmd_ShowMacroWindow);
    EXPECT_FALSE(macros->IsVisible());
    EXPECT_EQ(menuText(cmd_ShowMacroWindow), "Show Macros");
    app->ProcessCommand(cmd_ShowMacroWindow);
    EXPECT_TRUE(macros->IsVisible());
    // The information area closes and opens with its triangle; the choice is kept.
    auto* clip = dynamic_cast<CMathClipWindow*>(macros);
    ASSERT_NE(clip, nullptr);
    const int tall = macros->GetGlobalBounds().height();
    clip->showMoreInfo(false);
    EXPECT_EQ(CEqPref::sMathClipWinShowMoreInfo, 0);
    EXPECT_LT(macros->GetGlobalBounds().height(), tall);
    EXPECT_FALSE(clip->FindPaneByID(3000)->IsVisible());
    clip->showMoreInfo(true);
    EXPECT_EQ(CEqPref::sMathClipWinShowMoreInfo, 1);
    EXPECT_EQ(macros->GetGlobalBounds().height(), tall);
    // Factory places bring the toolbar and the macro window back.
    app->ProcessCommand(cmd_FactoryPlaces);
    const QPoint toolbarAt = toolbar->GetWidget()->pos(), macrosAt = macros->GetWidget()->pos();
    toolbar->GetWidget()->move(300, 300);
    macros->GetWidget()->move(310, 310);
    app->ProcessCommand(cmd_FactoryPlaces);
    EXPECT_EQ(toolbar->GetWidget()->pos(), toolbarAt);
    EXPECT_EQ(macros->GetWidget()->pos(), macrosAt);
    // The torn-off palettes' items follow the palettes.
    bool on = true, usesMark = false;
    std::uint16_t mark = 0;
    unsigned char name[256] = {0};
    app->FindCommandStatus(cmd_ShowTornOffPalettes, on, usesMark, mark, name);
    EXPECT_FALSE(on);
    qn_palette::CTearOffWindow* palette = qn_palette::TearOffPalette(1, QRect(100, 100, 120, 80));
    ASSERT_NE(palette, nullptr);
    app->FindCommandStatus(cmd_CloseTornOffPalettes, on, usesMark, mark, name);
    EXPECT_TRUE(on);
    app->ProcessCommand(cmd_ShowTornOffPalettes);
    EXPECT_FALSE(palette->IsVisible());
    app->ProcessCommand(cmd_ShowTornOffPalettes);
    EXPECT_TRUE(palette->IsVisible());
    app->ProcessCommand(cmd_CloseTornOffPalettes);
    qntest::ProcessEvents();
    EXPECT_TRUE(qn_palette::TornOffWindows().empty());
}

// Every text of the main toolbar (its pop-up menus showing their first
// items), the macro window, the size and nudge windows and the hot-key
// dialog shows whole.
TEST_F(FloatingWindows, EveryTextShowsWhole) {
    InstallHotKeyAndMacroServices();
    qn_palette::InstallPaletteShell();
    for (CommandT c : {cmd_MakeMainToolbar, cmd_MakeMacroWindow, cmd_MakeSizeWindow, cmd_MakeNudgeWindow})
        app->ProcessCommand(c);
    for (FloatWindow which : {kFloatMainToolbar, kFloatMacroWindow, kFloatSizeWindow, kFloatNudgeWindow}) {
        LWindow* w = GetFloatingWindow(which);
        ASSERT_NE(w, nullptr) << int(which);
        for (const std::string& cut : qntest::WindowCutTexts(*w)) ADD_FAILURE() << w->GetDescriptor() << ": " << cut;
    }
    // Each item of the toolbar's size, style and style-set menus, shown in turn.
    auto* toolbar = dynamic_cast<qn_palette::LTopFloatToolbar*>(GetFloatingWindow(kFloatMainToolbar));
    ASSERT_NE(toolbar, nullptr);
    for (int message : {qn_palette::kMsgSizePopup, qn_palette::kMsgStylePopup, qn_palette::kMsgStyleSetPopup}) {
        QComboBox* combo = toolbar->Popup(message);
        ASSERT_NE(combo, nullptr) << message;
        // The pop-ups are filled when one first opens.
        combo->showPopup();
        combo->hidePopup();
        EXPECT_GT(combo->count(), 2) << message;
        const int shown = combo->currentIndex();
        for (int item = 0; item < combo->count(); ++item) {
            combo->setCurrentIndex(item);
            for (const std::string& cut : qntest::CutTexts(combo)) ADD_FAILURE() << "main toolbar: " << cut;
        }
        combo->setCurrentIndex(shown);
    }
    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& d) {
        for (const std::string& cut : qntest::WindowCutTexts(d)) ADD_FAILURE() << "Hot Keys: " << cut;
        return MessageT(901);
    });
    EXPECT_TRUE(RunHotKeyDialog(nullptr));
    EXPECT_EQ(script.shortfall, 0);
}

TEST_F(FloatingWindows, AWindowNotMadeYetIsMadeByItsMenuItem) {
    CEqPref::sFloatWinState[kFloatNudgeWindow] = 0;
    ASSERT_EQ(GetFloatingWindow(kFloatNudgeWindow), nullptr);
    app->ProcessCommand(cmd_ShowNudgeWindow);
    LWindow* nudge = GetFloatingWindow(kFloatNudgeWindow);
    ASSERT_NE(nudge, nullptr);
    EXPECT_TRUE(nudge->IsVisible());
    EXPECT_EQ(CEqPref::sFloatWinState[kFloatNudgeWindow], 1);
    // Quitting closes it like any window.
    EXPECT_TRUE(nudge->AttemptClose());
    qntest::ProcessEvents();
}

TEST_F(FloatingWindows, SizeWindowFollowsTheFrontEquation) {
    app->ProcessCommand(cmd_MakeSizeWindow);
    auto* size = dynamic_cast<CSizeWindow*>(GetFloatingWindow(kFloatSizeWindow));
    ASSERT_NE(size, nullptr);
    auto text = [&](PaneIDT id) { return size->FindPaneByID(id)->GetDescriptor(); };
    // No document: blanks.
    size->UpdateSizeInfo();
    EXPECT_EQ(text(kSizeWidthText), " ");
    EXPECT_EQ(text(kSizeFirstMarginText), " ");
    CEqFrameWnd* w = dut::makeWindow();
    ASSERT_TRUE(w->GetView()->LoadQnf(dut::qnfOf("\\B{\\C(x)\\C(y)}")));
    size->UpdateSizeInfo();
    const std::string points = text(kSizeWidthText);
    EXPECT_NE(points, " ");
    EXPECT_NE(points.find("pt"), std::string::npos) << points;
    // Each margin stands beside the caption that names it: the spacing
    // table's left (57), right (58), top (59) and bottom (60) margins, each
    // of another length.
    {
        CEqEdit* e = w->GetEditor();
        const struct {
            const char* caption;
            int entry;
            float points;
        } margins[] = {{"Left:", 57, 3}, {"Right:", 58, 4}, {"Top:", 59, 5}, {"Bottom:", 60, 6}};
        for (const auto& m : margins) e->m_EqDefineSpaceTbl[m.entry] = HUnit(kUnitPoint, m.points);
        size->UpdateSizeInfo();
        for (const auto& m : margins) {
            PaneIDT field = 0;
            for (int k = 0; k < kSizeMarginCount; ++k) {
                // The caption of a field stands on its line, left of it.
                LPane* f = size->FindPaneByID(kSizeFirstMarginText + k);
                for (PaneIDT c = kSizeFirstMarginText - 10; c < kSizeFirstMarginText - 6; ++c)
                    if (LPane* cap = size->FindPaneByID(c);
                        cap && cap->GetDescriptor() == m.caption && cap->GetWidget()->y() == f->GetWidget()->y())
                        field = kSizeFirstMarginText + k;
            }
            ASSERT_NE(field, 0) << m.caption;
            EXPECT_EQ(text(field), std::to_string(int(m.points)) + "pt") << m.caption;
        }
    }
    // Picas through the popup, which is kept as the setting.
    size->FindPaneByIDT<LStdPopupMenu>(kSizeUnitPopup)->SetValue(kUnitPica);
    EXPECT_EQ(CEqPref::sPreferredSizeInfoUnit, kUnitPica);
    EXPECT_NE(text(kSizeWidthText).find('p'), std::string::npos);
    EXPECT_EQ(text(kSizeWidthText).find("pt"), std::string::npos);
    // The frame instead of the box: the texts end in B.
    size->FindPaneByIDT<LStdCheckBox>(kSizeFrameBox)->SetValue(1);
    EXPECT_TRUE(size->FrameShown());
    EXPECT_EQ(text(kSizeWidthText).back(), 'B');
    EXPECT_EQ(text(kSizeBaselineText).back() == 'B', false);
    // Hidden: the texts stay as they were.
    app->ProcessCommand(cmd_ShowSizeWindow);
    const std::string kept = text(kSizeWidthText);
    w->DoClose();
    qntest::ProcessEvents();
    size->UpdateSizeInfo();
    EXPECT_EQ(text(kSizeWidthText), kept);
}

// The size window's idle passes work its texts out again only when what they
// show changed: the equation typed into, a margin, the front document; a pass
// with nothing changed works nothing out.
TEST_F(FloatingWindows, SizeWindowIdlePassesWorkOnlyWhenSomethingChanged) {
    app->ProcessCommand(cmd_MakeSizeWindow);
    auto* size = dynamic_cast<CSizeWindow*>(GetFloatingWindow(kFloatSizeWindow));
    ASSERT_NE(size, nullptr);
    size->Show();
    CEqFrameWnd* w = dut::makeWindow();
    ASSERT_TRUE(w->GetView()->LoadQnf(dut::qnfOf("\\B{\\C(x)\\C(y)}")));
    CEqEdit* e = w->GetEditor();
    std::vector<PaneIDT> texts = {kSizeWidthText, kSizeHeightText, kSizeBaselineText};
    for (int k = 0; k < kSizeMarginCount; ++k) texts.push_back(PaneIDT(kSizeFirstMarginText + k));
    idle_steps::Run(
        *size, texts,
        {
            {"nothing", [] {}, 0, false},
            {"a letter typed", [&] { QTest::keyClick(dut::viewWidget(*w), 'm'); }, kSizeWidthText, true},
            {"the caret moved", [&] { QTest::keyClick(dut::viewWidget(*w), Qt::Key_Left); }, 0, false},
            {"a margin", [&] { e->m_EqDefineSpaceTbl[57] = HUnit(kUnitPoint, 7); }, kSizeFirstMarginText, true},
            {"another document in front", [] { dut::makeWindow(); }, kSizeWidthText, true},
            {"nothing again", [] {}, 0, false},
        });
}

TEST_F(FloatingWindows, NudgeWindowMovesTheSelection) {
    app->ProcessCommand(cmd_MakeNudgeWindow);
    auto* nudge = dynamic_cast<CNudgeWindow*>(GetFloatingWindow(kFloatNudgeWindow));
    ASSERT_NE(nudge, nullptr);
    CEqFrameWnd* w = dut::makeWindow();
    ASSERT_TRUE(w->GetView()->LoadQnf(dut::qnfOf("\\B{\\C(x)\\C(y)}")));
    CEqEdit* e = w->GetEditor();
    // No selection: nothing happens, the controls are off.
    const unsigned start = e->m_ActionMgr->GetUndoCount();
    nudge->ListenToMessage(msg_NudgeRight, nullptr);
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), start);
    nudge->DeactivateItems();
    EXPECT_FALSE(nudge->FindPaneByID(kNudgeSetButton)->IsEnabled());
    e->ed_select_all();
    ASSERT_TRUE(e->m_Blocking);
    nudge->ActivateItems();
    EXPECT_TRUE(nudge->FindPaneByID(kNudgeFirstButton)->IsEnabled());
    EXPECT_EQ(nudge->FindPaneByID(kNudgeFieldH)->GetDescriptor(), "0");
    // A diagonal is two undoable steps.
    nudge->ListenToMessage(msg_NudgeRightUp, nullptr);
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), start + 2);
    HPoint p{0, 0};
    ASSERT_TRUE(e->ed_get_block_nudge_offset(p));
    EXPECT_GT(p.h, 0);
    EXPECT_LT(p.v, 0);
    // Set from the fields, then reset whatever they say.
    nudge->FindPaneByID(kNudgeFieldH)->SetDescriptor("7");
    nudge->FindPaneByID(kNudgeFieldV)->SetDescriptor("-3");
    nudge->ListenToMessage(msg_NudgeSet, nullptr);
    ASSERT_TRUE(e->ed_get_block_nudge_offset(p));
    EXPECT_EQ(p.h, 7);
    EXPECT_EQ(p.v, -3);
    nudge->ListenToMessage(msg_NudgeReset, nullptr);
    ASSERT_TRUE(e->ed_get_block_nudge_offset(p));
    EXPECT_EQ(p.h, 0);
    EXPECT_EQ(p.v, 0);
    // Numbers past the limit, however many digits they have, give the farthest offset.
    struct Far {
        const char *h, *v;
        int wantH, wantV;
    } fars[] = {{"400", "-400", 320, -320},
                {"2147483648", "-2147483649", 320, -320},
                {"99999999999", "-99999999999999999999999", 320, -320}};
    for (const Far& f : fars) {
        SCOPED_TRACE(std::string(f.h) + " " + f.v);
        nudge->FindPaneByID(kNudgeFieldH)->SetDescriptor(f.h);
        nudge->FindPaneByID(kNudgeFieldV)->SetDescriptor(f.v);
        nudge->ListenToMessage(msg_NudgeSet, nullptr);
        ASSERT_TRUE(e->ed_get_block_nudge_offset(p));
        EXPECT_EQ(p.h, f.wantH);
        EXPECT_EQ(p.v, f.wantV);
    }
    nudge->ListenToMessage(msg_NudgeReset, nullptr);
    // An offset changed elsewhere shows on idle; a selection gone disables the controls.
    nudge->SpendTime(EventRecord{});
    ASSERT_TRUE(e->ENudge_Set(5, 6));
    nudge->SpendTime(EventRecord{});
    EXPECT_EQ(nudge->FindPaneByID(kNudgeFieldH)->GetDescriptor(), "5");
    EXPECT_EQ(nudge->FindPaneByID(kNudgeFieldV)->GetDescriptor(), "6");
    // Text typed into a field stays while nothing else changes.
    nudge->FindPaneByID(kNudgeFieldH)->SetDescriptor("12");
    nudge->SpendTime(EventRecord{});
    EXPECT_EQ(nudge->FindPaneByID(kNudgeFieldH)->GetDescriptor(), "12");
    e->m_Blocking = 0;
    nudge->SpendTime(EventRecord{});
    EXPECT_FALSE(nudge->FindPaneByID(kNudgeFirstButton)->IsEnabled());
}

} // namespace

namespace {

TEST(UiLayouts, EachBuildsWithItsOwnClass) {
    qntest::QtApp();
    URegistrar::RegisterClasses(PaneClasses());
    {
        std::unique_ptr<LWindow> w(UReanimator::BuildWindow(kSizeWindowLayout, nullptr));
        EXPECT_NE(dynamic_cast<CSizeWindow*>(w.get()), nullptr);
        EXPECT_EQ(w->GetKind(), WindowKind::Floating);
    }
    {
        std::unique_ptr<LWindow> w(UReanimator::BuildWindow(kNudgeWindowLayout, nullptr));
        EXPECT_NE(dynamic_cast<CNudgeWindow*>(w.get()), nullptr);
    }
    {
        std::unique_ptr<LWindow> w(UReanimator::BuildWindow(kImportExportOptionsLayout, nullptr));
        EXPECT_NE(dynamic_cast<CImportExportOptions*>(w.get()), nullptr);
    }
}

} // namespace

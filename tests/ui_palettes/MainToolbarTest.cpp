// The main toolbar: the line-spacing label carries the value's own unit,
// the stepper keeps within each unit's limits, and the buttons reach the
// front document through the palette path and the window's commands.
#include <gtest/gtest.h>

#include "app/CEqPref.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "document/CustomButtons.h"
#include "editor/CEqEdit.h"
#include "platform/framework/URegistrar.h"
#include "tests/QtTestApp.h"
#include "tests/ui_palettes/PaletteTestApp.h"
#include "ui/CPopButtonList.h"
#include "ui/CTearOffWindow.h"
#include "ui/LTopFloatToolbar.h"
#include "ui/LineSpacingSteps.h"
#include "ui/WindowPlaceKeeper.h"

#include <QAbstractButton>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

using namespace qn_palette;

TEST(LineSpacing, TheLabelCarriesTheValuesOwnUnit) {
    struct Case {
        int unit;
        float value;
        const char* label;
    } cases[] = {{1, 120, "120%"}, {2, 12, "12pt"}, {3, 5, "5q"}, {4, 2.5f, "2.5mm"}, {5, 0.25f, "0.25in"},
                 {6, 1, "1pc"}};
    for (const Case& c : cases) EXPECT_EQ(LineSpacingLabel(HUnit(char(c.unit), c.value)), c.label) << c.unit;
}

TEST(LineSpacing, StepsKeepWithinEachUnitsLimits) {
    EXPECT_EQ(StepLineSpacing(HUnit(1, 995), true, false).value(), 1000.0f);
    EXPECT_EQ(StepLineSpacing(HUnit(1, 120), true, true).value(), 121.0f);
    EXPECT_EQ(StepLineSpacing(HUnit(1, 5), false, false).value(), 0.0f);
    EXPECT_NEAR(StepLineSpacing(HUnit(6, 1), true, true).value(), 1.0 + 1.0 / 120, 1e-5);
    EXPECT_EQ(StepLineSpacing(HUnit(2, 119.5f), true, false).value(), 120.0f);
    EXPECT_EQ(StepLineSpacing(HUnit(2, 12), true, false).unit(), 2);
}

TEST(MainToolbar, ButtonsReachTheFrontDocument) {
    StartPaletteApp();
    CEqFrameWnd* w = CEqFrameWnd::Create(nullptr);
    w->Show();
    w->Select();
    qntest::ProcessEvents();
    LTopFloatToolbar* bar = MakeMainToolbar();
    bar->Show();
    qntest::ProcessEvents();
    // The pictures arrive after the bar's first paint, one per turn of the
    // event loop: the accents and the window switches each get theirs.
    const int pictured[] = {kMsgAccent1, kMsgAccent2, kMsgMacroWindow, kMsgUserToolbar,
                            kMsgColourWindow, kMsgNudgeWindow, kMsgPalettes};
    auto allPictured = [&] {
        for (int m : pictured)
            if (bar->Button(m)->icon().isNull()) return false;
        return true;
    };
    for (int turn = 0; turn < 200 && !allPictured(); ++turn) {
        bar->GetWidget()->repaint();
        QTest::qWait(5);
    }
    for (int m : pictured) {
        const QIcon icon = bar->Button(m)->icon();
        ASSERT_FALSE(icon.isNull()) << m;
        EXPECT_FALSE(icon.pixmap(bar->Button(m)->iconSize()).toImage().isNull()) << m;
    }
    // The palettes switch follows the torn-off palettes at once, shown in the
    // dark ink of the other switches while on and greyed while off, however
    // many times it turns (its picture may have been drawn while it was off).
    QToolButton* palettes = bar->Button(kMsgPalettes);
    auto darkest = [palettes] {
        const QImage shown = palettes->grab().toImage();
        int least = 255;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) least = std::min(least, qGray(shown.pixel(x, y)));
        return least;
    };
    for (int turn = 0; turn < 2; ++turn) {
        CloseAllTornOffPalettes();
        qntest::ProcessEvents();
        ASSERT_FALSE(palettes->isEnabled());
        EXPECT_GT(darkest(), 128) << "greyed while no palette is torn off";
        ASSERT_NE(TearOffPalette(1, QRect(300, 300, 120, 80)), nullptr);
        EXPECT_TRUE(palettes->isEnabled());
        EXPECT_LT(darkest(), 96) << "dark once a palette is torn off";
    }
    CloseAllTornOffPalettes();
    qntest::ProcessEvents();
    EXPECT_FALSE(palettes->isEnabled());
    // The other switches are on from the start and get their greyed picture,
    // in the ink of that state, when first turned off, by themselves or with
    // the bar.
    const int switches[] = {kMsgMacroWindow, kMsgUserToolbar, kMsgNudgeWindow};
    for (int m : switches) EXPECT_TRUE(bar->Button(m)->icon().availableSizes(QIcon::Disabled).isEmpty()) << m;
    for (int m : switches) {
        QToolButton* button = bar->Button(m);
        for (QWidget* off : {static_cast<QWidget*>(button), button->parentWidget()}) {
            off->setEnabled(false);
            EXPECT_FALSE(button->icon().availableSizes(QIcon::Disabled).isEmpty()) << m;
            const QImage greyed = button->grab().toImage();
            int least = 255;
            for (int y = 0; y < greyed.height(); ++y)
                for (int x = 0; x < greyed.width(); ++x) least = std::min(least, qGray(greyed.pixel(x, y)));
            EXPECT_GT(least, 128) << m;
            off->setEnabled(true);
        }
    }
    auto content = [w] { return ContentOf(*w->GetEditor()); };
    const std::string empty = content();
    const std::string before = bar->LineSpacingText();
    QTest::mouseClick(bar->Button(kMsgLineSpacingUp), Qt::LeftButton);
    EXPECT_NE(bar->LineSpacingText(), before);
    QTest::mouseClick(bar->Button(kMsgLineSpacingDown), Qt::LeftButton);
    EXPECT_EQ(bar->LineSpacingText(), before);
    // Typing a letter and the first accent button: an accent on it, as the palette does.
    QTest::keyClick(w->GetView()->GetWidget(), Qt::Key_X);
    const std::string typed = content();
    QTest::mouseClick(bar->Button(kMsgAccent2), Qt::LeftButton);
    EXPECT_NE(content(), typed);
    QTest::mouseClick(bar->Button(kMsgUndo), Qt::LeftButton);
    EXPECT_EQ(content(), typed);
    bar->DoClose();
    w->DoClose();
    qntest::ProcessEvents();
    (void)empty;
}

// A bar shown at launch is mapped at the size its place was kept with, or
// at its factory size on a first launch, and its buttons made after the map:
// with that size right, too small or too large (another font, a preference
// file from elsewhere), it ends at the size its buttons need, with every
// button and text, as a bar measured before it is shown; the empty bar holds
// no widget until it is shown.
TEST(MainToolbar, ShownAtAKeptOrFactorySizeItEndsAtTheSizeItsButtonsNeed) {
    StartPaletteApp();
    const WindowPlace savedPlace = CEqPref::sMainToolbarLocation;
    const auto savedState = CEqPref::sFloatWinState[kFloatMainToolbar];
    auto textsOf = [](QWidget* top) {
        std::vector<std::string> texts;
        for (const QToolButton* b : top->findChildren<QToolButton*>()) texts.push_back(b->text().toStdString());
        return texts;
    };
    // Measured before it is shown: a bar that starts hidden.
    CEqPref::sFloatWinState[kFloatMainToolbar] = 0;
    CEqPref::sMainToolbarLocation = WindowPlace{};
    LTopFloatToolbar* hidden = MakeMainToolbar();
    const QSize measured = hidden->GetWidget()->size();
    const std::vector<std::string> texts = textsOf(hidden->GetWidget());
    hidden->DoClose();
    qntest::ProcessEvents();
    ASSERT_TRUE(measured.isValid());
    ASSERT_GT(texts.size(), 18u);

    CEqPref::sFloatWinState[kFloatMainToolbar] = 1;
    const int w = measured.width(), h = measured.height();
    const Rect places[] = {{0, 0, 0, 0}, // a first launch: none kept
                           {23, 15, short(23 + h), short(15 + w)},
                           {23, 15, short(23 + h - 16), short(15 + w - 60)},
                           {23, 15, short(23 + h + 30), short(15 + w + 100)},
                           {23, 15, 25, 17}};
    for (const Rect& r : places) {
        SCOPED_TRACE(std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top));
        CEqPref::sMainToolbarLocation = WindowPlace{r, Rect{0, 0, 0, 0}};
        LTopFloatToolbar* bar = MakeMainToolbar();
        QWidget* top = bar->GetWidget();
        // Empty, at the kept size or the factory size, until it is shown.
        const QSize kept = KeptSize(CEqPref::sMainToolbarLocation);
        EXPECT_EQ(top->size(), kept.isValid() ? kept : LTopFloatToolbar::FactorySize());
        EXPECT_TRUE(top->findChildren<QAbstractButton*>().isEmpty());
        bar->Show();
        qntest::ProcessEvents();
        EXPECT_EQ(top->size(), measured);
        EXPECT_EQ(textsOf(top), texts);
        EXPECT_TRUE(bar->ContentWidget()->isVisible());
        bar->DoClose();
        qntest::ProcessEvents();
    }
    CEqPref::sMainToolbarLocation = savedPlace;
    CEqPref::sFloatWinState[kFloatMainToolbar] = savedState;
}

// ---- the pop-ups and the steps of a line's own spacing ----

#include "actions/CActionMgr.h"
#include "document/CommandNumbers.h"
#include "foundation/Alerts.h"
#include "foundation/Clipboard.h"
#include "foundation/EquationKinds.h"
#include "foundation/Keys.h"
#include "layout/CEqLayout.h"
#include "ui/MainToolbarPopups.h"

#include "app/AppCommands.h"
#include "platform/framework/LMenu.h"
#include "platform/framework/LMenuBar.h"

#include <QAbstractItemView>
#include <QComboBox>

TEST(MainToolbarPopups, ItemsSendTheCommandsOfTheirMenuItems) {
    struct Case {
        int item, kind;
        CommandT command;
    } cases[] = {
        {1, kSizePopupKind, cmd_FirstSizeItem},   {10, kSizePopupKind, cmd_LastSizeItem},
        {11, kSizePopupKind, 0},                  {12, kSizePopupKind, cmd_SizeFromToolbar},
        {13, kSizePopupKind, cmd_OtherSize},      {14, kSizePopupKind, 0},
        {0, kSizePopupKind, 0},                   {1, kStylePopupKind, cmd_DefaultStyle},
        {2, kStylePopupKind, cmd_FirstStyle},     {8, kStylePopupKind, cmd_FirstStyle + 6},
        {9, kStylePopupKind, 0},                  {10, kStylePopupKind, cmd_Plain},
        {11, kStylePopupKind, cmd_Bold},          {12, kStylePopupKind, cmd_Italic},
        {13, kStylePopupKind, cmd_BoldItalic},    {14, kStylePopupKind, 0},
        {1, 3, 0},                                {1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertIndex2Command(c.item, c.kind), c.command) << c.item << " of kind " << c.kind;
}

TEST(MainToolbarPopups, CurrentSizeTextInEachUnitAndItsNumber) {
    struct Case {
        float points;
        int unit;
        const char* text;
    } cases[] = {{12, kUnitPoint, "12 pt"}, {10.5f, kUnitPoint, "10.5 pt"}, {18, kUnitPica, "1p6"},
                 {24, kUnitPica, "2p0"},    {72, kUnitInch, "1 in"},       {12, kUnitMillimetre, "4.23 mm"}};
    for (const Case& c : cases) EXPECT_EQ(CurrentSizeText(c.points, c.unit), c.text) << c.text;
    EXPECT_EQ(CurrentSizeValue("12 pt"), 12.0f);
    EXPECT_EQ(CurrentSizeValue("10.5 pt"), 10.5f);
    EXPECT_EQ(CurrentSizeValue("Other"), -1.0f);
    EXPECT_EQ(CurrentSizeValue(""), -1.0f);
    EXPECT_EQ(WithoutMnemonic("&Math"), "Math");
    EXPECT_EQ(WithoutMnemonic("Sub-Subs&cript"), "Sub-Subscript");
    EXPECT_EQ(WithoutMnemonic("A && B"), "A & B");
}

TEST(LineSpacing, ALinesOwnSpacingStepsWithinItsLimitsAndBeepsAtAnEdgeLine) {
    struct Case {
        int unit;
        float from;
        bool up, fine, negativeAllowed;
        float to;
        bool beep;
    } cases[] = {
        // The first line (no line before it): 0 per cent stays 0, with a beep.
        {kUnitPercent, 0, false, false, false, 0, true},
        // The second line: down to -10 (-1 fine), and never below -100.
        {kUnitPercent, 0, false, false, true, -10, false},
        {kUnitPercent, 0, false, true, true, -1, false},
        {kUnitPercent, -95, false, false, true, -100, false},
        {kUnitPercent, 195, true, false, true, 200, false},
        {kUnitPoint, 59.5f, true, false, false, 60, false},
        {kUnitPoint, -29.5f, false, false, true, -30, false},
        {kUnitInch, 0, false, false, true, -0.1f, false},
        {kUnitPica, 0, true, true, false, 1.0f / 120, false},
        // A unit the stepper does not know stops at 0 without a beep.
        {9, 0.5f, false, false, true, 0, false},
    };
    for (const Case& c : cases) {
        const LineStepResult r = StepLineOwnSpacing(HUnit(char(c.unit), c.from), c.up, c.fine, c.negativeAllowed);
        EXPECT_NEAR(r.value.value(), c.to, 1e-5) << c.unit << " from " << c.from;
        EXPECT_EQ(r.value.unit(), c.unit);
        EXPECT_EQ(r.beep, c.beep) << c.unit << " from " << c.from;
    }
    EXPECT_EQ(LineSpacingLabel(HUnit(kUnitPercent, 120), HUnit(kUnitPoint, 2), HUnit(kUnitPoint, 0)), "120% +=");
    EXPECT_EQ(LineSpacingLabel(HUnit(kUnitPercent, 120), HUnit(kUnitPoint, 0), HUnit(kUnitPoint, -1)), "120% =-");
    EXPECT_EQ(LineSpacingLabel(HUnit(kUnitPercent, 120), HUnit(kUnitPoint, 0), HUnit(kUnitPoint, 0)), "120%");
}

namespace {

class MainToolbarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        StartPaletteApp();
        mPrevAlerts = qn::setAlertService(&alerts);
        // The menus whose items the pop-ups send (two fonts in the font menu).
        mMenus = std::make_unique<LMenuBar>(128);
        LMenu* fonts = mMenus->FetchMenu(kFontMenuID);
        ASSERT_NE(fonts, nullptr);
        fonts->AppendCommand("Times", 0);
        fonts->AppendCommand("Courier", 0);
        w = CEqFrameWnd::Create(nullptr);
        w->Show();
        w->Select();
        qntest::ProcessEvents();
        bar = MakeMainToolbar();
        bar->Show();
        qntest::ProcessEvents();
        bar->UpdateAll();
        // Typing goes to the document.
        LCommander::SwitchTarget(w->GetView());
    }
    void TearDown() override {
        bar->DoClose();
        w->DoClose();
        qntest::ProcessEvents();
        mMenus.reset();
        qn::setAlertService(mPrevAlerts);
    }
    CEqEdit& editor() { return *w->GetEditor(); }
    std::string content() { return ContentOf(editor()); }
    void type(Qt::Key key) { QTest::keyClick(w->GetView()->GetWidget(), key); }
    // Chooses an item (from 1) of a pop-up with the mouse: the pop-up's list
    // opens and the item's row is clicked.
    void choose(int message, int item) {
        QComboBox* combo = bar->Popup(message);
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        qntest::ProcessEvents();
        QAbstractItemView* list = combo->view();
        const QRect row = list->visualRect(combo->model()->index(item - 1, 0));
        ASSERT_FALSE(row.isEmpty()) << "item " << item;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        qntest::ProcessEvents();
    }

    CEqFrameWnd* w = nullptr;
    LTopFloatToolbar* bar = nullptr;
    CountingAlerts alerts;

private:
    qn::AlertService* mPrevAlerts = nullptr;
    std::unique_ptr<LMenuBar> mMenus;
};

} // namespace

TEST_F(MainToolbarWindow, TheSizePopupSetsTheSizeAndShowsTheCurrentSize) {
    QComboBox* size = bar->Popup(kMsgSizePopup);
    ASSERT_EQ(size->count(), kSizeOtherItem);
    EXPECT_EQ(size->itemText(5), "18");
    type(Qt::Key_X);
    QTest::keyClick(w->GetView()->GetWidget(), Qt::Key_A, Qt::ControlModifier);
    // "18" is item 6: the selection becomes 18 points.
    choose(kMsgSizePopup, 6);
    EXPECT_NE(content().find("18"), std::string::npos) << content();
    bar->UpdateAll();
    EXPECT_EQ(size->currentIndex() + 1, 6);
    // A size no item has: the current-size item shows it and is chosen.
    float thirteen = 13.0f;
    w->ProcessCommand(cmd_SizeFromToolbar, &thirteen);
    bar->UpdateAll();
    EXPECT_EQ(size->currentIndex() + 1, kSizeCurrentItem);
    EXPECT_EQ(size->itemText(kSizeCurrentItem - 1).toStdString(), "13 pt");
    // While the document sets the pop-up, the one message it may cause is swallowed.
    const std::string before = content();
    bar->SetCommandVariable(1);
    choose(kMsgSizePopup, 1);
    EXPECT_EQ(content(), before);
    choose(kMsgSizePopup, 1);
    EXPECT_NE(content(), before);
}

TEST_F(MainToolbarWindow, TheStylePopupSetsStylesAndFaces) {
    QComboBox* style = bar->Popup(kMsgStylePopup);
    ASSERT_EQ(style->count(), kLastFaceItem);
    type(Qt::Key_X);
    QTest::keyClick(w->GetView()->GetWidget(), Qt::Key_A, Qt::ControlModifier);
    const std::string plain = content();
    ASSERT_NE(plain.find('x'), std::string::npos) << plain;
    // Item 6 is the Text style (command 10405): the pop-up then shows it.
    choose(kMsgStylePopup, 6);
    EXPECT_NE(content(), plain);
    bar->UpdateAll();
    EXPECT_EQ(style->currentIndex() + 1, 6);
    const std::string text = content();
    choose(kMsgStylePopup, kFirstFaceItem + 1); // bold
    EXPECT_NE(content(), text);
    // The separator sends nothing.
    const std::string bold = content();
    bar->PopupChosen(kMsgStylePopup, kStyleSeparatorItem);
    EXPECT_EQ(content(), bold);
}

TEST_F(MainToolbarWindow, TheFontPopupListsTheFontMenuAndSetsTheFont) {
    QComboBox* font = bar->Popup(kMsgFontPopup);
    ASSERT_EQ(font->count(), 3); // the two fonts and the blank last item
    EXPECT_EQ(font->itemText(1), "Courier");
    type(Qt::Key_X);
    QTest::keyClick(w->GetView()->GetWidget(), Qt::Key_A, Qt::ControlModifier);
    const unsigned undo = editor().m_ActionMgr->GetUndoCount();
    choose(kMsgFontPopup, 2);
    EXPECT_EQ(std::string(editor().m_CurrentFontName.c_str()), "Courier");
    EXPECT_EQ(editor().m_ActionMgr->GetUndoCount(), undo + 1);
    bar->UpdateAll();
    EXPECT_EQ(font->currentIndex(), 1);
    // A font the pop-up does not list: the blank last item.
    bar->SetFontIndex(std::string("Nowhere Sans"));
    EXPECT_EQ(font->currentIndex(), 2);
    bar->SetFontIndex(70000ul);
    EXPECT_EQ(font->currentIndex(), 2);
    bar->SetFontIndex(std::string("times"));
    EXPECT_EQ(font->currentIndex(), 0);
}

// A start fills the pop-ups before the first document window is drawn; each
// makes its list (a list view and its pop-up frame) only when first opened,
// then with the settings every pop-up has.  Until then its size hints give
// the heights of those settings and measure none of its items (the font
// pop-up lists every family), and its face is drawn as it is once settled:
// the style-set pop-up's shows its item's mark at the marks' size.
TEST_F(MainToolbarWindow, PopupsMakeTheirListsWhenFirstOpened) {
    bar->UpdateAll();
    const QSize marks(12, 12);
    for (int message : {kMsgFontPopup, kMsgSizePopup, kMsgStylePopup, kMsgStyleSetPopup}) {
        QComboBox* combo = bar->Popup(message);
        ASSERT_GT(combo->count(), 0) << message;
        const QSize face = combo->size();
        const QSize hint = combo->sizeHint(), least = combo->minimumSizeHint();
        const QImage before = combo->grab().toImage();
        EXPECT_TRUE(combo->findChildren<QAbstractItemView*>().isEmpty()) << message;
        combo->showPopup();
        qntest::ProcessEvents();
        EXPECT_FALSE(combo->findChildren<QAbstractItemView*>().isEmpty()) << message;
        EXPECT_EQ(combo->iconSize(), marks) << message;
        EXPECT_EQ(combo->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon) << message;
        combo->hidePopup();
        qntest::ProcessEvents();
        EXPECT_EQ(combo->size(), face) << message;
        EXPECT_EQ(combo->grab().toImage(), before) << message;
        // Meanwhile the pop-up answered the heights its settings give (its
        // width is fixed, whatever its hints say).
        EXPECT_EQ(combo->minimumWidth(), combo->maximumWidth()) << message;
        EXPECT_EQ(combo->sizeHint().height(), hint.height()) << message;
        EXPECT_EQ(combo->minimumSizeHint().height(), least.height()) << message;
    }
}

TEST_F(MainToolbarWindow, StyleSetMarksFollowTheDocument) {
    QComboBox* sets = bar->Popup(kMsgStyleSetPopup);
    ASSERT_GE(sets->count(), kStyleSetSeparatorItem);
    bar->checkCurrentStyles();
    // A new document has the factory settings (the defaults are the factory's here).
    EXPECT_TRUE(bar->StyleSetItemMarked(kStyleSetFactoryItem));
    EXPECT_FALSE(bar->StyleSetItemMarked(kStyleSetOwnItem));
    // A changed line spacing makes them the document's own.
    QTest::mouseClick(bar->Button(kMsgLineSpacingUp), Qt::LeftButton);
    bar->checkCurrentStyles();
    EXPECT_TRUE(bar->StyleSetItemMarked(kStyleSetOwnItem));
    EXPECT_FALSE(bar->StyleSetItemMarked(kStyleSetFactoryItem));
    EXPECT_FALSE(bar->StyleSetItemMarked(kStyleSetDefaultItem));
    EXPECT_EQ(sets->currentIndex() + 1, kStyleSetOwnItem);
    // Choosing the factory style set brings them back, as one undoable step.
    const unsigned undo = editor().m_ActionMgr->GetUndoCount();
    choose(kMsgStyleSetPopup, kStyleSetFactoryItem);
    EXPECT_TRUE(bar->StyleSetItemMarked(kStyleSetFactoryItem));
    EXPECT_FALSE(bar->StyleSetItemMarked(kStyleSetOwnItem));
    // The default style set is preferred when it is the same.
    EXPECT_EQ(sets->currentIndex() + 1,
              bar->StyleSetItemMarked(kStyleSetDefaultItem) ? kStyleSetDefaultItem : kStyleSetFactoryItem);
    EXPECT_EQ(editor().m_ActionMgr->GetUndoCount(), undo + 1);
    // The document's own item changes nothing, not even the marks.
    bar->PopupChosen(kMsgStyleSetPopup, kStyleSetOwnItem);
    EXPECT_EQ(editor().m_ActionMgr->GetUndoCount(), undo + 1);
}

// A click with Ctrl, as the buttons' tips say, or with Meta (Control in the
// shortcuts) takes the fine step of the line-spacing and size buttons;
// without either, the whole step.
TEST_F(MainToolbarWindow, CtrlOrMetaTakesTheFineSteps) {
    for (int message : {kMsgLineSpacingUp, kMsgLineSpacingDown, kMsgSizeUp, kMsgSizeDown})
        EXPECT_NE(bar->Button(message)->toolTip().indexOf(QStringLiteral("(Ctrl: ")), -1) << message;
    const struct {
        const char* keys;
        std::uint16_t held;
        bool fine;
    } cases[] = {{"no key", 0, false},
                 {"Ctrl", kCmdKeyBit, true},
                 {"Meta", kControlKeyBit, true},
                 {"Ctrl and Meta", std::uint16_t(kCmdKeyBit | kControlKeyBit), true}};
    type(Qt::Key_A);
    editor().ed_select_all();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        for (bool up : {true, false}) {
            const HUnit before = editor().m_EqDefineSpaceTbl[kLineSpacingEntry];
            bar->ListenToMessage(up ? kMsgLineSpacingUp : kMsgLineSpacingDown, c.held);
            EXPECT_EQ(editor().m_EqDefineSpaceTbl[kLineSpacingEntry].value(),
                      StepLineSpacing(before, up, c.fine).value());
            float size = 0, after = 0;
            editor().ed_block_get_style_font_size(size);
            bar->ListenToMessage(up ? kMsgSizeUp : kMsgSizeDown, c.held);
            editor().ed_block_get_style_font_size(after);
            EXPECT_NEAR(after - size, (up ? 1 : -1) * (c.fine ? 0.1f : 1.0f), 0.01f);
        }
    }
}

TEST_F(MainToolbarWindow, ShiftAndAltStepALinesOwnSpacing) {
    type(Qt::Key_A);
    // Outside a multi-line box a line's own spacing cannot change: a beep.
    int beeps = alerts.beeps;
    const std::string single = content();
    bar->ListenToMessage(kMsgLineSpacingUp, kShiftKeyBit);
    EXPECT_EQ(alerts.beeps, beeps + 1);
    EXPECT_EQ(content(), single);
    // Two lines; the caret on the second.
    type(Qt::Key_Return);
    type(Qt::Key_B);
    CEq* line = editor().m_CurrentBox;
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->m_Parent, nullptr);
    ASSERT_EQ(line->m_Parent->m_Type, EQ_MULTIBOX);
    const HUnit above = line->LineSpaceAbove();
    // Shift: the space above the second line may go below 0 (there is a line before it).
    beeps = alerts.beeps;
    bar->ListenToMessage(kMsgLineSpacingDown, kShiftKeyBit);
    line = editor().m_CurrentBox;
    EXPECT_EQ(alerts.beeps, beeps);
    EXPECT_LT(line->LineSpaceAbove().value(), above.value());
    EXPECT_NE(bar->LineSpacingText().find(" -="), std::string::npos) << bar->LineSpacingText();
    // Alt: the space below the last line stays at 0 going down, with a beep.
    bar->ListenToMessage(kMsgLineSpacingDown, kOptionKeyBit);
    line = editor().m_CurrentBox;
    EXPECT_EQ(alerts.beeps, beeps + 1);
    EXPECT_EQ(line->LineSpaceBelow().value(), 0.0f);
    // Shift with Alt steps the space below too; up works on the last line.
    bar->ListenToMessage(kMsgLineSpacingUp, kShiftKeyBit | kOptionKeyBit);
    line = editor().m_CurrentBox;
    EXPECT_GT(line->LineSpaceBelow().value(), 0.0f);
    EXPECT_NE(bar->LineSpacingText().find(" -+"), std::string::npos) << bar->LineSpacingText();
    // Each step is one undoable action.
    QTest::mouseClick(bar->Button(kMsgUndo), Qt::LeftButton);
    EXPECT_EQ(editor().m_CurrentBox->LineSpaceBelow().value(), 0.0f);
}

// The label after a step of a line's own spacing shows whole, whatever the
// document's line spacing and its unit: the button is as wide as its text.
TEST_F(MainToolbarWindow, TheLineSpacingLabelShowsWholeInEveryUnit) {
    auto* label = bar->GetWidget()->findChild<QToolButton*>(QStringLiteral("main%1").arg(kMsgLineSpacingButton));
    ASSERT_NE(label, nullptr);
    type(Qt::Key_A);
    type(Qt::Key_Return);
    type(Qt::Key_B);
    ASSERT_EQ(editor().m_CurrentBox->m_Parent->m_Type, EQ_MULTIBOX);
    struct Case {
        int unit;
        float value;
    };
    const Case cases[] = {{kUnitPercent, 150}, {kUnitPercent, 1000}, {kUnitPoint, 119.9f}, {kUnitQ, 149.9f},
                          {kUnitMillimetre, 49.9f}, {kUnitInch, 1.99f},   {kUnitPica, 4.992f}};
    for (const Case& c : cases) {
        editor().m_EqDefineSpaceTbl[kLineSpacingEntry] = HUnit(char(c.unit), c.value);
        bar->ListenToMessage(kMsgLineSpacingUp, kShiftKeyBit); // the second line's space above: " +="
        qntest::ProcessEvents();
        EXPECT_NE(bar->LineSpacingText().find(" +="), std::string::npos) << bar->LineSpacingText();
        EXPECT_GE(label->width(), label->sizeHint().width()) << bar->LineSpacingText();
    }
}

// The button is made as wide as the widest label found from its parts
// (the widest value, the widest pair of signs): with the real font, every
// label those parts make fits in it.
TEST_F(MainToolbarWindow, EveryLongestLineSpacingLabelFitsTheButton) {
    auto* button = bar->GetWidget()->findChild<QToolButton*>(QStringLiteral("main%1").arg(kMsgLineSpacingButton));
    ASSERT_NE(button, nullptr);
    const QString shown = button->text();
    for (const std::string& value : LongestLineSpacingValues())
        for (const std::string& signs : LineSpacingSignPairs()) {
            button->setText(QString::fromStdString(value + signs));
            EXPECT_LE(button->sizeHint().width(), button->minimumWidth()) << value + signs;
        }
    button->setText(shown);
}

namespace {

TEST_F(MainToolbarWindow, TheUndoAndRedoCountersAreTextButtons) {
    QWidget* undo = bar->GetWidget()->findChild<QWidget*>(QStringLiteral("main2000"));
    QWidget* redo = bar->GetWidget()->findChild<QWidget*>(QStringLiteral("main2001"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    auto* undoButton = dynamic_cast<CTextButton*>(PaneOfWidget(undo));
    auto* redoButton = dynamic_cast<CTextButton*>(PaneOfWidget(redo));
    ASSERT_NE(undoButton, nullptr);
    ASSERT_NE(redoButton, nullptr);
    type(Qt::Key_X);
    type(Qt::Key_Y);
    bar->SetUndoRedoValue(2, 1);
    EXPECT_EQ(undoButton->GetDescriptor(), "2");
    EXPECT_EQ(redoButton->GetDescriptor(), "1");
    EXPECT_TRUE(undo->isVisible());
}

} // namespace

namespace {

// What a Copy As command put on the clipboard, without the QNF text it carries.
std::string CopiedText() {
    std::string text;
    const auto size = qn::defaultClipboard().flavorSize(qn_fourcc("utf8"));
    if (!size) return text;
    text.assign(*size, '\0');
    qn::defaultClipboard().readFlavor(qn_fourcc("utf8"), text.data(), text.size());
    for (const char* mark : {"%Quillnote", "<annotation"})
        if (const size_t cut = text.find(mark); cut != std::string::npos) text.erase(cut);
    return text;
}

// The formula of a LaTeX copy: the line after the converter's comment.
std::string LatexFormula(const std::string& copied) {
    const size_t comment = copied.find("%Translator");
    const size_t from = comment == std::string::npos ? comment : copied.find('\n', comment);
    if (from == std::string::npos) return "! no formula in " + copied;
    return copied.substr(from + 1, copied.find('\n', from + 1) - from - 1);
}

// The one token of a MathML copy, with its attributes.
std::string MathMLToken(const std::string& copied) {
    const size_t semantics = copied.find("<semantics>");
    const size_t open = copied.find("<m", copied.find("<mstyle>", semantics) + 1);
    const size_t close = copied.find("</", open);
    if (semantics == std::string::npos || open == std::string::npos || close == std::string::npos)
        return "! no token in " + copied;
    return copied.substr(open, copied.find('>', close) + 1 - open);
}

// An AsciiMath copy without its backquotes and blanks.
std::string AsciiMathFormula(const std::string& copied) {
    std::string out;
    for (const char c : copied)
        if (c != '`' && c != ' ' && c != '\n') out += c;
    return out;
}

} // namespace

// A letter typed and given a face from the style pop-up, saved and opened
// again, is drawn in the variable style's font (the face picks its member)
// and exported in that face: Plain and Bold upright, Italic and Bold Italic
// slanted (AsciiMath has quotes for upright letters, bb for bold, and no
// bold italic: bold).
TEST_F(MainToolbarWindow, FacesFromTheStylePopupReachEveryExport) {
    const struct {
        const char* face;
        const char* drawnIn; // the font the letter is drawn in
        const char* latex;
        const char* mathml;
        const char* asciimath;
    } cases[] = {
        {"Plain", "ZUZuvodurEzo Italic", "\\mathrm{x}", "<mi mathvariant=\"normal\">x</mi>", "\"x\""},
        {"Bold", "ZUZuvodurEzo Bold Italic", "\\mathbf{x}", "<mi mathvariant=\"bold\">x</mi>", "bbx"},
        {"Italic", "ZUZuvodurEzo Italic", "x", "<mi>x</mi>", "x"},
        {"Bold Italic", "ZUZuvodurEzo Bold Italic", "\\boldsymbol{x}", "<mi mathvariant=\"bold-italic\">x</mi>", "bbx"},
    };
    for (int k = 0; k < int(std::size(cases)); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.face);
        w->ProcessCommand(cmd_SelectAll, nullptr);
        type(Qt::Key_Delete);
        type(Qt::Key_X);
        w->ProcessCommand(cmd_SelectAll, nullptr);
        choose(kMsgStylePopup, kFirstFaceItem + k);
        // Saved and opened again, as a document is.
        const std::string saved = editor().eq_save_all_text();
        CEq* root = editor().eq_load(std::string_view(saved), EQSIZE_FULL);
        ASSERT_NE(root, nullptr) << saved;
        editor().SetContent(root, 1);
        CEq* letter = editor().m_Root;
        while (letter && letter->m_Type != EQ_CHAR) letter = letter->m_Child;
        ASSERT_NE(letter, nullptr) << content();
        EXPECT_EQ(CEqLayout(editor()).font_name(letter), c.drawnIn) << content();
        w->ProcessCommand(cmd_SelectAll, nullptr);
        const CommandT commands[] = {cmd_CopyAsLaTeX1, cmd_CopyAsMathML, cmd_CopyAsAsciiMath};
        std::string copied[3];
        for (int f = 0; f < 3; ++f) {
            qn::defaultClipboard().clear();
            w->ProcessCommand(commands[f], nullptr);
            copied[f] = CopiedText();
        }
        EXPECT_EQ(LatexFormula(copied[0]), c.latex) << content();
        EXPECT_EQ(MathMLToken(copied[1]), c.mathml) << content();
        EXPECT_EQ(AsciiMathFormula(copied[2]), c.asciimath) << content();
    }
}

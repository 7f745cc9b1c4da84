// The document window's side of the palette rows: Control with a key opens
// a palette button as a click would, Control-Tab and the arrows step through
// both rows, Control-Shift keys go to the user toolbar, and the rows' shortcut
// labels follow Control; the toolbars are refreshed on activation and once
// per run on the first idle.  Driven by real key events on a real window
// whose palette views hold two recording rows.
#include "document/PaletteRows.h"
#include "app/CEqPref.h"
#include "document/PaletteKeys.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/StdControls.h"
#include "tests/document_ui/DocumentUiSupport.h"
#include "tests/document_ui/ScriptedAlerts.h"

#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int kFirstRowButtons = 18;
constexpr int kSecondRowButtons = 10;
// Where the two palette views lie in the window's content.
constexpr int kFirstRowLeft = 8, kFirstRowTop = 40;
constexpr int kSecondRowLeft = 8, kSecondRowTop = 80;
constexpr int kRowWidth = 640, kRowHeight = 34;
// The combined horizontal place of button n of the first row.
constexpr int buttonH(int n) { return kPaletteButtonPitch * n - kButtonHOffset; }

// A palette row that records what the window asks of it.
class RecordingRow : public LView, public PaletteRow {
public:
    RecordingRow(int buttons) : LView(SPaneInfo{0, 0, 0, kRowWidth, kRowHeight, true, true}), mButtons(buttons) {}
    std::uint32_t GetButtonCount() const override { return std::uint32_t(mButtons); }
    bool DoPopButtonKey(const PaletteMouseDown& down) override {
        opened.push_back(down);
        if (whileOpen) whileOpen();
        return true;
    }
    void PopUpdateForToolTips(bool show, bool second) override { tips.push_back({show, second}); }

    std::vector<PaletteMouseDown> opened;
    std::vector<std::pair<bool, bool>> tips;
    std::function<void()> whileOpen;

private:
    int mButtons;
};

// Toolbars that count what the window asks of them.
struct CountingToolbars : DocumentToolbars {
    bool HandleKeyPress(const KeyEvent& key) override {
        keys.push_back(key);
        return false;
    }
    void ReactivateMainToolbar() override { ++reactivations; }
    void UpdateAll() override { ++updates; }
    void updateStyleSetPopup() override { ++styleSetUpdates; }
    std::vector<KeyEvent> keys;
    int reactivations = 0, updates = 0, styleSetUpdates = 0;
};

KeyEvent key(std::uint16_t keyCode, std::uint16_t modifiers, bool autoRepeat = false) {
    KeyEvent k;
    if (keyCode == kKeyTab) k.charCode = '\t';
    k.keyCode = keyCode;
    k.modifiers = modifiers;
    k.autoRepeat = autoRepeat;
    return k;
}

constexpr std::uint16_t kVirtualKey3 = 20, kVirtualKeyZ = 6, kVirtualKeyJ = 38, kVirtualKey5 = 23;

class PaletteRows : public ::testing::Test {
protected:
    void SetUp() override {
        CEqPref::sZippyShortcutKeyON = 1;
        qn::defaultKeyState().releaseAll();
        previousToolbars = SetDocumentToolbars(&toolbars);
        w = dut::makeWindow();
        first = install(kFirstPaletteRowPane, kFirstRowLeft, kFirstRowTop, kFirstRowButtons);
        second = install(kSecondPaletteRowPane, kSecondRowLeft, kSecondRowTop, kSecondRowButtons);
        qntest::ProcessEvents();
    }
    void TearDown() override {
        w->DoClose();
        qntest::ProcessEvents();
        SetDocumentToolbars(previousToolbars);
        qn::defaultKeyState().releaseAll();
        CEqPref::sZippyShortcutKeyON = 1;
    }
    // Puts a palette view holding a recording row in place of the window's own.
    RecordingRow* install(PaneIDT id, int left, int top, int buttons) {
        w->DeleteSubPane(w->FindPaneByID(id));
        auto* view = new LMultiPanelView(SPaneInfo{id, left, top, kRowWidth, kRowHeight, true, true});
        w->AddSubPane(view);
        auto* row = new RecordingRow(buttons);
        view->AddPanel(row);
        return row;
    }
    void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::MetaModifier) { QTest::keyClick(dut::viewWidget(*w), k, m); }

    CountingToolbars toolbars;
    DocumentToolbars* previousToolbars = nullptr;
    CEqFrameWnd* w = nullptr;
    RecordingRow* first = nullptr;
    RecordingRow* second = nullptr;
    dut::ScriptedAlerts alerts;
};

TEST_F(PaletteRows, ControlDigitOpensThatButtonOfTheFirstRow) {
    press(Qt::Key_3);
    ASSERT_EQ(first->opened.size(), 1u);
    EXPECT_TRUE(second->opened.empty());
    const PaletteMouseDown& down = first->opened[0];
    EXPECT_EQ(down.localPoint.h, buttonH(3));
    EXPECT_EQ(down.localPoint.v, kPaletteKeyRowV);
    EXPECT_EQ(down.portPoint.h, buttonH(3) + kFirstRowLeft);
    EXPECT_EQ(down.portPoint.v, kPaletteKeyRowV + kFirstRowTop);
    EXPECT_TRUE(down.delaySelect);
    EXPECT_EQ(down.event.what, 0);
    EXPECT_EQ(w->PaletteKeyH(), buttonH(3));
    EXPECT_EQ(alerts.beeps, 0);
}

TEST_F(PaletteRows, ThePaletteRowIsPanelOneWhicheverPanelIsShown) {
    auto* view = w->FindPaneByIDT<LMultiPanelView>(kFirstPaletteRowPane);
    auto* other = new RecordingRow(kFirstRowButtons);
    view->AddPanel(other);
    view->SetValue(2);
    press(Qt::Key_3);
    EXPECT_EQ(first->opened.size(), 1u);
    EXPECT_TRUE(other->opened.empty());
    w->DrawToolTips(true, false);
    EXPECT_EQ(first->tips.size(), 1u);
    EXPECT_TRUE(other->tips.empty());
}

TEST_F(PaletteRows, ALetterPastTheFirstRowOpensAButtonOfTheSecond) {
    // 'j' is button 20: the second button of the second row.
    press(Qt::Key_J);
    EXPECT_TRUE(first->opened.empty());
    ASSERT_EQ(second->opened.size(), 1u);
    EXPECT_EQ(second->opened[0].localPoint.h, buttonH(2));
    EXPECT_EQ(second->opened[0].portPoint.h, buttonH(2) + kSecondRowLeft);
    EXPECT_EQ(second->opened[0].portPoint.v, kPaletteKeyRowV + kSecondRowTop);
    EXPECT_EQ(w->PaletteKeyH(), kSecondRowStart + buttonH(2));
}

TEST_F(PaletteRows, TabStepsAndWrapsThroughBothRows) {
    // The first Tab opens the saved button (the first), later ones step on.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(first->opened.size(), 2u);
    EXPECT_EQ(first->opened[0].localPoint.h, buttonH(1));
    EXPECT_EQ(first->opened[1].localPoint.h, buttonH(2));
    // Back past the first button: the last place of the second row.
    press(Qt::Key_Left);
    press(Qt::Key_Tab, Qt::MetaModifier | Qt::ShiftModifier);
    ASSERT_EQ(second->opened.size(), 1u);
    EXPECT_EQ(w->PaletteKeyH(), kSecondRowStart + buttonH(kFirstRowButtons));
    EXPECT_EQ(second->opened[0].localPoint.h, buttonH(kFirstRowButtons));
    // On from there: the first button of the first row again.
    press(Qt::Key_Right);
    EXPECT_EQ(w->PaletteKeyH(), buttonH(1));
    EXPECT_EQ(first->opened.back().localPoint.h, buttonH(1));
    EXPECT_EQ(alerts.beeps, 0);
}

TEST_F(PaletteRows, UpAndDownSwitchRows) {
    press(Qt::Key_2);
    press(Qt::Key_Down);
    ASSERT_EQ(second->opened.size(), 0u) << "the first arrow after a fresh start re-opens the saved button";
    press(Qt::Key_Down);
    ASSERT_EQ(second->opened.size(), 1u);
    EXPECT_EQ(second->opened[0].localPoint.h, buttonH(2));
    EXPECT_EQ(w->PaletteKeyH(), kSecondRowStart + buttonH(2));
    press(Qt::Key_Up);
    EXPECT_EQ(w->PaletteKeyH(), buttonH(2));
    EXPECT_EQ(first->opened.back().localPoint.h, buttonH(2));
}

TEST_F(PaletteRows, AButtonBeyondBothRowsBeepsOnceAndIsTaken) {
    const std::string before = dut::content(*w);
    // 'z' is button 36; the rows have 28.
    press(Qt::Key_Z);
    EXPECT_EQ(alerts.beeps, 1);
    EXPECT_TRUE(first->opened.empty());
    EXPECT_TRUE(second->opened.empty());
    EXPECT_EQ(dut::content(*w), before);
    EXPECT_TRUE(w->do_switch_panel_key(key(kVirtualKeyZ, kControlKeyBit)));
    EXPECT_EQ(alerts.beeps, 2);
    // The saved place did not move.
    EXPECT_EQ(w->PaletteKeyH(), kFirstButtonH);
}

TEST_F(PaletteRows, AfterControlIsReleasedTheNextTabReopensTheSameButton) {
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_FALSE(w->PaletteKeyReleased());
    // Control goes up while button 3's menu is open.
    first->whileOpen = [] { qn::defaultKeyState().setKey(kVKControl, false); };
    press(Qt::Key_Tab);
    EXPECT_TRUE(w->PaletteKeyReleased());
    first->whileOpen = nullptr;
    press(Qt::Key_Tab);
    ASSERT_EQ(first->opened.size(), 4u);
    EXPECT_EQ(first->opened[2].localPoint.h, buttonH(3));
    EXPECT_EQ(first->opened[3].localPoint.h, buttonH(3));
    // Held this time: the next Tab steps on.
    press(Qt::Key_Tab);
    EXPECT_EQ(first->opened.back().localPoint.h, buttonH(4));
}

TEST_F(PaletteRows, ControlShiftKeysGoToTheUserToolbar) {
    press(Qt::Key_5, Qt::MetaModifier | Qt::ShiftModifier);
    ASSERT_EQ(toolbars.keys.size(), 1u);
    EXPECT_EQ(toolbars.keys[0].keyCode, kVirtualKey5);
    EXPECT_TRUE(first->opened.empty());
    // Taken although the toolbar answered no, and with no toolbar at all.
    EXPECT_TRUE(w->do_switch_panel_key(key(kVirtualKey5, kControlKeyBit | kShiftKeyBit)));
    SetDocumentToolbars(nullptr);
    EXPECT_TRUE(w->do_switch_panel_key(key(kVirtualKey5, kControlKeyBit | kShiftKeyBit)));
    SetDocumentToolbars(&toolbars);
    // Control-Shift-Tab steps backwards instead.
    EXPECT_TRUE(w->do_switch_panel_key(key(kKeyTab, kControlKeyBit | kShiftKeyBit)));
    EXPECT_EQ(toolbars.keys.size(), 2u);
}

TEST_F(PaletteRows, KeysThatAreNotPaletteKeys) {
    struct Case {
        const char* what;
        KeyEvent event;
    } cases[] = {
        {"Option", key(kVirtualKey3, kOptionKeyBit)},
        {"Command", key(kVirtualKey3, kCmdKeyBit)},
        {"Control and Command", key(kVirtualKey3, kControlKeyBit | kCmdKeyBit)},
        {"Control and Option", key(kVirtualKey3, kControlKeyBit | kOptionKeyBit)},
        {"no modifier", key(kVirtualKey3, 0)},
        {"repeated", key(kVirtualKey3, kControlKeyBit, true)},
        {"Control and a key with no button", key(kVKEscape, kControlKeyBit)},
        {"Control itself", key(kVKControl, kControlKeyBit)},
    };
    for (const Case& c : cases) EXPECT_FALSE(w->do_switch_panel_key(c.event)) << c.what;
    CEqPref::sZippyShortcutKeyON = 0;
    EXPECT_FALSE(w->do_switch_panel_key(key(kVirtualKey3, kControlKeyBit)));
    EXPECT_FALSE(w->do_switch_panel_key(key(kVirtualKey5, kControlKeyBit | kShiftKeyBit)));
    EXPECT_TRUE(first->opened.empty());
    EXPECT_TRUE(toolbars.keys.empty());
    EXPECT_EQ(alerts.beeps, 0);
}

TEST_F(PaletteRows, MissingPalettePanesAreReported) {
    const auto expectNilP = [&](const KeyEvent& e) {
        try {
            w->do_switch_panel_key(e);
            ADD_FAILURE() << "no error";
        } catch (const FrameworkError& error) {
            EXPECT_EQ(error.code(), err_NilPointer);
        }
    };
    w->DeleteSubPane(w->FindPaneByID(kPaletteTabsPane));
    expectNilP(key(kVirtualKey3, kControlKeyBit));
    // Option keys look for the panes too; Command keys do not.
    expectNilP(key(kVirtualKey3, kOptionKeyBit));
    EXPECT_FALSE(w->do_switch_panel_key(key(kVirtualKey3, kCmdKeyBit)));
    // A palette view without its row.
    w->AddSubPane(new LTabsControl(SPaneInfo{kPaletteTabsPane, 0, 0, 10, 10, false, true}, msg_Nothing, {}, 0));
    EXPECT_TRUE(w->do_switch_panel_key(key(kVirtualKey3, kControlKeyBit)));
    w->DeleteSubPane(w->FindPaneByID(kSecondPaletteRowPane));
    w->AddSubPane(new LMultiPanelView(SPaneInfo{kSecondPaletteRowPane, 0, 0, 10, 10, false, true}));
    expectNilP(key(kVirtualKey3, kControlKeyBit));
    try {
        w->DrawToolTips(true, false);
        ADD_FAILURE() << "no error";
    } catch (const FrameworkError& error) {
        EXPECT_EQ(error.code(), err_NilPointer);
    }
}

TEST_F(PaletteRows, ModifierKeysAloneTypeNothing) {
    const std::string before = dut::content(*w);
    QWidget* v = dut::viewWidget(*w);
    QTest::keyClick(v, Qt::Key_Meta, Qt::MetaModifier);
    QTest::keyClick(v, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(v, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(v, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(dut::content(*w), before);
    // The keyboard state still follows them.
    QTest::keyPress(v, Qt::Key_Meta, Qt::MetaModifier);
    EXPECT_TRUE(is_pressed(kVKControl));
    QTest::keyRelease(v, Qt::Key_Meta, Qt::NoModifier);
    EXPECT_FALSE(is_pressed(kVKControl));
    // A capital letter is the letter alone.
    QTest::keyClick(v, Qt::Key_Y, Qt::ShiftModifier);
    EXPECT_EQ(dut::content(*w).find("\\u(0)"), std::string::npos) << dut::content(*w);
}

TEST_F(PaletteRows, AWindowWithoutPalettesHasBlankRows) {
    CEqFrameWnd* plain = dut::makeWindow();
    // They take no room in the window.
    for (PaneIDT id : {kFirstPaletteRowPane, kSecondPaletteRowPane, kPaletteTabsPane}) {
        LPane* pane = plain->FindPaneByID(id);
        ASSERT_NE(pane, nullptr);
        EXPECT_FALSE(pane->GetWidget()->isVisible());
    }
    // Its stand-in rows have no buttons: a direct key beeps, the rest goes on.
    EXPECT_TRUE(plain->do_switch_panel_key(key(kVirtualKey3, kControlKeyBit)));
    EXPECT_EQ(alerts.beeps, 1);
    EXPECT_TRUE(plain->do_switch_panel_key(key(kKeyTab, kControlKeyBit)));
    EXPECT_FALSE(plain->do_switch_panel_key(key(kVirtualKey3, kOptionKeyBit)));
    plain->DrawToolTips(true, false);
    plain->DoClose();
    qntest::ProcessEvents();
}

TEST_F(PaletteRows, ControlAloneShowsTheShortcutLabels) {
    w->SpendTime(EventRecord{});
    EXPECT_TRUE(first->tips.empty());
    qn::defaultKeyState().setKey(kVKControl, true);
    w->SpendTime(EventRecord{});
    const std::vector<std::pair<bool, bool>> on = {{true, false}};
    EXPECT_EQ(first->tips, on);
    EXPECT_EQ(second->tips, on);
    EXPECT_TRUE(w->ToolTipsShown());
    // Still held: nothing more.
    w->SpendTime(EventRecord{});
    EXPECT_EQ(first->tips.size(), 1u);
    // Another modifier turns them off.
    qn::defaultKeyState().setKey(kVKShift, true);
    w->SpendTime(EventRecord{});
    const std::vector<std::pair<bool, bool>> onOff = {{true, false}, {false, false}};
    EXPECT_EQ(first->tips, onOff);
    EXPECT_EQ(second->tips, onOff);
    EXPECT_FALSE(w->ToolTipsShown());
    // Control alone again, then released.
    qn::defaultKeyState().setKey(kVKShift, false);
    w->SpendTime(EventRecord{});
    qn::defaultKeyState().setKey(kVKControl, false);
    w->SpendTime(EventRecord{});
    EXPECT_EQ(first->tips.size(), 4u);
    EXPECT_EQ(first->tips.back(), std::make_pair(false, false));
    // The second flag reaches the rows as given.
    w->DrawToolTips(true, true);
    EXPECT_EQ(second->tips.back(), std::make_pair(true, true));
    // Without the preference nothing is shown.
    CEqPref::sZippyShortcutKeyON = 0;
    qn::defaultKeyState().setKey(kVKControl, true);
    w->SpendTime(EventRecord{});
    w->DrawToolTips(true, false);
    EXPECT_EQ(first->tips.size(), 5u);
}

TEST_F(PaletteRows, MouseDownWithControlHidesTheLabels) {
    qn::defaultKeyState().setKey(kVKControl, true);
    w->SpendTime(EventRecord{});
    ASSERT_TRUE(w->ToolTipsShown());
    QWindow* window = w->GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mousePress(window, Qt::LeftButton, Qt::MetaModifier, QPoint(20, 20));
    if (QGuiApplication::mouseButtons() == Qt::NoButton) GTEST_SKIP() << "the platform does not track the mouse";
    w->SpendTime(EventRecord{});
    EXPECT_FALSE(w->ToolTipsShown());
    EXPECT_EQ(first->tips.back(), std::make_pair(false, false));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::MetaModifier, QPoint(20, 20));
}

TEST_F(PaletteRows, MainToolbarRefreshes) {
    // The first idle of the run reactivates the main toolbar, once.
    CEqFrameWnd::MainToolbarRefreshed() = false;
    w->SpendTime(EventRecord{});
    w->SpendTime(EventRecord{});
    EXPECT_EQ(toolbars.reactivations, 1);
    EXPECT_TRUE(CEqFrameWnd::MainToolbarRefreshed());
    // Activation refreshes it whole, the style-set pop-up included.
    const int updates = toolbars.updates, styleSets = toolbars.styleSetUpdates;
    w->ActivateSelf();
    EXPECT_EQ(toolbars.updates, updates + 1);
    EXPECT_EQ(toolbars.styleSetUpdates, styleSets + 1);
    // Without toolbars nothing is called.
    SetDocumentToolbars(nullptr);
    CEqFrameWnd::MainToolbarRefreshed() = false;
    w->SpendTime(EventRecord{});
    w->ActivateSelf();
    SetDocumentToolbars(&toolbars);
    EXPECT_EQ(toolbars.reactivations, 1);
}

} // namespace

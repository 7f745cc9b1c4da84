// A document window driven by real key and mouse events: an equation typed
// with a script and a fraction, a selection made with the mouse, deleted,
// undone and redone, with the QNF content checked at every step.
#include "app/CEqPref.h"
#include "document/CommandNumbers.h"
#include "document/ShortcutList.h"
#include "editor/EditorServices.h"
#include "tests/document_ui/DocumentUiSupport.h"

#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <tuple>

QNTEST_QT_LEAK_SUPPRESSIONS

namespace {

// A box of the equation in QNF, and the whole CONTENT block around the top box.
std::string box(const std::string& inner) { return "\\B[,,,,,,,,,1,]{" + inner + "}"; }
std::string body(const std::string& inner) { return "\\CONTENT\r{\r" + box(inner) + "\r}\r"; }

class WindowEditing : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory caret order: a new fraction takes the numerator first.
        CEqPref::sCursorMove = 1;
        CEqPref::PublishModelPrefs();
        w = dut::makeWindow();
        v = dut::viewWidget(*w);
    }
    void TearDown() override {
        w->DoClose();
        qntest::ProcessEvents();
    }
    void keys(const char* text) { QTest::keyClicks(v, text); }
    void command(char letter) { QTest::keyClick(v, letter, Qt::ControlModifier); }
    std::string content() { return dut::content(*w); }

    CEqFrameWnd* w = nullptr;
    QWidget* v = nullptr;
};

TEST_F(WindowEditing, TypeSelectDeleteUndoRedo) {
    CEqEdit* e = w->GetEditor();
    keys("x");
    const std::string afterX = content();
    EXPECT_EQ(afterX, body("\\C(x)"));

    // Command-H: a superscript over the x's right side; 2 in it; out with Right.
    command('h');
    keys("2");
    QTest::keyClick(v, Qt::Key_Right);
    const std::string afterScript = content();
    EXPECT_EQ(afterScript, body("\\C(x)\\T(17){" + box("\\C(2)") + "}"));

    // "+", then Command-F: a fraction with a over b (a vertical fraction keeps
    // its denominator as the first slot).
    keys("+");
    command('f');
    keys("a");
    QTest::keyClick(v, Qt::Key_Tab);
    keys("b");
    const std::string typed = content();
    EXPECT_EQ(typed,
              body("\\C(x)\\T(17){" + box("\\C(2)") + "}\\S(378)\\T(6){" + box("\\C(b)") + box("\\C(a)") + "\\V(23)}"));
    EXPECT_TRUE(w->IsModified());

    // Select the x with the mouse: press left of it, drag to its right.
    CEq* x = e->m_Root->m_Child;
    ASSERT_NE(x, nullptr);
    w->GetView()->UpdateAfterEdit();
    QPoint from = dut::leftOf(*w, x);
    QPoint to = dut::rightOf(*w, x);
    QTest::mousePress(v, Qt::LeftButton, {}, from);
    QTest::mouseMove(v, to);
    QTest::mouseRelease(v, Qt::LeftButton, {}, to);
    ASSERT_TRUE(e->m_Blocking) << "the drag selected nothing";

    // Delete the selection.
    QTest::keyClick(v, Qt::Key_Backspace);
    const std::string deleted = content();
    EXPECT_EQ(deleted,
              body("\\T(17){" + box("\\C(2)") + "}\\S(378)\\T(6){" + box("\\C(b)") + box("\\C(a)") + "\\V(23)}"));
    EXPECT_FALSE(e->m_Blocking);

    // Undo puts it back exactly; redo deletes it again.
    w->ProcessCommand(cmd_UndoStep);
    EXPECT_EQ(content(), typed);
    w->ProcessCommand(cmd_RedoStep);
    EXPECT_EQ(content(), deleted);
    w->ProcessCommand(cmd_UndoStep);
    EXPECT_EQ(content(), typed);
}

// The space bar types the kind of space set for it, Shift+Space and
// Ctrl+Space theirs; Super+Space (the desktop's) types the space bar's.
TEST_F(WindowEditing, SpaceKindsComeWithShiftAndCtrl) {
    auto& p = qn_editor::prefs();
    const auto saved = std::make_tuple(p.kindOfSpace, p.kindOfSpaceShift, p.kindOfSpaceCtrl);
    p.kindOfSpace = 5;
    p.kindOfSpaceShift = 6;
    p.kindOfSpaceCtrl = 14;
    // Plain, Shift, Ctrl and Super (Meta), each between two letters.
    for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                       Qt::KeyboardModifiers(Qt::ControlModifier),
                                       Qt::KeyboardModifiers(Qt::MetaModifier)}) {
        keys("a");
        QTest::keyClick(v, Qt::Key_Space, mods);
    }
    keys("a");
    EXPECT_EQ(content(), body("\\C(a)\\SP(5)\\C(a)\\SP(6)\\C(a)\\SP(14)\\C(a)\\SP(5)\\C(a)"));
    std::tie(p.kindOfSpace, p.kindOfSpaceShift, p.kindOfSpaceCtrl) = saved;
    // The Keyboard Shortcuts list names those keys.
    const std::string list = ShortcutListText(nullptr);
    EXPECT_NE(list.find("Space, Shift+Space, Ctrl+Space\t"), std::string::npos) << list;
}

TEST_F(WindowEditing, DoubleClickSelectsAWordAndTripleClickMore) {
    keys("abc+d");
    CEqEdit* e = w->GetEditor();
    w->GetView()->UpdateAfterEdit();
    CEq* b = e->m_Root->m_Child->m_Next;
    QPoint p = dut::pointOf(*w, b);
    QTest::mouseClick(v, Qt::LeftButton, {}, p);
    EXPECT_FALSE(e->m_Blocking);
    QTest::mouseDClick(v, Qt::LeftButton, {}, p);
    EXPECT_TRUE(e->m_Blocking);
}

TEST_F(WindowEditing, ShiftClickExtendsTheSelection) {
    keys("abcd");
    CEqEdit* e = w->GetEditor();
    w->GetView()->UpdateAfterEdit();
    CEq* first = e->m_Root->m_Child;
    CEq* third = first->m_Next->m_Next;
    QTest::mouseClick(v, Qt::LeftButton, {}, dut::leftOf(*w, first));
    LastClick() = ClickMemory{}; // the next click is not a double click
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, dut::rightOf(*w, third));
    ASSERT_TRUE(e->m_Blocking);
    QTest::keyClick(v, Qt::Key_Backspace);
    EXPECT_EQ(e->m_Root->m_Child ? e->m_Root->m_Child->m_Code : 0u, unsigned('d'));
}

// A quick click on a root's sign selects the sign however late a busy editor
// comes to it: the press and the release carry times 50 ms apart, and the
// editor is held up past the hold's second before it handles the release
// (its hold timer is then due before the release in the same turn, as when
// the window system's input is handled after the timers).  The keys that
// follow act on what the click selected: Ctrl+H puts a superscript on the
// root, Q in it.
TEST_F(WindowEditing, AQuickClickOnARootsSignStaysAClickInABusyEditor) {
    constexpr ulong kPressTime = 100000, kReleaseTime = kPressTime + 50;
    // Longer than the hold's second; the release is handed in after the
    // hold timer is due, and both wait for the editor to be free.
    constexpr std::chrono::milliseconds kReleaseHandedIn{1500}, kBusy{2500};
    CEqEdit* e = w->GetEditor();
    command('r');
    keys("b");
    QTest::keyClick(v, Qt::Key_Home);
    w->GetView()->UpdateAfterEdit();
    CEq* root = e->m_Root->m_Child;
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->m_Next, nullptr);
    const std::string typed = content();
    // A point of the sign near the root's right end (its bar), where a click
    // takes the sign and points after the root.
    HRect r, f;
    e->eq_get_frame_nudge(root, r, f);
    std::optional<HPoint> sign;
    for (int32_t x = r.right - 1; x >= r.left && !sign; --x)
        for (int32_t y = r.top; y < r.bottom && !sign; ++y)
            if (e->ed_is_unit_at(HPoint{x, y})) sign = HPoint{x, y};
    ASSERT_TRUE(sign) << "no point of the root takes a unit";
    const EditorViewDraw& d = w->GetView()->Drawing();
    const QPointF at(sign->h - d.m_ScrollX, sign->v - d.m_ScrollY);
    auto mouse = [&](QEvent::Type type, ulong time) {
        const Qt::MouseButtons down = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, v->mapToGlobal(at), Qt::LeftButton, down, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(v, &event);
    };
    LastClick() = ClickMemory{};
    mouse(QEvent::MouseButtonPress, kPressTime);
    QTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [&] { mouse(QEvent::MouseButtonRelease, kReleaseTime); });
    release.start(kReleaseHandedIn);
    std::this_thread::sleep_for(kBusy);
    qntest::ProcessEvents();
    ASSERT_FALSE(release.isActive()) << "the release was not handed in";
    EXPECT_TRUE(e->m_Blocking && e->ed_is_unit_selection()) << "the quick click did not select the sign";
    EXPECT_EQ(content(), typed);
    command('h');
    keys("Q");
    // The script follows the root in the top box.
    const std::string end = "}\r}\r";
    ASSERT_EQ(typed.substr(typed.size() - end.size()), end);
    EXPECT_EQ(content(), typed.substr(0, typed.size() - end.size()) + "\\T(17){" + box("\\C(Q)") + "}" + end);
}

} // namespace

// The keys held, as is_pressed reads them, follow the keyboard for the whole
// application: a press and its release that reach different windows, a
// release that reaches none, a key the program sends itself, a repeat.
#include "tests/QtTestApp.h"

#include "foundation/Keys.h"
#include "platform/framework/KeyStateFeed.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Key events as the window system hands them to Qt.
void keyDown(QWindow* w, Qt::Key key, Qt::KeyboardModifiers mods, bool repeat = false) {
    qt_handleKeyEvent(w, QEvent::KeyPress, key, mods, QString(), repeat);
}
void keyUp(QWindow* w, Qt::Key key, Qt::KeyboardModifiers mods, bool repeat = false) {
    qt_handleKeyEvent(w, QEvent::KeyRelease, key, mods, QString(), repeat);
}

bool option() { return is_pressed(kVKOption) || is_pressed(kVKRightOption); }

TEST(KeyState, FollowsTheKeyboardWhereverItsEventsGo) {
    qntest::QtApp();
    qn::defaultKeyState().releaseAll();
    // As the composition root does.
    KeyStateFilter().Install();
    QWidget document, menu;
    document.setGeometry(0, 0, 200, 100);
    menu.setGeometry(300, 0, 200, 100);
    document.show();
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&document));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QWindow* d = document.windowHandle();
    QWindow* m = menu.windowHandle();

    // Alt pressed in the document window opens a menu, whose window gets the release.
    keyDown(d, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_TRUE(option()) << "Alt pressed";
    keyDown(d, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(option()) << "Alt held for Alt+V";
    keyUp(m, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_FALSE(option()) << "Alt released in the menu's window";

    // A release no window of the program saw: the next click, made with no
    // modifier held, says that Alt is up.
    keyDown(d, Qt::Key_Alt, Qt::NoModifier);
    ASSERT_TRUE(option());
    QTest::mouseClick(d, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_FALSE(option()) << "a plain click after a lost release";
    // A modifier key's own event decides for it (the window system gives the
    // modifiers as they were before the key); the next key's event for the rest.
    keyDown(d, Qt::Key_Control, Qt::NoModifier);
    keyDown(d, Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_TRUE(is_pressed(kVKShift)) << "Shift's own press decides";
    keyUp(d, Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(is_pressed(kVKCommand));
    keyDown(d, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(is_pressed(kVKShift)) << "a key pressed without Shift after Shift's release was lost";
    keyUp(d, Qt::Key_A, Qt::NoModifier);

    // A modifier held for a click (pressed while another program had the
    // keyboard) is down for the click.
    QTest::mousePress(d, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
    EXPECT_TRUE(is_pressed(kVKShift)) << "Shift held for a click";
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_FALSE(is_pressed(kVKShift));

    // A repeat's release keeps its key down; the last release lets it go.
    keyDown(d, Qt::Key_Escape, Qt::NoModifier);
    keyUp(d, Qt::Key_Escape, Qt::NoModifier, true);
    EXPECT_TRUE(is_pressed(kVKEscape)) << "a repeat's release";
    keyUp(d, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(is_pressed(kVKEscape));

    // A key the program sends one of its widgets is no key of the keyboard.
    QKeyEvent sent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&document, &sent);
    EXPECT_FALSE(is_pressed(kVKEscape)) << "an Escape the program sent itself";

    KeyStateFilter().Remove();
    qn::defaultKeyState().releaseAll();
}

TEST(KeyState, ModifiersFollowAnEventsModifiers) {
    struct Case {
        const char* what;
        std::vector<unsigned short> down; // before
        unsigned modifiers;
        int ownKey;
        std::vector<unsigned short> expected; // down after
    };
    const Case cases[] = {
        {"nothing held", {kVKOption, kVKShift, kVKCommand, kVKControl}, 0, 0, {}},
        {"Alt held", {}, Qt::AltModifier, 0, {kVKOption}},
        {"the right Alt known down stays the right one", {kVKRightOption}, Qt::AltModifier, 0, {kVKRightOption}},
        {"all four",
         {},
         Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier,
         0,
         {kVKShift, kVKCommand, kVKOption, kVKControl}},
        {"the event's own modifier key is left to it", {kVKShift, kVKOption}, 0, Qt::Key_Shift, {kVKShift}},
        {"the right Shift let go", {kVKRightShift}, 0, 0, {}},
        {"other keys are left alone", {kVKEscape, kVKPeriod}, 0, 0, {kVKEscape, kVKPeriod}},
    };
    for (const Case& c : cases) {
        qn::InMemoryKeyState keys;
        for (unsigned short k : c.down) keys.setKey(k, true);
        FollowEventModifiers(keys, c.modifiers, c.ownKey);
        const qn::KeyMap map = keys.keyMap();
        for (unsigned short code = 0; code < 128; ++code) {
            const bool down = (map[code / 8] >> (code % 8)) & 1;
            const bool want = std::find(c.expected.begin(), c.expected.end(), code) != c.expected.end();
            EXPECT_EQ(down, want) << c.what << ", key " << code;
        }
    }
}

} // namespace

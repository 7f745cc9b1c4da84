// Held keys: which presses are repeats, and a held key of a command that
// does not repeat running that command once, while Undo repeats and a
// letter reaches the window at every repeat, with the window system's
// events on the offscreen platform.
#include "tests/QtTestApp.h"

#include "platform/framework/KeyRepeat.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LMenuBar.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(KeyRepeatTracker, TellsRepeatsFromNewPresses) {
    enum Op { Press, Release, Clear };
    struct Step {
        Op op;
        std::uint32_t time;
        bool marked; // the toolkit's answer
        bool repeat; // a press: the expected answer
    };
    struct Case {
        const char* what;
        bool native;
        std::vector<Step> steps;
    };
    const std::uint32_t limit = KeyRepeatTracker::kHeldLimit;
    const Case cases[] = {
        {"held without releases", false,
         {{Press, 100, false, false}, {Press, 700, false, true}, {Press, 740, false, true},
          {Release, 760, false, false}, {Press, 900, false, false}}},
        {"the toolkit's mark", false, {{Press, 100, true, true}}},
        {"a window system's key pressed again without its release seen", true,
         {{Press, 100, false, false}, {Press, 700, false, false}, {Press, 740, true, true}}},
        {"a release and a press at one time", true,
         {{Press, 100, false, false}, {Release, 600, false, false}, {Press, 600, false, true},
          {Release, 640, false, false}, {Press, 641, false, false}}},
        {"one time for keys without the window system's numbers", false,
         {{Press, 100, false, false}, {Release, 600, false, false}, {Press, 600, false, false}}},
        {"a release marked as a repeat keeps the key down", true,
         {{Press, 100, false, false}, {Release, 500, true, false}, {Press, 500, false, true}}},
        {"a release never seen", false,
         {{Press, 100, false, false}, {Press, 100 + limit, false, true}, {Press, 101 + 2 * limit, false, false}}},
        {"the clock going round", false, {{Press, 0xFFFFFF00u, false, false}, {Press, 0x40, false, true}}},
        {"keys up when the keyboard was lost", false, {{Press, 100, false, false}, {Clear, 0, false, false},
                                                      {Press, 200, false, false}}},
    };
    for (const Case& c : cases) {
        KeyRepeatTracker t;
        const KeyRepeatTracker::Key key{38, c.native};
        int n = 0;
        for (const Step& s : c.steps) {
            ++n;
            if (s.op == Press)
                EXPECT_EQ(t.Press(key, s.time, s.marked), s.repeat) << c.what << ", step " << n;
            else if (s.op == Release)
                t.Release(key, s.time, s.marked);
            else
                t.Clear();
        }
        // Another key is not held by this one.
        EXPECT_FALSE(t.Press(KeyRepeatTracker::Key{39, c.native}, 100, false)) << c.what;
    }
}

// An application with New (does not repeat) and Undo (repeats).
class RepeatApp : public LApplication {
public:
    RepeatApp() { SetRepeatingCommands({cmd_Undo}); }
    void MakeNewDocument() override { ++news; }
    bool ObeyCommand(CommandT c, void* p) override {
        if (c == cmd_Undo) {
            ++undos;
            return true;
        }
        return LApplication::ObeyCommand(c, p);
    }
    void FindCommandStatus(CommandT c, bool& en, bool& um, std::uint16_t& mark, unsigned char* name) override {
        if (c == cmd_Undo) {
            en = true;
            return;
        }
        LApplication::FindCommandStatus(c, en, um, mark, name);
    }
    int news = 0, undos = 0;
};

// The focus widget: counts the letters that reach it.
class Letters : public QWidget {
public:
    Letters() { setFocusPolicy(Qt::StrongFocus); }
    int count = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_A) ++count;
    }
};

// Key events as the window system hands them to Qt (each with its time).
void press(QWindow* w, Qt::Key key, Qt::KeyboardModifiers mods, bool marked = false) {
    qt_handleKeyEvent(w, QEvent::KeyPress, key, mods, QString(), marked);
}
void release(QWindow* w, Qt::Key key, Qt::KeyboardModifiers mods) {
    qt_handleKeyEvent(w, QEvent::KeyRelease, key, mods, QString());
}

TEST(KeyRepeatGuard, AHeldKeyRepeatsOnlyTheRepeatingCommands) {
    qntest::QtApp();
    RepeatApp app;
    // As the composition root does.
    MenuShortcutStatusFilter().Install();
    KeyRepeatGuardFilter().Install();
    LMenuBar bar(128, "menu 129 \"File\"\n  item \"New\" 2 Cmd-N\nmenu 130 \"Edit\"\n  item \"Undo\" 11 Cmd-Z\n");
    bar.FetchMenu(129)->SetItemAutoRepeat(1, false);
    QMainWindow window;
    bar.InstallInto(&window);
    auto* letters = new Letters;
    window.setCentralWidget(letters);
    window.show();
    window.activateWindow();
    letters->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWindow* w = window.windowHandle();

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    press(w, Qt::Key_Control, Qt::NoModifier);
    // Ctrl+N held: presses without releases, one of them marked by Qt.
    press(w, Qt::Key_N, ctrl);
    press(w, Qt::Key_N, ctrl);
    press(w, Qt::Key_N, ctrl, true);
    press(w, Qt::Key_N, ctrl);
    release(w, Qt::Key_N, ctrl);
    EXPECT_EQ(app.news, 1) << "a held New key makes one document";
    press(w, Qt::Key_N, ctrl);
    release(w, Qt::Key_N, ctrl);
    EXPECT_EQ(app.news, 2) << "pressed again, it makes another";
    // Ctrl+Z held: every repeat undoes.
    press(w, Qt::Key_Z, ctrl);
    press(w, Qt::Key_Z, ctrl);
    press(w, Qt::Key_Z, ctrl, true);
    release(w, Qt::Key_Z, ctrl);
    EXPECT_EQ(app.undos, 3) << "a held Undo key repeats";
    release(w, Qt::Key_Control, ctrl);
    // A held letter reaches the window at every repeat.
    press(w, Qt::Key_A, Qt::NoModifier);
    press(w, Qt::Key_A, Qt::NoModifier);
    press(w, Qt::Key_A, Qt::NoModifier, true);
    release(w, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(letters->count, 3) << "a held letter repeats";
}

} // namespace

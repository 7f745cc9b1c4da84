#include "platform/framework/KeyRepeat.h"

#include "platform/framework/AppEventFilter.h"
#include "platform/framework/Events.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LMenuBar.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

bool KeyRepeatTracker::Press(Key key, std::uint32_t time, bool markedRepeat) {
    State& s = mKeys[key];
    const bool held = !key.native && s.down && time - s.lastPress <= kHeldLimit;
    const bool pairedWithRelease = key.native && s.released && s.lastRelease == time;
    s.down = true;
    s.released = false;
    s.lastPress = time;
    return markedRepeat || held || pairedWithRelease;
}

void KeyRepeatTracker::Release(Key key, std::uint32_t time, bool markedRepeat) {
    State& s = mKeys[key];
    if (!markedRepeat) s.down = false;
    s.released = true;
    s.lastRelease = time;
}

namespace {

// Sees each key event Qt takes from the window system where it first
// arrives, at the window: the shortcut override that comes before a press
// is matched against the menu's keys, then the press itself unless a
// shortcut took it, and the release.  An override and the press right
// after it, of the same key, are one press of the key.
class KeyRepeatGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::ApplicationDeactivate) mTracker.Clear();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease) ||
            !watched->isWindowType())
            return QObject::eventFilter(watched, event);
        auto& e = *static_cast<QKeyEvent*>(event);
        if (e.key() >= Qt::Key_Shift && e.key() <= Qt::Key_ScrollLock) return false;
        const KeyRepeatTracker::Key key = keyOf(e);
        const bool overridden = std::exchange(mOverride, false) && key == mOverrideKey;
        if (type == QEvent::KeyRelease) {
            mTracker.Release(key, std::uint32_t(e.timestamp()), e.isAutoRepeat());
            return false;
        }
        if (type == QEvent::ShortcutOverride) {
            mOverride = true;
            mOverrideKey = key;
        }
        if (!overridden || type == QEvent::ShortcutOverride)
            mDrop = mTracker.Press(key, std::uint32_t(e.timestamp()), e.isAutoRepeat()) && nonRepeatingCommand(e);
        // A dropped override is accepted: the key is then not matched against
        // the shortcuts, and its press, which comes next, is dropped in turn.
        if (mDrop) e.accept();
        return mDrop;
    }

private:
    static KeyRepeatTracker::Key keyOf(const QKeyEvent& e) {
        if (e.nativeScanCode() != 0) return {e.nativeScanCode(), true};
        return {std::uint32_t(e.key()), false};
    }
    // Whether the key stands for a menu command that does not repeat.
    static bool nonRepeatingCommand(const QKeyEvent& e) {
        LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
        if (!bar) return false;
        KeyEvent k;
        k.keyCode = VirtualKeyForQtKey(e.key());
        k.modifiers = ModifiersFromQt(unsigned(e.modifiers()));
        const CommandT command = bar->FindKeyCommand(k);
        if (command == 0) return false;
        LApplication* app = LApplication::GetApplication();
        if (!app) return true;
        const auto& repeating = app->GetRepeatingCommands();
        return std::find(repeating.begin(), repeating.end(), command) == repeating.end();
    }

    KeyRepeatTracker mTracker;
    bool mOverride = false; // the last key event was the override of mOverrideKey
    KeyRepeatTracker::Key mOverrideKey;
    bool mDrop = false; // the answer for the last press
};

} // namespace

AppEventFilter& KeyRepeatGuardFilter() {
    static AppEventFilter f([](QObject* app) { return new KeyRepeatGuard(app); });
    return f;
}

#include "platform/framework/KeyStateFeed.h"

#include "platform/framework/Events.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QKeyEvent>

namespace {

// The virtual key codes of each modifier (left and right keys).
struct ModifierKeys {
    Qt::KeyboardModifier modifier;
    int qtKey;
    unsigned short left, right;
};

constexpr ModifierKeys kModifierKeys[] = {
    {Qt::ShiftModifier, Qt::Key_Shift, kVKShift, kVKRightShift},
    {Qt::ControlModifier, Qt::Key_Control, kVKCommand, kVKCommand},
    {Qt::AltModifier, Qt::Key_Alt, kVKOption, kVKRightOption},
    {Qt::MetaModifier, Qt::Key_Meta, kVKControl, kVKRightControl},
};

bool isInputEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

class KeyStateFeed : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        qn::InMemoryKeyState& keys = qn::defaultKeyState();
        const QEvent::Type type = event->type();
        if (type == QEvent::ApplicationDeactivate) keys.releaseAll();
        // Only what the window system delivers: an event the program makes
        // and sends itself (a key handed to the menu bar) is no key of the
        // keyboard.
        if (!isInputEvent(type) || !event->spontaneous()) return QObject::eventFilter(watched, event);
        int ownKey = 0;
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const auto& k = *static_cast<QKeyEvent*>(event);
            ownKey = k.key();
            const std::uint16_t code = VirtualKeyForQtKey(ownKey);
            // A repeat's release is followed by the repeat's press: the key stays down.
            if (code < 128 && !(type == QEvent::KeyRelease && k.isAutoRepeat()))
                keys.setKey(code, type == QEvent::KeyPress);
        }
        FollowEventModifiers(keys, unsigned(static_cast<QInputEvent*>(event)->modifiers()), ownKey);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void FollowEventModifiers(qn::InMemoryKeyState& keys, unsigned qtModifiers, int ownKey) {
    const qn::KeyMap map = keys.keyMap();
    auto isDown = [&map](unsigned short code) { return ((map[code / 8] >> (code % 8)) & 1) != 0; };
    for (const ModifierKeys& m : kModifierKeys) {
        if (m.qtKey == ownKey) continue;
        const bool down = (qtModifiers & unsigned(m.modifier)) != 0;
        // A held modifier is the left key unless the right one is known down.
        const bool rightDown = m.right != m.left && isDown(m.right);
        if (!down) {
            keys.setKey(m.left, false);
            keys.setKey(m.right, false);
        } else if (!rightDown) {
            keys.setKey(m.left, true);
        }
    }
}

AppEventFilter& KeyStateFilter() {
    static AppEventFilter f([](QObject* app) { return new KeyStateFeed(app); });
    return f;
}

bool ShiftHeldOnKeyboard() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

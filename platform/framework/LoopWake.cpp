/*
 * Watches events on their way through Qt and reports those that count as the user's doing to
 * LApplication::UserActed, holding none of them back.
 */
#include "platform/framework/LoopWake.h"

#include "platform/framework/LApplication.h"

#include <QEvent>

namespace {

// Timer and paint events fall to the default: the program's own ticking would otherwise pass for
// the user's work.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationStateChange:
    case QEvent::Clipboard: return true;
    default: return false;
    }
}

class LoopWake final : public QObject {
public:
    explicit LoopWake(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (isInput(e->type())) LApplication::UserActed();
        // False lets the event go on to its receiver; true would swallow it.
        return false;
    }
};

} // namespace

AppEventFilter& LoopWakeFilter() {
    static AppEventFilter f([](QObject* app) { return new LoopWake(app); });
    return f;
}

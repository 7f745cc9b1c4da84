#include "platform/framework/UInputHold.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// One pass of the event loop holds at most one pass of the user's input; the
// bound only guards against a loop that never answers.
constexpr std::size_t kMaxHeldEvents = 4096;

bool isUserInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

UInputHold::UInputHold(std::function<bool()> pending) : mPending(std::move(pending)) {}

UInputHold::~UInputHold() { SetActive(false); }

void UInputHold::SetActive(bool active) {
    if (active == mActive) return;
    mActive = active;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (active)
            app->installEventFilter(this);
        else
            app->removeEventFilter(this);
    }
}

bool UInputHold::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches a window first and its widgets from there: only the
    // window's copy is held, so a held event is given back whole.
    if (mReplaying || !watched->isWindowType() || !isUserInput(event->type())) return false;
    if (!mPending() || mHeld.size() >= kMaxHeldEvents) return false;
    mHeld.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

void UInputHold::Replay() {
    while (!mHeld.empty() && !mPending()) {
        Held h = std::move(mHeld.front());
        mHeld.pop_front();
        if (!h.receiver) continue; // its window is gone
        mReplaying = true;
        QCoreApplication::sendEvent(h.receiver, h.event.get());
        mReplaying = false;
    }
}

#pragma once
// Holds the user's input that arrives after a dialog control's message in the
// same pass of the event loop, until the dialog loop has answered the message.
//
// The toolkit hands every queued mouse and key event over in one pass, so on a
// busy machine a click on a check box and the next click on the field it
// enables can arrive together: without a hold the second click would meet the
// field still disabled, before the dialog's code had answered the first.
// Held events are given back, in order, once the loop has answered (Replay).
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QEvent;

class UInputHold : public QObject {
public:
    // `pending` says whether a message waits for the dialog loop: input is held
    // only while one does, and only while the hold is active.
    explicit UInputHold(std::function<bool()> pending);
    ~UInputHold() override;
    UInputHold(const UInputHold&) = delete;
    UInputHold& operator=(const UInputHold&) = delete;

    // Watches the application's input (while a dialog loop waits).
    void SetActive(bool active);
    // Gives back the held events in order, until one of them causes a message
    // again (the rest stay held for the next answer).
    void Replay();
    std::size_t HeldCount() const { return mHeld.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::function<bool()> mPending;
    std::deque<Held> mHeld;
    bool mActive = false;
    bool mReplaying = false;
};

#pragma once
// A modal dialog: a window that listens to all its controls and keeps the
// messages they send for the dialog loop (StDialogHandler).  Return presses
// the default button, Escape and the close box the cancel button.
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LWindow.h"

#include <deque>

class QEventLoop;

class LDialogBox : public LWindow, public LListener {
public:
    LDialogBox(const SWindowInfo& info, LCommander* super);

    void SetDefaultButton(PaneIDT id) { mDefaultID = id; }
    void SetCancelButton(PaneIDT id) { mCancelID = id; }
    PaneIDT GetDefaultButton() const { return mDefaultID; }
    PaneIDT GetCancelButton() const { return mCancelID; }

    void ListenToMessage(MessageT message, void* ioParam) override;
    bool ObeyCommand(CommandT command, void* ioParam) override;
    bool HandleKeyPress(const KeyEvent& key) override;

    // Messages received and not yet taken by the dialog loop.
    void PostMessage(MessageT message);
    bool HasMessage() const { return !mMessages.empty(); }
    MessageT TakeMessage();

    // Makes the dialog listen to every control of its tree (the layout
    // builder calls it once the dialog is built).
    void ListenToAllControls();

    // The dialog loop waiting for a message (it ends when one arrives).
    void SetWaitingLoop(QEventLoop* loop) { mLoop = loop; }

private:
    QEventLoop* mLoop = nullptr;
    PaneIDT mDefaultID = 0;
    PaneIDT mCancelID = 0;
    std::deque<MessageT> mMessages;
};

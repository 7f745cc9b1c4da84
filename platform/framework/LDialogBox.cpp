/*
 * Turns control messages, keys and the close command into a first-in, first-out queue for the
 * dialog loop. Keys and the close command click a button where there is one, so its broadcast
 * takes the same path as a mouse click.
 */
#include "platform/framework/LDialogBox.h"

#include "platform/framework/LControl.h"

#include <QEventLoop>

LDialogBox::LDialogBox(const SWindowInfo& info, LCommander* super) : LWindow(info, super) {}

void LDialogBox::ListenToMessage(MessageT message, void*) { PostMessage(message); }

bool LDialogBox::ObeyCommand(CommandT command, void* ioParam) {
    if (command == cmd_Close) {
        // The close box stands for the cancel button (or Cancel itself when there is none).
        if (auto* c = dynamic_cast<LControl*>(mCancelID ? FindPaneByID(mCancelID) : nullptr))
            c->SimulateHotSpotClick();
        else
            PostMessage(msg_Cancel);
        // Taken here even though the window is still open; closing it is left to whoever takes the
        // message.
        return true;
    }
    return LWindow::ObeyCommand(command, ioParam);
}

bool LDialogBox::HandleKeyPress(const KeyEvent& key) {
    PaneIDT id = 0;
    if (key.keyCode == 36 || key.keyCode == 76)
        id = mDefaultID;
    else if (key.keyCode == 53 || (key.character == '.' && (key.modifiers & kCmdKeyBit)))
        id = mCancelID;
    // With no such button, or a disabled one, the key goes on to the window.
    if (id)
        if (auto* c = dynamic_cast<LControl*>(FindPaneByID(id)); c && c->IsEnabled()) {
            c->SimulateHotSpotClick();
            return true;
        }
    return LWindow::HandleKeyPress(key);
}

void LDialogBox::PostMessage(MessageT message) {
    // Queued before the loop is told to quit, so the waiting code finds the message when it wakes.
    mMessages.push_back(message);
    if (mLoop) mLoop->quit();
}

MessageT LDialogBox::TakeMessage() {
    if (mMessages.empty()) return msg_Nothing;
    MessageT m = mMessages.front();
    mMessages.pop_front();
    return m;
}

namespace {
void listenTree(LView* view, LDialogBox* dialog) {
    for (LPane* p : view->GetSubPanes()) {
        if (auto* c = dynamic_cast<LControl*>(p)) c->AddListener(dialog);
        if (auto* v = dynamic_cast<LView*>(p)) listenTree(v, dialog);
    }
}
} // namespace

// Covers the controls present now, at every depth. Calling it again is harmless, as AddListener
// ignores a listener it already has.
void LDialogBox::ListenToAllControls() { listenTree(this, this); }

#pragma once
// The modal dialog loop.  Builds a dialog from its layout, shows it
// application-modal and hands out the messages of its controls one at a
// time:
//
//   StDialogHandler handler(1901, theApp);
//   for (;;) { MessageT m = handler.DoDialog(); if (m == msg_OK || m == msg_Cancel) break; ... }
//
// With a scripted answer service installed nothing is shown: each DoDialog
// takes the script's next step.  The dialog is deleted with the handler.
#include "platform/framework/LDialogBox.h"

#include <memory>

class UInputHold;

class StDialogHandler {
public:
    StDialogHandler(ResIDT layoutID, LCommander* super);
    // Takes over a dialog built elsewhere.
    explicit StDialogHandler(LDialogBox* dialog);
    ~StDialogHandler();
    StDialogHandler(const StDialogHandler&) = delete;
    StDialogHandler& operator=(const StDialogHandler&) = delete;

    LDialogBox* GetDialog() const { return mDialog; }
    // Runs the loop until a control sends a message; returns it.
    MessageT DoDialog();

private:
    LDialogBox* mDialog;
    LCommander* mOldTarget;
    // Input that came in behind a message, given back once it is answered.
    std::unique_ptr<UInputHold> mHold;
};

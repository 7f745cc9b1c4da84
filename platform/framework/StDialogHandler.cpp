#include "platform/framework/StDialogHandler.h"

#include "platform/framework/LApplication.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/UAnswerService.h"
#include "platform/framework/UInputHold.h"
#include "platform/framework/UReanimator.h"

#include <QEventLoop>
#include <QWidget>

namespace {

LDialogBox* buildDialog(ResIDT id, LCommander* super) {
    LWindow* w = UReanimator::BuildWindow(id, super);
    auto* d = dynamic_cast<LDialogBox*>(w);
    if (!d) {
        delete w;
        throw FrameworkError(err_NilPointer, "layout " + std::to_string(id) + " gives no dialog");
    }
    return d;
}

} // namespace

StDialogHandler::StDialogHandler(ResIDT layoutID, LCommander* super) : StDialogHandler(buildDialog(layoutID, super)) {}

StDialogHandler::StDialogHandler(LDialogBox* dialog)
    : mDialog(dialog), mOldTarget(LCommander::GetTarget()),
      mHold(std::make_unique<UInputHold>([dialog] { return dialog->HasMessage(); })) {}

StDialogHandler::~StDialogHandler() {
    mHold.reset();
    delete mDialog;
    // The target goes back to where it was, if it still exists on the window list.
    LCommander* back = nullptr;
    for (LWindow* w : LWindow::WindowOrder())
        if (w == mOldTarget) back = w;
    if (!back)
        if (LWindow* front = LWindow::FrontWindow()) back = front;
    LCommander::SwitchTarget(back ? back : LCommander::GetTopCommander());
    LMenuBar::SetUpdateCommandStatus();
}

MessageT StDialogHandler::DoDialog() {
    if (AnswerService* s = GetAnswerService()) {
        // Messages the script's own control changes caused come first.
        if (mDialog->HasMessage()) return mDialog->TakeMessage();
        MessageT m = s->AnswerDialog(*mDialog);
        if (!mDialog->HasMessage()) return m;
        mDialog->PostMessage(m);
        return mDialog->TakeMessage();
    }
    // A termination cancels every dialog, also one asked for meanwhile.
    if (LApplication* app = LApplication::GetApplication(); app && app->IsTerminating()) return msg_Cancel;
    if (!mDialog->IsVisible()) {
        if (QWidget* w = mDialog->GetWidget()) w->setWindowModality(Qt::ApplicationModal);
        mDialog->Show();
    }
    // The input held behind the last message meets the dialog as its answer left it.
    // The hold watches only while this loop waits, so a dialog opened in answer to a
    // message gets its own input.
    mHold->SetActive(true);
    mHold->Replay();
    if (!mDialog->HasMessage()) {
        QEventLoop loop;
        mDialog->SetWaitingLoop(&loop);
        loop.exec();
        mDialog->SetWaitingLoop(nullptr);
    }
    mHold->SetActive(false);
    if (LApplication* app = LApplication::GetApplication(); app && app->IsTerminating()) return msg_Cancel;
    return mDialog->TakeMessage();
}

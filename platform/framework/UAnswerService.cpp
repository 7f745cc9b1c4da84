/*
 * Holds one process-wide pointer to the answer service, and a scripted service that installs
 * itself while it lives and counts or records each question before taking the front of that
 * question's queue.
 */
#include "platform/framework/UAnswerService.h"

namespace {
AnswerService* gService = nullptr;
} // namespace

AnswerService* GetAnswerService() { return gService; }

AnswerService* SetAnswerService(AnswerService* service) {
    AnswerService* previous = gService;
    gService = service;
    return previous;
}

ScriptedAnswers::ScriptedAnswers() : mPrevious(SetAnswerService(this)) {}

ScriptedAnswers::~ScriptedAnswers() {
    // A service installed later and still in place is not displaced.
    if (GetAnswerService() == this) SetAnswerService(mPrevious);
}

void ScriptedAnswers::PushDialogMessage(MessageT message) {
    mDialogSteps.push_back([message](LDialogBox&) { return message; });
}

MessageT ScriptedAnswers::AnswerDialog(LDialogBox& dialog) {
    ++dialogMessages;
    if (mDialogSteps.empty()) {
        ++shortfall;
        return msg_Cancel;
    }
    // The step leaves the queue before it runs, so one that opens another dialog gets the next
    // entry there.
    DialogStep step = std::move(mDialogSteps.front());
    mDialogSteps.pop_front();
    return step(dialog);
}

short ScriptedAnswers::AnswerAlert(const qn::AlertRequest& request) {
    alerts.push_back(request);
    if (mAlertAnswers.empty()) {
        ++shortfall;
        return 1;
    }
    short a = mAlertAnswers.front();
    mAlertAnswers.pop_front();
    return a;
}

std::optional<FileChooserAnswer> ScriptedAnswers::AnswerFileChooser(const FileChooserRequest& request) {
    fileRequests.push_back(request);
    if (mFileAnswers.empty()) {
        ++shortfall;
        return std::nullopt;
    }
    // A queued nullopt is a scripted Cancel and adds nothing to shortfall.
    auto a = std::move(mFileAnswers.front());
    mFileAnswers.pop_front();
    return a;
}

#pragma once
// Who answers modal questions: the user through real dialogs, or a script.
// With a scripted answer service installed, dialog loops, alerts and file
// choosers take their answers from it and show nothing; tests install one.
#include "foundation/Alerts.h"
#include "platform/framework/FrameworkTypes.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class LDialogBox;

struct FileChooserRequest {
    enum class Kind { Open, Save, ChooseFolder } kind = Kind::Open;
    std::string title;                // UTF-8
    std::string defaultName;          // Save: the name offered
    std::vector<std::string> filters; // "QNF documents (*.qnf)" ...
    // Open: which files are shown and can be chosen (folders always are);
    // empty: every file the name filters let through.
    std::function<bool(const std::filesystem::path&)> accept;
    bool several = false;             // Open: more than one file may be chosen
    // Open with `accept`: a file named in the name field is taken even when
    // `accept` refuses it (the caller says what becomes of it); false: it is
    // refused as the list refuses it.
    bool takeTyped = false;
    // Save: the name the chooser shows once the user picked the filter of
    // that index, given the name it showed before; unset: the chooser's own
    // (which only swaps an extension the name already has).
    std::function<std::string(int filterIndex, const std::string& shownName)> nameForFilter;
};

struct FileChooserAnswer {
    std::filesystem::path path;               // the (first) file chosen
    std::vector<std::filesystem::path> more;  // Open with several: the files after it, in the chooser's order
    int filterIndex = 0;                      // which of the request's filters was chosen
    // Every file chosen, in order.
    std::vector<std::filesystem::path> All() const {
        std::vector<std::filesystem::path> all{path};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
};

class AnswerService {
public:
    virtual ~AnswerService() = default;
    // The next message of a running modal dialog; may first change the dialog's controls.
    virtual MessageT AnswerDialog(LDialogBox& dialog) = 0;
    // The item (from 1) that closes an alert.
    virtual short AnswerAlert(const qn::AlertRequest& request) = 0;
    // The file chosen, or nullopt for Cancel.
    virtual std::optional<FileChooserAnswer> AnswerFileChooser(const FileChooserRequest& request) = 0;
};

// The service installed now (null: real dialogs).
AnswerService* GetAnswerService();
// Installs a service (not owned); returns the previous one.
AnswerService* SetAnswerService(AnswerService* service);

// Answers from queues filled beforehand.  When a queue runs dry, dialogs get
// Cancel, alerts their first item and file choosers Cancel, and the shortfall
// is counted.
class ScriptedAnswers : public AnswerService {
public:
    using DialogStep = std::function<MessageT(LDialogBox&)>;

    ScriptedAnswers();
    ~ScriptedAnswers() override; // puts the previous service back

    void PushDialogStep(DialogStep step) { mDialogSteps.push_back(std::move(step)); }
    void PushDialogMessage(MessageT message);
    void PushAlertAnswer(short item) { mAlertAnswers.push_back(item); }
    void PushFileAnswer(std::optional<FileChooserAnswer> answer) { mFileAnswers.push_back(std::move(answer)); }

    MessageT AnswerDialog(LDialogBox& dialog) override;
    short AnswerAlert(const qn::AlertRequest& request) override;
    std::optional<FileChooserAnswer> AnswerFileChooser(const FileChooserRequest& request) override;

    // What was asked.
    std::vector<qn::AlertRequest> alerts;
    std::vector<FileChooserRequest> fileRequests;
    int dialogMessages = 0;
    int shortfall = 0;

private:
    std::deque<DialogStep> mDialogSteps;
    std::deque<short> mAlertAnswers;
    std::deque<std::optional<FileChooserAnswer>> mFileAnswers;
    AnswerService* mPrevious;
};

#pragma once
// While palette pictures are made the editor works on scratch equations:
// its notes and beeps are not the user's business, and items that ask first
// (the dialog items) are never asked: their questions are cancelled.  One
// object silences the editor for its lifetime and puts the services back.
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"

namespace qn_palette {

class SilentAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest&) override {
        ++silenced;
        return 1;
    }
    void beep() override {}
    int silenced = 0; // the alerts not shown
};

class QuietEditing {
public:
    QuietEditing() : mAlerts(qn::setAlertService(&mSilent)), mDialogs(qn_editor::setDialogService(&mCancel)) {}
    ~QuietEditing() {
        qn_editor::setDialogService(mDialogs);
        qn::setAlertService(mAlerts);
    }
    QuietEditing(const QuietEditing&) = delete;
    QuietEditing& operator=(const QuietEditing&) = delete;
    // How many alerts were kept from the user so far.
    int Silenced() const { return mSilent.silenced; }

private:
    SilentAlerts mSilent;
    qn_editor::DialogService mCancel;
    qn::AlertService* mAlerts;
    qn_editor::DialogService* mDialogs;
};

} // namespace qn_palette

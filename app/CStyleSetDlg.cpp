/*
 * Provides the style-set dialog, its name dialogs and the table that registers their pane classes.
 * The list shows one row per style set and a factory row after them, and a row number doubles as
 * the index into the caller's entries. A click in the list comes to ListenToMessage, which only
 * updates the buttons; other messages go on to the base dialog.
 */
#include "app/CStyleSetDlg.h"

#include "app/DialogMaker.h"

#include "platform/framework/LControl.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LListBox.h"

namespace {

// The buttons that need a selected row. OK is among them because it applies the selection; saving
// the current settings needs no row and stays enabled.
constexpr PaneIDT kSelectionButtons[] = {msg_OverwriteStyleSet,   msg_RenameStyleSet, msg_DeleteStyleSet,
                                         msg_MakeDefaultStyleSet, msg_ApplyStyleSet,  kPaneStyleSetOK};

} // namespace

void CStyleSetDlg::FinishCreateSelf() {
    FindPaneByIDT<LListBox>(kPaneStyleSetList);
    for (PaneIDT id : kSelectionButtons) FindPaneByIDT<LControl>(id);
    FindPaneByIDT<LControl>(msg_SaveCurrentStyleSet);
    setEnabledButton(false);
}

void CStyleSetDlg::setStyleSetList(const std::vector<StyleSetEntry>& list) {
    std::vector<std::string> rows;
    rows.reserve(list.size());
    for (const StyleSetEntry& e : list) rows.push_back(e.name);
    // Counted before the factory row is added: with 3 style sets mFileRows is 3, which is also the
    // factory row's index. With none, row 0 is the factory row.
    mFileRows = int(rows.size());
    rows.push_back(kFactoryStyleSetRow);
    auto* box = FindPaneByIDT<LListBox>(kPaneStyleSetList);
    box->SetRows(rows);
    box->SetValue(-1);
    setEnabledButton(false);
}

int CStyleSetDlg::getSelectedIndex() const {
    auto* box = dynamic_cast<LListBox*>(const_cast<CStyleSetDlg*>(this)->FindPaneByID(kPaneStyleSetList));
    return box ? box->GetValue() : -1;
}

// No selection gives -1, which can't match because mFileRows is never negative.
bool CStyleSetDlg::factorySelected() const { return getSelectedIndex() == mFileRows; }

void CStyleSetDlg::setEnabledButton(bool enabled) {
    const bool factory = enabled && factorySelected();
    for (PaneIDT id : kSelectionButtons) {
        // With the factory row selected, these three stay disabled while Make Default, Apply and
        // OK are enabled.
        const bool fileOnly = id == msg_OverwriteStyleSet || id == msg_RenameStyleSet || id == msg_DeleteStyleSet;
        const bool on = enabled && !(factory && fileOnly);
        if (LPane* p = FindPaneByID(id)) on ? p->Enable() : p->Disable();
    }
}

void CStyleSetDlg::ListenToMessage(MessageT message, void* ioParam) {
    if (message == kPaneStyleSetList) {
        // A click in the list only changes which buttons apply.
        setEnabledButton(getSelectedIndex() >= 0);
        return;
    }
    LDialogBox::ListenToMessage(message, ioParam);
}

void CStyleSetNameDialog::FinishCreateSelf() { FindPaneByIDT<LEditText>(kPaneStyleSetName)->SelectAll(); }

std::string CStyleSetNameDialog::getStyleSetName() const {
    // The const_cast is there because the pane lookup isn't const. A missing field reads as an
    // empty name, which the name loop answers with a beep.
    auto* field = dynamic_cast<LEditText*>(const_cast<CStyleSetNameDialog*>(this)->FindPaneByID(kPaneStyleSetName));
    return field ? field->GetDescriptor() : std::string();
}

void CStyleSetNameDialog::setOldName(const std::string& name) {
    auto* field = FindPaneByIDT<LEditText>(kPaneStyleSetName);
    field->SetDescriptor(name);
    // The old name is selected whole, so typing replaces it.
    field->SelectAll();
}

std::vector<PaneClass> StyleSetDialogClasses() {
    return {
        {qn_fourcc("SSDL"), "CStyleSetDlg", MakeModalDialog<CStyleSetDlg>},
        {qn_fourcc("SCSS"), "CSaveCurrentStyleSetDialog", MakeModalDialog<CStyleSetNameDialog>},
        {qn_fourcc("SSRE"), "CStyleSetRenameDlg", MakeModalDialog<CStyleSetNameDialog>},
        {qn_fourcc("LOSS"), "CLoadStyleSetDialog", MakeModalDialog<LDialogBox>},
        // The style-set dialog's list of sets is the framework's list box.
        {qn_fourcc("SSLT"), "CStyleSetList",
         [](const PaneSpec& s, BuildContext&) -> LPane* {
             // Unless the layout gives "msg", the list sends its own pane ID as its message, the
             // value ListenToMessage compares with kPaneStyleSetList.
             return new LListBox(s.Info(), MessageT(s.Int("msg", s.paneID, INT32_MIN, INT32_MAX)),
                                 MessageT(s.Int("dbl", 0, INT32_MIN, INT32_MAX)), s.List("items"));
         }},
    };
}

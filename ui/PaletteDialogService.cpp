/*
 * Turns each palette dialog into one blocking call that returns a plain answer struct. A call
 * builds a handler for its layout, fills the controls, discards the messages that filling caused,
 * then waits for OK or Cancel and copies the controls out while the handler is still in scope.
 * Cancel and a FrameworkError both hand back a default-constructed answer, so a caller has to look
 * at ok before the other fields. The two radio dialogs share one runner, while the fence and
 * matrix dialogs have classes of their own that are filled and read through their methods.
 */
#include "ui/PaletteDialogService.h"

#include "document/FenceTypeDialogs.h"
#include "document/FrameHelpers.h"
#include "document/MatrixDialog.h"
#include "editor/CEqEdit.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"

#include <cstdio>

namespace {

// The fence a palette's fence dialog starts from: the one around the caret
// or the one selected; none with any other selection.
CEq* FenceForDialog(const CEqEdit& editor, TemplateList list) {
    if (editor.m_Blocking && !editor.ed_selected_node()) return nullptr;
    return FindAroundCaret(editor, list);
}

// Runs a dialog until OK (true) or Cancel (false).
bool runUntilClosed(StDialogHandler& handler) {
    // Messages other than OK and Cancel are passed over and the dialog goes on. The handler
    // belongs to the caller, so the controls can still be read after a true result.
    for (;;) {
        const MessageT m = handler.DoDialog();
        if (m == msg_OK) return true;
        if (m == msg_Cancel) return false;
    }
}

// Messages the set-up of a dialog caused are not the user's.
void dropPending(LDialogBox& d) {
    while (d.HasMessage()) d.TakeMessage();
}

// A dialog of `count` radio buttons and the change-enclosing check box.  A
// layout without one of them cancels: the item inserts nothing.
qn_editor::RadioDialogAnswer runChoiceDialog(ResIDT layout, int count, const qn_editor::RadioDialogState& state) {
    qn_editor::RadioDialogAnswer answer;
    try {
        StDialogHandler handler(layout, nullptr);
        LDialogBox* d = ThrowIfNil(handler.GetDialog(), "choice dialog");
        std::vector<LStdRadioButton*> buttons;
        // Choice j sits at pane kFirstChoicePane + j, so choice 3 is pane 1003 and the vector
        // index is the choice number.
        for (int j = 0; j < count; ++j) buttons.push_back(d->FindPaneByIDT<LStdRadioButton>(kFirstChoicePane + j));
        auto* change = d->FindPaneByIDT<LStdCheckBox>(kChangeEnclosingPane);
        // All buttons are cleared first, so no preset of the layout stays on beside the chosen
        // one. A chosen value outside 0 to count - 1 switches none on.
        for (auto* b : buttons) b->SetValue(0);
        if (state.chosen >= 0 && state.chosen < count) buttons[std::size_t(state.chosen)]->SetValue(1);
        change->SetValue(state.checkEnabled && state.checkOn ? 1 : 0);
        state.checkEnabled ? change->Enable() : change->Disable();
        dropPending(*d);
        if (!runUntilClosed(handler)) return answer;
        answer.ok = true;
        // Stops at the first button that is on, because chosen is then no longer negative. With
        // none on, chosen keeps its initial value although ok is true.
        for (int j = 0; j < count && answer.chosen < 0; ++j)
            if (buttons[std::size_t(j)]->GetValue()) answer.chosen = j;
        answer.checkOn = change->IsEnabled() && change->GetValue() != 0;
    } catch (const FrameworkError& e) {
        std::fprintf(stderr, "quillnote: dialog %d: %s\n", int(layout), e.what());
        // A fresh answer, because ok may already be true when a later read throws.
        return {};
    }
    return answer;
}

} // namespace

qn_editor::FenceTypeAnswer PaletteDialogService::fenceType(CEqEdit& editor) {
    qn_editor::FenceTypeAnswer answer;
    try {
        StDialogHandler handler(kFenceTypeLayout, nullptr);
        // The cast gives null both for no dialog and for one of another class; either way the item
        // cancels.
        auto* d = dynamic_cast<CEqChangeFenceType*>(handler.GetDialog());
        if (!d) return answer;
        d->SetEditor(&editor);
        d->Set_Values(FenceForDialog(editor, TemplateList::TypeChangeFences), false);
        dropPending(*d);
        if (!runUntilClosed(handler)) return answer;
        answer.ok = true;
        answer.changeEnclosing = d->Get_Values(answer.left, answer.right);
        answer.step = d->GetStep();
    } catch (const FrameworkError& e) {
        std::fprintf(stderr, "quillnote: fence dialog: %s\n", e.what());
        return {};
    }
    return answer;
}

qn_editor::HorizontalFenceAnswer PaletteDialogService::horizontalFence(CEqEdit& editor) {
    qn_editor::HorizontalFenceAnswer answer;
    try {
        StDialogHandler handler(kHorizontalFenceLayout, nullptr);
        auto* d = dynamic_cast<CEqChangeHorizontalFence*>(handler.GetDialog());
        if (!d) return answer;
        d->SetEditor(&editor);
        d->Set_Values(FenceForDialog(editor, TemplateList::HorizontalFences), false);
        dropPending(*d);
        if (!runUntilClosed(handler)) return answer;
        answer.ok = true;
        answer.changeEnclosing = d->Get_Values(answer.over, answer.under, answer.labelSlot);
        answer.step = d->GetStep();
    } catch (const FrameworkError& e) {
        std::fprintf(stderr, "quillnote: horizontal fence dialog: %s\n", e.what());
        return {};
    }
    return answer;
}

qn_editor::RadioDialogAnswer PaletteDialogService::largeOperator(const qn_editor::RadioDialogState& state) {
    return runChoiceDialog(kLargeOperatorLayout, kLargeOperatorChoices, state);
}

qn_editor::RadioDialogAnswer PaletteDialogService::frameStyle(const qn_editor::RadioDialogState& state) {
    // The 37 choices take panes 1000 to 1036, below the check box at 1100.
    return runChoiceDialog(kFrameStyleLayout, kFrameStyleChoices, state);
}

qn_editor::MatrixAnswer PaletteDialogService::matrix(int rows, int columns) {
    qn_editor::MatrixAnswer answer;
    try {
        StDialogHandler handler(kMatrixDialogLayout, nullptr);
        auto* d = dynamic_cast<CEqDlgMatrix*>(handler.GetDialog());
        if (!d) return answer;
        d->Set_Row_Column(short(rows), short(columns));
        dropPending(*d);
        if (!runUntilClosed(handler)) return answer;
        const MatrixSettings& s = d->Settings();
        answer.rows = s.rows;
        answer.columns = s.columns;
        answer.alignH = EQALIGN_H(s.alignH);
        answer.alignV = EQALIGN_V(s.alignV);
        answer.built = d->Make_Matrix();
        // OK alone is not enough here: when Make_Matrix returns null, ok is false even though the
        // sizes and alignments are filled in.
        answer.ok = answer.built != nullptr;
    } catch (const FrameworkError& e) {
        std::fprintf(stderr, "quillnote: matrix dialog: %s\n", e.what());
        return {};
    }
    return answer;
}

void InstallPaletteDialogService() {
    // Static because the editor is handed its address, which must outlive this call.
    static PaletteDialogService service;
    qn_editor::installDialogService(&service);
}

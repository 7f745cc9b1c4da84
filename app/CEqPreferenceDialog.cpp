#include "app/CEqPreferenceDialog.h"

#include "app/CEqPref.h"
#include "app/CPref.h"
#include "platform/framework/LControl.h"

namespace {

// The general options: pane → setting.
struct OptionRow {
    PaneIDT pane;
    std::uint8_t* setting;
    std::uint8_t factory;
};

const OptionRow kOptions[] = {
    {kPaneViewRate, &CEqPref::sViewRateStatus, 4},          {kPaneAutoRecovery, &CEqPref::sAutoRecoveryON, 1},
    {kPaneFormatAlert, &CEqPref::sAlertDifferentFormat, 0}, {kPaneKeepSelection, &CEqPref::sKeepSelection, 1},
    {kPaneMissingFonts, &CEqPref::sCheckMissingFonts, 1},   {kPaneAutoSave, &CEqPref::sAutoSaveWhenSuspended, 0},
    {kPaneCheckUpdate, &CEqPref::sCheckUpdate, 1},          {kPaneAntiAlias, &CEqPref::sTurnOffAntiAlias, 0},
};
constexpr std::size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];
constexpr std::uint8_t kFactoryCursorMove = 1;
constexpr std::uint8_t kSecondCursorMove = 2;

LControl* control(LView& v, PaneIDT id) { return dynamic_cast<LControl*>(v.FindPaneByID(id)); }

} // namespace

CEqPreferenceDialog::CEqPreferenceDialog(const SWindowInfo& info, LCommander* super) : LDialogBox(info, super) {}

void CEqPreferenceDialog::FinishCreateSelf() {
    SaveRevert();
    SetDialogPrefsValues();
    if (LPane* fontMenu = FindPaneByID(kPaneFontMenuOption)) fontMenu->Disable();
}

void CEqPreferenceDialog::SaveRevert() {
    for (std::size_t i = 0; i < kOptionCount; ++i) mRevert[i] = *kOptions[i].setting;
    mRevert[kOptionCount] = CEqPref::sCursorMove;
}

void CEqPreferenceDialog::Revert() {
    for (std::size_t i = 0; i < kOptionCount; ++i) *kOptions[i].setting = mRevert[i];
    CEqPref::sCursorMove = mRevert[kOptionCount];
}

void CEqPreferenceDialog::SetDialogPrefsValues() {
    mLoading = true;
    for (const OptionRow& r : kOptions)
        if (LControl* c = control(*this, r.pane))
            c->SetValue(r.pane == kPaneCheckUpdate ? (*r.setting != 0) : *r.setting);
    if (LControl* c = control(*this, kPaneFontMenuOption)) c->SetValue(CEqPref::sFontMenuOption != 0);
    LControl* first = control(*this, kPaneCursorOrderFirst);
    LControl* second = control(*this, kPaneCursorOrderSecond);
    if (first && second) {
        if (CEqPref::sCursorMove == kFactoryCursorMove) {
            first->SetValue(1);
            second->SetValue(0);
        } else if (CEqPref::sCursorMove == kSecondCursorMove) {
            first->SetValue(0);
            second->SetValue(1);
        }
    }
    mLoading = false;
}

void CEqPreferenceDialog::ListenToMessage(MessageT message, void* ioParam) {
    std::int32_t value = ioParam ? *static_cast<std::int32_t*>(ioParam) : 0;
    if (!mLoading) {
        for (const OptionRow& r : kOptions)
            if (message == r.pane) *r.setting = std::uint8_t(value);
        if (message == kPaneCursorOrderFirst && value) CEqPref::sCursorMove = kFactoryCursorMove;
        if (message == kPaneCursorOrderSecond && value) CEqPref::sCursorMove = kSecondCursorMove;
    }
    switch (message) {
    case msg_Cancel: Revert(); break;
    case msg_FactorySetting:
        for (const OptionRow& r : kOptions) *r.setting = r.factory;
        CEqPref::sCursorMove = kFactoryCursorMove;
        SetDialogPrefsValues();
        break;
    case msg_OK: CPref::GetDefault()->SavePref(); break;
    default: break;
    }
    LDialogBox::ListenToMessage(message, ioParam);
}

LPane* MakePreferenceDialog(const PaneSpec& s, BuildContext& c) {
    SWindowInfo info;
    info.pane = s.Info();
    info.title = s.Text("title");
    info.kind = WindowKind::Modal;
    info.resizable = false;
    auto* d = new CEqPreferenceDialog(info, c.superCommander);
    d->SetDefaultButton(s.PaneID("default"));
    d->SetCancelButton(s.PaneID("cancel"));
    return d;
}

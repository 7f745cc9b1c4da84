#pragma once
// The preferences dialog: a modal dialog whose panels edit the document's
// typographic tables and the application's options.  The general options
// panel writes each setting at once when its control changes; Cancel puts
// back the values the dialog opened with, Factory the factory values; OK
// also saves the preferences domain.
#include "platform/framework/LDialogBox.h"
#include "platform/framework/URegistrar.h"

#include <cstdint>

// Panes of the general options panel.
inline constexpr PaneIDT kPaneViewRate = 5009;
inline constexpr PaneIDT kPaneAutoRecovery = 5012;
inline constexpr PaneIDT kPaneFormatAlert = 5013;
inline constexpr PaneIDT kPaneKeepSelection = 5014;
inline constexpr PaneIDT kPaneImportExport = 5020;
inline constexpr PaneIDT kPaneCursorOrderFirst = 5021;
inline constexpr PaneIDT kPaneCursorOrderSecond = 5022;
inline constexpr PaneIDT kPaneMissingFonts = 5023;
inline constexpr PaneIDT kPaneAutoSave = 5024;
inline constexpr PaneIDT kPaneCheckUpdate = 5025;
inline constexpr PaneIDT kPaneFontMenuOption = 5030;
inline constexpr PaneIDT kPaneAntiAlias = 5031;
// Dialog buttons.
inline constexpr MessageT msg_SetAsDefault = 5001;
inline constexpr MessageT msg_FactorySetting = 5002;
inline constexpr MessageT msg_UseDefault = 5003;

class CEqPreferenceDialog : public LDialogBox {
public:
    CEqPreferenceDialog(const SWindowInfo& info, LCommander* super);

    void ListenToMessage(MessageT message, void* ioParam) override;
    // Shows the settings in the controls.
    void SetDialogPrefsValues();

protected:
    void FinishCreateSelf() override;

private:
    void SaveRevert();
    void Revert();
    std::uint8_t mRevert[10] = {};
    bool mLoading = false;
};

LPane* MakePreferenceDialog(const PaneSpec& spec, BuildContext& context);

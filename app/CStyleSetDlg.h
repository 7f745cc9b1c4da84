#pragma once
// The style-set dialog and its two name dialogs.
#include "app/StyleSetFiles.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/URegistrar.h"

#include <string>
#include <vector>

// Panes and messages of the style-set dialog.
inline constexpr PaneIDT kPaneStyleSetList = qn_fourcc("sslt");
inline constexpr PaneIDT kPaneStyleSetOK = 100;
inline constexpr MessageT msg_SaveCurrentStyleSet = 13020;
inline constexpr MessageT msg_OverwriteStyleSet = 13021;
inline constexpr MessageT msg_RenameStyleSet = 13022;
inline constexpr MessageT msg_DeleteStyleSet = 13023;
inline constexpr MessageT msg_MakeDefaultStyleSet = 13024;
inline constexpr MessageT msg_ApplyStyleSet = 13025;
// The name field of the two name dialogs.
inline constexpr PaneIDT kPaneStyleSetName = qn_fourcc("ssna");

// The row after the user's style sets that stands for the factory settings.
inline constexpr const char* kFactoryStyleSetRow = "Factory Style Set";

class CStyleSetDlg : public LDialogBox {
public:
    using LDialogBox::LDialogBox;
    // Fills the list with the style sets' names, in order, and the factory
    // settings' row after them; nothing selected.
    void setStyleSetList(const std::vector<StyleSetEntry>& list);
    // The selected row, or -1.
    int getSelectedIndex() const;
    // Whether the factory settings' row is selected.
    bool factorySelected() const;
    // Enables or disables the buttons that act on the selected row; the
    // factory row has no file to overwrite, rename or delete.
    void setEnabledButton(bool enabled);
    void ListenToMessage(MessageT message, void* ioParam) override;

protected:
    void FinishCreateSelf() override;

private:
    int mFileRows = 0;
};

// The name dialogs: the text of their name field.
class CStyleSetNameDialog : public LDialogBox {
public:
    using LDialogBox::LDialogBox;
    std::string getStyleSetName() const;
    // Puts a name into the field (the old name, when renaming).
    void setOldName(const std::string& name);

protected:
    void FinishCreateSelf() override;
};

// The style-set dialogs' pane classes ('SSDL', 'SCSS', 'SSRE', 'LOSS').
std::vector<PaneClass> StyleSetDialogClasses();

#pragma once
// The style-set dialog's work on one document: a snapshot of its settings
// taken when the dialog opens (what Cancel goes back to), applying, saving,
// overwriting, renaming, deleting and making default.
#include "app/StyleSetCommands.h"
#include "app/StyleSetFiles.h"
#include "app/StyleSettings.h"

#include <optional>
#include <string>
#include <vector>

class LCommander;
class StyleSetTarget;

// Layouts of the dialogs.
inline constexpr short kStyleSetDialogLayout = 1302;
inline constexpr short kSaveStyleSetLayout = 1300;
inline constexpr short kRenameStyleSetLayout = 1304;
// Messages of list 201.
inline constexpr unsigned short kMsgStyleSetNameTaken = 32;
inline constexpr unsigned short kMsgDeleteStyleSet = 33;
inline constexpr unsigned short kMsgStyleSetNotRenamed = 86;
inline constexpr unsigned short kMsgStyleSetNameRefused = 87;
inline constexpr unsigned short kMsgStyleSetNotSaved = 88;
// The caution alert asking before a delete ("Delete", "Cancel").
inline constexpr unsigned short kDeleteStyleSetAlert = 128;

// Runs one of the four commands for `document`; false for any other command.
// The dialog's end rescans the style sets (the toolbar's pop-up follows).
bool ObeyStyleSetCommand(StyleSetTarget& document, long command, void* ioParam, LCommander* super);

class CStyleSet {
public:
    // `document` may be null: then nothing can be done.
    CStyleSet(StyleSetTarget* document, LCommander* super);

    // The style sets of the folder (any number).
    int getStyleSetList(std::vector<StyleSetEntry>& out) const;
    // Applies a style-set text to the document as one undoable step; false
    // when the text does not parse or nothing changed.
    bool setStyleSet(const std::string& text);
    // Makes a style-set text the user default and applies it to the document
    // as one undoable step; false when the text does not parse.
    bool makeDefault(const std::string& text);
    // Writes the document's settings as the style set `name`.
    bool saveStyleSetOfDocument(const std::string& name);
    // The text saveStyleSetOfDocument writes.
    std::optional<std::string> StyleSetTextOfDocument(const std::string& name) const;

    // The dialogs.
    void doStyleSetDlg();
    void saveCurrentStyleSet();
    void renameSelected(const StyleSetEntry& entry);

    bool Applied() const { return mApplied; }
    const EqStyleSettings& Snapshot() const { return mSnapshot; }

private:
    // Puts the snapshot back (Cancel after an apply) as one undoable step.
    void RestoreSnapshot();
    StyleSetTarget* mDocument;
    LCommander* mSuper;
    EqStyleSettings mSnapshot;
    bool mHasSnapshot = false;
    bool mApplied = false;
};

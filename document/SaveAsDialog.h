#pragma once
// The Save As dialog: the file chooser with the output formats as its
// filters and a custom area below it (the document's own name or a name
// pattern with a running counter, and the import/export options button).
// The proposed name follows the chosen format and the pattern.  On confirm
// the naming preferences are stored; the file itself is written by the
// document's save dispatcher (through a temporary file renamed over it).
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/PlatformTypes.h"

class CEqDocument;
class QWidget;

class SaveAsDialog {
public:
    SaveAsDialog(CEqDocument& document, FourCharCode fileType);
    ~SaveAsDialog();

    // Runs the dialog; true when the user confirmed a file.
    bool ShowDialog();
    FourCharCode GetFileType() const { return mFileType; }
    const std::filesystem::path& GetFile() const { return mFile; }

    // The name proposed now: from the document (`fromDocument`) or the typed
    // name with its extension swapped, or the pattern filled in.
    std::string ProposedName(bool fromDocument) const;
    const std::string& DefaultName() const { return mDefaultName; }

    // The dialog's state, as its controls hold it (tests set it directly).
    bool useDocumentName = true;
    std::string pattern;
    int32_t counter = 1;
    std::string typedName;

    // Stores the naming choices in the preferences (on confirm).
    void SavePreferences();
    // The options button: the import/export options open on the folders
    // panel, and OK there writes the preferences.
    static void OpenOptions();

private:
    void FileTypeChanged(int item);

    CEqDocument& mDocument;
    std::string mDefaultName;
    FourCharCode mFileType;
    std::filesystem::path mFile;
    std::unique_ptr<QWidget> mCustomArea;
};

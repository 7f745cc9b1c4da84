#pragma once
// Open and save file choosers: filters ("QNF documents (*.qnf)") and, for
// Save, an optional custom area (a widget shown below the chooser, such as a
// format pop-up).  Answered by the scripted answer service when one is set.
// The choosers open in the folder the last one of this run chose from; the
// first Open of a run starts where the last run's Open chose from, when the
// application keeps that folder (the Documents folder otherwise).
#include "foundation/Hook.h"
#include "platform/framework/UAnswerService.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace UFileChooser {
// Where the Open chooser's folder is kept between runs; unset, it is kept for
// the run only.
#define QN_FOLDER_MEMORY(X)                                                                                            \
    X(load, Required, "Open starts where the last run opened", std::string())                                        \
    X(store, Required, "Open starts where the last run opened", void(const std::string&))
struct FolderMemory {
    QN_FOLDER_MEMORY(QN_HOOK_MEMBER)
};
QN_HOOK_TABLE_IS_ITS_LIST(FolderMemory, QN_FOLDER_MEMORY);
FolderMemory& folderMemory();

std::optional<FileChooserAnswer> AskOpen(const FileChooserRequest& request);
// The chosen path; the custom area (if any) is shown inside the chooser and
// stays owned by the caller.
std::optional<FileChooserAnswer> AskSave(const FileChooserRequest& request, QWidget* customArea = nullptr);
std::optional<FileChooserAnswer> AskChooseFolder(const FileChooserRequest& request);
} // namespace UFileChooser

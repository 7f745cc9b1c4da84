#pragma once
// Open and save file choosers: filters ("QNF documents (*.qnf)") and, for
// Save, an optional custom area (a widget shown below the chooser, such as a
// format pop-up).  Answered by the scripted answer service when one is set.
// The choosers open in the folder the last one of this run chose from (the
// Documents folder at first).
#include "platform/framework/UAnswerService.h"

#include <optional>

class QWidget;

namespace UFileChooser {
std::optional<FileChooserAnswer> AskOpen(const FileChooserRequest& request);
// The chosen path; the custom area (if any) is shown inside the chooser and
// stays owned by the caller.
std::optional<FileChooserAnswer> AskSave(const FileChooserRequest& request, QWidget* customArea = nullptr);
std::optional<FileChooserAnswer> AskChooseFolder(const FileChooserRequest& request);
} // namespace UFileChooser

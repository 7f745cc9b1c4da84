#pragma once
// Who runs the import/export options dialog: the dialog belongs to the
// palette and dialog code, which installs its runner at start; the
// application's command and the preferences dialog's button call it.
#include "foundation/Hook.h"

// The panels the callers open first: the application's command and the
// preferences dialog the first one, Save As and batch conversion the
// Save As and batch folders.
inline constexpr int kOptionsFirstPanel = 1;
inline constexpr int kOptionsFoldersPanel = 7;

// Runs the dialog on panel `firstPanel`; with `save` the preferences domain
// is written on OK.  true on OK.
using ImportExportOptionsRunner = qn::Hook<bool(int firstPanel, bool save)>;
void SetImportExportOptionsRunner(ImportExportOptionsRunner runner);
bool HasImportExportOptionsRunner();
// The runner in force (the composition check reads it).
ImportExportOptionsRunner& ImportExportOptionsRunnerInForce();
// false (nothing shown) when no runner is installed.
bool OpenImportExportOptions(int firstPanel, bool save);

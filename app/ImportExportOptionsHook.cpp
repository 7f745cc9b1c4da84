/*
 * Holds one process-wide runner that every function here reads or sets.
 */
#include "app/ImportExportOptionsHook.h"

ImportExportOptionsRunner& ImportExportOptionsRunnerInForce() {
    // Built on first use, so code run during static initialisation can already install a runner.
    static ImportExportOptionsRunner r;
    return r;
}

namespace {
ImportExportOptionsRunner& runner() { return ImportExportOptionsRunnerInForce(); }
} // namespace

bool HasImportExportOptionsRunner() { return bool(runner()); }

void SetImportExportOptionsRunner(ImportExportOptionsRunner r) { runner() = std::move(r); }

bool OpenImportExportOptions(int firstPanel, bool save) { return runner() ? runner()(firstPanel, save) : false; }

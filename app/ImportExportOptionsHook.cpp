#include "app/ImportExportOptionsHook.h"

namespace {
ImportExportOptionsRunner& runner() {
    static ImportExportOptionsRunner r;
    return r;
}
} // namespace

bool HasImportExportOptionsRunner() { return bool(runner()); }

void SetImportExportOptionsRunner(ImportExportOptionsRunner r) { runner() = std::move(r); }

bool OpenImportExportOptions(int firstPanel, bool save) { return runner() ? runner()(firstPanel, save) : false; }

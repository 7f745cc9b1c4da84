#include "platform/framework/UPrinting.h"

#include "foundation/ProgramModule.h"
#include "platform/framework/UAnswerService.h"

#include <atomic>

namespace UPrinting {

namespace {

constexpr const char* kModuleName = "libqn_print.so";

std::atomic<bool> g_loaded{false};

Module* load() {
    Module* module = qn::modules::LoadInterface<Module>(kModuleName, kModuleEntry, "printing", "printing cannot be set up");
    if (module) g_loaded = true;
    return module;
}

// Loaded at the first use and kept for the whole run; null (with a note on
// the standard error, once) when the module is missing.
Module* module() {
    static Module* const loaded = load();
    return loaded;
}

} // namespace

bool GetPageFormat(PageFormat& page) {
    Module* m = module();
    if (!m) return false;
    m->PageFormatOf(page);
    return true;
}

bool DoPageSetup() {
    if (GetAnswerService()) return true;
    Module* m = module();
    return m && m->PageSetupDialog();
}

bool RunPrintDialog(const std::string& docName, int pageCount, PrintChoice& choice) {
    if (GetAnswerService()) return false;
    Module* m = module();
    return m && m->PrintDialog(docName, pageCount, choice);
}

bool Loaded() { return g_loaded; }

} // namespace UPrinting

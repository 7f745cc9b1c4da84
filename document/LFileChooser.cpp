/*
 * Runs the open-file dialog and keeps the chosen paths until the next run. The conditional chooser
 * picks one of two implementations when it is built and forwards its calls to that one.
 */
#include "document/LFileChooser.h"

#include "export/FileFormats.h"

#include "platform/framework/UAnswerService.h"
#include "platform/framework/UFileChooser.h"


namespace fs = std::filesystem;

namespace HNavServicesDialogs {

std::vector<std::string> LFileChooser::Filters(const std::string& importKind) {
    return file_formats::OpenFilters(importKind);
}

bool LFileChooser::AskOpenFile(std::string& importKind, std::string& pluginName) {
    // Emptied first, so a cancelled dialog does not leave the files of an earlier run in the list.
    mFiles.clear();
    FileChooserRequest r;
    r.kind = FileChooserRequest::Kind::Open;
    r.title = title;
    // Must be read before importKind is cleared below, since the filters depend on it.
    r.filters = Filters(importKind);
    r.several = true;
    // No import plug-in is offered: both names come back empty.
    importKind.clear();
    pluginName.clear();
    if (auto a = UFileChooser::AskOpen(r)) mFiles = a->All();
    return !mFiles.empty();
}

} // namespace HNavServicesDialogs

namespace HConditionalDialogs {

namespace {
// Read when a chooser is constructed; a later change does not affect choosers that exist already.
bool gAllow = true;
} // namespace

bool UseNavServices() { return gAllow; }
void AllowNavServices(bool allow) { gAllow = allow; }

LFileChooser::LFileChooser() {
    if (UseNavServices())
        mNav = std::make_unique<HNavServicesDialogs::LFileChooser>();
    else
        mClassic = std::make_unique<HClassicDialogs::LFileChooser>();
}

void LFileChooser::SetTitle(const std::string& title) {
    if (mNav) mNav->title = title;
    if (mClassic) mClassic->title = title;
}

bool LFileChooser::AskOpenFile(std::string& importKind, std::string& pluginName) {
    if (mNav) return mNav->AskOpenFile(importKind, pluginName);
    if (mClassic) return mClassic->AskOpenFile(importKind, pluginName);
    return false;
}

const std::vector<fs::path>& LFileChooser::GetFileList() const {
    // Static, so the reference returned stays valid after the call.
    static const std::vector<fs::path> none;
    if (mNav) return mNav->GetFileList();
    if (mClassic) return mClassic->GetFileList();
    return none;
}

} // namespace HConditionalDialogs

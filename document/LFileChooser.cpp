#include "document/LFileChooser.h"

#include "platform/framework/UAnswerService.h"
#include "platform/framework/UFileChooser.h"

#include <QFileDialog>
#include <QStringList>

namespace fs = std::filesystem;

namespace HNavServicesDialogs {

std::vector<std::string> LFileChooser::Filters(const std::string& importKind) {
    std::vector<std::string> f;
    if (importKind == "TeX") f.push_back("TeX Files (*.tex *.ltx *.latex *.lat *.txt)");
    if (importKind == "MathML") f.push_back("MathML Files (*.xml *.mml *.mathml *.xhtml *.html *.htm)");
    f.push_back("Equations (*.qnf *.qnc *.pict *.pic *.eps *.epsf *.pdf *.svg *.txt *.tex *.png *.jpg *.jpeg *.gif "
                "*.bmp *.wmf *.xml *.mml *.html *.htm *.amath *.mathtxt)");
    f.push_back("All files (*)");
    return f;
}

bool LFileChooser::AskOpenFile(std::string& importKind, std::string& pluginName) {
    mFiles.clear();
    FileChooserRequest r;
    r.kind = FileChooserRequest::Kind::Open;
    r.title = title;
    r.filters = Filters(importKind);
    // No import plug-in is offered: both names come back empty.
    importKind.clear();
    pluginName.clear();
    if (GetAnswerService()) {
        if (auto a = UFileChooser::AskOpen(r)) mFiles.push_back(a->path);
        return !mFiles.empty();
    }
    QStringList filters;
    for (const auto& s : r.filters) filters << QString::fromStdString(s);
    const QStringList chosen =
        QFileDialog::getOpenFileNames(nullptr, QString::fromStdString(title), QString(), filters.join(";;"));
    for (const QString& s : chosen) mFiles.emplace_back(s.toStdString());
    return !mFiles.empty();
}

} // namespace HNavServicesDialogs

namespace HConditionalDialogs {

namespace {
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
    static const std::vector<fs::path> none;
    if (mNav) return mNav->GetFileList();
    if (mClassic) return mClassic->GetFileList();
    return none;
}

} // namespace HConditionalDialogs

#pragma once
// The open-file chooser of documents and imports: the program's document
// and picture kinds as filters (with "TeX Files" or "MathML Files" first
// for those imports), several files at once.  The classic chooser stands in
// for a dialog the system does not have: it shows nothing and chooses
// nothing.  Callers make the conditional chooser, which holds one of them.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace HNavServicesDialogs {
class LFileChooser {
public:
    // Runs the dialog; true when files were chosen.  `importKind` names the
    // import ("TeX", "MathML" or anything else) and comes back as the import
    // name, `pluginName` as the plug-in name (both empty: open directly).
    bool AskOpenFile(std::string& importKind, std::string& pluginName);
    const std::vector<std::filesystem::path>& GetFileList() const { return mFiles; }
    // The filters the dialog offers for an import kind.
    static std::vector<std::string> Filters(const std::string& importKind);
    std::string title;

private:
    std::vector<std::filesystem::path> mFiles;
};
} // namespace HNavServicesDialogs

namespace HClassicDialogs {
class LFileChooser {
public:
    bool AskOpenFile(std::string&, std::string&) { return false; }
    const std::vector<std::filesystem::path>& GetFileList() const { return mFiles; }
    std::string title;

private:
    std::vector<std::filesystem::path> mFiles;
};
} // namespace HClassicDialogs

namespace HConditionalDialogs {
// Whether the working chooser is used (on unless switched off).
bool UseNavServices();
void AllowNavServices(bool allow);

class LFileChooser {
public:
    LFileChooser();
    void SetTitle(const std::string& title);
    bool AskOpenFile(std::string& importKind, std::string& pluginName);
    const std::vector<std::filesystem::path>& GetFileList() const;

private:
    std::unique_ptr<HNavServicesDialogs::LFileChooser> mNav;
    std::unique_ptr<HClassicDialogs::LFileChooser> mClassic;
};
} // namespace HConditionalDialogs

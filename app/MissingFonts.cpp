#include "app/MissingFonts.h"

#include "app/AutoRecovery.h"
#include "foundation/Alerts.h"
#include "platform/files/DataPaths.h"
#include "platform/fonts/FontCatalogue.h"

#include <QFontDatabase>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

constexpr const char* kAlertText =
    "\" are not installed. Equations will not look as intended without them.\n\nInstall them into your font "
    "folder, use them for this session only, or go on without them?";

} // namespace

std::string MissingFonts::JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) {
        if (!text.empty()) text += ", ";
        text += n;
        if (text.size() > kMaxMissingNamesText) {
            text = text.substr(0, kMaxMissingNamesText - 1) + "...";
            break;
        }
    }
    return text;
}

MissingFonts::MissingFonts(const std::vector<std::string>& names) : mMessage("\"" + JoinNames(names) + kAlertText) {}

fs::path MissingFonts::LocateFontsFolder() {
    // The generated fonts are found like every other data file of the program.
    if (auto f = qn::findDataFolder("fonts"))
        if (fs::is_directory(*f)) return *f;
    return {};
}

fs::path MissingFonts::UserFontsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return fs::path(data) / "fonts";
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? fs::path(home) / ".local" / "share" / "fonts" : fs::path();
}

bool MissingFonts::ActivateFonts(const fs::path& folder) {
    if (folder.empty() || folder != LocateFontsFolder()) return false; // only the program's own fonts
    // The catalogue the equations are drawn from, then the toolkit's own list
    // (menus and fields name the fonts).
    qn::fonts::FontCatalogue::instance().activateFontFolder(folder);
    bool ok = true;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && (e.path().extension() == ".otf" || e.path().extension() == ".ttf"))
            ok = QFontDatabase::addApplicationFont(QString::fromStdString(e.path().string())) >= 0 && ok;
    return ok;
}

bool MissingFonts::InstallFonts(const fs::path& folder) {
    fs::path user = UserFontsFolder();
    if (folder.empty() || folder != LocateFontsFolder() || user.empty()) return false;
    std::error_code ec;
    fs::create_directories(user, ec);
    fs::path target = user / kInstalledFontsFolder;
    fs::path temp = user / (std::string(".") + kInstalledFontsFolder + ".new");
    fs::remove_all(temp, ec);
    fs::copy(folder, temp, fs::copy_options::recursive | fs::copy_options::skip_symlinks, ec);
    if (ec) {
        fs::remove_all(temp, ec);
        return false;
    }
    fs::path old = user / (std::string(".") + kInstalledFontsFolder + ".old");
    fs::remove_all(old, ec);
    // An older copy goes to the Trash (the user may want it back); where the
    // Trash cannot take it, it is put aside and removed once the new copy is in.
    if (fs::exists(target) && !MoveToTrash(target, HomeTrashFolder())) fs::rename(target, old, ec);
    ec.clear();
    fs::rename(temp, target, ec);
    if (ec) {
        fs::rename(old, target, ec);
        fs::remove_all(temp, ec);
        return false;
    }
    fs::remove_all(old, ec);
    return true;
}

bool MissingFonts::ShowAlert() {
    qn::AlertRequest r;
    r.kind = qn::AlertKind::Caution;
    r.alertID = kMissingFontsAlert;
    r.params[0] = mMessage;
    short answer = qn::alertService().showAlert(r);
    if (answer == short(MissingFontsChoice::GoOn)) return false;
    fs::path folder = LocateFontsFolder();
    if (folder.empty()) {
        say_notify("%s", "The editor's fonts could not be found. Please install the program again.");
        return false;
    }
    bool ok = true;
    if (answer == short(MissingFontsChoice::Install)) ok = InstallFonts(folder);
    ok = ActivateFonts(folder) && ok;
    if (!ok) say_notify("%s", "The fonts could not be installed or activated. Equations use other fonts for now.");
    return ok;
}

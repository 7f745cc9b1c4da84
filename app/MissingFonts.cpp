#include "app/MissingFonts.h"

#include "app/AutoRecovery.h"
#include "app/Settings.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "platform/files/DataPaths.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/StDialogHandler.h"

#include <QFontDatabase>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr const char* kAlertText =
    "\" are not installed. Equations will not look as intended without them.\n\nInstall them into your font "
    "folder, use them for this session only, or go on without them?";
constexpr unsigned short kFontMessages = 201;
constexpr unsigned short kMsgOtherFonts = 152;
// What the program's font folder may hold before its families are read: so
// many files, each at most so large.
constexpr int kMaxFontFiles = 256;
constexpr std::uintmax_t kMaxFontFileBytes = 64u * 1024 * 1024;
constexpr std::size_t kMaxFontNameLength = 255;

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for a negative value, which a
    // plain char holding a UTF-8 byte can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

std::vector<std::string> MissingFonts::OwnFamilies() {
    // Read once per folder: the folder does not change while the editor runs.
    static std::map<fs::path, std::vector<std::string>> known;
    const fs::path folder = LocateFontsFolder();
    if (folder.empty()) return {};
    auto it = known.find(folder);
    if (it != known.end()) return it->second;
    std::vector<std::string> names;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return {};
    std::error_code ec;
    int files = 0;
    // Passing ec to the constructor and to increment turns a read error into the end of the loop
    // instead of an exception; the names found so far are kept.
    for (fs::directory_iterator d(folder, ec), end; !ec && d != end && files < kMaxFontFiles; d.increment(ec)) {
        const fs::path& f = d->path();
        if (f.extension() != ".otf" && f.extension() != ".ttf") continue;
        std::error_code fe;
        // symlink_status does not follow links, so a link is skipped even when it leads to a font.
        // A file whose size cannot be read sets fe and is skipped too.
        if (!fs::is_regular_file(fs::symlink_status(f, fe)) || fs::file_size(f, fe) > kMaxFontFileBytes || fe)
            continue;
        ++files;
        FT_Face face = nullptr;
        if (FT_New_Face(library, f.c_str(), 0, &face) != 0) continue;
        if (face->family_name) {
            const std::string family = face->family_name;
            names.push_back(family);
            // A face of a family is also named by its full name ("QNVariable Bold").
            const std::string style = face->style_name ? face->style_name : "";
            if (!style.empty() && style != "Regular") names.push_back(family + " " + style);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return known[folder] = names;
}

bool MissingFonts::IsOwnFont(const std::string& name) {
    const std::string key = lower(name);
    for (const std::string& own : OwnFamilies())
        if (lower(own) == key) return true;
    return false;
}

std::vector<std::string> MissingFonts::NotAsked() {
    std::vector<std::string> names;
    const std::string text = qn_settings::GetText(qn_settings::kMissingFontsNotAsked);
    std::size_t at = 0;
    while (at < text.size() && names.size() < kMaxNotAskedFonts) {
        // The text holds one name per line. For A, line feed, B the first pass takes bytes 0 to 1
        // and moves to 2; the second finds no line feed and takes the rest. Empty lines and names
        // over 255 bytes are passed over.
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end > at && end - at <= kMaxFontNameLength) names.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

void MissingFonts::StopAsking(const std::vector<std::string>& names) {
    std::vector<std::string> all = NotAsked();
    for (const std::string& n : names) {
        // NotAsked would read a name with a line feed back as two names and would drop an empty or
        // overlong one, so none of these is stored.
        if (n.empty() || n.size() > kMaxFontNameLength || n.find('\n') != std::string::npos) continue;
        if (std::find(all.begin(), all.end(), n) == all.end()) all.push_back(n);
    }
    // The newest names are kept when the list is full.
    if (all.size() > kMaxNotAskedFonts) all.erase(all.begin(), all.end() - std::ptrdiff_t(kMaxNotAskedFonts));
    std::string text;
    for (const std::string& n : all) text += (text.empty() ? "" : "\n") + n;
    qn_settings::Set(qn_settings::kMissingFontsNotAsked, std::string_view(text));
}

std::string MissingFonts::JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) {
        if (!text.empty()) text += ", ";
        text += n;
        // From 121 bytes on, the text is cut to its first 119 and three dots, 122 in all, and the
        // remaining names are left out.
        if (text.size() > kMaxMissingNamesText) {
            text = text.substr(0, kMaxMissingNamesText - 1) + "...";
            break;
        }
    }
    return text;
}

MissingFonts::MissingFonts(const std::vector<std::string>& names) {
    const std::vector<std::string> notAsked = NotAsked();
    auto& catalogue = qn::fonts::FontCatalogue::instance();
    // Without the program's font folder nothing can be installed, and which
    // fonts are its own cannot be told: every name is then taken as its own
    // (the caller says they are missing).
    mFolderMissing = LocateFontsFolder().empty();
    for (const std::string& n : names) {
        if (!catalogue.aliasTarget(n).empty()) continue; // a stand-in serves it
        // Own fonts are kept even when their name is on the not-asked list; that list only
        // silences the others.
        if (mFolderMissing || IsOwnFont(n))
            mOwn.push_back(n);
        else if (std::find(notAsked.begin(), notAsked.end(), n) == notAsked.end())
            mOther.push_back(n);
    }
    if (!mOwn.empty()) mMessage = "\"" + JoinNames(mOwn) + kAlertText;
}

fs::path MissingFonts::LocateFontsFolder() {
    // The generated fonts are found like every other data file of the program.
    if (auto f = qn::findDataFolder("fonts"))
        if (fs::is_directory(*f)) return *f;
    return {};
}

fs::path MissingFonts::UserFontsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative path is ignored, as the XDG rules ask; when HOME is unusable as well, the path is
    // empty and InstallFonts refuses.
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
    // addApplicationFont stands before ok in the condition, so one font that fails does not keep
    // the rest from being registered, yet the result stays false.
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
    // Made inside the user's font folder, beside the target, so that the later rename puts the
    // whole new copy in place in one step.
    fs::path temp = user / (std::string(".") + kInstalledFontsFolder + ".new");
    // Files left by an interrupted run would make the copy fail, since no overwrite option is
    // given.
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
    // Whether the old copy could be moved is not tested by itself: if a folder with files still
    // stands at target, the next rename fails, and that error is the one acted on.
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
    if (mFolderMissing) return mOwn.empty();
    bool handled = true;
    if (!mOwn.empty()) {
        qn::AlertRequest r;
        r.kind = qn::AlertKind::Caution;
        r.alertID = kMissingFontsAlert;
        r.params[0] = mMessage;
        const short answer = qn::alertService().showAlert(r);
        if (answer == short(MissingFontsChoice::GoOn)) {
            handled = false;
        } else if (fs::path folder = LocateFontsFolder(); folder.empty()) {
            say_notify("%s", "The editor's fonts could not be found. Please install the program again.");
            handled = false;
        } else {
            bool ok = true;
            if (answer == short(MissingFontsChoice::Install)) ok = InstallFonts(folder);
            // ActivateFonts stands first in the condition, so the fonts are still activated for
            // this session after a failed install; ok then stays false and the user is told.
            ok = ActivateFonts(folder) && ok;
            if (!ok)
                say_notify("%s", "The fonts could not be installed or activated. Equations use other fonts for now.");
            handled = ok;
        }
    }
    if (!mOther.empty()) tellOtherFonts();
    return handled;
}

void MissingFonts::tellOtherFonts() {
    std::string standIn = qn::fonts::FontCatalogue::instance().familyName(qn::fonts::kApplicationFamily);
    if (standIn.empty()) standIn = "another font";
    const std::string text = qn::macRomanToUtf8(qn::fillStringListFormat(
        qn::stringListText(kFontMessages, kMsgOtherFonts),
        {qn::utf8ToMacRoman(JoinNames(mOther)), qn::utf8ToMacRoman(standIn)}));
    StDialogHandler handler(kOtherFontsDialog, nullptr);
    LDialogBox* d = handler.GetDialog();
    LPane* message = ThrowIfNil(d->FindPaneByID(kOtherFontsMessagePane), "other fonts: message pane");
    LPane* stop = ThrowIfNil(d->FindPaneByID(kOtherFontsStopAskingPane), "other fonts: check box");
    message->SetDescriptor(text);
    // A message other than OK or Cancel runs the dialog again. Both endings go on to read the
    // check box, so a ticked box counts with Cancel too.
    for (;;) {
        const MessageT m = handler.DoDialog();
        if (m == msg_OK || m == msg_Cancel) break;
    }
    if (stop->GetValue() != 0) StopAsking(mOther);
}

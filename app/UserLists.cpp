#include "app/UserLists.h"

#include "app/AppCommands.h"
#include "app/DamagedFiles.h"
#include "app/HotKeyFile.h"
#include "foundation/Alerts.h"

namespace fs = std::filesystem;

namespace {
// "The user toolbar or the macro list is damaged and could not be loaded."
constexpr unsigned short kMsgUserListsDamaged = 35;

// A damaged hot-key file that could not be moved aside: it is not written
// over at quit, so that nothing of it is lost.
bool& hotKeyFileHeld() {
    static bool held = false;
    return held;
}
} // namespace

fs::path HotKeyFilePath(const fs::path& userData) {
    return userData.empty() ? fs::path() : userData / kHotKeyFileName;
}

fs::path ClipFolderPath(const fs::path& userData) { return userData.empty() ? fs::path() : userData / kClipFolder; }

ClipFolderState& UserClipFolderState() {
    static ClipFolderState state;
    return state;
}

void LoadUserLists(const fs::path& userData) {
    if (userData.empty()) return;
    qn_editor::macroHotKeys().Clear();
    UserClipFolderState() = ClipFolderState();
    std::string why;
    hotKeyFileHeld() = false;
    const fs::path keys = HotKeyFilePath(userData);
    if (ReadHotKeyFile(keys, qn_editor::buttonHotKeys(), &why) == HotKeyFileResult::Damaged &&
        !SetDamagedFileAside(keys, why, kGeneralMessages, kMsgListFileKeptAside)) {
        hotKeyFileHeld() = true;
        NoteAlertToUser(kGeneralMessages, kMsgUserListsDamaged);
    }
    LoadClipFolder(ClipFolderPath(userData), qn_editor::macroHotKeys(), UserClipFolderState());
}

bool SaveUserLists(const fs::path& userData) {
    if (userData.empty()) return false;
    const bool keys = !hotKeyFileHeld() && WriteHotKeyFile(HotKeyFilePath(userData), qn_editor::buttonHotKeys());
    const bool clips = SaveClipFolder(ClipFolderPath(userData), qn_editor::macroHotKeys(), UserClipFolderState());
    return keys && clips;
}

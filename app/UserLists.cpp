#include "app/UserLists.h"

#include "app/AppCommands.h"
#include "app/HotKeyFile.h"
#include "foundation/Alerts.h"

namespace fs = std::filesystem;

namespace {
// "The user toolbar or the macro list is damaged and could not be loaded."
constexpr unsigned short kMsgUserListsDamaged = 35;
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
    if (ReadHotKeyFile(HotKeyFilePath(userData), qn_editor::buttonHotKeys(), &why) == HotKeyFileResult::Damaged)
        NoteAlertToUser(kGeneralMessages, kMsgUserListsDamaged);
    LoadClipFolder(ClipFolderPath(userData), qn_editor::macroHotKeys(), UserClipFolderState());
}

bool SaveUserLists(const fs::path& userData) {
    if (userData.empty()) return false;
    const bool keys = WriteHotKeyFile(HotKeyFilePath(userData), qn_editor::buttonHotKeys());
    const bool clips = SaveClipFolder(ClipFolderPath(userData), qn_editor::macroHotKeys(), UserClipFolderState());
    return keys && clips;
}

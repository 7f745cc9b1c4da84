/*
 * Loads plug-in shared libraries from a given list of folders and hands out their entry points.
 * Open_PlugIn checks the path, opens the file, checks the open descriptor again, loads the
 * library, reads its information record and looks up both entry points before the derived class
 * decides in FinishOpen. A refusal after loading goes through Close_PlugIn, which nulls the entry
 * points and the record. Symbol lookups depend on mHandle, and mError keeps the reason for a
 * refusal until the next Open_PlugIn.
 */
#include "app/PluginLoader.h"

#include "app/UserDataFolder.h"
#include "foundation/Alerts.h"
#include "platform/files/DataPaths.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDebugFlagOffset = 20;
constexpr const char* kPluginFolderName = "Plug-Ins";

bool insideFolder(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    // Both sides are resolved before the comparison, so links and ".." among the folders make no
    // difference. Only the file's parent is resolved, which leaves a link in the last place for
    // lstat to find.
    fs::path f = fs::canonical(folder, ec);
    if (ec) return false;
    fs::path parent = fs::canonical(file.parent_path(), ec);
    if (ec) return false;
    // Directly in the folder or below it.
    auto fi = f.begin();
    auto pi = parent.begin();
    // Whole path elements are compared, not characters: a parent of /a/Plug-Ins/x passes for the
    // folder /a/Plug-Ins, while /a/Plug-Ins2 does not.
    for (; fi != f.end(); ++fi, ++pi)
        if (pi == parent.end() || *fi != *pi) return false;
    return true;
}

bool trustedStat(const struct stat& st, std::string* why) {
    if (!S_ISREG(st.st_mode)) {
        if (why) *why = "not a regular file";
        return false;
    }
    if (st.st_uid != ::getuid() && st.st_uid != 0) {
        if (why) *why = "belongs to another user";
        return false;
    }
    // Mode 0644 passes and 0664 is refused, even when root owns the file.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        if (why) *why = "others may change it";
        return false;
    }
    return true;
}

} // namespace

std::vector<fs::path> PluginFolders() {
    std::vector<fs::path> folders;
    for (const fs::path& d : qn::dataDirectories()) folders.push_back(d / kPluginFolderName);
    fs::path user = UserDataPath(kPluginFolderName);
    if (!user.empty()) folders.push_back(user);
    return folders;
}

bool CPlug_Ins::IsTrustedFile(const fs::path& path, const std::vector<fs::path>& folders, std::string* why) {
    if (!path.is_absolute()) {
        if (why) *why = "not an absolute path";
        return false;
    }
    bool inside = false;
    for (const fs::path& f : folders) inside = inside || insideFolder(path, f);
    if (!inside) {
        if (why) *why = "not in a plug-in folder";
        return false;
    }
    struct stat st {};
    // lstat describes a link itself and not its target, so a link fails the regular-file test.
    if (::lstat(path.c_str(), &st) != 0) {
        if (why) *why = "cannot be found";
        return false;
    }
    return trustedStat(st, why);
}

CPlug_Ins::CPlug_Ins(std::string name, fs::path path, std::vector<fs::path> allowedFolders)
    : mName(std::move(name)), mPath(std::move(path)), mFolders(std::move(allowedFolders)) {}

CPlug_Ins::~CPlug_Ins() { Close_PlugIn(); }

bool CPlug_Ins::Open_PlugIn() {
    if (mHandle) Close_PlugIn();
    mError.clear();
    if (mPath.empty()) return false;
    if (!IsTrustedFile(mPath, mFolders, &mError)) return false;
    int fd = ::open(mPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK); // a pipe never stalls the open
    if (fd < 0) {
        mError = "cannot be opened";
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !trustedStat(st, &mError)) {
        ::close(fd);
        return false;
    }
    // Load the very file that was checked, through its descriptor.
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    // RTLD_NOW makes unresolved symbols fail here instead of at the first call into the plug-in;
    // RTLD_LOCAL keeps its symbols from being used by libraries loaded later.
    mHandle = ::dlopen(self.c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);
    if (!mHandle) {
        const char* e = ::dlerror();
        mError = e ? e : "cannot be loaded";
        return false;
    }
    void* info = nullptr;
    // The record is optional: without it mInfo stays null and the debug test is skipped.
    if (Get_Ptr("Plug_In_Info", info)) mInfo = static_cast<const unsigned char*>(info);
    if (mInfo && mInfo[kDebugFlagOffset]) {
        say_alert("%s", "this plug_in to be made by debug mode not running");
        mError = "built for debugging";
        Close_PlugIn();
        return false;
    }
    if (!Set_Default_Functions()) {
        mError = "entry points missing";
        Close_PlugIn();
        return false;
    }
    // This hook runs last, so a derived class already finds the handle, the record and both entry
    // points set.
    if (!FinishOpen()) {
        mError = "refused by its kind";
        Close_PlugIn();
        return false;
    }
    return true;
}

bool CPlug_Ins::Set_Default_Functions() {
    void* initial = nullptr;
    void* param = nullptr;
    // Both entry points are needed; if either is missing or null, neither is kept.
    if (Get_Ptr("Plug_In_Initial", initial) && initial && Get_Ptr("Plug_In_Get_Param_Type", param) && param) {
        mInitial = reinterpret_cast<EntryPoint>(initial);
        mParamType = reinterpret_cast<EntryPoint>(param);
        return true;
    }
    mInitial = nullptr;
    mParamType = nullptr;
    return false;
}

bool CPlug_Ins::Get_Ptr(const std::string& symbol, void*& out) const {
    out = nullptr;
    if (!mHandle) return false;
    ::dlerror();
    // A symbol's address may itself be null, so failure is told by dlerror, which has to be
    // emptied before the lookup.
    void* p = ::dlsym(mHandle, symbol.c_str());
    if (::dlerror() != nullptr) return false;
    out = p;
    return true;
}

bool CPlug_Ins::Close_PlugIn() {
    // Entry points into unloaded code must never be called.
    mInitial = nullptr;
    mParamType = nullptr;
    mInfo = nullptr;
    if (mHandle) {
        // If unloading fails the handle is kept, so IsOpen stays true although the entry points
        // are already gone.
        if (::dlclose(mHandle) != 0) return false;
        mHandle = nullptr;
    }
    return true;
}

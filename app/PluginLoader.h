#pragma once
// Plug-ins: shared libraries that export "Plug_In_Initial" and
// "Plug_In_Get_Param_Type", and their information record as the data symbol
// "Plug_In_Info" (byte 20 set: built for debugging, refused).
//
// Only regular files inside the program's own "Plug-Ins" folder or the user
// data folder's "Plug-Ins" folder are loaded, by absolute path, and only
// when they belong to the user or to root and nobody else may write them.
// The file is opened once, read-only and without following links, checked
// through that descriptor and loaded from it, so that it cannot be swapped
// between the check and the load.  Closing nulls the entry points.
#include <filesystem>
#include <string>
#include <vector>

class CPlug_Ins {
public:
    using EntryPoint = void (*)();

    // `allowedFolders`: the folders plug-ins may come from.
    CPlug_Ins(std::string name, std::filesystem::path path, std::vector<std::filesystem::path> allowedFolders);
    virtual ~CPlug_Ins();
    CPlug_Ins(const CPlug_Ins&) = delete;
    CPlug_Ins& operator=(const CPlug_Ins&) = delete;

    bool Open_PlugIn();
    bool Close_PlugIn();
    bool Set_Default_Functions();
    // Looks an exported symbol up; false without a loaded plug-in or symbol.
    bool Get_Ptr(const std::string& symbol, void*& out) const;

    bool IsOpen() const { return mHandle != nullptr; }
    EntryPoint InitialEntry() const { return mInitial; }
    EntryPoint ParamTypeEntry() const { return mParamType; }
    const unsigned char* InformationRecord() const { return mInfo; }
    const std::string& Name() const { return mName; }
    const std::filesystem::path& Path() const { return mPath; }
    // Why the last Open_PlugIn failed (for the log and tests).
    const std::string& LastError() const { return mError; }

    // Whether a path may be loaded: a regular file in an allowed folder,
    // owned by the user or root, writable by nobody else.
    static bool IsTrustedFile(const std::filesystem::path& path, const std::vector<std::filesystem::path>& folders,
                              std::string* why);

protected:
    // The derived plug-in kind finishes opening; false refuses the plug-in.
    virtual bool FinishOpen() { return true; }

private:
    std::string mName;
    std::filesystem::path mPath;
    std::vector<std::filesystem::path> mFolders;
    void* mHandle = nullptr;
    const unsigned char* mInfo = nullptr;
    EntryPoint mInitial = nullptr;
    EntryPoint mParamType = nullptr;
    std::string mError;
};

// The program's own plug-in folder (beside the executable's data) and the
// user's ("Plug-Ins" in the user data folder).
std::vector<std::filesystem::path> PluginFolders();

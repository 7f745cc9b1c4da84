#pragma once
// The per-user data folder "Quillnote User Data3" in the user's Documents
// folder: made at the first start from the template folder shipped with the
// program (or empty when Shift is held, or when there is no template), and
// left alone at every later start, even when empty.
#include <filesystem>

inline constexpr const char* kUserDataFolderName = "Quillnote User Data3";

// The user data folder of this run (empty when no Documents folder was found);
// set once at start.
extern std::filesystem::path g_qnUserDataPath;

// The user's Documents folder: `xdg-user-dir DOCUMENTS` as the user-dirs file
// gives it, else ~/Documents; empty when there is no home folder.
std::filesystem::path DocumentsFolder();

// Prepares the folder inside `documents` and returns its path (empty when
// `documents` is empty).  `templateFolder` is copied when it exists;
// `shiftHeld` makes an empty folder.
std::filesystem::path PrepareUserDataFolder(const std::filesystem::path& documents,
                                            const std::filesystem::path& templateFolder, bool shiftHeld);

// A sub-folder or file of the user data folder ("AutoRecovery", "StyleSets",
// "Color/UserDefaultColor3"...); empty when there is no user data folder.
std::filesystem::path UserDataPath(const std::filesystem::path& relative);

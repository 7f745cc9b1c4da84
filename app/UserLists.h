#pragma once
// The user's own lists kept across runs: the palette-button hot keys (the
// file "UserItem Toolbar2.pref") and the macros (the clip folder), both in
// the user data folder.  Read once at start, written once at quit.
#include "app/ClipFiles.h"

#include <filesystem>

// The places they are kept, inside `userData` (the user data folder).
std::filesystem::path HotKeyFilePath(const std::filesystem::path& userData);
std::filesystem::path ClipFolderPath(const std::filesystem::path& userData);

// Fills the editor's hot-key and macro lists from `userData` (nothing
// without a folder).  A damaged hot-key file gives what could be read of it;
// the file is kept aside ("<name>.damaged", DamagedFiles.h) and the user told
// once.  One that cannot be moved aside is said too, and is not written over
// at quit.
void LoadUserLists(const std::filesystem::path& userData);
// Writes both lists into `userData`; false when something could not be written.
bool SaveUserLists(const std::filesystem::path& userData);
// What the clip folder held at start (the files that may be replaced).
ClipFolderState& UserClipFolderState();

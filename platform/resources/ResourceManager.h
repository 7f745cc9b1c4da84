#pragma once
// The chain of open resource files, with a current file, as the rest of the
// program uses it: open, create, close, choose the current file, get, add,
// remove and write resources, and the result of the last call (ResError).
//
// Files opened later are searched first; GetResource searches from the
// current file down to the first one opened, Get1Resource the current file
// only.  A resource handed out is the caller's own copy of the bytes (it is
// never shared with the store), so there is nothing to detach.  Changes are
// held in memory and reach the disk, atomically, on WriteResource,
// UpdateResFile and CloseResFile.
//
// One thread: the chain is process-wide state.
#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qn::res {

using ResBytes = std::vector<unsigned char>;

inline constexpr int16_t kNoResFile = -1;
inline constexpr int16_t dupFNErr = -48;

// The result of the last call below (noErr on success).
int16_t ResError();

// Creates an empty resource file at `path` when there is none (dupFNErr and
// nothing written when a file exists).
void CreateResFile(const std::filesystem::path& path);
// Opens a resource file, puts it at the head of the chain and makes it the
// current file.  Returns its reference number (1 or more), or kNoResFile with
// ResError telling why (fnfErr, mapReadErr for a damaged file, ioErr).  A file
// opened read-only refuses every change with permErr.  Opening a file that is
// already open returns its reference number and makes it current.
int16_t OpenResFile(const std::filesystem::path& path, bool writable = true);
// Writes pending changes (when writable) and closes the file.  When it was the
// current file the next one in the chain becomes current.
void CloseResFile(int16_t refNum);
// Writes pending changes of an open writable file.
void UpdateResFile(int16_t refNum);
void UseResFile(int16_t refNum);
int16_t CurResFile();
// The open file behind a reference number, or null.
ResourceFile* resourceFileOf(int16_t refNum);

std::optional<ResBytes> Get1Resource(uint32_t type, int16_t id);
std::optional<ResBytes> GetResource(uint32_t type, int16_t id);
std::optional<ResBytes> Get1NamedResource(uint32_t type, const std::string& name);
// The name of the resource of the current file, or nothing.
std::optional<std::string> Get1ResourceName(uint32_t type, int16_t id);
int16_t Count1Resources(uint32_t type);
std::vector<int16_t> Get1ResourceIDs(uint32_t type);

// Adds a resource to the current file (addResFailed when one of that type and
// ID is there already; permErr on a read-only file; resFNotFound without a
// current file).
void AddResource(ResBytes data, uint32_t type, int16_t id, const std::string& name);
// Replaces the bytes of a resource of the current file (resNotFound when none).
void SetResourceData(uint32_t type, int16_t id, ResBytes data);
void RemoveResource(uint32_t type, int16_t id);
// Commits the current file to disk now when it has changes.
void WriteResource(uint32_t type, int16_t id);

// Closes every open file without writing (tests).
void CloseAllResFilesWithoutSaving();

} // namespace qn::res

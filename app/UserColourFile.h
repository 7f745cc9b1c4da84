#pragma once
// The user's own colours ("Color/UserDefaultColor3" in the user data
// folder): one 92-byte record per colour of the user colour table, in table
// order, every number big-endian but the last, the overprint, which is
// little-endian (files whose overprint is big-endian still read right).  The
// file is read at start and written at quit, through a temporary file and a
// rename.
#include <cstddef>
#include <filesystem>
#include <string>

class CColorTable;

inline constexpr const char* kUserColourFolder = "Color";
inline constexpr const char* kUserColourFileName = "UserDefaultColor3";
// An older file of the same layout, read when the current one is missing.
inline constexpr const char* kOlderUserColourFileName = "UserDefaultColor2";
inline constexpr std::size_t kColourRecordSize = 92;
// The most records a file is read for (the table's own limit).
inline constexpr std::size_t kMaxColourRecords = 4096;

// Fills `table` (emptied first) from the bytes of a colour file: the
// records in their order, names cut to their 64-byte field, an identifier
// met twice given a new one.  Fewer bytes than one record give the factory
// colours.  Returns the number of colours read from the bytes.
std::size_t ReadUserColours(CColorTable& table, const std::string& bytes);
// Why the bytes of a colour file cannot all be read (more records than the
// table takes, or a record cut short); empty when they can.
std::string UserColourDamage(const std::string& bytes);
// The bytes of a colour file for `table`.
std::string UserColourBytes(const CColorTable& table);

// The file in the user data folder: read into the user colour table (the
// factory colours when there is none), or written from it.  false when the
// folder could not be made or the file not written; without a user data
// folder nothing is read or written.  A file that cannot be read whole gives
// what can be read of it and is kept aside (DamagedFiles.h), the user told
// once; one that cannot be moved aside is never written over.
bool ReadUserColourFile(const std::filesystem::path& userDataFolder, CColorTable& table);
bool WriteUserColourFile(const std::filesystem::path& userDataFolder, const CColorTable& table);

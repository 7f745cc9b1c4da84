#pragma once
// The names and folders of batch outputs: name formats with date, time,
// document-name and counter macros, and destination paths with folder
// macros.  Every macro is expanded in one pass over the format: the text a
// macro inserts (a document name, a folder path) is never read as macros.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace qn::batch {

// The user's folders that the folder macros name.
struct UserFolders {
    std::string home, desktop, documents;
    // From $HOME and the XDG user folders (Desktop and Documents below home
    // when they are not configured).
    static UserFolders FromEnvironment();
};

// A name format expanded for a document name, a counter value and a local
// time: {DOCNAME}, {Y} {Y2} {M} {M2} {D} {D2} {H} {H2} {m} {m2} {S} {S2}
// (case-sensitive), and the counter {#} or {#n} padded to n characters; any
// other brace text stays as it is.
std::string ExpandNameFormat(const std::string& format, const std::string& docName, long number, const std::tm& now);

// The output file name: the source's base name, or the expanded format when
// there is one, plus the extension of the save type (or, with no save type,
// the source's own extension; nothing and no dot when it has none).
std::string GetDestFileName(const std::string& srcPath, const std::optional<std::string>& nameFormat, long number,
                            uint32_t saveType, bool mathmlHtmlHeader, const std::tm& now);

// Whether an output name may be created in a folder: not empty, not "." or
// "..", without "/" or NUL.
bool IsAllowedFileName(const std::string& name);

// The destination folder from a location path with macros: the date macros
// and {DOCNAME} everywhere, and the first folder macro ({DOCDIR},
// {DOCPARENTDIR}, {DESKTOP}, {ROOT}, {USERHOME}, {DOCUMENTS}, {DOCUMENT}, in
// that order of preference) at its first place.  The folder is made when
// missing; empty when the path is empty or not absolute once expanded, or
// the folder cannot be made (the outputs then go beside their sources).
std::string GetDestFolder(const std::string& srcPath, const std::string& locationPath, const std::tm& now,
                          const UserFolders& folders);

// The current local time.
std::tm LocalNow();

} // namespace qn::batch

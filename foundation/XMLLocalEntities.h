#pragma once
// Where the XML parser may read external DTDs and entities from: only
// regular files inside trusted local folders.  By default these are the
// "mathml" folders of the program's data directories; the MathML reader adds
// the folder of the DTD that the user's options name.
//
// A request is answered with a trusted file when
//   - its public identifier is one the program knows (the MathML DTDs) and
//     the file of that name lies in a trusted folder, or
//   - its system identifier, resolved against the entity that refers to it,
//     is a path inside a trusted folder, or
//   - it is a web address whose last path part names a file in a trusted
//     folder (the local copy of a well-known DTD).
// Every other request gets empty input: nothing is read, nothing is fetched.
#include <filesystem>
#include <string>
#include <vector>

namespace qn::xml {

void addTrustedEntityFolder(const std::filesystem::path& folder);
std::vector<std::filesystem::path> trustedEntityFolders();

// The trusted file a request names, or an empty path.  `base` is the system
// identifier of the entity that refers to it (empty for the document itself).
std::filesystem::path resolveLocalEntity(const std::string& publicId, const std::string& systemId,
                                         const std::string& base);

// Largest DTD or entity file that is read.
inline constexpr std::uintmax_t kMaxEntityFileBytes = 4u * 1024 * 1024;

} // namespace qn::xml

#pragma once
// The naming rules of the Save As dialog: the format pop-up's items (the
// file-format table's Save As choices), the default name of a document, the
// extension swap, the name pattern placeholders and the folder pattern.
//
// A name or a placeholder value that becomes part of a path is always one
// sanitised path component: "/" and control characters become "_", and "."
// and ".." are refused.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/CPref.h"
#include "export/FileFormats.h"
#include "foundation/PlatformTypes.h"

namespace save_as {

// Menu items of the format pop-up (2, 9 and 14 are separators).
inline constexpr int kFormatItems = 21;
inline constexpr int kItemQnf = 1;
// The counter runs from 1 to 99999.
inline constexpr int32_t kCounterLimit = CPref::kNameCounterLimit;

// The format of a menu item (a choice of the file-format table); items
// without a format give the QNF row.
const file_formats::SaveAsChoice& FormatOfItem(int item);
// The menu item of a type (the EPS colour mode picks between the PICT and EPS rows); 1 for unknown types.
int ItemOfType(FourCharCode type, int epsMode);

// A name without a last-dot tail of 4 to 8 characters (the dot and 3 to 7 more).
std::string StripExtension(std::string_view name);
// The name with such a tail replaced by `ext`, else with `ext` appended.
std::string SwapExtension(std::string_view name, std::string_view ext);
// The item a confirmed name asks for by its extension (any letter case): the
// chosen item when its format writes that extension, else the first item in
// the pop-up's order whose format writes it (of the colour mode `epsMode`
// where a format has two items); nullopt when no format of the pop-up writes
// it (no extension, or one of no offered format).  MathML counts as writing
// both of its extensions.
std::optional<int> ItemOfTypedName(std::string_view name, int chosenItem, int epsMode);

// One path component: "/" and control characters become "_"; nullopt for
// an empty result, "." or "..".
std::optional<std::string> SanitizeComponent(std::string_view text);

// The pattern with its placeholders filled in ({DOCNAME}, {Y} {Y2} {M} {M2}
// {D} {D2} {H} {H2} {m} {m2} {S} {S2}, {#} and {#n} with one digit n).  A
// "{#" with a wider width stays and ends the filling in.
std::string ExpandNamePattern(std::string_view pattern, std::string_view docName, const std::tm& time, int32_t counter);
// The counter stored after a name was used.
int32_t NextCounter(int32_t counter);

// Where the folder placeholders point.
struct Folders {
    std::filesystem::path documentFile; // empty: the document has no file
    std::filesystem::path home, desktop, documents;
};
// The folder of a folder pattern ({DOCNAME} {Y} {Y2} {M} {M2} {D} {D2}, then
// the first of {DOCDIR} {DOCPARENTDIR} {DESKTOP} {USERHOME} {DOCUMENTS}
// {DOCUMENT} {ROOT}); nullopt when a folder placeholder cannot be resolved
// or a component is "." or "..".
std::optional<std::filesystem::path> ExpandFolderPattern(std::string_view pattern, std::string_view docName,
                                                         const std::tm& time, const Folders& folders);
Folders UserFolders(const std::filesystem::path& documentFile);

} // namespace save_as

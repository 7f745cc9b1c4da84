#pragma once
// File-kind tests: what kind of file a path names, by the Finder type and
// creator that the program's own files carry (extended attributes) and
// otherwise by the name, with the extensions of the file-format table.
// They never read the file's contents.
//
// Opening a document compares the name upper-cased with the diacritics
// removed, by suffix (".EPS", ".TXT" ...); the type a document opened from a
// file is saved under goes by the extension after the last dot, in any case.
// (The batch converter's tests, which also look at the file, are in
// batch/FileKinds.h.)
#include <filesystem>
#include <string>
#include <string_view>

#include "export/FileFormats.h"
#include "foundation/PlatformTypes.h"

namespace doc_types {
using namespace file_types;
inline constexpr FourCharCode kAnyType = qn_fourcc("****");
} // namespace doc_types

// The four characters of a code ("PDF ").
std::string FourCharText(FourCharCode code);

class CFileInspector {
public:
    // ---- name family ----
    static bool isQNFDocument(const std::filesystem::path& file);
    static bool isQNClip(const std::filesystem::path& file);
    static bool isQNPict(const std::filesystem::path& file);
    static bool isWMF(const std::filesystem::path& file);
    static bool isPDF(const std::filesystem::path& file);
    static bool isSVG(const std::filesystem::path& file);
    static bool isQNEPS(const std::filesystem::path& file);
    static bool isTeX(const std::filesystem::path& file);
    static bool isMathML(const std::filesystem::path& file);
    static bool isAsciiMath(const std::filesystem::path& file);
    static bool isSpeechText(const std::filesystem::path& file);
    // True when `name` has at least as many bytes as `suffix` and ends with it.
    static bool isFileExtension(std::string_view name, std::string_view suffix);
    // The file name upper-cased with the diacritics of Latin letters removed.
    static std::string UpperName(std::string_view utf8Name);

    // ---- typed ----
    // The type a document opened from this file is saved under; false at
    // once when `type` is null.
    static bool getMathFileType(const std::filesystem::path& file, FourCharCode* type);
};

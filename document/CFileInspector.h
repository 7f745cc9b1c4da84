#pragma once
// File-kind tests: what kind of file a path names, by the Finder type and
// creator that the program's own files carry (extended attributes) and
// otherwise by the name.  They never read the file's contents.
//
// Two families with different name rules, each exact for its callers:
//   - the name family (opening a document): the name upper-cased with
//     diacritics removed, compared by suffix (".EPS", ".TXT" ...);
//   - the typed family (batch conversion, and the type a document opened
//     from a file is saved under): the extension after the last dot, any
//     case, with the file type code it stands for.
#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/PlatformTypes.h"

namespace doc_types {
inline constexpr FourCharCode kQNFF = qn_fourcc("QNFF");
inline constexpr FourCharCode kQNCL = qn_fourcc("QNCL");
inline constexpr FourCharCode kPICT = qn_fourcc("PICT");
inline constexpr FourCharCode kEPSF = qn_fourcc("EPSF");
inline constexpr FourCharCode kPDF = qn_fourcc("PDF ");
inline constexpr FourCharCode kSVG = qn_fourcc("svg ");
inline constexpr FourCharCode kPNGf = qn_fourcc("PNGf");
inline constexpr FourCharCode kJPEG = qn_fourcc("JPEG");
inline constexpr FourCharCode kGIFf = qn_fourcc("GIFf");
inline constexpr FourCharCode kTIFF = qn_fourcc("TIFF");
inline constexpr FourCharCode kMML = qn_fourcc("MML ");
inline constexpr FourCharCode kAMTX = qn_fourcc("AMTX");
inline constexpr FourCharCode kLTeX = qn_fourcc("LTeX");
inline constexpr FourCharCode kTEXT = qn_fourcc("TEXT");
inline constexpr FourCharCode kWIKI = qn_fourcc("WIKI");
inline constexpr FourCharCode kAMAT = qn_fourcc("AMAT");
inline constexpr FourCharCode kSPCH = qn_fourcc("SPCH");
inline constexpr FourCharCode kDOC = qn_fourcc("DOC ");
inline constexpr FourCharCode kDOCX = qn_fourcc("DOCX");
inline constexpr FourCharCode kBMP = qn_fourcc("BMP ");
inline constexpr FourCharCode kNVQN = qn_fourcc("NVQN"); // the program's creator
inline constexpr FourCharCode kVIZI = qn_fourcc("VIZI"); // second creator of own PICT and GIF pictures
inline constexpr FourCharCode kOgle = qn_fourcc("ogle"); // creator of TIFF exports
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

    // ---- typed family: the code is written only when the answer is true ----
    static bool isQNFDocument(const std::filesystem::path& file, FourCharCode* type);
    static bool isQNPict(const std::filesystem::path& file, FourCharCode* type);
    static bool isPDF(const std::filesystem::path& file, FourCharCode* type);
    static bool isSVG(const std::filesystem::path& file, FourCharCode* type);
    static bool isQNEPS(const std::filesystem::path& file, FourCharCode* type);
    static bool isTeX(const std::filesystem::path& file, FourCharCode* type);
    static bool isMathML(const std::filesystem::path& file, FourCharCode* type);
    static bool isAsciiMath(const std::filesystem::path& file, FourCharCode* type);
    static bool isSpeechText(const std::filesystem::path& file, FourCharCode* type);
    static bool isMSWord(const std::filesystem::path& file, FourCharCode* type);
    // The type a document opened from this file is saved under; false at
    // once when `type` is null.
    static bool getMathFileType(const std::filesystem::path& file, FourCharCode* type);
};

#pragma once
// File type codes and the file-kind tests of the batch converter.  A file is
// recognised by its name's extension (in any letter case); QNF documents
// also by their first keyword.  Only regular files are of any kind: folders,
// devices and symbolic links are not.
#include <cstdint>
#include <string>

namespace qn::batch {

constexpr uint32_t FourCC(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint32_t(uint8_t(s[3]));
}

inline constexpr uint32_t kTypeNone = 0;
inline constexpr uint32_t kTypeQNF = FourCC("QNFF");
inline constexpr uint32_t kTypePICT = FourCC("PICT");
inline constexpr uint32_t kTypeEPS = FourCC("EPSF");
inline constexpr uint32_t kTypePDF = FourCC("PDF ");
inline constexpr uint32_t kTypeSVG = FourCC("svg ");
inline constexpr uint32_t kTypePNG = FourCC("PNGf");
inline constexpr uint32_t kTypeJPEG = FourCC("JPEG");
inline constexpr uint32_t kTypeGIF = FourCC("GIFf");
inline constexpr uint32_t kTypeTIFF = FourCC("TIFF");
inline constexpr uint32_t kTypeMathML = FourCC("MML ");
inline constexpr uint32_t kTypeAMSLaTeX = FourCC("AMTX");
inline constexpr uint32_t kTypeLaTeX = FourCC("LTeX");
inline constexpr uint32_t kTypeTeX = FourCC("TEXT");
inline constexpr uint32_t kTypeWiki = FourCC("WIKI");
inline constexpr uint32_t kTypeAsciiMath = FourCC("AMAT");
inline constexpr uint32_t kTypeSpeech = FourCC("SPCH");
inline constexpr uint32_t kTypeDoc = FourCC("DOC ");
inline constexpr uint32_t kTypeDocx = FourCC("DOCX");
inline constexpr uint32_t kTypeWord97 = FourCC("W8BN");
inline constexpr uint32_t kTypeWordXml = FourCC("WXBN");

// Which files a run converts.
enum FormatFilter : int32_t {
    kFilterAllReadable = 0,
    kFilterQnfDocuments = 1,
    kFilterOwnPictures = 2,
    kFilterEpsAndPdf = 3,
    kFilterMathMLAndSvg = 4,
    kFilterTeX = 5,
    kFilterWord = 6,
    kFilterAsciiMath = 7,
    kFilterSpokenText = 8,
};

// The file-kind tests: true when the file is of the kind, and then the code
// is written to type when it is given.
namespace CFileInspector {
bool isQNFDocument(const std::string& path, uint32_t* type = nullptr);
bool isQNPict(const std::string& path, uint32_t* type = nullptr);
bool isQNEPS(const std::string& path, uint32_t* type = nullptr);
bool isPDF(const std::string& path, uint32_t* type = nullptr);
bool isMathML(const std::string& path, uint32_t* type = nullptr);
bool isSVG(const std::string& path, uint32_t* type = nullptr);
bool isTeX(const std::string& path, uint32_t* type = nullptr);
bool isAsciiMath(const std::string& path, uint32_t* type = nullptr);
bool isSpeechText(const std::string& path, uint32_t* type = nullptr);
bool isMSWord(const std::string& path, uint32_t* type = nullptr);
} // namespace CFileInspector

// Whether the filter accepts the file (the tests in the filter's order).
bool IsReadableFile(const std::string& path, int32_t filter, uint32_t* type = nullptr);

// The extension of an output of that type (".html" or ".xml" for MathML by
// the HTML-header option); empty for an unknown type.
std::string FileTypeToExtName(uint32_t type, bool mathmlHtmlHeader);

// The file's name (after its last "/") and that name without its extension.
std::string FileName(const std::string& path);
std::string BaseName(const std::string& path);
// The extension of a path's name without its dot; empty when it has none.
std::string Extension(const std::string& path);

} // namespace qn::batch

#pragma once
// The file-kind tests of the batch converter.  A file is recognised by its
// name's extension (in any letter case), with the extensions of the
// file-format table; QNF documents also by their first keyword.  Only regular files are of any kind: folders,
// devices and symbolic links are not.
#include "export/FileFormats.h"

#include <cstdint>
#include <string>

namespace qn::batch {

// The type codes are the file-format table's.
using namespace ::file_types;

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

// Why the filter leaves the file out, in words for the user ("RTF documents
// are not read: ..."); empty when the filter accepts it.
std::string WhyNotRead(const std::string& path, int32_t filter);

// The file's name (after its last "/") and that name without its extension.
std::string FileName(const std::string& path);
std::string BaseName(const std::string& path);
// The extension of a path's name without its dot; empty when it has none.
std::string Extension(const std::string& path);

} // namespace qn::batch

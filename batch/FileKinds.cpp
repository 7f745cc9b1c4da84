#include "batch/FileKinds.h"

#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace qn::batch {

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string BaseName(const std::string& path) {
    const std::string name = FileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string Extension(const std::string& path) {
    const std::string name = FileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

namespace {

std::string lowerExtension(const std::string& path) {
    std::string ext = Extension(path);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool isRegular(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool extIn(const std::string& path, std::initializer_list<const char*> list) {
    const std::string ext = lowerExtension(path);
    for (const char* e : list)
        if (ext == e) return isRegular(path);
    return false;
}

bool give(bool yes, uint32_t* type, uint32_t code) {
    if (yes && type) *type = code;
    return yes;
}

// A QNF document begins with one of its block keywords.
bool startsLikeQnf(const std::string& path) {
    if (!isRegular(path)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    char head[16] = {};
    const ssize_t n = ::read(fd, head, sizeof head - 1);
    ::close(fd);
    if (n <= 0) return false;
    for (const char* key : {"\\INFORMATION", "\\SETTING", "\\CONTENT"})
        if (std::strncmp(head, key, std::strlen(key)) == 0) return true;
    return false;
}

} // namespace

namespace CFileInspector {

bool isQNFDocument(const std::string& path, uint32_t* type) {
    return give(extIn(path, {"qnf"}) || (lowerExtension(path).empty() && startsLikeQnf(path)), type, kTypeQNF);
}
bool isQNPict(const std::string& path, uint32_t* type) {
    return give(extIn(path, {"pict", "pic", "gif", "jpg", "jpeg", "bmp", "png"}), type, kTypePICT);
}
bool isQNEPS(const std::string& path, uint32_t* type) { return give(extIn(path, {"eps", "epsf"}), type, kTypeEPS); }
bool isPDF(const std::string& path, uint32_t* type) { return give(extIn(path, {"pdf"}), type, kTypePDF); }
bool isMathML(const std::string& path, uint32_t* type) {
    return give(extIn(path, {"xml", "mml", "mathml", "xhtml", "html", "htm"}), type, kTypeMathML);
}
bool isSVG(const std::string& path, uint32_t* type) { return give(extIn(path, {"svg"}), type, kTypeSVG); }
bool isTeX(const std::string& path, uint32_t* type) {
    if (extIn(path, {"tex", "ltx"})) return give(true, type, kTypeLaTeX);
    if (extIn(path, {"text", "txt"})) return give(true, type, kTypeTeX);
    return give(extIn(path, {"latex", "lat", "ams"}), type, kTypeAMSLaTeX);
}
bool isAsciiMath(const std::string& path, uint32_t* type) {
    return give(extIn(path, {"txt", "text", "amath"}), type, kTypeAsciiMath);
}
bool isSpeechText(const std::string& path, uint32_t* type) {
    return give(extIn(path, {"mathtxt", "mathtext"}), type, kTypeSpeech);
}
bool isMSWord(const std::string& path, uint32_t* type) {
    if (extIn(path, {"doc"})) return give(true, type, kTypeDoc);
    return give(extIn(path, {"docx"}), type, kTypeDocx);
}

} // namespace CFileInspector

bool IsReadableFile(const std::string& path, int32_t filter, uint32_t* type) {
    using namespace CFileInspector;
    using Test = bool (*)(const std::string&, uint32_t*);
    static const Test kAll[] = {isQNFDocument, isQNPict, isQNEPS,     isPDF,        isMathML,
                                isSVG,         isTeX,    isAsciiMath, isSpeechText, isMSWord};
    auto any = [&](std::initializer_list<Test> tests) {
        for (Test t : tests)
            if (t(path, type)) return true;
        return false;
    };
    switch (filter) {
    case kFilterAllReadable:
        for (Test t : kAll)
            if (t(path, type)) return true;
        return false;
    case kFilterQnfDocuments: return any({isQNFDocument});
    case kFilterOwnPictures: return any({isQNPict});
    case kFilterEpsAndPdf: return any({isQNEPS, isPDF});
    case kFilterMathMLAndSvg: return any({isMathML, isSVG});
    case kFilterTeX: return any({isTeX});
    case kFilterWord: return any({isMSWord});
    case kFilterAsciiMath: return any({isAsciiMath});
    case kFilterSpokenText: return any({isSpeechText});
    default: return false;
    }
}

std::string FileTypeToExtName(uint32_t type, bool mathmlHtmlHeader) {
    switch (type) {
    case kTypeAsciiMath: return ".txt";
    case kTypeAMSLaTeX:
    case kTypeLaTeX:
    case kTypeTeX:
    case kTypeWiki: return ".tex";
    case kTypeEPS: return ".eps";
    case kTypeGIF: return ".gif";
    case kTypeJPEG: return ".jpg";
    case kTypeQNF: return ".qnf";
    case kTypeMathML: return mathmlHtmlHeader ? ".html" : ".xml";
    case kTypePDF: return ".pdf";
    case kTypePICT: return ".pict";
    case kTypePNG: return ".png";
    case kTypeSpeech: return ".mathtxt";
    case kTypeTIFF: return ".tiff";
    case kTypeSVG: return ".svg";
    case kTypeWord97: return ".doc";
    case kTypeWordXml: return ".docx";
    default: return "";
    }
}

} // namespace qn::batch

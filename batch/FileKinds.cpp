/*
 * Decides what kind a file is and whether a run's filter takes it. The tests of CFileInspector
 * look the extension up in the file-format table for one reader and then require a regular file;
 * the QNF test can also go by a file's first bytes. IsReadableFile turns a filter into a list of
 * these tests and stops at the first that accepts, and WhyNotRead builds on it to find the reason
 * for a refusal. Nothing is remembered between calls, so an answer holds for the moment it was
 * given.
 */
#include "batch/FileKinds.h"

#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace qn::batch {

std::string FileName(const std::string& path) {
    // A path that ends in "/" gives an empty name, not the last folder's name.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string BaseName(const std::string& path) {
    const std::string name = FileName(path);
    // The last dot counts, and a dot in first place does not: "a.tar.gz" gives "a.tar", while
    // ".profile" stays whole. Extension splits at the same place, so the two must change together.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string Extension(const std::string& path) {
    const std::string name = FileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

namespace {

bool isRegular(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, where stat would report the file behind it and let a
    // symbolic link pass as regular.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Writes the code only on success. IsReadableFile hands one pointer to several tests in turn and
// relies on a failed test leaving it alone.
bool give(bool yes, uint32_t* type, uint32_t code) {
    if (yes && type) *type = code;
    return yes;
}

// A regular file whose extension the reader reads: the type of the row that reads it.
bool readBy(const std::string& path, file_formats::Reader reader, uint32_t* type) {
    const file_formats::FileFormat* f = file_formats::ReadBy(reader, Extension(path));
    // An extension without a row in the table ends the test before the file system is asked. The
    // type is worked out before give runs, so it needs its own check for a null row.
    return give(f && isRegular(path), type, f ? f->type : kNoType);
}

// A QNF document begins with one of its block keywords.
bool startsLikeQnf(const std::string& path) {
    if (!isRegular(path)) return false;
    // The path can change after the check above, so the open itself refuses a link and does not
    // wait on a pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    // Zeroed and read one byte short, so the text ends in NUL. The longest keyword has 12
    // characters and fits in the 15 that are read.
    char head[16] = {};
    const ssize_t n = ::read(fd, head, sizeof head - 1);
    ::close(fd);
    if (n <= 0) return false;
    // The keyword must stand at the very first byte; a blank or a byte order mark before it makes
    // the test fail.
    for (const char* key : {"\\INFORMATION", "\\SETTING", "\\CONTENT"})
        if (std::strncmp(head, key, std::strlen(key)) == 0) return true;
    return false;
}

// Documents often chosen by mistake that hold equations no reader takes, and
// what the user can do instead.
struct UnreadKind {
    const char* extension; // lower case, without the dot
    const char* why;
};
const UnreadKind kUnreadKinds[] = {
    {"rtf", "RTF documents are not read: save it as a Word document (.docx) to convert its equations"},
    {"odt", "OpenDocument texts are not read: save it as a Word document (.docx) to convert its equations"},
};

std::string lowerCase(std::string text) {
    // Changes only the ASCII letters, whatever the locale, so the bytes of UTF-8 characters stay
    // intact.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

} // namespace

namespace CFileInspector {

using file_formats::Reader;

bool isQNFDocument(const std::string& path, uint32_t* type) {
    // The content is looked at only when the name has no extension: "notes.txt" is not taken for
    // QNF even if it starts with a keyword.
    return readBy(path, Reader::Qnf, type) || give(Extension(path).empty() && startsLikeQnf(path), type, kQNFF);
}
bool isQNPict(const std::string& path, uint32_t* type) { return readBy(path, Reader::OwnPicture, type); }
bool isQNEPS(const std::string& path, uint32_t* type) { return readBy(path, Reader::Eps, type); }
bool isPDF(const std::string& path, uint32_t* type) { return readBy(path, Reader::Pdf, type); }
bool isMathML(const std::string& path, uint32_t* type) { return readBy(path, Reader::MathML, type); }
bool isSVG(const std::string& path, uint32_t* type) { return readBy(path, Reader::Svg, type); }
bool isTeX(const std::string& path, uint32_t* type) { return readBy(path, Reader::TeX, type); }
bool isAsciiMath(const std::string& path, uint32_t* type) { return readBy(path, Reader::AsciiMath, type); }
bool isSpeechText(const std::string& path, uint32_t* type) { return readBy(path, Reader::Speech, type); }
bool isMSWord(const std::string& path, uint32_t* type) { return readBy(path, Reader::Word, type); }

} // namespace CFileInspector

bool IsReadableFile(const std::string& path, int32_t filter, uint32_t* type) {
    using namespace CFileInspector;
    using Test = bool (*)(const std::string&, uint32_t*);
    // The order matters: the first test that accepts a file sets its type.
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
    // An unknown filter value accepts no file.
    default: return false;
    }
}

std::string WhyNotRead(const std::string& path, int32_t filter) {
    // Each reason below counts on the earlier ones having been ruled out, so the order of these
    // checks is part of the result.
    if (IsReadableFile(path, filter)) return {};
    if (!isRegular(path)) return "it is not a regular file";
    if (IsReadableFile(path, kFilterAllReadable)) return "it is not of the kind chosen to read";
    const std::string ext = lowerCase(Extension(path));
    for (const UnreadKind& k : kUnreadKinds)
        if (ext == k.extension) return k.why;
    if (ext.empty()) return "its name has no extension that names a kind of file that is read";
    // Shows the extension as the user wrote it, since the lower-case copy serves only the lookup:
    // "a.XYZ" gives ".XYZ files are not read".
    return "." + Extension(path) + " files are not read";
}

} // namespace qn::batch

/*
 * Answers what kind of file a path names from its Finder codes and its name alone. The kind tests
 * with a Finder check ask that first and go to the name only when it fails; the others use the
 * name straight away. Name tests upper-case the file name, strip its accents and compare suffixes
 * taken from the file-format table. The saved-under type uses the same two sources in the same
 * order, but looks up the extension after the last dot.
 */
#include "document/CFileInspector.h"

#include "document/QNFile.h"

#include <vector>

using namespace doc_types;
namespace fs = std::filesystem;

// The high byte comes first, so 0x50444620 gives "PDF ". The result has four characters even when
// some are zero bytes.
std::string FourCharText(FourCharCode code) {
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

namespace {

// The base letter of a Latin-1 letter with a diacritic (U+00C0 to U+00FF).
char latin1_base(unsigned cp) {
    // One entry for each code point from U+00C0 to U+00FF, in order, so the table must keep its 64
    // characters and the caller must stay in that range.
    static const char kBase[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    return kBase[cp - 0xC0];
}

std::string upper_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// Whether the name ends with a dot and one of the extensions.
bool name_ends(const fs::path& file, const std::vector<std::string>& extensions) {
    // Both sides are upper-cased before the byte comparison. The added dot keeps a name such as
    // "myeps" from matching the extension "eps".
    const std::string name = CFileInspector::UpperName(file.filename().string());
    for (const std::string& e : extensions)
        if (CFileInspector::isFileExtension(name, "." + upper_ascii(e))) return true;
    return false;
}

bool name_ends(const fs::path& file, file_formats::Reader reader) {
    return name_ends(file, file_formats::ReadExtensions(reader));
}

// When `known` is false the codes mean nothing; the tests below check it before they look at them.
struct Info {
    bool known = false;
    FinderInfo codes;
};

Info finder(const fs::path& file) {
    Info i;
    if (auto f = QNFile::GetFileInfo(file)) {
        i.known = true;
        i.codes = *f;
    }
    return i;
}

bool has(const Info& i, FourCharCode type) { return i.known && i.codes.type == type; }
bool has(const Info& i, FourCharCode type, FourCharCode creator) { return has(i, type) && i.codes.creator == creator; }

// A picture of ours by its Finder type and creator (the file-format table's
// own pictures).
bool own_picture(const Info& i) { return i.known && file_formats::IsOwnPicture(i.codes.type, i.codes.creator); }

// The extension after the last dot; empty when there is none.
std::string extension(const fs::path& file) {
    const std::string name = file.filename().string();
    const size_t dot = name.rfind('.');
    // A leading dot starts a hidden name and a final dot has nothing after it, so ".eps" and
    // "name." both give an empty extension, while "a.b.eps" gives "eps".
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size()) return {};
    return name.substr(dot + 1);
}

bool answer(FourCharCode* out, FourCharCode code) {
    if (out) *out = code;
    return true;
}

} // namespace

std::string CFileInspector::UpperName(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Two-byte UTF-8 forms of U+00C0..U+00FF.
        if ((c == 0xC3) && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
            // For "é", bytes C3 A9, this is 0xC0 + 0x29 = 0xE9, whose base letter "e" is then
            // upper-cased to "E". Two bytes become one, so the result can be shorter than the
            // name.
            const unsigned cp = 0xC0 + (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            const char b = latin1_base(cp);
            out += (b >= 'a' && b <= 'z') ? char(b - 'a' + 'A') : b;
            ++i;
            continue;
        }
        out += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : char(c);
    }
    return out;
}

bool CFileInspector::isFileExtension(std::string_view name, std::string_view suffix) {
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

// ---- name family ----

using file_formats::Reader;

bool CFileInspector::isQNFDocument(const fs::path& file) {
    return has(finder(file), kQNFF) || name_ends(file, file_formats::ReadExtensions(kQNFF));
}

bool CFileInspector::isQNClip(const fs::path& file) {
    // The type counts only together with the program's own creator; a clipping type with another
    // creator is judged by its name.
    return has(finder(file), kQNCL, kNVQN) || name_ends(file, Reader::QnClip);
}

bool CFileInspector::isQNPict(const fs::path& file) {
    return own_picture(finder(file)) || name_ends(file, Reader::OwnPicture);
}

bool CFileInspector::isWMF(const fs::path& file) { return name_ends(file, Reader::Wmf); }
bool CFileInspector::isPDF(const fs::path& file) { return name_ends(file, Reader::Pdf); }
bool CFileInspector::isSVG(const fs::path& file) { return name_ends(file, Reader::Svg); }

bool CFileInspector::isQNEPS(const fs::path& file) {
    return has(finder(file), kEPSF, kNVQN) || name_ends(file, Reader::Eps);
}

bool CFileInspector::isTeX(const fs::path& file) { return name_ends(file, Reader::TeX); }
bool CFileInspector::isMathML(const fs::path& file) { return name_ends(file, Reader::MathML); }
bool CFileInspector::isAsciiMath(const fs::path& file) { return name_ends(file, Reader::AsciiMath); }
bool CFileInspector::isSpeechText(const fs::path& file) { return name_ends(file, Reader::Speech); }

// ---- typed ----

bool CFileInspector::getMathFileType(const fs::path& file, FourCharCode* type) {
    if (!type) return false;
    // The Finder type first (the pictures, and a clipping as its picture),
    // then the name.
    if (const Info i = finder(file); i.known)
        if (const FourCharCode kept = file_formats::KeptTypeOfFinderType(i.codes.type); kept != kNoType)
            return answer(type, kept);
    *type = file_formats::KeptType(extension(file));
    // On failure `*type` has been set to 0, not left as it was.
    return *type != 0;
}

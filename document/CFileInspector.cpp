#include "document/CFileInspector.h"

#include "document/QNFile.h"

#include <initializer_list>

using namespace doc_types;
namespace fs = std::filesystem;

std::string FourCharText(FourCharCode code) {
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

namespace {

// The base letter of a Latin-1 letter with a diacritic (U+00C0 to U+00FF).
char latin1_base(unsigned cp) {
    static const char kBase[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    return kBase[cp - 0xC0];
}

std::string upper_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

bool name_ends(const fs::path& file, std::initializer_list<const char*> suffixes) {
    const std::string name = CFileInspector::UpperName(file.filename().string());
    for (const char* s : suffixes)
        if (CFileInspector::isFileExtension(name, s)) return true;
    return false;
}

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

// The own picture types: GIF and PICT by either creator, JPEG and PNG by ours.
bool own_picture(const Info& i) {
    return has(i, kPICT, kNVQN) || has(i, kPICT, kVIZI) || has(i, kGIFf, kNVQN) || has(i, kGIFf, kVIZI) ||
           has(i, kJPEG, kNVQN) || has(i, kPNGf, kNVQN);
}

// The extension after the last dot, upper-cased; empty when there is none.
std::string extension(const fs::path& file) {
    const std::string name = file.filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size()) return {};
    return upper_ascii(name.substr(dot + 1));
}

bool ext_is(const fs::path& file, std::initializer_list<const char*> exts) {
    const std::string e = extension(file);
    if (e.empty()) return false;
    for (const char* x : exts)
        if (e == x) return true;
    return false;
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

bool CFileInspector::isQNFDocument(const fs::path& file) {
    return has(finder(file), kQNFF) || name_ends(file, {".QNF"});
}

bool CFileInspector::isQNClip(const fs::path& file) {
    return has(finder(file), kQNCL, kNVQN) || name_ends(file, {".QNC"});
}

bool CFileInspector::isQNPict(const fs::path& file) {
    return own_picture(finder(file)) || name_ends(file, {".PICT", ".PIC", ".GIF", ".JPG", ".JPEG", ".BMP", ".PNG"});
}

bool CFileInspector::isWMF(const fs::path& file) { return name_ends(file, {".WMF"}); }
bool CFileInspector::isPDF(const fs::path& file) { return name_ends(file, {".PDF"}); }
bool CFileInspector::isSVG(const fs::path& file) { return name_ends(file, {".SVG"}); }

bool CFileInspector::isQNEPS(const fs::path& file) {
    // Every name the Open dialog's filter offers opens.
    return has(finder(file), kEPSF, kNVQN) || name_ends(file, {".EPS", ".EPSF"});
}

bool CFileInspector::isTeX(const fs::path& file) { return name_ends(file, {".TEX", ".TXT", ".LATEX", ".LTX", ".LAT"}); }

bool CFileInspector::isMathML(const fs::path& file) {
    return name_ends(file, {".XML", ".MML", ".MATHML", ".XHTML", ".HTML", ".HTM"});
}

bool CFileInspector::isAsciiMath(const fs::path& file) { return name_ends(file, {".TXT", ".TEXT", ".AMATH"}); }
bool CFileInspector::isSpeechText(const fs::path& file) { return name_ends(file, {".MATHTXT", ".MATHTEXT"}); }

// ---- typed family ----

bool CFileInspector::isQNFDocument(const fs::path& file, FourCharCode* type) {
    if (has(finder(file), kQNFF) || ext_is(file, {"QNF"})) return answer(type, kQNFF);
    return false;
}

bool CFileInspector::isQNPict(const fs::path& file, FourCharCode* type) {
    if (own_picture(finder(file)) || ext_is(file, {"PICT", "PIC", "GIF", "JPG", "JPEG", "BMP", "PNG"}))
        return answer(type, kPICT);
    return false;
}

bool CFileInspector::isPDF(const fs::path& file, FourCharCode* type) {
    return ext_is(file, {"PDF"}) && answer(type, kPDF);
}

bool CFileInspector::isSVG(const fs::path& file, FourCharCode* type) {
    return ext_is(file, {"SVG"}) && answer(type, kSVG);
}

bool CFileInspector::isQNEPS(const fs::path& file, FourCharCode* type) {
    if (has(finder(file), kEPSF, kNVQN) || ext_is(file, {"EPS", "EPSF"})) return answer(type, kEPSF);
    return false;
}

bool CFileInspector::isTeX(const fs::path& file, FourCharCode* type) {
    if (ext_is(file, {"TEX", "LTX"})) return answer(type, kLTeX);
    if (ext_is(file, {"TEXT", "TXT"})) return answer(type, kTEXT);
    if (ext_is(file, {"LATEX", "LAT", "AMS"})) return answer(type, kAMTX);
    return false;
}

bool CFileInspector::isMathML(const fs::path& file, FourCharCode* type) {
    return ext_is(file, {"XML", "MML", "MATHML", "XHTML", "HTML", "HTM"}) && answer(type, kMML);
}

bool CFileInspector::isAsciiMath(const fs::path& file, FourCharCode* type) {
    return ext_is(file, {"TXT", "TEXT", "AMATH"}) && answer(type, kAMAT);
}

bool CFileInspector::isSpeechText(const fs::path& file, FourCharCode* type) {
    return ext_is(file, {"MATHTXT", "MATHTEXT"}) && answer(type, kSPCH);
}

bool CFileInspector::isMSWord(const fs::path& file, FourCharCode* type) {
    if (ext_is(file, {"DOC"})) return answer(type, kDOC);
    if (ext_is(file, {"DOCX"})) return answer(type, kDOCX);
    return false;
}

bool CFileInspector::getMathFileType(const fs::path& file, FourCharCode* type) {
    if (!type) return false;
    const Info i = finder(file);
    if (i.known) {
        for (FourCharCode t : {kEPSF, kGIFf, kJPEG, kPDF, kPICT, kPNGf, kSVG})
            if (i.codes.type == t) return answer(type, t);
        if (i.codes.type == kQNCL) return answer(type, kPICT);
    }
    struct Row {
        std::initializer_list<const char*> exts;
        FourCharCode code;
    };
    static const Row kRows[] = {
        {{"QNF"}, kQNFF},
        {{"PICT", "PIC"}, kPICT},
        {{"PNG"}, kPNGf},
        {{"EPS", "EPSF"}, kEPSF},
        {{"PDF"}, kPDF},
        {{"SVG"}, kSVG},
        {{"JPG", "JPEG"}, kJPEG},
        {{"GIF"}, kGIFf},
        {{"TEX", "LATEX"}, kLTeX},
        {{"AMS"}, kAMTX},
        {{"TXT"}, kAMAT},
        {{"MATHTXT"}, kSPCH},
        {{"XML", "HTML", "MML", "MATHML", "XHTML", "HTM"}, kMML},
        {{"QNC"}, kPICT},
        {{"BMP", "WMF"}, kPNGf},
    };
    *type = 0;
    for (const Row& r : kRows)
        if (ext_is(file, r.exts)) {
            *type = r.code;
            break;
        }
    return *type != 0;
}

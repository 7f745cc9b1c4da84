#include "export/FileFormats.h"

#include <algorithm>
#include <cctype>

namespace file_formats {

using namespace file_types;

namespace {

constexpr uint32_t kPictureOptions = kGreyOrColour | kExportScale;
constexpr uint32_t kRasterOptions = kExportScale | kRaster;

// Own pictures are read as pictures whatever they are written as: the PICT
// row reads them all.  The TeX rows read "txt" as LaTeX; the AsciiMath row
// reads it too, for the readers that ask for AsciiMath.
constexpr FileFormat kFormats[] = {
    {kQNFF, "Quillnote document", "qnf", "qnf", "qnf", "application/x-quillnote-qnf", Reader::Qnf, kNoOptions, true, true},
    {kQNCL, "Quillnote clipping", "", "qnc", "", "application/x-quillnote-clipping", Reader::QnClip, kNoOptions, false, false},
    {kPICT, "PICT picture", "pict", "pict pic gif jpg jpeg bmp png", "pict pic qnc", "application/x-quillnote-pict",
     Reader::OwnPicture, kPictureOptions, false, true},
    {kWMF, "Windows metafile", "", "wmf", "", "image/wmf", Reader::Wmf, kNoOptions, false, false},
    {kEPSF, "EPS", "eps", "eps epsf", "eps epsf", "application/postscript", Reader::Eps, kGreyOrColour | kVector,
     false, true},
    {kPDF, "PDF", "pdf", "pdf", "pdf", "application/pdf", Reader::Pdf, kExportScale | kVector, true, true},
    {kMML, "MathML", "xml", "xml mml mathml xhtml html htm", "xml html mml mathml xhtml htm", "application/mathml+xml",
     Reader::MathML, kMathML, false, false},
    {kSVG, "SVG", "svg", "svg", "svg", "image/svg+xml", Reader::Svg, kExportScale | kSvg, true, true},
    {kPNGf, "PNG", "png", "", "png bmp wmf", "image/png", Reader::None, kRasterOptions, true, true},
    {kJPEG, "JPEG", "jpg", "", "jpg jpeg", "image/jpeg", Reader::None, kExportScale, false, true},
    {kGIFf, "GIF", "gif", "", "gif", "image/gif", Reader::None, kExportScale, false, true},
    {kTIFF, "TIFF", "tiff", "", "", "image/tiff", Reader::None, kRasterOptions, false, true},
    {kLTeX, "LaTeX", "tex", "tex ltx", "tex latex", "text/x-tex", Reader::TeX, kTeX, false, false},
    {kTEXT, "TeX", "tex", "text txt", "", "text/x-tex", Reader::TeX, kNoOptions, true, false},
    {kAMTX, "AMS LaTeX", "tex", "latex lat ams", "ams", "text/x-tex", Reader::TeX, kTeX, false, false},
    {kWIKI, "MediaWiki TeX", "tex", "", "", "text/x-tex", Reader::None, kNoOptions, false, false},
    {kAMAT, "AsciiMath", "txt", "txt text amath", "txt", "text/plain", Reader::AsciiMath, kAsciiMath, false, false},
    {kSPCH, "Spoken text", "mathtxt", "mathtxt mathtext", "mathtxt", "text/plain", Reader::Speech, kSpeech, false, false},
    {kDOC, "Word document", "", "doc", "", "application/msword", Reader::Word, kNoOptions, false, false},
    {kDOCX, "Word document", "", "docx", "", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
     Reader::Word, kNoOptions, false, false},
};

constexpr int kEpsRgb = 1, kEpsCmyk = 2;

constexpr SaveAsChoice kSaveAsChoices[] = {
    {1, kQNFF, 0, "Quillnote document (*.qnf)"},
    {3, kPICT, kEpsCmyk, "PICT picture, colour (*.pict)"},
    {4, kPICT, kEpsRgb, "PICT picture, RGB (*.pict)"},
    {5, kEPSF, kEpsRgb, "EPS, RGB (*.eps)"},
    {6, kEPSF, kEpsCmyk, "EPS, CMYK (*.eps)"},
    {7, kPDF, kEpsCmyk, "PDF (*.pdf)"},
    {8, kSVG, kEpsCmyk, "SVG (*.svg)"},
    {10, kPNGf, 0, "PNG (*.png)"},
    {11, kJPEG, 0, "JPEG (*.jpg)"},
    {12, kGIFf, 0, "GIF (*.gif)"},
    {13, kTIFF, 0, "TIFF (*.tiff)"},
    {15, kMML, 0, "MathML (*.xml *.html)"},
    {16, kAMTX, 0, "AMS LaTeX (*.tex)"},
    {17, kLTeX, 0, "LaTeX (*.tex)"},
    {18, kTEXT, 0, "TeX (*.tex)"},
    {19, kWIKI, 0, "MediaWiki TeX (*.tex)"},
    {20, kAMAT, 0, "AsciiMath (*.txt)"},
    {21, kSPCH, 0, "Spoken text (*.mathtxt)"},
};

constexpr BatchChoice kBatchChoices[] = {
    {kQNFF, false, false, "QNF Document"},
    {kPICT, true, true, "PICT (Colour)"},
    {kPICT, false, false, "PICT (Grey)"},
    {kEPSF, false, false, "EPS (Grey)"},
    {kEPSF, true, false, "EPS (Colour)"},
    {kPDF, false, false, "PDF"},
    {kSVG, false, false, "SVG"},
    {kPNGf, false, true, "PNG"},
    {kJPEG, false, false, "JPEG"},
    {kGIFf, false, false, "GIF"},
    {kTIFF, false, false, "TIFF"},
    {kMML, false, true, "MathML"},
    {kAMTX, false, false, "AMS LaTeX"},
    {kLTeX, false, false, "LaTeX"},
    {kTEXT, false, false, "TeX"},
    {kWIKI, false, false, "MediaWiki"},
    {kAMAT, false, false, "AsciiMath"},
    {kSPCH, false, false, "Spoken Text"},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The words of a space-separated list.
std::vector<std::string> words(std::string_view list) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < list.size()) {
        const size_t end = std::min(list.find(' ', at), list.size());
        if (end > at) out.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool listed(std::string_view list, std::string_view extension) {
    const std::string e = lower(extension);
    if (e.empty()) return false;
    for (const std::string& w : words(list))
        if (w == e) return true;
    return false;
}

void addOnce(std::vector<std::string>& list, const std::string& word) {
    if (std::find(list.begin(), list.end(), word) == list.end()) list.push_back(word);
}

std::string patterns(const std::vector<std::string>& extensions) {
    std::string out;
    for (const std::string& e : extensions) out += (out.empty() ? "*." : " *.") + e;
    return out;
}

} // namespace

std::span<const FileFormat> All() { return kFormats; }

const FileFormat* Find(FourCharCode type) {
    for (const FileFormat& f : kFormats)
        if (f.type == type) return &f;
    return nullptr;
}

std::string WrittenExtension(FourCharCode type, bool mathmlHtmlHeader) {
    if (type == kMML && mathmlHtmlHeader) return ".html";
    const FileFormat* f = Find(type);
    return f && !f->written.empty() ? "." + std::string(f->written) : std::string();
}

std::vector<std::string> ReadExtensions(Reader reader) {
    std::vector<std::string> out;
    for (const FileFormat& f : kFormats)
        if (f.reader == reader)
            for (const std::string& w : words(f.reads)) addOnce(out, w);
    return out;
}

std::vector<std::string> ReadExtensions(FourCharCode type) {
    const FileFormat* f = Find(type);
    return f ? words(f->reads) : std::vector<std::string>();
}

const FileFormat* ReadBy(Reader reader, std::string_view extension) {
    for (const FileFormat& f : kFormats)
        if (f.reader == reader && listed(f.reads, extension)) return &f;
    return nullptr;
}

FourCharCode KeptType(std::string_view extension) {
    for (const FileFormat& f : kFormats)
        if (listed(f.keptFrom, extension)) return f.type;
    return kNoType;
}

bool SavedOnSuspend(FourCharCode type) {
    const FileFormat* f = Find(type);
    return f && f->savedOnSuspend;
}

bool EditorOpens(Reader reader) { return reader != Reader::None && reader != Reader::Word; }

std::vector<std::string> OpenFilters(const std::string& importKind) {
    std::vector<std::string> filters;
    const Reader import = importKind == "TeX" ? Reader::TeX : importKind == "MathML" ? Reader::MathML : Reader::None;
    if (import != Reader::None) filters.push_back(importKind + " Files (" + patterns(ReadExtensions(import)) + ")");
    std::vector<std::string> all;
    for (const FileFormat& f : kFormats)
        if (EditorOpens(f.reader))
            for (const std::string& w : words(f.reads)) addOnce(all, w);
    filters.push_back("Equations (" + patterns(all) + ")");
    filters.push_back("All files (*)");
    return filters;
}

std::span<const SaveAsChoice> SaveAsChoices() { return kSaveAsChoices; }

std::span<const BatchChoice> BatchChoices() { return kBatchChoices; }

} // namespace file_formats

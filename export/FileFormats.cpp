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
// reads it too, for the readers that ask for AsciiMath.  Every format
// written but EPS keeps its type when a document is opened from a file of
// it; the TeX, TIFF and MediaWiki files are never taken as their type (no
// extension or Finder type gives it), so theirs is never asked for.
constexpr FileFormat kFormats[] = {
    {.type = kQNFF, .name = "Quillnote document", .written = "qnf", .reads = "qnf", .keptFrom = "qnf",
     .keepsType = true, .mimeType = "application/x-quillnote-qnf", .reader = Reader::Qnf, .dragged = true,
     .copiedText = 9, .copiedTextItem = "QNF text", .text = TextKind::Qnf, .savedOnSuspend = true},
    {.type = kQNCL, .name = "Quillnote clipping", .reads = "qnc", .keptFromFinder = kPICT,
     .mimeType = "application/x-quillnote-clipping", .reader = Reader::QnClip},
    {.type = kPICT, .name = "PICT picture", .written = "pict", .reads = "pict pic gif jpg jpeg bmp png",
     .keptFrom = "pict pic qnc", .keptFromFinder = kPICT, .keepsType = true, .mimeType = "application/x-quillnote-pict",
     .clipboardFlavor = true, .reader = Reader::OwnPicture, .options = kPictureOptions, .savedOnSuspend = true,
     .ownPicture = true, .formerCreator = kVIZI},
    {.type = kWMF, .name = "Windows metafile", .reads = "wmf", .mimeType = "image/wmf", .reader = Reader::Wmf},
    {.type = kEPSF, .name = "EPS", .written = "eps", .reads = "eps epsf", .keptFrom = "eps epsf",
     .keptFromFinder = kEPSF, .mimeType = "application/postscript", .reader = Reader::Eps,
     .options = kGreyOrColour | kVector, .savedOnSuspend = true},
    {.type = kPDF, .name = "PDF", .written = "pdf", .reads = "pdf", .keptFrom = "pdf", .keptFromFinder = kPDF,
     .keepsType = true, .mimeType = "application/pdf", .clipboardFlavor = true, .reader = Reader::Pdf,
     .options = kExportScale | kVector, .dragged = true, .savedOnSuspend = true},
    {.type = kMML, .name = "MathML", .written = "xml", .reads = "xml mml mathml xhtml html htm",
     .keptFrom = "xml html mml mathml xhtml htm", .keepsType = true, .mimeType = "application/mathml+xml",
     .reader = Reader::MathML, .options = kMathML, .copiedText = 1, .copiedTextItem = "MathML",
     .text = TextKind::MathML, .finderType = kTEXT},
    {.type = kSVG, .name = "SVG", .written = "svg", .reads = "svg", .keptFrom = "svg", .keptFromFinder = kSVG,
     .keepsType = true, .mimeType = "image/svg+xml", .clipboardFlavor = true, .reader = Reader::Svg,
     .options = kExportScale | kSvg, .dragged = true, .savedOnSuspend = true},
    {.type = kPNGf, .name = "PNG", .written = "png", .keptFrom = "png bmp wmf", .keptFromFinder = kPNGf,
     .keepsType = true, .mimeType = "image/png", .clipboardFlavor = true, .options = kRasterOptions, .dragged = true,
     .savedOnSuspend = true, .ownPicture = true},
    {.type = kJPEG, .name = "JPEG", .written = "jpg", .keptFrom = "jpg jpeg", .keptFromFinder = kJPEG,
     .keepsType = true, .mimeType = "image/jpeg", .clipboardFlavor = true, .options = kExportScale,
     .savedOnSuspend = true, .ownPicture = true},
    {.type = kGIFf, .name = "GIF", .written = "gif", .keptFrom = "gif", .keptFromFinder = kGIFf, .keepsType = true,
     .mimeType = "image/gif", .options = kExportScale, .savedOnSuspend = true, .ownPicture = true,
     .formerCreator = kVIZI},
    {.type = kTIFF, .name = "TIFF", .written = "tiff", .keepsType = true, .mimeType = "image/tiff",
     .options = kRasterOptions, .savedOnSuspend = true, .creator = kOgle},
    {.type = kLTeX, .name = "LaTeX", .written = "tex", .reads = "tex ltx", .keptFrom = "tex latex", .keepsType = true,
     .mimeType = "text/x-tex", .reader = Reader::TeX, .options = kTeX, .copiedText = 3, .copiedTextItem = "LaTeX",
     .text = TextKind::LaTeX, .finderType = kTEXT},
    {.type = kTEXT, .name = "TeX", .written = "tex", .reads = "text txt", .keepsType = true, .mimeType = "text/x-tex",
     .reader = Reader::TeX, .dragged = true, .copiedText = 4, .copiedTextItem = "TeX", .text = TextKind::TeX,
     .finderType = kTEXT},
    {.type = kAMTX, .name = "AMS LaTeX", .written = "tex", .reads = "latex lat ams", .keptFrom = "ams",
     .keepsType = true, .mimeType = "text/x-tex", .reader = Reader::TeX, .options = kTeX, .copiedText = 2,
     .copiedTextItem = "AMS LaTeX", .text = TextKind::LaTeX, .textMode = 1, .finderType = kTEXT},
    {.type = kWIKI, .name = "MediaWiki TeX", .written = "tex", .keepsType = true, .mimeType = "text/x-tex",
     .copiedText = 5, .copiedTextItem = "MediaWiki LaTeX", .text = TextKind::LaTeX, .textMode = 2,
     .finderType = kTEXT},
    {.type = kAMAT, .name = "AsciiMath", .written = "txt", .reads = "txt text amath", .keptFrom = "txt",
     .keepsType = true, .mimeType = "text/plain", .reader = Reader::AsciiMath, .options = kAsciiMath,
     .copiedText = 6, .copiedTextItem = "AsciiMath", .text = TextKind::AsciiMath, .finderType = kTEXT},
    {.type = kSPCH, .name = "Spoken text", .written = "mathtxt", .reads = "mathtxt mathtext", .keptFrom = "mathtxt",
     .keepsType = true, .mimeType = "text/plain", .reader = Reader::Speech, .options = kSpeech, .copiedText = 7,
     .copiedTextItem = "Spoken text", .text = TextKind::Speech, .finderType = kTEXT},
    {.type = kDOC, .name = "Word document", .reads = "doc", .mimeType = "application/msword", .reader = Reader::Word},
    {.type = kDOCX, .name = "Word document", .reads = "docx",
     .mimeType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document", .reader = Reader::Word},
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

FourCharCode KeptTypeOfFinderType(FourCharCode finderType) {
    const FileFormat* f = Find(finderType);
    return f ? f->keptFromFinder : kNoType;
}

bool KeepsType(FourCharCode type) {
    const FileFormat* f = Find(type);
    return f && f->keepsType;
}

bool SavedOnSuspend(FourCharCode type) {
    const FileFormat* f = Find(type);
    return f && f->savedOnSuspend;
}

FinderCodes WrittenFinderCodes(FourCharCode type) {
    const FileFormat* f = Find(type);
    if (!f) return {type, kNVQN};
    return {f->finderType != kNoType ? f->finderType : type, f->creator};
}

bool IsOwnPicture(FourCharCode finderType, FourCharCode creator) {
    const FileFormat* f = Find(finderType);
    return f && f->ownPicture &&
           (creator == f->creator || (f->formerCreator != kNoType && creator == f->formerCreator));
}

std::vector<std::pair<FourCharCode, std::string_view>> ClipboardFlavors() {
    std::vector<std::pair<FourCharCode, std::string_view>> out;
    for (const FileFormat& f : kFormats)
        if (f.clipboardFlavor) out.emplace_back(f.type, f.mimeType);
    return out;
}

const FileFormat* CopiedTextFormat(int textKind) {
    if (textKind == 0) return nullptr;
    for (const FileFormat& f : kFormats)
        if (f.copiedText == textKind) return &f;
    return nullptr;
}

std::vector<std::string> CopiedTextItems() {
    int last = 0;
    for (const FileFormat& f : kFormats) last = std::max(last, f.copiedText);
    std::vector<std::string> items(std::size_t(last), "-");
    for (const FileFormat& f : kFormats)
        if (f.copiedText > 0) items[std::size_t(f.copiedText - 1)] = std::string(f.copiedTextItem);
    return items;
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

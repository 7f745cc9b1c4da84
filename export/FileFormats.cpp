/*
 * Answers questions about file formats from one constant table, kFormats: which extensions are
 * read and written, which type a document keeps, which Finder codes and clipboard flavours belong
 * to it. The lookups scan the table from the top and stop at the first row that fits, so the order
 * of the rows can decide an answer. The Save As and batch lists come from the same rows, sorted by
 * their offered number and built once on first use. The functions at the end turn the user's
 * MathML and LaTeX options into the parameter blocks of the converters.
 */
#include "export/FileFormats.h"

#include <algorithm>
#include <cctype>

namespace file_formats {

using namespace file_types;

namespace {

// PICT takes this set, while PNG and TIFF take the raster set below; JPEG and GIF carry only the
// scale option.
constexpr uint32_t kPictureOptions = kGreyOrColour | kExportScale;
constexpr uint32_t kRasterOptions = kExportScale | kRaster;
// The EPS colour modes a Save As choice sets.
constexpr int kEpsRgb = 1, kEpsCmyk = 2;

// Own pictures are read as pictures whatever they are written as: the PICT
// row reads them all.  The TeX rows read "txt" as LaTeX; the AsciiMath row
// reads it too, for the readers that ask for AsciiMath.  Every format
// written but EPS keeps its type when a document is opened from a file of
// it; the TeX, TIFF and MediaWiki files are never taken as their type (no
// extension or Finder type gives it), so theirs is never asked for.  Save As
// and the batch converter list the formats in their own order: the
// document, the vector pictures, the raster pictures, the texts.
constexpr FileFormat kFormats[] = {
    {.type = kQNFF,
     .name = "Quillnote document",
     .written = "qnf",
     .reads = "qnf",
     .keptFrom = "qnf",
     .keepsType = true,
     .mimeType = "application/x-quillnote-qnf",
     .reader = Reader::Qnf,
     .dragged = true,
     .copiedText = 9,
     .copiedTextItem = "QNF text",
     .text = TextKind::Qnf,
     .savedOnSuspend = true,
     .writer = Writer::Text,
     .offered = 1,
     .batch = {{"QNF Document"}}},
    {.type = kQNCL,
     .name = "Quillnote clipping",
     .reads = "qnc",
     .keptFromFinder = kPICT,
     .mimeType = "application/x-quillnote-clipping",
     .reader = Reader::QnClip},
    {.type = kPICT,
     .name = "PICT picture",
     .written = "pict",
     .reads = "pict pic gif jpg jpeg bmp png",
     .keptFrom = "pict pic qnc",
     .keptFromFinder = kPICT,
     .keepsType = true,
     .mimeType = "application/x-quillnote-pict",
     .clipboardFlavor = true,
     .reader = Reader::OwnPicture,
     .options = kPictureOptions,
     .savedOnSuspend = true,
     .ownPicture = true,
     .formerCreator = kVIZI,
     .writer = Writer::Pict,
     .offered = 2,
     .newGroup = true,
     .saveAs = {{"colour", kEpsCmyk}, {"RGB", kEpsRgb}},
     .batch = {{"PICT (Colour)", true}, {"PICT (Grey)", false}}},
    {.type = kWMF, .name = "Windows metafile", .reads = "wmf", .mimeType = "image/wmf", .reader = Reader::Wmf},
    {.type = kEPSF,
     .name = "EPS",
     .written = "eps",
     .reads = "eps epsf",
     .keptFrom = "eps epsf",
     .keptFromFinder = kEPSF,
     .mimeType = "application/postscript",
     .reader = Reader::Eps,
     .options = kGreyOrColour | kVector,
     .savedOnSuspend = true,
     .writer = Writer::Eps,
     .offered = 3,
     .saveAs = {{"RGB", kEpsRgb}, {"CMYK", kEpsCmyk}},
     .batch = {{"EPS (Grey)", false}, {"EPS (Colour)", true}}},
    {.type = kPDF,
     .name = "PDF",
     .written = "pdf",
     .reads = "pdf",
     .keptFrom = "pdf",
     .keptFromFinder = kPDF,
     .keepsType = true,
     .mimeType = "application/pdf",
     .clipboardFlavor = true,
     .reader = Reader::Pdf,
     .options = kExportScale | kVector,
     .dragged = true,
     .savedOnSuspend = true,
     .writer = Writer::Pdf,
     .offered = 4,
     .saveAs = {{.epsMode = kEpsCmyk}},
     .batch = {{"PDF"}}},
    {.type = kMML,
     .name = "MathML",
     .written = "xml",
     .writtenWithHtmlHeader = "html",
     .reads = "xml mml mathml xhtml html htm",
     .keptFrom = "xml html mml mathml xhtml htm",
     .keepsType = true,
     .mimeType = "application/mathml+xml",
     .reader = Reader::MathML,
     .options = kMathML,
     .copiedText = 1,
     .copiedTextItem = "MathML",
     .text = TextKind::MathML,
     .finderType = kTEXT,
     .writer = Writer::Text,
     .offered = 10,
     .newGroup = true,
     .batch = {{"MathML"}}},
    {.type = kSVG,
     .name = "SVG",
     .written = "svg",
     .reads = "svg",
     .keptFrom = "svg",
     .keptFromFinder = kSVG,
     .keepsType = true,
     .mimeType = "image/svg+xml",
     .clipboardFlavor = true,
     .reader = Reader::Svg,
     .options = kExportScale | kSvg,
     .dragged = true,
     .savedOnSuspend = true,
     .writer = Writer::Svg,
     .offered = 5,
     .saveAs = {{.epsMode = kEpsCmyk}},
     .batch = {{"SVG"}}},
    {.type = kPNGf,
     .name = "PNG",
     .written = "png",
     .keptFrom = "png bmp wmf",
     .keptFromFinder = kPNGf,
     .keepsType = true,
     .mimeType = "image/png",
     .clipboardFlavor = true,
     .options = kRasterOptions,
     .dragged = true,
     .savedOnSuspend = true,
     .ownPicture = true,
     .writer = Writer::Png,
     .offered = 6,
     .newGroup = true,
     .batch = {{"PNG"}}},
    {.type = kJPEG,
     .name = "JPEG",
     .written = "jpg",
     .keptFrom = "jpg jpeg",
     .keptFromFinder = kJPEG,
     .keepsType = true,
     .mimeType = "image/jpeg",
     .clipboardFlavor = true,
     .options = kExportScale,
     .savedOnSuspend = true,
     .ownPicture = true,
     .writer = Writer::Jpeg,
     .offered = 7,
     .batch = {{"JPEG"}}},
    {.type = kGIFf,
     .name = "GIF",
     .written = "gif",
     .keptFrom = "gif",
     .keptFromFinder = kGIFf,
     .keepsType = true,
     .mimeType = "image/gif",
     .options = kExportScale,
     .savedOnSuspend = true,
     .ownPicture = true,
     .formerCreator = kVIZI,
     .writer = Writer::Gif,
     .offered = 8,
     .batch = {{"GIF"}}},
    {.type = kTIFF,
     .name = "TIFF",
     .written = "tiff",
     .keepsType = true,
     .mimeType = "image/tiff",
     .options = kRasterOptions,
     .savedOnSuspend = true,
     .creator = kOgle,
     .writer = Writer::Tiff,
     .offered = 9,
     .batch = {{"TIFF"}}},
    {.type = kLTeX,
     .name = "LaTeX",
     .written = "tex",
     .reads = "tex ltx",
     .keptFrom = "tex latex",
     .keepsType = true,
     .mimeType = "text/x-tex",
     .reader = Reader::TeX,
     .options = kTeX,
     .copiedText = 3,
     .copiedTextItem = "LaTeX",
     .text = TextKind::LaTeX,
     .finderType = kTEXT,
     .writer = Writer::Text,
     .offered = 12,
     .batch = {{"LaTeX"}}},
    {.type = kTEXT,
     .name = "TeX",
     .written = "tex",
     .reads = "text txt",
     .keepsType = true,
     .mimeType = "text/x-tex",
     .reader = Reader::TeX,
     .dragged = true,
     .copiedText = 4,
     .copiedTextItem = "TeX",
     .text = TextKind::TeX,
     .finderType = kTEXT,
     .writer = Writer::Text,
     .offered = 13,
     .batch = {{"TeX"}}},
    {.type = kAMTX,
     .name = "AMS LaTeX",
     .written = "tex",
     .reads = "latex lat ams",
     .keptFrom = "ams",
     .keepsType = true,
     .mimeType = "text/x-tex",
     .reader = Reader::TeX,
     .options = kTeX,
     .copiedText = 2,
     .copiedTextItem = "AMS LaTeX",
     .text = TextKind::LaTeX,
     .textMode = 1,
     .finderType = kTEXT,
     .writer = Writer::Text,
     .offered = 11,
     .batch = {{"AMS LaTeX"}}},
    {.type = kWIKI,
     .name = "MediaWiki TeX",
     .written = "tex",
     .keepsType = true,
     .mimeType = "text/x-tex",
     .copiedText = 5,
     .copiedTextItem = "MediaWiki LaTeX",
     .text = TextKind::LaTeX,
     .textMode = 2,
     .finderType = kTEXT,
     .writer = Writer::Text,
     .offered = 14,
     .batch = {{"MediaWiki"}}},
    {.type = kAMAT,
     .name = "AsciiMath",
     .written = "txt",
     .reads = "txt text amath",
     .keptFrom = "txt",
     .keepsType = true,
     .mimeType = "text/plain",
     .reader = Reader::AsciiMath,
     .options = kAsciiMath,
     .copiedText = 6,
     .copiedTextItem = "AsciiMath",
     .text = TextKind::AsciiMath,
     .finderType = kTEXT,
     .writer = Writer::Text,
     .offered = 15,
     .batch = {{"AsciiMath"}}},
    {.type = kSPCH,
     .name = "Spoken text",
     .written = "mathtxt",
     .reads = "mathtxt mathtext",
     .keptFrom = "mathtxt",
     .keepsType = true,
     .mimeType = "text/plain",
     .reader = Reader::Speech,
     .options = kSpeech,
     .copiedText = 7,
     .copiedTextItem = "Spoken text",
     .text = TextKind::Speech,
     .finderType = kTEXT,
     .writer = Writer::Text,
     .offered = 16,
     .batch = {{"Spoken Text"}}},
    {.type = kDOC, .name = "Word document", .reads = "doc", .mimeType = "application/msword", .reader = Reader::Word},
    {.type = kDOCX,
     .name = "Word document",
     .reads = "docx",
     .mimeType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
     .reader = Reader::Word},
};

// The cast to unsigned char is required: std::tolower has undefined behaviour for a negative char,
// which a byte above 127 can be.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The words of a space-separated list.
std::vector<std::string> words(std::string_view list) {
    // When no space is left, find gives npos and min turns it into the list's length, so the last
    // word needs no special case. For "eps epsf" the first round takes 0 to 3 and the second 4 to
    // 8. Doubled spaces add no empty words.
    std::vector<std::string> out;
    size_t at = 0;
    while (at < list.size()) {
        const size_t end = std::min(list.find(' ', at), list.size());
        if (end > at) out.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Only the extension asked for is lowered, so the words in the table must be in lower case or they
// can never match. Whole words are compared: "ps" does not match "eps". The extension is given
// without its dot.
bool listed(std::string_view list, std::string_view extension) {
    const std::string e = lower(extension);
    if (e.empty()) return false;
    for (const std::string& w : words(list))
        if (w == e) return true;
    return false;
}

// Keeps the order in which words first appear, which is the order the user sees in the open
// filters. The linear search suits lists of a few dozen words.
void addOnce(std::vector<std::string>& list, const std::string& word) {
    if (std::find(list.begin(), list.end(), word) == list.end()) list.push_back(word);
}

// Turns tex and ltx into "*.tex *.ltx"; an empty list gives an empty string.
std::string patterns(const std::vector<std::string>& extensions) {
    std::string out;
    for (const std::string& e : extensions) out += (out.empty() ? "*." : " *.") + e;
    return out;
}

} // namespace

// The span points into the constant table, so it and the rows reached through it stay valid for
// the whole run.
std::span<const FileFormat> All() { return kFormats; }

// Null means an unknown type, and callers must test for it; a row that is found belongs to the
// table and is never freed.
const FileFormat* Find(FourCharCode type) {
    for (const FileFormat& f : kFormats)
        if (f.type == type) return &f;
    return nullptr;
}

// The result includes the dot. MathML gives ".html" with the header flag and ".xml" without it;
// formats with no second extension ignore the flag. An unknown type, or one that is only read such
// as the Windows metafile, gives an empty string, not a lone dot.
std::string WrittenExtension(FourCharCode type, bool mathmlHtmlHeader) {
    const FileFormat* f = Find(type);
    if (!f) return {};
    if (mathmlHtmlHeader && !f->writtenWithHtmlHeader.empty()) return "." + std::string(f->writtenWithHtmlHeader);
    return !f->written.empty() ? "." + std::string(f->written) : std::string();
}

// Several rows can share a reader, so their lists are merged in table order without repeats. The
// TeX reader gets tex ltx from the LaTeX row, text txt from the TeX row and latex lat ams from the
// AMS row.
std::vector<std::string> ReadExtensions(Reader reader) {
    std::vector<std::string> out;
    for (const FileFormat& f : kFormats)
        if (f.reader == reader)
            for (const std::string& w : words(f.reads)) addOnce(out, w);
    return out;
}

// Unlike the overload by reader, this gives the list of one row alone. It is empty for PNG, whose
// files are read through the PICT row.
std::vector<std::string> ReadExtensions(FourCharCode type) {
    const FileFormat* f = Find(type);
    return f ? words(f->reads) : std::vector<std::string>();
}

// The extension alone is not enough to pick a row: "txt" gives the TeX row for the TeX reader and
// the AsciiMath row for the AsciiMath reader.
const FileFormat* ReadBy(Reader reader, std::string_view extension) {
    for (const FileFormat& f : kFormats)
        if (f.reader == reader && listed(f.reads, extension)) return &f;
    return nullptr;
}

// Searches keptFrom, not reads, and the two can disagree: a bmp file is read through the PICT row
// but its document keeps the PNG type, and a qnc file leads to PICT. An extension that no row
// lists gives kNoType.
FourCharCode KeptType(std::string_view extension) {
    for (const FileFormat& f : kFormats)
        if (listed(f.keptFrom, extension)) return f.type;
    return kNoType;
}

// The kept type need not be the type passed in: a clipping, kQNCL, is kept as kPICT.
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

// The text formats are written under a shared Finder type, so MathML goes out as kTEXT, while a
// row without such an override uses its own type. An unknown type is passed through unchanged with
// the creator kNVQN.
FinderCodes WrittenFinderCodes(FourCharCode type) {
    const FileFormat* f = Find(type);
    if (!f) return {type, kNVQN};
    return {f->finderType != kNoType ? f->finderType : type, f->creator};
}

bool IsOwnPicture(FourCharCode finderType, FourCharCode creator) {
    const FileFormat* f = Find(finderType);
    // The type alone proves nothing, since other programs write the same picture types; the
    // creator must match too. PICT and GIF also accept the former creator kVIZI. The kNoType test
    // keeps a file whose creator is kNoType from matching a row that has no former creator.
    return f && f->ownPicture &&
           (creator == f->creator || (f->formerCreator != kNoType && creator == f->formerCreator));
}

// The flavours come out in table order: PICT, PDF, SVG, PNG, JPEG. The names are views of the
// table's own strings and need no copy.
std::vector<std::pair<FourCharCode, std::string_view>> ClipboardFlavors() {
    std::vector<std::pair<FourCharCode, std::string_view>> out;
    for (const FileFormat& f : kFormats)
        if (f.clipboardFlavor) out.emplace_back(f.type, f.mimeType);
    return out;
}

const FileFormat* CopiedTextFormat(int textKind) {
    // Kind 0 means no text kind, so it must not be compared with the rows.
    if (textKind == 0) return nullptr;
    for (const FileFormat& f : kFormats)
        if (f.copiedText == textKind) return &f;
    return nullptr;
}

std::vector<std::string> CopiedTextItems() {
    int last = 0;
    for (const FileFormat& f : kFormats) last = std::max(last, f.copiedText);
    // Kind n goes to position n - 1, and a kind no row claims keeps the "-". The table uses 1 to 7
    // and 9, so there are nine items, the eighth being "-" and the ninth "QNF text".
    std::vector<std::string> items(std::size_t(last), "-");
    for (const FileFormat& f : kFormats)
        if (f.copiedText > 0) items[std::size_t(f.copiedText - 1)] = std::string(f.copiedTextItem);
    return items;
}

// Word documents have a reader, yet they are kept out of the editor's own open list.
bool EditorOpens(Reader reader) { return reader != Reader::None && reader != Reader::Word; }

std::vector<std::string> OpenFilters(const std::string& importKind) {
    std::vector<std::string> filters;
    // The comparison is exact, case included; any other kind adds no filter of its own, and the
    // list then starts with "Equations".
    const Reader import = importKind == "TeX" ? Reader::TeX : importKind == "MathML" ? Reader::MathML : Reader::None;
    if (import != Reader::None) filters.push_back(importKind + " Files (" + patterns(ReadExtensions(import)) + ")");
    // Rows overlap, as with "txt" and "text" under both TeX and AsciiMath, so addOnce keeps each
    // pattern from appearing twice.
    std::vector<std::string> all;
    for (const FileFormat& f : kFormats)
        if (EditorOpens(f.reader))
            for (const std::string& w : words(f.reads)) addOnce(all, w);
    filters.push_back("Equations (" + patterns(all) + ")");
    filters.push_back("All files (*)");
    return filters;
}

namespace {

// The rows Save As and the batch converter offer, in the order they list them.
std::vector<const FileFormat*> offeredRows() {
    std::vector<const FileFormat*> rows;
    for (const FileFormat& f : kFormats)
        if (f.offered > 0) rows.push_back(&f);
    // The table's order serves the lookups and differs from the listed one: MathML stands before
    // SVG there but is offered tenth, SVG fifth. Equal numbers would keep their table order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FileFormat* a, const FileFormat* b) { return a->offered < b->offered; });
    return rows;
}

// A Save As choice's label: the format's name, the variant after a comma,
// and the extensions it is written with.
std::string saveAsLabel(const FileFormat& f, const SaveAsOffer& offer) {
    // Gives "EPS, CMYK (*.eps)" for a named variant and "MathML (*.xml *.html)" for a format with
    // two written extensions.
    std::string label(f.name);
    if (!offer.variant.empty()) label += ", " + std::string(offer.variant);
    label += " (*." + std::string(f.written);
    if (!f.writtenWithHtmlHeader.empty()) label += " *." + std::string(f.writtenWithHtmlHeader);
    return label + ")";
}

std::vector<SaveAsChoice> makeSaveAsChoices() {
    std::vector<SaveAsChoice> out;
    // Item numbers count from 1 and include separators. The document is 1, the separator 2, PICT 3
    // and 4, EPS 5 and 6, PDF 7, SVG 8, the next separator 9 and PNG 10. Adding a row, a variant
    // or a group therefore shifts every number after it.
    int item = 1;
    for (const FileFormat* f : offeredRows()) {
        if (f->newGroup && !out.empty()) ++item; // the separator's item
        for (int i = 0; i < 2; ++i) {
            const SaveAsOffer& offer = f->saveAs[i];
            // The first offer is always listed, even without a variant name, as for PDF; the
            // second counts only when it is named.
            if (i > 0 && offer.variant.empty()) break;
            out.push_back({item++, f->type, offer.epsMode, saveAsLabel(*f, offer)});
        }
    }
    return out;
}

std::vector<BatchChoice> makeBatchChoices() {
    std::vector<BatchChoice> out;
    for (const FileFormat* f : offeredRows())
        for (int i = 0; i < 2; ++i) {
            const BatchOffer& offer = f->batch[i];
            if (i > 0 && offer.label.empty()) break;
            // Groups are marked by a flag here, not by a skipped number, and only on a format's
            // first choice: "PICT (Colour)" opens a group and "PICT (Grey)" stays in it.
            out.push_back({f->type, offer.colour, f->newGroup && i == 0, offer.label});
        }
    return out;
}

} // namespace

std::span<const SaveAsChoice> SaveAsChoices() {
    // Built on the first call and kept for the rest of the run, so the returned span stays valid;
    // the language makes this initialisation happen once even with several threads.
    static const std::vector<SaveAsChoice> choices = makeSaveAsChoices();
    return choices;
}

std::span<const BatchChoice> BatchChoices() {
    static const std::vector<BatchChoice> choices = makeBatchChoices();
    return choices;
}

st_export_param MathMLParams(const MathMLOptions& o, int16_t compactQnf) {
    st_export_param p;
    p.bCompact = compactQnf;
    p.iNamespace = o.format;
    p.iReserved = 1;
    p.bContentMarkup = o.contentMarkup;
    p.iEntityMode = o.entity;
    // Output for Word drops both the warning comment and the XHTML page, whatever the user's
    // options say; the other settings still apply.
    const bool forWord = o.forWord == 1;
    p.bWarningComment = forWord ? 0 : o.warnings;
    p.bXhtmlPage = forWord ? 0 : o.htmlHeader;
    p.bPretty = o.indent;
    p.bMinimizeAttr = o.minimizeAttr;
    // The TeX math mode has several values, but the converter is told only whether it is nonzero.
    p.bDisplayBlock = o.texMathMode != 0 ? 1 : 0;
    return p;
}

// The dialect is 0 for LaTeX, 1 for AMS LaTeX and 2 for MediaWiki. Dialects other than 2 always
// get the colour package bit on top of the user's AMS choice: with no AMS package chosen, that bit
// alone remains. The conditional binds more loosely than the bitwise or, so the bit is not added
// for MediaWiki.
st_export_param_ltx LatexParams(const LatexOptions& o, int dialect, int16_t compactQnf) {
    st_export_param_ltx p;
    p.bCompact = compactQnf;
    p.iDialect = int16_t(dialect);
    // MediaWiki loads no package.
    p.ulPackages = dialect == 2 ? 0 : uint32_t(o.amsPackages) | kLatexColorPackage;
    p.iMathMode = o.mathMode;
    p.bWarningComment = o.warnings;
    p.bDocument = o.documentClass;
    SetLatexNewLine(p, o.newLine);
    return p;
}

// Takes the same dialect numbers as LatexParams. Each name brings its own leading and trailing
// comma and space, so it can be joined between two other pieces of text; an unknown dialect gives
// an empty string, not null.
const char* LatexConverterName(int dialect) {
    switch (dialect) {
    case 0: return ", LaTeX converter, ";
    case 1: return ", AMS LaTeX converter, ";
    case 2: return ", MediaWIKI(TeXvc) converter, ";
    default: return "";
    }
}

} // namespace file_formats

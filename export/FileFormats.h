#pragma once
// The file formats the program reads and writes, declared once.  Every row
// of the table says what a format is called, the type code it is saved
// under, the extensions it is written and read with, its MIME type, how a
// file of it is read, the options its writer takes and what a drag, a copy
// and the clipboard offer of it, the Finder type and creator its files are
// written with, what an opened file of it is kept as, the writer that makes
// a file of it and the choices Save As and the batch converter offer of it.
// The Open dialog's filters, the file-kind tests, Save As, the batch
// converter's file kinds, output choices and output names, the drag data,
// Copy's text, the system clipboard's flavours, the Finder information of
// saved files and the type an opened document keeps are all made from it.
// The document writes a file with the writer its row names
// (CEqDocument::MakeFileData), Copy's text has the converter its row names,
// and Save and Copy make MathML with the one mapping of the user's options
// below.
#include "MathMLConvert/core/CMlParams.h"
#include "foundation/PlatformTypes.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The type codes of the formats, as files, documents and the batch converter
// carry them.
namespace file_types {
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
inline constexpr FourCharCode kWMF = qn_fourcc("WMF ");
inline constexpr FourCharCode kMML = qn_fourcc("MML ");
inline constexpr FourCharCode kAMTX = qn_fourcc("AMTX");
inline constexpr FourCharCode kLTeX = qn_fourcc("LTeX");
inline constexpr FourCharCode kTEXT = qn_fourcc("TEXT");
inline constexpr FourCharCode kWIKI = qn_fourcc("WIKI");
inline constexpr FourCharCode kAMAT = qn_fourcc("AMAT");
inline constexpr FourCharCode kSPCH = qn_fourcc("SPCH");
inline constexpr FourCharCode kDOC = qn_fourcc("DOC ");
inline constexpr FourCharCode kDOCX = qn_fourcc("DOCX");
inline constexpr FourCharCode kNoType = 0;

// The creators of the Finder information of files.
inline constexpr FourCharCode kNVQN = qn_fourcc("NVQN"); // the program's
inline constexpr FourCharCode kVIZI = qn_fourcc("VIZI"); // own PICT and GIF pictures of earlier versions
inline constexpr FourCharCode kOgle = qn_fourcc("ogle"); // TIFF exports
} // namespace file_types

namespace file_formats {

// How a file of a format is read.
enum class Reader : uint8_t {
    None,       // written only
    Qnf,        // the QNF text itself
    QnClip,     // a clipping of ours, opened as its picture (the editor only)
    OwnPicture, // a picture that carries its QNF text
    Wmf,        // a Windows metafile (the editor only)
    Eps,        // the QNF block inside, else the PostScript converted
    Pdf,        // the same, for PDF
    Svg,        // the QNF block where the SVG export puts it
    MathML,
    TeX,
    AsciiMath,
    Speech,
    Word, // the equations inside a Word document (the batch converter only)
};

// The text a format holds, as Copy and a drag make it: the QNF text itself,
// or the text of one of the editor's converters.
enum class TextKind : uint8_t { None, Qnf, MathML, LaTeX, TeX, AsciiMath, WolframAlpha, Speech };

// What makes a file of a format: the converter its text column names
// (the QNF text itself, or a converted text), or a picture writer.
enum class Writer : uint8_t { None, Text, Pict, Eps, Pdf, Svg, Png, Jpeg, Gif, Tiff };

// The user's options a format's writer takes.
enum Option : uint32_t {
    kNoOptions = 0,
    kGreyOrColour = 1u << 0, // a picture drawn in colour or in grey
    kExportScale = 1u << 1,  // drawn at the export scale
    kRaster = 1u << 2,       // image resolution (and for PNG the white background)
    kVector = 1u << 3,       // minimum bounding box, RGB colour, strings by character
    kSvg = 1u << 4,          // indentation, embedded fonts, XML header
    kMathML = 1u << 5,       // namespace, markup, entities, HTML page, QNF and TeX annotations
    kTeX = 1u << 6,          // packages, math mode, new lines, QNF data
    kAsciiMath = 1u << 7,    // delimiters
    kSpeech = 1u << 8,       // the reading rules
};

// A choice Save As offers of a format: the format's name, with the variant
// after a comma, and its extensions; choosing it sets the EPS colour mode
// (1 RGB, 2 CMYK; 0 leaves it).
struct SaveAsOffer {
    std::string_view variant = {};
    int epsMode = 0;
};

// An output choice the batch converter offers of a format: its name in the
// pop-up and whether it is drawn in colour (formats taking kGreyOrColour).
struct BatchOffer {
    std::string_view label = {};
    bool colour = false;
};

// The rows are written with designated initializers: a column a row leaves
// out has the value given here.
struct FileFormat {
    FourCharCode type = file_types::kNoType;
    std::string_view name = {};
    // The extension written, without its dot; empty for formats only read.
    std::string_view written = {};
    // The extension written instead with the MathML HTML-header option.
    std::string_view writtenWithHtmlHeader = {};
    // The extensions read as this format, lower case, separated by spaces.
    std::string_view reads = {};
    // The extensions that getMathFileType maps to this type: the type a
    // document opened from a file with one of them is taken as (the other
    // extensions give no type).
    std::string_view keptFrom = {};
    // The type getMathFileType gives a file whose Finder type is this row's
    // type, before its name is looked at; kNoType: the name decides.
    FourCharCode keptFromFinder = file_types::kNoType;
    // A document opened from a file taken as this type keeps being saved in
    // it, under the file's name; else (EPS) it opens as a QNF document still
    // to be saved.
    bool keepsType = false;
    std::string_view mimeType = {};
    // The type code is a flavour of the system clipboard, which travels as
    // this MIME type.
    bool clipboardFlavor = false;
    Reader reader = Reader::None;
    uint32_t options = kNoOptions;
    bool dragged = false; // a drag of a selection offers the equation in this format
    // The value of the clipboard option "Kind of Text format in Clipboard
    // v7.5" that makes Copy put the equation's text in this format (0: none),
    // and the item that names it in the clipboard options' pop-up.
    int copiedText = 0;
    std::string_view copiedTextItem = {};
    // The text of this format and the converter's mode (LaTeX: 0 plain, 1 AMS,
    // 2 MediaWiki); None for a format that is no text Copy makes.
    TextKind text = TextKind::None;
    int textMode = 0;
    // A modified document of this type is saved when the application is
    // suspended (with that preference on): the document and the pictures,
    // not the texts.
    bool savedOnSuspend = false;
    // The Finder type and creator a file of this format is written with
    // (kNoType: its own type; every text format is a 'TEXT' file).
    FourCharCode finderType = file_types::kNoType;
    FourCharCode creator = file_types::kNVQN;
    // A picture of ours that carries its QNF text, known by its Finder type
    // and the creator it is written with, or by the creator earlier versions
    // wrote it with (kNoType: none); it is read as the PICT row reads.
    bool ownPicture = false;
    FourCharCode formerCreator = file_types::kNoType;
    // What writes a file of this format (None: a format only read).
    Writer writer = Writer::None;
    // Where Save As and the batch converter list this format among the
    // formats they offer (1 first; 0: not offered), whether a divider comes
    // before it, and the choices each offers of it: the second of each only
    // where its text is not empty (a format drawn in grey or in colour has
    // two).
    int offered = 0;
    bool newGroup = false;
    SaveAsOffer saveAs[2] = {};
    BatchOffer batch[2] = {};
};

// Every format, in the order of the Open filter and the file-kind tests.
std::span<const FileFormat> All();
// The row of a type; null for an unknown type.
const FileFormat* Find(FourCharCode type);

// The extension a type is written with, with its dot; "" for an unknown type.
std::string WrittenExtension(FourCharCode type, bool mathmlHtmlHeader);
// The extensions (lower case, no dot) read by a reader, or by a type's row.
std::vector<std::string> ReadExtensions(Reader reader);
std::vector<std::string> ReadExtensions(FourCharCode type);
// The first row of that reader that reads the extension (any letter case,
// no dot); null when none does.
const FileFormat* ReadBy(Reader reader, std::string_view extension);
// The type whose keptFrom lists that extension (any letter case, no dot):
// what getMathFileType takes a file of that name as; kNoType when none.
FourCharCode KeptType(std::string_view extension);
// What getMathFileType takes a file with that Finder type as; kNoType when
// the Finder type says nothing.
FourCharCode KeptTypeOfFinderType(FourCharCode finderType);
// Whether a document opened from a file taken as that type keeps being saved
// in it.
bool KeepsType(FourCharCode type);
// Whether a modified document of that type is saved on suspend.
bool SavedOnSuspend(FourCharCode type);

// The Finder type and creator a file of a type is written with (an unknown
// type: itself, with the program's creator).
struct FinderCodes {
    FourCharCode type;
    FourCharCode creator;
};
FinderCodes WrittenFinderCodes(FourCharCode type);
// Whether a file with that Finder type and creator is a picture of ours.
bool IsOwnPicture(FourCharCode finderType, FourCharCode creator);

// The clipboard flavours that are file formats, with their MIME types, in
// the table's order: what the composition root hands the system clipboard.
std::vector<std::pair<FourCharCode, std::string_view>> ClipboardFlavors();
// The format whose text Copy puts for a value of the clipboard option "Kind
// of Text format in Clipboard v7.5"; null for a value that names none.
const FileFormat* CopiedTextFormat(int textKind);
// The items of the clipboard options' text pop-up, whose item number is that
// option's value: item k names the format Copy puts for k, a value that names
// none is a divider ("-").
std::vector<std::string> CopiedTextItems();
// Whether the editor opens files of the reader (every reader but Word's).
bool EditorOpens(Reader reader);

// The Open dialog's filters: with "TeX" or "MathML" as `importKind` that
// import's own files first, then every file the editor opens, then all files.
std::vector<std::string> OpenFilters(const std::string& importKind = {});

// One choice of the Save As format pop-up, made from the rows' offers in
// their order.
struct SaveAsChoice {
    int item; // the pop-up's item number (the missing numbers are separators)
    FourCharCode type;
    int epsMode; // 1 RGB, 2 CMYK; 0 none
    std::string label;
};
std::span<const SaveAsChoice> SaveAsChoices();

// One output choice of the batch converter, in the order its format pop-up
// lists them after its own "Same Format" item, made from the rows' offers.
struct BatchChoice {
    FourCharCode type;
    bool colour;   // drawn in colour, else in grey (formats taking kGreyOrColour)
    bool newGroup; // a divider comes before it
    std::string_view label;
};
std::span<const BatchChoice> BatchChoices();

// The user's MathML options, as the clipboard options and the export
// options each keep them.
struct MathMLOptions {
    int16_t format = 2;        // 0 MathML 1, 1 MathML 2, 2 MathML 3, 3 MathML for the web
    int16_t contentMarkup = 0; // content MathML where an element has a content form
    int16_t entity = 0;        // 0 numbers, 1 names where safe, 2 names
    int16_t forWord = 0;       // 1: optimized for Word (no warning comments, no HTML page)
    int16_t warnings = 1;      // warnings as comments
    int16_t htmlHeader = 1;    // an HTML page around the equation
    int16_t indent = 1;
    int16_t minimizeAttr = 1;
    int16_t texMathMode = 0; // the one choice between in-line (0) and display the user makes
};
// The MathML export's parameters for the user's options, for a QNF text in
// the compact spelling (1) or the long one (0): what Save and Copy both
// write with.
st_export_param MathMLParams(const MathMLOptions& options, int16_t compactQnf);

// The user's LaTeX options, as the clipboard options and the export options
// each keep them.
struct LatexOptions {
    int32_t amsPackages = 0;   // the AMS packages a LaTeX text loads
    int16_t mathMode = 0;      // in-line (0) or one of the display forms
    int16_t warnings = 1;      // warnings as comments
    int16_t documentClass = 1; // a whole document around the equation
    int16_t newLine = 0;       // the line end: 1 CR, 2 CR LF, else LF
};
// The LaTeX export's parameters for the user's options in a dialect (0
// LaTeX, 1 AMS LaTeX, 2 MediaWiki, 4 a forum's LaTeX), for a QNF text in the
// compact spelling (1) or the long one (0): what Save and Copy both write
// with.
st_export_param_ltx LatexParams(const LatexOptions& options, int dialect, int16_t compactQnf);
// The converter's name a creator line of a LaTeX text of the dialect gives;
// "" for a dialect whose text carries none.
const char* LatexConverterName(int dialect);

} // namespace file_formats

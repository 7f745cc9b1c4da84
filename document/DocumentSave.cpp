// Saving and exporting: one dispatcher turns the document into the bytes of
// a file type and writes them through a temporary file renamed over the
// target, so a failed save leaves the old file, the document's file and its
// type as they were.
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "document/CEqDocument.h"
#include "document/CFileInspector.h"
#include "document/DocumentClipboard.h"
#include "document/DocumentClock.h"
#include "document/EpsToPdf.h"
#include "document/PictComments.h"
#include "document/SaveAsDialog.h"
#include "editor/CEqEdit.h"
#include "export/EpsWriter.h"
#include "export/FileFormats.h"
#include "export/PdfWriter.h"
#include "export/RasterExports.h"
#include "export/SaveAsOptions.h"
#include "foundation/Alerts.h"
#include "model/ModelHooks.h"
#include "svg/SvgExport.h"
#include "tex/TexWriter.h"

#include <algorithm>
#include <cstring>

namespace fs = std::filesystem;
using namespace doc_types;

namespace {

constexpr size_t kMaxSaveWarningText = 255;
constexpr int kMmlForWord = 1;
// The EPS colour modes the Save As formats set, and a mode that is neither
// (the EPS writer draws every mode but the colour one in grey).
constexpr int kEpsRgbMode = 1, kEpsCmykMode = 2, kEpsGreyMode = -1;

using file_formats::TextKind;
using file_formats::Writer;

const ImportExportOption& exportOptions() { return CPref::GetDefault()->options; }

std::string creator_line(const char* converter) {
    const std::tm t = doc_clock::localTime();
    char date[64];
    std::snprintf(date, sizeof date, "%d.%d.%d %02d:%02d ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min);
    return std::string("Quillnote Deskmate Zerizaz") + " Mac " + "v9.33" + converter + date;
}

std::string engine_warnings() {
    CMlWarning* w = CMlSingleton<CMlWarning>::GetInstance();
    std::string text = w ? w->OutputToString() : std::string();
    if (text.size() > kMaxSaveWarningText) text.resize(kMaxSaveWarningText);
    return text;
}

void report_export_error() {
    CMlError* err = CMlSingleton<CMlError>::GetInstance();
    const std::string msg = err ? err->UserText() : std::string();
    say_alert("Error while exporting!! %s", msg.c_str());
}

// Restores a value when the scope ends.
template <class T>
struct Restore {
    T& ref;
    T saved;
    explicit Restore(T& r) : ref(r), saved(r) {}
    ~Restore() { ref = saved; }
};

qn::exporter::RasterOptions raster_options() {
    qn::exporter::RasterOptions r;
    r.dpi = std::max(1, 72 * CEqPref::sCopyRateStatus / 100);
    r.resolutionInfo = exportOptions().imageResolution;
    r.whiteBackground = exportOptions().whiteBackground != 0;
    return r;
}

// The settings the EPS and PDF writers take (the PDF at the copy rate,
// which the save commands set to the export rate while they write).
qn::exporter::VectorSaveSettings vector_settings() {
    qn::exporter::VectorSaveSettings v;
    v.minimumBoundingBox = exportOptions().minimumBoundingBox != 0;
    v.useRgbColour = exportOptions().epsUseRgbColor != 0;
    v.stringByChar = exportOptions().epsStringByChar != 0;
    v.exportRate = CEqPref::sCopyRateStatus;
    return v;
}

// What the document tells the picture writers.
struct PictureFacts {
    const std::string& title;
    bool grey; // the document asks for grey pictures
};

// A failure the user can act on is named: a page or a picture too large,
// a PICT past its 16-bit coordinates.  Whether it was.
bool name_too_large(const qn::exporter::ExportResult& r) {
    if (r.ok()) return false;
    if (r.failure == qn::exporter::ExportFailure::TooLargeForPage)
        NoteAlertToUser(kDocMessages, kMsgTooLargeForPage);
    else if (r.failure == qn::exporter::ExportFailure::TooLargeForPixels)
        NoteAlertToUser(kDocMessages, kMsgTooLargeForPixels);
    else if (r.failure == qn::exporter::ExportFailure::TooLargeForPict)
        NoteAlertToUser(kDocMessages, kMsgTooLargeForPict);
    else
        return false;
    return true;
}

// The bytes of a picture; a picture not made is reported.
std::optional<std::string> picture_bytes(const qn::exporter::ExportResult& r, bool& reported) {
    if (!r.ok() || r.data.empty()) {
        if (!name_too_large(r)) NoteAlertToUser(kDocMessages, kMsgNoPicture);
        reported = true;
        return std::nullopt;
    }
    return r.data;
}

std::optional<std::string> eps_file(CEqEdit& e, const PictureFacts& facts) {
    qn::exporter::EpsOptions eo = qn::exporter::save_as_eps_options(vector_settings());
    eo.title = facts.title;
    if (const auto& name = qn_model::hooks().styleSetName) eo.styleSetName = name();
    // Both colour modes of Save As write colour: "EPS, RGB" its process
    // colours as RGB, "EPS, CMYK" as the options say.  A document asked
    // for grey pictures writes grey levels.
    if (facts.grey) {
        eo.mode = kEpsGreyMode;
    } else if (qn::exporter::ExportEpsf_getEPSMode() == kEpsRgbMode) {
        eo.mode = kEpsCmykMode;
        eo.useRgbColour = true;
    }
    auto r = qn::exporter::ExportEpsf(e, eo);
    if (!r.ok()) return std::nullopt;
    return std::move(r.data);
}

std::optional<std::string> pdf_file(CEqEdit& e, bool& reported) {
    auto r = qn::exporter::ExportPdf(e, qn::exporter::save_as_pdf_options(vector_settings()));
    if (name_too_large(r)) reported = true;
    if (!r.ok()) return std::nullopt;
    return std::move(r.data);
}

// The file of a picture format, by the writer its row names.
std::optional<std::string> picture_file(CEqEdit& e, Writer writer, const PictureFacts& facts, bool& reported) {
    switch (writer) {
    case Writer::Eps: return eps_file(e, facts);
    case Writer::Pdf: return pdf_file(e, reported);
    // The same writer as the batch converter's, with the QNF comment.
    case Writer::Svg: return epsf_save_svg(&e, SvgOptionsFromPreferences());
    case Writer::Gif: return picture_bytes(qn::exporter::ExportGif(e, raster_options()), reported);
    case Writer::Jpeg: return picture_bytes(qn::exporter::ExportJpeg(e, raster_options()), reported);
    case Writer::Png: return picture_bytes(qn::exporter::ExportPNG(e, raster_options()), reported);
    case Writer::Tiff: return picture_bytes(qn::exporter::ExportTIFF(e, raster_options()), reported);
    case Writer::Pict: {
        EquationPictureOptions po = EquationPictureOptions::FromPreferences();
        po.grey = facts.grey;
        return picture_bytes(MakeEquationPict(e, po), reported);
    }
    case Writer::None:
    case Writer::Text: break;
    }
    return std::nullopt;
}

// A converter's text and how its warnings are shown: as a note, else as an
// alert.
struct Converted {
    bool ok = false;
    std::string text;
    bool notify = true;
};

// The QNF text the converters annotate their output with: the long spelling
// given, or the compact one.
std::string annotation_qnf(CEqEdit& e, const std::string& qnf, bool compact) {
    if (!compact) return qnf;
    CEqn::gUseQNFannoCompact = true;
    std::string block = e.eq_save_all_text();
    CEqn::gUseQNFannoCompact = false;
    return block;
}

file_formats::MathMLOptions mathml_options(const ImportExportOption& o) {
    file_formats::MathMLOptions m;
    m.format = o.mathMLExportFormat;
    m.contentMarkup = o.mathMLContentMarkup;
    m.entity = o.mathMLOutputEntity;
    m.forWord = o.mathMLOptimizeForWord;
    m.warnings = o.mathMLWarningComments;
    m.htmlHeader = o.mathMLHtmlHeader;
    m.indent = o.mathMLFormatIndent;
    m.minimizeAttr = o.mathMLMinimizeAttributes;
    m.texMathMode = o.texMathMode;
    return m;
}

Converted mathml_text(CEqEdit& e, const std::string& qnf) {
    const ImportExportOption& o = exportOptions();
    // The text below is in the long spelling.
    const st_export_param p = file_formats::MathMLParams(mathml_options(o), 0);
    const bool forWord = o.mathMLOptimizeForWord == kMmlForWord;
    std::string creator, block, tex;
    if (o.mathMLQnfData) {
        if (!o.mathMLCompactQnfData) creator = " " + creator_line(MathMLConverterName(o.mathMLExportFormat));
        block = annotation_qnf(e, qnf, o.mathMLCompactQnfData);
    }
    if (o.mathMLTeXAnnotation && !o.mathMLOptimizeForWord) {
        if (auto t = ExportTex(&e, e.m_Root, true)) tex = *t;
        while (!tex.empty() && tex.back() == '\0') tex.pop_back();
    }
    Converted c;
    c.ok = ExportToMathML(qnf, c.text, p, forWord ? std::string() : creator, block, tex);
    return c;
}

file_formats::LatexOptions latex_options(const ImportExportOption& o) {
    file_formats::LatexOptions l;
    l.amsPackages = o.latexAmsPackage;
    l.mathMode = o.texMathMode;
    l.warnings = o.texWarningComments;
    l.documentClass = o.texDocumentClass;
    l.newLine = o.texNewLineMark;
    return l;
}

// `dialect`: 0 LaTeX, 1 AMS LaTeX, 2 MediaWiki.
Converted latex_text(CEqEdit& e, const std::string& qnf, int dialect) {
    const ImportExportOption& o = exportOptions();
    // The text below is in the long spelling.
    const st_export_param_ltx p = file_formats::LatexParams(latex_options(o), dialect, 0);
    std::string creator, block;
    if (o.texQnfData) {
        if (!o.texCompactQnfData) creator = creator_line(file_formats::LatexConverterName(dialect));
        block = annotation_qnf(e, qnf, o.texCompactQnfData);
    }
    Converted c;
    c.ok = ExportToLatex(qnf, c.text, p, creator, block, std::string());
    return c;
}

Converted asciimath_text(const std::string& qnf) {
    st_export_param_asciimath p;
    p.bCompact = 0; // the text below is in the long spelling
    p.iDelimiter = exportOptions().asciiMathDelimiterType;
    Converted c;
    c.ok = ExportToAsciiMath(qnf, c.text, p);
    c.notify = false;
    return c;
}

Converted speech_text(const std::string& qnf) {
    const ImportExportOption& o = exportOptions();
    st_export_param_mathspeech p;
    p.bCompact = 0; // the text below is in the long spelling
    p.bReadByWord = o.speechReadByWord;
    p.bReadWholeNumber = o.speechReadByWholeNumber;
    p.bAllEndClause = o.speechAllEndClause;
    p.bLastEndClause = o.speechLastEndClause;
    p.bDashBetweenWords = o.speechDashBetweenWords;
    Converted c;
    c.ok = ExportToMathSpeech(qnf, c.text, p);
    c.notify = false;
    return c;
}

// The file of a converted text: a converter's error is reported, its
// warnings shown.
std::optional<std::string> converted_file(CEqEdit& e, const std::string& qnf, const file_formats::FileFormat& f,
                                          bool& reported) {
    if (qnf.empty()) return std::nullopt;
    Converted c;
    switch (f.text) {
    case TextKind::MathML: c = mathml_text(e, qnf); break;
    case TextKind::LaTeX: c = latex_text(e, qnf, f.textMode); break;
    case TextKind::AsciiMath: c = asciimath_text(qnf); break;
    case TextKind::Speech: c = speech_text(qnf); break;
    default: return std::nullopt;
    }
    if (!c.ok) {
        report_export_error();
        reported = true;
        return std::nullopt;
    }
    const std::string warnings = engine_warnings();
    if (!warnings.empty()) {
        if (c.notify)
            say_notify("%s", warnings.c_str());
        else
            say_alert("%s", warnings.c_str());
    }
    return std::move(c.text);
}

// The file of a text format, by the converter its row names.
std::optional<std::string> text_file(CEqEdit& e, const std::string& qnf, const file_formats::FileFormat& f,
                                     bool& reported) {
    switch (f.text) {
    case TextKind::None: return std::nullopt;
    case TextKind::Qnf: return qnf;
    case TextKind::TeX: return ExportTex(&e, e.m_Root, false);
    default: return converted_file(e, qnf, f, reported);
    }
}

} // namespace

std::optional<std::string> CEqDocument::MakeFileData(FourCharCode type) {
    if (!mEditor) return std::nullopt;
    CEqEdit& e = *mEditor;
    const QNF_WINDOW window = SavedWindowFacts();
    const std::string qnf = e.eq_save_all_text(&window);
    // The writer the format's row names.
    const file_formats::FileFormat* format = file_formats::Find(type);
    const Writer writer = format ? format->writer : Writer::None;
    std::optional<std::string> data;
    bool reported = false;
    if (writer == Writer::Text)
        data = text_file(e, qnf, *format, reported);
    else if (writer != Writer::None)
        data = picture_file(e, writer, PictureFacts{mTitle, mGreyOutput}, reported);
    if (!data || data->empty()) {
        if (!reported) NoteAlertToUser(kDocMessages, kMsgNothingToSave);
        return std::nullopt;
    }
    return data;
}

namespace {

// The Finder type and creator written for a file type: the file-format
// table's (every text format is 'TEXT').
FinderInfo finder_info(FourCharCode type) {
    const file_formats::FinderCodes codes = file_formats::WrittenFinderCodes(type);
    return {codes.type, codes.creator};
}

} // namespace

bool CEqDocument::Plug_In_DoAESave(const fs::path& file, FourCharCode type) {
    if (!mEditor) return false;
    auto data = MakeFileData(type);
    if (!data) return false;
    if (const int err = QNFile::WriteWhole(file, *data, finder_info(type)); err != 0) {
        CautionAlertToUser(kDocMessages, kMsgCannotWrite, kCautionAlert);
        return false;
    }
    // Only a written file becomes the document's file and type.
    if (!mFile || !mFile->UsesSpecifier(file)) mFile = std::make_unique<QNFile>(file);
    mFileType = type;
    return true;
}

bool CEqDocument::DoSave() {
    if (!mEditor) return false;
    if (!mFile || !mSpecified) return AskSaveAs(nullptr);
    Restore<int16_t> rate(CEqPref::sCopyRateStatus);
    CEqPref::sCopyRateStatus = CEqPref::sExportRateStatus;
    if (!Plug_In_DoAESave(mFile->GetPath(), mFileType)) return false;
    MarkClean();
    return true;
}

bool CEqDocument::AskSaveAs(fs::path* chosen) {
    if (!mEditor) return false;
    SaveAsDialog dialog(*this, mFileType);
    if (!dialog.ShowDialog()) return false;
    const fs::path file = dialog.GetFile();
    if (chosen) *chosen = file;
    bool ok;
    {
        Restore<int16_t> rate(CEqPref::sCopyRateStatus);
        CEqPref::sCopyRateStatus = CEqPref::sExportRateStatus;
        ok = Plug_In_DoAESave(file, dialog.GetFileType());
    }
    if (!ok) return false;
    mSpecified = true;
    LeaveRecovered();
    SetTitle(mFile->CopyName().empty() ? file.filename().string() : mFile->CopyName());
    MarkClean();
    return true;
}

bool CEqDocument::DoAESave(const fs::path& file, FourCharCode type, bool userChosen) {
    // A request naming a file the user did not choose writes nowhere else
    // than the document's own file.
    if (!userChosen && !UsesFileSpec(file)) return false;
    const FourCharCode t = type == kAnyType ? mFileType : type;
    Restore<int16_t> rate(CEqPref::sCopyRateStatus);
    CEqPref::sCopyRateStatus = CEqPref::sExportRateStatus;
    if (!Plug_In_DoAESave(file, t)) return false;
    mSpecified = true;
    LeaveRecovered();
    SetTitle(file.filename().string());
    MarkClean();
    return true;
}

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
#include "export/FileFormats.h"
#include "export/EpsWriter.h"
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

} // namespace

std::optional<std::string> CEqDocument::MakeFileData(FourCharCode type) {
    if (!mEditor) return std::nullopt;
    CEqEdit& e = *mEditor;
    const ImportExportOption& o = exportOptions();
    const QNF_WINDOW window = SavedWindowFacts();
    const std::string qnf = e.eq_save_all_text(&window);
    std::optional<std::string> data;
    bool reported = false;
    // A failure the user can act on is named: a page or a picture too large,
    // a PICT past its 16-bit coordinates.
    auto too_large = [&](const qn::exporter::ExportResult& r) {
        if (r.ok()) return false;
        if (r.failure == qn::exporter::ExportFailure::TooLargeForPage)
            NoteAlertToUser(kDocMessages, kMsgTooLargeForPage);
        else if (r.failure == qn::exporter::ExportFailure::TooLargeForPixels)
            NoteAlertToUser(kDocMessages, kMsgTooLargeForPixels);
        else if (r.failure == qn::exporter::ExportFailure::TooLargeForPict)
            NoteAlertToUser(kDocMessages, kMsgTooLargeForPict);
        else
            return false;
        reported = true;
        return true;
    };
    auto picture = [&](const qn::exporter::ExportResult& r) -> std::optional<std::string> {
        if (!r.ok() || r.data.empty()) {
            if (!too_large(r)) NoteAlertToUser(kDocMessages, kMsgNoPicture);
            reported = true;
            return std::nullopt;
        }
        return r.data;
    };
    switch (type) {
    case kQNFF: data = qnf; break;
    case kEPSF: {
        qn::exporter::EpsOptions eo = qn::exporter::save_as_eps_options(vector_settings());
        eo.title = mTitle;
        if (const auto& name = qn_model::hooks().styleSetName) eo.styleSetName = name();
        // Both colour modes of Save As write colour: "EPS, RGB" its process
        // colours as RGB, "EPS, CMYK" as the options say.  A document asked
        // for grey pictures writes grey levels.
        if (mGreyOutput) {
            eo.mode = kEpsGreyMode;
        } else if (qn::exporter::ExportEpsf_getEPSMode() == kEpsRgbMode) {
            eo.mode = kEpsCmykMode;
            eo.useRgbColour = true;
        }
        auto r = qn::exporter::ExportEpsf(e, eo);
        if (r.ok()) data = std::move(r.data);
        break;
    }
    case kPDF: {
        auto r = qn::exporter::ExportPdf(e, qn::exporter::save_as_pdf_options(vector_settings()));
        if (r.ok()) data = std::move(r.data);
        too_large(r);
        break;
    }
    case kSVG: {
        // The same writer as the batch converter's, with the QNF comment.
        if (auto svg = epsf_save_svg(&e, SvgOptionsFromPreferences())) data = std::move(*svg);
        break;
    }
    case kGIFf: data = picture(qn::exporter::ExportGif(e, raster_options())); break;
    case kJPEG: data = picture(qn::exporter::ExportJpeg(e, raster_options())); break;
    case kPNGf: data = picture(qn::exporter::ExportPNG(e, raster_options())); break;
    case kTIFF: data = picture(qn::exporter::ExportTIFF(e, raster_options())); break;
    case kPICT: {
        EquationPictureOptions po = EquationPictureOptions::FromPreferences();
        po.grey = mGreyOutput;
        data = picture(MakeEquationPict(e, po));
        break;
    }
    case kTEXT: data = ExportTex(&e, e.m_Root, false); break;
    case kMML:
    case kLTeX:
    case kAMTX:
    case kWIKI:
    case kAMAT:
    case kSPCH: {
        if (qnf.empty()) break;
        std::string out;
        bool ok = false, notify = true;
        if (type == kMML) {
            st_export_param p;
            p.bCompact = 0; // the text below is in the long spelling
            p.iNamespace = o.mathMLExportFormat;
            p.iReserved = 1;
            p.bContentMarkup = o.mathMLContentMarkup;
            p.iEntityMode = o.mathMLOutputEntity;
            const bool forWord = o.mathMLOptimizeForWord == kMmlForWord;
            p.bWarningComment = forWord ? 0 : o.mathMLWarningComments;
            p.bXhtmlPage = forWord ? 0 : o.mathMLHtmlHeader;
            p.bPretty = o.mathMLFormatIndent;
            p.bMinimizeAttr = o.mathMLMinimizeAttributes;
            // The one choice between in-line and display the user makes.
            p.bDisplayBlock = o.texMathMode != 0 ? 1 : 0;
            std::string creator, block, tex;
            if (o.mathMLQnfData) {
                if (!o.mathMLCompactQnfData) creator = " " + creator_line(MathMLConverterName(o.mathMLExportFormat));
                block = qnf;
                if (o.mathMLCompactQnfData) {
                    CEqn::gUseQNFannoCompact = true;
                    block = e.eq_save_all_text();
                    CEqn::gUseQNFannoCompact = false;
                }
            }
            if (o.mathMLTeXAnnotation && !o.mathMLOptimizeForWord) {
                if (auto t = ExportTex(&e, e.m_Root, true)) tex = *t;
                while (!tex.empty() && tex.back() == '\0') tex.pop_back();
            }
            ok = ExportToMathML(qnf, out, p, forWord ? std::string() : creator, block, tex);
        } else if (type == kAMAT) {
            st_export_param_asciimath p;
            p.bCompact = 0; // the text below is in the long spelling
            p.iDelimiter = o.asciiMathDelimiterType;
            ok = ExportToAsciiMath(qnf, out, p);
            notify = false;
        } else if (type == kSPCH) {
            st_export_param_mathspeech p;
            p.bCompact = 0; // the text below is in the long spelling
            p.bReadByWord = o.speechReadByWord;
            p.bReadWholeNumber = o.speechReadByWholeNumber;
            p.bAllEndClause = o.speechAllEndClause;
            p.bLastEndClause = o.speechLastEndClause;
            p.bDashBetweenWords = o.speechDashBetweenWords;
            ok = ExportToMathSpeech(qnf, out, p);
            notify = false;
        } else {
            st_export_param_ltx p;
            p.bCompact = 0; // the text below is in the long spelling
            p.iDialect = type == kLTeX ? 0 : type == kAMTX ? 1 : 2;
            p.ulPackages = type == kWIKI ? 0 : uint32_t(o.latexAmsPackage) | kLatexColorPackage;
            p.iMathMode = o.texMathMode;
            p.bWarningComment = o.texWarningComments;
            p.bDocument = o.texDocumentClass;
            SetLatexNewLine(p, o.texNewLineMark);
            std::string creator, block;
            if (o.texQnfData) {
                if (!o.texCompactQnfData)
                    creator = creator_line(type == kAMTX   ? ", AMS LaTeX converter, "
                                           : type == kLTeX ? ", LaTeX converter, "
                                                           : ", MediaWIKI(TeXvc) converter, ");
                block = qnf;
                if (o.texCompactQnfData) {
                    CEqn::gUseQNFannoCompact = true;
                    block = e.eq_save_all_text();
                    CEqn::gUseQNFannoCompact = false;
                }
            }
            ok = ExportToLatex(qnf, out, p, creator, block, std::string());
        }
        if (!ok) {
            report_export_error();
            reported = true;
            break;
        }
        const std::string warnings = engine_warnings();
        if (!warnings.empty()) {
            if (notify)
                say_notify("%s", warnings.c_str());
            else
                say_alert("%s", warnings.c_str());
        }
        data = std::move(out);
        break;
    }
    default: break;
    }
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

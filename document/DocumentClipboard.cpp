// The copy's services: the system clipboard as the copy's destination, and
// the pictures, TeX text and PDF source made by the exporters.
#include "document/DocumentClipboard.h"

#include "MathMLConvert/core/CMlReaderHooks.h"
#include "actions/PasteSource.h"
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "app/SuspendWork.h"
#include "document/EpsToPdf.h"
#include "document/PictComments.h"
#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "export/EmbeddedQnf.h"
#include "export/EpsWriter.h"
#include "export/EquationPicture.h"
#include "export/FileFormats.h"
#include "export/PdfWriter.h"
#include "export/PdfFromEps.h"
#include "export/RasterExports.h"
#include "foundation/Clipboard.h"
#include "platform/framework/UScrap.h"
#include "svg/SvgExport.h"
#include "tex/TexImport.h"
#include "tex/TexWriter.h"

#include <algorithm>
#include <memory>

namespace {

// The colour mode of the EPS that becomes the clipboard's PDF.
constexpr int kPdfEpsMode = 2;
constexpr int kPointsPerInch = 72;
constexpr int kPercent = 100;
// The largest export scale of an SVG, in per cent.
constexpr int kMaxSvgRate = 10000;
constexpr FourCharCode kTeXFlavor = qn_fourcc("urln");

// Writes where the readers read: the system clipboard when it is the one
// installed, otherwise the writer that was there before (in memory).
class SystemClipboardWriter final : public qn_editor::ClipboardWriter {
public:
    explicit SystemClipboardWriter(qn_editor::ClipboardWriter& fallback) : m_Fallback(fallback) {}
    bool clear() override {
        if (!systemInstalled()) return m_Fallback.clear();
        UScrap::ClearData();
        return true;
    }
    bool put(FourCharCode flavor, const std::string& bytes) override {
        if (!systemInstalled()) return m_Fallback.put(flavor, bytes);
        // Other programs read the TeX text as text: no terminating NUL
        // (paste cuts trailing NULs off anyway).
        if (flavor == kTeXFlavor && !bytes.empty() && bytes.back() == '\0') {
            std::string text = bytes;
            while (!text.empty() && text.back() == '\0') text.pop_back();
            return UScrap::AddData(flavor, text);
        }
        return UScrap::AddData(flavor, bytes);
    }
    bool promise(FourCharCode flavor, qn_editor::FlavorMaker make) override {
        if (!systemInstalled()) return m_Fallback.promise(flavor, std::move(make));
        return UScrap::Promise(flavor, std::move(make));
    }

private:
    static bool systemInstalled() { return dynamic_cast<QtClipboard*>(&qn::clipboard()) != nullptr; }
    qn_editor::ClipboardWriter& m_Fallback;
};

// How many pictures the copies drew.
unsigned gPicturesDrawn = 0;

qn::exporter::RasterOptions copyRasterOptions() {
    qn::exporter::RasterOptions r;
    r.dpi = std::max(1, kPointsPerInch * CEqPref::sCopyRateStatus / kPercent);
    r.resolutionInfo = CPref::GetDefault()->options.imageResolution;
    r.whiteBackground = CPref::GetDefault()->options.whiteBackground != 0;
    return r;
}

qn::exporter::PdfOptions copyPdfOptions() {
    qn::exporter::PdfOptions po;
    po.minimumBoundingBox = CPref::GetDefault()->options.minimumBoundingBox != 0;
    po.copyRate = CEqPref::sCopyRateStatus;
    return po;
}

qn::exporter::EpsOptions copyEpsOptionsForPdf() {
    qn::exporter::EpsOptions eo;
    eo.minimumBoundingBox = CPref::GetDefault()->options.minimumBoundingBox != 0;
    eo.fromPdf = true;
    eo.copyRate = CEqPref::sCopyRateStatus;
    eo.mode = kPdfEpsMode;
    return eo;
}

std::optional<std::string> dataOf(qn::exporter::ExportResult r) {
    if (!r.ok() || r.data.empty()) return std::nullopt;
    return std::move(r.data);
}

using Copied = std::shared_ptr<const qn_editor::CopiedEquation>;

// Whether a raster picture of the copy would clearly have more pixels a side
// than a picture has: it is not offered then, so that the program that pastes
// takes another flavour instead of being refused.  Judged by the window's
// layout, scaled to the copy's rate, with room for the layout's rounding.
bool tooLargeForPixels(const qn_editor::CopiedEquation& c) {
    if (!c.wholeFrame || c.viewRate <= 0) return false;
    const double scale = double(std::max(1, int(CEqPref::sCopyRateStatus))) / c.viewRate;
    const double w = std::abs(c.wholeFrame->right - c.wholeFrame->left) * scale;
    const double h = std::abs(c.wholeFrame->bottom - c.wholeFrame->top) * scale;
    constexpr double kRoom = 1.05;
    return std::max(w, h) > qn::exporter::kLargestPicture * kRoom;
}

// The maker of one picture flavour of a copy, with the options in force now.
qn_editor::FlavorMaker pictureMaker(FourCharCode flavor, Copied copied) {
    using namespace file_types;
    switch (flavor) {
    case kPICT:
        return [copied, o = EquationPictureOptions::FromPreferences()]() -> std::optional<std::string> {
            std::unique_ptr<CEqEdit> scratch = copied->scratch();
            if (!scratch) return std::nullopt;
            return dataOf(MakeEquationPict(*scratch, o));
        };
    case kJPEG:
        if (tooLargeForPixels(*copied)) return {};
        return [copied, o = copyRasterOptions()] { return dataOf(qn::exporter::ExportJpeg(copied->qnf, o)); };
    case kPNGf:
        if (tooLargeForPixels(*copied)) return {};
        return [copied, o = copyRasterOptions()] { return dataOf(qn::exporter::ExportPNG(copied->qnf, o)); };
    case kPDF:
        // Drawn in process with its fonts; an equation too large for that
        // goes through its EPS and Ghostscript.
        return [copied, o = copyPdfOptions(), eo = copyEpsOptionsForPdf()]() -> std::optional<std::string> {
            if (auto pdf = dataOf(qn::exporter::ExportPdfFromQnf(copied->qnf, o))) return pdf;
            std::unique_ptr<CEqEdit> scratch = copied->scratch();
            if (!scratch) return std::nullopt;
            auto eps = dataOf(qn::exporter::ExportEpsf(*scratch, eo));
            return eps ? ConvertEpsToPdf(*eps) : std::nullopt;
        };
    case kSVG:
        // Written as Save As writes it, with the QNF inside.
        return [copied, o = SvgOptionsFromPreferences()] { return svg_from_qnf(copied->qnf, o); };
    default: return {};
    }
}

} // namespace

std::optional<std::string> CopyPngOf(const std::string& qnf) {
    auto r = qn::exporter::ExportPNG(qnf, copyRasterOptions());
    if (!r.ok() || r.data.empty()) return std::nullopt;
    return std::move(r.data);
}

std::optional<std::string> CopyPdfOf(const std::string& qnf) {
    auto r = qn::exporter::ExportPdfFromQnf(qnf, copyPdfOptions());
    if (!r.ok() || r.data.empty()) return std::nullopt;
    return std::move(r.data);
}

std::optional<std::string> CopySvgOf(const std::string& qnf) { return svg_from_qnf(qnf, SvgOptionsFromPreferences()); }

std::optional<std::string> CopyOf(FourCharCode type, const std::string& qnf, CEqEdit& editor) {
    using namespace file_types;
    switch (type) {
    case kQNFF: return qnf;
    case kPNGf: return CopyPngOf(qnf);
    case kPDF: return CopyPdfOf(qnf);
    case kSVG: return CopySvgOf(qnf);
    case kTEXT: {
        std::unique_ptr<CEqEdit> scratch{editor.ed_make_scratch(qnf)};
        if (!scratch) return std::nullopt;
        auto tex = ExportTex(scratch.get(), scratch->m_Root, true);
        if (!tex || tex->empty()) return std::nullopt;
        return tex;
    }
    default: return std::nullopt;
    }
}

unsigned ClipboardPicturesDrawn() { return gPicturesDrawn; }

SvgExportOptions SvgOptionsFromPreferences() {
    const ImportExportOption& o = CPref::GetDefault()->options;
    SvgExportOptions so;
    so.indent = o.mathMLFormatIndent != 0;
    so.embedFonts = o.svgEmbedUsedFonts != 0;
    so.xmlHeader = o.svgAddXmlHeader != 0;
    so.exportRate = uint16_t(std::clamp<int>(CEqPref::sCopyRateStatus, 1, kMaxSvgRate));
    return so;
}

bool CopyWithSwitches(CEqEdit& editor, const CopySwitches& s) {
    qn_editor::ClipboardOptions& c = qn_editor::prefs().clip;
    const qn_editor::ClipboardOptions saved = c;
    c.putPICT = s.pict;
    c.putPDF = s.pdf;
    c.putText = s.text;
    c.putJPEG = s.jpeg;
    c.putURLN = s.urln;
    const bool ok = editor.ECopy();
    c = saved;
    return ok;
}

void InstallClipboardServices() {
    auto& paste = qn_actions::pasteServices();
    paste.parseTeX = [](const std::string& tex) -> CEq* {
        CEq* tree = nullptr;
        return tex_to_eq(tex, &tree) == 1 ? tree : nullptr;
    };
    // A "$$" formula that LaTeX cannot read all of goes to the TeX dialect
    // only where the dialect reads more of it.
    CMlGetReaderHooks().texDialectReads = [](const std::string& tex) { return tex_dialect_reading(tex); };
    static SystemClipboardWriter writer(qn_editor::clipboardWriter());
    qn_editor::installClipboardWriter(&writer);

    auto& h = qn_editor::host();
    h.pictureFlavor = [](FourCharCode flavor, Copied copied) -> qn_editor::FlavorMaker {
        qn_editor::FlavorMaker make = pictureMaker(flavor, std::move(copied));
        if (!make) return {};
        return [make = std::move(make)] {
            ++gPicturesDrawn;
            return make();
        };
    };
    h.exportTeX = [](CEqEdit& scratch, CEq* root, bool minimal) { return ExportTex(&scratch, root, minimal); };
}

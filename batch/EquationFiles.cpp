#include "batch/EquationFiles.h"

#include "batch/FileKinds.h"

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/EpsWriter.h"
#include "export/EquationPicture.h"
#include "export/PdfWriter.h"
#include "export/PictFile.h"
#include "export/RasterExports.h"
#include "model/CEqn.h"
#include "svg/SvgExport.h"
#include "tex/TexImport.h"
#include "tex/TexWriter.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qn::batch {

namespace {

bool readWhole(const std::string& path, std::string& out, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK); // a pipe never stalls the open
    if (fd < 0) {
        why = "cannot be opened";
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kMaxInputBytes) {
        ::close(fd);
        why = "is not a file of a size that can be read";
        return false;
    }
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    out.resize(got);
    return true;
}

// Loads QNF text as an equation and writes it again, as a document that
// opens the file and saves it would: every setting the writers need is then
// present.  False when the text does not load.
bool normalise(std::string& qnf) {
    CEqn eq;
    CEq* root = eq.eq_load(qnf, 0);
    if (!root) return false;
    eq.eq_load_style_copy();
    eq.SetContent(root, 0);
    std::string saved = eq.eq_save_all_text();
    if (saved.empty()) return false;
    qnf = std::move(saved);
    return true;
}

// The program's own TeX dialect ("$$...$$") read into QNF text.
bool fromTexDialect(const std::string& text, std::string& qnf) {
    CEq* tree = nullptr;
    if (!tex_to_eq(text, &tree) || !tree) return false;
    CEqn eq;
    eq.SetContent(tree, 0);
    qnf = eq.eq_save_all_text();
    return !qnf.empty();
}

int pictureRate(const WriteOptions& o) { return std::clamp(o.exportScale, 50, 3200); }

} // namespace

void PrepareConversions() { CMlInstallAllReaders(); }

bool ReadEquationFile(const std::string& path, uint32_t kind, std::string& qnf, std::string& why) {
    PrepareConversions();
    std::string data;
    if (!readWhole(path, data, why)) return false;
    bool ok = false;
    st_import_param import;
    import.bLocalDTD = 0;
    switch (kind) {
    case kQNFF:
        qnf = data;
        ok = true;
        break;
    case kPICT:
    case kEPSF:
    case kPDF: {
        auto found = qn::exporter::qnf_from_picture_bytes(data);
        if (!found && kind != kPICT) found = qn::exporter::qnf_from_eps_text(data);
        if (found) qnf = *found;
        ok = bool(found);
        break;
    }
    case kSVG: {
        std::optional<std::string> found = qnf_from_svg(data);
        if (found) qnf = std::move(*found);
        ok = found.has_value();
        break;
    }
    case kMML: ok = ImportFromMathML(data, qnf, import); break;
    case kLTeX:
    case kAMTX:
    case kTEXT: {
        bool block = false;
        std::string tex;
        // A "$$" block that only the program's own TeX dialect reads comes
        // back unread, for that dialect's parser.
        ok = ImportFromLatex(data, qnf, import, block, tex) && !block && !qnf.empty();
        if (!ok) ok = fromTexDialect(data, qnf);
        break;
    }
    case kAMAT: ok = ImportFromAsciiMath(data, qnf, import); break;
    case kSPCH: ok = ImportFromMathSpeech(data, qnf, import); break;
    default: break;
    }
    if (!ok || qnf.empty()) {
        why = "holds no equation that can be read";
        return false;
    }
    if (!normalise(qnf)) {
        why = "holds an equation that does not load";
        return false;
    }
    return true;
}

bool WriteEquation(const std::string& qnf, uint32_t saveType, const WriteOptions& options, std::string& bytes,
                   std::string& why) {
    using namespace qn::exporter;
    qndraw::prepare_engine();
    PrepareConversions();
    ExportResult r;
    bool viaResult = true;
    RasterOptions raster;
    raster.dpi = 72 * pictureRate(options) / 100;
    // PNG and TIFF state the resolution they are drawn at: placed, they show the equation's own size.
    raster.resolutionInfo = raster.dpi;
    switch (saveType) {
    case kQNFF: bytes = qnf; return true;
    case kSVG: {
        std::string error;
        std::optional<std::string> svg = svg_from_qnf(qnf, SvgExportOptions{}, &error);
        if (!svg) {
            why = error.empty() ? "the equation cannot be written as SVG" : error;
            return false;
        }
        bytes = std::move(*svg);
        return true;
    }
    case kPICT:
        if (options.keepColour) {
            r = ExportPict(qnf, pictureRate(options));
        } else {
            // Drawn in grey, framed and stated like the colour picture: the
            // normal margins at the picture's scale, 72 x scale dots per inch.
            const int rate = pictureRate(options);
            RecordedEquation rec = record_equation(qnf, rate, true, &r.error);
            if (rec.picture) {
                frame_with_margins(rec, rate / 100.0, false);
                r = pict_from_picture(*rec.picture, qnf_web_data(qnf), 72.0 * rate / 100.0);
            } else if (r.error.empty()) {
                r.error = "the equation cannot be drawn";
            }
        }
        break;
    case kEPSF: {
        EpsOptions eps;
        eps.mode = options.keepColour ? 2 : 1;
        r = ExportEpsfFromQnf(qnf, eps);
        break;
    }
    case kPDF:
        // Drawn in process with its fonts and the QNF block, as Save As makes it.
        r = ExportPdfFromQnf(qnf, PdfOptions{});
        break;
    case kPNGf: r = ExportPNG(qnf, raster); break;
    case kJPEG: r = ExportJpeg(qnf, raster); break;
    case kGIFf: r = ExportGif(qnf, raster); break;
    case kTIFF: r = ExportTIFF(qnf, raster); break;
    default: viaResult = false; break;
    }
    if (viaResult) {
        if (!r.ok()) {
            why = r.error;
            return false;
        }
        bytes = std::move(r.data);
        return true;
    }
    bool ok = false;
    switch (saveType) {
    case kMML: {
        st_export_param p;
        p.bCompact = 0; // the text comes from the equation writer, in its long spelling
        p.bXhtmlPage = options.mathmlHtmlHeader ? 1 : 0;
        ok = ExportToMathML(qnf, bytes, p, "Quillnote Deskmate", "", "");
        break;
    }
    case kLTeX:
    case kAMTX:
    case kWIKI: {
        st_export_param_ltx p;
        p.bCompact = 0;
        p.iDialect = saveType == kLTeX ? 0 : saveType == kAMTX ? 1 : 2;
        ok = ExportToLatex(qnf, bytes, p, "Quillnote Deskmate", "", "");
        break;
    }
    case kTEXT: {
        auto eq = qndraw::load_equation(qnf, 100, &why);
        if (!eq) return false;
        auto tex = ExportTex(eq.get(), eq->m_Root, false);
        ok = bool(tex);
        if (ok) bytes = *tex;
        break;
    }
    case kAMAT: {
        st_export_param_asciimath p;
        p.bCompact = 0;
        ok = ExportToAsciiMath(qnf, bytes, p);
        break;
    }
    case kSPCH: {
        st_export_param_mathspeech p;
        p.bCompact = 0;
        ok = ExportToMathSpeech(qnf, bytes, p);
        break;
    }
    default: why = "no writer for this output format"; return false;
    }
    if (!ok && why.empty()) why = "the conversion failed";
    return ok;
}

OutputWriter FixedOptionsWriter(const WriteOptions& options) {
    return [options](const std::string& qnf, const OutputChoice& choice, std::string& bytes, std::string& why) {
        if (choice.styleSet == StyleSetChoice::kFactory || choice.styleSet == StyleSetChoice::kNamed) {
            why = "style sets are applied only by the editor";
            return false;
        }
        WriteOptions o = options;
        o.keepColour = choice.keepColour;
        return WriteEquation(qnf, choice.saveType, o, bytes, why);
    };
}

} // namespace qn::batch

/*
 * Draws an equation loaded from its QNF text onto a Cairo PDF surface and hides that text in the
 * finished file as PDF comments. ExportPdfFromQnf loads the equation, measures its box, prepares
 * the comment block, draws through CEqViewDraw while Cairo streams bytes into a string, and last
 * inserts the block. The page size and the block's bounding box come from the same picture_box
 * call with the same rate and marks, so these must stay in step.
 */
#include "export/PdfWriter.h"

#include "drawing/CEqViewDraw.h"
#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/EquationPicture.h"
#include "export/PictureBox.h"
#include "foundation/CLocale.h"
#include "model/CEqn.h"
#include "platform/graphics/GrafPort.h"
#include "platform/graphics/Surface.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qn::exporter {

namespace {

constexpr const char* kProduct = "Quillnote Deskmate Zerizaz";
constexpr const char* kPdfCreatorVersion = "v9.33";
constexpr int kPdfColourMode = 2;
// A page side larger than this (points) is refused: PDF viewers stop at 200 in.
constexpr double kLargestPage = 14400.0;
// The largest PDF made, in bytes.
constexpr size_t kLargestPdf = 64u << 20;

// Cairo's stream callback; closure is the string that collects the file. The limit is tested
// before appending, and the write error returned here turns up as the surface's status after the
// finish.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::string*>(closure);
    if (out->size() + length > kLargestPdf) return CAIRO_STATUS_WRITE_ERROR;
    out->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::tm now_or(const std::optional<std::tm>& d) {
    if (d) return *d;
    std::tm tm{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &tm);
    return tm;
}

} // namespace

// Measures the box at the same rate as the export, a copyRate of zero or less counting as 100. The
// baseline is the ink's bottom in points plus the top margin term, then scaled: with 32 units to a
// point, a bottom of 320, tm 2 and scale 2 give 24.
std::string pdf_qnf_block(CEqn& e, std::string_view qnf, const PdfOptions& options, const HRect* marks) {
    std::string data;
    if (!eps_qnf_block(qnf, data)) return {};
    const int rate = options.copyRate > 0 ? options.copyRate : 100;
    const PictureBox b = picture_box(e, options.minimumBoundingBox, rate / 100.0f, marks);
    return pdf_qnf_comments(now_or(options.date), rate, b.llx, b.lly, b.urx, b.ury,
                            double((b.ink.bottom / kUnitsPerPoint + b.tm) * b.scale), data);
}

std::string pdf_qnf_comments(const std::tm& t, int rate, double llx, double lly, double urx, double ury,
                             double baseline, std::string_view data) {
    char line[256];
    // The leading return puts the first comment on a line of its own, whatever precedes the block.
    // Lines end in a bare return, which PDF accepts as a line end.
    std::string block = "\r";
    std::snprintf(line, sizeof line, "%%%%Creator: %s Mac %s, %d.%d.%d %02d:%02d \r", kProduct, kPdfCreatorVersion,
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
    block += line;
    if (rate != 100) {
        std::snprintf(line, sizeof line, "%%%%  Scaled = %d %%\r", rate);
        block += line;
    }
    std::snprintf(line, sizeof line, "%%%%BoundingBox: %.3f %.3f %.3f %.3f\r", llx, lly, urx, ury);
    block += line;
    std::snprintf(line, sizeof line, "%%%%Baseline: %.3f\r", baseline);
    block += line;
    block += data;
    return block;
}

void insert_pdf_qnf_block(std::string& pdf, std::string_view block) {
    // The objects and the cross-reference table lie ahead of this keyword, so they do not move.
    // The block has to finish with a line end, or startxref would become part of its last comment.
    const size_t at = pdf.rfind("startxref");
    pdf.insert(at == std::string::npos ? pdf.size() : at, block);
}

// Goes through the QNF text, so the drawing uses a freshly loaded equation at the vector rate and
// not the caller's layout.
ExportResult ExportPdf(CEqn& equation, const PdfOptions& options) {
    return ExportPdfFromQnf(export_qnf_text(equation), options);
}

ExportResult ExportPdfFromQnf(std::string_view qnf, const PdfOptions& options) {
    ExportResult result;
    // printf-style formatting takes its decimal point from the locale, and the block's numbers
    // need a full stop, so the scope lasts for the whole export.
    qn::CLocaleScope cLocale;
    std::unique_ptr<CEqn> e;
    HRect marks{};
    const HRect* withMarks = nullptr;
    if (options.minimumBoundingBox) {
        // The minimum box holds every mark the drawing makes: the marks are
        // found from the equation's recorded picture.
        RecordedEquation rec = record_equation(qnf, kVectorExportRate, false, &result.error);
        // Without a recorded picture withMarks stays null, and the box is measured without marks.
        if (rec.picture) {
            marks = picture_marks(*rec.picture, rec.offset);
            withMarks = &marks;
        }
        e = std::move(rec.equation);
    } else {
        e = qndraw::load_equation(qnf, kVectorExportRate, &result.error);
    }
    if (!e) {
        if (result.error.empty()) result.error = "the equation cannot be loaded";
        return result;
    }
    // Cleared before the box is measured, so that measuring and drawing see the same flags.
    for (int i = 0; i < int(qndraw::display_flag_names().size()); ++i) qndraw::set_display_flag(*e, i, false);
    const int rate = options.copyRate > 0 ? options.copyRate : 100;
    const PictureBox b = picture_box(*e, options.minimumBoundingBox, rate / 100.0f, withMarks);
    const double width = b.urx - b.llx, height = b.ury - b.lly;
    const bool onPage = options.page && options.page->width > 0 && options.page->height > 0 &&
                        options.page->width <= kLargestPage && options.page->height <= kLargestPage;
    // A page that was asked for but is not usable is an error; it does not fall back to the
    // picture's own box.
    if (options.page && !onPage) {
        result.error = "the page size is not usable";
        return result;
    }
    // Written as a negated test so that a NaN side is refused too. The limit applies to the
    // picture even when it goes onto a given page.
    if (!(width > 0 && height > 0) || width > kLargestPage || height > kLargestPage) {
        result.error = "the equation is too large for a PDF page";
        result.failure = ExportFailure::TooLargeForPage;
        return result;
    }
    // Made before the Cairo surface exists, so data that cannot be compressed costs no drawing.
    const std::string block = pdf_qnf_block(*e, qnf, options, withMarks);
    if (block.empty()) {
        result.error = "the QNF data cannot be compressed";
        return result;
    }

    // Declared before the surface that writes into it, so it outlives that surface on every return
    // path.
    std::string pdf;
    cairo_surface_t* cs =
        onPage ? cairo_pdf_surface_create_for_stream(append_bytes, &pdf, options.page->width, options.page->height)
               : cairo_pdf_surface_create_for_stream(append_bytes, &pdf, width, height);
    cairo_pdf_surface_set_metadata(cs, CAIRO_PDF_METADATA_CREATOR,
                                   (std::string(kProduct) + " " + kPdfCreatorVersion).c_str());
    {
        const std::tm t = now_or(options.date);
        char d[64];
        std::snprintf(d, sizeof d, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                      t.tm_hour, t.tm_min, t.tm_sec);
        cairo_pdf_surface_set_metadata(cs, CAIRO_PDF_METADATA_CREATE_DATE, d);
    }
    // Layout units onto the page: a layout point (x, y) lies at
    // ((x / 32) * A - llx, ury - (flip - y / 32) * A) on the y-down page.
    const double s = b.scale / kUnitsPerPoint;
    HRect drawn = b.all;
    // A quarter of the layout rate is added on each side, so the surface's extents, the work
    // rectangle and the background reach beyond the measured box.
    const int32_t room = kVectorExportRate / 4;
    drawn = {drawn.left - room, drawn.top - room, drawn.right + room, drawn.bottom + room};
    cairo_surface_set_device_scale(cs, s, s);
    const double pageLeft = onPage ? options.page->left : 0, pageTop = onPage ? options.page->top : 0;
    // The formula above, split into scale and offset. With A = 2, ury = 100 and flip = 50 the
    // vertical offset is 0, and y = 320 lands at 320 * 2 / 32 = 20, the same as 100 - (50 - 10) *
    // 2.
    cairo_surface_set_device_offset(cs, pageLeft - b.llx, pageTop + b.ury - b.flip * b.scale);
    auto surface = qn::graphics::Surface::adopt(cs, {drawn.left, drawn.top, drawn.right, drawn.bottom});
    if (!surface) {
        result.error = "no memory for the PDF";
        return result;
    }
    bool drawn_ok = true;
    {
        // Declared first in this scope, so it is destroyed last, after the view and the port. All
        // three are gone before the surface is finished.
        qn::graphics::SavedPort saved;
        qn::graphics::GrafPort port(surface.get());
        port.setVectorText(true);
        e->m_WorkRect = {drawn.left, drawn.top, drawn.right, drawn.bottom};
        CEqViewDraw view;
        view.setGreyMode(false);
        view.setEquation(e.get());
        view.setTargetPort(&port);
        view.m_ScrollX = view.m_DrawnScrollX = 0;
        view.m_ScrollY = view.m_DrawnScrollY = 0;
        // An exception is held back as a flag, so that the view still lets go of the equation and
        // the surface is still finished.
        try {
            qn::graphics::RGBColor back = qn::graphics::kWhite;
            // Colours 0 and 1 never draw a background: the page stays clear.
            if (e->m_EqBkColor >= 2 && view.lookup_colour(e->m_EqBkColor, back)) {
                port.backColor = back;
                port.eraseRect({drawn.left, drawn.top, drawn.right, drawn.bottom});
            }
            port.backColor = qn::graphics::kWhite;
            view.eq_draw_equation(1);
        } catch (...) {
            drawn_ok = false;
        }
        view.m_Eqn = nullptr; // the equation stays ours
    }
    // Finishing writes out the rest of the file, including its trailer, through append_bytes. The
    // status is read after that, to catch a late write error, and before the reset, which gives up
    // the surface cs points to.
    cairo_surface_finish(cs);
    const cairo_status_t status = cairo_surface_status(cs);
    surface.reset();
    if (!drawn_ok) {
        result.error = "the equation cannot be drawn";
        return result;
    }
    if (status != CAIRO_STATUS_SUCCESS || pdf.empty()) {
        result.error = "the PDF cannot be written";
        return result;
    }
    // Possible only now, since startxref is written when the surface is finished. The block's
    // bytes are not counted against kLargestPdf.
    insert_pdf_qnf_block(pdf, block);
    result.data = std::move(pdf);
    return result;
}

} // namespace qn::exporter

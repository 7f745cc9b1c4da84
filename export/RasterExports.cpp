/*
 * Draws an equation and encodes it in one of four picture formats. An export first gets a surface
 * from picture, then hands its pixels to the format's encoder, and bytes, warnings and errors
 * gather in one ExportResult. A failed drawing returns at once with the error set, whereas a
 * failure to embed the QNF data only adds a warning, since the picture is still usable.
 */
#include "export/RasterExports.h"

#include "export/EmbeddedQnf.h"
#include "export/EquationPicture.h"
#include "export/GifEncoder.h"

#include <algorithm>
#include <cmath>

namespace qn::exporter {

namespace {

constexpr int kAlphaStrength = 200;
constexpr int kPointsPerInch = 72;

// The drawing rate in per cent: 72 dpi gives 100, 300 dpi gives 417, and 5 dpi, which works out at
// 7, is raised to 10.
int rate_for(int dpi) { return std::clamp(int(std::lround(dpi * 100.0 / kPointsPerInch)), 10, 3200); }

// Null means failure, and r.error then has a text, because a drawing that gives no reason gets a
// general one.
std::unique_ptr<qn::graphics::Surface> picture(std::string_view qnf, const RasterOptions& o, ExportResult& r) {
    if (o.dpi <= 0) {
        r.error = "the resolution must be above 0";
        return nullptr;
    }
    auto s = draw_equation(qnf, rate_for(o.dpi), std::max(0, o.margin), &r.error, &r.failure);
    if (!s && r.error.empty()) r.error = "the equation cannot be drawn";
    return s;
}

std::string web_data(std::string_view qnf, const RasterOptions& o, ExportResult& r) {
    if (!o.embedQnf) return {};
    std::string web = qnf_web_data_fast(qnf);
    if (web.empty()) r.warnings.push_back("the QNF data could not be made; the picture carries none");
    return web;
}

} // namespace

// At strength 200 a grey of 200 gives 2 * (255 - 200), about 110, while greys below 129 are simply
// opaque. Near-greys, with channels within 15 per cent of each other, fade only while h is under
// 127; yellow (255, 255, 0) fails that test and stays opaque.
uint8_t alpha_from_lightness(uint8_t r, uint8_t g, uint8_t b, int strength) {
    const double h = std::min(255.0, strength / 100.0 * (255.0 - (0.3 * r + 0.59 * g + 0.11 * b)));
    if (r == g && g == b) return r < 129 ? 255 : uint8_t(h);
    auto within = [](double x, double y) { return x >= 0.85 * y && x <= 1.15 * y; };
    if (within(r, g) && within(g, b) && within(b, r) && h < 127) return uint8_t(h);
    return 255;
}

void add_alpha_from_lightness(qn::images::RgbaImage& image, int strength) {
    // Testing i + 3 skips a cut-off last pixel and copes with an empty image, where size() - 3
    // would wrap around.
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        image.pixels[i + 3] = alpha_from_lightness(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], strength);
}

ExportResult ExportGif(std::string_view qnf, const RasterOptions& o) {
    ExportResult r;
    auto s = picture(qnf, o, r);
    if (!s) return r;
    const std::string web = web_data(qnf, o, r);
    r.data = pixmap_to_gif(index_surface(*s), web);
    if (r.data.empty()) r.error = "the GIF cannot be made";
    return r;
}

ExportResult ExportPNG(std::string_view qnf, const RasterOptions& o) {
    ExportResult r;
    auto s = picture(qnf, o, r);
    if (!s) return r;
    qn::images::RgbaRows rows = qn::images::rows_of(*s);
    qn::images::PngOptions po;
    // The file states resolutionInfo, not the dpi the picture was drawn at; the two are set
    // independently.
    po.dpi = o.resolutionInfo;
    po.alpha = !o.whiteBackground;
    if (po.alpha) {
        // Each row gets its alpha from its lightness as it is written.
        rows.readGrey = nullptr;
        // The old reader is copied into the lambda before rows.read is replaced; a lambda that
        // called rows.read itself would recurse without end.
        rows.read = [read = rows.read, width = rows.width](int y, uint8_t* rgba) {
            read(y, rgba);
            for (int x = 0; x < width; ++x, rgba += 4)
                rgba[3] = alpha_from_lightness(rgba[0], rgba[1], rgba[2], kAlphaStrength);
        };
    } else {
        // A picture without colour is written with one grey sample a pixel.
        po.grey = qn::images::surface_is_grey(*s);
    }
    if (!qn::images::encode_png(rows, po, r.data, r.error)) return r;
    // Insertion works on the finished PNG bytes, so it must follow the encoder.
    const std::string web = web_data(qnf, o, r);
    if (!web.empty() && !insert_qnf_into_png(r.data, web))
        r.warnings.push_back("the QNF data could not be added to the PNG");
    return r;
}

ExportResult ExportJpeg(std::string_view qnf, const RasterOptions& o) {
    ExportResult r;
    auto s = picture(qnf, o, r);
    if (!s) return r;
    if (!qn::images::encode_jpeg(qn::images::rows_of(*s), o.jpegQuality, r.data, r.error)) return r;
    const std::string web = web_data(qnf, o, r);
    if (!web.empty() && !insert_qnf_into_jpeg(r.data, web))
        r.warnings.push_back("the QNF data could not be added to the JPEG");
    return r;
}

ExportResult ExportTIFF(std::string_view qnf, const RasterOptions& o) {
    ExportResult r;
    auto s = picture(qnf, o, r);
    if (!s) return r;
    qn::images::encode_tiff(qn::images::rows_of(*s), o.resolutionInfo, r.data, r.error);
    return r;
}

ExportResult ExportGif(CEqn& e, const RasterOptions& o) { return ExportGif(export_qnf_text(e), o); }
ExportResult ExportPNG(CEqn& e, const RasterOptions& o) { return ExportPNG(export_qnf_text(e), o); }
ExportResult ExportJpeg(CEqn& e, const RasterOptions& o) { return ExportJpeg(export_qnf_text(e), o); }
ExportResult ExportTIFF(CEqn& e, const RasterOptions& o) { return ExportTIFF(export_qnf_text(e), o); }

} // namespace qn::exporter

#pragma once
// The equation's picture as GIF, PNG, JPEG and TIFF files.  GIF, PNG and
// JPEG carry the QNF web data so that the file opens again for editing; TIFF
// carries none.  The picture is drawn by the screen's drawing code from a
// private copy of the equation.
#include <string_view>

#include "export/ExportTypes.h"
#include "platform/images/ImageEncoders.h"

class CEqn;

namespace qn::exporter {

struct RasterOptions {
    int dpi = 72;                // drawing scale: 72 dpi is the equation at 100 %
    int resolutionInfo = 0;      // "Image resolution info": written into PNG and TIFF; 0 none
    bool whiteBackground = true; // "White Background": off gives PNG an alpha channel
    bool embedQnf = true;        // carry the QNF web data (GIF, PNG, JPEG)
    int jpegQuality = 92;
    int margin = 2; // blank pixels around the equation
};

ExportResult ExportGif(std::string_view qnf, const RasterOptions& options = {});
ExportResult ExportPNG(std::string_view qnf, const RasterOptions& options = {});
ExportResult ExportJpeg(std::string_view qnf, const RasterOptions& options = {});
ExportResult ExportTIFF(std::string_view qnf, const RasterOptions& options = {});

// The same for an equation (its QNF text is taken from it).
ExportResult ExportGif(CEqn& equation, const RasterOptions& options = {});
ExportResult ExportPNG(CEqn& equation, const RasterOptions& options = {});
ExportResult ExportJpeg(CEqn& equation, const RasterOptions& options = {});
ExportResult ExportTIFF(CEqn& equation, const RasterOptions& options = {});

// The alpha of a pixel from its lightness, at a strength in per cent (200 for
// PNG exports): white transparent, light greys partly so, dark pixels and
// clear colours opaque.
uint8_t alpha_from_lightness(uint8_t r, uint8_t g, uint8_t b, int strength);
// Gives every pixel of the image its alpha from its lightness.
void add_alpha_from_lightness(qn::images::RgbaImage& image, int strength);

} // namespace qn::exporter

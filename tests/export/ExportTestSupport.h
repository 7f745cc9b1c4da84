#pragma once
// What the export tests share: the gallery's equations, Ghostscript run on
// an EPS with the product fonts on its path, the real readers of the raster
// formats, and the comparison of two pictures' ink.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Surface.h"

namespace qnexport_test {

struct Sample {
    std::string name;
    std::string qnf;
};
// Every template kind, stretchy shape and frame style of the drawing gallery.
const std::vector<Sample>& gallery();
// One sample by name ("template_06" ...).
std::string gallery_qnf(const std::string& name);
// The samples' names, for parameterised suites.
std::vector<std::string> gallery_names();

// 8-bit RGBA pixels.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t grey(int x, int y) const;
    uint8_t alpha(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
};
Image from_surface(const qn::graphics::Surface& s);
// The picture made `factor` times smaller, each pixel the mean of a block.
Image reduce(const Image& img, int factor);

// Ghostscript (-dSAFER) draws the EPS at `dpi` into an image of its bounding
// box, with no font path of ours (the EPS carries its fonts).  False with
// gs's messages in `log` when it fails, reports an error or looks for a font.
bool gs_render_eps(const std::string& eps, int dpi, Image& out, std::string& log);
bool have_gs();
// Ghostscript draws the first page of a PDF at `dpi`, with no font path of
// ours: only what the file carries and the system's own fonts.
bool gs_render_pdf(const std::string& pdf, int dpi, Image& out, std::string& log);
// The rows of `pdffonts` for a PDF (name, type, encoding, emb, sub, uni);
// false when pdffonts is missing or fails.
struct PdfFontRow {
    std::string name, type;
    bool embedded = false, subset = false;
};
bool pdf_fonts(const std::string& pdf, std::vector<PdfFontRow>& rows, std::string& log);

// The real decoders.
bool decode_png(const std::string& file, Image& out, int* ppmX = nullptr);
bool decode_jpeg(const std::string& file, Image& out);
bool decode_tiff(const std::string& file, Image& out);
bool decode_gif(const std::string& file, Image& out);

// How far two pictures' ink differs: the ink (grey below 128) of each is
// matched to ink of the other within `reach` pixels, after the best shift of
// up to `shift` pixels; the result is the share of unmatched ink pixels.
double ink_mismatch(const Image& a, const Image& b, int reach = 1, int shift = 4);
// The most unmatched ink pixels (as above, both ways) in any `tile` x `tile`
// square, after the best shift: a glyph lost or drawn in another font is a
// cluster of them, however small a share of the whole picture it is.
long worst_tile_mismatch(const Image& a, const Image& b, int tile, int reach = 1, int shift = 4);

// How a printed picture of a gallery equation is held against the screen's:
// both come from the layout at 3200 % (the writers' rate), drawn at 32 pixels
// per point (2304 dpi for Ghostscript) and reduced 8 times, to 4 pixels per
// point.  Ink of one picture with no ink of the other within one pixel
// (1/4 pt), after the best shift of the whole picture by up to 2 pixels, as a
// share of all ink, stays within the tolerance: edges fall either side of the
// grey threshold.
constexpr int kGalleryRate = 3200;
constexpr int kGalleryDpi = 2304;
constexpr int kGalleryReduce = 8;
constexpr double kGalleryTolerance = 0.03;
// The screen's picture of `qnf` at kGalleryRate, reduced kGalleryReduce
// times, with room for ink that overhangs the boxes (4 pt); false when the
// equation does not draw.
bool gallery_screen_picture(const std::string& qnf, Image& out);

// A suite run over every gallery sample, with the drawing engine prepared.
class GalleryRendering : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite();
};

// Writes a picture to $QN_EXPORT_DUMP_DIR (when set), for looking at.
void dump(const Image& img, const std::string& name);
void dump_text(const std::string& text, const std::string& name);

} // namespace qnexport_test

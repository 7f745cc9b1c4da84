/*
 * Supplies the export tests with sample equations, reference pictures, image decoders and ink
 * comparisons. A sample's text is drawn directly for the screen picture, while exported files are
 * rendered by Ghostscript or decoded by the image libraries; each route ends in an Image of packed
 * RGBA rows, top row first. The comparisons turn two Images into black and white masks, line them
 * up by the corners of their ink and count ink that has no counterpart nearby. Files handed to
 * other programs live in the temporary directory and are removed before the result is judged.
 */
#include "ExportTestSupport.h"

#include "../TestProcess.h"
#include "drawing/EquationRenderer.h"
#include "tools/render/Gallery.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <mutex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qnexport_test {

// Built on first use and kept for the whole process, so the returned reference stays valid.
// Templates come first, then shapes, then frames, and gallery_names keeps that order.
const std::vector<Sample>& gallery() {
    static std::vector<Sample> all = [] {
        std::vector<Sample> v;
        for (auto& s : qnrender::template_samples()) v.push_back({s.name, s.qnf});
        for (auto& s : qnrender::shape_samples()) v.push_back({s.name, s.qnf});
        for (auto& s : qnrender::frame_samples()) v.push_back({s.name, s.qnf});
        return v;
    }();
    return all;
}

// The first sample of that name wins. An unknown name records a non-fatal failure and yields an
// empty string, so the calling test keeps running.
std::string gallery_qnf(const std::string& name) {
    for (const auto& s : gallery())
        if (s.name == name) return s.qnf;
    ADD_FAILURE() << "no gallery sample " << name;
    return {};
}

// GoogleTest reads this list to register the cases, which happens before SetUpTestSuite has run;
// the samples must therefore be available without prepare_engine.
std::vector<std::string> gallery_names() {
    std::vector<std::string> v;
    for (const auto& s : gallery()) v.push_back(s.name);
    return v;
}

// Draws at kGalleryRate and then shrinks by kGalleryReduce; a print to be compared with it must be
// shrunk by the same factor. When drawing fails, out is left untouched.
bool gallery_screen_picture(const std::string& qnf, Image& out) {
    qndraw::RenderOptions opt;
    opt.rate = kGalleryRate;
    opt.margin = 128;
    auto screen = qndraw::render_qnf(qnf, opt, nullptr);
    if (!screen) return false;
    out = reduce(from_surface(*screen), kGalleryReduce);
    return true;
}

void GalleryRendering::SetUpTestSuite() { qndraw::prepare_engine(); }

// There is no bounds check, so x and y must lie inside the image.
uint8_t Image::grey(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    // Over white, by the pixel's alpha.
    const int a = p[3];
    // The weights add up to 1000, so white stays exactly 255. Opaque pure red gives 299 * 255 /
    // 1000 = 76, and a pixel with alpha 0 becomes 255 whatever its colour.
    const int g = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
    return uint8_t((g * a + 255 * (255 - a)) / 255);
}

// Copies the pixels, so the Image does not depend on the surface afterwards.
Image from_surface(const qn::graphics::Surface& s) {
    Image img;
    img.width = s.width();
    img.height = s.height();
    img.rgba.resize(size_t(img.width) * img.height * 4);
    // Straight from the rows (32-bit pixels 0xAARRGGBB, opaque).
    const unsigned char* data = s.data();
    const int stride = s.stride();
    for (int y = 0; y < img.height; ++y) {
        // The stride counts bytes and may be larger than width * 4, so each row's start is
        // computed from it and not from the end of the previous row.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* d = &img.rgba[size_t(y) * img.width * 4];
        for (int x = 0; x < img.width; ++x, d += 4) {
            // Shifting the whole 32-bit value gives the same channels on either byte order:
            // 0xFF102030 becomes 16, 32, 48.
            const uint32_t p = row[x];
            d[0] = uint8_t(p >> 16);
            d[1] = uint8_t(p >> 8);
            d[2] = uint8_t(p);
            d[3] = 255;
        }
    }
    return img;
}

// Averages blocks of f by f pixels into one opaque grey pixel; f must be at least 1. Sizes round
// up, so 10 columns with f = 4 give 3, the last averaging only columns 8 and 9. That is why n
// counts the pixels of each block instead of assuming f * f.
Image reduce(const Image& img, int f) {
    Image out;
    out.width = (img.width + f - 1) / f;
    out.height = (img.height + f - 1) / f;
    std::vector<uint32_t> sum(size_t(out.width) * out.height, 0), n(sum.size(), 0);
    const uint8_t* p = img.rgba.data();
    for (int y = 0; y < img.height; ++y) {
        const size_t row = size_t(y / f) * out.width;
        for (int x = 0; x < img.width; ++x, p += 4) {
            const unsigned g = (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
            const unsigned a = p[3];
            // Each pixel is laid over white before it is summed, as in Image::grey, so transparent
            // areas count as paper and not as black.
            sum[row + size_t(x / f)] += (g * a + 255u * (255u - a)) / 255u;
            ++n[row + size_t(x / f)];
        }
    }
    // Filling with 255 also sets the alpha, as the loop below writes only the three colour bytes.
    out.rgba.assign(size_t(out.width) * out.height * 4, 255);
    for (size_t i = 0; i < sum.size(); ++i) {
        uint8_t* d = &out.rgba[i * 4];
        d[0] = d[1] = d[2] = uint8_t(n[i] ? sum[i] / n[i] : 255);
    }
    return out;
}

namespace {

// The process id keeps parallel test processes apart, the atomic counter keeps calls within one
// process apart. Only a name is made; no file is created here.
std::string temp_path(const std::string& ext) {
    static std::atomic<int> counter{0};
    return (fs::temp_directory_path() /
            ("qn_export_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ext))
        .string();
}


} // namespace

bool have_gs() {
    // Asked once a process: every gallery case asks, and each answer would be a start of Ghostscript.
    static const bool found = [] {
        std::string out;
        return qntest::RunCapture({"gs", "--version"}, out);
    }();
    return found;
}

// Success needs a good run, a log without the phrases tested below and a readable PNG. EPSCrop
// makes the page the EPS bounding box, so the picture's size follows the drawing and not a paper
// format.
bool gs_render_eps(const std::string& eps, int dpi, Image& out, std::string& log) {
    const std::string in = temp_path(".eps"), png = temp_path(".png");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Ghostscript opens it.
    std::ofstream(in, std::ios::binary) << eps;
    const bool ok = qntest::RunCapture(
        {"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-dEPSCrop", "-sDEVICE=png16m", "-r" + std::to_string(dpi),
         "-dTextAlphaBits=4", "-dGraphicsAlphaBits=1", "-sOutputFile=" + png, in},
        log);
    std::string file;
    {
        // If Ghostscript wrote no picture, the string simply stays empty. The inner block closes
        // the stream before the file is removed.
        std::ifstream f(png, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(f), {});
    }
    fs::remove(in);
    fs::remove(png);
    // The fonts come from the document: a font Ghostscript had to look for is a failure.
    if (!ok || log.find("Error") != std::string::npos || log.find("substitut") != std::string::npos ||
        log.find("Can't find") != std::string::npos)
        return false;
    return decode_png(file, out);
}

// Works as gs_render_eps does, but draws only the first page, at the page size the PDF itself
// gives.
bool gs_render_pdf(const std::string& pdf, int dpi, Image& out, std::string& log) {
    const std::string in = temp_path(".pdf"), png = temp_path(".png");
    std::ofstream(in, std::ios::binary) << pdf;
    const bool ok = qntest::RunCapture({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=png16m",
                                        "-r" + std::to_string(dpi), "-dTextAlphaBits=4", "-dGraphicsAlphaBits=1",
                                        "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=" + png, in},
                                       log);
    std::string file;
    {
        std::ifstream f(png, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(f), {});
    }
    fs::remove(in);
    fs::remove(png);
    if (!ok || log.find("Error") != std::string::npos || log.find("not found") != std::string::npos) return false;
    return decode_png(file, out);
}

// Rows are appended, so the caller passes an empty vector if it wants only this document's fonts.
// The log keeps the raw table for failure messages.
bool pdf_fonts(const std::string& pdf, std::vector<PdfFontRow>& rows, std::string& log) {
    const std::string in = temp_path(".pdf");
    std::ofstream(in, std::ios::binary) << pdf;
    log.clear();
    const bool ok = qntest::RunCapture({"pdffonts", in}, log);
    fs::remove(in);
    if (!ok) return false;
    // Two heading lines, then one row per font: the name, the type (words),
    // the encoding, then emb, sub and uni as yes/no and the object number.
    std::istringstream lines(log);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        if (n++ < 2) continue;
        std::istringstream w(line);
        std::vector<std::string> words;
        for (std::string x; w >> x;) words.push_back(x);
        if (words.size() < 7) continue;
        PdfFontRow r;
        r.name = words[0];
        // The type has a varying number of words, so the flags are counted from the end. For "Foo
        // Type 1C WinAnsi yes yes no 12 0", k is 9: words 4 and 5 are emb and sub, and the type
        // loop takes words 1 and 2, "Type 1C".
        const size_t k = words.size();
        // ... emb sub uni object-number generation
        r.embedded = words[k - 5] == "yes";
        r.subset = words[k - 4] == "yes";
        for (size_t i = 1; i + 6 < k; ++i) r.type += (i > 1 ? " " : "") + words[i];
        rows.push_back(r);
    }
    return true;
}

// Asking for RGBA makes libpng convert palette, grey and RGB files alike. If ppmX is given, it
// receives the horizontal pixels per metre, or 0 when the file does not state them.
bool decode_png(const std::string& file, Image& out, int* ppmX) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, file.data(), file.size())) return false;
    img.format = PNG_FORMAT_RGBA;
    out.width = int(img.width);
    out.height = int(img.height);
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) return false;
    if (ppmX) {
        *ppmX = 0;
        // The physical-size chunk, read by walking the chunks.
        for (size_t p = 8; p + 12 <= file.size();) {
            // A PNG starts with an 8-byte signature; each chunk is then a big-endian length, a
            // 4-letter type, the data and a 4-byte checksum, hence the step of 12 + len.
            const uint32_t len = (uint32_t(uint8_t(file[p])) << 24) | (uint32_t(uint8_t(file[p + 1])) << 16) |
                                 (uint32_t(uint8_t(file[p + 2])) << 8) | uint8_t(file[p + 3]);
            // The data starts at p + 8 with the horizontal value. Bytes 00 00 2E 23 give 11811
            // pixels per metre, which is 300 dpi.
            if (file.compare(p + 4, 4, "pHYs") == 0 && len == 9)
                *ppmX = int((uint32_t(uint8_t(file[p + 8])) << 24) | (uint32_t(uint8_t(file[p + 9])) << 16) |
                            (uint32_t(uint8_t(file[p + 10])) << 8) | uint8_t(file[p + 11]));
            p += 12 + len;
        }
    }
    return true;
}

bool decode_jpeg(const std::string& file, Image& out) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    // libjpeg's standard handler ends the process; this one throws, and the catch below turns that
    // into a false result.
    err.error_exit = [](j_common_ptr c) { throw std::runtime_error("jpeg"); };
    try {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        jpeg_read_header(&cinfo, TRUE);
        // Must stand between reading the header, which sets the default, and starting
        // decompression, which fixes the output. Greyscale files then also deliver the three bytes
        // per pixel the row buffer expects.
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        out.width = int(cinfo.output_width);
        out.height = int(cinfo.output_height);
        out.rgba.assign(size_t(out.width) * out.height * 4, 255);
        std::vector<uint8_t> row(size_t(out.width) * 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW r = row.data();
            // Taken before the read, because jpeg_read_scanlines advances output_scanline.
            const int y = int(cinfo.output_scanline);
            jpeg_read_scanlines(&cinfo, &r, 1);
            for (int x = 0; x < out.width; ++x)
                for (int c = 0; c < 3; ++c) out.rgba[(size_t(y) * out.width + x) * 4 + c] = row[size_t(x) * 3 + c];
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        return true;
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
}

// Goes through a temporary file because TIFFOpen takes a path.
bool decode_tiff(const std::string& file, Image& out) {
    const std::string path = temp_path(".tif");
    std::ofstream(path, std::ios::binary) << file;
    // This setting is global to the process: libtiff prints no error messages from here on, and
    // failure shows only in the return value.
    TIFFSetErrorHandler(nullptr);
    TIFF* t = TIFFOpen(path.c_str(), "r");
    bool ok = false;
    if (t) {
        // Starting from zero means that a missing size tag is caught by the w && h test below.
        uint32_t w = 0, h = 0;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        std::vector<uint32_t> raster(size_t(w) * h);
        // libtiff's plain RGBA read puts the bottom row first; the orientation is given so that
        // the rows match Image.
        if (w && h && TIFFReadRGBAImageOriented(t, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            out.width = int(w);
            out.height = int(h);
            out.rgba.resize(size_t(w) * h * 4);
            for (size_t i = 0; i < raster.size(); ++i) {
                out.rgba[i * 4] = uint8_t(TIFFGetR(raster[i]));
                out.rgba[i * 4 + 1] = uint8_t(TIFFGetG(raster[i]));
                out.rgba[i * 4 + 2] = uint8_t(TIFFGetB(raster[i]));
                out.rgba[i * 4 + 3] = uint8_t(TIFFGetA(raster[i]));
            }
            ok = true;
        }
        TIFFClose(t);
    }
    fs::remove(path);
    return ok;
}

bool decode_gif(const std::string& file, Image& out) {
    struct Src {
        const std::string* data;
        size_t pos;
    } src{&file, 0};
    int err = 0;
    GifFileType* g = DGifOpen(
        &src,
        [](GifFileType* gf, GifByteType* buf, int n) {
            auto* s = static_cast<Src*>(gf->UserData);
            // Hands over at most what is left, so the end of the data appears to giflib as a short
            // read.
            const size_t k = std::min(size_t(n), s->data->size() - s->pos);
            std::memcpy(buf, s->data->data() + s->pos, k);
            s->pos += k;
            return int(k);
        },
        &err);
    if (!g) return false;
    bool ok = DGifSlurp(g) == GIF_OK && g->ImageCount >= 1;
    if (ok) {
        const SavedImage& im = g->SavedImages[0];
        // An image's own colour table takes precedence over the one for the whole file.
        const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : g->SColorMap;
        out.width = g->SWidth;
        out.height = g->SHeight;
        out.rgba.assign(size_t(out.width) * out.height * 4, 255);
        for (int i = 0; ok && i < out.width * out.height; ++i) {
            const int idx = im.RasterBits[i];
            // Without a colour table, or with an index beyond it, the pixel has no colour and the
            // decode fails.
            if (!map || idx >= map->ColorCount) {
                ok = false;
                break;
            }
            out.rgba[size_t(i) * 4] = map->Colors[idx].Red;
            out.rgba[size_t(i) * 4 + 1] = map->Colors[idx].Green;
            out.rgba[size_t(i) * 4 + 2] = map->Colors[idx].Blue;
        }
    }
    // Closing frees the saved image and the colour tables, so the pixels have to be copied before
    // this; it also runs when decoding failed.
    DGifCloseFile(g, &err);
    return ok;
}

namespace {

struct Ink {
    int w = 0, h = 0;
    std::vector<uint8_t> on;
    // An empty box: the first ink pixel replaces all four values through min and max. They mean
    // nothing while count is 0.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long count = 0;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[size_t(y) * w + x]; }
};

// A pixel is ink when its grey over white is below 128, so pale smoothing at the edges of strokes
// is left out.
Ink ink(const Image& img) {
    Ink k;
    k.w = img.width;
    k.h = img.height;
    k.on.resize(size_t(k.w) * k.h);
    for (int y = 0; y < k.h; ++y)
        for (int x = 0; x < k.w; ++x)
            if (img.grey(x, y) < 128) {
                k.on[size_t(y) * k.w + x] = 1;
                ++k.count;
                k.left = std::min(k.left, x);
                k.top = std::min(k.top, y);
                k.right = std::max(k.right, x);
                k.bottom = std::max(k.bottom, y);
            }
    return k;
}

// Where ink of `b` lies within `reach` (a square) of a point: `b` dilated
// once, so that each look below is one read instead of (2 reach + 1)^2.  It
// covers `reach` beyond b's edges, as far as a look can still find ink.
struct Near {
    int w = 0, h = 0, r = 0;
    std::vector<uint8_t> m;
    bool at(int x, int y) const {
        // Callers use b's coordinates; the mask starts r pixels further left and up. With r = 1,
        // the point (-1, -1) is mask cell (0, 0).
        x += r;
        y += r;
        return x >= 0 && y >= 0 && x < w && y < h && m[size_t(y) * w + x];
    }
};

// A negative reach counts as 0. With reach 1, ink at (0, 0) fills mask columns and rows 0 to 2,
// which at() maps back to -1 to 1 around the pixel.
Near near(const Ink& b, int reach) {
    Near n;
    n.r = std::max(0, reach);
    n.w = b.w + 2 * n.r;
    n.h = b.h + 2 * n.r;
    // Along the rows first (rows of b, columns widened), then down the columns.
    std::vector<uint8_t> across(size_t(n.w) * std::max(0, b.h), 0);
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x)
            if (b.on[size_t(y) * b.w + x])
                for (int i = 0; i <= 2 * n.r; ++i) across[size_t(y) * n.w + x + i] = 1;
    n.m.assign(size_t(n.w) * n.h, 0);
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < n.w; ++x)
            if (across[size_t(y) * n.w + x])
                for (int j = 0; j <= 2 * n.r; ++j) n.m[size_t(y + j) * n.w + x] = 1;
    return n;
}

struct Dot {
    int x, y;
};

// Listing the ink once lets every trial offset visit only ink pixels instead of the whole picture.
std::vector<Dot> dots(const Ink& a) {
    std::vector<Dot> v;
    v.reserve(size_t(a.count));
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.on[size_t(y) * a.w + x]) v.push_back({x, y});
    return v;
}

// Ink of `a` with no ink of `b` within reach, b moved by dx, dy.
long unmatched(const std::vector<Dot>& a, const Near& b, int dx, int dy) {
    long n = 0;
    for (const Dot& d : a)
        if (!b.at(d.x + dx, d.y + dy)) ++n;
    return n;
}

} // namespace

// Gives the unmatched share of all ink, from 0 to 1, at the best offset. Two blank pictures agree
// fully and one blank picture differs fully; settling these cases first also keeps the empty boxes
// and a division by zero out of what follows.
double ink_mismatch(const Image& a, const Image& b, int reach, int shift) {
    const Ink ia = ink(a), ib = ink(b);
    if (ia.count == 0 && ib.count == 0) return 0.0;
    if (ia.count == 0 || ib.count == 0) return 1.0;
    const std::vector<Dot> da = dots(ia), db = dots(ib);
    const Near na = near(ia, reach), nb = near(ib, reach);
    // Lines up the top left corners of the ink, so margins do not matter. If ink starts at column
    // 10 in a and 14 in b, cx is 4, and shift 2 tries 2 to 6.
    const int cx = ib.left - ia.left, cy = ib.top - ia.top;
    double best = 1.0;
    for (int dy = cy - shift; dy <= cy + shift; ++dy)
        for (int dx = cx - shift; dx <= cx + shift; ++dx) {
            // Both directions are needed: the first finds ink that b lacks, the second ink that b
            // has in excess. The offset leads from a to b, so the way back negates it. With 30 and
            // 20 unmatched out of 1000 each, the share is 50 / 2000 = 0.025.
            const long n = unmatched(da, nb, dx, dy) + unmatched(db, na, -dx, -dy);
            best = std::min(best, double(n) / double(ia.count + ib.count));
        }
    return best;
}

namespace {

// Unmatched ink of `a` (none of `b` within reach, b moved by dx, dy), counted per tile.
void unmatched_tiles(const std::vector<Dot>& a, const Near& b, int dx, int dy, int tile, std::map<long, long>& tiles,
                     int ox, int oy) {
    // Tile row and column are packed into one key. With tile 16 and no offset, the point (35, 20)
    // lies in row 1, column 2, giving 1048576 + 2.
    for (const Dot& d : a)
        if (!b.at(d.x + dx, d.y + dy)) ++tiles[(long((d.y + oy) / tile) << 20) + (d.x + ox) / tile];
}

} // namespace

// Gives a number of pixels, not a share: the unmatched ink of the worst tile, at the offset where
// that is smallest. A small local difference thus stays visible that ink_mismatch would spread
// over all the ink.
long worst_tile_mismatch(const Image& a, const Image& b, int tile, int reach, int shift) {
    const Ink ia = ink(a), ib = ink(b);
    if (ia.count == 0 && ib.count == 0) return 0;
    if (ia.count == 0 || ib.count == 0) return std::max(ia.count, ib.count);
    const std::vector<Dot> da = dots(ia), db = dots(ib);
    const Near na = near(ia, reach), nb = near(ib, reach);
    const int cx = ib.left - ia.left, cy = ib.top - ia.top;
    long best = -1;
    for (int dy = cy - shift; dy <= cy + shift; ++dy)
        for (int dx = cx - shift; dx <= cx + shift; ++dx) {
            // Tiles in a's coordinates.
            std::map<long, long> tiles;
            unmatched_tiles(da, nb, dx, dy, tile, tiles, 0, 0);
            // Subtracting the offset puts b's points into a's tiles, so missing and extra ink at
            // the same place add up in one tile.
            unmatched_tiles(db, na, -dx, -dy, tile, tiles, -dx, -dy);
            long worst = 0;
            for (const auto& [k, n] : tiles) worst = std::max(worst, n);
            // A negative best means that no offset has been tried yet, since a real count can be
            // 0.
            if (best < 0 || worst < best) best = worst;
        }
    return best;
}

// Does nothing unless QN_EXPORT_DUMP_DIR is set. The result of writing is ignored, so a failed
// dump does not fail a test.
void dump(const Image& img, const std::string& name) {
    const char* dir = std::getenv("QN_EXPORT_DUMP_DIR");
    if (!dir || img.width <= 0) return;
    png_image p;
    std::memset(&p, 0, sizeof p);
    p.version = PNG_IMAGE_VERSION;
    p.width = png_uint_32(img.width);
    p.height = png_uint_32(img.height);
    p.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&p, (std::string(dir) + "/" + name + ".png").c_str(), 0, img.rgba.data(), 0, nullptr);
}

// Binary mode keeps the document's line ends as they are. The directory must already exist, as
// opening a stream does not create it.
void dump_text(const std::string& text, const std::string& name) {
    const char* dir = std::getenv("QN_EXPORT_DUMP_DIR");
    if (dir) std::ofstream(std::string(dir) + "/" + name, std::ios::binary) << text;
}

} // namespace qnexport_test

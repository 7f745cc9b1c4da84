/*
 * Turns pictures into PNG, JPEG or TIFF data in a string. A surface or an RGBA image is first
 * wrapped as a row source whose callbacks deliver one row at a time, so an encoder needs only a
 * row or so of its own memory for samples. These callbacks refer to the picture and do not own it,
 * so it must outlive them. Each encoder checks the dimensions first, then pulls rows from top to
 * bottom or passes the callback to the PNG writer. JPEG and TIFF go through libraries loaded at
 * run time, so encoding with them can fail where the library is absent.
 */
#include "platform/images/ImageEncoders.h"

#include "platform/SystemLibrary.h"
#include "platform/graphics/Surface.h"
#include "platform/images/PngWriter.h"

#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>

namespace qn::images {

namespace {

// The libjpeg whose header this file is built with.
static_assert(JPEG_LIB_VERSION == 62, "the JPEG library's name follows its version");
// The number in this name has to agree with the header: another libjpeg version can lay out
// jpeg_compress_struct differently, and the loaded code would then read the wrong fields.
constexpr const char* kJpegLibrary = "libjpeg.so.62";

} // namespace

namespace {

// One row of a surface as RGBA (not premultiplied).
void surface_row(const qn::graphics::Surface& s, int y, uint8_t* d) {
    const int w = s.width();
    // Shallow surfaces are read through pixel(), which takes coordinates inside bounds(), whereas
    // y here counts from 0. They carry no alpha, so each pixel is written as opaque.
    if (s.depth() < 24) {
        for (int x = 0; x < w; ++x, d += 4) {
            const uint32_t p = s.pixel(s.bounds().left + x, s.bounds().top + y);
            d[0] = uint8_t(p >> 16);
            d[1] = uint8_t(p >> 8);
            d[2] = uint8_t(p);
            d[3] = 255;
        }
        return;
    }
    // 32-bit rows: 0xAARRGGBB, premultiplied (24-bit surfaces are opaque).
    const uint32_t* row = reinterpret_cast<const uint32_t*>(s.data() + size_t(y) * size_t(s.stride()));
    // At depth 24 the top byte of a pixel is not used as alpha.
    const bool alpha = s.depth() == 32;
    for (int x = 0; x < w; ++x, d += 4) {
        const uint32_t p = row[x];
        unsigned a = alpha ? p >> 24 : 255, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        // Alpha 0 would divide by zero and alpha 255 needs no change, so both keep their channels
        // as stored. Otherwise premultiplying is undone: red 64 at alpha 128 gives 64 * 255 / 128
        // = 127. The cap handles a channel larger than its alpha: 130 at alpha 128 gives 258,
        // which would wrap to 2 in a byte.
        if (a != 0 && a != 255) {
            r = std::min(255u, r * 255 / a);
            g = std::min(255u, g * 255 / a);
            b = std::min(255u, b * 255 / a);
        }
        d[0] = uint8_t(r);
        d[1] = uint8_t(g);
        d[2] = uint8_t(b);
        d[3] = uint8_t(a);
    }
}

} // namespace

RgbaImage rgba_from_surface(const qn::graphics::Surface& s) {
    RgbaImage img;
    img.width = s.width();
    img.height = s.height();
    img.pixels.resize(size_t(img.width) * size_t(img.height) * 4);
    // Rows are packed without padding, four bytes a pixel, which is the layout rows_of(const
    // RgbaImage&) checks for.
    for (int y = 0; y < img.height; ++y) surface_row(s, y, img.pixels.data() + size_t(y) * size_t(img.width) * 4);
    return img;
}

// The callback holds a reference to the image, so the image must stay alive and keep its size
// while the rows are in use.
RgbaRows rows_of(const RgbaImage& image) {
    RgbaRows rows;
    rows.width = image.width;
    rows.height = image.height;
    // A 10 by 10 picture must have exactly 400 bytes. On a mismatch the callback stays unset and
    // the size becomes 0, so no row is ever copied from outside the pixels.
    if (image.pixels.size() != size_t(std::max(0, image.width)) * size_t(std::max(0, image.height)) * 4) {
        rows.width = rows.height = 0; // refused by the encoders
        return rows;
    }
    rows.read = [&image](int y, uint8_t* rgba) {
        const size_t n = size_t(image.width) * 4;
        std::memcpy(rgba, image.pixels.data() + size_t(y) * n, n);
    };
    return rows;
}

RgbaRows rows_of(const qn::graphics::Surface& s) {
    RgbaRows rows;
    rows.width = s.width();
    rows.height = s.height();
    rows.read = [&s](int y, uint8_t* rgba) { surface_row(s, y, rgba); };
    // Shallower surfaces get no readGrey; encode_png then reads their RGBA rows and keeps the red
    // byte. The grey reader also takes only red, so its result stands for the picture only where
    // surface_is_grey holds.
    if (s.depth() >= 24)
        rows.readGrey = [&s](int y, uint8_t* grey) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(s.data() + size_t(y) * size_t(s.stride()));
            const int w = s.width();
            // Opaque rows (nearly all; every row of a 24-bit surface) in
            // loops the compiler vectorises.
            uint32_t opaque = 0xFF000000u;
            // The AND of all pixels keeps 255 in the top byte only if every alpha is 255; one
            // pixel at 0x80 brings it down to 0x80. A 24-bit surface skips the loop and so counts
            // as opaque.
            if (s.depth() == 32)
                for (int x = 0; x < w; ++x) opaque &= row[x];
            if ((opaque >> 24) == 255) {
                for (int x = 0; x < w; ++x) grey[x] = uint8_t(row[x] >> 16);
                return;
            }
            for (int x = 0; x < w; ++x) {
                const uint32_t p = row[x];
                const unsigned a = p >> 24, r = (p >> 16) & 255;
                // Same rounding and same treatment of alpha 0 as in surface_row, so grey output
                // matches the red channel of RGBA output.
                grey[x] = uint8_t(a == 255 || a == 0 ? r : std::min(255u, r * 255 / a));
            }
        };
    return rows;
}

bool surface_is_grey(const qn::graphics::Surface& s) {
    const int w = s.width(), h = s.height();
    if (s.depth() < 24) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = s.pixel(s.bounds().left + x, s.bounds().top + y);
                if (((p >> 16) & 255) != ((p >> 8) & 255) || ((p >> 8) & 255) != (p & 255)) return false;
            }
        return true;
    }
    // Premultiplying keeps equal channels equal.  Each row in one pass
    // without early exits, which the compiler vectorises.
    const int stride = s.stride();
    const unsigned char* data = s.data();
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint32_t differ = 0;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            // Only the low byte matters: it collects red XOR green and green XOR blue. For
            // 0xFF102010 it gets 0x10 ^ 0x20 = 0x30, so the row is not grey. The higher bits hold
            // leftovers of the shifts and are masked off below.
            differ |= ((p >> 16) ^ (p >> 8)) | ((p >> 8) ^ p);
        }
        if ((differ & 255) != 0) return false;
    }
    return true;
}

namespace {

// The upper limit also keeps the row sizes small: 65535 pixels of four bytes are 262140 bytes.
bool valid(const RgbaRows& rows, std::string& error) {
    if (rows.width <= 0 || rows.height <= 0 || rows.width > 65535 || rows.height > 65535 || !rows.read) {
        error = "the picture is empty or too large";
        return false;
    }
    return true;
}

// ---- JPEG ----

struct JpegErrors {
    // Must stay the first member: jpeg_error_exit_fn gets a pointer to this manager and casts it
    // back to the whole struct.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The message is formatted before the jump,
// while cinfo still describes the error, and encode_jpeg picks it up after landing in its setjmp
// branch.
void jpeg_error_exit_fn(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    longjmp(e->jump, 1);
}
// Replaces the default handler, which prints to stderr.
void jpeg_output_fn(j_common_ptr) {}

// libjpeg, loaded when a JPEG is first made, as libtiff is: a start makes none.
struct Jpeg {
    // decltype takes each pointer's type from the header without calling the function, so nothing
    // here needs linking against the library.
    decltype(&jpeg_std_error) stdError = nullptr;
    decltype(&jpeg_CreateCompress) createCompress = nullptr;
    decltype(&jpeg_mem_dest) memDest = nullptr;
    decltype(&jpeg_set_defaults) setDefaults = nullptr;
    decltype(&jpeg_set_quality) setQuality = nullptr;
    decltype(&jpeg_start_compress) startCompress = nullptr;
    decltype(&jpeg_write_scanlines) writeScanlines = nullptr;
    decltype(&jpeg_finish_compress) finishCompress = nullptr;
    decltype(&jpeg_destroy_compress) destroyCompress = nullptr;
};

// Null when the library or one of its functions is missing.
const Jpeg* jpeg() {
    // Runs once, even with several threads calling, and the outcome is kept: after a failed load
    // later calls return null without trying again.
    static const Jpeg* loaded = []() -> const Jpeg* {
        qn::platform::SystemLibrary lib(kJpegLibrary);
        // Static, because the returned pointer is used long after this lambda has ended.
        static Jpeg j;
        lib.Bind(j.stdError, "jpeg_std_error");
        lib.Bind(j.createCompress, "jpeg_CreateCompress");
        lib.Bind(j.memDest, "jpeg_mem_dest");
        lib.Bind(j.setDefaults, "jpeg_set_defaults");
        lib.Bind(j.setQuality, "jpeg_set_quality");
        lib.Bind(j.startCompress, "jpeg_start_compress");
        lib.Bind(j.writeScanlines, "jpeg_write_scanlines");
        lib.Bind(j.finishCompress, "jpeg_finish_compress");
        lib.Bind(j.destroyCompress, "jpeg_destroy_compress");
        return lib.Complete() ? &j : nullptr;
    }();
    return loaded;
}

// ---- TIFF in memory ----

// libtiff, loaded when a TIFF is first made: it and the image libraries it
// needs cost every start a noticeable time otherwise.
struct Tiff {
    decltype(&TIFFSetErrorHandler) setErrorHandler = nullptr;
    decltype(&TIFFSetWarningHandler) setWarningHandler = nullptr;
    decltype(&TIFFClientOpen) clientOpen = nullptr;
    decltype(&TIFFSetField) setField = nullptr;
    decltype(&TIFFDefaultStripSize) defaultStripSize = nullptr;
    decltype(&TIFFWriteScanline) writeScanline = nullptr;
    decltype(&TIFFClose) close = nullptr;
};

// Null when the library or one of its functions is missing.
const Tiff* tiff() {
    static const Tiff* loaded = []() -> const Tiff* {
        qn::platform::SystemLibrary lib("libtiff.so.6");
        static Tiff t;
        lib.Bind(t.setErrorHandler, "TIFFSetErrorHandler");
        lib.Bind(t.setWarningHandler, "TIFFSetWarningHandler");
        lib.Bind(t.clientOpen, "TIFFClientOpen");
        lib.Bind(t.setField, "TIFFSetField");
        lib.Bind(t.defaultStripSize, "TIFFDefaultStripSize");
        lib.Bind(t.writeScanline, "TIFFWriteScanline");
        lib.Bind(t.close, "TIFFClose");
        return lib.Complete() ? &t : nullptr;
    }();
    return loaded;
}

struct TiffStream {
    std::string data;
    // May lie past the end of data after a seek; tiff_read then returns 0 and tiff_write fills the
    // gap.
    toff_t pos = 0;
};

tsize_t tiff_read(thandle_t h, tdata_t buf, tsize_t size) {
    auto* s = static_cast<TiffStream*>(h);
    // Also keeps the subtraction below from wrapping around when pos is past the end.
    if (s->pos >= s->data.size()) return 0;
    const size_t n = std::min(size_t(size), s->data.size() - size_t(s->pos));
    std::memcpy(buf, s->data.data() + s->pos, n);
    s->pos += n;
    return tsize_t(n);
}
tsize_t tiff_write(thandle_t h, tdata_t buf, tsize_t size) {
    auto* s = static_cast<TiffStream*>(h);
    const size_t end = size_t(s->pos) + size_t(size);
    // Grows only when the write passes the end, since libtiff also goes back to patch bytes
    // already written, such as the directory offset in the header. Resizing fills a gap with
    // zeros: with 8 bytes held and pos 12, writing 4 gives 16 bytes, of which 8 to 11 are zero.
    if (end > s->data.size()) s->data.resize(end);
    std::memcpy(s->data.data() + s->pos, buf, size_t(size));
    s->pos = end;
    return size;
}
toff_t tiff_seek(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<TiffStream*>(h);
    toff_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? toff_t(s->data.size()) : 0;
    s->pos = base + off;
    return s->pos;
}
// The stream belongs to encode_tiff, which still needs its data after the close.
int tiff_close(thandle_t) { return 0; }
toff_t tiff_size(thandle_t h) { return toff_t(static_cast<TiffStream*>(h)->data.size()); }
// Zero tells libtiff that mapping is not available, so it uses the read callback instead.
int tiff_map(thandle_t, tdata_t*, toff_t*) { return 0; }
void tiff_unmap(thandle_t, tdata_t, toff_t) {}

} // namespace

bool encode_png(const RgbaImage& image, const PngOptions& options, std::string& out, std::string& error) {
    return encode_png(rows_of(image), options, out, error);
}

bool encode_png(const RgbaRows& image, const PngOptions& options, std::string& out, std::string& error) {
    if (!valid(image, error)) return false;
    // Alpha wins when both options are set, as the grey type has no alpha channel.
    const bool grey = options.grey && !options.alpha;
    const PngColourType type = options.alpha ? kPngRgba : grey ? kPngGrey : kPngRgb;
    const size_t channels = options.alpha ? 4 : grey ? 1 : 3;
    if (grey && image.readGrey) return write_png_file(image.width, image.height, type, options.dpi, image.readGrey, out, error);
    std::vector<uint8_t> rgba;
    auto row = [&](int y, uint8_t* samples) {
        if (grey && image.readGrey) {
            image.readGrey(y, samples);
            return;
        }
        if (channels == 4) {
            image.read(y, samples);
            return;
        }
        rgba.resize(size_t(image.width) * 4);
        image.read(y, rgba.data());
        // With one channel this copies just the red byte of each pixel; with three it drops alpha.
        for (size_t x = 0; x < size_t(image.width); ++x)
            for (size_t c = 0; c < channels; ++c) samples[x * channels + c] = rgba[x * 4 + c];
    };
    return write_png_file(image.width, image.height, type, options.dpi, row, out, error);
}

bool encode_jpeg(const RgbaImage& image, int quality, std::string& out, std::string& error) {
    return encode_jpeg(rows_of(image), quality, out, error);
}

bool encode_jpeg(const RgbaRows& image, int quality, std::string& out, std::string& error) {
    if (!valid(image, error)) return false;
    const Jpeg* lib = jpeg();
    if (!lib) {
        error = "the JPEG library cannot be loaded";
        return false;
    }
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    // stdError fills the whole manager with defaults, so the two handlers can be replaced only
    // after it.
    cinfo.err = lib->stdError(&errors.mgr);
    errors.mgr.error_exit = jpeg_error_exit_fn;
    errors.mgr.output_message = jpeg_output_fn;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Both vectors are made before setjmp, so a jump back from libjpeg does not skip their
    // destructors.
    std::vector<uint8_t> rgba(size_t(image.width) * 4), row(size_t(image.width) * 3);
    if (setjmp(errors.jump)) {
        lib->destroyCompress(&cinfo);
        std::free(buffer);
        error = errors.message;
        return false;
    }
    // The header's jpeg_create_compress macro normally supplies the version and struct size; the
    // function is called directly here, so they are passed by hand.
    lib->createCompress(&cinfo, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    lib->memDest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Defaults depend on in_color_space, so that is set first; they also set a quality, so the
    // caller's comes after.
    lib->setDefaults(&cinfo);
    lib->setQuality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    lib->startCompress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        image.read(int(cinfo.next_scanline), rgba.data());
        const uint8_t* src = rgba.data();
        // Alpha is dropped without blending against a background: a transparent pixel keeps its
        // plain colour.
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = src[size_t(x) * 4 + size_t(c)];
        JSAMPROW r = row.data();
        // Advances next_scanline, which is what ends the loop.
        lib->writeScanlines(&cinfo, &r, 1);
    }
    // Flushes the last data and settles buffer and size, so the copy must follow it. The buffer
    // was allocated by the memory destination with malloc and is not freed by destroyCompress.
    lib->finishCompress(&cinfo);
    out.assign(reinterpret_cast<const char*>(buffer), size);
    lib->destroyCompress(&cinfo);
    std::free(buffer);
    return true;
}

bool encode_tiff(const RgbaImage& image, int dpi, std::string& out, std::string& error) {
    return encode_tiff(rows_of(image), dpi, out, error);
}

bool encode_tiff(const RgbaRows& image, int dpi, std::string& out, std::string& error) {
    if (!valid(image, error)) return false;
    const Tiff* lib = tiff();
    if (!lib) {
        error = "the TIFF library cannot be loaded";
        return false;
    }
    lib->setErrorHandler(nullptr);
    lib->setWarningHandler(nullptr);
    TiffStream stream;
    TIFF* tif = lib->clientOpen("memory", "w", &stream, tiff_read, tiff_write, tiff_seek, tiff_close, tiff_size,
                                tiff_map, tiff_unmap);
    if (!tif) {
        error = "the TIFF library cannot start";
        return false;
    }
    // TIFFSetField is variadic, so each value must have the type libtiff reads for its tag: hence
    // the casts to uint32_t here and to float for the resolution.
    lib->setField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
    lib->setField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
    lib->setField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    lib->setField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    lib->setField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    lib->setField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    lib->setField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    lib->setField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // The default strip size is worked out from the row size, so width, samples and bits must be
    // set before this call.
    lib->setField(tif, TIFFTAG_ROWSPERSTRIP, lib->defaultStripSize(tif, 0));
    // Without a positive dpi the file carries no resolution tags.
    if (dpi > 0) {
        lib->setField(tif, TIFFTAG_XRESOLUTION, float(dpi));
        lib->setField(tif, TIFFTAG_YRESOLUTION, float(dpi));
        lib->setField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    std::vector<uint8_t> rgba(size_t(image.width) * 4), row(size_t(image.width) * 3);
    bool ok = true;
    for (int y = 0; y < image.height && ok; ++y) {
        image.read(y, rgba.data());
        const uint8_t* src = rgba.data();
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = src[size_t(x) * 4 + size_t(c)];
        ok = lib->writeScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    // Closing writes the pending strip and the directory into the stream, so data is complete only
    // afterwards. It also comes before the error return, so the handle is released either way.
    lib->close(tif);
    if (!ok) {
        error = "the TIFF cannot be written";
        return false;
    }
    out = std::move(stream.data);
    return true;
}

} // namespace qn::images

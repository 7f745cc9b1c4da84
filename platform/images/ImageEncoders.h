#pragma once
// PNG (libpng), JPEG (libjpeg-turbo) and TIFF (libtiff) files made in memory
// from 8-bit RGBA pixels.  Library errors come back as false with a message;
// nothing is thrown and nothing is written to standard error.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qn::graphics {
class Surface;
} // namespace qn::graphics

namespace qn::images {

// Pixels, first row first, four bytes each: red, green, blue, alpha
// (not premultiplied).
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// The pixels of a surface (any depth) as RGBA.
RgbaImage rgba_from_surface(const qn::graphics::Surface& s);

// Pixels handed to an encoder one row at a time, so that no copy of the
// whole picture is made: `read(y, rgba)` fills the width x 4 bytes of row y
// (red, green, blue, alpha, not premultiplied).
struct RgbaRows {
    int width = 0, height = 0;
    std::function<void(int y, uint8_t* rgba)> read;
};
RgbaRows rows_of(const RgbaImage& image);       // the image must outlive the rows
RgbaRows rows_of(const qn::graphics::Surface& s); // the surface must outlive the rows

// True when every pixel of the surface is a grey (red, green and blue equal).
bool surface_is_grey(const qn::graphics::Surface& s);

struct PngOptions {
    bool alpha = false; // write the alpha channel (colour type 6), else RGB (2)
    bool grey = false;  // without alpha: one grey sample per pixel (colour type 0), for pictures without colour
    int dpi = 0;        // resolution for the physical-size chunk; 0: none
};
bool encode_png(const RgbaImage& image, const PngOptions& options, std::string& out, std::string& error);
bool encode_png(const RgbaRows& rows, const PngOptions& options, std::string& out, std::string& error);

// Quality 1-100; alpha is dropped.
bool encode_jpeg(const RgbaImage& image, int quality, std::string& out, std::string& error);
bool encode_jpeg(const RgbaRows& rows, int quality, std::string& out, std::string& error);

// RGB, deflate-compressed; dpi 0 writes no resolution.
bool encode_tiff(const RgbaImage& image, int dpi, std::string& out, std::string& error);
bool encode_tiff(const RgbaRows& rows, int dpi, std::string& out, std::string& error);

} // namespace qn::images

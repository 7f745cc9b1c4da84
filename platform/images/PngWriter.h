#pragma once
// The PNG file writer behind encode_png: 8-bit samples, no interlace, the
// "up" filter on every row and one IDAT chunk, compressed as runs of
// repeated bytes with deflate's fixed codes (see PngWriter.cpp): a picture
// of a formula is a few thousand pixels, where building deflate's code
// tables costs more than the whole rest of the file.
#include <cstdint>
#include <functional>
#include <string>

namespace qn::images {

enum PngColourType : uint8_t {
    kPngGrey = 0,
    kPngRgb = 2,
    kPngRgba = 6,
};

// Writes width x height pixels of the colour type; `row(y, samples)` fills
// the width x channels bytes of row y.  `dpi` above 0 adds the physical-size
// chunk.  False with a message when the file would be too large.
bool write_png_file(int width, int height, PngColourType type, int dpi,
                    const std::function<void(int y, uint8_t* samples)>& row, std::string& out, std::string& error);

} // namespace qn::images

#pragma once
// The GIF89a encoder: an indexed picture with its colour table, compressed
// with the variable-length-code LZW of GIF (an open-addressing hash of 5003
// slots for the dictionary), optionally followed by the application
// extension that carries the QNF web data.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qn::graphics {
class Surface;
} // namespace qn::graphics

namespace qn::exporter {

struct GifColour {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const GifColour&) const = default;
};

// One colour index per pixel, first row first.  Without a palette the
// picture is a 1-bit bitmap: index 0 white, 1 black.
struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::optional<std::vector<GifColour>> palette; // up to 256 entries
};

// The GIF file; empty when the picture is empty, larger than 65535 pixels a
// side, or holds an index outside its palette.
std::string pixmap_to_gif(const IndexedPicture& picture, std::string_view webData = {});

// The surface's pixels as an indexed picture: its own colours when there are
// at most 256, else the nearest colours of a fixed 252-colour table.
IndexedPicture index_surface(const qn::graphics::Surface& surface);

} // namespace qn::exporter

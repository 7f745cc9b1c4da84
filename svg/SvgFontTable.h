#pragma once
// The SVG font files that come with the program, by font key.
#include <cstddef>
#include <string_view>

struct SvgFontRow {
    const char* key;
    const char* file;
};

inline constexpr size_t kSvgFontRows = 118;
extern const SvgFontRow g_SvgFontDataResTable[kSvgFontRows];

// The file of a font key; null when the key has no row.
const char* svg_font_file(std::string_view key);

#pragma once
// Rasterising product-font glyphs the way the program draws them (FreeType
// outlines through Cairo) for comparison with Ghostscript and for contact
// sheets.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

#include "tests/fonts/FontTestSupport.h"

namespace fonttest {

// One generated font opened for drawing, with the glyph of every code as the
// font layer maps it.
class RasterFont {
public:
    explicit RasterFont(const FontFile& f) : m_file(f) {
        auto& cat = qn::fonts::FontCatalogue::instance();
        auto choice = cat.chooseFace(cat.findFamily(f.fullName), 0);
        if (!choice.face) return;
        m_path = choice.face->file;
        auto& sf = qn::fonts::scaledFont(cat.findFamily(f.fullName), 0, 100.0);
        for (int c = 0; c < 256; ++c) m_glyph[c] = sf.glyphForByte(uint8_t(c));
        if (FT_Init_FreeType(&m_lib) != 0) return;
        if (FT_New_Face(m_lib, m_path.c_str(), 0, &m_face) != 0) m_face = nullptr;
        if (m_face) m_cface = cairo_ft_font_face_create_for_ft_face(m_face, 0);
    }
    ~RasterFont() {
        if (m_cface) cairo_font_face_destroy(m_cface);
        if (m_face) FT_Done_Face(m_face);
        if (m_lib) FT_Done_FreeType(m_lib);
    }
    RasterFont(const RasterFont&) = delete;
    RasterFont& operator=(const RasterFont&) = delete;

    bool ok() const { return m_cface != nullptr; }
    const std::string& path() const { return m_path; }
    uint32_t glyph(int code) const { return m_glyph[code & 255]; }

    // Draws the code with its origin at (x, y) (y down), size in pixels.
    void draw(cairo_t* cr, int code, double x, double y, double size) const {
        cairo_save(cr);
        cairo_set_font_face(cr, m_cface);
        cairo_set_font_size(cr, size);
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, o);
        cairo_font_options_destroy(o);
        cairo_glyph_t g{glyph(code), x, y};
        cairo_show_glyphs(cr, &g, 1);
        cairo_restore(cr);
    }

private:
    FontFile m_file;
    std::string m_path;
    uint32_t m_glyph[256] = {};
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
    cairo_font_face_t* m_cface = nullptr;
};

// The codes a generated font carries (besides the space).
inline std::vector<int> codesOf(const RasterFont& f) {
    std::vector<int> out;
    for (int c = 33; c < 256; ++c)
        if (f.glyph(c) != 0) out.push_back(c);
    return out;
}

} // namespace fonttest

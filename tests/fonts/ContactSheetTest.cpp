// Contact sheets: one PNG per generated font showing every code with what the
// glyph map says it holds, written to <build>/fonts-contact-sheets/ for a
// person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/TestPaths.h"
#include "tests/fonts/GlyphRaster.h"

using namespace fonttest;
namespace fs = std::filesystem;

namespace {

// All in pixels: twelve cells of 150 make a sheet 1800 wide, and each row adds 130 below the 40
// kept for the title. kSize is the size the glyphs are drawn at.
constexpr int kCols = 12, kCellW = 150, kCellH = 130, kHeader = 40, kSize = 44;

// Looks up the font's map first and the code in it second; if either is missing, the number itself
// is the caption, as in "Mac Roman 200".
std::string label(const FontFile& f, int code) {
    auto maps = glyphMapNames().find(f.map);
    if (maps != glyphMapNames().end()) {
        auto it = maps->second.find(code);
        if (it != maps->second.end()) return it->second;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "Mac Roman %d", code);
    return buf;
}

// (x, y) is the left end of the baseline, not a top corner, so callers leave room above y for the
// height of the letters.
void text(cairo_t* cr, double x, double y, double size, const std::string& s) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

TEST(ContactSheet, OnePngPerFontWithEveryCode) {
    fs::path dir = qntest::BuildDir() + "/fonts-contact-sheets";
    fs::create_directories(dir);
    for (const FontFile& f : fontFiles()) {
        RasterFont font(f);
        ASSERT_TRUE(font.ok()) << f.fullName;
        std::vector<int> codes = codesOf(font);
        // Rounds up, so a part-filled last row still gets its height: 12 codes give 23 / 12 = 1
        // row, 13 give 24 / 12 = 2.
        int rows = int((codes.size() + kCols - 1) / kCols);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCols * kCellW, kHeader + rows * kCellH);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        text(cr, 10, 26, 18, f.fullName + "  (" + f.file + ", " + std::to_string(codes.size()) + " codes)");
        for (size_t i = 0; i < codes.size(); ++i) {
            // The row is divided as an integer before it becomes a double. Index 14 lands in
            // column 2 of row 1, at x = 300, y = 170.
            double x = double(i % kCols) * kCellW, y = kHeader + double(i / kCols) * kCellH;
            cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
            cairo_set_line_width(cr, 1);
            // The half pixel puts the one-pixel line in the middle of a pixel row or column; on
            // whole coordinates it would smear over two.
            cairo_rectangle(cr, x + 0.5, y + 0.5, kCellW - 1, kCellH - 1);
            cairo_stroke(cr);
            // baseline in light blue
            cairo_set_source_rgb(cr, 0.7, 0.8, 1.0);
            cairo_move_to(cr, x + 4, y + 80.5);
            cairo_line_to(cr, x + kCellW - 4, y + 80.5);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_save(cr);
            // Keeps an oversized glyph out of its neighbours and of the 28 pixels where the
            // caption goes. Cairo intersects each new clip with the one in force, so without the
            // save and restore the second cell would already have nothing left to draw in.
            cairo_rectangle(cr, x, y, kCellW, kCellH - 28);
            cairo_clip(cr);
            font.draw(cr, codes[i], x + 30, y + 80, kSize);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.5);
            text(cr, x + 4, y + 14, 11, std::to_string(codes[i]));
            cairo_set_source_rgb(cr, 0, 0, 0);
            std::string l = label(f, codes[i]);
            if (l.size() > 24) l = l.substr(0, 24);
            text(cr, x + 4, y + kCellH - 10, 11, l);
        }
        cairo_surface_flush(s);
        // Takes off the last four characters, which presumes a dot and a three-letter extension in
        // the font table's file name.
        fs::path out = dir / (f.file.substr(0, f.file.size() - 4) + ".png");
        EXPECT_EQ(cairo_surface_write_to_png(s, out.c_str()), CAIRO_STATUS_SUCCESS) << out;
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        EXPECT_GT(fs::file_size(out), 1000u) << out;
    }
}

} // namespace

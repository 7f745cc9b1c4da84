// Ghostscript, given the generated fonts on its font path, draws every code of
// every product font as the program's own FreeType/Cairo rendering does: the
// PostScript names, the 8-bit encodings and the outlines agree.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/TestPaths.h"
#include "tests/fonts/GlyphRaster.h"

extern char** environ;

using namespace fonttest;
namespace fs = std::filesystem;

namespace {

// Used for both renderings: at 72 dots per inch a PostScript point is one pixel, so the same
// numbers place a glyph in each. The origin is 40 from the cell's left edge and the baseline 72
// below its top.
constexpr int kPageCols = 16, kPageCellW = 160, kPageCellH = 112, kPageGlyphSize = 32, kOriginX = 40, kBaseline = 72;

struct Gray {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Outside the picture everything reads as white, so a search around an edge pixel needs no
    // bounds test of its own.
    uint8_t at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 255 : px[size_t(y) * w + x]; }
};

// Reads a binary PGM. Four header words come first (P5, width, height, highest value), then the
// raw pixels. The loop ends on the single white-space byte that closes the fourth word, which
// leaves the stream exactly at the first pixel; skipping further white space could swallow pixels
// of value 10 or 32.
bool readPgm(const fs::path& p, Gray& g) {
    std::ifstream in(p, std::ios::binary);
    int values[4] = {};
    std::string token;
    for (int n = 0; n < 4;) {
        int c = in.get();
        if (!in) return false;
        if (c == '#') {
            while (in && in.get() != '\n') {}
        } else if (std::isspace(c)) {
            if (!token.empty()) {
                if (n == 0) {
                    if (token != "P5") return false;
                } else {
                    values[n] = std::atoi(token.c_str());
                }
                ++n;
                token.clear();
            }
        } else {
            token += char(c);
        }
    }
    g.w = values[1];
    g.h = values[2];
    // A highest value of 255 means one byte per pixel, which the read below relies on. The size
    // limits keep a garbled header from asking for a huge buffer.
    if (g.w <= 0 || g.h <= 0 || g.w > 20000 || g.h > 20000 || values[3] != 255) return false;
    g.px.resize(size_t(g.w) * g.h);
    in.read(reinterpret_cast<char*>(g.px.data()), std::streamsize(g.px.size()));
    return bool(in);
}

// Runs args[0], found on the PATH, and waits for it. Gives its exit status, or -1 if it could not
// be started, could not be waited for or was ended by a signal. The argument pointers borrow from
// args, which outlives the call.
int runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Share of one rendering's ink pixels that have no ink of the other within a pixel.
double unmatched(const Gray& a, const Gray& b, int x0, int y0, int w, int h, int* inkOut) {
    int ink = 0, miss = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // The two thresholds differ on purpose of tolerance: a pixel must be darker than 128
            // to count as ink, but anything under 160 nearby answers it. A 120 at x = 10 is
            // matched by a 150 at x = 11, so slight differences in smoothing are no miss.
            if (a.at(x, y) >= 128) continue;
            ++ink;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = b.at(x + dx, y + dy) < 160;
            if (!near) ++miss;
        }
    *inkOut = ink;
    // An empty cell also gives 0, the same as a perfect match; the caller tells them apart by the
    // ink count.
    return ink ? double(miss) / ink : 0.0;
}

TEST(Ghostscript, ShowDrawsTheSameGlyphsAsFreeType) {
    // The process number keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("qn-gs-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ostringstream ps;
    ps << "%!PS\n";
    struct Page {
        const FontFile* file;
        std::vector<int> codes;
        int height;
    };
    std::vector<Page> pages;
    // Filled in step with pages, so one index serves both, and kept open for the second drawing.
    // RasterFont cannot be copied, hence the pointers.
    std::vector<std::unique_ptr<RasterFont>> fonts;
    for (const FontFile& f : fontFiles()) {
        fonts.push_back(std::make_unique<RasterFont>(f));
        ASSERT_TRUE(fonts.back()->ok()) << f.fullName;
        Page p{&f, codesOf(*fonts.back()), 0};
        int rows = int((p.codes.size() + kPageCols - 1) / kPageCols);
        p.height = rows * kPageCellH;
        pages.push_back(p);
        ps << "<< /PageSize [" << kPageCols * kPageCellW << " " << p.height << "] >> setpagedevice\n";
        ps << "/" << f.psName << " findfont " << kPageGlyphSize << " scalefont setfont\n";
        for (size_t i = 0; i < p.codes.size(); ++i) {
            int col = int(i % kPageCols), row = int(i / kPageCols);
            // PostScript's y grows upwards, so the baseline is counted from the page height: on a
            // page of three rows (336), row 1 sits at 336 - (112 + 72) = 152. The code goes in as
            // a hex string, 65 as <41>, which spares escaping brackets and backslashes. The stream
            // must return to decimal before the next coordinates.
            ps << col * kPageCellW + kOriginX << " " << p.height - (row * kPageCellH + kBaseline) << " moveto <"
               << std::hex << (p.codes[i] < 16 ? "0" : "") << p.codes[i] << std::dec << "> show\n";
        }
        ps << "showpage\n";
    }
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // Ghostscript opens it.
    std::ofstream(dir / "sheet.ps") << ps.str();
    // Four alpha bits smooth the edges as Cairo's grey antialiasing does. Without the batch and
    // no-pause switches Ghostscript would wait for input.
    int rc = runProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw", "-r72", "-dTextAlphaBits=4",
                         "-dGraphicsAlphaBits=4", "-sFONTPATH=" + (qntest::BuildDataDir() + "/fonts"),
                         "-sOutputFile=" + (dir / "page%02d.pgm").string(), (dir / "sheet.ps").string()});
    ASSERT_EQ(rc, 0) << "Ghostscript failed";

    int checked = 0;
    for (size_t pi = 0; pi < pages.size(); ++pi) {
        const Page& p = pages[pi];
        char name[32];
        // Ghostscript numbers its output pages from 1, the vector from 0.
        std::snprintf(name, sizeof name, "page%02zu.pgm", pi + 1);
        Gray gs;
        ASSERT_TRUE(readPgm(dir / name, gs)) << name;
        // The same page through Cairo and FreeType.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, gs.w, gs.h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (size_t i = 0; i < p.codes.size(); ++i)
            fonts[pi]->draw(cr, p.codes[i], double(int(i % kPageCols) * kPageCellW + kOriginX),
                            double(int(i / kPageCols) * kPageCellH + kBaseline), kPageGlyphSize);
        cairo_surface_flush(s);
        Gray ft;
        ft.w = gs.w;
        ft.h = gs.h;
        ft.px.resize(size_t(ft.w) * ft.h);
        const uint8_t* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        // Four bytes make a pixel and a row may be padded, hence the stride. Black on white leaves
        // the colour channels equal, so one of them is the grey value.
        for (int y = 0; y < ft.h; ++y)
            for (int x = 0; x < ft.w; ++x) ft.px[size_t(y) * ft.w + x] = data[y * stride + x * 4 + 1];
        cairo_destroy(cr);
        cairo_surface_destroy(s);

        for (size_t i = 0; i < p.codes.size(); ++i) {
            // the cell, widened to the glyphs that run into the next cells
            int x0 = int(i % kPageCols) * kPageCellW, y0 = int(i / kPageCols) * kPageCellH;
            int inkA = 0, inkB = 0;
            // Both directions are needed: the first finds ink that Ghostscript adds, the second
            // ink that it lacks. If one side is blank and the other not, the inked side scores 1.0
            // and fails.
            double a = unmatched(gs, ft, x0, y0, kPageCellW, kPageCellH, &inkA);
            double b = unmatched(ft, gs, x0, y0, kPageCellW, kPageCellH, &inkB);
            if (inkA == 0 && inkB == 0) continue; // spaces
            EXPECT_LE(a, 0.05) << p.file->fullName << " code " << p.codes[i] << ": Ghostscript ink not in FreeType's";
            EXPECT_LE(b, 0.05) << p.file->fullName << " code " << p.codes[i] << ": FreeType ink not in Ghostscript's";
            ++checked;
        }
    }
    // Keeps the test from passing on an almost empty font table or on blank pages, where no cell
    // would be compared.
    EXPECT_GT(checked, 2000);
    // With the error code given, a folder that cannot be removed does not throw and fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace

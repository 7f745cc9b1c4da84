// qn_typesheet: everyday formulas drawn by this engine beside the same
// formulas set by XeTeX, one row each, for looking at the typography.
//
//   qn_typesheet FORMULAS.txt TEXDIR OUT.png [RATE]
//
// FORMULAS.txt holds one LaTeX formula a line (# starts a comment line).
// TEXDIR holds tex-N.png, the TeX rendering of formula N (counted from 1,
// comment lines not counted), made by tools/typesheet.sh; a missing picture
// leaves its cell empty.  Each formula is converted to QNF by the LaTeX
// reader and drawn at RATE per cent (417 by default: 12 pt at 50 px).
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "drawing/EquationRenderer.h"

namespace {

// The surfaces are plain pointers that a copy of the cell shares, and no destructor frees them:
// main releases them once, from the vector, at the end. Null stands for an empty cell.
struct Cell {
    std::string latex;
    cairo_surface_t* ours = nullptr;
    cairo_surface_t* tex = nullptr;
};

// Cairo reports a failed load through the status of the surface it returns, not through null.
// Turning that into null here lets callers test just the pointer.
cairo_surface_t* load_png(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// A missing picture counts as 0, so it takes no part in the maximums that set column widths and
// row heights.
int width(cairo_surface_t* s) { return s ? cairo_image_surface_get_width(s) : 0; }
int height(cairo_surface_t* s) { return s ? cairo_image_surface_get_height(s) : 0; }

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: qn_typesheet FORMULAS.txt TEXDIR OUT.png [RATE]\n");
        return 2;
    }
    const std::string texDir = argv[2];
    const int rate = argc > 4 ? std::atoi(argv[4]) : 417;
    // Also catches a RATE that is not a number, for which atoi gives 0.
    if (rate < 10 || rate > 2000) {
        std::fprintf(stderr, "qn_typesheet: rate out of range\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "qn_typesheet: cannot read %s\n", argv[1]);
        return 1;
    }
    CMlInstallAllReaders();
    qndraw::prepare_engine();
    std::vector<Cell> cells;
    std::string line;
    // At most 200 formulas are read; later ones are ignored, which bounds the height of the sheet.
    while (std::getline(in, line) && cells.size() < 200) {
        if (line.empty() || line[0] == '#') continue;
        Cell c;
        c.latex = line;
        // Skipped lines add no cell, so this number matches N in tex-N.png. A formula that fails
        // below still gets its cell, or all later rows would be paired with the wrong TeX picture.
        const std::string n = std::to_string(cells.size() + 1);
        std::string qnf, tex;
        bool block = false;
        st_import_param param;
        // The dollar signs are added here, so a line in FORMULAS.txt goes without them. Of the
        // results only qnf is used afterwards.
        if (ImportFromLatex("$" + line + "$", qnf, param, block, tex)) {
            // The temporary stream closes at the end of this statement. TEXDIR is thus written to
            // as well: it receives ours-N.qnf and ours-N.png.
            std::ofstream(texDir + "/ours-" + n + ".qnf") << qnf;
            qndraw::RenderOptions opt;
            opt.rate = rate;
            opt.margin = 4;
            std::string error;
            if (auto pic = qndraw::render_qnf(qnf, opt, &error)) {
                std::string path = texDir + "/ours-" + n + ".png";
                // Reading the written PNG back gives a cairo surface, the same form as the TeX
                // picture has.
                if (qndraw::write_png(*pic, path)) c.ours = load_png(path);
            } else {
                std::fprintf(stderr, "%s: %s\n", line.c_str(), error.c_str());
            }
        } else {
            std::fprintf(stderr, "%s: the LaTeX reader refused it\n", line.c_str());
        }
        c.tex = load_png(texDir + "/tex-" + n + ".png");
        cells.push_back(c);
    }

    constexpr int kLabel = 360, kGap = 24;
    int colOurs = 0, colTex = 0, total = 0;
    for (const Cell& c : cells) {
        colOurs = std::max(colOurs, width(c.ours));
        colTex = std::max(colTex, width(c.tex));
        // Pictures 50 and 62 high give a row of 62 + 24 = 86. The drawing loop repeats this sum,
        // so both must change together or rows run off the sheet.
        total += std::max({height(c.ours), height(c.tex), 30}) + kGap;
    }
    // With columns of 300 and 280 the width is 360 + 300 + 24 + 280 + 24 = 988. The extra 40 in
    // height holds the headings and equals the starting y below.
    const int W = kLabel + colOurs + kGap + colTex + kGap, H = total + 40;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_move_to(cr, kLabel, 20);
    cairo_show_text(cr, "Quillnote");
    cairo_move_to(cr, kLabel + colOurs + kGap, 20);
    cairo_show_text(cr, "XeTeX, TeX Gyre Termes Math");
    int y = 40;
    int n = 1;
    for (const Cell& c : cells) {
        const int h = std::max({height(c.ours), height(c.tex), 30});
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        // Text is placed by its baseline, so the 5 pixels lower it until it looks centred in the
        // row.
        cairo_move_to(cr, 6, y + h / 2 + 5);
        const std::string label = std::to_string(n++) + "  " + c.latex;
        // The 44 includes the number and the two spaces, and keeps long formulas from running into
        // the first picture column at kLabel.
        cairo_show_text(cr, label.substr(0, 44).c_str());
        if (c.ours) {
            // Centres the picture in its row: one 50 high in a row of 86 starts 18 lower.
            // Whole-number division keeps it on the pixel grid, so cairo need not resample it.
            cairo_set_source_surface(cr, c.ours, kLabel, y + (h - height(c.ours)) / 2);
            cairo_paint(cr);
        }
        if (c.tex) {
            cairo_set_source_surface(cr, c.tex, kLabel + colOurs + kGap, y + (h - height(c.tex)) / 2);
            cairo_paint(cr);
        }
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        // The line lies in the middle of the gap, 12 pixels below the row.
        cairo_rectangle(cr, 0, y + h + kGap / 2, W, 1);
        cairo_fill(cr);
        y += h + kGap;
    }
    cairo_destroy(cr);
    // The status is kept and judged only after the clean-up, so a failed write releases the
    // surfaces too.
    const cairo_status_t st = cairo_surface_write_to_png(sheet, argv[3]);
    cairo_surface_destroy(sheet);
    for (Cell& c : cells) {
        if (c.ours) cairo_surface_destroy(c.ours);
        if (c.tex) cairo_surface_destroy(c.tex);
    }
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "qn_typesheet: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

// qn_render: QNF to PNG.
//
//   qn_render [--rate N] [--show a,b,...] [--grey] [--margin N] in.qnf out.png
//   qn_render --gallery DIR         one picture per template kind, stretchy
//                                   shape and frame style, with its QNF text
//   qn_render --sheet DIR OUT.png [PREFIX]  tiles the pictures of DIR (whose
//                                   names start with PREFIX) into one sheet
//   qn_render --update-goldens DIR  rewrites the golden pictures of the
//                                   drawing tests in DIR (run by hand, then
//                                   look at every picture before committing)
//
// Display flags for --show: control, empty-box, master-baseline, baselines,
// bounds, frames, master-centre-line, centre-line, bold-large-symbols,
// max-width-line, equation-baseline, nudged-parts, nest-level.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <cairo.h>
#include <vector>

#include "Gallery.h"
#include "drawing/EquationRenderer.h"
#include "model/CEqn.h"

namespace fs = std::filesystem;

namespace {

// Returns 2 so that callers can write "return usage()"; a run that fails later ends with 1
// instead.
int usage() {
    std::fprintf(stderr, "usage: qn_render [--rate N] [--show flags] [--grey] [--margin N] in.qnf out.png\n"
                         "       qn_render --gallery DIR\n"
                         "       qn_render --update-goldens DIR\n");
    return 2;
}

// Reads a whole file; false with the reason when it cannot.
bool read_file(const std::string& path, std::string& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    // Set ahead of the checks, so each early return already has a reason; only the size check
    // replaces it. The text is there on success too and means nothing then.
    why = "cannot read";
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 when the position cannot be had, and this must be caught before the cast to
    // unsigned below turns it into a huge size.
    if (size < 0) return false;
    if (uint64_t(size) > CEqn::kMaxQnfBytes) { // refused before reading it
        // The shift by 20 divides by 1048576 to turn bytes into megabytes.
        why = "too large to open: larger than " + std::to_string(CEqn::kMaxQnfBytes >> 20) + " MB";
        return false;
    }
    in.seekg(0);
    out.resize(size_t(size));
    in.read(out.data(), size);
    // A read that ends early sets the stream's fail state and so counts as a failure. An empty
    // file reads zero bytes and succeeds with an empty text.
    return bool(in);
}

bool write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// Bits are only added to mask, so several --show options add up. An empty list changes nothing and
// succeeds, while an unknown name stops the parse with the earlier bits already set.
bool parse_flags(const std::string& list, unsigned& mask) {
    const auto& names = qndraw::display_flag_names();
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ',')) {
        bool found = false;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == item) {
                // The position in display_flag_names() is the bit number: the third name sets 1 <<
                // 2, which is 4. The order of that list must therefore match the bits the renderer
                // tests.
                mask |= 1u << i;
                found = true;
            }
        if (!found) {
            std::fprintf(stderr, "unknown display flag: %s\n", item.c_str());
            return false;
        }
    }
    return true;
}

int render_samples(const fs::path& dir, const std::vector<qnrender::Sample>& samples, int rate) {
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, the writes below fail and
    // report it sample by sample.
    fs::create_directories(dir, ec);
    int failures = 0;
    for (const auto& s : samples) {
        // Only the rate is passed in, so --show, --grey and --margin have no effect on galleries
        // and goldens.
        qndraw::RenderOptions opt;
        opt.rate = rate;
        std::string error;
        auto pic = qndraw::render_qnf(s.qnf, opt, &error);
        // The tests stop at the first failure, so a sample that cannot be drawn leaves no new QNF
        // file either. The other samples are still tried, and one failure is enough for exit code
        // 1.
        if (!pic || !qndraw::write_png(*pic, (dir / (s.name + ".png")).string()) ||
            !write_file(dir / (s.name + ".qnf"), s.qnf)) {
            // An empty error means the drawing worked and one of the two writes failed.
            std::fprintf(stderr, "%s: %s\n", s.name.c_str(), error.empty() ? "cannot write" : error.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

// Tiles the pictures of a folder into one sheet, each under its name.
int contact_sheet(const fs::path& dir, const std::string& out, const std::string& prefix) {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png" && e.path().filename().string().rfind(prefix, 0) == 0)
            files.push_back(e.path());
    // A directory is listed in no set order; sorting keeps the sheet the same from run to run and
    // puts the numbered names in sequence.
    std::sort(files.begin(), files.end());
    if (files.empty()) return 1;
    const int cols = 8, cellW = 180, cellH = 150;
    // Rounds up to whole rows: 17 pictures give (17 + 7) / 8 = 3 rows.
    int rows = int((files.size() + cols - 1) / cols);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cellW, rows * cellH);
    cairo_t* c = cairo_create(sheet);
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_paint(c);
    for (size_t i = 0; i < files.size(); ++i) {
        // Picture 10 lands in column 2 of row 1, at x = 360 and y = 150.
        double x = double(i % cols) * cellW, y = double(i / cols) * cellH;
        cairo_set_source_rgb(c, 0.85, 0.85, 0.85);
        // The half pixel centres the one-pixel line on a pixel row or column; on whole coordinates
        // it would blur over two.
        cairo_rectangle(c, x + 0.5, y + 0.5, cellW - 1, cellH - 1);
        cairo_set_line_width(c, 1);
        cairo_stroke(c);
        cairo_surface_t* img = cairo_image_surface_create_from_png(files[i].string().c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // Pictures are shrunk to fit 172 by 126 and never enlarged: one of 400 by 200 gets
            // min(1, 0.43, 0.63) = 0.43. The 24 taken from the height leaves room for the name
            // above.
            double s = std::min({1.0, (cellW - 8) / w, (cellH - 24) / h});
            cairo_save(c);
            // Moving before scaling keeps the offset in sheet pixels. The save and restore around
            // it keep the scale away from the name and the next cell.
            cairo_translate(c, x + 4, y + 18);
            cairo_scale(c, s, s);
            cairo_set_source_surface(c, img, 0, 0);
            cairo_paint(c);
            cairo_restore(c);
        }
        // Cairo returns a surface object even when loading fails, so it is released on both paths.
        // A picture that cannot be loaded leaves a cell with just its frame and name.
        cairo_surface_destroy(img);
        cairo_set_source_rgb(c, 0.2, 0.2, 0.6);
        cairo_select_font_face(c, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(c, 11);
        cairo_move_to(c, x + 4, y + 13);
        cairo_show_text(c, files[i].stem().string().c_str());
    }
    cairo_destroy(c);
    bool ok = cairo_surface_write_to_png(sheet, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Comes before the argument loop because --gallery and --update-goldens build and draw
    // equations from inside it.
    qndraw::prepare_engine();
    qndraw::RenderOptions opt;
    std::string in, out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the value whatever it looks like, and moves i past it.
        // At the end of the line it gives null and leaves i alone.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--rate") {
            const char* v = next();
            if (!v) return usage();
            opt.rate = std::atoi(v);
            // atoi gives 0 for text that is not a number, so the lower bound refuses that as well.
            if (opt.rate < 10 || opt.rate > 3200) return usage();
        } else if (a == "--margin") {
            const char* v = next();
            if (!v) return usage();
            opt.margin = std::clamp(std::atoi(v), 0, 1000);
        } else if (a == "--show") {
            const char* v = next();
            if (!v || !parse_flags(v, opt.display)) return usage();
        } else if (a == "--grey") {
            opt.grey = true;
        } else if (a == "--gallery") {
            const char* v = next();
            if (!v) return usage();
            std::vector<qnrender::Sample> all = qnrender::template_samples();
            for (auto& s : qnrender::shape_samples()) all.push_back(s);
            for (auto& s : qnrender::frame_samples()) all.push_back(s);
            // The mode runs at once, so only a --rate placed before --gallery counts. A rate of
            // 100, even a typed one, becomes 300 here.
            return render_samples(v, all, opt.rate == 100 ? 300 : opt.rate);
        } else if (a == "--sheet") {
            const char* d = next();
            const char* o = next();
            // The calls are separate statements because their order decides which argument goes
            // where. A missing prefix is allowed and matches every name.
            const char* prefix = next();
            if (!d || !o) return usage();
            return contact_sheet(d, o, prefix ? prefix : "");
        } else if (a == "--update-goldens") {
            const char* v = next();
            if (!v) return usage();
            // The rate is fixed, so an earlier --rate cannot change the size of the golden
            // pictures.
            return render_samples(v, qnrender::golden_samples(), 200);
        } else if (in.empty()) {
            in = a;
        } else if (out.empty()) {
            out = a;
        } else {
            return usage();
        }
    }
    // Checked after the loop, since options may stand before, between or after the two paths.
    if (in.empty() || out.empty()) return usage();
    std::string text;
    std::string why;
    if (!read_file(in, text, why)) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), why.c_str());
        return 1;
    }
    std::string error;
    auto pic = qndraw::render_qnf(text, opt, &error);
    if (!pic) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
        return 1;
    }
    if (!qndraw::write_png(*pic, out)) {
        std::fprintf(stderr, "%s: cannot write\n", out.c_str());
        return 1;
    }
    return 0;
}

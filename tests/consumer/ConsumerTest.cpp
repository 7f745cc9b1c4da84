// Our pictures in the programs people put them in, on a machine where no
// font of ours is installed: the consumer programs run with a HOME and a
// fontconfig of their own that know only the system's fonts, and Ghostscript
// gets no font path.  For every equation of the drawing gallery (every
// template kind, stretchy shape and frame style) and a row of Greek letters
// and symbols:
//   - the EPS and the PDF placed in a LaTeX document by pdflatex (the EPS
//     through epstopdf, as \includegraphics does it), the result drawn by
//     pdftoppm;
//   - the SVG drawn by rsvg-convert and by headless Chromium;
//   - the PICT drawn by a reader of the tests' own that has none of our fonts;
// each compared with the screen's picture at the same scale.  Tolerance: at
// 4 pixels a point, ink with no ink of the other picture within one pixel
// after the best shift of up to 2 pixels is at most 3 % of all ink, and no
// 6 x 6 pt square holds more than 12 such pixels (a lost glyph, or one drawn
// in a fallback font, is a cluster of them and fails however small).  Every
// font of the PDFs is embedded and subset; every PDF gives its equation back.
#include "ExportTestSupport.h"
#include "PictReader.h"

#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/EpsWriter.h"
#include "export/EquationPicture.h"
#include "export/PdfWriter.h"
#include "export/PictFile.h"
#include "export/RasterExports.h"
#include "export/SaveAsOptions.h"
#include "model/CEqn.h"
#include "model/SymbolTable.h"
#include "svg/SvgExport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

extern char** environ;

using namespace qnexport_test;

namespace {

namespace fs = std::filesystem;

// Every picture is drawn at 16 pixels a point and compared at 4: each compared
// pixel the mean of 16 drawn ones, fine enough for the ink's edges to fall
// alike in the two pictures (32 drawn pixels a point gave the same verdicts at
// four times the work).
constexpr int kRate = 1600; // the screen's picture: 16 pixels a point...
constexpr int kReduce = 4;  // ...reduced to 4
constexpr int kDpi = 1152;  // the consumers draw at 16 pixels a point too
constexpr double kTolerance = 0.03;
constexpr int kTile = 24;       // 6 pt at 4 pixels a point
constexpr long kWorstTile = 12; // unmatched pixels in one tile
// Chromium draws CSS pixels (96 an inch): 6 device pixels each make 8 pixels
// a point, compared with the screen's picture reduced 2 times.
constexpr int kChromeScale = 6;
constexpr int kChromeReduce = 2;

fs::path work_dir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("qn_consumer_" + std::to_string(::getpid()));
        fs::create_directories(d / "home");
        return d;
    }();
    return dir;
}

// The work folder (with the consumers' HOME and font cache) goes when the tests end.
class RemoveWorkFolder : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(work_dir(), ec);
    }
};
const auto* const kRemoveWorkFolder = ::testing::AddGlobalTestEnvironment(new RemoveWorkFolder);

// The environment of a consumer program: a fresh HOME, a fontconfig that
// knows the system's fonts only, no Ghostscript or TeX font variables.
std::vector<std::string> consumer_env() {
    static const std::vector<std::string> env = [] {
        const fs::path conf = work_dir() / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>/usr/share/fonts</dir>\n"
                            << "<cachedir>" << (work_dir() / "fccache").string() << "</cachedir>\n</fontconfig>\n";
        const char* path = std::getenv("PATH");
        return std::vector<std::string>{"PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                                        "HOME=" + (work_dir() / "home").string(), "FONTCONFIG_FILE=" + conf.string(),
                                        "LANG=C.UTF-8", "TMPDIR=" + work_dir().string()};
    }();
    return env;
}

// Runs a consumer program in `dir` with the consumer environment; its output
// (both streams, at most 256 KB) in `log`.
bool run(const std::vector<std::string>& args, const fs::path& dir, std::string& log) {
    std::vector<std::string> env = consumer_env();
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string cwd = dir.string();
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // Paths are given whole: the programs are looked up on PATH, then run in `dir`.
    std::string program = args[0];
    for (const char* p : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
        if (fs::exists(std::string(p) + args[0])) {
            program = std::string(p) + args[0];
            break;
        }
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    log.clear();
    if (rc == 0) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            if (log.size() < (256u << 10)) log.append(buf, size_t(n));
    }
    ::close(fds[0]);
    if (rc != 0) return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool have(const char* tool) { return fs::exists(std::string("/usr/bin/") + tool); }

std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A row of Greek letters (both Greek styles) and symbols of the symbol fonts.
std::string greek_and_symbols() {
    std::string qnf = gallery_qnf("template_06");
    const size_t at = qnf.find("\\C(a)");
    if (at == std::string::npos) return {};
    std::string row = "\\C[,,,3](abgmsw)\\C[,,,4](GDW)";
    for (const char* name : {"\\pm", "\\infty", "\\leq", "\\approx", "\\times", "\\rightarrow", "\\forall", "\\in",
                             "\\sum", "\\int", "\\prod", "\\Gamma", "\\mu", "\\sigma"}) {
        const int r = qn_model::eq_symbol_find(name);
        if (r >= 0) row += "\\S(" + std::to_string(r) + ")";
    }
    qnf.replace(at, 5, row);
    return qnf;
}

std::string sample_qnf(const std::string& name) {
    return name == "greek_symbols" ? greek_and_symbols() : gallery_qnf(name);
}

Image screen_picture(const std::string& qnf, int reduceBy) {
    qndraw::RenderOptions opt;
    opt.rate = kRate;
    opt.margin = 128;
    auto screen = qndraw::render_qnf(qnf, opt, nullptr);
    if (!screen) return {};
    return reduce(from_surface(*screen), reduceBy);
}

void expect_same(const Image& drawn, const Image& shown, const std::string& what) {
    ASSERT_GT(drawn.width, 0) << what;
    dump(shown, what + ".screen");
    EXPECT_LE(ink_mismatch(drawn, shown, 1, 2), kTolerance) << what;
    EXPECT_LE(worst_tile_mismatch(drawn, shown, kTile, 1, 2), kWorstTile) << what;
}

class Consumers : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
    void SetUp() override {
        dir = work_dir() / GetParam();
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// Every sample's name: the row of Greek letters and symbols, then the gallery's.
std::vector<std::string> names();
std::vector<std::string> focus_names();

// ---- pdflatex: the EPS and the PDF of every sample in one document ----

struct LatexPages {
    std::string error;                  // why the document could not be made
    std::vector<std::string> documents; // per sample: the PDF we wrote
    std::vector<Image> eps, pdf;        // per sample: its two pages as pdftoppm draws them
    std::vector<PdfFontRow> fonts;      // the fonts of pdflatex's document
    std::string fontLog;
};

// Reads the pictures a program writes to its standard output, one PPM (P6,
// 8 bits) after another, as pdftoppm writes every page when it is given no
// file name; each goes to `take` as soon as it is whole, so only one page is
// held at a time.  The program's messages go to `log`.
bool run_reading_ppm(const std::vector<std::string>& args, const fs::path& dir, const std::function<void(Image)>& take,
                     std::string& log) {
    std::vector<std::string> env = consumer_env();
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const std::string messages = (dir / (args[0] + ".log")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string cwd = dir.string();
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    const std::string program = "/usr/bin/" + args[0];
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    bool ok = rc == 0;
    if (ok) {
        std::string buf;
        char chunk[1 << 16];
        bool eof = false;
        // Fills the buffer to `want` bytes; false at the end of the output.
        auto fill = [&](size_t want) {
            while (buf.size() < want && !eof) {
                const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
                if (n <= 0)
                    eof = true;
                else
                    buf.append(chunk, size_t(n));
            }
            return buf.size() >= want;
        };
        for (;;) {
            // The header: "P6", width, height, 255, each after white space, then one white byte.
            if (!fill(2)) break;
            size_t at = 2;
            long fields[3] = {0, 0, 0};
            bool good = buf.compare(0, 2, "P6") == 0;
            for (int f = 0; good && f < 3; ++f) {
                while (good && (fill(at + 1), at < buf.size()) && std::isspace(static_cast<unsigned char>(buf[at])))
                    ++at;
                const size_t digits = at;
                while ((fill(at + 1), at < buf.size()) && std::isdigit(static_cast<unsigned char>(buf[at])) &&
                       at - digits < 7)
                    fields[f] = fields[f] * 10 + (buf[at++] - '0');
                good = at > digits && fields[f] > 0;
            }
            if (!good || fields[2] != 255 || fields[0] > 40000 || fields[1] > 40000) {
                ok = false;
                break;
            }
            const size_t pixels = size_t(fields[0]) * size_t(fields[1]);
            if (!fill(at + 1 + 3 * pixels)) {
                ok = false;
                break;
            }
            Image page;
            page.width = int(fields[0]);
            page.height = int(fields[1]);
            page.rgba.assign(pixels * 4, 255);
            const auto* src = reinterpret_cast<const unsigned char*>(buf.data() + at + 1);
            for (size_t i = 0; i < pixels; ++i) std::memcpy(&page.rgba[i * 4], src + 3 * i, 3);
            buf.erase(0, at + 1 + 3 * pixels);
            take(std::move(page));
        }
        while (!eof) { // the rest, so that the program can end
            buf.clear();
            fill(sizeof chunk);
        }
    }
    ::close(fds[0]);
    int status = 0;
    if (rc == 0) ::waitpid(pid, &status, 0);
    log = read_file(messages);
    return ok && rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Places the EPS and the PDF of every sample in one LaTeX document (each
// picture on a page of its own size, the EPS through epstopdf as
// \includegraphics does it), runs pdflatex once and draws every page with
// one pdftoppm run.
LatexPages latex_pages(const std::vector<std::string>& all) {
    LatexPages out;
    const fs::path dir = work_dir() / "latex";
    fs::create_directories(dir);
    std::ofstream tex(dir / "doc.tex");
    tex << "\\documentclass{article}\n\\usepackage{graphicx}\n\\pagestyle{empty}\n"
        << "\\setlength{\\hoffset}{-1in}\\setlength{\\voffset}{-1in}\\setlength{\\oddsidemargin}{10pt}"
        << "\\setlength{\\topmargin}{0pt}\\setlength{\\headheight}{0pt}\\setlength{\\headsep}{0pt}"
        << "\\setlength{\\parindent}{0pt}\\setlength{\\textwidth}{20in}\\setlength{\\textheight}{20in}\n"
        << "\\begin{document}\n";
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string qnf = sample_qnf(all[i]);
        auto eps = qn::exporter::ExportEpsfFromQnf(qnf);
        auto pdf = qn::exporter::ExportPdfFromQnf(qnf);
        if (!eps.ok() || !pdf.ok()) {
            out.error = all[i] + ": " + eps.error + pdf.error;
            return out;
        }
        const std::string n = std::to_string(i);
        std::ofstream(dir / (n + ".eps"), std::ios::binary) << eps.data;
        std::ofstream(dir / (n + ".pdf"), std::ios::binary) << pdf.data;
        out.documents.push_back(std::move(pdf.data));
        // Each page as large as its picture and a little more, the picture at its top left.
        tex << "\\setbox0=\\hbox{\\includegraphics{" << n << ".pdf}}"
            << "\\pdfpagewidth=\\dimexpr\\wd0+20pt\\relax\\pdfpageheight=\\dimexpr\\ht0+\\dp0+30pt\\relax\n"
            << "\\includegraphics{" << n << ".eps}\\newpage\n\\includegraphics{" << n << ".pdf}\\newpage\n";
    }
    tex << "\\end{document}\n";
    tex.close();
    std::string log;
    if (!run({"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "doc.tex"}, dir, log)) {
        out.error = "pdflatex failed:\n" + log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
        return out;
    }
    if (!pdf_fonts(read_file(dir / "doc.pdf"), out.fonts, out.fontLog)) out.error = "pdffonts failed";
    // Pages 2k+1 and 2k+2: sample k's EPS and PDF.
    size_t page = 0;
    const bool drawn = run_reading_ppm(
        {"pdftoppm", "-r", std::to_string(kDpi), "-aa", "yes", "-aaVector", "no", "doc.pdf"}, dir,
        [&](Image img) { (page++ % 2 == 0 ? out.eps : out.pdf).push_back(reduce(img, kReduce)); }, log);
    if (!drawn || out.pdf.size() != all.size())
        out.error =
            "pdftoppm drew " + std::to_string(page) + " of " + std::to_string(2 * all.size()) + " pages\n" + log;
    std::error_code ec;
    fs::remove_all(dir, ec);
    return out;
}

// The samples are dealt to a few parts, each one test with one pdflatex (or
// one Chromium) run for its samples: CTest runs the parts side by side, each
// in a process of its own, and one run a sample would cost more than the
// whole comparison.  pdflatex hands every EPS to epstopdf, a Ghostscript run
// each (most of the part's time), hence more parts for it.
constexpr int kLatexParts = 8;
constexpr int kChromiumParts = 4;

// Every `parts`-th sample from the `part`-th on: each part has templates,
// shapes and frames alike.
std::vector<std::string> part_of_samples(int part, int parts) {
    const std::vector<std::string> all = names();
    std::vector<std::string> v;
    for (size_t k = size_t(part); k < all.size(); k += size_t(parts)) v.push_back(all[k]);
    return v;
}

class ConsumerPart : public ::testing::TestWithParam<int> {};

std::string part_name(const ::testing::TestParamInfo<int>& info, int parts) {
    return "part_" + std::to_string(info.param + 1) + "_of_" + std::to_string(parts);
}

class LatexPart : public ConsumerPart {};

TEST_P(LatexPart, EpsAndPdfInPdflatex) {
    if (!have("pdflatex") || !have("pdftoppm") || !have("repstopdf"))
        GTEST_SKIP() << "pdflatex, epstopdf or pdftoppm is not installed";
    qndraw::prepare_engine();
    const std::vector<std::string> all = part_of_samples(GetParam(), kLatexParts);
    ASSERT_FALSE(all.empty());
    const LatexPages pages = latex_pages(all);
    ASSERT_TRUE(pages.error.empty()) << pages.error;
    ASSERT_EQ(pages.eps.size(), all.size());
    ASSERT_EQ(pages.pdf.size(), all.size());
    // Every font in the document pdflatex made is embedded, as a subset.
    for (const PdfFontRow& f : pages.fonts) {
        EXPECT_TRUE(f.embedded) << f.name << "\n" << pages.fontLog;
        EXPECT_TRUE(f.subset) << f.name << "\n" << pages.fontLog;
    }
    for (size_t k = 0; k < all.size(); ++k) {
        const std::string& name = all[k];
        SCOPED_TRACE(name);
        const std::string qnf = sample_qnf(name);
        const Image shown = screen_picture(qnf, kReduce);
        {
            SCOPED_TRACE("the EPS in pdflatex");
            dump(pages.eps[k], name + ".latex1");
            expect_same(pages.eps[k], shown, name);
        }
        {
            SCOPED_TRACE("the PDF in pdflatex");
            dump(pages.pdf[k], name + ".latex2");
            expect_same(pages.pdf[k], shown, name);
        }
        // Our PDF: the same, and it gives its equation back.
        const std::string& pdf = pages.documents[k];
        std::vector<PdfFontRow> fonts;
        std::string log;
        ASSERT_TRUE(pdf_fonts(pdf, fonts, log)) << log;
        for (const PdfFontRow& f : fonts) EXPECT_TRUE(f.embedded && f.subset) << f.name << "\n" << log;
        auto back = qn::exporter::qnf_from_eps_text(pdf);
        ASSERT_TRUE(back);
        EXPECT_TRUE(*back == qnf) << "the PDF's QNF differs";
    }
}

TEST_P(Consumers, SvgInRsvg) {
    const std::string qnf = sample_qnf(GetParam());
    ASSERT_FALSE(qnf.empty());
    // At the picture's own size (a scale of 100 %), as the screen's picture is compared.
    SvgExportOptions options;
    options.exportRate = 100;
    auto svg = svg_from_qnf(qnf, options);
    ASSERT_TRUE(svg);
    std::ofstream(dir / "eq.svg", std::ios::binary) << *svg;
    std::string log;
    if (have("rsvg-convert")) {
        SCOPED_TRACE("rsvg-convert");
        // At 72 dpi one pixel a point, zoomed 16 times.
        ASSERT_TRUE(run({"rsvg-convert", "-d", "72", "-p", "72", "-z", "16", "-b", "white", "-o", "rsvg.png", "eq.svg"},
                        dir, log))
            << log;
        Image drawn;
        ASSERT_TRUE(decode_png(read_file(dir / "rsvg.png"), drawn));
        drawn = reduce(drawn, kReduce);
        dump(drawn, GetParam() + ".rsvg");
        expect_same(drawn, screen_picture(qnf, kReduce), GetParam());
    }
}

// ---- Chromium: the pictures of every sample laid out in one page ----

// The width and height (points) an SVG document states.
bool svg_size(const std::string& svg, double& w, double& h) {
    auto value = [&](const char* name, double& out) {
        const size_t at = svg.find(std::string(" ") + name + "=\"");
        if (at == std::string::npos) return false;
        out = std::strtod(svg.c_str() + at + std::strlen(name) + 3, nullptr);
        return out > 0;
    };
    return value("width", w) && value("height", h);
}

constexpr double kCssPerPoint = 96.0 / 72.0;
constexpr int kChromePageWidth = 1400; // CSS pixels; rows of pictures wrap there

struct ChromeShots {
    std::string error;        // why the page could not be drawn
    std::vector<Image> cells; // per sample: its part of the page
};

// Lays every sample's SVG out in one page (rows of pictures, each in a cell
// 4 CSS pixels larger all round), has headless Chromium draw it once and
// cuts out each picture's cell.
// With `inlineSvg` the SVG documents stand inline in the page's HTML, all in
// one document, as a web page holds them: their ids must not meet.
ChromeShots chromium_pictures(const std::vector<std::string>& all, bool inlineSvg = false) {
    ChromeShots out;
    const fs::path dir = work_dir() / (inlineSvg ? "chromium-inline" : "chromium");
    fs::create_directories(dir);
    struct Cell {
        int left, top, width, height;
    };
    std::vector<Cell> cells;
    int x = 0, y = 0, rowHeight = 0, pageW = kChromePageWidth;
    std::ofstream html(dir / "page.html");
    html << "<!DOCTYPE html><html><body style=\"margin:0;background:#fff\">";
    for (size_t i = 0; i < all.size(); ++i) {
        SvgExportOptions options;
        options.exportRate = 100;
        auto svg = svg_from_qnf(sample_qnf(all[i]), options);
        double w = 0, h = 0;
        if (!svg || !svg_size(*svg, w, h)) {
            out.error = all[i] + ": no SVG";
            return out;
        }
        const int cw = int(std::ceil(w * kCssPerPoint)) + 8, ch = int(std::ceil(h * kCssPerPoint)) + 8;
        if (x > 0 && x + cw > kChromePageWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        cells.push_back({x, y, cw, ch});
        pageW = std::max(pageW, x + cw);
        rowHeight = std::max(rowHeight, ch);
        const std::string file = std::to_string(i) + ".svg";
        std::ofstream(dir / file, std::ios::binary) << *svg;
        if (inlineSvg) {
            // The document from its root element on (no XML declaration).
            const size_t root = svg->find("<svg");
            html << "<div style=\"position:absolute;left:" << x + 4 << "px;top:" << y + 4 << "px;line-height:0\">"
                 << (root == std::string::npos ? std::string() : svg->substr(root)) << "</div>";
        } else {
            html << "<img src=\"" << file << "\" style=\"position:absolute;left:" << x + 4 << "px;top:" << y + 4
                 << "px\">";
        }
        x += cw;
    }
    html << "</body></html>";
    html.close();
    const int pageH = y + rowHeight;
    std::string log;
    if (!run({"chromium-headless-shell", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
              "--force-device-scale-factor=" + std::to_string(kChromeScale),
              "--window-size=" + std::to_string(pageW) + "," + std::to_string(pageH),
              "--screenshot=" + (dir / "page.png").string(), "file://" + (dir / "page.html").string()},
             dir, log)) {
        out.error = "Chromium failed:\n" + log;
        return out;
    }
    Image page;
    if (!decode_png(read_file(dir / "page.png"), page)) {
        out.error = "Chromium's screenshot is no PNG:\n" + log;
        return out;
    }
    for (const Cell& c : cells) {
        Image cell;
        cell.width = c.width * kChromeScale;
        cell.height = c.height * kChromeScale;
        cell.rgba.assign(size_t(cell.width) * cell.height * 4, 255);
        const int x0 = c.left * kChromeScale, y0 = c.top * kChromeScale;
        for (int yy = 0; yy < cell.height && y0 + yy < page.height; ++yy) {
            const int n = std::min(cell.width, page.width - x0);
            if (n > 0)
                std::memcpy(&cell.rgba[size_t(yy) * cell.width * 4],
                            &page.rgba[(size_t(y0 + yy) * page.width + x0) * 4], size_t(n) * 4);
        }
        out.cells.push_back(std::move(cell));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return out;
}

class ChromiumPart : public ConsumerPart {};

TEST_P(ChromiumPart, SvgInChromium) {
    if (!have("chromium-headless-shell")) GTEST_SKIP() << "Chromium is not installed";
    qndraw::prepare_engine();
    const std::vector<std::string> all = part_of_samples(GetParam(), kChromiumParts);
    const ChromeShots shots = chromium_pictures(all);
    ASSERT_TRUE(shots.error.empty()) << shots.error;
    ASSERT_EQ(shots.cells.size(), all.size());
    for (size_t index = 0; index < all.size(); ++index) {
        const std::string& name = all[index];
        SCOPED_TRACE(name);
        const Image& drawn = shots.cells[index];
        ASSERT_GT(drawn.width, 0);
        dump(drawn, name + ".chrome");
        const Image shown = screen_picture(sample_qnf(name), kChromeReduce);
        // At 8 pixels a point: the same share, and tiles of the same 6 pt.
        EXPECT_LE(ink_mismatch(drawn, shown, 2, 4), kTolerance);
        EXPECT_LE(worst_tile_mismatch(drawn, shown, kTile * 2, 2, 4), kWorstTile * 4);
    }
}

TEST(ConsumerPrograms, InlineSvgsShareOnePageInChromium) {
    if (!have("chromium-headless-shell")) GTEST_SKIP() << "Chromium is not installed";
    qndraw::prepare_engine();
    const std::vector<std::string> all = focus_names();
    const ChromeShots shots = chromium_pictures(all, true);
    ASSERT_TRUE(shots.error.empty()) << shots.error;
    ASSERT_EQ(shots.cells.size(), all.size());
    for (size_t index = 0; index < all.size(); ++index) {
        const std::string& name = all[index];
        SCOPED_TRACE(name);
        const Image& drawn = shots.cells[index];
        ASSERT_GT(drawn.width, 0);
        dump(drawn, name + ".chrome-inline");
        const Image shown = screen_picture(sample_qnf(name), kChromeReduce);
        EXPECT_LE(ink_mismatch(drawn, shown, 2, 4), kTolerance);
        EXPECT_LE(worst_tile_mismatch(drawn, shown, kTile * 2, 2, 4), kWorstTile * 4);
    }
}

// ---- Save As with the factory settings: the minimum bounding box ----

// The pages pdftoppm drew of `pdf` (every odd or every even page) at `dpi`,
// in page order.
std::vector<Image> draw_pages(const fs::path& dir, const std::string& pdf, bool odd, int dpi, std::string& log) {
    const std::string prefix = odd ? "odd" : "even";
    std::vector<Image> pages;
    if (!run({"pdftoppm", "-r", std::to_string(dpi), odd ? "-o" : "-e", "-png", "-aa", "yes", "-aaVector", "no", pdf,
              prefix},
             dir, log))
        return pages;
    std::vector<std::pair<int, fs::path>> files;
    for (const auto& f : fs::directory_iterator(dir)) {
        const std::string n = f.path().filename().string();
        if (n.rfind(prefix + "-", 0) == 0 && f.path().extension() == ".png")
            files.push_back({std::atoi(n.c_str() + prefix.size() + 1), f.path()});
    }
    std::sort(files.begin(), files.end());
    for (const auto& [number, path] : files) {
        Image page;
        decode_png(read_file(path), page);
        pages.push_back(reduce(page, kReduce));
        std::error_code ec;
        fs::remove(path, ec);
    }
    return pages;
}

// What Save As writes with the factory settings ("Use Minimum Bounding Box"
// on, the PDF at the export rate of 200 %), placed by pdflatex: the box holds
// every mark the drawing makes (rules, bars, pen widths), so that nothing is
// cut.  One LaTeX document holds every sample's EPS and PDF, each on a page
// of its own size; pdflatex runs once and pdftoppm twice.
TEST(ConsumerPrograms, SaveAsWithFactorySettingsInPdflatex) {
    if (!have("pdflatex") || !have("pdftoppm") || !have("repstopdf"))
        GTEST_SKIP() << "pdflatex, epstopdf or pdftoppm is not installed";
    qndraw::prepare_engine();
    const qn::exporter::VectorSaveSettings factory;
    ASSERT_TRUE(factory.minimumBoundingBox);
    const std::vector<std::string> all = focus_names();
    const fs::path dir = work_dir() / "saveas";
    fs::create_directories(dir);
    std::ofstream tex(dir / "doc.tex");
    tex << "\\documentclass{article}\n\\usepackage{graphicx}\n\\pagestyle{empty}\n"
        << "\\setlength{\\hoffset}{-1in}\\setlength{\\voffset}{-1in}\\setlength{\\oddsidemargin}{10pt}"
        << "\\setlength{\\topmargin}{0pt}\\setlength{\\headheight}{0pt}\\setlength{\\headsep}{0pt}"
        << "\\setlength{\\parindent}{0pt}\\setlength{\\textwidth}{40in}\\setlength{\\textheight}{40in}\n"
        << "\\begin{document}\n";
    std::vector<std::string> pdfs;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string qnf = sample_qnf(all[i]);
        auto eps = qn::exporter::ExportEpsfFromQnf(qnf, qn::exporter::save_as_eps_options(factory));
        auto pdf = qn::exporter::ExportPdfFromQnf(qnf, qn::exporter::save_as_pdf_options(factory));
        ASSERT_TRUE(eps.ok() && pdf.ok()) << all[i] << ": " << eps.error << pdf.error;
        const std::string n = std::to_string(i);
        std::ofstream(dir / (n + ".eps"), std::ios::binary) << eps.data;
        std::ofstream(dir / (n + ".pdf"), std::ios::binary) << pdf.data;
        pdfs.push_back(std::move(pdf.data));
        // Each picture on a page its own size and a little more, at the top left.
        for (const char* ext : {".eps", ".pdf"})
            tex << "\\setbox0=\\hbox{\\includegraphics{" << n << ext << "}}"
                << "\\pdfpagewidth=\\dimexpr\\wd0+20pt\\relax\\pdfpageheight=\\dimexpr\\ht0+\\dp0+30pt\\relax\n"
                << "\\box0\\newpage\n";
    }
    tex << "\\end{document}\n";
    tex.close();
    std::string log;
    ASSERT_TRUE(run({"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "doc.tex"}, dir, log))
        << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    // The EPS pages at the equation's size, the PDF pages at twice it.
    const std::vector<Image> epsPages = draw_pages(dir, "doc.pdf", true, kDpi, log);
    const std::vector<Image> pdfPages = draw_pages(dir, "doc.pdf", false, kDpi * 100 / factory.exportRate, log);
    ASSERT_EQ(epsPages.size(), all.size()) << log;
    ASSERT_EQ(pdfPages.size(), all.size()) << log;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& name = all[i];
        SCOPED_TRACE(name);
        const std::string qnf = sample_qnf(name);
        const Image shown = screen_picture(qnf, kReduce);
        {
            SCOPED_TRACE("the Save-As EPS in pdflatex");
            dump(epsPages[i], name + ".saveas-eps");
            expect_same(epsPages[i], shown, name);
        }
        {
            SCOPED_TRACE("the Save-As PDF in pdflatex");
            dump(pdfPages[i], name + ".saveas-pdf");
            expect_same(pdfPages[i], shown, name);
        }
        auto back = qn::exporter::qnf_from_eps_text(pdfs[i]);
        ASSERT_TRUE(back);
        EXPECT_TRUE(*back == qnf) << "the PDF's QNF differs";
    }
    if (!::testing::Test::HasFailure()) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

// The box around a picture's ink (grey below 128); empty when it has none.
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    int height() const { return bottom - top + 1; }
};

InkBox ink_box(const Image& img) {
    InkBox b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.grey(x, y) < 128) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// ---- PICT: a reader that has none of our fonts ----

// A PICT as Save As makes it with the factory settings: drawn at 400 % (the
// copy scale of 200 % at 144 dpi), its frame the minimum box.
constexpr int kPictRate = 400;

std::string save_as_pict(const std::string& qnf, std::string& error) {
    auto rec = qn::exporter::record_equation(qnf, kPictRate, false, &error);
    if (!rec.picture) return {};
    qn::exporter::frame_with_margins(rec, kPictRate / 100.0, true);
    auto r = qn::exporter::pict_from_picture(*rec.picture, qn::exporter::qnf_web_data(qnf), 72.0 * kPictRate / 100);
    error = r.error;
    return r.ok() ? r.data : std::string();
}

// Every sample's PICT in a reader that draws the text in the fonts the
// picture names, from the system's fonts only: it shows what the screen shows
// (symbols, Greek letters and stretched glyphs included), ink for ink.  (No
// outside program stands in: ImageMagick takes our PICTs without an error
// but draws nothing of them.)  The reader's pictures of a batch of samples
// are laid out in one SVG drawn by one rsvg-convert run at 8 pixels a point
// and compared at the picture's own 4.
constexpr size_t kPictBatch = 49;
constexpr int kPictColumns = 7;
constexpr int kPictZoom = 2; // the picture's 4 pixels a point drawn at 8

TEST(ConsumerPrograms, PictInAReaderWithoutOurFonts) {
    if (!have("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
    qndraw::prepare_engine();
    const std::vector<std::string> all = focus_names();
    const fs::path dir = work_dir() / "pict";
    fs::create_directories(dir);
    std::vector<std::string> picts;
    for (size_t i = 0; i < all.size(); ++i) {
        std::string error;
        picts.push_back(save_as_pict(sample_qnf(all[i]), error));
        ASSERT_FALSE(picts.back().empty()) << all[i] << ": " << error;
    }
    std::string log;
    for (size_t first = 0; first < all.size(); first += kPictBatch) {
        const size_t last = std::min(all.size(), first + kPictBatch);
        std::vector<std::string> cells;
        int cellW = 0, cellH = 0;
        for (size_t i = first; i < last; ++i) {
            std::string svg, why;
            int w = 0, h = 0;
            ASSERT_TRUE(qnconsumer::pict_to_svg(picts[i], svg, why, "p" + std::to_string(i) + "c", &w, &h))
                << all[i] << ": " << why;
            cells.push_back(svg.substr(svg.find("<svg")));
            cellW = std::max(cellW, w + 8);
            cellH = std::max(cellH, h + 8);
        }
        const int rows = int((cells.size() + kPictColumns - 1) / kPictColumns);
        std::ofstream page(dir / "page.svg", std::ios::binary);
        page << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << cellW * kPictColumns << "\" height=\""
             << cellH * rows << "\">\n";
        for (size_t k = 0; k < cells.size(); ++k) {
            // Each picture's own document, placed in its cell.
            std::string cell = cells[k];
            cell.insert(4, " x=\"" + std::to_string((k % kPictColumns) * cellW + 4) + "\" y=\"" +
                               std::to_string((k / kPictColumns) * cellH + 4) + "\"");
            page << cell;
        }
        page << "</svg>\n";
        page.close();
        ASSERT_TRUE(run({"rsvg-convert", "-z", std::to_string(kPictZoom), "-b", "white", "-o", "page.png", "page.svg"},
                        dir, log))
            << log;
        Image sheet;
        ASSERT_TRUE(decode_png(read_file(dir / "page.png"), sheet));
        for (size_t k = 0; k < cells.size(); ++k) {
            const std::string& name = all[first + k];
            SCOPED_TRACE(name);
            Image cell;
            cell.width = cellW * kPictZoom;
            cell.height = cellH * kPictZoom;
            cell.rgba.assign(size_t(cell.width) * cell.height * 4, 255);
            const int x0 = int(k % kPictColumns) * cellW * kPictZoom, y0 = int(k / kPictColumns) * cellH * kPictZoom;
            for (int y = 0; y < cell.height && y0 + y < sheet.height; ++y)
                for (int x = 0; x < cell.width && x0 + x < sheet.width; ++x)
                    for (int c = 0; c < 4; ++c)
                        cell.rgba[(size_t(y) * cell.width + x) * 4 + c] =
                            sheet.rgba[(size_t(y0 + y) * sheet.width + (x0 + x)) * 4 + c];
            // At the picture's own 4 pixels a point.  Its outlines lie on that
            // grid, so each edge of a thin stroke may move by an eighth of a
            // point: ink is matched within two pixels (half a point); a glyph
            // drawn wrong or in another font still leaves a cluster.
            cell = reduce(cell, kPictZoom);
            dump(cell, name + ".pict");
            ASSERT_FALSE(ink_box(cell).empty()) << "the PICT draws nothing";
            const Image shown = screen_picture(sample_qnf(name), kReduce);
            dump(shown, name + ".screen");
            EXPECT_LE(ink_mismatch(cell, shown, 2, 2), kTolerance);
            EXPECT_LE(worst_tile_mismatch(cell, shown, kTile, 2, 2), kWorstTile);
        }
    }
    if (!::testing::Test::HasFailure()) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

// ---- the long-division sign: whole, and one size, in every picture ----

// The reversed long division (the sign's curve rises above a short dividend)
// and the one with a quotient, as the SVG in rsvg-convert, the editor's PNG
// at 400 % and the PDF in pdftoppm draw them at 4 pixels a point: the ink
// lies inside the picture with a blank pixel all round, and the sign's height
// (the tallest ink of the division without a quotient) is the screen's within
// 2 pixels.
TEST(ConsumerPrograms, LongDivisionSignWholeAndOneSizeInEveryPicture) {
    if (!have("rsvg-convert") || !have("pdftoppm")) GTEST_SKIP() << "rsvg-convert or pdftoppm is not installed";
    qndraw::prepare_engine();
    const fs::path dir = work_dir() / "long-division";
    fs::create_directories(dir);
    for (const char* name : {"template_54", "template_55"}) {
        SCOPED_TRACE(name);
        const bool signTallest = std::string(name) == "template_54";
        const std::string qnf = sample_qnf(name);
        ASSERT_FALSE(qnf.empty());
        const InkBox shown = ink_box(screen_picture(qnf, kReduce));
        ASSERT_FALSE(shown.empty());
        auto expect_whole = [&](const Image& drawn, const char* what) {
            dump(drawn, std::string(name) + "." + what);
            const InkBox b = ink_box(drawn);
            ASSERT_FALSE(b.empty()) << what;
            EXPECT_TRUE(b.left >= 1 && b.top >= 1 && b.right <= drawn.width - 2 && b.bottom <= drawn.height - 2)
                << what << ": ink at the picture's edge (" << b.left << "," << b.top << " to " << b.right << ","
                << b.bottom << " in " << drawn.width << " x " << drawn.height << ")";
            if (signTallest) {
                EXPECT_NEAR(b.height(), shown.height(), 2) << what << ": the sign's height";
            }
        };
        std::string log;
        {
            SvgExportOptions options;
            options.exportRate = 100;
            auto svg = svg_from_qnf(qnf, options);
            ASSERT_TRUE(svg);
            std::ofstream(dir / "eq.svg", std::ios::binary) << *svg;
            ASSERT_TRUE(
                run({"rsvg-convert", "-d", "72", "-p", "72", "-z", "4", "-b", "white", "-o", "svg.png", "eq.svg"}, dir,
                    log))
                << log;
            Image drawn;
            ASSERT_TRUE(decode_png(read_file(dir / "svg.png"), drawn));
            expect_whole(drawn, "SVG");
        }
        {
            qn::exporter::RasterOptions options;
            options.dpi = 288;
            auto png = qn::exporter::ExportPNG(qnf, options);
            ASSERT_TRUE(png.ok()) << png.error;
            Image drawn;
            ASSERT_TRUE(decode_png(png.data, drawn));
            expect_whole(drawn, "PNG");
        }
        {
            auto pdf = qn::exporter::ExportPdfFromQnf(qnf);
            ASSERT_TRUE(pdf.ok()) << pdf.error;
            std::ofstream(dir / "eq.pdf", std::ios::binary) << pdf.data;
            ASSERT_TRUE(run({"pdftoppm", "-r", "288", "-png", "-singlefile", "eq.pdf", "pdf"}, dir, log)) << log;
            Image drawn;
            ASSERT_TRUE(decode_png(read_file(dir / "pdf.png"), drawn));
            expect_whole(drawn, "PDF");
        }
    }
    if (!::testing::Test::HasFailure()) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

std::vector<std::string> names() {
    std::vector<std::string> v{"greek_symbols"};
    for (const auto& s : gallery()) v.push_back(s.name);
    return v;
}

// The samples the Save-As, inline-page and PICT tests draw (each test stays
// well inside its time): symbols and Greek letters, rules and bars (matrix
// partitions, long divisions, fraction bars), clipped strokes (radicals,
// integrals, contour integrals), stretched fences, arcs and framed boxes.
std::vector<std::string> focus_names() {
    static const char* const wanted[] = {"greek_symbols", "template_00", "template_06", "template_11", "template_12",
                                         "template_15",   "template_21", "template_22", "template_24", "template_30",
                                         "template_35",   "template_40", "template_47", "template_54", "template_57",
                                         "shape_03",      "shape_09",    "shape_33",    "shape_35",    "shape_41",
                                         "shape_77",      "frame_07",    "frame_11",    "frame_36"};
    const std::vector<std::string> all = names();
    std::vector<std::string> v;
    for (const char* w : wanted)
        if (std::find(all.begin(), all.end(), w) != all.end()) v.push_back(w);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Samples, LatexPart, ::testing::Range(0, kLatexParts),
                         [](const auto& info) { return part_name(info, kLatexParts); });
INSTANTIATE_TEST_SUITE_P(Samples, ChromiumPart, ::testing::Range(0, kChromiumParts),
                         [](const auto& info) { return part_name(info, kChromiumParts); });

INSTANTIATE_TEST_SUITE_P(Gallery, Consumers, ::testing::ValuesIn(names()), [](const auto& info) { return info.param; });

} // namespace

// Rendering truth: every equation of the drawing gallery (every template
// kind, stretchy shape and frame style) written as SVG and drawn by librsvg
// (rsvg-convert) with the product fonts gives the same ink as the screen's
// picture of the same equation at the same scale.  The documents also
// validate as SVG 1.1 against the DTD of Debian's w3c-sgml-lib.
#include "ExportTestSupport.h"

#include "../TestProcess.h"
#include "drawing/EquationRenderer.h"
#include "svg/SvgExport.h"

#include "tests/TestPaths.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

using namespace qnexport_test;

namespace {

namespace fs = std::filesystem;

// Both pictures come from the layout at 3200 %, drawn at 32 pixels per point
// and reduced 8 times, to 4 pixels per point.
constexpr int kRate = 3200;
constexpr int kZoom = 32; // rsvg-convert at 72 dpi: one pixel per point, zoomed
constexpr int kReduce = 8;
// Ink of one picture with no ink of the other within one pixel (1/4 pt),
// after the best shift of the whole picture by up to 2 pixels, as a share of
// all ink.  Glyph edges fall either side of the grey threshold, as in the EPS
// comparison.
constexpr double kTolerance = 0.03;

const char* kSvg11Dtd = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd";

fs::path work_dir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("qn_svg_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Whether `tool` runs, asked once a process for each tool: every gallery case asks.
bool have(const std::string& tool) {
    static std::map<std::string, bool> found;
    auto at = found.find(tool);
    if (at == found.end()) {
        std::string out;
        at = found.emplace(tool, qntest::RunCapture({tool, "--version"}, out)).first;
    }
    return at->second;
}

class SvgRendering : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        qndraw::prepare_engine();
        // librsvg finds fonts through fontconfig: the product fonts join the system's.
        const char* data = std::getenv("QN_DATA_DIR");
        const fs::path conf = work_dir() / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                            << "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                            << "<dir>" << (data ? std::string(data) : qntest::BuildDataDir()) << "/fonts</dir>\n"
                            << "<cachedir>" << (work_dir() / "cache").string() << "</cachedir>\n</fontconfig>\n";
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
};

bool rsvg_render(const std::string& svg, const std::string& name, Image& out, std::string& log) {
    const fs::path in = work_dir() / (name + ".svg"), png = work_dir() / (name + ".png");
    std::ofstream(in, std::ios::binary) << svg;
    const bool ok = qntest::RunCapture({"rsvg-convert", "-d", "72", "-p", "72", "-z", std::to_string(kZoom), "-b",
                                        "white", "-o", png.string(), in.string()},
                                       log);
    std::string file;
    {
        std::ifstream f(png, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(f), {});
    }
    fs::remove(in);
    fs::remove(png);
    return ok && decode_png(file, out);
}

SvgExportOptions options() {
    SvgExportOptions o;
    o.exportRate = 100; // one unit of the view box is one point of the picture
    o.embedFonts = false;
    return o;
}

TEST_P(SvgRendering, SameInkAsTheScreen) {
    if (!have("rsvg-convert")) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const std::string qnf = gallery_qnf(GetParam());
    std::string error;
    auto svg = svg_from_qnf(qnf, options(), &error);
    ASSERT_TRUE(svg) << error;
    Image drawn;
    std::string log;
    ASSERT_TRUE(rsvg_render(*svg, GetParam(), drawn, log)) << log;
    qndraw::RenderOptions opt;
    opt.rate = kRate;
    opt.margin = 128;
    auto screen = qndraw::render_qnf(qnf, opt, nullptr);
    ASSERT_TRUE(screen);
    drawn = reduce(drawn, kReduce);
    const Image shown = reduce(from_surface(*screen), kReduce);
    dump(drawn, GetParam() + ".svg");
    dump(shown, GetParam() + ".screen");
    dump_text(*svg, GetParam() + ".svg");
    EXPECT_LE(ink_mismatch(drawn, shown, 1, 2), kTolerance);
}

std::vector<std::string> names() {
    std::vector<std::string> v;
    for (const auto& s : gallery()) v.push_back(s.name);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Gallery, SvgRendering, ::testing::ValuesIn(names()),
                         [](const auto& info) { return info.param; });

// Every gallery document, with its font subsets, is valid SVG 1.1.
TEST(SvgValidity, GalleryValidatesAgainstTheSvg11Dtd) {
    if (!have("xmllint") || !fs::exists(kSvg11Dtd)) GTEST_SKIP() << "xmllint or the SVG 1.1 DTD is missing";
    qndraw::prepare_engine();
    std::vector<std::string> args = {"xmllint", "--noout", "--nonet", "--dtdvalid", kSvg11Dtd};
    std::vector<fs::path> files;
    for (const auto& s : gallery()) {
        auto svg = svg_from_qnf(s.qnf);
        ASSERT_TRUE(svg) << s.name;
        files.push_back(work_dir() / (s.name + ".valid.svg"));
        std::ofstream(files.back(), std::ios::binary) << *svg;
        args.push_back(files.back().string());
    }
    std::string log;
    const bool ok = qntest::RunCapture(args, log);
    for (const auto& f : files) fs::remove(f);
    EXPECT_TRUE(ok) << log.substr(0, 4000);
}

} // namespace

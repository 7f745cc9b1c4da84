// A part nudged out of the equation's box is part of the picture: the GIF,
// PNG and JPEG exports (and the screen's picture drawn whole) make room for
// it whichever way it was moved, and none of its ink is cut off.
#include "ExportTestSupport.h"

#include "drawing/EquationRenderer.h"
#include "export/RasterExports.h"

#include <algorithm>

using namespace qnexport_test;
using namespace qn::exporter;

namespace {

enum class NudgedFormat { Gif, Png, Jpeg, Screen };

// One nudge of b in "abc", in layout units (1/32 pt): 30 pt each way.
struct NudgeCase {
    const char* way;
    int dx, dy;
};
constexpr int kThirtyPoints = 30 * 32;
constexpr NudgeCase kNudges[] = {
    {"up", 0, -kThirtyPoints},
    {"down", 0, kThirtyPoints},
    {"left", -kThirtyPoints, 0},
    {"right", kThirtyPoints, 0},
};

std::string abc_qnf(int dx, int dy) {
    std::string b = "\\C(b)";
    if (dx || dy) b = "\\C[" + std::to_string(dx) + "," + std::to_string(dy) + "](b)";
    return "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r\\B{\\C(a)" + b + "\\C(c)}\r}\r";
}

// The picture at 72 dpi (100 %), one pixel a point.
bool nudged_picture(NudgedFormat f, const std::string& qnf, Image& img) {
    RasterOptions o;
    ExportResult r;
    switch (f) {
    case NudgedFormat::Gif: r = ExportGif(qnf, o); return r.ok() && decode_gif(r.data, img);
    case NudgedFormat::Png: r = ExportPNG(qnf, o); return r.ok() && decode_png(r.data, img);
    case NudgedFormat::Jpeg: r = ExportJpeg(qnf, o); return r.ok() && decode_jpeg(r.data, img);
    case NudgedFormat::Screen: {
        qndraw::RenderOptions opt;
        opt.rate = 100;
        opt.margin = o.margin;
        auto s = qndraw::render_qnf(qnf, opt, nullptr);
        if (!s) return false;
        img = from_surface(*s);
        return true;
    }
    }
    return false;
}

struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
    long count = 0;
};
InkBox ink_of(const Image& img) {
    InkBox b;
    b.left = img.width, b.top = img.height;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.grey(x, y) < 128) {
                ++b.count;
                b.left = std::min(b.left, x), b.top = std::min(b.top, y);
                b.right = std::max(b.right, x), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

std::string nudged_format_name(NudgedFormat f) {
    static const char* const names[] = {"gif", "png", "jpeg", "screen"};
    return names[int(f)];
}

class NudgedPicture : public ::testing::TestWithParam<NudgedFormat> {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
};

TEST_P(NudgedPicture, HoldsThePartWhereverItWasMoved) {
    Image plain;
    ASSERT_TRUE(nudged_picture(GetParam(), abc_qnf(0, 0), plain));
    const InkBox plainInk = ink_of(plain);
    ASSERT_GT(plainInk.count, 0);
    for (const NudgeCase& c : kNudges) {
        SCOPED_TRACE(c.way);
        Image img;
        ASSERT_TRUE(nudged_picture(GetParam(), abc_qnf(c.dx, c.dy), img));
        // b went 30 pixels away from a and c: the picture grows by about that much.
        if (c.dx) { EXPECT_GE(img.width, plain.width + 20); }
        if (c.dy) { EXPECT_GE(img.height, plain.height + 20); }
        // All of the ink is there, inside the blank margin.
        const InkBox ink = ink_of(img);
        EXPECT_GE(ink.count, plainInk.count * 9 / 10);
        EXPECT_GT(ink.left, 0);
        EXPECT_GT(ink.top, 0);
        EXPECT_LT(ink.right, img.width - 1);
        EXPECT_LT(ink.bottom, img.height - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, NudgedPicture,
                         ::testing::Values(NudgedFormat::Gif, NudgedFormat::Png, NudgedFormat::Jpeg,
                                           NudgedFormat::Screen),
                         [](const auto& info) { return nudged_format_name(info.param); });

} // namespace

// GIF, PNG, JPEG and TIFF exports: each decodes with the format's real
// library, shows the screen's picture, and (but TIFF) reopens as the same QNF.
#include "ExportTestSupport.h"

#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/GifEncoder.h"
#include "export/RasterExports.h"
#include "platform/images/ImageEncoders.h"

using namespace qnexport_test;
using namespace qn::exporter;

namespace {

enum class Format { Gif, Png, Jpeg, Tiff };

struct Case {
    const char* sample;
    Format format;
};

std::string format_name(Format f) {
    static const char* const names[] = {"gif", "png", "jpeg", "tiff"};
    return names[int(f)];
}

class RasterExport : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
};

TEST_P(RasterExport, DecodesShowsTheEquationAndReopens) {
    const Case c = GetParam();
    const std::string qnf = gallery_qnf(c.sample);
    RasterOptions o;
    o.dpi = 144;
    ExportResult r;
    Image img;
    switch (c.format) {
    case Format::Gif: r = ExportGif(qnf, o); break;
    case Format::Png: r = ExportPNG(qnf, o); break;
    case Format::Jpeg: r = ExportJpeg(qnf, o); break;
    case Format::Tiff: r = ExportTIFF(qnf, o); break;
    }
    ASSERT_TRUE(r.ok()) << r.error;
    dump_text(r.data, std::string(c.sample) + "." + format_name(c.format));
    bool decoded = false;
    switch (c.format) {
    case Format::Gif: decoded = decode_gif(r.data, img); break;
    case Format::Png: decoded = decode_png(r.data, img); break;
    case Format::Jpeg: decoded = decode_jpeg(r.data, img); break;
    case Format::Tiff: decoded = decode_tiff(r.data, img); break;
    }
    ASSERT_TRUE(decoded);
    qndraw::RenderOptions opt;
    opt.rate = 200;
    opt.margin = o.margin;
    auto screen = qndraw::render_qnf(qnf, opt, nullptr);
    ASSERT_TRUE(screen);
    const Image shown = from_surface(*screen);
    ASSERT_EQ(img.width, shown.width);
    ASSERT_EQ(img.height, shown.height);
    // Lossless formats give the very pixels; JPEG's blocks blur the edges.
    EXPECT_LE(ink_mismatch(img, shown, c.format == Format::Jpeg ? 1 : 0, 0), c.format == Format::Jpeg ? 0.03 : 0.0);
    auto back = qnf_from_picture_bytes(r.data);
    if (c.format == Format::Tiff) {
        EXPECT_FALSE(back);
    } else {
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, qnf);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RasterExport,
                         ::testing::Values(Case{"template_06", Format::Gif}, Case{"template_06", Format::Png},
                                           Case{"template_06", Format::Jpeg}, Case{"template_06", Format::Tiff},
                                           Case{"shape_00", Format::Gif}, Case{"shape_00", Format::Png},
                                           Case{"frame_07", Format::Gif}, Case{"frame_07", Format::Png},
                                           Case{"frame_07", Format::Jpeg}, Case{"frame_07", Format::Tiff}),
                         [](const auto& info) {
                             return std::string(info.param.sample) + "_" + format_name(info.param.format);
                         });

TEST(PngExport, AlphaFromLightnessAndResolution) {
    qndraw::prepare_engine();
    RasterOptions o;
    o.whiteBackground = false;
    o.resolutionInfo = 72;
    ExportResult r = ExportPNG(gallery_qnf("template_06"), o);
    ASSERT_TRUE(r.ok()) << r.error;
    Image img;
    int ppm = 0;
    ASSERT_TRUE(decode_png(r.data, img, &ppm));
    EXPECT_EQ(ppm, 2835);
    EXPECT_EQ(img.alpha(0, 0), 0); // the white margin is transparent
    int opaque = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) opaque += img.alpha(x, y) == 255;
    EXPECT_GT(opaque, 20); // the ink stays
    // White background on: opaque, no alpha channel.
    r = ExportPNG(gallery_qnf("template_06"), RasterOptions{});
    ASSERT_TRUE(decode_png(r.data, img));
    EXPECT_EQ(img.alpha(0, 0), 255);
}

// A picture without colour is written as a grey PNG (colour type 0) with
// the screen's very pixels; with alpha it stays RGBA (colour type 6); a
// picture with colour stays RGB (colour type 2).
TEST(PngExport, GreyWhenThePictureHasNoColour) {
    qndraw::prepare_engine();
    constexpr size_t kColourTypeByte = 25; // signature 8, chunk length 4, "IHDR" 4, size 8, depth 1
    const std::string qnf = gallery_qnf("template_11");
    RasterOptions o;
    o.dpi = 300;
    ExportResult r = ExportPNG(qnf, o);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_GT(r.data.size(), kColourTypeByte);
    EXPECT_EQ(int(r.data[kColourTypeByte]), 0);
    Image img;
    ASSERT_TRUE(decode_png(r.data, img));
    qndraw::RenderOptions opt;
    opt.rate = 417;
    opt.margin = o.margin;
    auto screen = qndraw::render_qnf(qnf, opt, nullptr);
    ASSERT_TRUE(screen);
    EXPECT_EQ(img.rgba, from_surface(*screen).rgba);

    o.whiteBackground = false;
    r = ExportPNG(qnf, o);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(int(r.data[kColourTypeByte]), 6);

    auto red = qn::graphics::Surface::create({0, 0, 3, 2});
    ASSERT_TRUE(red);
    red->fill({0, 0, 3, 2}, 0xFFFFFFFFu);
    EXPECT_TRUE(qn::images::surface_is_grey(*red));
    red->fill({1, 1, 2, 2}, 0xFFFF0000u);
    EXPECT_FALSE(qn::images::surface_is_grey(*red));
    std::string png, error;
    ASSERT_TRUE(qn::images::encode_png(qn::images::rows_of(*red), {}, png, error)) << error;
    EXPECT_EQ(int(png[kColourTypeByte]), 2);
    ASSERT_TRUE(decode_png(png, img));
    EXPECT_EQ(img.rgba[(1 * 3 + 1) * 4 + 0], 255);
    EXPECT_EQ(img.rgba[(1 * 3 + 1) * 4 + 1], 0);
}

// The PNG writer's own compression (runs of one byte with deflate's fixed
// codes) read back by libpng, pixel for pixel: runs longer than one match,
// runs across row ends, one-pixel rows, noise and pictures of several
// hundred kilobytes (coded a band of rows at a time: runs and the row above
// carry over from band to band; a row wider than a band is a band of its
// own), in every colour type.
TEST(PngEncoder, EveryPixelComesBackThroughTheRealDecoder) {
    struct Shape {
        int width, height;
        int kind; // 0 flat paper, 1 noise, 2 stripes and runs, 3 a large formula-like picture
    };
    const Shape shapes[] = {{1, 1, 0}, {1, 7, 1}, {300, 2, 0}, {259, 3, 2}, {17, 31, 1}, {600, 300, 3}, {64, 64, 2},
                            {17000, 3, 2}, {200, 400, 1}, {400, 500, 0}};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return uint8_t(seed >> 24);
    };
    for (const Shape& shape : shapes) {
        qn::images::RgbaImage image;
        image.width = shape.width;
        image.height = shape.height;
        image.pixels.assign(size_t(shape.width) * size_t(shape.height) * 4, 255);
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x) {
                uint8_t* p = &image.pixels[(size_t(y) * size_t(shape.width) + size_t(x)) * 4];
                uint8_t v = 255;
                if (shape.kind == 1) v = next();
                if (shape.kind == 2) v = (x / 5 + y) % 3 == 0 ? 0 : x % 260 == 7 ? 128 : 255;
                if (shape.kind == 3) v = ((x * x + y * 3) % 97 < 9 || (y % 40 == 20 && x > 30)) ? 0 : 255;
                p[0] = p[1] = p[2] = v;
                p[3] = shape.kind == 1 ? next() : 255;
            }
        for (int type = 0; type < 3; ++type) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " type " +
                         std::to_string(type));
            qn::images::PngOptions po;
            po.grey = type == 0;
            po.alpha = type == 2;
            std::string png, error;
            ASSERT_TRUE(qn::images::encode_png(image, po, png, error)) << error;
            Image back;
            ASSERT_TRUE(decode_png(png, back));
            ASSERT_EQ(back.width, shape.width);
            ASSERT_EQ(back.height, shape.height);
            std::vector<uint8_t> expected = image.pixels;
            if (type != 2)
                for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
            EXPECT_EQ(back.rgba, expected);
        }
    }
}

TEST(PngExport, AlphaOfSinglePixels) {
    struct {
        uint8_t r, g, b, alpha;
    } cases[] = {{255, 255, 255, 0}, {200, 200, 200, 110}, {128, 128, 128, 255}, {255, 0, 0, 255}, {0, 0, 0, 255}};
    for (const auto& c : cases) EXPECT_EQ(alpha_from_lightness(c.r, c.g, c.b, 200), c.alpha) << int(c.r);
}

TEST(GifEncoder, ColourZeroKeepsItsColourAndBitmapsAreNotInverted) {
    IndexedPicture pic;
    pic.width = 4;
    pic.height = 2;
    pic.pixels = {0, 1, 0, 1, 1, 0, 1, 0};
    pic.palette = std::vector<GifColour>{{255, 0, 0}, {0, 0, 255}};
    Image img;
    ASSERT_TRUE(decode_gif(pixmap_to_gif(pic), img));
    EXPECT_EQ(img.rgba[0], 255); // red, not white
    EXPECT_EQ(img.rgba[2], 0);
    // A bitmap without a table: 0 paper, 1 ink.
    pic.palette.reset();
    ASSERT_TRUE(decode_gif(pixmap_to_gif(pic), img));
    EXPECT_EQ(img.grey(0, 0), 255);
    EXPECT_EQ(img.grey(1, 0), 0);
}

TEST(GifEncoder, LongCodeStreamsAndSubBlocks) {
    // Noise fills the 4096-code table several times over.
    IndexedPicture pic;
    pic.width = 300;
    pic.height = 200;
    std::vector<GifColour> pal;
    for (int i = 0; i < 256; ++i) pal.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    pic.palette = pal;
    uint32_t seed = 12345;
    for (int i = 0; i < pic.width * pic.height; ++i) {
        seed = seed * 1103515245 + 12345;
        pic.pixels.push_back(uint8_t(seed >> 24));
    }
    const std::string web = qnf_web_data(std::string(1000, 'x'));
    const std::string gif = pixmap_to_gif(pic, web);
    Image img;
    ASSERT_TRUE(decode_gif(gif, img));
    for (int i = 0; i < pic.width * pic.height; ++i) {
        ASSERT_EQ(img.rgba[size_t(i) * 4], pal[pic.pixels[size_t(i)]].red) << i;
    }
    auto back = qnf_from_gif(gif);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, std::string(1000, 'x'));
    EXPECT_EQ(pixmap_to_gif(IndexedPicture{}), "");
}

} // namespace

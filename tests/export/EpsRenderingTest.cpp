// Rendering truth: every equation of the drawing gallery written as EPS and
// drawn by Ghostscript with only the fonts the EPS carries gives the same ink
// as the screen's picture of the same equation at the same scale.
#include "ExportTestSupport.h"

#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/EpsWriter.h"

using namespace qnexport_test;

namespace {

class EpsRendering : public GalleryRendering {};

TEST_P(EpsRendering, SameInkAsTheScreen) {
    if (!have_gs()) GTEST_SKIP() << "Ghostscript is not installed";
    const std::string qnf = gallery_qnf(GetParam());
    auto eps = qn::exporter::ExportEpsfFromQnf(qnf);
    ASSERT_TRUE(eps.ok()) << eps.error;
    Image printed;
    std::string log;
    ASSERT_TRUE(gs_render_eps(eps.data, kGalleryDpi, printed, log)) << log;
    Image shown;
    ASSERT_TRUE(gallery_screen_picture(qnf, shown));
    printed = reduce(printed, kGalleryReduce);
    dump(printed, GetParam() + ".eps");
    dump(shown, GetParam() + ".screen");
    dump_text(eps.data, GetParam() + ".eps");
    EXPECT_LE(ink_mismatch(printed, shown, 1, 2), kGalleryTolerance);
    // Every font the document names it also carries.
    for (size_t at = 0; (at = eps.data.find("%%DocumentFonts: ", at)) != std::string::npos; ++at) {
        const std::string name = eps.data.substr(at + 17, eps.data.find('\r', at) - at - 17);
        EXPECT_NE(eps.data.find("%%BeginResource: font " + name + "\r"), std::string::npos) << name;
    }
    for (size_t at = 0; (at = eps.data.find("\r%%+ ", at)) != std::string::npos; ++at) {
        const std::string name = eps.data.substr(at + 5, eps.data.find('\r', at + 1) - at - 5);
        if (name.rfind("font ", 0) == 0 || name.rfind("(", 0) == 0 || name.find(' ') != std::string::npos) continue;
        EXPECT_NE(eps.data.find("%%BeginResource: font " + name + "\r"), std::string::npos) << name;
    }
    // The document reopens as the same equation.
    auto back = qn::exporter::qnf_from_eps_text(eps.data);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, qnf);
}

INSTANTIATE_TEST_SUITE_P(Gallery, EpsRendering, ::testing::ValuesIn(gallery_names()),
                         [](const auto& info) { return info.param; });

} // namespace

namespace {

// A bold face the font lacks is drawn thicker on screen; the EPS draws it so
// too, also for glyphs it shows by name (two-byte characters, letters
// beyond ASCII) and not as a string.
TEST(EpsSyntheticBold, GlyphsShownByNameAreBoldAsOnScreen) {
    if (!have_gs()) GTEST_SKIP() << "Ghostscript is not installed";
    std::string q = gallery_qnf("template_06");
    const auto replace = [&q](const std::string& from, const std::string& to) {
        const size_t at = q.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        q.replace(at, from.size(), to);
    };
    // Two ideographs (two-byte text, in the text style) in a bold face
    // that no font has: the EPS shows them by glyph name.
    replace("\\STYLE(7,Times New Roman, 0)", "\\STYLE(7,Odd Name, 1)");
    replace("\\C(a)", "\\W(\x8a\\\x8a"
                      "A)");
    auto eps = qn::exporter::ExportEpsfFromQnf(q);
    ASSERT_TRUE(eps.ok()) << eps.error;
    Image printed;
    std::string log;
    ASSERT_TRUE(gs_render_eps(eps.data, kGalleryDpi, printed, log)) << log;
    Image shown;
    ASSERT_TRUE(gallery_screen_picture(q, shown));
    printed = reduce(printed, kGalleryReduce);
    dump(printed, "synthetic_bold.eps");
    dump(shown, "synthetic_bold.screen");
    dump_text(eps.data, "synthetic_bold.eps");
    EXPECT_LE(ink_mismatch(printed, shown, 1, 2), kGalleryTolerance);
    // As much ink as the screen's: the regular face has a third less.
    const auto ink_pixels = [](const Image& img) {
        long n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += img.grey(x, y) < 128;
        return n;
    };
    const long printedInk = ink_pixels(printed), shownInk = ink_pixels(shown);
    EXPECT_GE(printedInk * 100, shownInk * 90) << printedInk << " ink pixels printed, " << shownInk << " shown";
    EXPECT_LE(printedInk * 100, shownInk * 110) << printedInk << " ink pixels printed, " << shownInk << " shown";
}

} // namespace

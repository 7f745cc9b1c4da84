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

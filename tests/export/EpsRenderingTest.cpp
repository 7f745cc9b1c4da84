// Rendering truth: every equation of the drawing gallery written as EPS and
// drawn by Ghostscript with only the fonts the EPS carries gives the same ink
// as the screen's picture of the same equation at the same scale.
#include "ExportTestSupport.h"

#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/EpsWriter.h"

using namespace qnexport_test;

namespace {

// Both pictures come from the layout at 3200 % (the EPS writer's), drawn at
// 32 pixels per point (2304 dpi for Ghostscript) and reduced 8 times, to 4
// pixels per point.
constexpr int kRate = 3200;
constexpr int kDpi = 2304;
constexpr int kReduce = 8;
// Ink of one picture with no ink of the other within one pixel (1/4 pt),
// after the best shift of the whole picture by up to 2 pixels, as a share of
// all ink: edges fall either side of the grey threshold.
constexpr double kTolerance = 0.03;

class EpsRendering : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
};

TEST_P(EpsRendering, SameInkAsTheScreen) {
    if (!have_gs()) GTEST_SKIP() << "Ghostscript is not installed";
    const std::string qnf = gallery_qnf(GetParam());
    auto eps = qn::exporter::ExportEpsfFromQnf(qnf);
    ASSERT_TRUE(eps.ok()) << eps.error;
    Image printed;
    std::string log;
    ASSERT_TRUE(gs_render_eps(eps.data, kDpi, printed, log)) << log;
    qndraw::RenderOptions opt;
    opt.rate = kRate;
    opt.margin = 128; // room for ink that overhangs the boxes (4 pt)
    auto screen = qndraw::render_qnf(qnf, opt, nullptr);
    ASSERT_TRUE(screen);
    printed = reduce(printed, kReduce);
    const Image shown = reduce(from_surface(*screen), kReduce);
    dump(printed, GetParam() + ".eps");
    dump(shown, GetParam() + ".screen");
    dump_text(eps.data, GetParam() + ".eps");
    EXPECT_LE(ink_mismatch(printed, shown, 1, 2), kTolerance);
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

std::vector<std::string> names() {
    std::vector<std::string> v;
    for (const auto& s : gallery()) v.push_back(s.name);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Gallery, EpsRendering, ::testing::ValuesIn(names()),
                         [](const auto& info) { return info.param; });

} // namespace

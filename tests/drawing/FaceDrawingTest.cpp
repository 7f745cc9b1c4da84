// A letter with a face of its own is drawn as the exports write it: bold
// (\mathbf{A}, \textbf, MathML's mathvariant="bold", all read as a bold face)
// and plain (\mathrm{A}) stand upright, in the upright members of the style's
// family, not in its italic member; an italic face stays italic.  Each
// letter is drawn with the product fonts at 400 % and compared, pixel by
// pixel, with the same letter in a style whose font is the upright member
// and with the letter in the italic member.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/EquationRenderer.h"
#include "platform/fonts/FontCatalogue.h"

namespace {

bool familyMembersInstalled() {
    auto& cat = qn::fonts::FontCatalogue::instance();
    return cat.isInstalled("ZUZuvodurEzo") && cat.isInstalled("ZUZuvodurEzo Bold") &&
           cat.isInstalled("ZUZuvodurEzo Italic") && cat.isInstalled("ZUZuvodurEzo Bold Italic");
}

std::unique_ptr<qn::graphics::Surface> letterDrawn(const std::string& content) {
    qndraw::RenderOptions opt;
    opt.rate = 400;
    std::string error;
    auto picture = qndraw::render_qnf("\\INFORMATION{}\\SETTING{}\\CONTENT{\\B{" + content + "}}", opt, &error);
    EXPECT_TRUE(picture) << content << ": " << error;
    return picture;
}

class FaceDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
    void SetUp() override {
        if (!familyMembersInstalled()) GTEST_SKIP() << "the product fonts are not installed";
    }
};

} // namespace

TEST_F(FaceDrawing, ALettersOwnFaceIsDrawnAsItsExportsWriteIt) {
    // The references: the letter in the Function style (the family's upright
    // member), the Vector-Matrix style (its bold member), the Variable style
    // (its italic member) and the Variable style with a bold face (its bold
    // italic member).
    const std::string upright = "\\C[,,,1](A)", uprightBold = "\\C[,,,5](A)", italic = "\\C(A)",
                      italicBold = "\\C[,,,,,,,6,,](A)";
    const struct {
        const char* content; // the letter as the LaTeX and MathML readers give it (see the readers' tests)
        const char* what;
        const std::string& same;  // the reference it is drawn as
        const std::string& other; // the reference it is not drawn as
    } cases[] = {
        {"\\C[,,,,,0,,2,,](A)", "bold (\\mathbf, \\textbf, mathvariant=\"bold\")", uprightBold, italicBold},
        {"\\C[,,,,,0,,1,,](A)", "plain (\\mathrm)", upright, italic},
        {"\\C[,,,,,,,4,,](A)", "italic (\\mathit)", italic, upright},
    };
    for (const auto& c : cases) {
        auto got = letterDrawn(c.content), same = letterDrawn(c.same), other = letterDrawn(c.other);
        ASSERT_TRUE(got && same && other);
        EXPECT_EQ(qndraw::picture_difference(*got, *same, 0), 0.0) << c.what << " is not drawn as " << c.same;
        // The two members differ clearly: the comparison can tell them apart.
        EXPECT_GT(qndraw::picture_difference(*same, *other, 0), 0.02) << c.same << " and " << c.other;
        EXPECT_GT(qndraw::picture_difference(*got, *other, 0), 0.02) << c.what << " is drawn as " << c.other;
    }
}

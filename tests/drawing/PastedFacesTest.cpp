// Bold letters pasted as LaTeX, MathML or AsciiMath are drawn as their
// source sets them: \mathbf, \textbf, mathvariant="bold" and bb in the bold
// upright member of the variable style's family, \boldsymbol and
// mathvariant="bold-italic" in its bold italic member; a letter made bold
// from the toolbar (saved with a bold face and no font of its own) keeps the
// bold of the style's italic font.  Each letter is drawn at 400 % and its ink
// compared with the same letter drawn in each member named outright.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "drawing/EquationRenderer.h"
#include "model/CEqn.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/graphics/Surface.h"

namespace pasted_faces {

using qn::graphics::PixelRect;
using qn::graphics::Surface;

constexpr int kRate = 400;

// The variable style's font and the two bold members of its family.
const std::string kVariableFont = "ZUZuvodurEzo Italic";
const std::string kBoldUpright = "ZUZuvodurEzo Bold";
const std::string kBoldItalic = "ZUZuvodurEzo Bold Italic";

// A paste's settings: the defaults (a Mac creator of release 9.33, the first math block).
st_import_param PasteParam() { return st_import_param{}; }

std::string FromLatex(const std::string& latex) {
    std::string out, tex;
    bool block = false;
    return ImportFromLatex(latex, out, PasteParam(), block, tex) && !block ? out : std::string();
}

std::string FromMathML(const std::string& mathml) {
    std::string out;
    return ImportFromMathML("<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + mathml + "</math>", out,
                            PasteParam())
               ? out
               : std::string();
}

std::string FromAsciiMath(const std::string& text) {
    std::string out;
    return ImportFromAsciiMath(text, out, PasteParam()) ? out : std::string();
}

// An editor document holding `content`.
std::string Document(const std::string& content, const std::string& settings = "") {
    return "\\INFORMATION{}\\SETTING{" + settings + "}\\CONTENT{" + content + "}";
}

// The text the editor saves after reading `qnf` (as a paste does).
std::string SavedByTheEditor(const std::string& qnf) {
    CEqn eqn;
    CEq* root = eqn.eq_load(qnf, 0);
    if (!root) return std::string();
    eqn.eq_load_style_copy();
    eqn.SetContent(root, 0);
    return eqn.eq_save_all_text();
}

// The letter drawn in a font named outright, in its plain face (or the face
// given: 2 bold).
std::string InFont(const std::string& font, char letter, int face = 1) {
    return Document(std::string("\\B{\\C[,,,,,1,,") + std::to_string(face) + ",,1](" + letter + ")}",
                    "\\FONT(1," + font + ")");
}

std::unique_ptr<Surface> Draw(const std::string& qnf) {
    qndraw::RenderOptions options;
    options.rate = kRate;
    std::string error;
    auto picture = qndraw::render_qnf(qnf, options, &error);
    EXPECT_TRUE(picture) << error << "\n" << qnf;
    return picture;
}

// The smallest rectangle holding every pixel that is not the white page.
PixelRect Ink(const Surface& s) {
    PixelRect r{s.bounds().right, s.bounds().bottom, s.bounds().left, s.bounds().top};
    for (int y = s.bounds().top; y < s.bounds().bottom; ++y)
        for (int x = s.bounds().left; x < s.bounds().right; ++x) {
            const qn::graphics::Pixel p = s.pixel(x, y);
            if ((p & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xE0 && ((p >> 16) & 0xFF) > 0xE0) continue;
            r.left = std::min(r.left, x);
            r.top = std::min(r.top, y);
            r.right = std::max(r.right, x + 1);
            r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
}

// The share of pixels in which the inks of two pictures differ: 1 when the
// inks are not of one size.
double InkDifference(const Surface& a, const Surface& b) {
    const PixelRect ra = Ink(a), rb = Ink(b);
    if (ra.isEmpty() || rb.isEmpty() || ra.width() != rb.width() || ra.height() != rb.height()) return 1.0;
    auto cut = [](const Surface& s, const PixelRect& r) {
        auto out = Surface::create({0, 0, r.width(), r.height()});
        out->copyFrom(s, r, 0, 0);
        return out;
    };
    return qndraw::picture_difference(*cut(a, ra), *cut(b, rb));
}

// Bold upright and bold italic letters, and bold text (drawn in the text
// style's font, bold).
enum class Look { BoldUpright, BoldItalic, BoldText };

struct Case {
    const char* what;
    std::string qnf;
    char letter;
    Look look;
};

class PastedFaces : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qndraw::prepare_engine();
        CMlInstallAllReaders();
    }
    void SetUp() override {
        auto& fonts = qn::fonts::FontCatalogue::instance();
        for (const std::string& font : {kVariableFont, kBoldUpright, kBoldItalic})
            if (!fonts.isInstalled(font)) GTEST_SKIP() << font << " is not installed";
    }
};

TEST_F(PastedFaces, BoldLettersDrawInTheMemberTheirSourceNames) {
    // The cases rely on the variable style naming the family's italic member.
    const STYLE_TABLE& variable = CEqn::m_FactoryEqDefineStyleTbl[EQSTYLE_VARIABLE];
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(variable.m_FontName + 1), variable.m_FontName[0]),
              kVariableFont);

    // Each source holds one letter, so that its picture is the letter's.
    const Case cases[] = {
        {"latex mathbf", FromLatex("\\[\\mathbf{A}\\]"), 'A', Look::BoldUpright},
        {"latex mathbf small letter", FromLatex("\\[\\mathbf{v}\\]"), 'v', Look::BoldUpright},
        {"latex textbf", FromLatex("\\[\\textbf{A}\\]"), 'A', Look::BoldText},
        {"latex textbf small letter", FromLatex("\\[\\textbf{v}\\]"), 'v', Look::BoldText},
        {"mathml bold text", FromMathML("<mtext mathvariant=\"bold\">A</mtext>"), 'A', Look::BoldText},
        {"latex bf", FromLatex("\\[{\\bf v}\\]"), 'v', Look::BoldUpright},
        {"latex bold letter character", FromLatex("\\[\xF0\x9D\x90\x80\\]"), 'A', Look::BoldUpright},
        {"latex boldsymbol", FromLatex("\\[\\boldsymbol{A}\\]"), 'A', Look::BoldItalic},
        {"latex boldsymbol small letter", FromLatex("\\[\\boldsymbol{v}\\]"), 'v', Look::BoldItalic},
        {"latex mathbf inside boldsymbol", FromLatex("\\[\\boldsymbol{\\mathbf{v}}\\]"), 'v', Look::BoldUpright},
        {"mathml bold", FromMathML("<mi mathvariant=\"bold\">A</mi>"), 'A', Look::BoldUpright},
        {"mathml bold style", FromMathML("<mstyle mathvariant=\"bold\"><mi>v</mi></mstyle>"), 'v', Look::BoldUpright},
        {"mathml bold-italic", FromMathML("<mi mathvariant=\"bold-italic\">A</mi>"), 'A', Look::BoldItalic},
        {"asciimath bb", FromAsciiMath("bb v"), 'v', Look::BoldUpright},
        // Saved by the editor after the toolbar's Bold: a bold face, no font.
        {"toolbar bold", Document("\\B{\\C[,,,,,,,2,](A)}"), 'A', Look::BoldItalic},
        {"toolbar bold small letter", Document("\\B{\\C[,,,,,,,2,](v)}"), 'v', Look::BoldItalic},
    };
    const STYLE_TABLE& textStyle = CEqn::m_FactoryEqDefineStyleTbl[EQSTYLE_TEXT];
    const std::string textFont(reinterpret_cast<const char*>(textStyle.m_FontName + 1), textStyle.m_FontName[0]);
    struct Members {
        std::unique_ptr<Surface> upright, italic, text, boldText;
    };
    Members members[2];
    const char letters[2] = {'A', 'v'};
    for (int k = 0; k < 2; ++k) {
        members[k] = {Draw(InFont(kBoldUpright, letters[k])), Draw(InFont(kBoldItalic, letters[k])),
                      Draw(InFont(textFont, letters[k])), Draw(InFont(textFont, letters[k], 2))};
        ASSERT_TRUE(members[k].upright && members[k].italic && members[k].text && members[k].boldText);
        // The two members draw the letter differently: the comparison tells them apart.
        ASSERT_GT(InkDifference(*members[k].upright, *members[k].italic), 0.1) << letters[k];
        // And the text font's bold face is not its plain one.
        ASSERT_GT(InkDifference(*members[k].boldText, *members[k].text), 0.02) << letters[k];
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.qnf.empty()) << "the reader refused the source";
        const Members& m = members[c.letter == 'A' ? 0 : 1];
        const bool upright = c.look == Look::BoldUpright;
        if (c.look == Look::BoldText) {
            for (const std::string& qnf : {c.qnf, SavedByTheEditor(c.qnf)}) {
                SCOPED_TRACE(qnf.substr(std::min(qnf.size(), qnf.find("\\CONTENT"))));
                const auto drawn = Draw(qnf);
                ASSERT_TRUE(drawn);
                EXPECT_LT(InkDifference(*drawn, *m.boldText), 0.02)
                    << "drawn unlike the " << textFont << " bold letter (plain " << InkDifference(*drawn, *m.text)
                    << ")";
            }
            continue;
        }
        // Pasted, and after the editor's save and reopening.
        for (const std::string& qnf : {c.qnf, SavedByTheEditor(c.qnf)}) {
            SCOPED_TRACE(qnf.substr(std::min(qnf.size(), qnf.find("\\CONTENT"))));
            const auto drawn = Draw(qnf);
            ASSERT_TRUE(drawn);
            const double toUpright = InkDifference(*drawn, *m.upright), toItalic = InkDifference(*drawn, *m.italic);
            EXPECT_LT(upright ? toUpright : toItalic, 0.02)
                << "drawn unlike the " << (upright ? kBoldUpright : kBoldItalic) << " letter (upright " << toUpright
                << ", italic " << toItalic << ")";
        }
    }
}

} // namespace pasted_faces

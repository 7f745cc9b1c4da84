// Letters pasted as upright (\mathrm{d}, \textrm, \rm, MathML's "normal")
// are drawn upright by the editor's layout, in the upright member of the
// style's font family, while letters the readers leave as variables keep the
// italic font the variable style names.
#include "tests/meaning/LaidOut.h"
#include "tests/meaning/MeaningUtil.h"

#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "layout/NodeFont.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

using namespace meaning;

namespace {

// The factory style table's fonts: the variable style's italic member and
// the upright member of the same family (the function style's font).
const std::string kItalic = "ZUZuvodurEzo Italic";
const std::string kUpright = "ZUZuvodurEzo";

// The model's font hooks answered from the installed fonts for the test's
// length, and given back after.
struct RealFontHooks {
    qn_model::ModelHooks saved = qn_model::hooks();
    RealFontHooks() { qn_layout::install_node_font_hooks(); }
    ~RealFontHooks() { qn_model::hooks() = saved; }
};

// The QNF the editor saves after reading the QNF given.
std::string SavedByTheEditor(const std::string& qnf) {
    CEqn eqn;
    CEq* root = eqn.eq_load(qnf, 0);
    EXPECT_NE(root, nullptr) << qnf;
    if (!root) return qnf;
    eqn.eq_load_style_copy();
    eqn.SetContent(root, 0);
    return eqn.eq_save_all_text();
}

struct FontCase {
    const char* what;
    std::string qnf;
    std::vector<std::string> fonts; // per character, name and face
};

std::string Joined(const std::vector<std::string>& fonts) {
    std::string out;
    for (const std::string& f : fonts) out += (out.empty() ? "" : " ") + f + "/0";
    return out;
}

// Each case's characters drawn in its fonts, pasted and after the document
// is saved and reopened (a document saved with a letter reads back with the
// same look).
void ExpectFonts(std::span<const FontCase> cases) {
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(Content(c.qnf));
        LaidOut pasted(c.qnf);
        EXPECT_EQ(pasted.Fonts(), Joined(c.fonts));
        LaidOut reopened(SavedByTheEditor(c.qnf));
        EXPECT_EQ(reopened.Fonts(), Joined(c.fonts));
    }
}

} // namespace

TEST(UprightLetterLayout, UprightLettersDrawUprightAndVariablesStayItalic) {
    RealFontHooks hooks;
    // The style table the cases rely on: the variable style names the
    // italic member of a family whose upright member is installed.
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(CEqn::m_FactoryEqDefineStyleTbl[EQSTYLE_VARIABLE].m_FontName + 1),
                          CEqn::m_FactoryEqDefineStyleTbl[EQSTYLE_VARIABLE].m_FontName[0]),
              kItalic);
    ASSERT_TRUE(qn_model::hooks().fontInstalled(kUpright));

    const std::string U = kUpright, I = kItalic;
    const std::string T(reinterpret_cast<const char*>(CEqn::m_FactoryEqDefineStyleTbl[EQSTYLE_TEXT].m_FontName + 1),
                        CEqn::m_FactoryEqDefineStyleTbl[EQSTYLE_TEXT].m_FontName[0]);
    const FontCase cases[] = {
        // Upright letters.
        {"latex mathrm d", QnfOfLatex("\\[\\mathrm{d}x\\]"), {U, I}},
        {"latex mathrm tr", QnfOfLatex("\\[\\mathrm{tr}A\\]"), {U, U, I}},
        {"latex rm group", QnfOfLatex("\\[{\\rm x}y\\]"), {U, I}},
        {"latex rm", QnfOfLatex("\\[\\rm x\\]"), {U}},
        {"latex coloured mathrm", QnfOfLatex("\\[\\color{red}\\mathrm{x}\\]"), {U}},
        {"mathml normal", QnfOfMathML(Math("<mi mathvariant=\"normal\">d</mi><mi>x</mi>")), {U, I}},
        // Text (\textrm is text, as \text is): the text style's font.
        {"latex textrm", QnfOfLatex("\\[\\textrm{ab}\\]"), {T, T}},
        {"latex text", QnfOfLatex("\\[\\text{ab}\\]"), {T, T}},
        // Letters that keep their look.
        {"latex plain", QnfOfLatex("\\[x\\]"), {I}},
        {"latex mathit", QnfOfLatex("\\[\\mathit{d}\\]"), {I}},
        {"latex mathit holding a name", QnfOfLatex("\\[\\mathit{cost}\\]"), {I, I, I, I}},
        {"mathml italic word", QnfOfMathML(Math("<mi mathvariant=\"italic\">cost</mi>")), {I, I, I, I}},
        {"latex operatorname", QnfOfLatex("\\[\\operatorname{tr}A\\]"), {U, U, I}},
        {"mathml coloured variable", QnfOfMathML(Math("<mi mathcolor=\"red\">x</mi>")), {I}},
        {"mathml sized variable", QnfOfMathML(Math("<mstyle mathsize=\"1.2em\"><mi>x</mi></mstyle>")), {I}},
        {"mathml coloured row", QnfOfMathML(Math("<mstyle mathcolor=\"blue\"><mi>x</mi><mi>y</mi></mstyle>")), {I, I}},
        {"mtef3 variables", QnfOfMtef3([](mtefgen::Mtef3& m) { m.Var("ab"); }), {I, I}},
        {"mtef5 variables", QnfOfMtef5([](mtefgen::Mtef5& m) { m.Var("ab"); }), {I, I}},
    };
    ExpectFonts(cases);
}

// A lowercase Greek letter pasted bold upright (MathML's "bold", 𝛂, AsciiMath's
// bb, \mathbf) is drawn in the upright bold member of the Greek style's
// family; pasted bold italic (MathML's "bold-italic", 𝜶, \boldsymbol) in its
// bold italic member, before and after the document is saved.  Bold Latin
// letters are drawn upright as before.
TEST(UprightLetterLayout, BoldUprightGreekDrawsUprightAndBoldItalicGreekItalic) {
    RealFontHooks hooks;
    const std::string B = "QNCenturyOldGreek Bold", BI = "QNCenturyOldGreek Bold Italic";
    ASSERT_TRUE(qn_model::hooks().fontInstalled(B));
    ASSERT_TRUE(qn_model::hooks().fontInstalled(BI));
    const FontCase cases[] = {
        {"mathml bold", QnfOfMathML(Math("<mi mathvariant=\"bold\">&#x3b1;</mi>")), {B}},
        {"mathml bold italic", QnfOfMathML(Math("<mi mathvariant=\"bold-italic\">&#x3b1;</mi>")), {BI}},
        {"pasted bold alpha", QnfOfMathML(Math("<mi>&#x1d6c2;</mi>")), {B}},
        {"pasted bold italic alpha", QnfOfMathML(Math("<mi>&#x1d736;</mi>")), {BI}},
        {"asciimath bb", QnfOfAsciiMath("bb alpha"), {B}},
        {"asciimath bb group", QnfOfAsciiMath("bb(alpha beta)"), {B, B}},
        {"latex mathbf", QnfOfLatex("\\[\\mathbf{\\alpha}\\]"), {B}},
        {"latex boldsymbol", QnfOfLatex("\\[\\boldsymbol{\\alpha}\\]"), {BI}},
        {"latex mathbf latin", QnfOfLatex("\\[\\mathbf{v}\\]"), {"ZUZuvodurEzo Bold"}},
    };
    ExpectFonts(cases);
}

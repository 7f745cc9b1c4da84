#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MlTestElements.h"

#include <gtest/gtest.h>

namespace {

// A row with the default style at its root and one leaf "x" below it whose
// own attribute the test sets.
struct LatexFixture : ::testing::Test {
    LatexFixture() {
        root.SetAttribute(MakeAttribute(2, 1, 12, 4, 0));
        leaf = new FakeLeaf(ML_TYPE_CHARACTER, "x");
        root.AddChild(leaf);
        param.ulPackages = 0xFFF;
        CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
    }
    std::string with(CMlAttribute a, const std::string& text = "x") {
        leaf->SetAttribute(a);
        return leaf->GenarateLatexAttribute(text, param);
    }
    CMlAttribute inherited() { return root.GetAttribute(); }

    CMlBox root;
    FakeLeaf* leaf;
    st_export_param_ltx param{};
};

TEST_F(LatexFixture, WorkedExamples) {
    CMlAttribute a = inherited();
    a.m_uiColor = 0xFF0000;
    EXPECT_EQ(with(a), "{\\color[rgb]{1,0,0}{x}}");
    a.m_uiColor = 0xFF8000;
    EXPECT_EQ(with(a), "{\\color[rgb]{1,0.501961,0}{x}}");

    a = inherited();
    a.m_iFace = 6;
    // LaTeX with amsmath (here among the packages given) and AMS-LaTeX have
    // \boldsymbol, which readers of LaTeX math read too; LaTeX without
    // packages sets \boldmath in a box.
    EXPECT_EQ(with(a), "\\boldsymbol{x}");
    param.ulPackages &= ~0x1u;
    EXPECT_EQ(with(a), "\\mbox{\\boldmath $x$}");
    param.iDialect = 1;
    EXPECT_EQ(with(a), "\\boldsymbol{x}");
    param.iDialect = 0;
    param.ulPackages |= 0x1u;
    a.m_iFace = 2;
    EXPECT_EQ(with(a), "\\mathbf{x}");

    a = inherited();
    a.m_iStyle = 33;
    EXPECT_EQ(with(a), "\\mathbb{x}");
    // Without the package the alphabet is kept: a document loads amssymb,
    // a bare formula says that it needs it.
    param.ulPackages = 0;
    param.bDocument = 1;
    EXPECT_EQ(with(a), "\\mathbb{x}");
    EXPECT_EQ(CMlBase::TakeLatexPackages(), 0x1u);
    EXPECT_EQ(CMlSingleton<CMlWarning>::GetInstance()->m_listWarning.size(), 0u);
    param.bDocument = 0;
    EXPECT_EQ(with(a), "\\mathbb{x}%For better output:The style needs a package  Please use "
                       "AMS-Latex,txfonts,pxfonts.\n");
    EXPECT_EQ(CMlSingleton<CMlWarning>::GetInstance()->m_listWarning.size(), 1u);
    param.bWarningComment = 0;
    EXPECT_EQ(with(a), "\\mathbb{x}");
    EXPECT_EQ(CMlSingleton<CMlWarning>::GetInstance()->m_listWarning.size(), 2u);
    CMlBase::TakeLatexPackages();
    a.m_iStyle = 34;
    EXPECT_EQ(with(a), "\\mathcal{x}");
}

// A bold letter of an alphabet with bold letters of its own (bold script,
// fraktur, sans-serif): \boldsymbol around the alphabet wherever amsmath is
// (the bare formula for the web's readers, which refuse LaTeX's boxes), a
// box with \boldmath only in LaTeX without packages.
TEST_F(LatexFixture, BoldAlphabetsWithAmsMath) {
    CMlAttribute a = inherited();
    a.m_iFace = ML_FACE_BOLD;
    const struct {
        int32_t style;
        const char* written;
    } cases[] = {
        {ML_STYLE_SANS_SERIF, "\\boldsymbol{\\mathsf{x}}"},
        {ML_STYLE_SCRIPT, "\\boldsymbol{\\mathcal{x}}"},
        {ML_STYLE_FRAKTUR, "\\boldsymbol{\\mathfrak{x}}"},
    };
    for (const auto& c : cases) {
        a.m_iStyle = c.style;
        param.iDialect = 0;
        param.ulPackages = 0x1;
        EXPECT_EQ(with(a), c.written) << c.style;
        param.iDialect = 1;
        EXPECT_EQ(with(a), c.written) << c.style;
        param.iDialect = 0;
        param.ulPackages = 0x30; // txfonts, pxfonts: no amsmath
        EXPECT_EQ(with(a).rfind("\\mbox{\\boldmath $", 0), 0u) << with(a);
    }
}

// Bold upright lowercase Greek stays \mathbf{\alpha}, which the readers of
// LaTeX math read bold upright; for pdflatex, which sets it in normal
// italic, the LaTeX forms say so.
TEST_F(LatexFixture, BoldUprightGreekIsSaidWherePdflatexCannotSetIt) {
    CMlAttribute a = inherited();
    a.m_iFace = ML_FACE_BOLD;
    auto* warnings = CMlSingleton<CMlWarning>::GetInstance();
    for (const int16_t dialect : {0, 1}) {
        warnings->ResetWarning();
        param.iDialect = dialect;
        param.bWebReaders = 0;
        EXPECT_EQ(with(a, "\\alpha"), "\\mathbf{\\alpha}");
        EXPECT_NE(warnings->OutputToString().find("bold upright lowercase Greek"), std::string::npos) << dialect;
    }
    // The bare formula for the web's readers, a capital and a Latin letter: nothing to say.
    warnings->ResetWarning();
    param.iDialect = 0;
    param.bWebReaders = 1;
    EXPECT_EQ(with(a, "\\alpha"), "\\mathbf{\\alpha}");
    param.bWebReaders = 0;
    EXPECT_EQ(with(a, "\\Gamma"), "\\mathbf{\\Gamma}");
    EXPECT_EQ(with(a, "x"), "\\mathbf{x}");
    EXPECT_EQ(warnings->OutputToString().find("lowercase Greek"), std::string::npos) << warnings->OutputToString();
}

TEST_F(LatexFixture, NudgesRoundTripThroughTheReadersUnits) {
    CMlAttribute a = inherited();
    a.m_iNudgeX = 32; // a point of the Nudge window
    EXPECT_EQ(with(a), "\\kern1.0ptx");
    a.m_iNudgeX = -44;
    EXPECT_EQ(with(a), "\\kern-1.4ptx");
    a = inherited();
    a.m_iNudgeY = -32;
    EXPECT_EQ(with(a), "\\raise1.0pt\\hbox{$x$}");
    a.m_iNudgeY = 16;
    EXPECT_EQ(with(a), "\\lower0.5pt\\hbox{$x$}");
    a.m_iNudgeY = -110; // 110 / 32 pt, read back as 110 nudge units
    EXPECT_EQ(with(a), "\\raise3.44pt\\hbox{$x$}");
    param.iDialect = 2;
    EXPECT_EQ(with(a), "x");
}

TEST_F(LatexFixture, FaceRules) {
    CMlAttribute a = inherited();
    a.m_iFace = 4; // inherited is italic: give the parent an upright face
    CMlAttribute parent = inherited();
    parent.m_iFace = 0;
    root.SetAttribute(parent);
    EXPECT_EQ(with(a, "x"), "x");
    EXPECT_EQ(with(a, "\\alpha"), "\\mathit{\\alpha}");
    root.SetAttribute(MakeAttribute(2, 1, 12, 4, 0));
    a = inherited();
    a.m_iFace = 0;
    // A letter of the variable style with no face of its own is drawn in the
    // style's italic font: it is written as a variable.
    EXPECT_EQ(with(a, "x"), "x");
    EXPECT_EQ(with(a, "2"), "2");
    a.m_iStyle = 1;
    EXPECT_EQ(with(a, "x"), "x");

    CMlAttribute same = inherited();
    same.m_strFontName = "Other";
    EXPECT_EQ(with(same), "x");
    CMlAttribute unset = inherited();
    unset.m_bExist = false;
    unset.m_iNudgeX = 300;
    EXPECT_EQ(with(unset), "x");
}

TEST_F(LatexFixture, MediaWikiNeverUsesUnavailableCommands) {
    param.iDialect = 2;
    param.ulPackages = 0;
    CMlAttribute a = inherited();
    a.m_uiColor = 0xFF;
    a.m_iFace = 6;
    a.m_iNudgeX = 50;
    a.m_iNudgeY = -50;
    const std::string text = with(a);
    // MediaWiki has \boldsymbol for bold italic.
    EXPECT_EQ(text, "\\boldsymbol{x}");
    a = inherited();
    a.m_iStyle = 33;
    EXPECT_EQ(with(a), "\\mathbb{x}");
    a = inherited();
    a.m_dSize = 6;
    EXPECT_EQ(with(a), "{\\scriptscriptstyle x}");
    a.m_dSize = 30;
    EXPECT_EQ(with(a), "x");
}

TEST_F(LatexFixture, SizeCommandsComeFromTheStyleSet) {
    CMlPreference preference;
    CMlBase::m_pPreference = &preference;
    preference.LoadPreference(1, 933);
    preference.InitLatexFontSize();
    CMlAttribute a = inherited();
    // In the text command of the dialect: amsmath's \text among the
    // packages given, LaTeX's \mbox without them.
    a.m_dSize = 17;
    EXPECT_EQ(with(a), "\\text{\\Large $x$}");
    a.m_dSize = 20;
    EXPECT_EQ(with(a), "\\text{\\LARGE $x$}");
    param.ulPackages &= ~0x1u;
    EXPECT_EQ(with(a), "\\mbox{\\LARGE $x$}");
    CMlBase::m_pPreference = nullptr;
}

TEST(MlLatexHelpers, PackageCommentAndParentheses) {
    EXPECT_EQ(CMlBase::GetAvailablePackageComment(0), "");
    EXPECT_EQ(CMlBase::GetAvailablePackageComment(0x2), "  Please use .");
    EXPECT_EQ(CMlBase::GetAvailablePackageComment(0x31), "  Please use AMS-Latex,txfonts,pxfonts.");
    EXPECT_EQ(CMlBase::GetAvailablePackageComment(0xFFF),
              "  Please use AMS-Latex,latexsym,mathabx,txfonts,pxfonts,wasysym,MnSymbol,"
              "mathdesign,eurosym,textcomp,fontenc.");
    EXPECT_EQ(CMlBase::AppendLatexWarningComment("p", "t", "\r"), "%p:t\r");
    EXPECT_EQ(CMlBase::PutLatexParenthesis("a", 1), "{a}");
    EXPECT_EQ(CMlBase::PutLatexParenthesis("a", 2), "[a]");
    EXPECT_EQ(CMlBase::PutLatexParenthesis("a", 3), "");
}

TEST(MlLatexHelpers, RowWrapsItsContents) {
    CMlTemplate outer;
    outer.SetAttribute(MakeAttribute(2, 1, 12, 4, 0));
    auto* row = new CMlBox;
    CMlAttribute bold = MakeAttribute(2, 1, 12, 2, 0);
    row->SetAttribute(bold);
    row->AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "a"));
    row->AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "b"));
    outer.AddChild(row);
    EXPECT_EQ(outer.GenerateLatex({}), "\\mathbf{ab}");
}

} // namespace

// LaTeX text of the element classes: fraction kinds and dialects, fences,
// accents, integrals and their packages, matrices, roots, scripts, large
// operators, under and over scripts, piles, frames, strikes and escaping.
#include "MlElemTestUtil.h"
#include "MlRowTest.h"

#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlAlign.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/CMlWide.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace mltest;

namespace {

class LatexTest : public RowTest {};

CMlFraction* MakeFraction(CMlBox* row, int kind) {
    auto* f = Put(row, new CMlFraction(kind, -1));
    Put(f->GetNumeBox(), Var("x"));
    if (f->GetDenoBox()) Put(f->GetDenoBox(), Num("2"));
    return f;
}

TEST_F(LatexTest, FractionKindsByDialect) {
    const std::string small = CMlPreference::LatexSizeCommand(11, 8.4);
    const std::string smallWiki = CMlPreference::LatexSizeCommandWiki(11, 8.4);
    struct Row {
        int kind;
        std::string plain, ams, wiki;
    };
    const Row rows[] = {
        {6, "\\frac{x}{2}", "\\frac{x}{2}", "\\frac{x}{2}"},
        {7, "\\mbox{" + small + " $\\frac{x}{2}$}", "\\tfrac{x}{2}",
         smallWiki.empty() ? "\\frac{x}{2}" : "{" + smallWiki + " \\frac{x}{2}}"},
        // LaTeX's \\raisebox, which readers of LaTeX math read too.
        {8, "\\raisebox{0.7ex}{${x}$}\\!/\\!\\raisebox{-0.7ex}{${2}$}",
         "\\raisebox{0.7ex}{${x}$}\\!/\\!\\raisebox{-0.7ex}{${2}$}", "{}^{x}\\!\\!\\diagup\\!\\!{}_{2}\\;"},
        {10, "{x}\\slash{2}", "{x}\\slash{2}", "{x}\\diagup{2}"},
        {13, "{{\\hfill\\,\\,\\,}\\atop{\\left){}\\right.\\!\\!\\!\\overline{\\,\\,\\,{x}}}}",
         "{{\\hfill\\,\\,\\,}\\atop{\\left){}\\right.\\!\\!\\!\\overline{\\,\\,\\,{x}}}}",
         "\\overline{\\left){x}\\right.}"},
        {52, "{{x}\\atop{2}}", "{{x}\\atop{2}}", "\\begin{array}{c}{x}\\\\{2}\\end{array}"},
        {54, "{{\\left){}\\right.\\!\\!\\!\\underline{\\,\\,\\,{x}}}\\atop{\\hfill\\,\\,\\,}}",
         "{{\\left){}\\right.\\!\\!\\!\\underline{\\,\\,\\,{x}}}\\atop{\\hfill\\,\\,\\,}}",
         "\\underline{\\left){x}\\right.}"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        CMlFraction* f = MakeFraction(row, r.kind);
        EXPECT_EQ(f->GenerateLatex(Ltx(0)), r.plain);
        EXPECT_EQ(f->GenerateLatex(Ltx(1, 0x1)), r.ams);
        EXPECT_EQ(f->GenerateLatex(Ltx(2)), r.wiki);
        // The size reduction of script-sized fractions leaves the tree alone.
        EXPECT_FALSE(f->GetAttribute().m_bExist);
        row->RemoveAllChildren();
        delete f;
    }
}

TEST_F(LatexTest, FractionOfUnknownKindIsALogicError) {
    CMlFraction* f = MakeFraction(row, 99);
    EXPECT_EQ(f->GenerateLatex(Ltx(0)), "");
    EXPECT_EQ(ErrorCode(), 12);
}

TEST_F(LatexTest, FenceShapesAndUnconvertedFence) {
    struct Row {
        int kind, left, right;
        std::string plain, wiki;
    };
    const Row rows[] = {
        {0, 3, 4, "\\left({x}\\right)", "\\left({x}\\right)"},
        {0, 7, 8, "\\left\\{{x}\\right\\}", "\\left\\{{x}\\right\\}"},
        {0, 9, 10, "\\left\\langle{x}\\right\\rangle", "\\left\\langle{x}\\right\\rangle"},
        {1, 3, -1, "\\left({x}\\right.", "\\left({x}\\right."},
        {2, -1, 22, "\\left.{x}\\right|", "\\left.{x}\\right|"},
        {0, 33, 34, "\\left[\\kern-0.15em\\left[{x}\\right]\\kern-0.15em\\right]",
         "\\left[\\!\\left[{x}\\right]\\!\\right]"},
        {0, 24, 24, "\\left\\|{x}\\right\\|", "\\left\\|{x}\\right\\|"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.left);
        auto* f = Put(row, new CMlFence(r.kind, r.left, r.right));
        Put(f->m_pBox, Var("x"));
        EXPECT_EQ(f->GenerateLatex(Ltx(0)), r.plain);
        EXPECT_EQ(f->GenerateLatex(Ltx(2)), r.wiki);
    }
    EXPECT_EQ(Warnings(), "");
    auto* bad = Put(row, new CMlFence(0, 95, 4));
    Put(bad->m_pBox, Var("x"));
    EXPECT_EQ(bad->GenerateLatex(Ltx(0, 0, true)), "%The Equation was not converted:fence\n");
    EXPECT_EQ(Warnings(), "The Equation was not converted : fence\n");
}

TEST_F(LatexTest, AccentKindsAndPositions) {
    struct Row {
        int position, kind;
        std::string text;
        std::string warning;
    };
    const Row rows[] = {
        {2, 2, "\\bar{x}", ""},
        {2, 3, "\\vec{x}", ""},
        {2, 12, "\\hat{x}", ""},
        {2, 16, "\\grave{x}", ""},
        {1, 5, "{x}'", ""},
        {1, 6, "{x}''", ""},
        {1, 21, "\\mathop {x}\\nolimits^{\\circ}", ""},
        {2, 19, "{x}", "upper hacute accent"},
        {2, 25, "{x}", "frawn"},
        {2, 1, "{x}", "special upper accent"},
        {0, 5, "{}^{\\prime}{x}", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        Reset();
        auto* a = Put(row, new CMlAccent(r.position, r.kind, -1));
        Put(a->m_pBox, Var("x"));
        EXPECT_EQ(a->GenerateLatex(Ltx(0)), r.text);
        EXPECT_EQ(Warnings(), r.warning.empty() ? "" : "The Equation was not converted : " + r.warning + "\n");
    }
}

// A mark under the box is set under it with amsmath's \underset; a strike
// through the box, which has no form here, leaves the box alone.  Either
// way the box stays, and a mark that is left out is said.
TEST_F(LatexTest, MarksUnderOrThroughTheBoxKeepTheBox) {
    struct Row {
        int position, kind;
        std::string text;
        std::string warning;
    };
    const Row rows[] = {
        {3, 5, "\\underset{\\prime}{x}", ""}, {3, 2, "\\underset{\\text{\u00AF}}{x}", ""},
        {3, 1, "{x}", "lower accent"},        {4, 0, "{x}", ""},
        {4, 2, "{x}", "through accent"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.position * 100 + r.kind);
        Reset();
        auto* a = Put(row, new CMlAccent(r.position, r.kind, -1));
        Put(a->m_pBox, Var("x"));
        EXPECT_EQ(a->GenerateLatex(Ltx(0, 1)), r.text);
        EXPECT_EQ(Warnings(), r.warning.empty() ? "" : "The Equation was not converted : " + r.warning + "\n");
    }
}

// The mark of a left or right accent template (or of an accent before or
// after a box) is a superscript of the box, or before it on nothing, in
// the AMS dialect; a mark without a character is said and its box stays.
TEST_F(LatexTest, MarksBesideTheBoxAreSuperscripts) {
    struct Row {
        int position, kind;
        std::string text;
        std::string warning;
    };
    const Row rows[] = {
        {0, 16, "{}^{\\backprime}{x}", ""},
        {0, 5, "{}^{\\prime}{x}", ""},
        {0, 7, "{}^{\\prime\\prime\\prime}{x}", ""},
        {0, 21, "{}^{\\circ}{x}", ""},
        {0, 2, "{}^{\\text{\u00AF}}{x}", ""},
        {1, 2, "{x}^{\\text{\u00AF}}", ""},
        {1, 3, "{x}^{\\rightarrow}", ""},
        {1, 5, "{x}'", ""},
        {1, 16, "{x}^{\\backprime}", ""},
        {1, 11, "{x}^{\\checkmark}", ""},
        {0, 1, "{x}", "left accent"},
        {1, 22, "{x}", "right accent"},
    };
    for (const Row& r : rows) {
        for (int templateNumber : {-1, r.position == 0 ? 48 : 50}) {
            SCOPED_TRACE(std::to_string(r.position) + " " + std::to_string(r.kind) + " " +
                         std::to_string(templateNumber));
            Reset();
            auto* a = Put(row, new CMlAccent(r.position, r.kind, templateNumber));
            Put(a->m_pBox, Var("x"));
            EXPECT_EQ(a->GenerateLatex(Ltx(1)), r.text);
            EXPECT_EQ(Warnings(), r.warning.empty() ? "" : "The Equation was not converted : " + r.warning + "\n");
        }
    }
    // Plain LaTeX writes the character in its own text command, and the
    // reversed prime is amssymb's.
    Reset();
    auto* bar = Put(row, new CMlAccent(1, 2, 50));
    Put(bar->m_pBox, Var("x"));
    EXPECT_EQ(bar->GenerateLatex(Ltx(0)), "{x}^{\\mbox{\u00AF}}");
    EXPECT_EQ(Warnings(), "");
    auto* reversed = Put(row, new CMlAccent(0, 16, 48));
    Put(reversed->m_pBox, Var("x"));
    EXPECT_EQ(reversed->GenerateLatex(Ltx(0)), "{}^{\\backprime}{x}");
    EXPECT_EQ(CMlBase::TakeLatexPackages(), 0x1u);
}

CMlIntegral* MakeIntegral(CMlBox* row, int kind, bool fixed, int family, int count) {
    auto* i = Put(row, new CMlIntegral(kind, fixed, family, count));
    Put(i->m_pIntegrandBox, Var("x"));
    Put(i->m_pLowerBox, Num("0"));
    Put(i->m_pUpperBox, Num("1"));
    return i;
}

TEST_F(LatexTest, IntegralSignsPackagesAndLimits) {
    EXPECT_EQ(MakeIntegral(row, 30, true, 0, 1)->GenerateLatex(Ltx(0)), "\\int{x}");
    EXPECT_EQ(MakeIntegral(row, 32, true, 0, 1)->GenerateLatex(Ltx(0)),
              "\\mathop{\\int}\\nolimits_{0}\\nolimits^{1}{x}");
    EXPECT_EQ(MakeIntegral(row, 34, true, 0, 1)->GenerateLatex(Ltx(0)), "\\mathop{\\int}\\limits_{0}\\limits^{1}{x}");
    EXPECT_EQ(MakeIntegral(row, 34, true, 0, 1)->GenerateLatex(Ltx(2)), "\\underset{0}{\\overset{1}{\\int}}{x}");
    EXPECT_EQ(MakeIntegral(row, 30, true, 0, 2)->GenerateLatex(Ltx(1, 0x1)), "\\iint{x}");
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(MakeIntegral(row, 30, true, 0, 2)->GenerateLatex(Ltx(0, 0, true)),
              "\\int\\!\\!\\!\\int{x}%For better output:integral" + CMlBase::GetAvailablePackageComment(0xF9) + "\n");
    Reset();
    // Without a package that draws it, the clockwise integral is written as
    // the contour sign, its integrand kept, and the warning names it.
    EXPECT_EQ(MakeIntegral(row, 30, true, 2, 1)->GenerateLatex(Ltx(0)), "\\oint{x}");
    EXPECT_EQ(Warnings(), "For better output : right arrow integral  Please use "
                          "txfonts,pxfonts,MnSymbol,mathdesign.\n");
    EXPECT_EQ(MakeIntegral(row, 30, true, 2, 1)->GenerateLatex(Ltx(0, 0x80)), "\\lcircleleftint{x}");
}

TEST_F(LatexTest, VariableHeightIntegralsAreWrittenAsTheirFamily) {
    // Stretchy shapes 1 and 2 are the editor's ordinary integral signs.
    EXPECT_EQ(MakeIntegral(row, 32, false, 1, 1)->GenerateLatex(Ltx(0)),
              "\\mathop{\\int}\\nolimits_{0}\\nolimits^{1}{x}");
    EXPECT_EQ(MakeIntegral(row, 30, false, 2, 1)->GenerateLatex(Ltx(0)), "\\oint{x}");
    EXPECT_EQ(ErrorCode(), 0);
    auto* unknown = MakeIntegral(row, 30, false, 7, 1);
    EXPECT_EQ(unknown->GenerateLatex(Ltx(0)), "");
    EXPECT_EQ(ErrorCode(), 12);
}

TEST_F(LatexTest, MatrixColumnsRulesAndEmptyGrid) {
    auto* m = Put(row, new CMlMatrix(2, 2, 0, 1));
    const char* cells[2][2] = {{"a", "b"}, {"c", "d"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) Put(m->GetElementBox(r, c), Var(cells[r][c]));
    EXPECT_EQ(m->GenerateLatex(Ltx(0)), "\\begin{array}{cc}{a}&{b}\\\\{c}&{d}\\end{array}");
    m->SetProperty(0, 0, 0, 1, true, true);
    m->SetProperty(0, 1, 2, 0, true, false);
    m->SetProperty(1, 0, 0, 1, false, true);
    EXPECT_EQ(m->GenerateLatex(Ltx(0)), "\\begin{array}[t]{l|r}{a}&{b}\\\\\\hline{c}&{d}\\end{array}");

    auto* empty = Put(row, new CMlMatrix(0, 3, 0, 1));
    EXPECT_EQ(empty->GetElementBox(0, 0), nullptr);
    EXPECT_EQ(empty->GenerateLatex(Ltx(0)), "\\begin{array}{c}\\end{array}");
}

// A rule over part of a row or column (a run of the cells of a row, some
// cells of a column) is written across the whole table, with a warning, as
// MathML writes it: an array has no vertical rule of part of its height and
// the web's readers take no \\cline.
TEST_F(LatexTest, MatrixRulesOverPartOfARowOrColumn) {
    struct Row {
        std::vector<std::pair<int, int>> below; // (row, column) cells with a rule below
        std::vector<std::pair<int, int>> right; // cells with a rule to their right
        const char* latex;
        bool warned;
    } rows[] = {
        {{{0, 0}, {0, 1}, {0, 2}}, {}, "{ccc}{a}&{b}&{c}\\\\\\hline{d}&{e}&{f}", false},
        {{{0, 1}, {0, 2}}, {}, "{ccc}{a}&{b}&{c}\\\\\\hline{d}&{e}&{f}", true},
        {{{0, 0}}, {}, "{ccc}{a}&{b}&{c}\\\\\\hline{d}&{e}&{f}", true},
        {{}, {{1, 1}}, "{cc|c}{a}&{b}&{c}\\\\{d}&{e}&{f}", true},
        {{}, {{0, 1}, {1, 1}}, "{cc|c}{a}&{b}&{c}\\\\{d}&{e}&{f}", false},
    };
    for (const Row& r : rows) {
        for (int dialect : {0, 1, 2}) {
            Reset();
            auto* m = Put(row, new CMlMatrix(2, 3, 0, 1));
            const char* cells[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
            for (int i = 0; i < 2; ++i)
                for (int c = 0; c < 3; ++c) Put(m->GetElementBox(i, c), Var(cells[i][c]));
            for (const auto& [i, c] : r.below) m->SetProperty(i, c, 1, 0, true, false);
            for (const auto& [i, c] : r.right) m->SetProperty(i, c, 1, 0, false, true);
            EXPECT_EQ(m->GenerateLatex(Ltx(dialect)), std::string("\\begin{array}") + r.latex + "\\end{array}")
                << r.latex;
            EXPECT_EQ(Warnings().find("part of a row or column") != std::string::npos, r.warned) << r.latex;
        }
    }
}

// A matrix set by its top or bottom row: \\begin{array}[t] in LaTeX; the
// formula for the web's readers, which refuse the position (KaTeX), leaves it
// out with a warning.
TEST_F(LatexTest, MatrixPositionForTheWebsReaders) {
    struct Row {
        int vert;
        int web;
        const char* latex;
        bool warned;
    } rows[] = {
        {1, 0, "\\begin{array}[t]{c}{a}\\\\{b}\\end{array}", false},
        {2, 0, "\\begin{array}[b]{c}{a}\\\\{b}\\end{array}", false},
        {1, 1, "\\begin{array}{c}{a}\\\\{b}\\end{array}", true},
        {2, 1, "\\begin{array}{c}{a}\\\\{b}\\end{array}", true},
        {0, 1, "\\begin{array}{c}{a}\\\\{b}\\end{array}", false},
    };
    for (const Row& r : rows) {
        Reset();
        auto* m = Put(row, new CMlMatrix(2, 1, r.vert, 1));
        Put(m->GetElementBox(0, 0), Var("a"));
        Put(m->GetElementBox(1, 0), Var("b"));
        st_export_param_ltx p = Ltx(0);
        p.bWebReaders = static_cast<int16_t>(r.web);
        EXPECT_EQ(m->GenerateLatex(p), r.latex) << r.vert << r.web;
        EXPECT_EQ(Warnings().find("matrix alignment") != std::string::npos, r.warned) << r.vert << r.web;
    }
}

TEST_F(LatexTest, RootsScriptsAndOperators) {
    auto* sq = Put(row, new CMlRoot(11));
    Put(sq->m_pRadicandBox, Var("x"));
    EXPECT_EQ(sq->GenerateLatex(Ltx(0)), "\\sqrt{x}");
    auto* rt = Put(row, new CMlRoot(62));
    Put(rt->m_pRadicandBox, Var("x"));
    Put(rt->m_pIndexBox, Num("3"));
    EXPECT_EQ(rt->GenerateLatex(Ltx(0)), "\\sqrt[3]{x}");

    auto* s21 = Put(row, new CMlScript(21));
    Put(s21->m_pBaseBox, Var("B"));
    Put(s21->m_pLowerBox, Var("L"));
    Put(s21->m_pUpperBox, Var("U"));
    EXPECT_EQ(s21->GenerateLatex(Ltx(0)), "\\mathop{B}\\limits_{L}\\limits^{U}");
    EXPECT_EQ(s21->GenerateLatex(Ltx(2)), "\\underset{L}{\\overset{U}{B}}");

    // Operator scripts enlarge their base for the call only.
    auto* s24 = Put(row, new CMlScript(24));
    Put(s24->m_pBaseBox, Var("B"));
    Put(s24->m_pLowerBox, Var("L"));
    Put(s24->m_pUpperBox, Var("U"));
    const std::string big = CMlPreference::LatexSizeCommand(11, 12.0 * 1.4);
    const std::string once = s24->GenerateLatex(Ltx(0));
    EXPECT_EQ(once, "\\mathop{\\mbox{" + big + " $B$}}\\nolimits_{L}\\nolimits^{U}");
    EXPECT_EQ(s24->GenerateLatex(Ltx(0)), once);
    EXPECT_FALSE(s24->m_pBaseBox->GetAttribute().m_bExist);

    auto* sum = Put(row, new CMlSum(39, 450));
    Put(sum->m_pOperandBox, Var("x"));
    Put(sum->m_pLowerBox, Var("i"));
    Put(sum->m_pUpperBox, Var("n"));
    EXPECT_EQ(sum->GenerateLatex(Ltx(0)), "\\mathop{\\sum}\\limits_{i}\\limits^{n}{x}");
    EXPECT_EQ(sum->GenerateLatex(Ltx(2)), "\\underset{i}{\\overset{n}{\\sum}}{x}");
}

// An optional argument ends at its first closing bracket outside braces: a
// root index or an arrow's lower text that holds one is braced.
TEST_F(LatexTest, OptionalArgumentsHoldingABracketAreBraced) {
    auto cube_root = [](const char* radicand) {
        auto* r = new CMlRoot(62);
        Put(r->m_pRadicandBox, Var(radicand));
        Put(r->m_pIndexBox, Num("3"));
        return r;
    };
    auto* nested = Put(row, new CMlRoot(62));
    Put(nested->m_pRadicandBox, Var("x"));
    Put(nested->m_pIndexBox, cube_root("t"));
    auto* arrow = Put(row, new CMlLongArrow(40, 30));
    Put(arrow->m_pUpperBox, Var("a"));
    Put(arrow->m_pLowerBox, cube_root("t"));
    auto* inner = new CMlLongArrow(40, 29);
    Put(inner->m_pUpperBox, Var("c"));
    Put(inner->m_pLowerBox, Var("d"));
    auto* arrows = Put(row, new CMlLongArrow(40, 30));
    Put(arrows->m_pUpperBox, Var("a"));
    Put(arrows->m_pLowerBox, inner);
    const struct {
        CMlBase* element;
        st_export_param_ltx param;
        const char* latex;
    } cases[] = {
        {nested, Ltx(0), "\\sqrt[{\\sqrt[3]{t}}]{x}"},
        {nested, Ltx(2), "\\sqrt[{\\sqrt[3]{t}}]{x}"},
        {arrow, Ltx(1, 0x1), "\\xrightarrow[{\\sqrt[3]{t}}]{a}"},
        {arrows, Ltx(1, 0x1), "\\xrightarrow[{\\xleftarrow[d]{c}}]{a}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.element->GenerateLatex(c.param), c.latex);
}

TEST_F(LatexTest, LongArrowPlainFormLeavesTheTreeUnchanged) {
    auto* a = Put(row, new CMlLongArrow(42, 30));
    Put(a->m_pUpperBox, Var("a"));
    EXPECT_EQ(a->GenerateLatex(Ltx(1, 0x1)), "\\xrightarrow{a}");
    const std::string half = CMlPreference::LatexSizeCommand(11, 6.0);
    const std::string plain = a->GenerateLatex(Ltx(0));
    EXPECT_EQ(plain, "{\\stackrel{\\mbox{" + half + " $a$}}\\longrightarrow}");
    EXPECT_EQ(a->GenerateLatex(Ltx(0)), plain);
    EXPECT_FALSE(a->m_pUpperBox->GetAttribute().m_bExist);

    auto* b = Put(row, new CMlLongArrow(40, 29));
    Put(b->m_pUpperBox, Var("a"));
    Put(b->m_pLowerBox, Var("b"));
    // amsmath's arrow stretches to its texts.
    EXPECT_EQ(b->GenerateLatex(Ltx(1, 0x1)), "\\xleftarrow[b]{a}");
    // Plain LaTeX: the arrow made an operator whose limits are the texts.
    Reset();
    EXPECT_EQ(b->GenerateLatex(Ltx(0, 0, true)), "\\mathrel{\\mathop{\\longleftarrow}\\limits_{b}^{a}}");
    EXPECT_EQ(Warnings(), "");
    // The harpoon pair is LaTeX's own \rightleftharpoons in every dialect;
    // the arrow pair is amssymb's \rightleftarrows, which a bare formula
    // says it needs.
    auto* harpoons = Put(row, new CMlLongArrow(40, 48));
    Put(harpoons->m_pUpperBox, Var("a"));
    Put(harpoons->m_pLowerBox, Var("b"));
    EXPECT_EQ(harpoons->GenerateLatex(Ltx(0)), "\\mathrel{\\mathop{\\rightleftharpoons}\\limits_{b}^{a}}");
    EXPECT_EQ(harpoons->GenerateLatex(Ltx(2)), "{\\underset{b}{\\overset{a}\\rightleftharpoons}}");
    EXPECT_EQ(Warnings(), "");
    auto* arrows = Put(row, new CMlLongArrow(41, 45));
    Put(arrows->m_pLowerBox, Var("b"));
    EXPECT_EQ(arrows->GenerateLatex(Ltx(2)), "{\\underset{b}\\rightleftarrows}");
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(arrows->GenerateLatex(Ltx(0)), "\\mathrel{\\mathop{\\rightleftarrows}\\limits_{b}}");
    EXPECT_EQ(Warnings(), "");
    st_export_param_ltx bare = Ltx(0);
    bare.bDocument = 0;
    EXPECT_EQ(arrows->GenerateLatex(bare), "\\mathrel{\\mathop{\\rightleftarrows}\\limits_{b}}");
    EXPECT_EQ(Warnings(),
              "For better output : The arrow needs a package" + CMlBase::GetAvailablePackageComment(0x1) + "\n");
    // A single harpoon is LaTeX's own harpoon, with its texts over and under
    // it in every dialect.
    const struct {
        int template_, arrow;
        st_export_param_ltx param;
        const char* latex;
    } harpoons1[] = {
        {40, 53, Ltx(0, 0, true), "\\mathrel{\\mathop{\\rightharpoonup}\\limits_{b}^{a}}"},
        {40, 51, Ltx(1, 0x1), "{\\underset{b}{\\overset{a}\\leftharpoonup}}"},
        {41, 52, Ltx(2), "{\\underset{b}\\leftharpoondown}"},
        {41, 54, Ltx(0), "\\mathrel{\\mathop{\\rightharpoondown}\\limits_{b}}"},
        {42, 53, Ltx(1, 0x1), "{\\overset{a}\\rightharpoonup}"},
    };
    for (const auto& h : harpoons1) {
        auto* c = Put(row, new CMlLongArrow(h.template_, h.arrow));
        Put(c->m_pUpperBox, Var("a"));
        Put(c->m_pLowerBox, Var("b"));
        Reset();
        EXPECT_EQ(c->GenerateLatex(h.param), h.latex) << h.template_ << " " << h.arrow;
        EXPECT_EQ(Warnings(), "") << h.template_ << " " << h.arrow;
    }
}

TEST_F(LatexTest, UnderOverAndHorizontalBraces) {
    struct Row {
        int kind, shape;
        std::string text;
        std::string detail;
    };
    // The warning each row gives, whole ("" for none).
    const Row rows[] = {
        {44, 30, "\\overrightarrow{x}", ""},
        {46, 25, "\\overline{\\overline{x}}", ""},
        {45, 16, "\\underbrace{x}", ""},
        {46, 42, "\\widehat{x}", ""},
        // amsmath's arrow is written; a document loads the package.
        {43, 30, "\\underrightarrow{x}", ""},
        // A bracket is the brace of its side, said.
        {46, 17, "\\overbrace{x}", "Written as a brace, the nearest shape the format has : horizontal over bracket\n"},
        {45, 20, "\\underbrace{x}",
         "Written as a brace, the nearest shape the format has : horizontal under parentheses\n"},
        {43, 70, "{x}", "The Equation was not converted : over variable\n"},
        {46, 16, "{x}", "The Equation was not converted : under-over variable\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shape);
        Reset();
        auto* u = Put(row, new CMlUnderOver(r.kind, r.shape));
        Put(u->m_pBaseBox, Var("x"));
        EXPECT_EQ(u->GenerateLatex(Ltx(0)), r.text);
        EXPECT_EQ(Warnings(), r.detail);
    }
    // A formula alone has no document to load amsmath: it says the arrow
    // needs the package, and keeps the arrow.
    Reset();
    auto* arrow = Put(row, new CMlUnderOver(44, 31));
    Put(arrow->m_pBaseBox, Var("x"));
    st_export_param_ltx alone = Ltx(0);
    alone.bDocument = 0;
    CMlBase::TakeLatexPackages();
    EXPECT_EQ(arrow->GenerateLatex(alone), "\\overleftrightarrow{x}");
    EXPECT_EQ(CMlBase::TakeLatexPackages(), 0x1u);
    EXPECT_EQ(Warnings(), "The LaTeX command needs a package : \\overleftrightarrow  Please use AMS-Latex.\n");
    auto* h = Put(row, new CMlUpperLowerHorizontal(3, 15));
    Put(h->m_pBaseBox, Var("b"));
    Put(h->m_pLabelBox, Var("l"));
    EXPECT_EQ(h->GenerateLatex(Ltx(0)), "\\mathop{\\overbrace{b}}\\limits^{l}");
    EXPECT_EQ(h->GenerateLatex(Ltx(2)), "\\overset{l}{\\overbrace{b}}");
}

TEST_F(LatexTest, WideAccentsKeepTheirBody) {
    for (int id : {523, 524, 525}) {
        auto* w = Put(row, new CMlWide(id));
        Put(w->m_pBaseBox, Var("a"));
        Put(w->m_pBaseBox, Var("b"));
    }
    EXPECT_EQ(static_cast<CMlBase*>(row->GetChild(0))->GenerateLatex(Ltx(0)), "\\widehat{ab}");
    EXPECT_EQ(static_cast<CMlBase*>(row->GetChild(1))->GenerateLatex(Ltx(0)), "\\widetilde{ab}");
    EXPECT_EQ(static_cast<CMlBase*>(row->GetChild(2))->GenerateLatex(Ltx(0)), "\\stackrel\\bigtriangleup{ab}");
}

TEST_F(LatexTest, PileCutsOnlyAtItsOwnAlignmentMarks) {
    auto* pile = Put(row, new CMlMultiLine(1, 0, 2));
    pile->hasAlignMark = true;
    CMlBox* l1 = static_cast<CMlBox*>(pile->GetChild(0));
    CMlBox* l2 = static_cast<CMlBox*>(pile->GetChild(1));
    Put(l1, Var("x"));
    Put(l1, new CMlAlign());
    Put(l1, Num("="));
    // A matrix inside the line writes "&" between its cells: no cut there.
    auto* m = Put(l1, new CMlMatrix(1, 2, 0, 1));
    Put(m->GetElementBox(0, 0), Var("a"));
    Put(m->GetElementBox(0, 1), Var("b"));
    Put(l2, Var("y"));
    Put(l2, new CMlAlign());
    Put(l2, Num("=1"));
    EXPECT_EQ(pile->GenerateLatex(Ltx(1, 0x1)),
              "\\begin{aligned}\n{x} & {}=\\begin{array}{cc}{a}&{b}\\end{array}\\\\\n{y} & {}=1\n\\end{aligned}");
    EXPECT_EQ(pile->GenerateLatex(Ltx(0)),
              "\\begin{array}{cc}\n{x} & {=\\begin{array}{cc}{a}&{b}\\end{array}}\\\\\n{y} & {=1}\n\\end{array}");
}

TEST_F(LatexTest, PileAlignmentWithoutMarks) {
    auto* pile = Put(row, new CMlMultiLine(2, 0, 2));
    Put(static_cast<CMlBox*>(pile->GetChild(0)), Var("a"));
    Put(static_cast<CMlBox*>(pile->GetChild(1)), Var("b"));
    EXPECT_EQ(pile->GenerateLatex(Ltx(1)), "\\begin{gathered}\n \\hfill{a}\\\\\n \\hfill{b}\n\\end{gathered}");
    EXPECT_EQ(pile->GenerateLatex(Ltx(0)), "\\begin{array}{r}\n{a}\\\\\n{b}\n\\end{array}");
}

TEST_F(LatexTest, CharacterTextNeverBecomesACommand) {
    struct Row {
        std::string text, latex;
    };
    const Row rows[] = {
        {"50%", "50\\%"},     {"a_b", "a\\_b"}, {"\\alpha", "\\backslash{}alpha"},
        {"x^2", "x\\hat{}2"}, {"~", "\\sim{}"}, {"{$&#}", "\\{\\$\\&\\#\\}"},
    };
    for (const Row& r : rows) {
        auto* c = Put(row, Raw(r.text));
        EXPECT_EQ(c->GenerateLatex(Ltx(0)), r.latex);
    }
    auto* fn = Put(row, Face("sin", 0));
    EXPECT_EQ(fn->GenerateLatex(Ltx(0)), "\\sin");
}

TEST_F(LatexTest, FramesStrikesSpacesSlotsAndMiddleBars) {
    auto* f1 = Put(row, new CMlTempBox(1));
    Put(f1->m_pContentBox, Var("x"));
    EXPECT_EQ(f1->GenerateLatex(Ltx(0)), "\\left|\\!{\\overline {\\,{{x}}\\,}}\\right.");
    auto* f0 = Put(row, new CMlTempBox(0));
    Put(f0->m_pContentBox, Var("x"));
    EXPECT_EQ(f0->GenerateLatex(Ltx(0)), "\\fbox{${x}$}");
    EXPECT_EQ(f0->GenerateLatex(Ltx(2)), "\\boxed{{x}}");
    EXPECT_EQ(Warnings(), "");

    auto* slash = Put(row, new CMlThrough(-1, 0));
    Put(slash->m_pBox, Var("x"));
    EXPECT_EQ(slash->m_iStrikeShape, 21);
    EXPECT_EQ(slash->GenerateLatex(Ltx(0)), "\\cancel{x}");
    EXPECT_EQ(slash->GenerateLatex(Ltx(2)), "\\diagup\\!\\!\\!\\!{x}");

    EXPECT_EQ(Put(row, new CMlSpace(6))->GenerateLatex(Ltx(0)), "\\hspace{1em}");
    EXPECT_EQ(Put(row, new CMlSpace(6))->GenerateLatex(Ltx(2)), "\\quad");
    EXPECT_EQ(Put(row, new CMlSpace(18))->GenerateLatex(Ltx(2)), "");

    auto* mid = Put(row, new CMlMid(22));
    Put(mid->m_pLeftBox, Var("a"));
    Put(mid->m_pRightBox, Var("b"));
    EXPECT_EQ(mid->GenerateLatex(Ltx(0)), "{a}\\vert{b}");

    auto* slot = Put(row, new CMlSlot(59));
    Put(slot->m_pBox, Var("x"));
    const std::string big = CMlPreference::LatexSizeCommand(11, 12.0 * 1.4);
    EXPECT_EQ(slot->GenerateLatex(Ltx(0)), "\\mbox{" + big + " $x$}");
    EXPECT_FALSE(slot->m_pBox->GetAttribute().m_bExist);
}

} // namespace

namespace {

// Bold italic letters in every dialect: \boldsymbol where the dialect has
// it (AMS-LaTeX, MediaWiki's texvc, a bare formula), \boldmath in a box in
// LaTeX without packages; a bold italic word and a bold italic Greek
// letter the same, never \mathit or \mathbf (which leaves \alpha as it is).
TEST_F(LatexTest, BoldItalicLettersByDialect) {
    CMlAttribute boldItalic;
    boldItalic.m_bExist = true;
    boldItalic.m_iFace = ML_FACE_BOLD | ML_FACE_ITALIC;
    const auto letter = [&] { return std::unique_ptr<CMlBase>(Face("A", ML_FACE_BOLD | ML_FACE_ITALIC)); };
    const auto word = [&] {
        CMlAttribute a = boldItalic;
        a.m_iStyle = ML_STYLE_FUNCTION;
        auto c = std::make_unique<CMlCharacter>("AB", false, 0);
        c->SetAttribute(a);
        return std::unique_ptr<CMlBase>(std::move(c));
    };
    const auto greek = [&] {
        auto c = std::make_unique<CMlSymbol>(57, 0);
        c->SetAttribute(boldItalic);
        return std::unique_ptr<CMlBase>(std::move(c));
    };
    const struct {
        int dialect;
        const char* letter;
        const char* word;
        const char* greek;
    } cases[] = {
        {0, "\\mbox{\\boldmath $A$}", "\\mbox{\\boldmath $AB$}", "\\mbox{\\boldmath $\\alpha$}"},
        {1, "\\boldsymbol{A}", "\\boldsymbol{AB}", "\\boldsymbol{\\alpha}"},
        {2, "\\boldsymbol{A}", "\\boldsymbol{AB}", "\\boldsymbol{\\alpha}"},
        {3, "\\boldsymbol{A}", "\\boldsymbol{AB}", "\\boldsymbol{\\alpha}"},
        {4, "\\boldsymbol{A}", "\\boldsymbol{AB}", "\\boldsymbol{\\alpha}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("dialect " + std::to_string(c.dialect));
        EXPECT_EQ(letter()->GenerateLatex(Ltx(c.dialect)), c.letter);
        EXPECT_EQ(word()->GenerateLatex(Ltx(c.dialect)), c.word);
        EXPECT_EQ(greek()->GenerateLatex(Ltx(c.dialect)), c.greek);
    }
}

// Names and letters whose LaTeX must keep their meaning: a function's name
// is its operator (bare before its scripts, so that it keeps its spacing),
// bold letters spelling one are bold letters,
// a name LaTeX has no command for is an operatorname, an upright letter
// is \mathrm, a Greek capital drawn as a Latin one is that Latin letter.
TEST_F(LatexTest, FunctionNamesAndUprightLetters) {
    EXPECT_EQ(std::unique_ptr<CMlCharacter>(Face("sin", 0))->GenerateLatex(Ltx(1, 0x1)), "\\sin");
    EXPECT_EQ(std::unique_ptr<CMlCharacter>(Face("cov", 0))->GenerateLatex(Ltx(1, 0x1)), "\\operatorname{cov}");
    EXPECT_EQ(std::unique_ptr<CMlCharacter>(Face("Im", 0))->GenerateLatex(Ltx(1, 0x1)), "\\operatorname{Im}");
    EXPECT_EQ(std::unique_ptr<CMlCharacter>(Face("d", 1))->GenerateLatex(Ltx(1, 0x1)), "\\mathrm{d}");
    EXPECT_EQ(std::unique_ptr<CMlCharacter>(Var("sin"))->GenerateLatex(Ltx(1, 0x1)), "sin");
    // Bold letters that spell a name ("\\mathbf{max}", Bold from the
    // toolbar) are bold letters, not the plain name.
    EXPECT_EQ(std::unique_ptr<CMlCharacter>(Face("max", ML_FACE_BOLD))->GenerateLatex(Ltx(1, 0x1)), "\\mathbf{max}");
    EXPECT_EQ(std::unique_ptr<CMlCharacter>(Face("sin", ML_FACE_BOLD))->GenerateLatex(Ltx(1, 0x1)), "\\mathbf{sin}");
    auto* s = Put(row, new CMlMultiScript(0, 1));
    s->SetRightTemplateNumber(0, 17);
    Put(s->m_pBaseBox, Face("sin", 0));
    Put(s->GetRightUpScriptBox(0), Num("2"));
    EXPECT_EQ(s->GenerateLatex(Ltx(1, 0x1)), "\\sin^{2}");
    EXPECT_EQ(CMlSymbol(0, 0).GenerateLatex(Ltx(1, 0x1)), "\\mathrm{A}");
}

} // namespace

namespace {

// A script on an under-bracket, which LaTeX writes as a brace with a
// warning: the warning is given once, whether the script is the bracket's
// label (a subscript) or a power of it.
TEST_F(LatexTest, ScriptOnAWarningBaseWarnsOnce) {
    for (const int kind : {16, 17}) {
        Reset();
        auto* s = Put(row, new CMlMultiScript(0, 1));
        s->SetRightTemplateNumber(0, kind);
        auto* bracket = Put(s->m_pBaseBox, new CMlUnderOver(EQTEMP_UNDER, EQV_UNDERBRACKET));
        Put(bracket->m_pBaseBox, Var("a"));
        Put(kind == 16 ? s->GetRightDownScriptBox(0) : s->GetRightUpScriptBox(0), Var("n"));
        const std::string text = s->GenerateLatex(Ltx(1, 0x1));
        EXPECT_NE(text.find("\\underbrace{a}"), std::string::npos) << text;
        EXPECT_EQ(Warnings(), "Written as a brace, the nearest shape the format has : horizontal under bracket\n")
            << "script kind " << kind;
    }
}

} // namespace

// A superscript on a braced group (pasted "{AB}^{-1}", kept as a full-size
// slot carrying the script) stands as high as on the same units without the
// braces, as TeX sets both: laid out with the product fonts at 400 %, the
// script's baseline above the base's agrees within a pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "layout/NodeFont.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "platform/fonts/FontCatalogue.h"

using namespace qnlayout;

namespace group_scripts {

constexpr int kRate = 400;

// A paste's settings: the defaults (a Mac creator of release 9.33, the first math block).
st_import_param PasteParam() { return st_import_param{}; }

long AbsoluteTop(const CEq* n) {
    long y = 0;
    for (; n; n = n->m_Parent) y += n->m_Rect.top;
    return y;
}

// The first Latin character of a code, depth first.
CEq* Find(CEq* n, unsigned code) {
    for (; n; n = n->m_Next) {
        if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH && n->m_Code == code) return n;
        if (CEq* inner = Find(n->m_Child, code)) return inner;
    }
    return nullptr;
}

// How far the baseline of the script's character `scriptCode` stands above
// that of the base's character `baseCode`, in pixels; the pasted form of the
// LaTeX is laid out as the document lays it out.
long ScriptRise(const std::string& latex, unsigned baseCode, unsigned scriptCode) {
    std::string qnf, tex;
    bool block = false;
    EXPECT_TRUE(ImportFromLatex("\\[" + latex + "\\]", qnf, PasteParam(), block, tex) && !block) << latex;
    CEqn eqn;
    CEq* root = eqn.eq_load(qnf, 0);
    EXPECT_NE(root, nullptr) << qnf;
    if (!root) return -1000;
    eqn.eq_load_style_copy();
    eqn.SetContent(root, 0);
    eqn.m_ViewRate = eqn.m_DrawnViewRate = kRate;
    CEqLayout(eqn).eq_calc_all(eqn.m_Root);
    const CEq* base = Find(eqn.m_Root, baseCode);
    const CEq* script = Find(eqn.m_Root, scriptCode);
    EXPECT_TRUE(base && script) << qnf;
    if (!base || !script) return -1000;
    return (AbsoluteTop(base) + base->m_Baseline) - (AbsoluteTop(script) + script->m_Baseline);
}

struct RealFonts {
    ScopedMetrics metrics{nullptr};
    qn_model::ModelHooks saved = qn_model::hooks();
    RealFonts() { qn_layout::install_node_font_hooks(); }
    ~RealFonts() { qn_model::hooks() = saved; }
};

TEST(GroupScriptLayout, SuperscriptOnABracedGroupStandsAsOnTheUnitsAlone) {
    auto& fonts = qn::fonts::FontCatalogue::instance();
    if (!fonts.isInstalled("ZUZuvodurEzo") || !fonts.isInstalled("ZUZuvodurEzo Italic"))
        GTEST_SKIP() << "the product fonts are not installed";
    CMlInstallAllReaders();
    RealFonts real;
    struct Case {
        const char* grouped;
        const char* alone;
        char base;
        char script;
    };
    const Case cases[] = {
        {"{AB}^{-1}", "AB^{-1}", 'B', '1'},
        {"{(x+y)}^{n}", "(x+y)^{n}", ')', 'n'},
        {"{xy}^{2}", "xy^{2}", 'y', '2'},
        {"{AB}^{2}_{k}", "AB^{2}_{k}", 'B', '2'},
        {"{AB}^{2}_{k}", "AB^{2}_{k}", 'B', 'k'},
        {"{AB}_{k}", "AB_{k}", 'B', 'k'},
        // A tall group raises its script as the tall unit alone does.
        {"{\\frac{a}{b}}^{2}", "\\frac{a}{b}^{2}", 'b', '2'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grouped);
        const long grouped = ScriptRise(c.grouped, c.base, c.script);
        const long alone = ScriptRise(c.alone, c.base, c.script);
        EXPECT_NE(alone, 0) << "the script stands off its base";
        EXPECT_LE(std::labs(grouped - alone), 1)
            << "raised " << grouped << " px on the group, " << alone << " px on the units alone";
    }
}

} // namespace group_scripts

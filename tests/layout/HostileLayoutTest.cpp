// Documents that ask for absurd geometry (found by the layout fuzz target):
// each loads, lays out at the smallest, the normal and the largest view rate
// without an exception or undefined arithmetic, and every rectangle stays
// inside the layout's coordinate limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

// A row with a fraction, a radical and a script: the templates that add up
// sizes and spacings.
const std::string kBody =
    R"(\B{\C(a)\T(21){\B{\C(x)}\B{\C(y)}\B{}}\T(11,0){\B{\C(z)}\V(0)}\C(x)\T(40){\B{\C(2)}\V(30)}\L(450,3)})";

// Builds sixty \SPACING entries with indices 0 to 59, all carrying the same value and unit kind:
// spacings("1e9", 5) starts \SPACING(0,5,1e9)\SPACING(1,5,1e9). The value stays text, so the
// loader parses it as it would a document's.
std::string spacings(const char* value, int kind) {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "\\SPACING(" + std::to_string(i) + "," + std::to_string(kind) + "," + value + ")";
    return s;
}

// One case: `what` labels its failures, `setting` goes inside \SETTING{} and `content` inside
// \CONTENT{}. An empty `setting` leaves the \SETTING block out altogether.
struct Hostile {
    const char* what;
    std::string setting;
    std::string content;
};

// Cases whose absurd values sit in the settings mostly share kBody; the others carry them in their
// own content.
const Hostile kHostile[] = {
    {"a symbol repeated a hundred million times, four times over", "",
     R"(\B{\L(450,107374182)\L(450,107374182)\L(450,107374182)\L(450,107374182)})"},
    {"the largest repeat count", "", R"(\B{\L(450,2147483647)\L(450,2147483647)\C(a)})"},
    {"nudges at the ends of the 32-bit range", "",
     R"(\B{\C[2147483647,2147483647](a)\C[-2147483648,-2147483648](b)\T[2147483647,-2147483647](21){\B{\C[2000000000,2000000000](x)}\B{\C(y)}\B{}}})"},
    {"sizes of a billion points", R"(\SIZE(0,2,1e9)\SIZE(1,2,1e9)\SIZE(2,2,-1e9)\SIZE(3,2,1e9))", kBody},
    {"sizes of a billion percent", R"(\SIZE(0,3,1e9)\SIZE(1,3,1e9)\SIZE(2,3,-1e9)\SIZE(3,3,1e9))", kBody},
    {"sizes of a billion inches", R"(\SIZE(0,6,1e9)\SIZE(1,6,1e9)\SIZE(2,6,-1e9)\SIZE(3,6,1e9))", kBody},
    {"a full size of a percentage of nothing", R"(\SIZE(0,1,50))", kBody},
    {"a negative full size", R"(\SIZE(0,2,-12))", kBody},
    {"spacings of a billion units", spacings("1e9", 5), kBody},
    {"spacings of minus a billion units", spacings("-1e9", 4), kBody},
    {"line spacings of a million points", "",
     R"(\M(3,0){\B{\LS(1,1,1e6)\LS(2,1,1e6)\C(a)}\B{\LS(1,2,1e6)\C(b)}\B{\LS(2,3,-1e6)\C(c)}})"},
    {"spaces of a billion points", "", R"(\B{\SP(27,1e9)\SP(27,-1e9)\SP(27,1e6)\SP(35,1e9)\C(a)})"},
    {"a stepped fence of a millionth of a point a step", R"(\SPACING(84,2,1e-6))",
     R"(\B{\T(0,3){\B{\T(6){\B{\C(a)}\B{\C(b)}\V(23)}}\V(3)\V(4)}})"},
    {"a stepped fence of a millionth of a point a step around a million points", R"(\SPACING(84,2,1e-6))",
     R"(\B{\T(0,3){\B{\T(6){\B{\C[,,,,,,999999,,,](a)}\B{\C(b)}\V(23)}}\V(3)\V(4)}})"},
    {"point sizes of a million", "",
     R"(\B{\C[,,,,,,999999,,,](a)\C[,,,,,,-999999,,,](b)\T(11,0){\B{\C[,,,,,,0,,,](z)}\V[,,,,,,999999,,,](0)}})"},
};

// Checks a sibling list and everything below it; a null list passes. A failed ASSERT returns from
// the current call only, so the calling levels and the test itself carry on.
void expectInside(const CEq* n, const char* what) {
    for (; n; n = n->m_Next) {
        // The limit is inclusive and applies to magnitude, so -kCoordLimit passes and one below it
        // fails.
        for (long c : {long(n->m_Rect.left), long(n->m_Rect.top), long(n->m_Rect.right), long(n->m_Rect.bottom)})
            ASSERT_LE(std::labs(c), qnlayout::kCoordLimit) << what;
        if (n->m_Phantom) expectInside(n->m_Phantom, what);
        expectInside(n->m_Child, what);
    }
}

// Fake metrics make the run independent of installed fonts; they stay in force for every layout
// below.
TEST(HostileLayout, AbsurdSizesLayOutInsideTheCoordinateLimit) {
    qnlayout::FakeMetrics fake;
    qnlayout::ScopedMetrics scope(&fake);
    for (const Hostile& h : kHostile) {
        // Each rate loads a new equation, so no geometry carries over from the rate before.
        for (int16_t rate : {int16_t(10), int16_t(100), int16_t(3200)}) {
            std::string text =
                (h.setting.empty() ? "" : "\\SETTING{" + h.setting + "}") + "\\CONTENT{" + h.content + "}";
            CEqn eqn;
            CEq* root = eqn.eq_load(text, 0);
            // Fatal, because the steps below use the root.
            ASSERT_NE(root, nullptr) << h.what;
            eqn.eq_load_style_copy();
            eqn.SetContent(root, 0);
            eqn.m_ViewRate = eqn.m_DrawnViewRate = rate;
            CEqLayout lay(eqn);
            ASSERT_NO_THROW(lay.eq_calc_all(eqn.m_Root)) << h.what << " at " << rate << "%";
            expectInside(eqn.m_Root, h.what);
            // Staying inside the limit is not enough: a row with both edges clamped to the same
            // coordinate would pass that check, yet have no width.
            EXPECT_GT(eqn.m_Root->m_Rect.right, eqn.m_Root->m_Rect.left) << h.what;
        }
    }
}

} // namespace

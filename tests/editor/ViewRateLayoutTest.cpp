// The view rate given to an equation (a window showing a document, a zoom
// chosen): the equation is laid out again only when it is not laid out at
// that rate already, and what it holds afterwards is what a full layout at
// that rate gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/CEqEdit.h"
#include "layout/CEqLayout.h"
#include "tests/RelayoutGeometry.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

// Whether some node of the tree still counts as drawn.
bool anyDrawn(const CEq* n) {
    for (; n; n = n->m_Next)
        if ((n->m_Flags & EQF_DRAWN) || anyDrawn(n->m_Child)) return true;
    return false;
}

void markDrawn(CEq* n) { CEqLayout::eq_set_all_flag(n, EQF_DRAWN, 1); }

struct Case {
    const char* what;
    // Done to the equation, laid out whole at 300 %, before the rate is set.
    std::function<void(CEqEdit&)> before;
    short rate;
    bool laysOut;
};

} // namespace

TEST(ViewRateLayout, LaysOutOnlyWhatIsNotLaidOutAtTheRate) {
    et::EditorFixture fx;
    const std::string content = "\\B{\\C(a)\\C(+)\\C(b)\\C(=)\\C(c)}";
    const Case cases[] = {
        {"the rate it is laid out at", [](CEqEdit&) {}, 300, false},
        {"another rate", [](CEqEdit&) {}, 200, true},
        {"a change marked since", [](CEqEdit& e) { CEqLayout(e).set_recalc_flag(e.m_Root->m_Child->m_Next); }, 300,
         true},
        {"every node marked since", [](CEqEdit& e) { CEqLayout::eq_set_all_flag(e.m_Root, EQF_NEEDS_LAYOUT, 1); },
         300, true},
        {"a content installed without layout",
         [&](CEqEdit& e) {
             auto other = et::editor(content);
             other->eq_set_view_rate(200);
             CEq* laidOutElsewhere = other->m_Root;
             other->m_Root = nullptr;
             e.SetContent(laidOutElsewhere, 0);
         },
         300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = et::editor(content);
        e->eq_set_view_rate(300);
        ASSERT_EQ(e->m_ViewRate, 300);
        c.before(*e);
        markDrawn(e->m_Root);
        const uint64_t steps = CEqLayout::spacing_steps();
        e->eq_set_view_rate(c.rate);
        EXPECT_EQ(CEqLayout::spacing_steps() != steps, c.laysOut);
        EXPECT_EQ(e->m_ViewRate, c.rate);
        // The picture is drawn anew whether or not the layout ran.
        EXPECT_FALSE(anyDrawn(e->m_Root));
        const qntest::NodeGeometry got = qntest::Geometry(e->m_Root);
        qntest::ExpectSameGeometry(got, qntest::FullLayoutGeometry(*e, e->m_Root));
    }
}

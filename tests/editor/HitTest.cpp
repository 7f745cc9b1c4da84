// Clicks: the thirds rule at 100 and 400 per cent, units under Option and
// under a quick click, whole boxes under Option, and nudged nodes.
#include <gtest/gtest.h>

#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "foundation/Keys.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

struct Abs {
    int32_t left, right, mid;
};

// The absolute x extent of a node and the vertical middle of the root.
Abs extent(CEqEdit& e, CEq* n) {
    HRect r, inner;
    e.eq_get_rect(n, r, inner);
    HRect rr, ri;
    e.eq_get_rect(e.m_Root, rr, ri);
    return Abs{r.left, r.right, (rr.top + rr.bottom) / 2};
}

class KeyHeld {
public:
    explicit KeyHeld(unsigned short code) : m_Code(code) { qn::defaultKeyState().setKey(code, true); }
    ~KeyHeld() { qn::defaultKeyState().setKey(m_Code, false); }

private:
    unsigned short m_Code;
};

} // namespace

TEST(HitTest, ThirdsBoundariesAtTwoViewRates) {
    et::EditorFixture fx;
    for (short rate : {100, 400}) {
        SCOPED_TRACE(rate);
        auto e = et::editor("\\B{\\C(a)\\C(b)\\C(c)}");
        e->eq_set_view_rate(rate);
        et::relayout(*e);
        CEq* a = e->m_Root->m_Child;
        CEq* b = a->m_Next;
        Abs ea = extent(*e, a), eb = extent(*e, b);
        int32_t ta = ea.left + (ea.right - ea.left) / 3;
        int32_t tb = eb.left + (eb.right - eb.left) / 3;
        ASSERT_GT(ea.right - ea.left, 3);
        struct Case {
            int32_t x;
            int index;
        } cases[] = {{ta, -1}, {ta + 1, 0}, {tb, 0}, {tb + 1, 1}, {100000, 2}};
        for (const Case& c : cases) {
            ASSERT_TRUE(e->ed_do_click(HPoint{c.x, ea.mid})) << c.x;
            EXPECT_EQ(e->m_CurrentBox, e->m_Root);
            EXPECT_EQ(e->m_CurrentIndex, c.index) << "x " << c.x;
            EXPECT_FALSE(e->m_Blocking);
        }
    }
}

TEST(HitTest, UnitsAndWholeBoxes) {
    et::EditorFixture fx;
    auto e = et::editor();
    et::item(*e, 0, 0);
    et::type(*e, "ab");
    et::relayout(*e);
    CEq* tpl = e->m_Root->m_Child;
    CEq* left = tpl->m_Child->m_Next;
    HRect r, inner;
    e->eq_get_rect(left, r, inner);
    HPoint onDelimiter{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // A quick click on the delimiter selects it as a unit.
    ASSERT_TRUE(e->ed_do_click(onDelimiter));
    EXPECT_TRUE(e->m_Blocking);
    EXPECT_EQ(e->m_CurrentNode, left);
    EXPECT_TRUE(e->ed_is_unit_selection());
    // Held for more than a second: the caret is placed instead.
    uint32_t tick = 0;
    auto& h = qn_editor::host();
    h.tickCount = [&] { return tick += 20; };
    h.mouseStillDown = [&](HPoint& where) {
        where = onDelimiter;
        return true;
    };
    ASSERT_TRUE(e->ed_do_click(onDelimiter));
    EXPECT_FALSE(e->m_Blocking);
    h.tickCount = nullptr;
    h.mouseStillDown = nullptr;
    // Option-click in the body selects the whole body box.
    CEq* body = tpl->m_Child;
    HRect br, bi;
    e->eq_get_rect(body->m_Child, br, bi);
    {
        KeyHeld option(kVKOption);
        ASSERT_TRUE(e->ed_do_click(HPoint{(br.left + br.right) / 2, (br.top + br.bottom) / 2}));
    }
    EXPECT_TRUE(e->m_Blocking);
    EXPECT_EQ(e->m_BlockStartBox, body);
    EXPECT_EQ(e->m_BlockStartNode, nullptr);
    EXPECT_EQ(e->m_BlockEndNode, nullptr);
}

TEST(HitTest, OptionClickOnAUnitInANudgedBoxPlacesTheCaret) {
    et::EditorFixture fx;
    auto e = et::editor();
    et::item(*e, 0, 0);
    et::item(*e, 0, 0);
    et::type(*e, "ab");
    CEq* body = e->m_Root->m_Child->m_Child;
    CEq* inner = body->m_Child;
    e->ed_nudge_move(body, 64, 32);
    et::relayout(*e);
    CEq* left = inner->m_Child->m_Next;
    HRect r, ri;
    e->eq_get_frame_nudge(left, r, ri);
    KeyHeld option(kVKOption);
    ASSERT_TRUE(e->ed_do_click(HPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    EXPECT_FALSE(e->m_Blocking);
    EXPECT_EQ(e->m_CurrentBox, body);
    EXPECT_EQ(e->m_CurrentNode, inner);
}

TEST(HitTest, DoubleAndTripleClicks) {
    et::EditorFixture fx;
    auto e = et::editor("\\B{\\C(a)\\C(b)}");
    et::caret(*e, e->m_Root, 0);
    ASSERT_TRUE(e->ed_do_dbl_click());
    EXPECT_TRUE(e->m_Blocking);
    EXPECT_EQ(e->m_BlockStartNode, nullptr);
    EXPECT_EQ(e->m_BlockEndNode, e->m_Root->m_Child->m_Next);
    auto empty = et::editor();
    EXPECT_FALSE(empty->ed_do_dbl_click());
    ASSERT_TRUE(empty->ed_do_triple_click());
    EXPECT_EQ(empty->m_BlockEndNode, nullptr);
}

// Clicks: the thirds rule at 100 and 400 per cent, units under Option and
// under a quick click, whole boxes under Option, and nudged nodes; a drag
// held outside the view.
#include <gtest/gtest.h>

#include <optional>

#include "drawing/CEqViewDraw.h"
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

// A drag held beyond the view's right edge: each step of the drag scrolls the
// view and moves the selection's end to what lies under the pointer after the
// scroll, so the selection keeps up with the scroll to the line's end.
TEST(HitTest, DragHeldOutsideExtendsTheSelectionWithEachScroll) {
    et::EditorFixture fx;
    auto e = et::editor();
    et::type(*e, std::string(40, 'q'));
    et::relayout(*e);
    CEqViewDraw view;
    view.setEquation(e.get());
    view.eq_set_work_rect(200, 100);
    view.m_ScrollX = view.m_DrawnScrollX = 0;
    view.m_ScrollY = view.m_DrawnScrollY = 0;
    e->m_Draw = &view;
    CEq* first = e->m_Root->m_Child;
    const Abs a = extent(*e, first);
    ASSERT_TRUE(e->ed_do_click(HPoint{a.left + 1, a.mid}));
    CEq* pressBox = e->m_CurrentBox;
    CEq* pressNode = e->m_CurrentNode;
    // The pointer rests 60 pixels right of the view, as far down as the line.
    const HPoint outside{260, a.mid};
    std::optional<HPoint> fed;
    auto& h = qn_editor::host();
    h.mouseStillDown = [&](HPoint& where) {
        if (!fed) return false;
        where = *fed;
        fed.reset();
        return true;
    };
    int32_t lastScroll = view.m_ScrollX;
    int32_t lastEnd = -1;
    for (int step = 0; step < 200; ++step) {
        e->m_CurrentBox = pressBox;
        e->m_CurrentNode = pressNode;
        fed = outside;
        ASSERT_TRUE(e->ed_do_drag());
        ASSERT_TRUE(e->m_Blocking);
        ASSERT_TRUE(e->m_BlockEndNode);
        // The end is the character under the pointer once the view has scrolled.
        const Abs end = extent(*e, e->m_BlockEndNode);
        const int32_t under = outside.h + view.m_ScrollX;
        // (the character after the end reaches past the pointer, and less than
        // its first two thirds lie between the end and the pointer)
        if (CEq* next = e->m_BlockEndNode->m_Next) {
            const Abs n = extent(*e, next);
            EXPECT_GT(n.right, under) << "step " << step;
            EXPECT_LE(3 * (under - end.right), 2 * (n.right - n.left)) << "step " << step;
        }
        EXPECT_GE(view.m_ScrollX, lastScroll);
        EXPECT_GE(end.right, lastEnd);
        lastEnd = end.right;
        if (view.m_ScrollX == lastScroll && step > 0) break;
        lastScroll = view.m_ScrollX;
    }
    h.mouseStillDown = nullptr;
    EXPECT_GT(view.m_ScrollX, 100);
    // The view reached the line's end, and so did the selection.
    CEq* last = first;
    while (last->m_Next) last = last->m_Next;
    EXPECT_EQ(e->m_BlockEndNode, last);
    e->m_Draw = nullptr;
    view.m_Eqn = nullptr; // the editor is the test's
}

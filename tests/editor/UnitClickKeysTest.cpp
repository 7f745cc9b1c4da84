// Keys after a click that takes a unit (a template's sign, bar or bracket):
// the click selects the unit, and the key typed next lands where the same
// click puts the caret when the button is held; other keys leave a sound
// selection behind them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "actions/CActionMgr.h"
#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "foundation/Keys.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

constexpr short kViewRate = 300;
constexpr unsigned kKeyReturn = 36, kKeyDelete = 51, kKeyLeft = 123;

// The button held past a second for the life of the object: a click on a
// unit places the caret instead of selecting it.
class HeldButton {
public:
    explicit HeldButton(HPoint at) {
        auto& h = qn_editor::host();
        h.tickCount = [this] { return m_Tick += 20; };
        h.mouseStillDown = [at](HPoint& where) {
            where = at;
            return true;
        };
    }
    ~HeldButton() {
        auto& h = qn_editor::host();
        h.tickCount = nullptr;
        h.mouseStillDown = nullptr;
    }

private:
    uint32_t m_Tick = 0;
};

// A click at a point; `held`: the button stays down past a second.
bool click(CEqEdit& e, HPoint p, bool held) {
    if (!held) return e.ed_do_click(p);
    HeldButton button(p);
    return e.ed_do_click(p);
}

// An editor at 300 % over QNF content.
std::unique_ptr<CEqEdit> editorAt300(const std::string& content) {
    auto e = et::editor(content);
    e->eq_set_view_rate(kViewRate);
    et::relayout(*e);
    return e;
}

HRect rectOf(CEqEdit& e, CEq* n) {
    HRect r, inner;
    e.eq_get_rect(n, r, inner);
    return r;
}

// A position names a box of the tree and a child of that box (or none).
bool isPosition(CEq* box, CEq* node) {
    if (!box || box->m_Type != EQ_BOX) return false;
    if (!node) return true;
    for (CEq* c = box->m_Child; c; c = c->m_Next)
        if (c == node) return true;
    return false;
}

// Whatever a key left: a caret at a position, a unit selection, or a
// selection whose two ends are positions.
void expectSoundState(CEqEdit& e, const std::string& what) {
    if (e.m_Blocking && e.ed_is_unit_selection()) return;
    EXPECT_TRUE(isPosition(e.m_CurrentBox, e.m_CurrentNode)) << what << ": the caret";
    if (e.m_Blocking) {
        EXPECT_TRUE(isPosition(e.m_BlockStartBox, e.m_BlockStartNode)) << what << ": the selection's start";
        EXPECT_TRUE(isPosition(e.m_BlockEndBox, e.m_BlockEndNode)) << what << ": the selection's end";
    }
}

// How often a part occurs in a text (Q stands nowhere in QNF but in content).
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// x, a construct typed with its keys, y: the construct is the root's second child.
struct Construct {
    const char* name;
    void (*build)(CEqEdit&);
};

void cmd(CEqEdit& e, unsigned char c) { et::key(e, 0, c, kCmdKeyBit); }
void right(CEqEdit& e) { et::key(e, 124, 0, 0); }

const Construct kConstructs[] = {
    {"root of b squared",
     [](CEqEdit& e) {
         cmd(e, 'r');
         et::type(e, "b");
         cmd(e, 'h');
         et::type(e, "2");
         right(e);
         right(e);
     }},
    {"fraction",
     [](CEqEdit& e) {
         cmd(e, 'f');
         et::type(e, "n");
         et::key(e, 48, '\t', 0);
         et::type(e, "d");
         right(e);
     }},
    {"superscript",
     [](CEqEdit& e) {
         cmd(e, 'h');
         et::type(e, "2");
         right(e);
     }},
    {"parentheses",
     [](CEqEdit& e) {
         cmd(e, '9');
         et::type(e, "a");
         right(e);
     }},
};

std::string built(const Construct& c) {
    auto e = et::editor();
    et::type(*e, "x");
    c.build(*e);
    et::type(*e, "y");
    return et::content(*e);
}

// The rows a sweep crosses: the vertical middle of every node of a subtree.
void middles(CEqEdit& e, CEq* n, std::set<int32_t>& rows) {
    const HRect r = rectOf(e, n);
    rows.insert((r.top + r.bottom) / 2);
    for (CEq* c = n->m_Child; c; c = c->m_Next) middles(e, c, rows);
}

// A quick click at p then Q gives what a held click there then Q gives, with
// one Q and the caret and selection at sound places; a click that selects a
// template's part is counted in `units`.  False when the held click lands nowhere.
bool quickClickTypesAsHeld(const std::string& content, HPoint p, int& units) {
    auto held = editorAt300(content);
    if (!click(*held, p, true)) return false;
    et::type(*held, "Q");
    auto quick = editorAt300(content);
    EXPECT_TRUE(click(*quick, p, false));
    if (quick->ed_is_unit_selection()) ++units;
    et::type(*quick, "Q");
    const std::string got = et::content(*quick);
    EXPECT_EQ(count(got, "Q"), 1) << "x " << p.h << " y " << p.v << ": Q is not there";
    EXPECT_EQ(got, et::content(*held)) << "x " << p.h << " y " << p.v;
    expectSoundState(*quick, "after Q");
    return true;
}

} // namespace

// Every pixel across a root, a fraction, a script and a fence, a few pixels
// beyond each side, on the middle row of each of their parts: a quick click
// and Q give what a held click and Q give, and Q is always there.  Some of
// those clicks select a unit (the sign, the bar, a parenthesis) first.
TEST(UnitClickKeys, EveryPixelAcrossATemplateTakesTheKey) {
    et::EditorFixture fx;
    std::map<std::string, int> unitClicks;
    for (const Construct& c : kConstructs) {
        SCOPED_TRACE(c.name);
        const std::string content = built(c);
        auto probe = editorAt300(content);
        CEq* tpl = probe->m_Root->m_Child->m_Next;
        ASSERT_TRUE(tpl && tpl->m_Type == EQ_TEMPLATE);
        const HRect span = rectOf(*probe, tpl);
        std::set<int32_t> rows;
        middles(*probe, tpl, rows);
        int& units = unitClicks[c.name];
        for (int32_t y : rows) {
            for (int32_t x = span.left - 3; x <= span.right + 3; ++x) {
                ASSERT_TRUE(quickClickTypesAsHeld(content, HPoint{x, y}, units));
                ASSERT_FALSE(::testing::Test::HasFailure());
                EXPECT_EQ(fx.alerts.beeps, 0);
            }
        }
    }
    EXPECT_GT(unitClicks["root of b squared"], 0);
    EXPECT_GT(unitClicks["fraction"], 0);
    EXPECT_GT(unitClicks["parentheses"], 0);
}

// An accent is a unit of its character: every pixel across a hat over x
// and a little beyond, a quick click and Q give what a held click and Q give.
TEST(UnitClickKeys, EveryPixelAcrossAnAccentTakesTheKey) {
    et::EditorFixture fx;
    auto source = et::editor();
    et::type(*source, "x");
    ASSERT_EQ(et::item(*source, 3, 3), 1);
    et::type(*source, "y");
    const std::string content = et::content(*source);
    auto probe = editorAt300(content);
    CEq* x = probe->m_Root->m_Child;
    CEq* accent = x->GetAccentInfo().m_First;
    ASSERT_NE(accent, nullptr);
    const HRect at = rectOf(*probe, x);
    HRect hat = accent->m_Rect;
    hat.left += at.left;
    hat.right += at.left;
    hat.top += at.top;
    hat.bottom += at.top;
    int units = 0;
    for (int32_t y = hat.top - 2; y <= hat.bottom + 2; ++y) {
        for (int32_t x0 = hat.left - 2; x0 <= hat.right + 2; ++x0) {
            quickClickTypesAsHeld(content, HPoint{x0, y}, units);
            ASSERT_FALSE(::testing::Test::HasFailure());
        }
    }
    EXPECT_GT(units, 0);
    EXPECT_EQ(fx.alerts.beeps, 0);
}

// The reported steps: x=, a fraction, -b, ±, a root of b squared; a click
// just inside the root's right edge, right of the superscript.  The click
// selects the radical sign, as a quick click on a template's part does; Q
// then stands after the root, and Undo takes only Q back.
TEST(UnitClickKeys, TheClickRightOfTheSuperscriptInsideTheRoot) {
    et::EditorFixture fx;
    auto e = et::editor();
    e->eq_set_view_rate(kViewRate);
    et::type(*e, "x=");
    cmd(*e, 'f');
    et::type(*e, "-b");
    cmd(*e, 'k');
    et::type(*e, "-");
    cmd(*e, 'r');
    et::type(*e, "b");
    cmd(*e, 'h');
    et::type(*e, "2");
    et::relayout(*e);
    const std::string before = et::content(*e);
    CEq* super = e->m_CurrentBox;
    CEq* root = super->m_Parent->m_Parent->m_Parent;
    ASSERT_EQ(root->m_SubType, EQTEMP_SQRT);
    CEq* sign = root->m_Child->m_Next;
    const HRect signRect = rectOf(*e, sign), superRect = rectOf(*e, super);
    ASSERT_GT(signRect.right - 1, rectOf(*e, root->m_Child).right) << "the bar passes the radicand";
    const HPoint p{signRect.right - 1, (superRect.top + superRect.bottom) / 2};

    ASSERT_TRUE(click(*e, p, false));
    EXPECT_TRUE(e->ed_is_unit_selection());
    EXPECT_EQ(e->m_CurrentNode, sign);
    EXPECT_EQ(e->m_BlockStartBox, root->m_Parent);
    EXPECT_EQ(e->m_BlockEndBox, root->m_Parent);
    EXPECT_EQ(e->m_BlockStartNode, sign);
    EXPECT_EQ(e->m_BlockEndNode, sign);

    et::type(*e, "Q");
    EXPECT_EQ(fx.alerts.beeps, 0);
    EXPECT_FALSE(e->m_Blocking);
    ASSERT_TRUE(root->m_Next && root->m_Next->m_Type == EQ_CHAR);
    EXPECT_EQ(root->m_Next->m_Code, 'Q');
    EXPECT_EQ(e->m_CurrentNode, root->m_Next);
    ASSERT_TRUE(e->m_ActionMgr->Undo());
    EXPECT_EQ(et::content(*e), before);
    ASSERT_TRUE(e->m_ActionMgr->Redo());
    EXPECT_EQ(count(et::content(*e), "Q"), 1);
}

// After a quick click that selects the root's sign: each key does what it
// does after a held click at the same point (typing, Return, deleting either
// way, a template's shortcut and a paste land there, Shift+Left selects from
// there); a double click selects the root, which a key then replaces.
TEST(UnitClickKeys, EachKeyAfterAClickOnTheSign) {
    et::EditorFixture fx;
    const std::string content = built(kConstructs[0]);
    auto probe = editorAt300(content);
    CEq* root = probe->m_Root->m_Child->m_Next;
    const HRect signRect = rectOf(*probe, root->m_Child->m_Next);
    const HPoint p{signRect.right - 1, (signRect.top + signRect.bottom) / 2};
    // What a paste brings: z, copied from another equation.
    {
        auto source = et::editor("\\B{\\C(z)}");
        source->ESelect_All();
        ASSERT_TRUE(source->ECopy());
    }

    struct Key {
        const char* name;
        void (*press)(CEqEdit&);
    };
    const Key landing[] = {
        {"Q", [](CEqEdit& e) { et::key(e, 0, 'Q', 0); }},
        {"7", [](CEqEdit& e) { et::key(e, 0, '7', 0); }},
        {"+", [](CEqEdit& e) { et::key(e, 0, '+', 0); }},
        {"space", [](CEqEdit& e) { et::key(e, 49, ' ', 0); }},
        {"Return", [](CEqEdit& e) { et::key(e, kKeyReturn, '\r', 0); }},
        {"Shift+Left", [](CEqEdit& e) { et::key(e, kKeyLeft, 0, kShiftKeyBit); }},
        {"Backspace", [](CEqEdit& e) { et::key(e, kKeyDelete, 8, 0); }},
        {"Forward Delete", [](CEqEdit& e) { et::key(e, 117, 127, 0); }},
        {"Cmd+R", [](CEqEdit& e) { cmd(e, 'r'); }},
        {"Cmd+H", [](CEqEdit& e) { cmd(e, 'h'); }},
        {"Cmd+V", [](CEqEdit& e) { e.EPaste(); }},
    };
    for (const Key& k : landing) {
        SCOPED_TRACE(k.name);
        auto held = editorAt300(content);
        ASSERT_TRUE(click(*held, p, true));
        k.press(*held);
        auto quick = editorAt300(content);
        ASSERT_TRUE(click(*quick, p, false));
        ASSERT_TRUE(quick->ed_is_unit_selection());
        k.press(*quick);
        expectSoundState(*quick, k.name);
        EXPECT_EQ(et::content(*quick), et::content(*held));
        EXPECT_EQ(quick->m_Blocking, held->m_Blocking);
        EXPECT_EQ(et::path(quick->m_CurrentBox), et::path(held->m_CurrentBox));
        EXPECT_EQ(quick->m_CurrentIndex, held->m_CurrentIndex);
        if (held->m_Blocking) {
            EXPECT_EQ(et::path(quick->m_BlockStartNode), et::path(held->m_BlockStartNode));
            EXPECT_EQ(et::path(quick->m_BlockEndNode), et::path(held->m_BlockEndNode));
        }
        EXPECT_EQ(fx.alerts.beeps, 0);
    }
    fx.alerts.beeps = 0;

    auto e = editorAt300(content);
    ASSERT_TRUE(click(*e, p, false));
    ASSERT_TRUE(e->ed_do_dbl_click());
    expectSoundState(*e, "a double click");
    EXPECT_TRUE(e->m_Blocking);
    EXPECT_FALSE(e->ed_is_unit_selection());
    EXPECT_EQ(e->m_BlockStartBox, e->m_Root);
    EXPECT_EQ(e->m_BlockEndNode, e->m_Root->m_Child->m_Next);
    EXPECT_EQ(e->m_BlockStartNode, e->m_Root->m_Child);
    et::type(*e, "Q");
    const std::string replaced = et::content(*e);
    EXPECT_EQ(count(replaced, "\\T("), 0) << replaced;
    EXPECT_EQ(count(replaced, "Q"), 1) << replaced;
}

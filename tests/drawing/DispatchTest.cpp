// The drawing interface turns every node into the call of its operation:
// node kinds, character kinds, and the 98 rows of the stretchy-shape table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/CEqViewDraw.h"
#include "model/NodeFactory.h"

namespace {

// Records which drawing operation the dispatcher picks for a node, and checks that choice against
// tables of expected names. The spy overrides the paint operations so that each call only appends
// its name to a list; nothing is painted. Two of the tests set a node's type and subtype, pass it
// through the spy's one-call helper and compare the name that comes back. The other two call the
// bookkeeping methods directly, for the drawn flag and the last-drawn rectangles, and read the
// node's fields afterwards. Each test builds its own spy and nodes, so no state passes between
// them.
class SpyView : public CEqViewDraw {
public:
    std::vector<std::string> calls;
// The # operator turns the macro argument into the recorded string, so eq_draw_variable_sqrt
// records "sqrt". The names in the expected table must therefore be spelled exactly like the
// painters' suffixes.
#define QN_SPY(name)                                                                                                   \
    void eq_draw_variable_##name(CEq*) override { calls.push_back(#name); }
    // Expands to one override for each name in the painter list, so the spy follows that list
    // without being edited by hand. The "unknown" marker is also recorded through here, as no
    // handwritten override pushes it.
    QN_SHAPE_PAINTERS(QN_SPY)
#undef QN_SPY
    void eq_draw_english(CEq*) override { calls.push_back("english"); }
    void eq_draw_twobyte(CEq*) override { calls.push_back("twobyte"); }
    void eq_draw_symbol(CEq*) override { calls.push_back("symbol"); }
    void eq_draw_box(CEq*) override { calls.push_back("box"); }
    void eq_draw_accent(CEq*) override { calls.push_back("accent"); }
    void eq_draw_large_symbol(CEq*) override { calls.push_back("large_symbol"); }
    void eq_draw_wide_symbol(CEq*) override { calls.push_back("wide_symbol"); }
    void eq_draw_int(CEq*) override { calls.push_back("int"); }
    void eq_draw_mathstruct(CEq*) override { calls.push_back("mathstruct"); }
    void eq_draw_mathstruct_h(CEq*) override { calls.push_back("mathstruct_h"); }
    void eq_draw_vphantom(CEq*) override { calls.push_back("vphantom"); }
    void eq_draw_hphantom(CEq*) override { calls.push_back("hphantom"); }
    void eq_draw_align(CEq*) override { calls.push_back("align"); }
    void eq_draw_tab(CEq*) override { calls.push_back("tab"); }
    void eq_draw_space(CEq*) override { calls.push_back("space"); }
    // Dispatches one node and reduces the recorded calls to a single string. The list is cleared
    // first, so names from an earlier node can't leak into the result. No call gives "", and more
    // than one gives "several", which matches no expected name, so a node painted twice fails its
    // check.
    std::string one(CEq* n) {
        calls.clear();
        eq_draw_object(n);
        return calls.empty() ? "" : calls.size() == 1 ? calls[0] : "several";
    }
};

// Owns one node for the length of a scope, so a test that leaves early through a failed assertion
// still disposes of it. Use it for a node that stands alone, and don't copy it, because two owners
// would dispose of the same pointer.
struct Node {
    CEq* n = eq_create_node();
    ~Node() { eq_dispose_all(n); }
};

} // namespace

TEST(Dispatch, EveryShapeKindReachesThePainterOfItsRow) {
    // The position in this array is the shape kind, so the order matters: index 0 is "sqrt", and
    // 22, 23 and 59 all expect "line". Several kinds may share a painter, but a missing or extra
    // entry would shift every name after it.
    const char* rows[98] = {"sqrt",
                            "integral",
                            "ointegral",
                            "lparen",
                            "rparen",
                            "lbracket",
                            "rbracket",
                            "lbrace",
                            "rbrace",
                            "langle",
                            "rangle",
                            "lfloor",
                            "rfloor",
                            "lceil",
                            "rceil",
                            "overbrace",
                            "underbrace",
                            "overbracket",
                            "underbracket",
                            "overparen",
                            "underparen",
                            "slash",
                            "line",
                            "line",
                            "vertical_double_line",
                            "horizontal_double_line",
                            "uparrow",
                            "downarrow",
                            "updownarrow",
                            "leftarrow",
                            "rightarrow",
                            "leftrightarrow",
                            "division",
                            "lbbracket",
                            "rbbracket",
                            "rdivision",
                            "backslash",
                            "cross",
                            "frame",
                            "lopenbracket",
                            "ropenbracket",
                            "overtilde",
                            "overhat",
                            "oint_arrowR",
                            "oint_arrowL",
                            "sright_lleft_arrows",
                            "lright_sleft_arrows",
                            "lright_lleft_arrows",
                            "sright_lleft_harpoons",
                            "lright_sleft_harpoons",
                            "lright_lleft_harpoons",
                            "left_harpoon_up",
                            "left_harpoon_down",
                            "right_harpoon_up",
                            "right_harpoon_down",
                            "angle_division",
                            "angle_division",
                            "vertical_triple_line",
                            "horizontal_triple_line",
                            "line",
                            "horizontal_double_line",
                            "horizontal_double_line",
                            "rsqrt",
                            "ulcorner",
                            "urcorner",
                            "llcorner",
                            "lrcorner",
                            "ullcorner",
                            "ulrcorner",
                            "underbbracket",
                            "overbbracket",
                            "underopenbracket",
                            "overopenbracket",
                            "underangle",
                            "overangle",
                            "undertriangle",
                            "overtriangle",
                            "underarc",
                            "overarc",
                            "oval",
                            "rect",
                            "dotted_line",
                            "squaredotted_line",
                            "rup_arrow",
                            "rdown_arrow",
                            "lup_arrow",
                            "ldown_arrow",
                            "lrup_arrow",
                            "lrdown_arrow",
                            "under_bracketline",
                            "over_bracketline",
                            "center_bracketline",
                            "center_bracketline_center",
                            "waveline",
                            "diamondline",
                            "unknown",
                            "unknown",
                            "unknown"};
    SpyView v;
    Node node;
    node.n->m_Type = EQ_VARIABLE;
    // Only the subtype changes from pass to pass; the type stays EQ_VARIABLE, which is what makes
    // the subtype count as a shape kind.
    for (uint32_t k = 0; k < 98; ++k) {
        node.n->m_SubType = k;
        EXPECT_EQ(v.one(node.n), rows[k]) << "shape kind " << k;
    }
    // Kinds beyond the table never index it: they get the visible marker.
    for (uint32_t k : {98u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        // 98 is the first index past the last row, 97. The two largest values test the ends of the
        // range: 0xFFFFFFFF read as a signed 32-bit number is -1, which would slip past a check
        // that only asked for less than 98.
        node.n->m_SubType = k;
        EXPECT_EQ(v.one(node.n), "unknown") << "shape kind " << k;
    }
}

// Covers the choice by node type, and by subtype for characters, where 0, 1 and 2 each have their
// own operation and 3 has none. Multiboxes, row boxes, templates and the unlisted types 0, 21 and
// 999 must record nothing. Some types share an operation: EQ_HFILL is drawn as a space, and the
// ascent and descent variants as a plain mathstruct.
TEST(Dispatch, NodeKindsAndCharacterKinds) {
    struct Case {
        uint32_t type, sub;
        // The name the spy should report, or "" where no operation may be called.
        const char* op;
    } cases[] = {
        {EQ_BOX, 0, "box"},
        {EQ_MULTIBOX, 0, ""},
        {EQ_ROWBOX, 0, ""},
        {EQ_TEMPLATE, 0, ""},
        {EQ_CHAR, 0, "english"},
        {EQ_CHAR, 1, "twobyte"},
        {EQ_CHAR, 2, "symbol"},
        {EQ_CHAR, 3, ""},
        {EQ_ACCENT, 0, "accent"},
        {EQ_LARGE_SYMBOL, 0, "large_symbol"},
        {EQ_WIDE_SYMBOL, 0, "wide_symbol"},
        {EQ_INTEGRAL, 0, "int"},
        {EQ_MATHSTRUCT, 0, "mathstruct"},
        {EQ_MATHSTRUCT_ASCENT, 0, "mathstruct"},
        {EQ_MATHSTRUCT_DESCENT, 0, "mathstruct"},
        {EQ_VPHANTOM, 0, "vphantom"},
        {EQ_HPHANTOM, 0, "hphantom"},
        {EQ_ALIGN, 0, "align"},
        {EQ_TAB, 0, "tab"},
        {EQ_SPACE, 0, "space"},
        {EQ_HFILL, 0, "space"},
        {EQ_MATHSTRUCT_H, 0, "mathstruct_h"},
        {0, 0, ""},
        {21, 0, ""},
        {999, 0, ""},
    };
    SpyView v;
    Node node;
    for (const Case& c : cases) {
        node.n->m_Type = c.type;
        node.n->m_SubType = c.sub;
        EXPECT_EQ(v.one(node.n), c.op) << "kind " << c.type << "/" << c.sub;
    }
    // A null node must come back with no call recorded, so the dispatcher has to test the pointer
    // before it reads the type.
    EXPECT_EQ(v.one(nullptr), "");
}

// The result depends on the node's type and, for an integral, on the subtype of its parent: under
// template 30 the flag is kept, under 31 and 32 it is not.
TEST(Dispatch, DrawnFlagIsKeptOnlyForReusableNodes) {
    SpyView v;
    Node parent, node;
    parent.n->m_Type = EQ_TEMPLATE;
    // The link goes one way only. The node can look up its parent's subtype, but the parent does
    // not list the node as a child.
    node.n->m_Parent = parent.n;
    struct Case {
        uint32_t type, parentTemplate;
        bool kept;
    } cases[] = {
        {EQ_CHAR, 0, true},        {EQ_BOX, 0, true},        {EQ_LARGE_SYMBOL, 0, true}, {EQ_VARIABLE, 0, false},
        {EQ_MATHSTRUCT, 0, false}, {EQ_SPACE, 0, false},     {EQ_TAB, 0, false},         {EQ_MATHSTRUCT_H, 0, false},
        {EQ_INTEGRAL, 30, true},   {EQ_INTEGRAL, 31, false}, {EQ_INTEGRAL, 32, false},
    };
    for (const Case& c : cases) {
        node.n->m_Type = c.type;
        parent.n->m_SubType = c.parentTemplate;
        // Start from the opposite of the expected state, so that a call that does nothing fails
        // every row. An integral under template 30 starts with the flag clear and must end with it
        // set; under 31 it starts set and must end clear.
        node.n->m_Flags = c.kept ? 0 : kEqDrawnFlag;
        v.eq_draw_set_flag(node.n);
        EXPECT_EQ((node.n->m_Flags & kEqDrawnFlag) != 0, c.kept) << "kind " << c.type;
    }
    // Break the link before the two owners go out of scope, so that each node is disposed of as
    // the separate tree it was created as.
    node.n->m_Parent = nullptr;
}

// One call on the character must copy the rectangle and the nudge into the last-drawn fields of
// the character and of both accents attached to it.
TEST(Dispatch, LastDrawnRectanglesOfACharacterAndItsAccents) {
    SpyView v;
    CEq* c = eq_create_node_char(EQCHAR_ENGLISH, 'a');
    // The three rectangles differ, and the nudges are set on different axes (64 across here, -32
    // down on the second accent), so a value taken from the wrong node or the wrong axis shows up.
    c->m_Rect = {10, 20, 30, 40};
    c->m_NudgeX = 64;
    CEq* a1 = eq_make_upper_accent(c, 3);
    CEq* a2 = eq_make_right_accent(c, 4);
    ASSERT_TRUE(a1 && a2);
    a1->m_Rect = {1, 2, 3, 4};
    a2->m_Rect = {5, 6, 7, 8};
    a2->m_NudgeY = -32;
    // Only the character is passed in; the loop below then checks the accents too, which proves
    // that the call walks on to them.
    v.eq_draw_set_frame2(c);
    for (CEq* n : {c, a1, a2}) {
        EXPECT_EQ(n->m_Rect2, n->m_Rect);
        EXPECT_EQ(n->m_DrawOffsetX, n->m_NudgeX);
        EXPECT_EQ(n->m_DrawOffsetY, n->m_NudgeY);
    }
    eq_dispose_all(c);
}

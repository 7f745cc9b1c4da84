// Geometry of small equations with the deterministic metrics: one example per
// family of layout rules, taken from their edge cases, and the mended faults.
#include <gtest/gtest.h>

#include <cmath>

#include "LayoutTestSupport.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "layout/LayoutNode.h"
#include "layout/LayoutTables.h"
#include "model/CEqn.h"
#include "model/FoundationGlue.h"
#include "model/NodeFactory.h"
#include "model/SymbolTable.h"
#include "model/TemplateBuilders.h"

using namespace qnlayout;

namespace {

// Gives each test an equation at 100 %, a layout bound to it and the fake metrics. The member
// order matters: the fake is built before the scope that installs it, and both outlive the
// equation and the layout, since members are destroyed in reverse. The root pointer is borrowed
// from the equation.
class Golden : public ::testing::Test {
protected:
    FakeMetrics fake;
    ScopedMetrics scope{&fake};
    CEqn eqn;
    CEqLayout lay{eqn};
    CEq* root = nullptr;

    void SetUp() override {
        // Both rates are set together, because a view rate that differs from the drawn one makes
        // the incremental layout do everything again.
        eqn.m_ViewRate = eqn.m_DrawnViewRate = 100;
        root = eqn.m_Root;
    }
    void layout() {
        lt::reindex(root);
        lay.eq_calc_all(root);
    }
    // Counts from 0 and gives null when the row has too few children, so child(root, 2) is the
    // third node.
    CEq* child(CEq* n, int i) {
        CEq* c = n->m_Child;
        while (c && i-- > 0) c = c->m_Next;
        return c;
    }
    // Hands the appended node back, so that a test can build and keep it in one line.
    CEq* add(CEq* parent, CEq* n) {
        lt::append(parent, n);
        return n;
    }
};

TEST_F(Golden, EmptyBoxAtFullSize) {
    layout(); // the root is an empty box
    EXPECT_EQ(root->m_Rect, (HRect{0, 0, 4, 12}));
    EXPECT_EQ(root->m_Frame, (HRect{1, 0, 4, 11}));
    EXPECT_EQ(root->m_Baseline, 10);
    eqn.m_ViewRate = eqn.m_DrawnViewRate = 200;
    layout();
    // The width is 9 and not twice 4, so it is rounded anew at this rate instead of scaled from
    // the old pixels: 4.3 would round to 4, and 8.6 to 9.
    EXPECT_EQ(root->m_Rect, (HRect{0, 0, 9, 24}));
}

TEST_F(Golden, SpacesOfEveryKindOfWidth) {
    struct Case {
        short rate;
        char kind;
        bool first;
        long width;
    } cases[] = {
        {100, 0, false, 1},                       // zero-width space still takes one point
        {50, 1, false, 1},                        // one point, at least one pixel
        {400, 1, false, 4},   {100, 31, true, 0}, // a negative space that starts its row
        {100, 31, false, -1}, {300, 31, false, -3},
    };
    for (const Case& c : cases) {
        CEqn e;
        e.m_ViewRate = e.m_DrawnViewRate = c.rate;
        // A letter in front keeps the space from being the first of its row, which changes the
        // result: kind 31 at 100 % is -1 wide after a letter but 0 at the start.
        if (!c.first) lt::append(e.m_Root, lt::ch('a'));
        CEq* sp = eq_make_space(c.kind);
        lt::append(e.m_Root, sp);
        CEqLayout(e).eq_calc_all(e.m_Root);
        EXPECT_EQ(sp->m_Rect.right - sp->m_Rect.left, c.width) << "kind " << int(c.kind) << " rate " << c.rate;
    }
}

// The amount is in hundredths of a point, and at 100 % a point is one pixel. The 2.5 pixels become
// 2, so the fraction is dropped here; nearest() would give 3.
TEST_F(Golden, UserDefinedSpaceTakesItsAmount) {
    add(root, lt::ch('a'));
    CEq* sp = add(root, eq_create_node_space(EQSPACE_USER, 250)); // 2.5 points
    layout();
    EXPECT_EQ(sp->m_Rect.right - sp->m_Rect.left, 2);
}

TEST_F(Golden, ScriptAndSymbolLevelsAndLineRule) {
    // Pairs of a level and the level of its scripts. The steps end at levels that map to
    // themselves: 0 goes to 1, then 2, then 10, and 10 stays 10.
    const EQSIZE script[][2] = {{0, 1}, {1, 2}, {2, 10}, {3, 4}, {8, 9}, {10, 10}, {5, 5}};
    for (auto& p : script) EXPECT_EQ(CEqLayout::eq_size_script(p[0]), p[1]);
    EXPECT_EQ(CEqLayout::eq_size_symbol(EQSIZE(0)), 3u);
    EXPECT_EQ(CEqLayout::eq_size_symbol(EQSIZE(2)), 4u);
    EXPECT_EQ(CEqLayout::eq_size_symbol(EQSIZE(5)), 5u);
    CEq* f = add(root, eq_make_vertical_fraction(23));
    CEq* sf = add(root, eq_make_script_vertical_fraction());
    CEq* inner = eq_make_vertical_fraction(23);
    // Nesting alone changes the rule's level: the same kind of fraction has 7 in the row and 8
    // inside another fraction's slot. A null node is answered like the outer one.
    lt::append(f->m_Array.At(1), inner);
    lt::reindex(root);
    EXPECT_EQ(lay.eq_size_line(f), 7);
    EXPECT_EQ(lay.eq_size_line(sf), 8);
    EXPECT_EQ(lay.eq_size_line(inner), 8);
    EXPECT_EQ(lay.eq_size_line(nullptr), 7);
}

// A level's point size comes from the size table of the equation laid out
// at the time: the table changed in place (a level's own entry, the full
// size its percentage is of) or another equation's table on the same
// thread gives a fresh layout the new sizes at once.
TEST_F(Golden, LevelSizesFollowTheSizeTableInForce) {
    struct Case {
        const char* what;
        int entry;  // the size table entry written (-1: none)
        char unit;  // 1: percent, 2: points
        float value;
        EQSIZE level;
        float pts;
    };
    // The cases build on one another, as the table is not reset between them: 50 % of the 20
    // points set before gives 10, and the same 50 % gives 8 once the full size is 16. Reordering
    // them changes the expected sizes.
    const Case cases[] = {
        {"the factory sizes", -1, 0, 0, 0, 12.0f},
        {"the full size in points", 0, 2, 20.0f, 0, 20.0f},
        {"a script level in percent of the full size", 1, 1, 50.0f, 1, 10.0f},
        {"the full size again, the script level follows", 0, 2, 16.0f, 1, 8.0f},
        {"the script level in points", 1, 2, 9.0f, 1, 9.0f},
    };
    // Its table is never written, so its full size must stay at 12 points through all the cases.
    CEqn other;
    for (const Case& c : cases) {
        if (c.entry >= 0) qn_model::unit_set(eqn.m_EqDefineSizeTbl[c.entry], c.unit, c.value);
        EXPECT_FLOAT_EQ(CEqLayout(eqn).level_pts(c.level), c.pts) << c.what;
        // Another equation on the thread between: each reads its own table.
        EXPECT_FLOAT_EQ(CEqLayout(other).level_pts(0), 12.0f) << c.what;
        EXPECT_FLOAT_EQ(CEqLayout(eqn).level_pts(c.level), c.pts) << c.what << ", after the other equation";
    }
    // A letter laid out after the change takes the new size.
    CEq* a = add(root, lt::ch('a'));
    layout();
    // The 16 points are what the fourth case left as the full size; the last case wrote only the
    // script level.
    EXPECT_FLOAT_EQ(lay.font_size(a), 16.0f);
    qn_model::unit_set(eqn.m_EqDefineSizeTbl[0], 2, 24.0f);
    // No layout runs after the table is written: the letter's font size is worked out from its
    // level when asked for, not read from the last layout.
    EXPECT_FLOAT_EQ(CEqLayout(eqn).font_size(a), 24.0f);
}

TEST_F(Golden, RowStartsAtFirstBearingAndNeverGetsNegativeWidth) {
    CEq* a = add(root, lt::ch('a'));
    layout();
    // The row leaves room for the first letter's left bearing, which the next check proves is not
    // 0 in the fake metrics, so that this comparison means something.
    EXPECT_EQ(a->m_Rect.left, ci_lsb(a));
    EXPECT_GT(ci_lsb(a), 0);
    // This box never joins a tree, so the test has to dispose of it itself at the end.
    CEq* b = lt::box();
    lt::append(b, eq_make_space(35));
    lt::append(b, eq_make_space(35));
    add(root, eq_make_slot_full());
    lt::append(root->m_Child->m_Next->m_Child, lt::ch('x'));
    layout();
    CEqn e;
    lt::append(e.m_Root, lt::ch('x'));
    lt::append(e.m_Root, eq_make_space(35));
    lt::append(e.m_Root, eq_make_space(35));
    lt::append(e.m_Root, eq_make_space(35));
    CEqLayout(e).eq_calc_all(e.m_Root);
    // Whatever the three spaces after the letter take away, the row's right edge may not fall
    // below 0.
    EXPECT_GE(e.m_Root->m_Rect.right, 0);
    eq_dispose_all(b);
}

TEST_F(Golden, BinaryOperatorGetsAQuarterEmBothSides) {
    // Gives the distance from the first node's left edge to the second's, with the layout's own
    // width for space kind 8 at 12 points. Subtracting the distance in "ab" from that in "a+b"
    // cancels the letter's advance and leaves the space put before the plus.
    auto advanceOf = [&](const char* text) {
        CEqn e;
        e.m_ViewRate = e.m_DrawnViewRate = 100;
        lt::appendText(e.m_Root, text);
        CEqLayout l(e);
        l.eq_calc_all(e.m_Root);
        return std::pair<long, double>(e.m_Root->m_Child->m_Next->m_Rect.left - e.m_Root->m_Child->m_Rect.left,
                                       l.space_width(8, 12.0f));
    };
    auto plus = advanceOf("a+b");
    auto plain = advanceOf("ab");
    long quarter = CEqLayout::nearest(plus.second);
    EXPECT_EQ(plus.first - plain.first, quarter);
    // A minus that starts the row is unary: no space before the letter after it.
    CEqn e;
    e.m_ViewRate = e.m_DrawnViewRate = 100;
    lt::appendText(e.m_Root, "-b");
    CEqLayout l(e);
    l.eq_calc_all(e.m_Root);
    CEq* minus = e.m_Root->m_Child;
    // This is the bare advance: the minus's width without its own left bearing, plus the bearing
    // of the letter after it. An automatic space would make the left side larger.
    EXPECT_EQ(l.eq_fix_auto_space(minus), ci_width(minus) - ci_lsb(minus) + ci_lsb(minus->m_Next));
}

TEST_F(Golden, TemplateClassTableHasARowForEveryKind) {
    // Every kind from 0 to 63 must have a left class from 0 to 8; the last kind has class 0 on
    // both sides.
    for (unsigned k = 0; k < 64; ++k) {
        EXPECT_GE(temp_left_class(k), 0);
        EXPECT_LE(temp_left_class(k), 8);
    }
    EXPECT_EQ(temp_left_class(63), 0);
    EXPECT_EQ(temp_right_class(63), 0);
    EXPECT_EQ(eqn_get_part_relation_tbl(300), 0);
    EXPECT_EQ(CEqLayout::eqn_get_part_symbol_tbl(716), 0);
}

TEST_F(Golden, ScriptWeightsAndNoKernBeyondTheTable) {
    EXPECT_FLOAT_EQ(script_weight(false, 'f', 2, true), 1.0f); // italic f, subscript on its right
    EXPECT_FLOAT_EQ(script_weight(true, 'f', 2, true), 0.0f);
    // Only the last argument differs from the line before, yet the weight goes from 0 to 0.75, so
    // the side of the script counts as much as the letter.
    EXPECT_FLOAT_EQ(script_weight(true, 'f', 2, false), 0.75f);
    EXPECT_FLOAT_EQ(script_weight(true, 'L', 0, true), 1.0f);
    EXPECT_FLOAT_EQ(script_weight(false, 'V', 0x83, true), 1.25f);
    EXPECT_FLOAT_EQ(script_weight(false, 'f', 4, true), 0.0f); // underline has no column
    EXPECT_FLOAT_EQ(script_weight(false, 300, 2, true), 0.0f); // codes of 256 and above: no kern
    // The low 16 bits of this code are those of 'f', which weighs 0.75 with the same arguments
    // above. The 0 shows that the code is compared whole and not cut down first.
    EXPECT_FLOAT_EQ(script_weight(true, 0x10000 + 'f', 2, false), 0.0f);
}

TEST_F(Golden, UnknownScriptModesPlaceLikeTheBaselineRule) {
    // Puts a subscript and superscript pair after a letter or an integral sign and lays it out in
    // the given mode. The mode is kept as one byte, so -3 is stored as 253. The returned node
    // belongs to the equation passed in, which must outlive the comparison.
    auto build = [&](CEqn& e, int mode, bool opBase) {
        e.m_ViewRate = e.m_DrawnViewRate = 100;
        CEq* base = opBase ? eq_create_node_integral(0, 1) : lt::ch('x');
        lt::append(e.m_Root, base);
        CEq* t = eq_make_subscript_superscript();
        lt::append(t->m_Array.At(0), lt::ch('1'));
        lt::append(t->m_Array.At(1), lt::ch('2'));
        t->m_TempAlign = static_cast<uint32_t>(mode) & 0xFF;
        lt::append(e.m_Root, t);
        lt::reindex(e.m_Root);
        CEqLayout(e).eq_calc_all(e.m_Root);
        return t;
    };
    for (bool opBase : {false, true}) {
        CEqn ref, odd, automatic;
        // Mode 1 is the reference that the odd modes are compared with.
        CEq* r = build(ref, 1, opBase);
        CEq* o = build(odd, 9, opBase);
        EXPECT_EQ(lt::geometryDiff(r, o), "") << "mode 9";
        // Mode 0 is compared with mode 1 only beside the integral sign; nothing is claimed about
        // it after a plain letter.
        if (opBase) {
            CEq* a = build(automatic, 0, opBase);
            EXPECT_EQ(lt::geometryDiff(r, a), "") << "mode 0 beside an integral sign";
        }
        CEqn again;
        CEq* o2 = build(again, -3, opBase);
        EXPECT_EQ(lt::geometryDiff(r, o2), "") << "negative mode";
    }
}

TEST_F(Golden, FirstLayoutEqualsSecondForNoBaseScriptsAndRootIndexes) {
    CEq* sub = add(root, eq_make_subscript());
    lt::append(sub->m_Array.At(0), lt::ch('i'));
    CEq* rt = add(root, eq_make_root_of());
    lt::appendText(rt->m_Array.At(0), "xyz");
    CEq* frac = eq_make_vertical_fraction(23);
    lt::append(frac->m_Array.At(0), lt::ch('a'));
    lt::append(frac->m_Array.At(1), lt::ch('b'));
    lt::append(rt->m_Array.At(0), frac);
    lt::append(rt->m_Array.At(1), lt::ch('3'));
    layout();
    // The copy gets one full layout of its own, while the root is laid out three times in all. A
    // size read before the current pass has set it would make the two differ.
    CEq* first = lt::cloneTree(root);
    CEqLayout(eqn).eq_calc_all(first);
    lay.eq_calc_all(root);
    lay.eq_calc_all(root);
    EXPECT_EQ(lt::geometryDiff(root, first), "");
    eq_dispose_all(first);
}

TEST_F(Golden, FractionBarSitsOnTheMathAxis) {
    CEq* f = add(root, eq_make_vertical_fraction(23));
    lt::append(f->m_Array.At(0), lt::ch('b'));
    lt::append(f->m_Array.At(1), lt::ch('a'));
    layout();
    // The slots of a fraction are not in reading order: 0 is the denominator, 1 the numerator and
    // 2 the bar.
    CEq* bar = f->m_Array.At(2);
    double axis = lay.minus_axis(lay.font_view_size(f));
    // Coordinates grow downwards, so the baseline lies below the bar's middle by the height of the
    // minus sign's axis, and the sum is rounded once at the end.
    EXPECT_EQ(f->m_Baseline, CEqLayout::nearest((bar->m_Rect.top + bar->m_Rect.bottom) * 0.5 + axis));
    EXPECT_GE(static_cast<long>(bar->m_Code), 1);
    // The numerator's ink stays above the bar, the denominator's below it.
    CEq* num = f->m_Array.At(1);
    CEq* den = f->m_Array.At(0);
    // A frame is measured from its own node's top, so the node's top is added before it is
    // compared with the bar.
    EXPECT_LE(num->m_Rect.top + num->m_Frame.bottom, bar->m_Rect.top);
    EXPECT_GE(den->m_Rect.top + den->m_Frame.top, bar->m_Rect.bottom);
}

TEST_F(Golden, EmptyFenceBodyTakesTheLeastWidth) {
    CEq* t = add(root, eq_make_left_right(3, 4));
    layout();
    CEq* body = t->m_Array.At(0);
    // The cast drops the fraction, so the expected width is the spacing entry cut to whole pixels,
    // not rounded.
    long w = static_cast<long>(lay.sp(83, lay.level_pts(0)));
    EXPECT_EQ(body->m_Rect.right - body->m_Rect.left, w);
    CEq* l = t->m_Array.At(1);
    CEq* r = t->m_Array.At(2);
    EXPECT_LE(l->m_Rect.right, body->m_Rect.left);
    EXPECT_LE(body->m_Rect.right, r->m_Rect.left);
}

TEST_F(Golden, SquareFrameIsAsWideAsHigh) {
    // The text is much wider than high, so the two sides can only agree if the height is stretched
    // to match the width.
    CEq* t = add(root, eq_make_box(7));
    lt::appendText(t->m_Array.At(0), "wide");
    layout();
    CEq* f = t->m_Array.At(1);
    EXPECT_EQ(f->m_Rect.right - f->m_Rect.left, f->m_Rect.bottom - f->m_Rect.top);
}

TEST_F(Golden, MatrixWithOddRowsSitsOnItsMiddleRow) {
    CEq* m = add(root, eq_make_matrix(2, 3, 1, 0));
    for (CEq* col = m->m_Child; col; col = col->m_Next)
        for (CEq* cell = col->m_Child; cell; cell = cell->m_Next) lt::appendText(cell, "x");
    layout();
    // The children of the matrix are its columns, and the cell at index 1 is the middle one of
    // three. Its baseline is measured from the cell's own top, so that top is added to compare it
    // with the matrix's.
    CEq* mid = m->m_Child->m_Array.At(1);
    EXPECT_EQ(m->m_Baseline, mid->m_Rect.top + mid->m_Baseline);
}

TEST_F(Golden, ArrowOfTheFactoryHeadAtFullSize) {
    CEq* t = add(root, eq_make_overarrow(30));
    layout();
    CEq* a = t->m_Array.At(1);
    // c = 12 / (33 x 12): the head is nearest(80 c) = 2 high with its middle at 1.
    EXPECT_EQ(a->m_Rect.bottom - a->m_Rect.top, 2);
    EXPECT_EQ(a->m_Baseline, 1);
    EXPECT_EQ(lay.eq_size_variable_rightarrow(a, 2), 1);
    // The fraction of 3.6 is dropped; rounding to the nearest pixel would give 4.
    EXPECT_EQ(a->m_Rect.right, 3); // the head is 120 c = 3.6 wide
}

TEST_F(Golden, ArrowHeadWithoutDesignSizeDoesNotDivideByZero) {
    // The ratio divides the head's size, so 0 in both glyphs is the worst case. The arrow must
    // still come out at least one pixel each way; the horizontal template is only laid out, with
    // no size checked.
    eqn.m_RightArrowGlyph.m_Ratio = 0;
    eqn.m_LeftArrowGlyph.m_Ratio = 0;
    CEq* t = add(root, eq_make_longarrow_under_over_box(47));
    lt::appendText(t->m_Array.At(0), "ab");
    CEq* u = add(root, eq_make_upper_horizontal(86, 0));
    lt::appendText(u->m_Array.At(0), "cd");
    layout();
    CEq* a = t->m_Array.At(2);
    EXPECT_GE(a->m_Rect.bottom - a->m_Rect.top, 1);
    EXPECT_GE(a->m_Rect.right - a->m_Rect.left, 1);
}

TEST_F(Golden, StretchIndexTakesTheNearestGlyph) {
    // A series of three glyphs 10, 14 and 19 pixels high.
    unsigned row = lay.sym_row("\\lbracket");
    ASSERT_LT(row, static_cast<unsigned>(EQ_SYMBOL_COUNT));
    unsigned g = lay.sym(row).glyph;
    // The larger sizes of the bracket are the glyph codes that follow its first one, so index i of
    // the series is g + i.
    for (auto [i, h] : {std::pair{0u, 10}, {1u, 14}, {2u, 19}}) {
        GlyphMetricsRec r;
        r.width = 6;
        r.right = 5;
        r.yMin = 0;
        r.yMax = h;
        fake.setGlyph(g + i, r);
    }
    CEq* t = add(root, eq_make_left(5));
    layout();
    CEq* d = t->m_Array.At(1);
    struct {
        int H;
        unsigned idx;
    } cases[] = {{11, 0}, {12, 1}, {17, 2}, {40, 2}};
    // Height 11 is nearer to 10 than to 14. Height 12 is exactly between them and takes the taller
    // glyph. Height 17 is 3 from 14 but 2 from 19, and 40 stays at the last index, the 2 passed
    // in. The height is written straight into the node, so no layout may run in between.
    for (auto& c : cases) {
        d->m_Rect.bottom = d->m_Rect.top + c.H;
        EXPECT_EQ(lay.get_vertical_stretch_idx(d, row, 2), c.idx) << "height " << c.H;
    }
}

TEST_F(Golden, ExtenderWithoutHeightNeverAssembles) {
    unsigned top = lay.sym_row("\\parenlefttp"), ex = lay.sym_row("\\parenleftex"), bot = lay.sym_row("\\parenleftbt");
    ASSERT_LT(ex, static_cast<unsigned>(EQ_SYMBOL_COUNT));
    // An extender of no height could be repeated without end and never fill the gap between the
    // two ends, so the assembly has to be refused and the fence drawn as a single glyph. The
    // metrics must be set before the layout reads them.
    GlyphMetricsRec flat;
    flat.width = 5;
    flat.right = 5;
    fake.setGlyph(lay.sym(ex).glyph, flat);
    CEq* t = add(root, eq_make_left(3));
    for (int i = 0; i < 12; ++i) {
        CEq* f = eq_make_vertical_fraction(23);
        lt::append(f->m_Array.At(0), lt::ch('x'));
        lt::append(f->m_Array.At(1), lt::ch('y'));
        lt::append(t->m_Array.At(0), f);
        t = t;
    }
    layout();
    CEq* d = t->m_Array.At(1);
    EXPECT_FALSE(lay.ok_vertical_overlap2(d, top, ex, bot));
    EXPECT_EQ(shape_single_glyph(d), 1u);
}

TEST_F(Golden, FunctionNamesAndTheirStyles) {
    long pos, len;
    EXPECT_TRUE(eq_is_function_str("sinh", pos, len));
    EXPECT_EQ(len, 4);
    // The longest name wins: five letters for cosec, not three for cos, with the x left over.
    EXPECT_TRUE(eq_is_function_str("cosecx", pos, len));
    EXPECT_EQ(len, 5);
    // "Real" begins with the name Re but is refused as a whole, while "lnq" below is accepted for
    // its first two letters. A name found at the start is therefore not always enough.
    EXPECT_FALSE(eq_is_function_str("Real", pos, len));
    EXPECT_TRUE(eq_is_function_str("Re", pos, len));
    EXPECT_TRUE(eq_is_function_str("lnq", pos, len));
    EXPECT_EQ(len, 2);
    EXPECT_FALSE(eq_is_function_str("", pos, len));
    lt::appendText(root, "sinx");
    lay.eq_check_all_math_style(root);
    EXPECT_EQ(child(root, 0)->m_Style, EQSTYLE_FUNCTION);
    EXPECT_EQ(child(root, 2)->m_Style, EQSTYLE_FUNCTION);
    EXPECT_EQ(child(root, 3)->m_Style, EQSTYLE_VARIABLE);
}

TEST_F(Golden, AlignmentAtEqualsBeyondSixteenBits) {
    // At 3200 % a point is 32 pixels, so 150 letters pass 32767 pixels once each is wider than
    // about 6.9 points.
    eqn.m_ViewRate = eqn.m_DrawnViewRate = 3200;
    CEq* t = add(root, eq_create_node_template(51));
    CEq* mb = eq_create_node_align_box(EQALIGN_EQUAL, 0);
    lt::append(t, mb);
    CEq* l1 = lt::box();
    CEq* l2 = lt::box();
    lt::append(mb, l1);
    lt::append(mb, l2);
    std::string longText(150, 'w');
    lt::appendText(l1, (longText + "=1").c_str());
    lt::appendText(l2, "w=2");
    layout();
    // Index 150 is the equals sign, after the letters at 0 to 149.
    CEq* eq1 = child(l1, 150);
    CEq* eq2 = child(l2, 1);
    EXPECT_GT(eq1->m_Rect.left, 32767);
    // Each sign's place is measured within its own line, so the line's left edge is added before
    // the two are compared.
    EXPECT_EQ(l1->m_Rect.left + eq1->m_Rect.left, l2->m_Rect.left + eq2->m_Rect.left);
}

} // namespace

namespace {

TEST_F(Golden, DefaultLevelsOfSlots) {
    struct {
        EQSIZE level, script;
    } cases[] = {{0, 1}, {2, 10}, {10, 10}};
    // A template keeps the level it is given while its script slot takes the next one, as
    // eq_size_script has it: level 2 gives 10, and 10 stays 10.
    for (auto& c : cases) {
        CEq* t = eq_make_subscript();
        lay.set_default(c.level, t);
        EXPECT_EQ(t->m_Size, c.level);
        EXPECT_EQ(t->m_Array.At(0)->m_Size, c.script);
        eq_dispose_all(t);
    }
    // Only the first argument differs. With 0 the sign takes the symbol level of the template, 3
    // for level 0; with 1 it stays at the template's own level.
    CEq* fixed = eq_make_int_box(0, 0, 1);
    CEq* stretchy = eq_make_int_box(1, 0, 1);
    lay.set_default(0, fixed);
    lay.set_default(0, stretchy);
    EXPECT_EQ(fixed->m_Array.At(1)->m_Size, 3u);
    EXPECT_EQ(stretchy->m_Array.At(1)->m_Size, 0u);
    eq_dispose_all(fixed);
    eq_dispose_all(stretchy);
}

TEST_F(Golden, DefaultStylesKeepFixedAlphabetsButNotForDashes) {
    CEq* minus = lt::ch('-');
    minus->m_Style = 35;
    // These flags are set beforehand so that the test can see them cleared. In their place the
    // node must carry the marks for being added and recalculated.
    minus->m_Flags |= EQF_STYLE | EQF_CALCED | EQF_COLOR;
    lay.set_default_style(0, minus);
    EXPECT_EQ(minus->m_Style, EQSTYLE_TEXT);
    EXPECT_EQ(minus->m_Flags & (EQF_STYLE | EQF_CALCED | EQF_COLOR), 0u);
    EXPECT_EQ(minus->m_Flags & (EQF_ADDED | EQF_RECALC), EQF_ADDED | EQF_RECALC);
    CEq* frak = lt::ch('g');
    // The letter has the same style as the minus but keeps it, and must carry the flag for a style
    // of its own although the test never sets it. Its level still follows the argument.
    frak->m_Style = 35;
    lay.set_default_style(1, frak);
    EXPECT_EQ(frak->m_Style, 35u);
    EXPECT_TRUE(frak->m_Flags & EQF_STYLE);
    EXPECT_EQ(frak->m_Size, 1u);
    eq_dispose_all(minus);
    eq_dispose_all(frak);
}

TEST_F(Golden, WordsAndCapitals) {
    lt::appendText(root, "Real+Re");
    lay.eq_check_all_math_style(root);
    // The plus at index 4 ends the word. "Real" before it is no function name, so its Re stays
    // variable, while the Re after it stands alone and becomes a function.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(child(root, i)->m_Style, EQSTYLE_VARIABLE) << i;
    EXPECT_EQ(child(root, 4)->m_Style, 0u);
    EXPECT_EQ(child(root, 5)->m_Style, EQSTYLE_FUNCTION);
    EXPECT_EQ(child(root, 6)->m_Style, EQSTYLE_FUNCTION);
    CEqn e;
    // With this switch on, neither letter of a word that begins with a capital gets the variable
    // style; both keep style 0.
    e.m_noUCVariableForWord = 1;
    lt::appendText(e.m_Root, "Ab");
    CEqLayout(e).eq_check_all_math_style(e.m_Root);
    EXPECT_EQ(e.m_Root->m_Child->m_Style, 0u);
    EXPECT_EQ(e.m_Root->m_Child->m_Next->m_Style, 0u);
}

TEST_F(Golden, IncrementalLayoutWithoutMarksChangesNothingUntilTheRateChanges) {
    lt::appendText(root, "x+y");
    layout();
    HRect before = root->m_Rect;
    lay.eq_calc(root);
    EXPECT_EQ(root->m_Rect, before);
    // Only the wanted rate changes here, and that difference is what makes eq_calc lay out a tree
    // in which nothing is marked.
    eqn.m_ViewRate = 200; // drawn at 100, now at 200: everything is laid out again
    lay.eq_calc(root);
    EXPECT_GT(root->m_Rect.right, before.right);
    EXPECT_EQ(root->m_Flags & (EQF_ADDED | EQF_CALCED | EQF_RECALC), EQF_CALCED);
}

TEST_F(Golden, TypingAfterALetterRestylesTheWord) {
    lt::appendText(root, "si");
    layout();
    CEq* n = lt::ch('n');
    add(root, n);
    // Only the new letter is marked, yet "s" and "i" have to change style with it, so the
    // incremental layout must reach back over the whole word. The fresh copy then shows that it
    // missed nothing else.
    lay.set_recalc_flag(n);
    lay.eq_calc(root);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(child(root, i)->m_Style, EQSTYLE_FUNCTION) << i;
    CEq* copy = lt::cloneTree(root);
    CEqLayout(eqn).eq_calc_all(copy);
    EXPECT_EQ(lt::geometryDiff(root, copy), "");
    eq_dispose_all(copy);
}

} // namespace

// Lengths are rounded to whole pixels as the library rounds (halves away from
// zero), next to the halves too, and clamped to +-2^30 with NaN as 0.
TEST(LayoutRounding, NearestRoundsAsTheLibraryWithinItsBounds) {
    // The largest double below one half: adding 0.5 to it rounds up to exactly 1.0, so a plain
    // add-and-truncate would give 1 where 0 is right.
    const double kHalfBelow = std::nextafter(0.5, 0.0);
    // The last value is the largest double below 2^30. It and 1073741823.5 both round to exactly
    // 2^30, the highest result allowed, so the clamp must not change them.
    const double kValues[] = {0.0,
                              -0.0,
                              0.5,
                              -0.5,
                              kHalfBelow,
                              -kHalfBelow,
                              std::nextafter(0.5, 1.0),
                              1.5,
                              -1.5,
                              2.5,
                              -2.5,
                              2.4999999999999996,
                              -2.4999999999999996,
                              12.75,
                              -12.25,
                              std::nextafter(1e6 + 0.5, 0.0),
                              1e6 + 0.5,
                              -(1e6 + 0.5),
                              1073741823.5,
                              -1073741823.5,
                              1073741823.4999999,
                              4503599627370495.5 / 4194304.0};
    for (double x : kValues) EXPECT_EQ(CEqLayout::nearest(x), std::lround(x)) << x;
    // Steps of an eighth from -500 to 500 are exact in binary, so true halves occur on both sides
    // of zero: i = 4 is 0.5 and i = -4 is -0.5.
    for (int i = -4000; i <= 4000; ++i) {
        const double x = i / 8.0;
        EXPECT_EQ(CEqLayout::nearest(x), std::lround(x)) << x;
    }
    // From here on the expected values are written out, because the library differs: it would
    // round this one to 1073741825, and its result for NaN is unspecified.
    EXPECT_EQ(CEqLayout::nearest(1073741824.5), 1073741824L);
    EXPECT_EQ(CEqLayout::nearest(1e300), 1073741824L);
    EXPECT_EQ(CEqLayout::nearest(-1e300), -1073741824L);
    EXPECT_EQ(CEqLayout::nearest(-1073741824.0), -1073741824L);
    EXPECT_EQ(CEqLayout::nearest(std::nan("")), 0L);
}

// Selections: deleting them, snapshots that undo and redo every attribute
// setter, the getters on mixed selections, nudging and its limits, and the
// alignment setters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/CEqEdit.h"
#include "editor/EditorTree.h"
#include "model/NodeFactory.h"
#include "tests/editor/EditorTestSupport.h"

using qn_editor::ed_child_at;

namespace {

// One plain root line of four characters. A caret index counts from -1, in front of the first
// child, so index 0 stands behind a and index 3 behind d.
const char* kLine = "\\B{\\C(a)\\C(b)\\C(c)\\C(d)}";
// A multi-line root whose children are three line boxes of two characters each, used where a
// selection has to cross lines.
const char* kLines = "\\M(3,0){\\B{\\C(a)\\C(b)}\\B{\\C(c)\\C(d)}\\B{\\C(e)\\C(f)}}";

} // namespace

// Each case starts from a fresh editor, makes its selection, deletes it and compares both the
// remaining content and the caret. The caret ends where the deleted part began: taking b and c out
// of abcd leaves ad with index 0, behind a, while taking a and b leaves cd with index -1.
TEST(BlockDelete, Table) {
    et::EditorFixture fx;
    struct Case {
        const char* name;
        const char* start;
        std::function<void(CEqEdit&)> select;
        const char* result; // the content of the root after the deletion
        const char* caretBox;
        int caretIndex;
    } cases[] = {
        {"whole root", kLine, [](CEqEdit& e) { e.ed_select_all(); }, "\\B[,,,,,,,,,1,]{}", "", -1},
        {"middle range", kLine, [](CEqEdit& e) { et::select(e, e.m_Root, 1, 3); }, "\\B[,,,,,,,,,1,]{\\C(ad)}", "", 0},
        {"backward range", kLine,
         [](CEqEdit& e) {
             // The same range as the case before, with its two end nodes exchanged as if it had
             // been selected from right to left. Deletion must give the same result and the same
             // caret whichever end comes first.
             et::select(e, e.m_Root, 1, 3);
             std::swap(e.m_BlockStartNode, e.m_BlockEndNode);
             e.ed_set_current_index();
         },
         "\\B[,,,,,,,,,1,]{\\C(ad)}", "", 0},
        {"from the start", kLine, [](CEqEdit& e) { et::select(e, e.m_Root, 0, 2); }, "\\B[,,,,,,,,,1,]{\\C(cd)}", "",
         -1},
        {"across three lines", kLines,
         [](CEqEdit& e) {
             // The end nodes mark caret positions, each behind its node. The selection runs from
             // behind a to behind e, so b, the whole middle line and e go, while a and f stay.
             // They join in one line, and the root becomes a plain box again, hence the empty
             // caret path.
             CEq* l0 = e.m_Root->m_Child;
             CEq* l2 = l0->m_Next->m_Next;
             e.m_BlockStartBox = l0;
             e.m_BlockStartNode = l0->m_Child;
             e.m_BlockEndBox = l2;
             e.m_BlockEndNode = l2->m_Child;
             e.m_Blocking = 1;
             e.ed_set_current_index();
         },
         "\\B[,,,,,,,,,1,]{\\C(af)}", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = et::editor(c.start);
        c.select(*e);
        ASSERT_TRUE(e->ed_block_delete());
        e->ed_calc();
        e->ed_after_move();
        EXPECT_FALSE(e->m_Blocking);
        // The content comes back with its section wrapper and carriage returns as line ends, so
        // the table's bare root text is wrapped the same way before comparing.
        EXPECT_EQ(et::content(*e), "\\CONTENT\r{\r" + std::string(c.result) + "\r}\r");
        EXPECT_EQ(et::path(e->m_CurrentBox), c.caretBox);
        EXPECT_EQ(e->m_CurrentIndex, c.caretIndex);
    }
}

// A unit selection is one part of a template, here a fence's delimiter, which cannot be removed by
// itself. The refusal shows in three ways: a false result, one beep and unchanged content.
TEST(BlockDelete, AUnitSelectionIsRefusedWithABeep) {
    et::EditorFixture fx;
    auto e = et::editor();
    et::item(*e, 0, 0);
    CEq* tpl = e->m_Root->m_Child;
    CEq* delimiter = tpl->m_Child->m_Next;
    // Start and end name the same node, and the current node is that node too. This is how the
    // tests here build a unit selection, unlike a range, whose two ends differ.
    e->m_BlockStartBox = e->m_BlockEndBox = e->m_Root;
    e->m_BlockStartNode = e->m_BlockEndNode = delimiter;
    e->m_CurrentNode = delimiter;
    e->m_Blocking = 1;
    std::string before = et::content(*e);
    EXPECT_FALSE(e->ed_block_delete());
    EXPECT_EQ(fx.alerts.beeps, 1);
    EXPECT_EQ(et::content(*e), before);
}

TEST(BlockDelete, AnEmptyBoxOnlyEndsTheSelection) {
    et::EditorFixture fx;
    auto e = et::editor();
    e->ed_select_all();
    // Having nothing to delete counts as success. The call still has to leave selection mode and
    // keep the caret in the root.
    EXPECT_TRUE(e->ed_block_delete());
    EXPECT_FALSE(e->m_Blocking);
    EXPECT_EQ(e->m_CurrentBox, e->m_Root);
}

namespace {

// One way of selecting, with the content it needs and the ED_BLOCK_ kind that a snapshot of it
// must report.
struct Selection {
    const char* name;
    const char* start;
    int kind;
    std::function<void(CEqEdit&)> select;
};

const Selection kSelections[] = {
    {"multi-line", kLines, ED_BLOCK_MULTILINE,
     [](CEqEdit& e) {
         // Both end nodes are null and both boxes are the multi-line root, which stands for all
         // its lines together rather than for a range inside one of them.
         e.m_BlockStartBox = e.m_BlockEndBox = e.m_Root;
         e.m_BlockStartNode = e.m_BlockEndNode = nullptr;
         e.m_Blocking = 1;
     }},
    {"whole box", kLine, ED_BLOCK_BOX, [](CEqEdit& e) { e.ed_select_all(); }},
    {"lines", kLines, ED_BLOCK_LINES,
     [](CEqEdit& e) {
         // The start and end boxes are different lines of the same root, which makes this a
         // selection of lines even though both ends fall inside their line.
         CEq* l0 = e.m_Root->m_Child;
         CEq* l2 = l0->m_Next->m_Next;
         e.m_BlockStartBox = l0;
         e.m_BlockStartNode = l0->m_Child;
         e.m_BlockEndBox = l2;
         e.m_BlockEndNode = l2->m_Child;
         e.m_Blocking = 1;
     }},
    {"range", kLine, ED_BLOCK_RANGE, [](CEqEdit& e) { et::select(e, e.m_Root, 1, 3); }},
    {"unit", "", ED_BLOCK_UNIT,
     [](CEqEdit& e) {
         et::item(e, 0, 0);
         // The fence's first child is its slot and the next one is a delimiter, the node selected
         // here.
         CEq* delimiter = e.m_Root->m_Child->m_Child->m_Next;
         e.m_BlockStartBox = e.m_BlockEndBox = e.m_Root;
         e.m_BlockStartNode = e.m_BlockEndNode = delimiter;
         e.m_CurrentNode = delimiter;
         e.m_Blocking = 1;
     }},
};

// One attribute change, run on whatever is selected at the time.
struct Setter {
    const char* name;
    std::function<void(CEqEdit&)> apply;
};

const Setter kSetters[] = {
    {"size", [](CEqEdit& e) { e.ed_block_set_size(2); }},
    {"style", [](CEqEdit& e) { e.ed_block_set_style(EQSTYLE_TEXT); }},
    {"font name",
     [](CEqEdit& e) {
         HString n("Courier");
         e.ed_block_set_style_font_name(n);
     }},
    {"font size", [](CEqEdit& e) { e.ed_block_set_style_font_size(20, false); }},
    {"face", [](CEqEdit& e) { e.ed_block_set_style_font_face(1, 1); }},
    {"colour", [](CEqEdit& e) { e.ed_block_set_color(3); }},
    {"default style", [](CEqEdit& e) { e.ed_block_set_default_style(); }},
    {"alignment", [](CEqEdit& e) { e.ed_set_block_align(3, EQALIGN_RIGHT, 1); }},
};

} // namespace

// Every setter runs on every selection kind, 5 by 8 combinations, each in a new editor so that no
// change carries over to the next pair. Where a setter has no effect on a kind, before and after
// are equal and the checks still hold.
TEST(Snapshots, ExchangeUndoesAndRedoesEverySetterOnEveryKind) {
    et::EditorFixture fx;
    for (const Selection& sel : kSelections) {
        for (const Setter& set : kSetters) {
            SCOPED_TRACE(std::string(sel.name) + " / " + set.name);
            auto e = et::editor(sel.start);
            sel.select(*e);
            e->ed_set_current_index();
            std::string before = et::content(*e);
            ed_block_copy_t snap;
            // The snapshot has to be taken before the setter runs, since it is the only holder of
            // the old attributes.
            ASSERT_TRUE(e->ed_block_copy(&snap));
            EXPECT_EQ(snap.kind, sel.kind);
            set.apply(*e);
            e->ed_calc();
            std::string after = et::content(*e);
            // An exchange swaps the stored attributes with those in the equation. After this first
            // call the snapshot therefore holds the changed state, and the second call on the same
            // snapshot brings that state back.
            ASSERT_TRUE(e->ed_block_exchange(&snap));
            e->ed_calc();
            EXPECT_EQ(et::content(*e), before);
            ASSERT_TRUE(e->ed_block_exchange(&snap));
            e->ed_calc();
            EXPECT_EQ(et::content(*e), after);
            // The snapshot is released here, once both exchanges have used it.
            CEqEdit::ed_dispose_block_copy(&snap);
        }
    }
}

TEST(StyleGetters, MixedSelections) {
    et::EditorFixture fx;
    auto e = et::editor("\\B{\\C(x)\\C(+)\\C(1)}");
    et::select(*e, e->m_Root, 0, 3);
    // The starting value 99 differs from the expected 0, so the check proves that the getter wrote
    // its result.
    EQSIZE size = 99;
    EXPECT_TRUE(e->ed_block_get_size(size));
    EXPECT_EQ(size, 0u);
    e->ed_block_set_size(2);
    for (CEq* n = e->m_Root->m_Child; n; n = n->m_Next) {
        EXPECT_EQ(n->m_Size, 2u);
        EXPECT_TRUE(n->m_Flags & EQF_SIZE);
        // Choosing a size step replaces a size in points: EQF_SIZE is set and EQF_POINT must be
        // off on every node of the selection.
        EXPECT_FALSE(n->m_Flags & EQF_POINT);
    }
    // Font sizes 12 and 14: not common, the first one is given.
    CEq* x = e->m_Root->m_Child;
    CEq* plus = x->m_Next;
    x->m_CharInfo.size = 12;
    x->m_Flags |= EQF_POINT;
    plus->m_CharInfo.size = 14;
    plus->m_Flags |= EQF_POINT;
    et::select(*e, e->m_Root, 0, 2);
    float fs = 0;
    // False means that the sizes differ, yet the output is still filled in from the first node, 12
    // rather than 14.
    EXPECT_FALSE(e->ed_block_get_style_font_size(fs));
    EXPECT_EQ(fs, 12.0f);
    // Adding -100 to 12 points keeps 12, now explicit.
    et::select(*e, e->m_Root, 0, 1);
    e->ed_block_set_style_font_size(-100, true);
    EXPECT_EQ(x->m_CharInfo.size, 12.0f);
    EXPECT_TRUE(x->m_Flags & EQF_POINT);
}

// A fraction beside a character prevents a common font name but not a common size, so the two
// getters must answer differently on the same selection.
TEST(StyleGetters, AFractionInTheSelectionHasNoCommonFontName) {
    et::EditorFixture fx;
    auto e = et::editor("\\B{\\C(x)}");
    et::caret(*e, e->m_Root, 0);
    et::item(*e, 1, 0);
    et::relayout(*e);
    et::select(*e, e->m_Root, 0, 2);
    HString name;
    EXPECT_FALSE(e->ed_block_get_style_font_name(name));
    EQSIZE size = 7;
    EXPECT_TRUE(e->ed_block_get_size(size));
}

// The flags tell which of a, B and 1 take the style: calligraphic only the capital, blackboard
// both letters, and neither of them the digit.
TEST(StyleSetters, CalligraphicAndBlackboardTakeOnlyTheirLetters) {
    et::EditorFixture fx;
    struct Case {
        EQSTYLE style;
        bool a, B, one;
    } cases[] = {{EQSTYLE_CALLIGRAPHIC, false, true, false}, {EQSTYLE_BLACKBOARD, true, true, false}};
    for (const Case& c : cases) {
        auto e = et::editor("\\B{\\C(a)\\C(B)\\C(1)}");
        et::select(*e, e->m_Root, 0, 3);
        CEq* a = e->m_Root->m_Child;
        CEq* B = a->m_Next;
        CEq* one = B->m_Next;
        // The styles are kept from before the call, because a character that refuses the new style
        // must keep its own rather than fall back to another.
        EQSTYLE sa = a->m_Style, s1 = one->m_Style;
        e->ed_block_set_style(c.style);
        EXPECT_EQ(a->m_Style == c.style, c.a);
        EXPECT_EQ(B->m_Style == c.style, c.B);
        EXPECT_EQ(one->m_Style == c.style, c.one);
        if (!c.a) {
            EXPECT_EQ(a->m_Style, sa);
        }
        EXPECT_EQ(one->m_Style, s1);
    }
}

TEST(StyleSetters, ColourSkipsSpacesAndColoursTheFirstLineOfTwo) {
    et::EditorFixture fx;
    auto e = et::editor("\\B{\\C(a)}");
    et::caret(*e, e->m_Root, 0);
    et::item(*e, 15, 0);
    et::relayout(*e);
    et::select(*e, e->m_Root, 0, 2);
    CEq* space = e->m_Root->m_Child->m_Next;
    // The colour before the call is kept, since the space must come through unchanged while its
    // neighbour a turns to 5.
    uint32_t before = space->m_Color;
    e->ed_block_set_color(5);
    EXPECT_EQ(e->m_Root->m_Child->m_Color, 5u);
    EXPECT_EQ(space->m_Color, before);

    auto m = et::editor(kLines);
    CEq* l0 = m->m_Root->m_Child;
    CEq* l1 = l0->m_Next;
    // The selection runs from behind a on the first line to behind c on the second. The colour is
    // then read from the line boxes themselves, and only the first one has it.
    m->m_BlockStartBox = l0;
    m->m_BlockStartNode = l0->m_Child;
    m->m_BlockEndBox = l1;
    m->m_BlockEndNode = l1->m_Child;
    m->m_Blocking = 1;
    m->ed_set_current_index();
    m->ed_block_set_color(4);
    EXPECT_EQ(l0->m_Color, 4u);
    EXPECT_NE(l1->m_Color, 4u);
}

TEST(StyleSetters, InsertingANodeWithASelectionIsABrokenInvariant) {
    et::EditorFixture fx;
    auto e = et::editor(kLine);
    e->ed_select_all();
    CEq* n = eq_create_node_char(EQCHAR_ENGLISH, 'q');
    std::string before = et::content(*e);
    // The insertion throws a uint32_t instead of replacing the selection, and the content must be
    // untouched afterwards. The node was not taken over, so the test disposes of it.
    EXPECT_THROW(e->ed_insert_eq(n), uint32_t);
    EXPECT_EQ(et::content(*e), before);
    eq_dispose_all(n);
}

TEST(Nudge, StepsAndLimits) {
    et::EditorFixture fx;
    // The step shrinks as the view grows: 3200 divided by the rate, rounded to the nearest whole
    // number. At 300 that is 10.67, giving 11.
    struct Rate {
        short rate;
        int step;
    } rates[] = {{100, 32}, {200, 16}, {300, 11}, {400, 8}};
    for (const Rate& r : rates) {
        auto e = et::editor(kLine);
        e->eq_set_view_rate(r.rate);
        et::select(*e, e->m_Root, 0, 1);
        e->ed_nudge_right();
        EXPECT_EQ(e->m_Root->m_Child->m_NudgeX, r.step) << r.rate;
        EXPECT_TRUE(e->m_NudgeList.Contains(e->m_Root->m_Child));
    }
    auto e = et::editor(kLine);
    CEq* a = e->m_Root->m_Child;
    e->ed_nudge_move(a, 300, 0);
    // 300 + 32 = 332 lies beyond the limit, so the whole step is refused with a beep and the
    // offset stays at 300 instead of moving up to the edge.
    e->ed_nudge_offset_move(a, 32, 0);
    EXPECT_EQ(a->m_NudgeX, 300);
    EXPECT_EQ(fx.alerts.beeps, 1);
    // An absolute move is clamped instead: -400 becomes -320 with a second beep, and the vertical
    // 10, being within range, is kept.
    e->ed_nudge_move(a, -400, 10);
    EXPECT_EQ(a->m_NudgeX, -320);
    EXPECT_EQ(a->m_NudgeY, 10);
    EXPECT_EQ(fx.alerts.beeps, 2);
    EXPECT_TRUE(e->m_NudgeList.Contains(a));
    // The nudge list holds the nodes whose offset is not zero. Going back to zero takes the node
    // out, whether by an absolute move or by the steps 32 and -32 that cancel out.
    e->ed_nudge_move(a, 0, 0);
    EXPECT_FALSE(e->m_NudgeList.Contains(a));
    e->ed_nudge_offset_move(a, 32, 0);
    e->ed_nudge_offset_move(a, -32, 0);
    EXPECT_FALSE(e->m_NudgeList.Contains(a));
}

TEST(Nudge, CommonOffsetOfASelection) {
    et::EditorFixture fx;
    auto e = et::editor(kLine);
    CEq* a = e->m_Root->m_Child;
    CEq* b = a->m_Next;
    e->ed_nudge_move(a, 32, 0);
    et::select(*e, e->m_Root, 0, 2);
    HPoint p{0, 0};
    // a stands at 32 and b still at 0, so there is no common offset until b is moved by the same
    // amount.
    EXPECT_FALSE(e->ed_get_block_nudge_offset(p));
    e->ed_nudge_move(b, 32, 0);
    EXPECT_TRUE(e->ed_get_block_nudge_offset(p));
    EXPECT_EQ(p.h, 32);
}

TEST(Alignment, LinesMatricesAndTemplateWords) {
    et::EditorFixture fx;
    // No enclosing multi-line box or matrix: nothing to align.
    auto plain = et::editor(kLine);
    EXPECT_FALSE(plain->ed_set_normal_align(1, EQALIGN_LEFT, 0));
    EXPECT_FALSE(plain->ed_set_block_align(0, EQALIGN_LEFT, 0));
    // The caret in a matrix cell: the matrix and its columns take the alignment.
    auto m = et::editor();
    et::item(*m, 13, 2);
    ASSERT_TRUE(m->ed_set_normal_align(1, EQALIGN_RIGHT, 0));
    CEq* matrix = m->m_Root->m_Child;
    EXPECT_EQ(matrix->GetMatrixInfo()->m_AlignH, EQALIGN_RIGHT);
    // The children of a matrix are its columns, and each keeps its own copy of the alignment
    // beside the one in the matrix information.
    for (CEq* col = matrix->m_Child; col; col = col->m_Next) EXPECT_EQ(col->m_AlignH, EQALIGN_RIGHT);
    EQALIGN_H h = 0;
    EXPECT_TRUE(m->ed_get_normal_align_h(h));
    EXPECT_EQ(h, EQALIGN_RIGHT);
    // A fraction inside a fence: the fence word and the fraction's word.
    auto f = et::editor();
    et::item(*f, 0, 0);
    // The caret is in the fence's slot after the first insertion, so the fraction lands inside the
    // fence and both templates enclose the caret. Each setter has to find its own kind among them.
    et::item(*f, 1, 0);
    EQALIGN_FENCE old = 99;
    ASSERT_TRUE(f->ed_set_fence_align(4, old));
    EXPECT_EQ(f->m_Root->m_Child->m_TempAlign, 4u);
    EQALIGN_TEMPLATE oldT = 99;
    ASSERT_TRUE(f->ed_set_template_align(2, oldT));
    EXPECT_EQ(f->m_Root->m_Child->m_Child->m_Child->m_TempAlign, 2u);
    EQALIGN_LARGEOP oldL = 0;
    // No large operator encloses the caret, so this setter finds nothing to change and returns
    // false.
    EXPECT_FALSE(f->ed_set_largeOp_align(1, oldL));
}

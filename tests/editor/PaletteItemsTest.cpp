// Every palette item in three places: an empty equation, after "x", and
// with "x" selected.  Each item builds what its palette promises, and the
// equation it leaves reads back from its own QNF text unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/CEqEdit.h"
#include "editor/EditorPalettes.h"
#include "editor/EditorServices.h"
#include "model/NodeFactory.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

// The three marks are negative so that they can't collide with a template kind, which starts at 0.
// EveryItemInThreeContexts compares the kind only for values from 0 up, expects a result of 0 for
// D, and puts N and A through just the checks common to all items.
constexpr int N = -1; // no template: a single node, a letter or nothing
constexpr int D = -2; // a dialog (cancelled by the default dialog service)
constexpr int A = -3; // an accent rule (depends on the node before the caret)

// The template kind each item of the template palettes builds.
std::vector<int> expected_kinds(int p) {
    // The position in each list is the item number, so inserting or moving a palette item means
    // moving its entry here too. An item beyond the end of its list gets no kind check, and the
    // empty default list skips the whole palette.
    switch (p) {
    case 0: return {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 5, 5, 5, D};
    case 1: return {6, 7, 8, 9, 10, 6, 6, 6, N, N};
    case 2: return {17, 16, 15, 20, 19, 18, 17, 17, 17};
    case 3: return std::vector<int>(24, A);
    case 4: return {A, A, A, A, A, A, A, 56, 56, 56, 56, 56, 56, 56};
    case 5: return {11, 12, 12, 12, 61, 62, 13, 14, 54, 55, 60, 60};
    case 6: {
        std::vector<int> v;
        // The five kinds repeat in the same order through eight rounds: item 7 gives 7 % 5 = 2, so
        // kind 31.
        for (int i = 0; i < 40; ++i) v.push_back(std::vector<int>{30, 33, 31, 34, 32}[i % 5]);
        return v;
    }
    case 7: return {35, 38, 39, 36, 37, N};
    case 8: {
        std::vector<int> v;
        for (int i = 0; i < 40; ++i) v.push_back(std::vector<int>{35, 38, 39, 36, 37}[i % 5]);
        // Items 40 to 44 follow the forty templates and ask a dialog instead.
        for (int i = 0; i < 5; ++i) v.push_back(D);
        return v;
    }
    case 9: return {23, 22, 21, 58, 26, 25, 24, 59, 29, 28, 27, 52};
    case 10:
        return {46, 45, 46, 45, 46, 45, 3,  4,  46, 45, 3,  4,  46, 45,
                3,  4,  46, 46, 53, 53, 45, 45, 45, 45, 45, 45, 45, D};
    case 11: return {44, 44, 44, 44, 44, 43, 43, 43, 43, 43, 63, 63, 63, 63, 63};
    case 12: {
        std::vector<int> v;
        // Three groups of nine, each holding three items of every kind: item 13 is in the second
        // group at offset 4, and 4 / 3 = 1 picks kind 41.
        for (int g = 0; g < 3; ++g)
            for (int k : {42, 41, 40})
                for (int s = 0; s < 3; ++s) v.push_back(k);
        return v;
    }
    case 13: return {47, 47, 47, 47, 47, 47, 47, 47, 47, D, D, D, 47, 47, 47};
    case 14: return {57, 57, 57, 57, 57, 57, 57, 57, 57, D};
    case 15: return std::vector<int>(42, N);
    case 16: return std::vector<int>(6, N);
    case 17: return {N, N};
    default: return {};
    }
}

// selectX counts only together with withX: it selects the x where the caret would otherwise be put
// after it.
struct Context {
    const char* name;
    bool withX;
    bool selectX;
};

const Context kContexts[] = {{"empty", false, false}, {"after x", true, false}, {"x selected", true, true}};

} // namespace

TEST(PaletteItems, ThereAre989ItemsWithTheirHandlerNames) {
    int total = 0;
    for (int p = 0; p < qn_editor::kPaletteCount; ++p) total += CEqEdit::ed_palette_item_count(p);
    // The exact total makes an item added or dropped in any palette fail here, even one whose name
    // isn't checked below.
    EXPECT_EQ(total, 989);
    EXPECT_STREQ(CEqEdit::ed_palette_item_name(0, 0), "Do_Fence_1");
    EXPECT_STREQ(CEqEdit::ed_palette_item_name(5, 2), "Do_Sqrt_9");
    EXPECT_STREQ(CEqEdit::ed_palette_item_name(23, 40), "Do_Doteqdot_21");
    EXPECT_STREQ(CEqEdit::ed_palette_item_name(25, 24), "Do_Div_13");
    EXPECT_STREQ(CEqEdit::ed_palette_item_name(28, 16), "Do_Div_13");
    EXPECT_STREQ(CEqEdit::ed_palette_item_name(28, 8), "Do_Div_41");
    EXPECT_STREQ(CEqEdit::ed_palette_item_name(31, 4), "Do_Etc_9");
    EXPECT_STREQ(CEqEdit::ed_palette_item_name(19, 31), "Do_greek_32");
    // Both arguments are one past the end: the palettes stop at 35, and palette 0 has items 0 to
    // 23. The lookup must answer null there, not a neighbour's name.
    EXPECT_EQ(CEqEdit::ed_palette_item_name(36, 0), nullptr);
    EXPECT_EQ(CEqEdit::ed_palette_item_name(0, 24), nullptr);
}

TEST(PaletteItems, NumbersOutsideThePalettesDoNothing) {
    et::EditorFixture fx;
    auto e = et::editor();
    std::string before = et::content(*e);
    // Each bound is crossed by one on both sides, and 32767 is the largest value the short
    // parameter holds.
    for (auto [p, i] : std::vector<std::pair<int, int>>{{-1, 0}, {36, 0}, {0, -1}, {0, 24}, {35, 28}, {32767, 5}}) {
        do_info_t info;
        EXPECT_EQ(CEqEdit::Do(e.get(), short(p), short(i), &info), 0) << p << "/" << i;
    }
    EXPECT_EQ(et::content(*e), before);
}

TEST(PaletteItems, EveryItemInThreeContexts) {
    et::EditorFixture fx;
    for (int p = 0; p < qn_editor::kPaletteCount; ++p) {
        std::vector<int> kinds = expected_kinds(p);
        for (int i = 0; i < CEqEdit::ed_palette_item_count(p); ++i) {
            for (const Context& c : kContexts) {
                SCOPED_TRACE(std::string(CEqEdit::ed_palette_item_name(p, i)) + " " + c.name);
                // The count is taken before the inner block, which owns both editors, so that they
                // are gone when it is compared again after the block. A node the item built and
                // nobody freed then shows as a difference.
                long live = eq_live_node_count();
                {
                    auto e = et::editor(c.withX ? "\\B{\\C(x)}" : "");
                    if (c.withX && c.selectX) et::select(*e, e->m_Root, 0, 1);
                    if (c.withX && !c.selectX) et::caret(*e, e->m_Root, 0);
                    do_info_t info;
                    // Only the low byte of the result tells whether something was done; a value
                    // such as 0x100 counts as nothing.
                    int r = CEqEdit::Do(e.get(), short(p), short(i), &info) & 0xFF;
                    // Do leaves the layout and the caret index to its caller, so both are brought
                    // up to date before the caret and the content are checked.
                    if (r) {
                        e->ed_calc();
                        e->ed_set_current_index();
                    }
                    if (p < CEqEdit::kTemplatePalettes && size_t(i) < kinds.size()) {
                        int want = kinds[size_t(i)];
                        if (want >= 0) {
                            ASSERT_EQ(r, 1);
                            ASSERT_EQ(info.kind, DO_INFO_TEMPLATE);
                            ASSERT_NE(info.node[0], nullptr);
                            EXPECT_EQ(info.node[0]->m_Type, EQ_TEMPLATE);
                            EXPECT_EQ(int(info.node[0]->m_SubType), want);
                        } else if (want == D) {
                            // The default service cancels the dialog, so the item must report that
                            // it did nothing.
                            EXPECT_EQ(r, 0);
                        }
                    }
                    if (r && info.kind == DO_INFO_NODE) {
                        ASSERT_NE(info.node[0], nullptr);
                    }
                    // The release comes after the last check that reads info.node and before the
                    // block ends.
                    et::release(info);
                    // The caret stands in a box of the live tree.
                    if (!e->m_Blocking) {
                        ASSERT_NE(e->m_CurrentBox, nullptr);
                        EXPECT_TRUE(e->m_CurrentBox == e->m_Root || e->m_CurrentBox->m_Parent);
                    }
                    // The result reads back from its own QNF text unchanged (an empty
                    // equation reads back as an empty line of a multi-line box).
                    std::string saved = et::content(*e);
                    // A root without children is skipped, since its text would not read back as
                    // the same equation.
                    if (e->m_Root->m_Child) {
                        auto again = et::editor(saved);
                        EXPECT_EQ(et::content(*again), saved);
                    }
                }
                EXPECT_EQ(eq_live_node_count(), live);
            }
        }
    }
}

TEST(PaletteItems, SymbolItemsInsertTheirRowsWithTheirStyles) {
    et::EditorFixture fx;
    struct Case {
        int p, i;
        EQSTYLE style;
    } cases[] = {{19, 0, EQSTYLE_LGREEK},   {18, 0, EQSTYLE_UGREEK},   {28, 0, EQSTYLE_OPERATOR},
                 {28, 1, EQSTYLE_OPERATOR}, {28, 2, EQSTYLE_OPERATOR}, {20, 0, EQSTYLE_MATH}};
    // A fresh equation for each case keeps one insertion from affecting the style of the next.
    for (const Case& c : cases) {
        auto e = et::editor();
        do_info_t info;
        ASSERT_EQ(CEqEdit::Do(e.get(), short(c.p), short(c.i), &info), 1);
        ASSERT_EQ(info.kind, DO_INFO_NODE);
        EXPECT_EQ(info.node[0]->m_Style, c.style) << c.p << "/" << c.i;
    }
    // Triangle item 24 and Div item 16 are one handler inserting one symbol.
    auto a = et::editor();
    auto b = et::editor();
    do_info_t ia, ib;
    ASSERT_EQ(CEqEdit::Do(a.get(), 25, 24, &ia), 1);
    ASSERT_EQ(CEqEdit::Do(b.get(), 28, 16, &ib), 1);
    // Comparing the two codes with each other keeps the test independent of the symbol's actual
    // number.
    EXPECT_EQ(ia.node[0]->m_Code, ib.node[0]->m_Code);
}

TEST(PaletteItems, EmptyItemsChangeNothingSilently) {
    et::EditorFixture fx;
    // These numbers lie inside their palettes, unlike those of NumbersOutsideThePalettesDoNothing:
    // palette 35 ends at item 27, and 28 is already outside. The equation starts with an x so that
    // a lost or replaced node would show too.
    for (auto [p, i] : std::vector<std::pair<int, int>>{{1, 8}, {1, 9}, {18, 25}, {19, 31}, {33, 26}, {35, 27}}) {
        auto e = et::editor("\\B{\\C(x)}");
        std::string before = et::content(*e);
        do_info_t info;
        EXPECT_EQ(CEqEdit::Do(e.get(), short(p), short(i), &info), 0);
        EXPECT_EQ(et::content(*e), before);
    }
}

#if __has_include("editor/EqEditEntries.cpp")
#include "actions/CActionMgr.h"

// Through the palette commands: undo brings back the equation exactly as it
// was, redo the result exactly.
TEST(PaletteItems, EveryItemUndoesAndRedoesExactly) {
    et::EditorFixture fx;
    for (int p = 0; p < qn_editor::kPaletteCount; ++p) {
        for (int i = 0; i < CEqEdit::ed_palette_item_count(p); ++i) {
            for (const Context& c : kContexts) {
                SCOPED_TRACE(std::string(CEqEdit::ed_palette_item_name(p, i)) + " " + c.name);
                auto e = et::editor(c.withX ? "\\B{\\C(x)}" : "");
                if (c.withX && c.selectX) et::select(*e, e->m_Root, 0, 1);
                if (c.withX && !c.selectX) et::caret(*e, e->m_Root, 0);
                // The text is taken once the caret or selection is set, just before the command,
                // so it is the state undo must return to.
                std::string before = et::content(*e);
                bool done =
                    p < CEqEdit::kTemplatePalettes ? e->ETemplate(short(p), short(i)) : e->ESymbol(short(p), short(i));
                // A cancelled dialog or an empty item has done nothing, so there is no action of
                // its own to undo.
                if (!done) continue;
                std::string after = et::content(*e);
                // A single Undo must bring back everything: an item that recorded its work as two
                // actions would fail here.
                ASSERT_TRUE(e->m_ActionMgr->Undo());
                EXPECT_EQ(et::content(*e), before);
                // Redo must repeat the recorded result without asking the palette again, so it is
                // compared with the text saved before the undo.
                ASSERT_TRUE(e->m_ActionMgr->Redo());
                EXPECT_EQ(et::content(*e), after);
            }
        }
    }
}
#endif

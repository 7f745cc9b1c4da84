// Key sequences on small equations, each step checked by the caret's box
// (as a path of child positions from the root) and its index in that box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/CEqEdit.h"
#include "foundation/Keys.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

// These are the macOS virtual key codes of the keys.
constexpr unsigned kLeft = 123, kRight = 124, kDown = 125, kUp = 126, kTab = 48, kHome = 115, kEnd = 119;
constexpr int kAny = -2; // the index is not checked

// A key of 0 presses nothing and only checks where the caret stands, which is how the sequences
// verify their starting position. The box is a path: 1/0 is child 0 of the root's child 1, and an
// empty path is the root.
struct Step {
    unsigned key;
    uint16_t mods;
    const char* box;
    int index;
};

// The equation is given as a function, so that each run builds its own editor. The steps then
// share that editor, each starting where the one before left the caret.
struct Sequence {
    const char* name;
    std::function<std::unique_ptr<CEqEdit>()> build;
    std::vector<Step> steps;
};

// "x" followed by a fraction with "a" below and "b" above, the caret after b.
std::unique_ptr<CEqEdit> fraction() {
    auto e = et::editor("\\B{\\C(x)}");
    // Index 0 is behind x, so the fraction becomes child 1 of the root. Its lower slot is then 1/0
    // and its upper slot 1/1.
    et::caret(*e, e->m_Root, 0);
    et::item(*e, 1, 0);
    et::type(*e, "a");
    et::key(*e, kUp);
    et::type(*e, "b");
    return e;
}

std::unique_ptr<CEqEdit> matrix() {
    auto e = et::editor();
    // This gives two columns of two cells. A path reads matrix, column, cell, so 0/1/0 is the top
    // cell of the second column.
    et::item(*e, 13, 2);
    return e;
}

std::unique_ptr<CEqEdit> script() {
    auto e = et::editor("\\B{\\C(x)}");
    et::caret(*e, e->m_Root, 0);
    et::item(*e, 2, 0);
    return e;
}

std::unique_ptr<CEqEdit> three_lines() { return et::editor("\\M(3,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}"); }

std::unique_ptr<CEqEdit> fence() {
    auto e = et::editor();
    et::item(*e, 0, 0);
    return e;
}

std::unique_ptr<CEqEdit> nested() {
    auto e = et::editor();
    et::item(*e, 2, 0);
    // The fraction goes into the script's slot, where the caret was left, which gives the
    // four-level path 0/0/0/0 for its lower slot.
    et::item(*e, 1, 0);
    return e;
}

// Arrows and Tab follow different orders. In the fraction, Left from the start of the upper slot
// leaves the template, while Right from in front of it enters the lower slot. In the matrix, Right
// crosses to the next column, but Tab goes down the first column before the second. Tab at the end
// of the root wraps to its start.
const Sequence kSequences[] = {
    {"fraction",
     fraction,
     {{0, 0, "1/1", 0},
      {kLeft, 0, "1/1", -1},
      {kLeft, 0, "", 0},
      {kRight, 0, "1/0", -1},
      {kRight, 0, "1/0", 0},
      {kRight, 0, "", 1},
      {kLeft, 0, "1/0", 0},
      {kUp, 0, "1/1", kAny},
      {kDown, 0, "1/0", kAny},
      {kEnd, 0, "1/0", 0},
      {kTab, 0, "1/1", -1},
      {kTab, 0, "1/1", 0},
      {kTab, 0, "", 1},
      {kTab, 0, "", -1},
      {kTab, 0, "1/0", -1},
      {kTab, kShiftKeyBit, "", 0},
      {kHome, 0, "", -1}}},
    {"2x2 matrix",
     matrix,
     {{0, 0, "0/0/0", -1},
      {kRight, 0, "0/1/0", -1},
      {kLeft, 0, "0/0/0", -1},
      {kDown, 0, "0/0/1", -1},
      {kUp, 0, "0/0/0", -1},
      {kTab, 0, "0/0/1", -1},
      {kTab, 0, "0/1/0", -1},
      {kTab, 0, "0/1/1", -1},
      {kTab, 0, "", 0}}},
    {"superscript",
     script,
     {{0, 0, "1/0", -1}, {kRight, 0, "", 1}, {kLeft, 0, "1/0", -1}, {kLeft, 0, "", 0}, {kLeft, 0, "", -1}}},
    {"three lines",
     three_lines,
     {{0, 0, "0", -1},
      {kRight, 0, "0", 0},
      {kRight, 0, "1", -1},
      {kDown, 0, "2", kAny},
      {kUp, 0, "1", kAny},
      {kEnd, 0, "1", 0},
      {kDown, kCmdKeyBit, "2", 0},
      {kUp, kCmdKeyBit, "0", -1},
      {kLeft, 0, "0", -1}}},
    {"fence", fence, {{0, 0, "0/0", -1}, {kRight, 0, "", 0}, {kLeft, 0, "0/0", -1}, {kLeft, 0, "", -1}}},
    {"fraction in a superscript",
     nested,
     {{0, 0, "0/0/0/0", -1},
      {kRight, 0, "0/0", 0},
      {kRight, 0, "", 0},
      {kLeft, 0, "0/0", 0},
      {kLeft, 0, "0/0/0/0", -1}}},
};

} // namespace

TEST(CaretMoves, KeySequences) {
    et::EditorFixture fx;
    for (const Sequence& s : kSequences) {
        auto e = s.build();
        for (size_t i = 0; i < s.steps.size(); ++i) {
            const Step& st = s.steps[i];
            if (st.key) et::key(*e, st.key, 0, st.mods);
            SCOPED_TRACE(std::string(s.name) + " step " + std::to_string(i));
            // The path below is built from this box, so a null box stops the test here.
            ASSERT_NE(e->m_CurrentBox, nullptr);
            EXPECT_EQ(et::path(e->m_CurrentBox), st.box);
            if (st.index != kAny) {
                EXPECT_EQ(e->m_CurrentIndex, st.index);
            }
        }
    }
}

TEST(CaretMoves, UpAndDownKeepTheRememberedX) {
    et::EditorFixture fx;
    // The three lines are identical, so the same x falls at the same index on each, and any drift
    // would show as a changed index.
    auto e = et::editor("\\M(3,0){\\B{\\C(a)\\C(b)\\C(c)}\\B{\\C(a)\\C(b)\\C(c)}\\B{\\C(a)\\C(b)\\C(c)}}");
    et::caret(*e, e->m_Root->m_Child, 1);
    // The x is read after the caret is placed and must survive all four vertical moves, since each
    // of them aims at it rather than at the caret's latest position.
    int32_t x = e->m_RefCaretX;
    et::key(*e, kDown);
    EXPECT_EQ(e->m_CurrentIndex, 1);
    et::key(*e, kDown);
    EXPECT_EQ(e->m_CurrentIndex, 1);
    EXPECT_EQ(e->m_RefCaretX, x);
    et::key(*e, kUp);
    et::key(*e, kUp);
    EXPECT_EQ(et::path(e->m_CurrentBox), "0");
    EXPECT_EQ(e->m_CurrentIndex, 1);
    // Left resets the remembered x.
    et::key(*e, kLeft);
    EXPECT_NE(e->m_RefCaretX, x);
}

TEST(CaretMoves, TabWithTheCaretMovePreferenceAndNoSlotBeforeStaysPut) {
    et::EditorFixture fx;
    // This preference is shared and not part of the editor, so the test sets it back to 0 at the
    // end.
    qn_model::prefs().cursorMove = 1;
    auto e = et::editor();
    et::item(*e, 1, 0);
    CEq* tpl = e->m_Root->m_Child;
    // A fraction that lost its lower slot: the caret's box has no box before it.
    CEq* lower = tpl->m_Child;
    eq_delete_all(lower);
    CEqn::eq_reset_all_array(tpl);
    et::relayout(*e);
    // With the lower slot gone, the first child is the former upper slot, the only one left.
    et::caret(*e, tpl->m_Child, -1);
    et::type(*e, "b");
    CEq* slot = e->m_CurrentBox;
    // Left puts the caret in front of b, still in the same slot. The Tab that follows must leave
    // the caret in that box.
    et::key(*e, kLeft);
    et::key(*e, kTab);
    EXPECT_EQ(e->m_CurrentBox, slot);
    qn_model::prefs().cursorMove = 0;
}

TEST(CaretMoves, ANewEditorHasItsCaretAtTheStartOfTheEmptyRoot) {
    et::EditorFixture fx;
    // The editor is constructed directly, without the test helper, so these values come from the
    // constructor alone.
    CEqEdit e;
    EXPECT_EQ(e.m_CurrentBox, e.m_Root);
    EXPECT_EQ(e.m_CurrentNode, nullptr);
    EXPECT_EQ(e.m_CurrentIndex, -1);
    EXPECT_EQ(e.m_CaretOffset, 0);
    // Selecting all in an empty root still turns selection mode on, with the root as the start
    // box.
    e.ed_select_all();
    EXPECT_EQ(e.m_BlockStartBox, e.m_Root);
    EXPECT_TRUE(e.m_Blocking);
}

// Typing, deleting and the merge rule through the editor's entry points.
#include "EditFixture.h"

#include "actions/CAction.h"
#include "model/CEqn.h"

namespace {

// Checks how keystrokes are grouped into undo steps and that walking those steps restores the
// text. Commands go through the fixture's editor, the step count comes from the action manager,
// and texts saved along the way are compared as strings. Counts are read before the history is
// walked, because undoing changes them.
TEST_F(EditTest, TypedRunIsOneStepAndComesBackExactly) {
    const std::string start = Content();
    Type("abc");
    const std::string typed = Content();
    EXPECT_NE(typed, start);
    EXPECT_EQ(Mgr().GetUndoCount(), 1u);
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(Content(), start);
    ASSERT_TRUE(Mgr().Redo());
    EXPECT_EQ(Content(), typed);
}

struct MergeCase {
    const char* name;
    const char* script; // letters type, '<' Left, 'C' copy, 'R' Return, 'D' Delete, 'B' Backspace, 'H' Home
    unsigned steps;
};

class MergeTest : public EditTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, StepsOnTheUndoStack) {
    const MergeCase& c = GetParam();
    for (const char* p = c.script; *p; ++p) {
        switch (*p) {
        case '<': ed->ELeft(); break;
        case 'C': ed->ECopy(); break;
        case 'R': ed->EReturn(); break;
        case 'D': ed->EDel(); break;
        case 'B': ed->EBackDelete(); break;
        case 'H': ed->EHome(); break;
        default: ed->EChar(static_cast<unsigned char>(*p)); break;
        }
    }
    EXPECT_EQ(Mgr().GetUndoCount(), c.steps) << c.script;
    const std::string end = Content();
    // A merged step must still hold the keys it took in, which the count alone would not show.
    UndoAll();
    RedoAll();
    EXPECT_EQ(Content(), end);
}

// In "ab<c" the caret move ends the run, so c opens a second step, while the copy in "abCc" leaves
// the run open. In "abcdBBB" the four letters make one step and the three backspaces another.
INSTANTIATE_TEST_SUITE_P(Runs, MergeTest,
                         ::testing::Values(MergeCase{"abc", "abc", 1}, MergeCase{"left", "ab<c", 2},
                                           MergeCase{"copy", "abCc", 1}, MergeCase{"returns", "abRRR", 2},
                                           MergeCase{"charAfterReturn", "RRa", 2},
                                           MergeCase{"backspaces", "abcdBBB", 2}, MergeCase{"deletes", "abcdHDDD", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Shift+Left/Right key presses extend the selection.
void ShiftKey(CEqEdit& e, unsigned code) {
    EventRecord ev = ed_key_event(code, 0, 0x200);
    e.ed_do_key(&ev);
}

TEST_F(EditTest, ColourAcrossLinesComesBackOnUndo) {
    Type("ab");
    ed->EReturn();
    Type("cd");
    const std::string before = Qnf();
    ed->ELeft();
    for (int i = 0; i < 3; ++i) ShiftKey(*ed, 123);
    ASSERT_TRUE(ed->m_Blocking);
    ASSERT_TRUE(ed->EEq_Color(3));
    const std::string coloured = Qnf();
    // Four steps are recorded: ab, the return, cd and the colour. Three undos leave only ab, and
    // two redos stop just before the colour.
    ASSERT_TRUE(Mgr().Undo());
    ASSERT_TRUE(Mgr().Undo());
    ASSERT_TRUE(Mgr().Undo());
    ASSERT_TRUE(Mgr().Redo());
    ASSERT_TRUE(Mgr().Redo());
    EXPECT_EQ(Content(), before.substr(before.find("\\CONTENT")));
    ASSERT_TRUE(Mgr().Redo());
    EXPECT_EQ(Qnf(), coloured);
}

} // namespace

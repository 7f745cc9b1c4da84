// Undo gives back exactly what the step changed, also where the step did
// more than move nodes: a line break restyles the nodes of both lines, and a
// script item inserted over whole lines replaces the box the caret was in.
#include "EditFixture.h"
#include "editor/EditorTree.h"

namespace {

constexpr short kScriptPalette = 2;
constexpr short kSquaredScriptItem = 6;

class UndoRestore : public EditTest {};

// "b" carries an automatic style that the style check would not give it now
// (a style from an earlier check, written nowhere in the text).  A line break
// after "x" checks both lines and restyles "b"; its undo gives the old style
// back, so the text is the one before the break, byte for byte.
TEST_F(UndoRestore, UndoingALineBreakGivesBackTheAutomaticStyles) {
    Type("xab");
    CEq* const x = ed->m_CurrentBox->m_Child;
    ASSERT_NE(x, nullptr);
    CEq* const b = x->m_Next->m_Next;
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->m_Flags & EQF_STYLE, 0u);
    const EQSTYLE stale = b->m_Style == EQSTYLE_NUMBER ? EQSTYLE_TEXT : EQSTYLE_NUMBER;
    b->m_Style = stale;
    Mgr().Clear();
    const std::string before = Qnf();
    ed->m_CurrentNode = x;
    ASSERT_TRUE(ed->EReturn());
    ASSERT_NE(b->m_Style, stale); // the check restyled it
    const std::string broken = Qnf();
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(b->m_Style, stale);
    EXPECT_EQ(Qnf(), before);
    ASSERT_TRUE(Mgr().Redo());
    EXPECT_EQ(Qnf(), broken);
}

// Both lines selected and a squared script put over them: the multi-line box
// goes, and the caret stands after the script in the box that holds it.
TEST_F(UndoRestore, AScriptItemOverWholeLinesLeavesTheCaretInTheTree) {
    Type("ab");
    ed->EReturn();
    Type("cd");
    Mgr().Clear();
    const std::string lines = Content();
    ed->ESelect_All();
    ASSERT_TRUE(ed->ETemplate(kScriptPalette, kSquaredScriptItem));
    ASSERT_NE(ed->m_CurrentBox, nullptr);
    EXPECT_TRUE(qn_editor::ed_in_tree(ed->m_Root, ed->m_CurrentBox));
    if (ed->m_CurrentNode) {
        EXPECT_EQ(ed->m_CurrentNode->m_Parent, ed->m_CurrentBox);
    }
    // Typing goes on in the tree, and everything comes back.
    Type("y");
    EXPECT_TRUE(qn_editor::ed_in_tree(ed->m_Root, ed->m_CurrentBox));
    UndoAll();
    EXPECT_EQ(Content(), lines);
}

} // namespace

// The selection anchor outlives the edits that follow it: Shift-arrows after
// an edit never extend a selection from a line that has left the equation,
// and an extension that finds no start leaves the selection as it was.
#include "EditFixture.h"
#include "editor/EditorTree.h"
#include "foundation/Keys.h"

namespace {

constexpr unsigned kKeyLeft = 123;
constexpr unsigned kKeyRight = 124;
constexpr unsigned kKeyUp = 126;
constexpr int kSymbolPalette = 18;

class SelectionAnchor : public EditTest {
protected:
    void Key(unsigned code, bool shift) {
        EventRecord ev = ed_key_event(code, 0, shift ? kShiftKeyBit : 0);
        ed->ed_do_key(&ev);
    }
};

// Three lines; Shift-Left on the third sets the anchor there, then the third
// line is joined into the second by Backspace at its start and the whole
// equation is selected.  Shift-Right then extends from the selection's start,
// not from the line that left the tree.
TEST_F(SelectionAnchor, ShiftArrowAfterTheAnchorLineWasJoinedAwayStaysInTheTree) {
    Type("ab");
    ed->EReturn();
    Type("cd");
    ed->EReturn();
    Type("ef");
    Key(kKeyLeft, true); // the anchor: the third line
    CEq* const thirdLine = ed->m_AnchorBox;
    ASSERT_NE(thirdLine, nullptr);
    Key(kKeyLeft, false);
    Key(kKeyLeft, false);
    ASSERT_EQ(ed->m_CurrentNode, nullptr); // at the third line's start
    ASSERT_TRUE(ed->EBackDelete());
    ASSERT_FALSE(qn_editor::ed_in_tree(ed->m_Root, thirdLine));
    const std::string joined = Content();
    ed->ESelect_All();
    Key(kKeyRight, true);
    ASSERT_TRUE(ed->m_Blocking);
    EXPECT_TRUE(qn_editor::ed_in_tree(ed->m_Root, ed->m_BlockStartBox));
    EXPECT_TRUE(qn_editor::ed_in_tree(ed->m_Root, ed->m_BlockEndBox));
    EXPECT_NE(ed->m_AnchorBox, thirdLine);
    // Whatever is selected goes, and comes back.
    ASSERT_TRUE(ed->EBlockDelete());
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(Content(), joined);
}

// The anchor in a numerator and the caret moved into the denominator, where
// the anchor has no ancestor: the selection keeps both of its ends.
TEST_F(SelectionAnchor, AnExtensionWithNoStartKeepsTheWholeSelection) {
    Type("x");
    ASSERT_TRUE(ed->ETemplate(1, 0)); // a fraction, the caret in its denominator
    Type("a");
    CEq* const denominator = ed->m_CurrentBox;
    CEq* const a = ed->m_CurrentNode;
    Key(kKeyUp, false);
    Type("b");
    Key(kKeyLeft, true); // the anchor in the numerator, "b" selected
    ASSERT_TRUE(ed->m_Blocking);
    CEq* const box = ed->m_BlockStartBox;
    ASSERT_NE(box, denominator);
    CEq* const startNode = ed->m_BlockStartNode;
    CEq* const endNode = ed->m_BlockEndNode;
    ed->m_CurrentBox = denominator;
    ed->m_CurrentNode = a;
    ed->ed_set_blocking();
    EXPECT_TRUE(ed->m_Blocking);
    EXPECT_EQ(ed->m_BlockStartBox, box);
    EXPECT_EQ(ed->m_BlockEndBox, box);
    EXPECT_EQ(ed->m_BlockStartNode, startNode);
    EXPECT_EQ(ed->m_BlockEndNode, endNode);
}

// A typed character replaces a whole multi-line equation; its undo selects
// the lines again with the caret in the first line, so that what is typed or
// inserted after the selection collapses goes into a line, never between
// the lines.
TEST_F(SelectionAnchor, UndoingAReplacedMultiLineSelectionPutsTheCaretInALine) {
    Type("ab");
    ed->EReturn();
    Type("cd");
    const std::string lines = Content();
    ed->ESelect_All();
    Type("x");
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(Content(), lines);
    ASSERT_NE(ed->m_CurrentBox, nullptr);
    EXPECT_EQ(ed->m_CurrentBox->m_Type, EQ_BOX);
    EXPECT_EQ(ed->m_CurrentBox->m_Parent, ed->m_Root);
    Key(kKeyLeft, false); // the selection collapses
    ASSERT_TRUE(ed->ESymbol(kSymbolPalette, 0));
    for (CEq* n = ed->m_Root->m_Child; n; n = n->m_Next) EXPECT_EQ(n->m_Type, EQ_BOX) << Content();
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(Content(), lines);
}

} // namespace

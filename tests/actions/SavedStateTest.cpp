// The modified flag against the equation last saved: an undo back to it
// clears the flag, a redo or a new step sets it again.
#include "EditFixture.h"

#include "editor/EditorTypes.h"

namespace {

class SavedState : public EditTest {
protected:
    bool Modified() const { return ed->m_EdFlags & ED_FLAG_MODIFIED; }
};

TEST_F(SavedState, UndoBackToTheSavedEquationClearsTheModifiedFlag) {
    Type("ab");
    ed->ed_mark_saved();
    EXPECT_FALSE(Modified());
    Type("c"); // a step of its own, not merged into the typing before the save
    EXPECT_TRUE(Modified());
    struct Step {
        bool undo;
        bool modified;
    } steps[] = {{true, false}, {false, true}, {true, false}, {true, true}, {false, false}};
    int n = 0;
    for (const Step& s : steps) {
        ASSERT_TRUE(s.undo ? Mgr().Undo() : Mgr().Redo()) << n;
        ed->ed_update_modified();
        EXPECT_EQ(Modified(), s.modified) << "step " << n;
        ++n;
    }
}

} // namespace

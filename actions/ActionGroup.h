#pragma once
// Several editing steps kept as one undoable step: a dialog that changes a
// template and a value of the equation's spacing table together, or applies
// a font name and a face, records one step that undoes and redoes them all.
//
//   StActionGroup group(editor, ACTION_LINE_SPACING);
//   editor.ELineSpacing(...);        // each entry point records into the group
//   editor.EDefine_Spacing(...);
//   group.Commit();                  // one step on the editor's undo stack
//
// While the group is open the editor records into a private manager that
// holds any number of steps, so that a small undo depth cannot drop the
// group's first steps; the editor's own manager is put back by Commit (or by
// the destructor, which commits).
#include "actions/CAction.h"
#include "actions/CActionMgr.h"

#include <memory>
#include <vector>

class CAction_Group : public CAction {
public:
    CAction_Group(CEqEdit* edit, ACTION_TYPE type);
    ~CAction_Group() override;
    std::size_t HeldBytes() const override;

    // Takes a done step as the group's next part.
    void Add(CAction* done);
    std::size_t Count() const { return mParts.size(); }
    CAction* Part(std::size_t i) const { return i < mParts.size() ? mParts[i] : nullptr; }

    // The parts are done when they are added: Do only confirms that there are some.
    unsigned char Do() override;
    // Undoes the parts newest first; when one fails, the ones already undone
    // are redone so that the group stays done and whole.
    unsigned char UnDo() override;
    // Redoes the parts in order; on a failure the ones already redone are undone again.
    unsigned char ReDo() override;

private:
    std::vector<CAction*> mParts;
};

class StActionGroup {
public:
    StActionGroup(CEqEdit& edit, ACTION_TYPE type);
    ~StActionGroup();
    StActionGroup(const StActionGroup&) = delete;
    StActionGroup& operator=(const StActionGroup&) = delete;

    // Ends the group: its steps become one step of the editor's manager (a
    // single step is recorded as itself).  True when something was recorded.
    bool Commit();

private:
    CEqEdit& mEdit;
    CActionMgr* mReal;
    CActionMgr mPrivate;
    ACTION_TYPE mType;
    bool mOpen = true;
};

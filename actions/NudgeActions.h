#pragma once
// Nudges: the selection moved by one screen pixel, or set to an offset.
// Each step records the offsets it really changed, node by node, so that
// undo gives every node its own earlier offset (whatever the 320-unit limit
// refused or capped) and redo the offset the step gave it.
#include <vector>

#include "actions/EditAction.h"

class CAction_NudgeBase : public CEditAction {
public:
    using CEditAction::CEditAction;
    unsigned char UnDo() override { return Apply(false); }
    unsigned char ReDo() override { return Apply(true); }

protected:
    struct Change {
        CEq* node;
        int32_t oldX, oldY, newX, newY;
    };
    // Saves the editor's selection, caret and click position.
    void SaveState();
    // Runs a change of the selection's offsets and records what moved.
    template <class F>
    unsigned char Record(F&& change);

private:
    unsigned char Apply(bool redo);
    CEq* m_Sel[4] = {};
    CEq* m_CaretBox = nullptr;
    CEq* m_CaretNode = nullptr;
    CEq* m_ClickBox = nullptr;
    CEq* m_ClickNode = nullptr;
    std::vector<Change> m_Changes;
};

class CAction_NudgeStep : public CAction_NudgeBase {
public:
    enum Direction { kLeft, kRight, kUp, kDown };
    CAction_NudgeStep(CEqEdit* edit, ACTION_TYPE type, Direction d) : CAction_NudgeBase(edit, type, 1), m_Dir(d) {}
    unsigned char Do() override;
    // The step of the moment of Do, in nudge units.
    int16_t GetStep() const { return m_Step; }
    // One screen pixel at a view rate, in nudge units (3200 / rate, halves
    // away from zero).
    static int16_t StepAt(int16_t viewRate);

private:
    Direction m_Dir;
    int16_t m_Step = 0;
};

class CAction_Nudge_Left : public CAction_NudgeStep {
public:
    explicit CAction_Nudge_Left(CEqEdit* edit) : CAction_NudgeStep(edit, ACTION_NUDGE_LEFT, kLeft) {}
};
class CAction_Nudge_Right : public CAction_NudgeStep {
public:
    explicit CAction_Nudge_Right(CEqEdit* edit) : CAction_NudgeStep(edit, ACTION_NUDGE_RIGHT, kRight) {}
};
class CAction_Nudge_Up : public CAction_NudgeStep {
public:
    explicit CAction_Nudge_Up(CEqEdit* edit) : CAction_NudgeStep(edit, ACTION_NUDGE_UP, kUp) {}
};
class CAction_Nudge_Down : public CAction_NudgeStep {
public:
    explicit CAction_Nudge_Down(CEqEdit* edit) : CAction_NudgeStep(edit, ACTION_NUDGE_DOWN, kDown) {}
};

class CAction_Nudge_Set : public CAction_NudgeBase {
public:
    explicit CAction_Nudge_Set(CEqEdit* edit) : CAction_NudgeBase(edit, ACTION_NUDGE_SET, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(long x, long y);
};

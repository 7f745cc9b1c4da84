#pragma once
// The nudge window ('nudg', layout 1600): moves the front equation's
// selection by one screen pixel in eight directions, resets its offset, or
// sets it from the two fields.  Every move is the editor's undoable nudge
// command; a diagonal is two steps.
#include "platform/framework/LPeriodical.h"
#include "ui/FloatingWindow.h"

#include <array>
#include "platform/framework/URegistrar.h"

class LEditText;
class LStdButton;

inline constexpr ResIDT kNudgeWindowLayout = 1600;
inline constexpr PaneIDT kNudgeSetButton = 1000;
inline constexpr PaneIDT kNudgeFirstButton = 1010;
inline constexpr int kNudgeButtonCount = 9;
inline constexpr PaneIDT kNudgeFieldH = 1020;
inline constexpr PaneIDT kNudgeFieldV = 1021;
// The fields' unit beside them: the offset is in 1/32 point at 100 %.
inline constexpr PaneIDT kNudgeUnitH = 1032;
inline constexpr PaneIDT kNudgeUnitV = 1033;

// The buttons' messages.
enum NudgeMessage : MessageT {
    msg_NudgeSet = 10000,
    msg_NudgeLeft = 10001,
    msg_NudgeRight = 10002,
    msg_NudgeUp = 10003,
    msg_NudgeDown = 10004,
    msg_NudgeReset = 10005,
    msg_NudgeLeftUp = 10006,
    msg_NudgeRightUp = 10007,
    msg_NudgeLeftDown = 10008,
    msg_NudgeRightDown = 10009,
};

class CEqEdit;

// Runs the action of one message on an editor; false for another message.
bool RunNudgeMessage(CEqEdit& editor, MessageT message, long h, long v);

class CNudgeWindow : public FloatingWindow, public LPeriodical {
public:
    CNudgeWindow(const SWindowInfo& info, LCommander* super);

    void ListenToMessage(MessageT message, void* ioParam) override;
    // The controls while the front equation has a selection: enabled, with
    // its common offset (blanks when its parts differ).
    void ActivateItems();
    // Without a selection: disabled.
    void DeactivateItems();
    // Follows the front equation's selection while shown.
    void SpendTime(const EventRecord& event) override;
    // Shown already following the front document, as its first idle pass
    // would leave it, so that its first picture is the one that stays.
    void Show() override;

protected:
    void FinishCreateSelf() override;

private:
    void showOffset(bool common, long h, long v);
    LStdButton* mSet = nullptr;
    std::array<LPane*, kNudgeButtonCount> mButtons{};
    LEditText* mFieldH = nullptr;
    LEditText* mFieldV = nullptr;
    // What the controls were last set from: the editor, its selection's ends
    // and the selection's offset.
    struct Shown {
        const void* editor = nullptr;
        const void* ends[4] = {nullptr, nullptr, nullptr, nullptr};
        long indexes[2] = {0, 0};
        long h = 0, v = 0;
        bool common = false;
        bool operator==(const Shown& o) const;
    };
    Shown shownNow() const;
    int mActive = -1; // -1 unknown, 0 deactivated, 1 activated
    Shown mShown;
};

PaneClass NudgeWindowClass();

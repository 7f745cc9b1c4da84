#pragma once
// The dialogs that choose the shapes of a fence: the left and right shapes
// of a vertical fence ('CnFT', layout 1119) and the shape over or under the
// content of a horizontal one ('BrFc', layout 1120).  Each grid button is
// one shape; "Choose matching pairs" makes a left choice choose its partner
// on the right.  Preview pictures (panes 2000 and 2001) show the chosen
// shapes; the horizontal dialog shows only the chosen side's picture and
// frame (panes 2002 over, 2003 under).
#include "platform/framework/LDialogBox.h"
#include "platform/framework/URegistrar.h"

#include <array>
#include <cstdint>

class CEq;
class CEqEdit;
class LGroupBox;
class LPicture;
class LStdButton;
class LStdCheckBox;
class LStdRadioButton;

inline constexpr ResIDT kFenceTypeLayout = 1119;
inline constexpr ResIDT kHorizontalFenceLayout = 1120;
inline constexpr int kFenceTypeItems = 29;
inline constexpr int kHorizontalFenceItems = 36;
inline constexpr int kNoShapeItem = 28;
// The button that opens the fence height dialog for the chosen step.
inline constexpr PaneIDT kFenceStepButton = 2012;
// The preview pictures: left (or over) and right (or under).
inline constexpr PaneIDT kFirstFencePicture = 2000;
inline constexpr PaneIDT kSecondFencePicture = 2001;
// The frames of the horizontal dialog's over and under pictures.
inline constexpr PaneIDT kOverFenceFrame = 2002;
inline constexpr PaneIDT kUnderFenceFrame = 2003;

// What both fence dialogs share: the template they were filled from, the
// editor that owns it and the height step chosen with the height button.
class FenceStepChooser {
public:
    void SetEditor(CEqEdit* editor) { mEditor = editor; }
    int GetStep() const { return mStep; }
    // Gives the template the chosen step through the editor's undoable
    // fence-height command when the step changed and the change-existing
    // box is on; true when it did.  Runs once per dialog.
    bool ApplyStep(bool changeExisting);

protected:
    void StartStep(CEq* fence);
    // Whether the change-existing box starts on: a fence was found, and the
    // caret is inside it or the dialog only changes it.  A fence that is the
    // node before the caret (the caret right after it) or the node selected
    // is a neighbour: the choice then makes a new fence.
    bool ChangesFound(CEq* fence, bool changeOnly) const;
    // Runs the fence height dialog (its layout by the fence's direction) and
    // takes its step level on OK.
    void ChooseStep(bool horizontal);
    void ShowStep();
    LStdButton* mStepButton = nullptr;
    CEq* mFence = nullptr;
    CEqEdit* mEditor = nullptr;
    int mStartStep = 0;
    int mStep = 0;
    bool mStepApplied = false;
};

class CEqChangeFenceType : public LDialogBox, public FenceStepChooser {
public:
    using LDialogBox::LDialogBox;
    // Shows the shapes of a fence template of kind 0, 1 or 2 (none: a pair
    // of parentheses); `changeOnly` keeps the change-existing box on.
    void Set_Values(CEq* fence, bool changeOnly);
    // The chosen shapes (-1: none); true when the change-existing box is on.
    bool Get_Values(std::int32_t& left, std::int32_t& right) const;
    void ListenToMessage(MessageT message, void* ioParam) override;
    static int ItemOfShape(std::int32_t shape);
    static int PartnerOf(int item);
    // The shape of a grid item (-1: none, also out of the grid).
    static std::int32_t ShapeOfItem(int item);

protected:
    void FinishCreateSelf() override;

private:
    // The picture of a side shows the grid item.
    void showLeft(int item);
    void showRight(int item);
    std::array<LStdRadioButton*, kFenceTypeItems> mLeft{};
    std::array<LStdRadioButton*, kFenceTypeItems> mRight{};
    LPicture* mLeftPicture = nullptr;
    LPicture* mRightPicture = nullptr;
    LStdCheckBox* mChange = nullptr;
    LStdCheckBox* mPairs = nullptr;
    bool mSetting = false;
};

class CEqChangeHorizontalFence : public LDialogBox, public FenceStepChooser {
public:
    using LDialogBox::LDialogBox;
    // Shows the shape of a template of kind 3, 4, 45 or 46.
    void Set_Values(CEq* fence, bool changeOnly);
    // Over or under gets the chosen shape (the other stays -1); true when the
    // change-existing box is on.
    bool Get_Values(std::int32_t& over, std::int32_t& under, bool& label) const;
    static int Get_Index_from_FenceType(std::int32_t shape);
    // The shape of a grid item (-1 out of the grid).
    static std::int32_t ShapeOfItem(int item);
    void ListenToMessage(MessageT message, void* ioParam) override;

protected:
    void FinishCreateSelf() override;

private:
    // Shows the chosen side: its picture of the item and its frame; the
    // other side's picture is blanked and hidden with its frame.
    void showSide(bool over, int item);
    std::array<LStdRadioButton*, kHorizontalFenceItems> mOver{};
    std::array<LStdRadioButton*, kHorizontalFenceItems> mUnder{};
    LPicture* mOverPicture = nullptr;
    LPicture* mUnderPicture = nullptr;
    LGroupBox* mOverFrame = nullptr;
    LGroupBox* mUnderFrame = nullptr;
    LStdCheckBox* mChange = nullptr;
    LStdCheckBox* mLabel = nullptr;
};

// The fence-shape dialogs' pane classes.
std::vector<PaneClass> FenceTypeDialogClasses();

#pragma once
// The dialogs that choose the shapes of a fence: the left and right shapes
// of a vertical fence ('CnFT', layout 1119) and the shape over or under the
// content of a horizontal one ('BrFc', layout 1120).  Each grid button is
// one shape; "Choose matching pairs" makes a left choice choose its partner
// on the right.
#include "platform/framework/LDialogBox.h"

#include <array>
#include <cstdint>

class CEq;
class LStdCheckBox;
class LStdRadioButton;

inline constexpr ResIDT kFenceTypeLayout = 1119;
inline constexpr ResIDT kHorizontalFenceLayout = 1120;
inline constexpr int kFenceTypeItems = 29;
inline constexpr int kHorizontalFenceItems = 36;
inline constexpr int kNoShapeItem = 28;

class CEqChangeFenceType : public LDialogBox {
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

protected:
    void FinishCreateSelf() override;

private:
    std::array<LStdRadioButton*, kFenceTypeItems> mLeft{};
    std::array<LStdRadioButton*, kFenceTypeItems> mRight{};
    LStdCheckBox* mChange = nullptr;
    LStdCheckBox* mPairs = nullptr;
    bool mSetting = false;
};

class CEqChangeHorizontalFence : public LDialogBox {
public:
    using LDialogBox::LDialogBox;
    // Shows the shape of a template of kind 3, 4, 45 or 46.
    void Set_Values(CEq* fence, bool changeOnly);
    // Over or under gets the chosen shape (the other stays -1); true when the
    // change-existing box is on.
    bool Get_Values(std::int32_t& over, std::int32_t& under, bool& label) const;
    static int Get_Index_from_FenceType(std::int32_t shape);

protected:
    void FinishCreateSelf() override;

private:
    std::array<LStdRadioButton*, kHorizontalFenceItems> mOver{};
    std::array<LStdRadioButton*, kHorizontalFenceItems> mUnder{};
    LStdCheckBox* mChange = nullptr;
    LStdCheckBox* mLabel = nullptr;
};

void RegisterFenceTypeDialogClasses();

#pragma once
// The small dialogs that show one property of the template or box at the
// caret and read it back: a box's minimum height, a fence's alignment, a
// fence's height step with the size of one step, a script template's
// alignment and base shift, and the alignment of a root-like template or a
// large operator.  They do not touch the equation: the document window runs
// them and applies what they report through the editor's undoable commands.
#include "app/DialogMessages.h"
#include "foundation/HUnit.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/URegistrar.h"

#include <array>

class HUnitEditText;
class LCaption;
class LControl;
class LStdCheckBox;
class LStdPopupMenu;
class LStdRadioButton;

// The messages of the dialogs' buttons: those of app/DialogMessages.h, and
// Apply in the line-spacing dialog; Set as default in the font-size-unit dialog.
inline constexpr MessageT msg_PropApplyAlt = 15001;

// Layouts.
inline constexpr ResIDT kFontSizeLayout = 1005;
inline constexpr ResIDT kFontSizeUnitLayout = 1007;
inline constexpr ResIDT kLineSpacingLayout = 1008;
inline constexpr ResIDT kFenceAlignLayout = 1103;
inline constexpr ResIDT kRootAlignLayout = 1104;
inline constexpr ResIDT kBoxHeightLayout = 1105;
inline constexpr ResIDT kScriptAlignLayout = 1106;
inline constexpr ResIDT kFenceHeightLayout = 1107;
inline constexpr ResIDT kLargeOpAlignLayout = 1108;
inline constexpr ResIDT kHorizontalFenceHeightLayout = 1121;
inline constexpr ResIDT kAboutShortcutsLayout = 1700;
// The text pane of layout 1700 that lists the shortcuts.
inline constexpr PaneIDT kShortcutListPane = 17000;

// Minimum-height kinds of a box.
enum BoxHeightKind : char { kBoxHeightNatural = 0, kBoxHeightAscent = 1, kBoxHeightDescent = 2, kBoxHeightBoth = 3 };

class CEqDlgBoxHeight : public LDialogBox {
public:
    using LDialogBox::LDialogBox;
    void Set_Value(char kind);
    char Get_Value() const;

protected:
    void FinishCreateSelf() override;

private:
    std::array<LStdRadioButton*, 4> mButtons{};
};

class CEqDlgFence : public LDialogBox {
public:
    using LDialogBox::LDialogBox;
    void Set_Value(int code, bool verticalLine);
    int Get_Value() const;
    bool VerticalLine() const { return mVerticalLine; }

protected:
    void FinishCreateSelf() override;

private:
    std::array<LStdRadioButton*, 6> mCodes{};
    LStdRadioButton* mOrdinary = nullptr;
    LStdRadioButton* mLines = nullptr;
    bool mVerticalLine = false;
};

// Roots, fractions and divisions (three codes) or large operators (two).
class CEqDlgSqrt : public LDialogBox {
public:
    using LDialogBox::LDialogBox;
    void Set_Value(int code);
    int Get_Value() const;

protected:
    void FinishCreateSelf() override;

private:
    std::array<LStdRadioButton*, 3> mCodes{};
};

class CEqScriptBoxAlign : public LDialogBox {
public:
    using LDialogBox::LDialogBox;
    void Set_Value(short level, char code, short shift);
    char Get_Value() const;
    short Get_ShiftValue() const;

protected:
    void FinishCreateSelf() override;

private:
    LStdPopupMenu* mLevel = nullptr;
    std::array<LStdRadioButton*, 6> mCodes{};
    HUnitEditText* mShift = nullptr;
    LStdPopupMenu* mShiftUnit = nullptr;
};

class CEqAdjustFenceHeight : public LDialogBox {
public:
    using LDialogBox::LDialogBox;
    // The base of per cent in unit conversions (the equation's full size).
    void SetFullSize(float points) { mFullSize = points; }
    void Set_Values(short level, const HUnit* step, float height);
    void ShowAdjustedValue();
    short Get_Value() const;
    void Get_Value(HUnit* step);
    void ListenToMessage(MessageT message, void* ioParam) override;

protected:
    void FinishCreateSelf() override;

private:
    void ReadStep();
    LStdPopupMenu* mLevel = nullptr;
    HUnitEditText* mStepField = nullptr;
    LStdPopupMenu* mStepUnit = nullptr;
    LCaption* mHalf = nullptr;
    LStdPopupMenu* mShowUnit = nullptr;
    LStdCheckBox* mEditStep = nullptr;
    LCaption* mChange = nullptr;
    HUnit mStep;
    float mFullSize = 12.0f;
    char mLastUnit = kUnitPoint;
};

// The level pop-up's item for level 0 of the fence-height dialog.
inline constexpr int kFenceLevelZeroItem = 11;

// The property dialogs' pane classes.
std::vector<PaneClass> PropertyDialogClasses();

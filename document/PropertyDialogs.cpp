/*
 * Shows one property of an equation in a small dialog and reads the user's choice back from the
 * controls. FinishCreateSelf looks up the panes by number and has to run before values are set or
 * read, since several methods use the stored pointers unchecked. After that the caller fills the
 * dialog with Set_Value or Set_Values and asks Get_Value for the result. In the radio-button
 * dialogs the buttons themselves hold the chosen code. The fence-height dialog also keeps a
 * working step, which it refreshes from its text field while it listens to its controls.
 */
#include "document/PropertyDialogs.h"

#include "app/DialogMaker.h"
#include "app/HUnitEditText.h"
#include "foundation/TextConvert.h"
#include "platform/framework/StdControls.h"

#include <algorithm>
#include <cmath>

namespace {

// Pane numbers of the dialogs.
constexpr PaneIDT kFirstCodeButton = 1000; // 1000-1005: codes 0-5
// Pane numbers are unique only within one dialog: 1011 is the ordinary-fence button here and the
// shift's unit pop-up in the script dialog.
constexpr PaneIDT kOrdinaryFencePane = 1011;
constexpr PaneIDT kLineFencePane = 1012;
constexpr PaneIDT kScriptLevelPane = 1100;
constexpr PaneIDT kShiftFieldPane = 1010;
constexpr PaneIDT kShiftUnitPane = 1011;
constexpr PaneIDT kLevelPopupPane = 1001;
constexpr PaneIDT kStepFieldPane = 1002;
constexpr PaneIDT kStepUnitPane = 1003;
constexpr PaneIDT kHalfChangePane = 1004;
constexpr PaneIDT kShowUnitPane = 1005;
constexpr PaneIDT kEditStepPane = 1006;
constexpr PaneIDT kChangePane = 1007;
// The script levels the dialog shows.
constexpr int kScriptLevels = 3;
// The base shift is a whole per cent from -100 to 100.
constexpr std::int32_t kMinShift = -100;
constexpr std::int32_t kMaxShift = 100;
// Factory codes of fences.
constexpr int kFactoryFenceCode = 3;
constexpr int kFactoryLineFenceCode = 0;
constexpr unsigned kShownDecimals = 4;

void setRadio(LStdRadioButton* b, bool on) {
    if (b) b->SetValue(on ? 1 : 0);
}
void enablePane(LPane* p, bool on) {
    if (p) on ? p->Enable() : p->Disable();
}
// A button the layout lacks counts as off, just as setRadio passes over it.
bool isOn(const LStdRadioButton* b) { return b && b->GetValue() != 0; }

} // namespace

// ---------------------------------------------------------------- box height

void CEqDlgBoxHeight::FinishCreateSelf() {
    for (int i = 0; i < 4; ++i) mButtons[std::size_t(i)] = FindPaneByIDT<LStdRadioButton>(kFirstCodeButton + i);
    LDialogBox::FinishCreateSelf();
}

// The kinds and the buttons are numbered differently: kind 3 (both) turns on pane 1000, and kind 0
// (natural) turns on pane 1003. An unknown kind shows as natural.
void CEqDlgBoxHeight::Set_Value(char kind) {
    for (LStdRadioButton* b : mButtons) setRadio(b, false);
    // Panes: 1000 both, 1001 ascent, 1002 descent, 1003 natural.
    const int pane = kind == kBoxHeightAscent ? 1 : kind == kBoxHeightDescent ? 2 : kind == kBoxHeightBoth ? 0 : 3;
    setRadio(mButtons[std::size_t(pane)], true);
}

char CEqDlgBoxHeight::Get_Value() const {
    if (isOn(mButtons[0])) return kBoxHeightBoth;
    if (isOn(mButtons[1])) return kBoxHeightAscent;
    if (isOn(mButtons[2])) return kBoxHeightDescent;
    return kBoxHeightNatural;
}

// ---------------------------------------------------------------- fence alignment

void CEqDlgFence::FinishCreateSelf() {
    for (int i = 0; i < 6; ++i) mCodes[std::size_t(i)] = FindPaneByIDT<LStdRadioButton>(kFirstCodeButton + i);
    mOrdinary = FindPaneByIDT<LStdRadioButton>(kOrdinaryFencePane);
    mLines = FindPaneByIDT<LStdRadioButton>(kLineFencePane);
    // The vertical-line button stays disabled until Set_Value tells which sort of fence is shown.
    enablePane(mLines, false);
    LDialogBox::FinishCreateSelf();
}

// A code outside 0-5 leaves every code button off. Get_Value then answers the factory code for the
// sort of fence: 0 for a vertical line, 3 for an ordinary one.
void CEqDlgFence::Set_Value(int code, bool verticalLine) {
    for (LStdRadioButton* b : mCodes) setRadio(b, false);
    if (code >= 0 && code < 6) setRadio(mCodes[std::size_t(code)], true);
    mVerticalLine = verticalLine;
    setRadio(mLines, verticalLine);
    setRadio(mOrdinary, !verticalLine);
    // Just the button for the fence's own sort is enabled, so the pair tells the sort and does not
    // let the user change it.
    enablePane(mLines, verticalLine);
    enablePane(mOrdinary, !verticalLine);
}

int CEqDlgFence::Get_Value() const {
    for (int i = 0; i < 6; ++i)
        if (isOn(mCodes[std::size_t(i)])) return i;
    return mVerticalLine ? kFactoryLineFenceCode : kFactoryFenceCode;
}

// ---------------------------------------------------------------- roots and large operators

void CEqDlgSqrt::FinishCreateSelf() {
    mCodes[0] = FindPaneByIDT<LStdRadioButton>(kFirstCodeButton);
    mCodes[1] = FindPaneByIDT<LStdRadioButton>(kFirstCodeButton + 1);
    // A layout with two buttons leaves this pointer null, which setRadio and isOn accept.
    mCodes[2] = dynamic_cast<LStdRadioButton*>(FindPaneByID(kFirstCodeButton + 2)); // optional
    LDialogBox::FinishCreateSelf();
}

// Code 2 without a third button turns on the first one, so Get_Value then reads back 0. Other
// unknown codes end there too.
void CEqDlgSqrt::Set_Value(int code) {
    for (LStdRadioButton* b : mCodes) setRadio(b, false);
    if (code == 1)
        setRadio(mCodes[1], true);
    else if (code == 2 && mCodes[2])
        setRadio(mCodes[2], true);
    else
        setRadio(mCodes[0], true);
}

int CEqDlgSqrt::Get_Value() const {
    if (isOn(mCodes[1])) return 1;
    if (isOn(mCodes[2])) return 2;
    return 0;
}

// ---------------------------------------------------------------- script boxes

void CEqScriptBoxAlign::FinishCreateSelf() {
    mLevel = FindPaneByIDT<LStdPopupMenu>(kScriptLevelPane);
    // Pop-up items count from 1, so level 0 is item 1. All are disabled until Set_Value enables
    // one.
    for (int i = 1; i <= kScriptLevels; ++i) mLevel->SetItemEnabled(i, false);
    for (int i = 0; i < 6; ++i) mCodes[std::size_t(i)] = FindPaneByIDT<LStdRadioButton>(kFirstCodeButton + i);
    mShiftUnit = FindPaneByIDT<LStdPopupMenu>(kShiftUnitPane);
    mShift = FindPaneByIDT<HUnitEditText>(kShiftFieldPane);
    mShift->SetPopMenu(mShiftUnit);
    mShift->mNegativesAllowed = true;
    mShift->mDecimalPointAllowed = false;
    mShift->SetMinimum(kMinShift);
    mShift->SetMaximum(kMaxShift);
    LDialogBox::FinishCreateSelf();
}

// The level is held to 0-2 and only its item stays enabled: level 1 gives item 2, and the user
// cannot pick another. A code outside 1-5 turns on button 0.
void CEqScriptBoxAlign::Set_Value(short level, char code, short shift) {
    const int item = std::clamp(int(level), 0, kScriptLevels - 1) + 1;
    for (int i = 1; i <= kScriptLevels; ++i) mLevel->SetItemEnabled(i, i == item);
    mLevel->SetValue(item);
    mShift->SetDescriptor(std::to_string(shift));
    for (LStdRadioButton* b : mCodes) setRadio(b, false);
    setRadio(mCodes[std::size_t(code >= 1 && code <= 5 ? code : 0)], true);
}

char CEqScriptBoxAlign::Get_Value() const {
    for (int c : {3, 4, 5, 1, 2})
        if (isOn(mCodes[std::size_t(c)])) return char(c);
    return 0;
}

// The rounded number is clamped while still a long, so a large entry cannot wrap when narrowed to
// short: 12.6 gives 13, and 250 gives 100.
short CEqScriptBoxAlign::Get_ShiftValue() const {
    float v = 0;
    mShift->GetValueFromText(v);
    return short(std::clamp(std::lround(v), long(kMinShift), long(kMaxShift)));
}

// ---------------------------------------------------------------- fence height

void CEqAdjustFenceHeight::FinishCreateSelf() {
    mLevel = FindPaneByIDT<LStdPopupMenu>(kLevelPopupPane);
    mStepUnit = FindPaneByIDT<LStdPopupMenu>(kStepUnitPane);
    mStepField = FindPaneByIDT<HUnitEditText>(kStepFieldPane);
    mStepField->SetPopMenu(mStepUnit);
    mHalf = FindPaneByIDT<LCaption>(kHalfChangePane);
    mChange = FindPaneByIDT<LCaption>(kChangePane);
    mShowUnit = FindPaneByIDT<LStdPopupMenu>(kShowUnitPane);
    mEditStep = FindPaneByIDT<LStdCheckBox>(kEditStepPane);
    mEditStep->SetValue(0);
    enablePane(mStepField, false);
    enablePane(mStepUnit, false);
    // This resets the base of per cent, so SetFullSize has to be called after the dialog is built.
    mFullSize = 12.0f;
    // Remembers which unit the text is in, because the pop-up already shows the new unit when its
    // change is reported.
    mLastUnit = char(mStepUnit->GetValue());
    LDialogBox::FinishCreateSelf();
}

// Items run against the levels: level 0 is item 11, level 2 is item 9 and level -2 is item 13. A
// null `step` leaves the step and its controls alone.
void CEqAdjustFenceHeight::Set_Values(short level, const HUnit* step, float /*height*/) {
    mLevel->SetValue(kFenceLevelZeroItem - level);
    if (step) {
        mStep = *step;
        mStepField->SetDescriptor(float2str(mStep.value(), kShownDecimals));
        // Recorded before the pop-up is set, so that a change message coming from it would find
        // the old and new units equal.
        mLastUnit = mStep.unit();
        mStepUnit->SetValue(mStep.unit());
        mShowUnit->SetValue(mStep.unit());
    }
}

void CEqAdjustFenceHeight::ReadStep() {
    // An empty or unreadable text keeps the step.
    float v = mStep.value();
    if (mStepField->GetValueFromText(v)) mStep.set_value(v);
}

// Brings the step up to date from the field, then fills both captions from the level and the step.
// The conversion for display works on a copy, so choosing another unit to show never alters the
// step itself.
void CEqAdjustFenceHeight::ShowAdjustedValue() {
    ReadStep();
    mStep.convert_unit(char(mStepUnit->GetValue()), mFullSize);
    HUnit shown = mStep;
    shown.convert_unit(char(mShowUnit->GetValue()), mFullSize);
    const float n = float(Get_Value());
    // With level 2 and a shown step of 1.5, this caption reads 1.5 (half the change) and mChange
    // gets 3 with its unit.
    mHalf->SetDescriptor(float2str(n * shown.value() * 0.5f, kShownDecimals));
    char unit[3] = {0};
    shown.get_unit_string(unit);
    mChange->SetDescriptor(float2str(n * shown.value(), kShownDecimals, true) + " " + unit);
}

short CEqAdjustFenceHeight::Get_Value() const { return short(kFenceLevelZeroItem - mLevel->GetValue()); }

// An empty field keeps the last step with its unit. Otherwise the typed number is taken as being
// in the pop-up's unit already, so the unit is set without converting.
void CEqAdjustFenceHeight::Get_Value(HUnit* step) {
    if (!step) return;
    if (!mStepField->GetDescriptor().empty()) {
        ReadStep();
        mStep.set_unit(char(mStepUnit->GetValue()));
    }
    *step = mStep;
}

void CEqAdjustFenceHeight::ListenToMessage(MessageT message, void* ioParam) {
    // Until FinishCreateSelf has found the panes, messages go straight to the base class.
    if (!mLevel) return LDialogBox::ListenToMessage(message, ioParam);
    if (message == kStepUnitPane) {
        // The step keeps its size in the new unit.
        mStep.set_unit(mLastUnit);
        // The text is still a number in the old unit, so it is read under mLastUnit before
        // converting. At a full size of 12 points, 50 per cent becomes 6 points; reading after the
        // conversion would take the 50 as points.
        ReadStep();
        mStep.convert_unit(char(mStepUnit->GetValue()), mFullSize);
        mLastUnit = char(mStepUnit->GetValue());
        mStepField->SetDescriptor(float2str(mStep.value(), kShownDecimals));
        return;
    }
    if (message == kEditStepPane) {
        // Switching the box either way also picks up a number typed since, because
        // ShowAdjustedValue reads the field again.
        const bool on = mEditStep->GetValue() != 0;
        enablePane(mStepField, on);
        enablePane(mStepUnit, on);
        ShowAdjustedValue();
        return;
    }
    if (message == kLevelPopupPane || message == kShowUnitPane) {
        ShowAdjustedValue();
        return;
    }
    LDialogBox::ListenToMessage(message, ioParam);
}

// ---------------------------------------------------------------- registration

std::vector<PaneClass> PropertyDialogClasses() {
    // CEqDlgSqrt has a single row although it serves both root-like templates and large operators.
    return {
        {qn_fourcc("BXHT"), "CEqDlgBoxHeight", MakeModalDialog<CEqDlgBoxHeight>},
        {qn_fourcc("EDFN"), "CEqDlgFence", MakeModalDialog<CEqDlgFence>},
        {qn_fourcc("EDRT"), "CEqDlgSqrt", MakeModalDialog<CEqDlgSqrt>},
        {qn_fourcc("SBXA"), "CEqScriptBoxAlign", MakeModalDialog<CEqScriptBoxAlign>},
        {qn_fourcc("AJFH"), "CEqAdjustFenceHeight", MakeModalDialog<CEqAdjustFenceHeight>},
    };
}

/*
 * Runs the two dialogs that pick fence shapes from grids of radio buttons, one for left and right
 * shapes, the other for a shape over or under the content. Fixed tables tie a button's place in
 * its grid to a shape number, and a message less the grid's first pane ID gives that place again.
 * FinishCreateSelf finds the panes, Set_Values fills them from a fence, ListenToMessage keeps the
 * previews in step and Get_Values reads the choice, in that order. FenceStepChooser adds a height
 * step to both, applied to the fence on OK.
 */
#include "document/FenceTypeDialogs.h"

#include "app/DialogMaker.h"
#include "document/FencePreview.h"
#include "document/FenceShapePictures.h"
#include "document/PropertyDialogs.h"
#include "editor/CEqEdit.h"
#include "layout/CEqLayout.h"
#include "model/CEq.h"
#include "model/SpacingEntries.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <string>

namespace {

// Indexed by grid item; the -1 in the last place, item 28, is the choice of no shape. The order
// must agree with the layout's button IDs and with kPartners, which uses the same index.
constexpr std::int32_t kVerticalShapes[kFenceTypeItems] = {3, 5, 7,  9,  33, 39, 13, 11, 63, 65, 67, 22, 24, 57, 4,
                                                           6, 8, 10, 34, 40, 14, 12, 64, 66, 68, 26, 27, 28, -1};
// Gives items, not shapes, and works both ways: item 0 (shape 3) gives 14 (shape 4), and 14 gives
// 0. Items 11 to 13 and 25 to 27 are their own partners; the no-shape item has none.
constexpr int kPartners[kFenceTypeItems] = {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 11, 12, 13, 0,
                                            1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 25, 26, 27, -1};
// One table serves both grids, so an item means the same shape over or under the content.
constexpr std::int32_t kHorizontalShapes[kHorizontalFenceItems] = {20, 18, 16, 69, 71, 73, 75, 77, 23, 25, 81, 93,
                                                                   83, 85, 87, 89, 92, 80, 19, 17, 15, 70, 72, 74,
                                                                   76, 78, 58, 37, 82, 94, 84, 86, 88, 90, 91, 79};
// The two ranges must not overlap, as ListenToMessage tells the grids apart by them: 1004 is item
// 4 of the first grid, 1504 item 4 of the second.
constexpr PaneIDT kFirstLeft = 1000, kFirstRight = 1500;
constexpr PaneIDT kChangeBox = 2010, kSecondBox = 2011;
// The shapes a new fence shows: a pair of parentheses.
constexpr std::int32_t kLeftParenthesis = 3, kRightParenthesis = 4;

void setOn(LStdRadioButton* b, bool on) {
    if (b) b->SetValue(on ? 1 : 0);
}
void setEnabled(LPane* p, bool on) {
    if (p) on ? p->Enable() : p->Disable();
}

// The shapes (stretchy-shape children) of a template, in order.
std::array<CEq*, 2> shapesOf(CEq* t) {
    // Places not filled stay null, which callers test for. Children of other types are passed over
    // without taking a place.
    std::array<CEq*, 2> s{};
    int n = 0;
    for (CEq* c = t ? t->m_Child : nullptr; c && n < 2; c = c->m_Next)
        if (c->m_Type == EQ_VARIABLE) s[std::size_t(n++)] = c;
    return s;
}

// Shows a shape's picture on its grid button instead of the shape's name,
// which stays as the button's tool tip.
void showPicture(LStdRadioButton* b, const QImage& picture) {
    auto* button = b ? qobject_cast<QAbstractButton*>(b->GetWidget()) : nullptr;
    if (!button || picture.isNull()) return;
    // The name must be copied before the text is cleared. A second call on the same button would
    // replace the tool tip with an empty text.
    button->setToolTip(button->text());
    button->setText(QString());
    // Scaled down, never up, to the button's height.
    QImage shown = picture;
    const int room = button->height() - 2;
    if (room > 0 && shown.height() > room) shown = picture.scaledToHeight(room, Qt::SmoothTransformation);
    button->setIcon(QIcon(QPixmap::fromImage(shown)));
    button->setIconSize(shown.size());
}

// The Apply button of the nested fence height dialog.
constexpr PaneIDT kNestedApply = 5000;

} // namespace

// ---------------------------------------------------------------- height step

void FenceStepChooser::StartStep(CEq* fence) {
    // Only the pointer is kept, so the fence must still exist when ApplyStep runs.
    mFence = fence;
    mStartStep = mStep = fence ? fence->m_TempParam : 0;
    mStepApplied = false;
    ShowStep();
}

bool FenceStepChooser::ChangesFound(CEq* fence, bool changeOnly) const {
    if (!fence) return false;
    // Without an editor there is no caret to compare with, so a fence that was found counts as one
    // to change.
    if (changeOnly || !mEditor) return true;
    const CEq* at = mEditor->m_Blocking ? mEditor->ed_selected_node() : mEditor->m_CurrentNode;
    return at != fence;
}

void FenceStepChooser::ShowStep() {
    if (!mStepButton) return;
    // The title without a step shown before, then the step when it is not 0.
    std::string title = mStepButton->GetDescriptor();
    // Cutting the old step keeps steps from piling up: "Height (+2)" becomes "Height" before the
    // new one is added. The search starts at 1 so that a title beginning with " (" is not cut to
    // nothing.
    const auto mark = title.find(" (", 1);
    if (mark != std::string::npos) title.erase(mark);
    if (mStep != 0) {
        // Large enough for any 32-bit step: " (-2147483648)" is 14 characters and the closing
        // zero.
        char step[16];
        std::snprintf(step, sizeof step, " (%+d)", mStep);
        title += step;
    }
    mStepButton->SetDescriptor(title);
}

void FenceStepChooser::ChooseStep(bool horizontal) {
    if (!mEditor) return;
    StDialogHandler handler(horizontal ? kHorizontalFenceHeightLayout : kFenceHeightLayout, nullptr);
    auto* d = dynamic_cast<CEqAdjustFenceHeight*>(handler.GetDialog());
    if (!d) return;
    const float full = mEditor->eq_get_size_full();
    const HUnit stepSize = mEditor->m_EqDefineSpaceTbl[horizontal ? kDecorationAdjustStep : kFenceAdjustStep];
    d->SetFullSize(full);
    d->Set_Values(short(mStep), &stepSize, full);
    d->ShowAdjustedValue();
    // The nested dialog only picks a number here and the fence changes later in ApplyStep, so its
    // Apply button is disabled. Messages queued while it was filled are then dropped, so that the
    // loop does not take them for the user's answer.
    if (LPane* apply = d->FindPaneByID(kNestedApply)) apply->Disable();
    while (d->HasMessage()) d->TakeMessage();
    for (;;) {
        const MessageT m = handler.DoDialog();
        // Cancel leaves mStep alone, so a step picked on an earlier visit stays; messages other
        // than Cancel and OK keep the dialog running.
        if (m == msg_Cancel) break;
        if (m == msg_OK) {
            mStep = d->Get_Value();
            break;
        }
    }
    ShowStep();
}

bool FenceStepChooser::ApplyStep(bool changeExisting) {
    if (mStepApplied || !mEditor || !mFence || !changeExisting || mStep == mStartStep) return false;
    // Set before the command runs, so a further OK does not issue it again even if it reported
    // failure. StartStep clears it.
    mStepApplied = true;
    return mEditor->EFence_Height(mFence, short(mStep)) != 0;
}

// ---------------------------------------------------------------- vertical fences

int CEqChangeFenceType::ItemOfShape(std::int32_t shape) {
    // Stops before the no-shape item, so -1 and a shape missing from the table both give 28. The
    // result is thus a valid index for the button arrays.
    for (int k = 0; k < kNoShapeItem; ++k)
        if (kVerticalShapes[k] == shape) return k;
    return kNoShapeItem;
}

int CEqChangeFenceType::PartnerOf(int item) { return item >= 0 && item < kFenceTypeItems ? kPartners[item] : -1; }

std::int32_t CEqChangeFenceType::ShapeOfItem(int item) {
    return item >= 0 && item < kFenceTypeItems ? kVerticalShapes[item] : -1;
}

void CEqChangeFenceType::showLeft(int item) { mLeftPicture->SetPictureID(kVerticalFencePictures + item); }
void CEqChangeFenceType::showRight(int item) { mRightPicture->SetPictureID(kVerticalFencePictures + item); }

void CEqChangeFenceType::FinishCreateSelf() {
    for (int k = 0; k < kFenceTypeItems; ++k) {
        mLeft[std::size_t(k)] = FindPaneByIDT<LStdRadioButton>(kFirstLeft + k);
        mRight[std::size_t(k)] = FindPaneByIDT<LStdRadioButton>(kFirstRight + k);
        // One picture, with the shape at the left of the letter, serves the buttons of both grids.
        const QImage picture = VerticalFencePicture(kVerticalShapes[k]);
        showPicture(mLeft[std::size_t(k)], picture);
        showPicture(mRight[std::size_t(k)], picture);
    }
    mLeftPicture = FindPaneByIDT<LPicture>(kFirstFencePicture);
    mRightPicture = FindPaneByIDT<LPicture>(kSecondFencePicture);
    mChange = FindPaneByIDT<LStdCheckBox>(kChangeBox);
    mPairs = FindPaneByIDT<LStdCheckBox>(kSecondBox);
    mStepButton = FindPaneByIDT<LStdButton>(kFenceStepButton);
    LDialogBox::FinishCreateSelf();
}

void CEqChangeFenceType::Set_Values(CEq* fence, bool changeOnly) {
    // While this is set, ListenToMessage neither picks a partner for the left shape nor enables
    // both grids. A fence with unmatched shapes, say 3 and 6, is therefore shown as it is.
    mSetting = true;
    StartStep(fence);
    const int kind = fence ? int(fence->m_SubType) : -1;
    setEnabled(mChange, fence != nullptr && !changeOnly);
    mChange->SetValue(ChangesFound(fence, changeOnly) ? 1 : 0);
    // A one-sided fence starts with pairs off and its missing side's grid disabled; without a
    // fence, pairs are on and both grids are enabled.
    mPairs->SetValue(kind == EQTEMP_LEFT || kind == EQTEMP_RIGHT ? 0 : 1);
    for (int k = 0; k < kFenceTypeItems; ++k) {
        setEnabled(mLeft[std::size_t(k)], kind != EQTEMP_RIGHT);
        setEnabled(mRight[std::size_t(k)], kind != EQTEMP_LEFT);
    }
    const auto shapes = shapesOf(fence);
    auto shapeOf = [](CEq* s, std::int32_t missing) { return s ? std::int32_t(s->m_SubType) : missing; };
    std::int32_t left = kLeftParenthesis, right = kRightParenthesis;
    if (kind == EQTEMP_LEFT_RIGHT) {
        left = shapeOf(shapes[0], kLeftParenthesis);
        right = shapeOf(shapes[1], kRightParenthesis);
    } else if (kind == EQTEMP_LEFT) {
        left = shapeOf(shapes[0], kLeftParenthesis);
        right = -1;
    } else if (kind == EQTEMP_RIGHT) {
        left = -1;
        // A right-only fence has a single shape child, so its right shape is in place 0, not 1.
        right = shapeOf(shapes[0], kRightParenthesis);
    }
    // Get_Values takes the first button it finds on, so all are switched off before one on each
    // side is switched on.
    for (auto* b : mLeft) setOn(b, false);
    for (auto* b : mRight) setOn(b, false);
    setOn(mLeft[std::size_t(ItemOfShape(left))], true);
    showLeft(ItemOfShape(left));
    setOn(mRight[std::size_t(ItemOfShape(right))], true);
    showRight(ItemOfShape(right));
    mSetting = false;
}

bool CEqChangeFenceType::Get_Values(std::int32_t& left, std::int32_t& right) const {
    // The no-shape item also yields -1, the same as a side with no button on. The buttons are read
    // directly, so FinishCreateSelf must have found all 29 on both sides.
    left = right = -1;
    for (int k = 0; k < kFenceTypeItems; ++k) {
        if (left == -1 && mLeft[std::size_t(k)]->GetValue()) left = kVerticalShapes[k];
        if (right == -1 && mRight[std::size_t(k)]->GetValue()) right = kVerticalShapes[k];
    }
    return mChange->GetValue() != 0;
}

void CEqChangeFenceType::ListenToMessage(MessageT message, void* ioParam) {
    if (message == kFenceStepButton) return ChooseStep(false);
    // The step is applied before the message travels on to LDialogBox at the end of this method.
    if (message == msg_OK) ApplyStep(mChange && mChange->GetValue() != 0);
    // A message that arrives before FinishCreateSelf has found these panes goes straight to the
    // base class.
    if (!mPairs || !mLeftPicture || !mRightPicture) return LDialogBox::ListenToMessage(message, ioParam);
    if (message == kSecondBox) {
        if (mSetting) return LDialogBox::ListenToMessage(message, ioParam);
        // Matching pairs need both sides.
        for (int k = 0; k < kFenceTypeItems; ++k) {
            setEnabled(mLeft[std::size_t(k)], true);
            setEnabled(mRight[std::size_t(k)], true);
        }
        return;
    }
    // A shape chosen: its side's picture shows it, and with matching pairs a
    // left shape chooses its partner on the right (while the dialog is
    // filled, the fence's own right shape follows instead).
    const int k = int(message) - int(kFirstLeft);
    // With pairs on, message 1001 gives item 1 (shape 5): its partner, item 15 (shape 6), goes on
    // at the right and the right preview gets picture 3115. A button that is now off is ignored.
    if (k >= 0 && k < kFenceTypeItems && mLeft[std::size_t(k)]->GetValue()) {
        showLeft(k);
        // The no-shape item is left out because its partner is -1, which would index outside
        // mRight.
        if (!mSetting && mPairs->GetValue() && k != kNoShapeItem) {
            setOn(mRight[std::size_t(PartnerOf(k))], true);
            showRight(PartnerOf(k));
        }
    }
    const int r = int(message) - int(kFirstRight);
    // Pairing runs from left to right only, so a right choice leaves the left grid as it is.
    if (r >= 0 && r < kFenceTypeItems && mRight[std::size_t(r)]->GetValue()) showRight(r);
    LDialogBox::ListenToMessage(message, ioParam);
}

// ---------------------------------------------------------------- horizontal fences

int CEqChangeHorizontalFence::Get_Index_from_FenceType(std::int32_t shape) {
    for (int k = 0; k < kHorizontalFenceItems; ++k)
        if (kHorizontalShapes[k] == shape) return k;
    return -1;
}

std::int32_t CEqChangeHorizontalFence::ShapeOfItem(int item) {
    return item >= 0 && item < kHorizontalFenceItems ? kHorizontalShapes[item] : -1;
}

void CEqChangeHorizontalFence::showSide(bool over, int item) {
    LPicture* shown = over ? mOverPicture : mUnderPicture;
    LPicture* other = over ? mUnderPicture : mOverPicture;
    // The item must lie inside the grid: 3 gives picture 3203, while a -1 would give 3199, the
    // blank picture.
    shown->SetPictureID(kHorizontalFencePictures + item);
    other->SetPictureID(kBlankFencePicture);
    other->Hide();
    shown->Show();
    (over ? mUnderFrame : mOverFrame)->Hide();
    (over ? mOverFrame : mUnderFrame)->Show();
}

void CEqChangeHorizontalFence::FinishCreateSelf() {
    for (int k = 0; k < kHorizontalFenceItems; ++k) {
        mOver[std::size_t(k)] = FindPaneByIDT<LStdRadioButton>(kFirstLeft + k);
        mUnder[std::size_t(k)] = FindPaneByIDT<LStdRadioButton>(kFirstRight + k);
        showPicture(mOver[std::size_t(k)], HorizontalFencePicture(kHorizontalShapes[k], true));
        showPicture(mUnder[std::size_t(k)], HorizontalFencePicture(kHorizontalShapes[k], false));
    }
    mOverPicture = FindPaneByIDT<LPicture>(kFirstFencePicture);
    mUnderPicture = FindPaneByIDT<LPicture>(kSecondFencePicture);
    mOverFrame = FindPaneByIDT<LGroupBox>(kOverFenceFrame);
    mUnderFrame = FindPaneByIDT<LGroupBox>(kUnderFenceFrame);
    // Leaves the under frame as the visible one until showSide runs.
    mOverFrame->Hide();
    mStepButton = FindPaneByIDT<LStdButton>(kFenceStepButton);
    mChange = FindPaneByIDT<LStdCheckBox>(kChangeBox);
    mLabel = FindPaneByIDT<LStdCheckBox>(kSecondBox);
    LDialogBox::FinishCreateSelf();
}

void CEqChangeHorizontalFence::Set_Values(CEq* fence, bool changeOnly) {
    StartStep(fence);
    setEnabled(mChange, fence != nullptr && !changeOnly);
    mChange->SetValue(ChangesFound(fence, changeOnly) ? 1 : 0);
    const int kind = fence ? int(fence->m_SubType) : -1;
    // Templates with a label keep their shape after the label box.
    const bool label = kind == EQTEMP_UPPER_HORIZONTAL || kind == EQTEMP_LOWER_HORIZONTAL;
    const bool over = kind == EQTEMP_UPPER_HORIZONTAL || kind == EQTEMP_OVER;
    // Without a fence the label box keeps the state it has.
    if (fence) mLabel->SetValue(label ? 1 : 0);
    const auto shapes = shapesOf(fence);
    // An over fence of shape 71 gives item 4, so button 1004 goes on and the over preview gets
    // picture 3204. A fence without a shape child gives -1, like a shape missing from the table.
    const int item = shapes[0] ? Get_Index_from_FenceType(std::int32_t(shapes[0]->m_SubType)) : -1;
    for (auto* b : mOver) setOn(b, false);
    for (auto* b : mUnder) setOn(b, false);
    // A shape not in the grid shows as the first under shape.
    const bool shownOver = item >= 0 && over;
    const int shownItem = item < 0 ? 0 : item;
    setOn((shownOver ? mOver : mUnder)[std::size_t(shownItem)], true);
    showSide(shownOver, shownItem);
}

bool CEqChangeHorizontalFence::Get_Values(std::int32_t& over, std::int32_t& under, bool& label) const {
    over = under = -1;
    // Stops at the first button found on, so at most one of over and under receives a shape; with
    // none on, both stay -1.
    for (int k = 0; k < kHorizontalFenceItems && over == -1 && under == -1; ++k) {
        if (mOver[std::size_t(k)]->GetValue())
            over = kHorizontalShapes[k];
        else if (mUnder[std::size_t(k)]->GetValue())
            under = kHorizontalShapes[k];
    }
    label = mLabel->GetValue() != 0;
    return mChange->GetValue() != 0;
}

void CEqChangeHorizontalFence::ListenToMessage(MessageT message, void* ioParam) {
    if (message == kFenceStepButton) return ChooseStep(true);
    if (message == msg_OK) ApplyStep(mChange && mChange->GetValue() != 0);
    // A shape chosen: its side and picture are shown.
    const int k = int(message) - int(kFirstLeft), u = int(message) - int(kFirstRight);
    // FinishCreateSelf assigns mUnderFrame after both pictures and the over frame, so this one
    // test tells that the panes showSide uses have been looked up.
    if (mUnderFrame && k >= 0 && k < kHorizontalFenceItems && mOver[std::size_t(k)]->GetValue()) showSide(true, k);
    if (mUnderFrame && u >= 0 && u < kHorizontalFenceItems && mUnder[std::size_t(u)]->GetValue()) showSide(false, u);
    LDialogBox::ListenToMessage(message, ioParam);
}

// The preview class is listed with the dialogs because they handle their pictures as LPicture:
// where a layout names the preview class, SetPictureID reaches its override and draws the shape.
std::vector<PaneClass> FenceTypeDialogClasses() {
    return {
        {qn_fourcc("CnFT"), "CEqChangeFenceType", MakeModalDialog<CEqChangeFenceType>},
        {qn_fourcc("BrFc"), "CEqChangeHorizontalFence", MakeModalDialog<CEqChangeHorizontalFence>},
        {kFencePreviewClassID, "CFencePreview", MakeFencePreview},
    };
}

/*
 * Turns lengths into text in the user's unit and keeps a floating window's captions in step with
 * the front equation. Idle time and the two controls all lead to UpdateSizeInfo, which takes a
 * snapshot through shownNow, compares it with the last one shown and writes captions only after a
 * difference. The unit is kept in the shared preference, not in the window, so a change made
 * elsewhere is picked up at the next pass. FinishCreateSelf must come first, as it finds the
 * captions and starts the idling.
 */
#include "ui/SizeWindow.h"

#include "document/CEqFrameWnd.h"
#include "editor/CEqEdit.h"
#include "foundation/TextConvert.h"
#include "model/CEq.h"
#include "platform/framework/StdControls.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPointsPerPica = 12;
constexpr int kDecimals = 2;
// Points per unit.
constexpr float kPointsPerInch = 72.0f;
constexpr float kPointsPerMillimetre = 2.83465f;
constexpr float kPointsPerQ = 0.708661f;
// The margins' entries of the spacing table, in the order of the texts and
// of the captions beside them: left (57), top (59), right (58), bottom (60).
constexpr int kMarginEntries[kSizeMarginCount] = {57, 59, 58, 60};

std::string picas(float points) {
    // Rounding comes before the split, so the points part stays below 12: 20.6 becomes 21, written
    // 1p9.
    const long n = std::lround(points); // halves away from zero
    char out[48];
    std::snprintf(out, sizeof out, "%ldp%ld", n / kPointsPerPica, n % kPointsPerPica);
    return out;
}

std::string unitString(int unit) {
    char s[3] = {0};
    HUnit(char(unit), 0).get_unit_string(s);
    return s;
}

} // namespace

std::string SizeText(float points, int unit) {
    if (unit == kUnitPica) return picas(points);
    float v = points;
    // Points need no branch and pass through as they are; 36 points in inches gives 36 / 72 = 0.5.
    if (unit == kUnitInch)
        v = points / kPointsPerInch;
    else if (unit == kUnitMillimetre)
        v = points / kPointsPerMillimetre;
    else if (unit == kUnitQ)
        v = points / kPointsPerQ;
    return float2str(v, kDecimals) + unitString(unit);
}

std::string MarginText(const HUnit& length) {
    // A pica length is stored in picas, so 1.5 becomes 18 points and is written 1p6.
    if (length.unit() == kUnitPica) return picas(length.value() * kPointsPerPica);
    return float2str(length.value(), kDecimals) + unitString(length.unit());
}

CSizeWindow::CSizeWindow(const SWindowInfo& info, LCommander* super) : FloatingWindow(info, super, kFloatSizeWindow) {}

void CSizeWindow::FinishCreateSelf() {
    mUnit = FindPaneByIDT<LStdPopupMenu>(kSizeUnitPopup);
    mWidth = FindPaneByIDT<LCaption>(kSizeWidthText);
    mHeight = FindPaneByIDT<LCaption>(kSizeHeightText);
    mBaseline = FindPaneByIDT<LCaption>(kSizeBaselineText);
    for (int k = 0; k < kSizeMarginCount; ++k) mMargins[k] = FindPaneByIDT<LCaption>(kSizeFirstMarginText + k);
    mFrameBox = dynamic_cast<LStdCheckBox*>(FindPaneByID(kSizeFrameBox));
    // The value is set before the listener is added, so this first setting does not come back as a
    // message.
    mUnit->SetValue(CEqPref::sPreferredSizeInfoUnit);
    mUnit->AddListener(this);
    if (mFrameBox) {
        mFrameBox->SetValue(0);
        mFrameBox->AddListener(this);
    }
    LWindow::FinishCreateSelf();
    StartIdling(kSizeIdleTicks);
}

void CSizeWindow::setText(LCaption* c, const std::string& text) {
    if (c && c->GetDescriptor() != text) c->SetDescriptor(text);
}

void CSizeWindow::SetNone() {
    for (LCaption* c : {mWidth, mHeight, mBaseline, mMargins[0], mMargins[1], mMargins[2], mMargins[3]})
        setText(c, " ");
}

CSizeWindow::Shown CSizeWindow::shownNow() const {
    Shown s;
    s.unit = CEqPref::sPreferredSizeInfoUnit;
    s.frame = mFrame;
    CEqEdit* e = FrontEditor();
    if (!e) return s;
    s.editor = true;
    // Measurements grow with the view rate, a percentage: 144 measured at 200 is shown as 72. A
    // rate of zero or less counts as 100. The margins below are table values and are not scaled.
    const float rate = e->m_ViewRate > 0 ? float(e->m_ViewRate) : 100.0f;
    HRect box, frame;
    e->eq_get_all_frame(box, frame);
    const HRect& r = mFrame ? frame : box;
    s.baseline = e->m_Root ? float(e->m_Root->m_Baseline) * 100.0f / rate : 0.0f;
    s.width = float(std::abs(r.right - r.left)) * 100.0f / rate;
    s.height = float(std::abs(r.bottom - r.top)) * 100.0f / rate;
    for (int k = 0; k < kSizeMarginCount; ++k) s.margins[k] = e->m_EqDefineSpaceTbl[kMarginEntries[k]];
    return s;
}

void CSizeWindow::UpdateSizeInfo() {
    if (!CEqPref::sFloatWinState[kFloatSizeWindow]) return;
    const Shown now = shownNow();
    if (mShownValid && now == mShown) return;
    mShown = now;
    mShownValid = true;
    // The snapshot is already stored here, so without an editor the blanks are not written again
    // at each idle.
    if (!now.editor) return SetNone();
    const std::string mark = now.frame ? "B" : "";
    setText(mWidth, SizeText(now.width, now.unit) + mark);
    setText(mHeight, SizeText(now.height, now.unit) + mark);
    setText(mBaseline, SizeText(now.baseline, now.unit));
    for (int k = 0; k < kSizeMarginCount; ++k)
        setText(mMargins[k], MarginText(now.margins[k]));
}

void CSizeWindow::ListenToMessage(MessageT message, void*) {
    // Both choices are part of the snapshot, so storing them is enough for UpdateSizeInfo to see a
    // difference.
    if (message == kSizeFrameBox && mFrameBox) mFrame = mFrameBox->GetValue() != 0;
    if (message == kSizeUnitPopup && mUnit) CEqPref::sPreferredSizeInfoUnit = std::uint8_t(mUnit->GetValue());
    UpdateSizeInfo();
}

void CSizeWindow::SpendTime(const EventRecord&) {
    if (IsVisible()) UpdateSizeInfo();
}

PaneClass SizeWindowClass() {
    return {qn_fourcc("szif"), "CSizeWindow", [](const PaneSpec& s, BuildContext& c) -> LPane* {
                return new CSizeWindow(FloatingWindowInfo(s), c.superCommander);
            }};
}

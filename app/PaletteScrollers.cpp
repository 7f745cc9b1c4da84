// The palette scrollers.
#include "app/PaletteScrollers.h"

#include "platform/framework/URegistrar.h"

#include <QScrollBar>

#include <algorithm>

namespace {

// Units needed to cover `pixels` (rounded up); 0 when not positive.
long unitsCovering(long pixels, int unit) {
    if (pixels <= 0 || unit <= 0) return 0;
    // 25 pixels with a unit of 10 give (25 + 9) / 10 = 3 units.
    return (pixels + unit - 1) / unit;
}

// Extra room the scrolled view is given when it is installed.
constexpr int kHorizontalViewGrowth = 8;
constexpr int kVerticalViewGrowth = 12;

} // namespace

// A page click keeps one unit in view: a frame of 100 and a unit of 20 make a page of 5, so the
// steps are 4 and -4. A frame holding one unit or less still gives 1 or -1, so the step for a page
// part is never 0.
long ScrollStepForPart(short part, int frameLength, int unit) {
    const long page = unit > 0 ? frameLength / unit : 0;
    switch (part) {
    case kPartBackArrow: return -1;
    case kPartForwardArrow: return 1;
    case kPartPageBack: {
        const long step = 1 - page;
        return step >= 0 ? -1 : step;
    }
    case kPartPageForward: {
        const long step = page - 1;
        return step <= 0 ? 1 : step;
    }
    default: return 0;
    }
}

// Counting position in keeps value from passing maximum when the view is scrolled beyond image
// minus frame. With unit 20, image 250, frame 100 and position 30, maximum is 150 pixels or 8
// units, and value is 2.
ScrollBarRange ScrollBarRangeFor(int unit, int frameLength, int imageLength, int position) {
    ScrollBarRange r;
    r.maximum = unitsCovering(std::max(long(imageLength) - frameLength, long(position)), unit);
    r.value = unitsCovering(position, unit);
    return r;
}

ThumbTracking ThumbTracking::Start(bool horizontal, int left, int top, int right, int bottom, int trackLength,
                                   long value, long valueRange, int pointerH, int pointerV) {
    ThumbTracking t;
    t.horizontal = horizontal;
    t.valueRange = valueRange;
    t.trackLength = trackLength;
    t.startValue = value;
    const int along = CPaletteScroller::kSlopAlong, across = CPaletteScroller::kSlopAcross;
    if (horizontal) {
        t.trackStart = left + CPaletteScroller::kTrackStartInset;
        t.slopLeft = left - along, t.slopRight = right + along;
        t.slopTop = top - across, t.slopBottom = bottom + across;
    } else {
        t.trackStart = top + CPaletteScroller::kTrackStartInset;
        t.slopLeft = left - across, t.slopRight = right + across;
        t.slopTop = top - along, t.slopBottom = bottom + along;
    }
    // Must be 0 first, as ValueFromPoint adds it. With a track from 24, 100 long, a range of 10,
    // value 3 and the pointer at 64, the pointer gives 40 * 10 / 100 = 4 and the offset becomes
    // -1; at 84 the drag then gives 6 - 1 = 5.
    t.valueOffset = 0;
    t.valueOffset = value - t.ValueFromPoint(pointerH, pointerV);
    return t;
}

long ThumbTracking::ValueFromPoint(int h, int v) const {
    // With no travel the offset equals the start value, as Start subtracted 0, so the drag leaves
    // the value alone.
    if (trackLength == 0) return valueOffset;
    const long along = (horizontal ? h : v) - trackStart;
    return along * valueRange / trackLength + valueOffset;
}

// The right and bottom edges count as outside. The result can pass the bar's range; TrackThumb
// relies on QScrollBar::setValue to bound it.
long ThumbTracking::ValueDuringDrag(int h, int v) const {
    const bool inside = h >= slopLeft && h < slopRight && v >= slopTop && v < slopBottom;
    return inside ? ValueFromPoint(h, v) : startValue;
}

CPaletteScroller::CPaletteScroller(const SPaneInfo& info, bool horizontal, int indentBefore, int indentAfter,
                                   PaneIDT scrolledViewID)
    : LView(info, new QWidget), mHorizontal(horizontal), mIndentBefore(indentBefore), mIndentAfter(indentAfter),
      mScrolledViewID(scrolledViewID) {
    if (indentBefore < 0) return; // no bar
    mBar = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, GetWidget());
    FrameResized();
    mBar->setRange(0, 0);
    mBar->setSingleStep(1);
    // Every change of the bar's value (arrows, pages, the thumb) moves the view.
    QObject::connect(mBar, &QScrollBar::valueChanged, GetWidget(), [this](int value) { AdaptToNewThumbValue(value); });
}

void CPaletteScroller::FrameResized() {
    if (!mBar) return;
    const int w = GetWidget() ? GetWidget()->width() : 0, h = GetWidget() ? GetWidget()->height() : 0;
    if (mHorizontal)
        mBar->setGeometry(mIndentBefore, h - kBarFromBottom, std::max(0, w - mIndentBefore - mIndentAfter),
                          kBarThickness);
    else
        mBar->setGeometry(w - kVerticalBarWidth, mIndentBefore, kVerticalBarWidth, std::max(0, h - mIndentBefore));
    AdjustScrollBars();
}

void CPaletteScroller::SubPaneAdded(LPane* pane) {
    // The first match wins: once mImage is set, later panes are ignored.
    if (!pane || mImage || pane->GetPaneID() != mScrolledViewID) return;
    auto* image = dynamic_cast<ScrolledImage*>(pane);
    if (!image) return;
    const QSize size = pane->GetWidget() ? pane->GetWidget()->size() : QSize();
    if (mHorizontal)
        pane->ResizeFrameTo(size.width() + kHorizontalViewGrowth, size.height());
    else
        pane->ResizeFrameTo(size.width(), size.height() + kVerticalViewGrowth);
    InstallView(image);
}

void CPaletteScroller::InstallView(ScrolledImage* image) {
    mImage = image;
    AdjustScrollBars();
}

void CPaletteScroller::AdjustScrollBars() {
    // During a drag the range must stay as ThumbTracking saved it, so changes wait for
    // EndThumbTracking.
    if (!mBar || mTracking) return;
    // Without the blocker, setting the bar would scroll the view through AdaptToNewThumbValue: a
    // position of 30 with unit 20 shows as 2, which would move the view to 40.
    const QSignalBlocker quiet(mBar);
    if (!mImage) {
        mBar->setRange(0, 0);
        return;
    }
    const int unit = mImage->ScrollUnit(mHorizontal);
    const ScrollBarRange r = ScrollBarRangeFor(unit, mImage->FrameLength(mHorizontal), mImage->ImageLength(mHorizontal),
                                               mImage->ScrollPosition(mHorizontal));
    mBar->setRange(0, int(r.maximum));
    mBar->setValue(int(r.value));
    mBar->setPageStep(int(std::max(1L, ScrollStepForPart(kPartPageForward, mImage->FrameLength(mHorizontal), unit))));
}

void CPaletteScroller::Scroll(short part) {
    if (!mBar || !mImage) return;
    const long step = ScrollStepForPart(part, mImage->FrameLength(mHorizontal), mImage->ScrollUnit(mHorizontal));
    if (step == 0) return;
    // QScrollBar bounds the value, and its valueChanged signal does the scrolling through
    // AdaptToNewThumbValue; at either end nothing changes and nothing scrolls.
    mBar->setValue(int(mBar->value() + step));
    mBar->setFocus();
}

void CPaletteScroller::AdaptToNewThumbValue(long value) {
    if (!mImage) return;
    const int unit = mImage->ScrollUnit(mHorizontal);
    // Kept because ScrollPinnedBy may move less than asked; the unit counter is fed from the
    // distance really moved.
    const int before = mImage->ScrollPosition(mHorizontal);
    const int delta = int(value * unit) - before;
    if (delta == 0) return;
    if (mHorizontal)
        mImage->ScrollPinnedBy(delta, 0);
    else
        mImage->ScrollPinnedBy(0, delta);
    // The horizontal view counts the units it has scrolled (its first visible button).
    if (mHorizontal && unit > 0) mImage->AddToUnitCounter((mImage->ScrollPosition(true) - before) / unit);
}

int CPaletteScroller::TrackLength() const {
    if (!mBar) return 0;
    // The thumb travels between the two arrows.
    const int length = mHorizontal ? mBar->width() : mBar->height();
    // A bar 200 long leaves 152; one shorter than both arrows gives 0, which ValueFromPoint
    // handles.
    return std::max(0, length - 2 * kTrackStartInset);
}

void CPaletteScroller::StartThumbTracking(int pointerH, int pointerV) {
    if (!mBar) return;
    const QRect g = mBar->geometry();
    // left + width is used because QRect::right() is one pixel less, and the slop rectangle
    // excludes its right edge.
    mTrack = ThumbTracking::Start(mHorizontal, g.left(), g.top(), g.left() + g.width(), g.top() + g.height(),
                                  TrackLength(), mBar->value(), mBar->maximum() - mBar->minimum(), pointerH, pointerV);
    mTracking = true;
}

void CPaletteScroller::TrackThumb(int pointerH, int pointerV) {
    if (!mTracking || !mBar) return;
    mBar->setValue(int(mTrack.ValueDuringDrag(pointerH, pointerV)));
}

void CPaletteScroller::EndThumbTracking() {
    // Cleared first, or AdjustScrollBars would return at once; the call then takes in what changed
    // during the drag.
    mTracking = false;
    AdjustScrollBars();
}

LPane* MakePaletteScroller(const PaneSpec& s, bool horizontal) {
    const int first = int(s.Int("indent1", 0, -32768, 32767));
    const int second = int(s.Int("indent2", 0, -32768, 32767));
    // A vertical scroller does not use the second indent, so it gets 0; a negative first one gives
    // a scroller without a bar.
    return new CPaletteScroller(s.Info(), horizontal, first, horizontal ? second : 0, s.PaneID("view"));
}

// The palette scrollers: arrow and page steps, the bar's range, live thumb
// dragging with its slop rectangle, and a scrolled view that follows.
#include "app/PaletteScrollers.h"
#include "platform/framework/URegistrar.h"
#include "tests/QtTestApp.h"

#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A scrolled image along one direction, scrolled within its bounds.
class FakeImage : public ScrolledImage {
public:
    FakeImage(int unit, int frame, int image) : unit(unit), frame(frame), image(image) {}
    int ScrollUnit(bool) const override { return unit; }
    int ImageLength(bool) const override { return image; }
    int FrameLength(bool) const override { return frame; }
    int ScrollPosition(bool) const override { return position; }
    void ScrollPinnedBy(int dh, int dv) override {
        position = std::clamp(position + dh + dv, 0, std::max(0, image - frame));
        ++redraws;
    }
    void AddToUnitCounter(long units) override { counter += units; }
    int unit, frame, image, position = 0, redraws = 0;
    long counter = 0;
};

SPaneInfo info(int width, int height) {
    SPaneInfo i;
    i.width = width;
    i.height = height;
    return i;
}

} // namespace

TEST(PaletteScrollers, StepsOfArrowsAndPages) {
    struct Case {
        short part;
        int frame, unit;
        long step;
    } cases[] = {
        {kPartBackArrow, 100, 30, -1}, {kPartForwardArrow, 100, 30, 1}, {kPartPageForward, 100, 30, 2},
        {kPartPageBack, 100, 30, -2},  {kPartPageForward, 100, 60, 1},  {kPartPageBack, 100, 60, -1},
        {kPartPageForward, 20, 30, 1}, {kPartPageBack, 20, 30, -1},     {99, 100, 30, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScrollStepForPart(c.part, c.frame, c.unit), c.step) << c.part;
}

TEST(PaletteScrollers, BarRangeInWholeUnits) {
    struct Case {
        int unit, frame, image, position;
        long maximum, value;
    } cases[] = {
        {30, 200, 500, 0, 10, 0}, {30, 200, 500, 45, 10, 2}, {30, 200, 0, 0, 0, 0},
        {30, 200, 150, 0, 0, 0},  {30, 200, 150, 70, 3, 3},  {0, 200, 500, 10, 0, 0},
    };
    for (const Case& c : cases) {
        const ScrollBarRange r = ScrollBarRangeFor(c.unit, c.frame, c.image, c.position);
        EXPECT_EQ(r.maximum, c.maximum) << c.image << "/" << c.position;
        EXPECT_EQ(r.value, c.value) << c.image << "/" << c.position;
    }
}

TEST(PaletteScrollers, ThumbFollowsThePointerInsideTheSlop) {
    // A horizontal bar from x 10 to 210 at y 100..110, range 0..20, value 5.
    const ThumbTracking t = ThumbTracking::Start(true, 10, 100, 210, 110, 152, 5, 20, 72, 105);
    EXPECT_EQ(t.trackStart, 34);
    // The thumb does not jump at the start.
    EXPECT_EQ(t.ValueDuringDrag(72, 105), 5);
    EXPECT_EQ(t.ValueDuringDrag(72 + 76, 105), 15);
    // 26 pixels above or below the bar: back to the start value.
    EXPECT_EQ(t.ValueDuringDrag(148, 100 - 26), 5);
    EXPECT_EQ(t.ValueDuringDrag(148, 110 + 25), 5);
    EXPECT_EQ(t.ValueDuringDrag(148, 100 - 25), 15);
    // Along the bar the slop reaches 113 pixels past its ends.
    EXPECT_NE(t.ValueDuringDrag(210 + 112, 105), 5);
    EXPECT_EQ(t.ValueDuringDrag(210 + 113, 105), 5);
    // A vertical bar measures along v and has its slop turned.
    const ThumbTracking v = ThumbTracking::Start(false, 100, 10, 112, 210, 152, 0, 20, 106, 34);
    EXPECT_EQ(v.trackStart, 34);
    EXPECT_EQ(v.ValueDuringDrag(106, 34 + 76), 10);
    EXPECT_EQ(v.ValueDuringDrag(100 - 26, 110), 0);
    EXPECT_EQ(v.ValueDuringDrag(106, 210 + 112), v.ValueFromPoint(106, 322));
}

TEST(PaletteScrollers, TheViewFollowsTheBar) {
    qntest::QtApp();
    CPaletteScroller scroller(info(220, 40), true, 10, 10, 0);
    ASSERT_NE(scroller.Bar(), nullptr);
    EXPECT_EQ(scroller.Bar()->geometry(), QRect(10, 24, 200, 10));
    EXPECT_EQ(scroller.Bar()->maximum(), 0);
    FakeImage image(30, 100, 500);
    scroller.InstallView(&image);
    EXPECT_EQ(scroller.Bar()->maximum(), 14); // (500 - 100) / 30 rounded up
    scroller.Scroll(kPartPageForward);
    EXPECT_EQ(scroller.Bar()->value(), 2);
    EXPECT_EQ(image.position, 60);
    EXPECT_EQ(image.counter, 2);
    scroller.Scroll(kPartBackArrow);
    EXPECT_EQ(image.position, 30);
    EXPECT_EQ(image.counter, 1);
    // Dragging the thumb far away puts it back.
    scroller.StartThumbTracking(40, 29);
    EXPECT_TRUE(scroller.IsTrackingThumb());
    scroller.TrackThumb(140, 29);
    const int dragged = scroller.Bar()->value();
    EXPECT_GT(dragged, 1);
    EXPECT_EQ(image.position, dragged * 30 > 400 ? 400 : dragged * 30);
    scroller.TrackThumb(140, 29 + 60);
    EXPECT_EQ(scroller.Bar()->value(), 1);
    EXPECT_EQ(image.position, 30);
    scroller.EndThumbTracking();
    EXPECT_FALSE(scroller.IsTrackingThumb());
    // A view without an image to scroll: range 0..0.
    FakeImage none(30, 100, 0);
    scroller.InstallView(&none);
    EXPECT_EQ(scroller.Bar()->maximum(), 0);

    // The vertical twin: its bar on the right, the unit counter untouched.
    CPaletteScroller vertical(info(40, 220), false, 20, 0, 0);
    EXPECT_EQ(vertical.Bar()->geometry(), QRect(28, 20, 12, 200));
    FakeImage column(30, 100, 500);
    vertical.InstallView(&column);
    vertical.Scroll(kPartForwardArrow);
    EXPECT_EQ(column.position, 30);
    EXPECT_EQ(column.counter, 0);
    // A negative indent: no bar, and clicks do nothing.
    CPaletteScroller bare(info(40, 220), false, -1, 0, 0);
    EXPECT_EQ(bare.Bar(), nullptr);
    bare.InstallView(&column);
    bare.Scroll(kPartForwardArrow);
    EXPECT_EQ(column.position, 30);
}

TEST(PaletteScrollers, BuiltFromLayouts) {
    qntest::QtApp();
    PaneSpec s;
    s.classID = kHorizontalScrollerClassID;
    s.width = 300;
    s.height = 40;
    s.attrs = {{"indent1", "16"}, {"indent2", "16"}, {"view", "1234"}};
    std::unique_ptr<LPane> pane(MakePaletteScroller(s, true));
    auto* scroller = dynamic_cast<CPaletteScroller*>(pane.get());
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->IsHorizontal());
    EXPECT_EQ(scroller->Bar()->width(), 268);
}

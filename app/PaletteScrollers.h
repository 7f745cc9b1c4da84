#pragma once
// The thin scrollers of the palette rows: one scrolled view and one scroll
// bar, horizontal (class 'scrc') or vertical ('cVTs').  The bar's value
// counts the view's scroll units; arrow and page clicks step it, and the
// view follows the thumb live while it is dragged.  A thumb dragged far
// from the bar (outside the slop rectangle) goes back to where it started.
#include "platform/framework/LView.h"

#include <functional>

class QScrollBar;

inline constexpr ClassIDT kHorizontalScrollerClassID = qn_fourcc("scrc");
inline constexpr ClassIDT kVerticalScrollerClassID = qn_fourcc("cVTs");

// Parts of a scroll bar that a click hits.
inline constexpr short kPartBackArrow = 20; // left or up
inline constexpr short kPartForwardArrow = 21;
inline constexpr short kPartPageBack = 22;
inline constexpr short kPartPageForward = 23;

// The scroll step, in units, of a click on `part` for a frame of
// `frameLength` pixels and a unit of `unit` pixels (0 for other parts).
long ScrollStepForPart(short part, int frameLength, int unit);

// The bar's maximum and value for a view: max(image - frame, position) and
// the position, each rounded up to whole units, 0 when not positive.
struct ScrollBarRange {
    long maximum = 0;
    long value = 0;
};
ScrollBarRange ScrollBarRangeFor(int unit, int frameLength, int imageLength, int position);

// What a scrolled view offers its scroller (along one direction).
class ScrolledImage {
public:
    virtual ~ScrolledImage() = default;
    virtual int ScrollUnit(bool horizontal) const = 0;
    virtual int ImageLength(bool horizontal) const = 0;
    virtual int FrameLength(bool horizontal) const = 0;
    virtual int ScrollPosition(bool horizontal) const = 0;
    // Scrolls by pixels, kept inside the image, and redraws.
    virtual void ScrollPinnedBy(int dh, int dv) = 0;
    // The view's own count of units scrolled (the first visible button).
    virtual void AddToUnitCounter(long /*units*/) {}
};

// A thumb drag: the value under a pointer position, and the slop rectangle
// outside which the value goes back to the start value.
struct ThumbTracking {
    bool horizontal = true;
    long valueRange = 0;  // maximum - minimum at the start
    int trackStart = 0;   // pixel of the minimum value
    int trackLength = 0;  // thumb travel from minimum to maximum
    long startValue = 0;  // value when the drag began
    long valueOffset = 0; // start value minus the value under the pointer at the start
    int slopLeft = 0, slopTop = 0, slopRight = 0, slopBottom = 0;

    // Starts a drag of a bar occupying (left, top, right, bottom) with the
    // given thumb travel, the bar's value, range and the pointer.
    static ThumbTracking Start(bool horizontal, int left, int top, int right, int bottom, int trackLength, long value,
                               long valueRange, int pointerH, int pointerV);
    // Value from the pointer along the bar (integer arithmetic, truncating).
    long ValueFromPoint(int h, int v) const;
    // The value a pointer position gives during the drag.
    long ValueDuringDrag(int h, int v) const;
};

class CPaletteScroller : public LView {
public:
    CPaletteScroller(const SPaneInfo& info, bool horizontal, int indentBefore, int indentAfter, PaneIDT scrolledViewID);

    bool IsHorizontal() const { return mHorizontal; }
    QScrollBar* Bar() const { return mBar; }
    ScrolledImage* GetScrolledImage() const { return mImage; }
    // Installs the scrolled view (not owned) and adjusts the bar.
    void InstallView(ScrolledImage* image);
    void AdjustScrollBars();
    // An arrow or page click on the bar.
    void Scroll(short part);
    // Thumb dragging, with the pointer in the scroller's coordinates.
    void StartThumbTracking(int pointerH, int pointerV);
    void TrackThumb(int pointerH, int pointerV);
    void EndThumbTracking();
    bool IsTrackingThumb() const { return mTracking; }
    // The view's image size changed.
    void SubImageChanged() { AdjustScrollBars(); }
    // The scroller's frame changed size: the bar keeps its indents and side.
    void FrameResized();

    // Layout constants.
    static constexpr int kBarThickness = 10;     // horizontal bar height
    static constexpr int kVerticalBarWidth = 12; // vertical bar width
    static constexpr int kBarFromBottom = 16;    // horizontal bar top = height - 16
    static constexpr int kTrackStartInset = 24;  // arrow before the thumb's track
    static constexpr int kSlopAlong = 113;       // slop along the bar
    static constexpr int kSlopAcross = 25;       // slop across the bar

protected:
    // The pane with the scrolled view's ID, when it offers a scrolled image,
    // is given the room of the bar's side and installed.
    void SubPaneAdded(LPane* pane) override;

private:
    void AdaptToNewThumbValue(long value);
    int TrackLength() const;

    bool mHorizontal;
    int mIndentBefore = 0, mIndentAfter = 0;
    QScrollBar* mBar = nullptr;
    ScrolledImage* mImage = nullptr;
    PaneIDT mScrolledViewID;
    bool mTracking = false;
    ThumbTracking mTrack;
};

struct PaneSpec;
// A scroller built from a layout: attributes "indent1" and "indent2" (the
// horizontal bar's left and right indents, or the vertical bar's top indent;
// negative: no bar) and "view" (the scrolled view's pane ID).
LPane* MakePaletteScroller(const PaneSpec& spec, bool horizontal);

#pragma once
// The scroller of a document window's equation view: the view fills the
// area left of and above two scroll bars; the bars show and move the view's
// scroll position in its picture, which the view redraws (it moves no bits).
#include "platform/framework/LView.h"

#include <QSize>

class CEqView;
class QScrollBar;

inline constexpr ClassIDT kEqScrollerClassID = qn_fourcc("EQSC");
inline constexpr PaneIDT kEqScrollerPaneID = qn_fourcc("EQSR");

class CEqScroller : public LView {
public:
    explicit CEqScroller(const SPaneInfo& info);

    CEqView* GetView() const { return mView; }
    // The visible area's size (the view's frame).
    QSize ViewportSize() const;
    // One arrow step: part 20 back (up or left), 21 forward.
    void VertScroll(int part);
    void HorizScroll(int part);
    // Brings the bars' ranges and values up to the view's picture and scroll position.
    void AdjustScrollBars();
    QScrollBar* VerticalBar() const { return mVBar; }
    QScrollBar* HorizontalBar() const { return mHBar; }

    // Pixels of one arrow step.
    static constexpr int kArrowStep = 16;

protected:
    void SubPaneAdded(LPane* pane) override;

private:
    void BarMoved();
    CEqView* mView = nullptr;
    QScrollBar* mVBar = nullptr;
    QScrollBar* mHBar = nullptr;
    bool mAdjusting = false;
};

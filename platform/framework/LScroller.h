#pragma once
// A scroller: shows its one sub pane (the scrolled view) through a scroll
// area with scroll bars.
#include "platform/framework/LView.h"

class LScroller : public LView {
public:
    explicit LScroller(const SPaneInfo& info);
    LPane* GetScrollingView() const { return mScrolled; }
    void ScrollTo(int h, int v);
    int GetScrollH() const;
    int GetScrollV() const;

protected:
    void SubPaneAdded(LPane* pane) override;

private:
    LPane* mScrolled = nullptr;
};

/*
 * Puts the first sub pane that has a widget into a QScrollArea and scrolls by setting the area's
 * scroll bars, which limit a position outside their range to its nearest end.
 */
#include "platform/framework/LScroller.h"

#include <QScrollArea>
#include <QScrollBar>

LScroller::LScroller(const SPaneInfo& info) : LView(info, new QScrollArea) {}

void LScroller::SubPaneAdded(LPane* pane) {
    if (mScrolled || !pane->GetWidget()) return;
    mScrolled = pane;
    auto* area = static_cast<QScrollArea*>(GetWidget());
    area->setWidget(pane->GetWidget());
    // The scrolled pane keeps its own size instead of being stretched to the area.
    area->setWidgetResizable(false);
}

void LScroller::ScrollTo(int h, int v) {
    auto* area = static_cast<QScrollArea*>(GetWidget());
    area->horizontalScrollBar()->setValue(h);
    area->verticalScrollBar()->setValue(v);
}

int LScroller::GetScrollH() const { return static_cast<QScrollArea*>(GetWidget())->horizontalScrollBar()->value(); }
int LScroller::GetScrollV() const { return static_cast<QScrollArea*>(GetWidget())->verticalScrollBar()->value(); }

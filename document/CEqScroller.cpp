/*
 * Keeps two scroll bars and one equation view in step. A moved bar sends both values to the view,
 * which clamps and redraws, then calls the listener set here to copy its limits and position back
 * into the bars. A shared flag stops that copy from counting as a new move.
 */
#include "document/CEqScroller.h"

#include "document/CEqView.h"
#include "document/ViewScrollBarStyle.h"

#include <QGridLayout>
#include <QScrollBar>

#include <algorithm>

CEqScroller::CEqScroller(const SPaneInfo& info) : LView(info, new QWidget) {
    auto* grid = new QGridLayout(GetWidget());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    mVBar = new QScrollBar(Qt::Vertical, GetWidget());
    mHBar = new QScrollBar(Qt::Horizontal, GetWidget());
    grid->addWidget(mVBar, 0, 1);
    grid->addWidget(mHBar, 1, 0);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    for (QScrollBar* bar : {mVBar, mHBar}) bar->setStyle(ViewScrollBarStyle::Instance());
    mVBar->setSingleStep(kArrowStep);
    mHBar->setSingleStep(kArrowStep);
    QObject::connect(mVBar, &QScrollBar::valueChanged, GetWidget(), [this] { BarMoved(); });
    QObject::connect(mHBar, &QScrollBar::valueChanged, GetWidget(), [this] { BarMoved(); });
}

void CEqScroller::SubPaneAdded(LPane* pane) {
    auto* view = dynamic_cast<CEqView*>(pane);
    if (!view || mView) return;
    mView = view;
    static_cast<QGridLayout*>(GetWidget()->layout())->addWidget(view->GetWidget(), 0, 0);
    view->SetScrollListener([this] { AdjustScrollBars(); });
    AdjustScrollBars();
}

QSize CEqScroller::ViewportSize() const { return mView ? mView->GetWidget()->size() : QSize(); }

void CEqScroller::AdjustScrollBars() {
    if (!mView || mAdjusting) return;
    // The setters below may emit valueChanged; without the flag, BarMoved could scroll the view
    // with one bar updated and the other stale.
    mAdjusting = true;
    // The ranges and the values both come from the view's own scroll limits.
    QSize frame = ViewportSize();
    // Ranges come before values because a bar clamps: under an old maximum of 100, position 240
    // would stop at 100.
    mHBar->setRange(0, mView->ScrollRangeH());
    mVBar->setRange(0, mView->ScrollRangeV());
    mHBar->setPageStep(std::max(1, frame.width()));
    mVBar->setPageStep(std::max(1, frame.height()));
    mHBar->setValue(mView->ScrollH());
    mVBar->setValue(mView->ScrollV());
    mAdjusting = false;
}

void CEqScroller::BarMoved() {
    if (!mView || mAdjusting) return;
    mView->ScrollImageTo(mHBar->value(), mVBar->value());
}

// Any part but 20 steps forward; the bar clamps, so from 10 a step back ends at 0.
void CEqScroller::VertScroll(int part) { mVBar->setValue(mVBar->value() + (part == 20 ? -kArrowStep : kArrowStep)); }

void CEqScroller::HorizScroll(int part) { mHBar->setValue(mHBar->value() + (part == 20 ? -kArrowStep : kArrowStep)); }

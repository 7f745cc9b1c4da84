/*
 * Owns the sub panes in mSubPanes and keeps three things in step for each: its place in that list,
 * its mSuperView and its widget's Qt parent. The order of the list decides how FindPaneByID
 * searches, how FinishCreateTree finishes and how Tab moves.
 */
#include "platform/framework/LView.h"

#include <QWidget>

#include <algorithm>

namespace {

bool takesTab(const QWidget* w) { return w->focusPolicy() & Qt::TabFocus; }

void collectTabStops(const LPane* pane, std::vector<QWidget*>& out) {
    QWidget* w = pane->GetWidget();
    const auto* view = dynamic_cast<const LView*>(pane);
    if (w && takesTab(w)) {
        out.push_back(w);
    } else if (w && !view) {
        // A control built of several widgets counts as one stop: its first part that takes Tab.
        for (QWidget* part : w->findChildren<QWidget*>())
            if (takesTab(part)) {
                out.push_back(part);
                break;
            }
    }
    if (view)
        for (const LPane* sub : view->GetSubPanes()) collectTabStops(sub, out);
}

} // namespace

LView::LView(const SPaneInfo& info) : LPane(info) {}

LView::LView(const SPaneInfo& info, QWidget* widget) : LPane(info, widget) {}

LView::~LView() {
    // Sub panes go first, while their widgets' parent still exists.
    while (!mSubPanes.empty()) {
        LPane* p = mSubPanes.back();
        mSubPanes.pop_back();
        // With mSuperView cleared, ~LPane does not call back into this list.
        p->mSuperView = nullptr;
        delete p;
    }
}

void LView::AddSubPane(LPane* pane) {
    if (!pane || pane == this) return;
    if (pane->mSuperView && pane->mSuperView != this) pane->mSuperView->ForgetSubPane(pane);
    if (std::find(mSubPanes.begin(), mSubPanes.end(), pane) == mSubPanes.end()) mSubPanes.push_back(pane);
    pane->mSuperView = this;
    if (QWidget* w = pane->GetWidget()) {
        QRect g = w->geometry();
        // setParent hides a widget and moves it to 0, 0, so the frame is put back and the widget
        // shown again unless hide() was called on it. A widget never shown is hidden too, but
        // without the explicit mark.
        bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        w->setParent(ContentWidget());
        w->setGeometry(g);
        if (!hidden) w->show();
    }
    SubPaneAdded(pane);
}

void LView::DeleteSubPane(LPane* pane) {
    auto it = std::find(mSubPanes.begin(), mSubPanes.end(), pane);
    if (it == mSubPanes.end()) return;
    mSubPanes.erase(it);
    pane->mSuperView = nullptr;
    delete pane;
}

// Leaves pane->mSuperView as it is: AddSubPane sets it anew, and ~LPane has no more use for it.
void LView::ForgetSubPane(LPane* pane) {
    mSubPanes.erase(std::remove(mSubPanes.begin(), mSubPanes.end(), pane), mSubPanes.end());
}

LPane* LView::FindPaneByID(PaneIDT id) {
    if (GetPaneID() == id) return this;
    for (LPane* p : mSubPanes) {
        if (p->GetPaneID() == id) return p;
        if (LView* v = p->AsView())
            if (LPane* found = v->FindPaneByID(id)) return found;
    }
    return nullptr;
}

// Sub panes finish before the view that holds them. A FinishCreateSelf may add panes to its own
// view, whose loop is over, but not to a view still being walked: that would invalidate the
// iteration.
void LView::FinishCreateTree() {
    for (LPane* p : mSubPanes) {
        if (LView* v = p->AsView())
            v->FinishCreateTree();
        else
            p->FinishCreate();
    }
    FinishCreate();
}

void LView::ArrangeTabOrder() {
    std::vector<QWidget*> stops;
    collectTabStops(this, stops);
    for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

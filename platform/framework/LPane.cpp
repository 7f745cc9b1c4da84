/*
 * Ties each pane to one QWidget in both directions: the pane holds a QPointer, and the widget
 * carries the pane's address in a dynamic property that PaneOfWidget reads. The constructor adopts
 * the widget before Place runs, because AddSubPane there gives the widget its Qt parent and Place
 * then sets its frame within it.
 */
#include "platform/framework/LPane.h"

#include "platform/framework/LView.h"
#include "platform/framework/PaneWidget.h"

namespace {
constexpr const char* kPaneProperty = "qnPane";
} // namespace

LPane* PaneOfWidget(const QWidget* widget) {
    if (!widget) return nullptr;
    return static_cast<LPane*>(widget->property(kPaneProperty).value<void*>());
}

LPane::LPane(const SPaneInfo& info) : LPane(info, nullptr) {}

LPane::LPane(const SPaneInfo& info, QWidget* widget) {
    AdoptWidget(widget ? widget : new PaneWidget(this));
    Place(info);
}

// The super view drops the pane first, unless it has already cleared mSuperView to delete the pane
// itself. A PaneWidget is detached before it is deleted, as the derived parts of the pane are gone
// by now. mWidget is null when Qt has deleted the widget already.
LPane::~LPane() {
    if (mSuperView) mSuperView->ForgetSubPane(this);
    if (auto* pw = dynamic_cast<PaneWidget*>(mWidget.data())) pw->DetachPane();
    if (mWidget) {
        mWidget->setProperty(kPaneProperty, QVariant());
        delete mWidget.data();
    }
}

void LPane::AdoptWidget(QWidget* widget) {
    if (mWidget && mWidget != widget) {
        if (auto* pw = dynamic_cast<PaneWidget*>(mWidget.data())) pw->DetachPane();
        delete mWidget.data();
    }
    mWidget = widget;
    if (widget) widget->setProperty(kPaneProperty, QVariant::fromValue(static_cast<void*>(this)));
}

void LPane::Place(const SPaneInfo& info) {
    mPaneID = info.paneID;
    if (info.superView) info.superView->AddSubPane(this);
    if (mWidget) {
        // A width and height both 0 keep the widget's own geometry; 80 by 0 sets a frame of height
        // 0, and -5 by 80 one of width 0.
        if (info.width > 0 || info.height > 0)
            mWidget->setGeometry(info.left, info.top, std::max(info.width, 0), std::max(info.height, 0));
        mWidget->setEnabled(info.enabled);
        if (!info.visible)
            mWidget->hide();
        else if (info.superView)
            mWidget->show();
    }
}

void LPane::Show() {
    if (mWidget) mWidget->show();
}

void LPane::Hide() {
    if (mWidget) mWidget->hide();
}

bool LPane::IsVisible() const { return mWidget && mWidget->isVisible(); }

void LPane::Enable() {
    if (mWidget) mWidget->setEnabled(true);
}

void LPane::Disable() {
    if (mWidget) mWidget->setEnabled(false);
}

bool LPane::IsEnabled() const { return mWidget && mWidget->isEnabled(); }

QRect LPane::GetFrame() const { return mWidget ? mWidget->geometry() : QRect(); }

void LPane::ResizeFrameTo(int width, int height) {
    if (mWidget) mWidget->resize(std::max(width, 0), std::max(height, 0));
}

void LPane::PlaceInSuperFrameAt(int h, int v) {
    if (mWidget) mWidget->move(h, v);
}

void LPane::Refresh() {
    if (mWidget) mWidget->update();
}

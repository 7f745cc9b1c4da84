#include "platform/framework/LMultiPanelView.h"

#include "platform/framework/LControl.h"
#include "platform/framework/UReanimator.h"

#include <QStackedWidget>

#include <algorithm>

LMultiPanelView::LMultiPanelView(const SPaneInfo& info) : LView(info, new QStackedWidget) {}

void LMultiPanelView::AddPanel(LView* panel) {
    if (!panel) return;
    mAdding = true;
    AddSubPane(panel);
    mAdding = false;
    if (std::find(mPanels.begin(), mPanels.end(), panel) == mPanels.end()) {
        mPanels.push_back(panel);
        static_cast<QStackedWidget*>(GetWidget())->addWidget(panel->GetWidget());
    }
    if (mCurrent == 0) SetValue(1);
}

void LMultiPanelView::SubPaneAdded(LPane* pane) {
    if (mAdding) return;
    if (auto* v = dynamic_cast<LView*>(pane)) {
        mPanels.push_back(v);
        static_cast<QStackedWidget*>(GetWidget())->addWidget(v->GetWidget());
        if (mCurrent == 0) mCurrent = 1;
    }
}

LView* LMultiPanelView::GetPanel(int number) const {
    return number >= 1 && number <= CountPanels() ? mPanels[std::size_t(number - 1)] : nullptr;
}

void LMultiPanelView::SetValue(std::int32_t number) {
    if (number < 1 || number > CountPanels()) return;
    mCurrent = number;
    static_cast<QStackedWidget*>(GetWidget())->setCurrentWidget(mPanels[std::size_t(number - 1)]->GetWidget());
}

void LMultiPanelView::ListenToMessage(MessageT message, void* ioParam) {
    if (message == mSwitchMessage && ioParam) SetValue(*static_cast<std::int32_t*>(ioParam));
}

void LMultiPanelView::FinishCreateSelf() {
    for (ResIDT id : mPanelLayouts) {
        LView* panel = UReanimator::BuildView(id, nullptr);
        panel->FinishCreateTree();
        AddPanel(panel);
    }
    mPanelLayouts.clear();
    if (mSwitchPaneID) {
        LView* top = this;
        while (top->GetSuperView()) top = top->GetSuperView();
        auto* sw = top->FindPaneByIDT<LControl>(mSwitchPaneID);
        mSwitchMessage = sw->GetValueMessage();
        sw->AddListener(this);
        SetValue(sw->GetValue());
    }
}

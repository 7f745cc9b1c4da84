/*
 * Numbers the panels from 1 in mPanels, next to LView's own list of sub panes, and shows one at a
 * time through a QStackedWidget. Layout IDs are built in FinishCreateSelf, while AddPanel and a
 * direct AddSubPane bring in views made elsewhere. SetValue shows a panel, building it again if it
 * was deleted, and then brings the switch in line; a change of the switch comes back through
 * ListenToMessage to the same SetValue.
 */
#include "platform/framework/LMultiPanelView.h"

#include "platform/framework/LControl.h"
#include "platform/framework/UReanimator.h"

#include <QStackedWidget>

#include <algorithm>

LMultiPanelView::LMultiPanelView(const SPaneInfo& info) : LView(info, new QStackedWidget) {}

void LMultiPanelView::AppendPanel(LView* panel, ResIDT layout) {
    mPanels.push_back(Entry{panel, layout});
    static_cast<QStackedWidget*>(GetWidget())->addWidget(panel->GetWidget());
}

void LMultiPanelView::AddPanel(LView* panel) {
    if (!panel) return;
    mAdding = true;
    AddSubPane(panel);
    mAdding = false;
    // A panel added again keeps its number and its layout.
    auto known = std::find_if(mPanels.begin(), mPanels.end(), [panel](const Entry& e) { return e.panel == panel; });
    if (known == mPanels.end()) AppendPanel(panel, 0);
    if (mCurrent == 0) SetValue(1);
    ArrangeWindowTabOrder();
}

void LMultiPanelView::ArrangeWindowTabOrder() {
    // A panel built after its window takes its place in the Tab order, before
    // the fields that follow this view (a dialog's buttons).
    LView* top = this;
    while (top->GetSuperView()) top = top->GetSuperView();
    top->ArrangeTabOrder();
}

void LMultiPanelView::SubPaneAdded(LPane* pane) {
    if (mAdding) return;
    if (auto* v = dynamic_cast<LView*>(pane)) {
        AppendPanel(v, 0);
        if (mCurrent == 0) mCurrent = 1;
    }
}

LView* LMultiPanelView::GetPanel(int number) const {
    return number >= 1 && number <= CountPanels() ? mPanels[std::size_t(number - 1)].panel : nullptr;
}

ResIDT LMultiPanelView::GetPanelLayout(int number) const {
    return number >= 1 && number <= CountPanels() ? mPanels[std::size_t(number - 1)].layout : 0;
}

LView* LMultiPanelView::BuildPanel(int number) {
    Entry& entry = mPanels[std::size_t(number - 1)];
    if (entry.panel || !entry.layout) return entry.panel;
    LView* panel = UReanimator::BuildView(entry.layout, nullptr);
    panel->FinishCreateTree();
    // Without the flag SubPaneAdded would append a second entry for this panel, and the growth of
    // mPanels could leave `entry` dangling.
    mAdding = true;
    AddSubPane(panel);
    mAdding = false;
    entry.panel = panel;
    static_cast<QStackedWidget*>(GetWidget())->addWidget(panel->GetWidget());
    ArrangeWindowTabOrder();
    return panel;
}

LView* LMultiPanelView::ShowPanel(int number) {
    if (number < 1 || number > CountPanels()) return nullptr;
    LView* panel = BuildPanel(number);
    if (!panel) return nullptr;
    mCurrent = number;
    static_cast<QStackedWidget*>(GetWidget())->setCurrentWidget(panel->GetWidget());
    return panel;
}

// Later panels keep their numbers: with panel 2 of 3 deleted, GetPanel(2) is null, GetPanel(3)
// still answers and ShowPanel(2) builds the panel again.
bool LMultiPanelView::DeletePanel(int number) {
    if (number < 1 || number > CountPanels()) return false;
    Entry& entry = mPanels[std::size_t(number - 1)];
    // A panel made by code has no layout to build it again from: it stays.
    if (!entry.panel || !entry.layout) return false;
    LView* panel = entry.panel;
    entry.panel = nullptr;
    // Deleting the panel deletes its widget, which leaves the stack with it.
    DeleteSubPane(panel);
    return true;
}

// A number out of range changes no panel, but the switch is still set back to the one shown.
void LMultiPanelView::SetValue(std::int32_t number) {
    ShowPanel(number);
    ShowSwitchValue();
}

// The comparison also ends the round trip when setting the switch sends its message back to
// ListenToMessage.
void LMultiPanelView::ShowSwitchValue() {
    // The switch (the tab bar) always names the panel shown, also when the
    // panel was chosen by code.
    if (mSwitch && mCurrent != 0 && mSwitch->GetValue() != mCurrent) mSwitch->SetValue(mCurrent);
}

void LMultiPanelView::ListenToMessage(MessageT message, void* ioParam) {
    if (message == mSwitchMessage && ioParam) SetValue(*static_cast<std::int32_t*>(ioParam));
}

void LMultiPanelView::FinishCreateSelf() {
    for (ResIDT id : mPanelLayouts) {
        LView* panel = UReanimator::BuildView(id, nullptr);
        // FinishCreateTree has already walked this view's sub panes when it gets here, so a panel
        // added now must be finished by hand.
        panel->FinishCreateTree();
        mAdding = true;
        AddSubPane(panel);
        mAdding = false;
        AppendPanel(panel, id);
        if (mCurrent == 0) SetValue(1);
    }
    mPanelLayouts.clear();
    if (mSwitchPaneID) {
        LView* top = this;
        while (top->GetSuperView()) top = top->GetSuperView();
        auto* sw = top->FindPaneByIDT<LControl>(mSwitchPaneID);
        mSwitch = sw;
        mSwitchMessage = sw->GetValueMessage();
        sw->AddListener(this);
        // The switch's first value overrides the panel 1 shown above; a value of 0 leaves panel 1
        // and sets the switch to 1.
        SetValue(sw->GetValue());
    }
}

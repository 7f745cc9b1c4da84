#pragma once
// A view that shows one of several panels (each a view of its own, usually
// built from a layout).  Its value is the panel shown, from 1.  It can follow
// a tabs control or a pop-up menu: their value picks the panel.
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LView.h"

#include <vector>

class LMultiPanelView : public LView, public LListener {
public:
    explicit LMultiPanelView(const SPaneInfo& info);

    // Adds a panel (a view, taken over) as the next panel.
    void AddPanel(LView* panel);
    int CountPanels() const { return int(mPanels.size()); }
    LView* GetPanel(int number) const;
    std::int32_t GetValue() const override { return mCurrent; }
    void SetValue(std::int32_t number) override;
    void SwitchToPanel(int number) { SetValue(number); }
    // Follows a switch control: its value message picks the panel.
    void SetSwitchMessage(MessageT message) { mSwitchMessage = message; }
    void ListenToMessage(MessageT message, void* ioParam) override;

    // Layout IDs of panels to build, and the pane ID of the switch control;
    // the layout builder fills them in and FinishCreate acts on them.
    std::vector<ResIDT> mPanelLayouts;
    PaneIDT mSwitchPaneID = 0;

protected:
    void SubPaneAdded(LPane* pane) override;
    void FinishCreateSelf() override;

private:
    std::vector<LView*> mPanels;
    int mCurrent = 0;
    MessageT mSwitchMessage = msg_Nothing;
    bool mAdding = false;
};

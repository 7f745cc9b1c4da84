#pragma once
// A view that shows one of several panels (each a view of its own, usually
// built from a layout).  Its value is the panel shown, from 1.  It can follow
// a tabs control or a pop-up menu: their value picks the panel.
//
// Every panel keeps the layout it was built from, so that a panel deleted to
// save memory can be built again the next time it is shown.  A panel added by
// code has no layout: it cannot be built again and is never deleted.
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LView.h"

#include <vector>

class LControl;

class LMultiPanelView : public LView, public LListener {
public:
    explicit LMultiPanelView(const SPaneInfo& info);

    // Adds a panel (a view, taken over) as the next panel.
    void AddPanel(LView* panel);
    int CountPanels() const { return int(mPanels.size()); }
    // The panel with this number; null when the number is out of range or
    // the panel is deleted and not built again yet.
    LView* GetPanel(int number) const;
    // The layout a panel is built from (0 for a panel added by code).
    ResIDT GetPanelLayout(int number) const;
    std::int32_t GetValue() const override { return mCurrent; }
    void SetValue(std::int32_t number) override;
    void SwitchToPanel(int number) { SetValue(number); }
    // Shows a panel, building it from its layout when its entry is empty;
    // returns it (null when the number is out of range or the panel cannot
    // be built).
    LView* ShowPanel(int number);
    // Deletes a panel and clears its entry (it is built again when shown).
    // A panel without a layout is kept; false then, and when there is none.
    bool DeletePanel(int number);
    // Follows a switch control: its value message picks the panel.
    void SetSwitchMessage(MessageT message) { mSwitchMessage = message; }
    void ListenToMessage(MessageT message, void* ioParam) override;

    // Layout IDs of panels to build, and the pane ID of the switch control;
    // the layout builder fills them in and FinishCreate acts on them.
    std::vector<ResIDT> mPanelLayouts;
    PaneIDT mSwitchPaneID = 0;

protected:
    // Sets the switch (the tab bar) to the panel shown, when it names another.
    void ShowSwitchValue();
    void SubPaneAdded(LPane* pane) override;
    void FinishCreateSelf() override;

private:
    void ArrangeWindowTabOrder();
    struct Entry {
        LView* panel = nullptr;
        ResIDT layout = 0;
    };
    LView* BuildPanel(int number);
    void AppendPanel(LView* panel, ResIDT layout);

    std::vector<Entry> mPanels;
    int mCurrent = 0;
    MessageT mSwitchMessage = msg_Nothing;
    LControl* mSwitch = nullptr; // the switch named in the layout, once found
    bool mAdding = false;
};

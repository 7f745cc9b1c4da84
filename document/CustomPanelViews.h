#pragma once
// Multi-panel views of the system's dialogs.
//
// CMultiPanelView ('mpvw'): switches panels as the framework's view does and
// then tells its listeners message 6502 with a pointer to the new panel's
// 16-bit number.
//
// QNMultiPanelView ('qnpn'): panels that each carry a focus pane 25000;
// switching deactivates the old panel's focus pane and hides the panel (or
// deletes it, when asked to, so that it is built again from its layout the
// next time it is shown), and shows the new panel with its focus pane active
// and the keyboard target.  Panel 0 shows no panel.
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/URegistrar.h"

#include <cstdint>

inline constexpr MessageT msg_PanelSwitched = 6502;
inline constexpr PaneIDT kPanelFocusPane = 25000;
inline constexpr ClassIDT kMultiPanelViewClassID = qn_fourcc("mpvw");
inline constexpr ClassIDT kFocusPanelViewClassID = qn_fourcc("qnpn");

class CMultiPanelView : public LMultiPanelView, public LBroadcaster {
public:
    using LMultiPanelView::LMultiPanelView;
    void SetValue(std::int32_t number) override;
};

class QNMultiPanelView : public LMultiPanelView {
public:
    using LMultiPanelView::LMultiPanelView;
    // Shows panel `index` (0: none); with `deleteOld` the panel shown until
    // now is deleted and its entry cleared.  A panel added by code has no
    // layout to build it again from, so it is hidden and kept instead.
    void SwitchToPanel(int index, bool deleteOld);
    std::int32_t GetValue() const override { return mShown; }
    void SetValue(std::int32_t number) override { SwitchToPanel(number, false); }

private:
    int mShown = 0;
};

LPane* MakeCMultiPanelView(const PaneSpec& spec, BuildContext& context);
LPane* MakeQNMultiPanelView(const PaneSpec& spec, BuildContext& context);

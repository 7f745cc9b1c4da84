/*
 * Creates the two multi-panel views from their layouts and switches their panels. One leaves the
 * switch to the framework and then broadcasts the panel's number. The other keeps its own number
 * of the shown panel and moves the focus pane's state and the keyboard target along with each
 * switch.
 */
#include "document/CustomPanelViews.h"

#include "platform/framework/LCommander.h"

namespace {

// The panels' layouts and the switch control, as the framework's creator reads them.
template <class View>
LPane* makeView(const PaneSpec& s) {
    auto* v = new View(s.Info());
    for (const std::string& id : s.List("panels")) {
        long n = 0;
        try {
            n = std::stol(id);
        } catch (...) {
            // Text that is no number becomes 0, which the range test below refuses with the same
            // error as a number out of range.
            n = 0;
        }
        if (n < 1 || n > 32767) {
            // The view has no other owner yet, so it is freed before the throw.
            delete v;
            throw FrameworkError(err_BadLayout, "bad panel layout " + id);
        }
        v->mPanelLayouts.push_back(ResIDT(n));
    }
    v->mSwitchPaneID = s.PaneID("switch");
    return v;
}

void setFocusPane(LView* panel, bool active) {
    LPane* focus = panel ? panel->FindPaneByID(kPanelFocusPane) : nullptr;
    if (!focus) return;
    if (active) {
        focus->Enable();
        // A focus pane that is no commander is enabled but cannot become the keyboard target.
        if (auto* c = dynamic_cast<LCommander*>(focus)) LCommander::SwitchTarget(c);
    } else {
        focus->Disable();
    }
}

} // namespace

void CMultiPanelView::SetValue(std::int32_t number) {
    if (number < 1 || number > CountPanels()) return;
    LMultiPanelView::SetValue(number);
    // Read back after the switch; listeners get a pointer to this local, valid only during the
    // broadcast.
    auto index = std::int16_t(LMultiPanelView::GetValue());
    BroadcastMessage(msg_PanelSwitched, &index);
}

void QNMultiPanelView::SwitchToPanel(int index, bool deleteOld) {
    if (index < 0 || index > CountPanels() || index == mShown) return;
    if (mShown > 0)
        if (LView* old = GetPanel(mShown)) {
            setFocusPane(old, false);
            old->Hide();
            if (deleteOld && GetPanelLayout(mShown) != 0) {
                // The keyboard target must not stay inside the panel that goes:
                // it moves up to the focus pane's own super commander.
                if (auto* focus = dynamic_cast<LCommander*>(old->FindPaneByID(kPanelFocusPane)))
                    if (focus->IsOnDuty()) LCommander::SwitchTarget(focus->GetSuperCommander());
                DeletePanel(mShown);
            }
        }
    // Recorded before the new panel is built, so GetValue already answers with the new number
    // during the steps below.
    mShown = index;
    if (index == 0) return;
    LView* panel = ShowPanel(index);
    if (!panel) return;
    ShowSwitchValue();
    panel->Show();
    setFocusPane(panel, true);
}

LPane* MakeCMultiPanelView(const PaneSpec& s, BuildContext&) { return makeView<CMultiPanelView>(s); }
LPane* MakeQNMultiPanelView(const PaneSpec& s, BuildContext&) { return makeView<QNMultiPanelView>(s); }

/*
 * Keeps a floating window's fields and buttons in step with the front editor's selection by
 * polling, and passes button messages to that editor. Each idle pass takes a snapshot of the
 * selection and its offset and touches the controls only when it differs from the last one. A
 * handled message sets mActive to -1, which forces the next pass to refresh. FinishCreateSelf must
 * run first, because the other methods use the pane pointers without checking them.
 */
#include "ui/NudgeWindow.h"

#include "document/CEqFrameWnd.h"
#include "editor/CEqEdit.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/StdControls.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

namespace {
constexpr std::uint32_t kNudgeIdleTicks = 10;

// The offset a field asks for: a number too large for the field counts as the
// farthest offset of its sign (the editor keeps it within its limit and says
// so), not as no offset at all.
long fieldOffset(const LEditText& field) {
    const std::string t = field.GetDescriptor();
    long long v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    constexpr long long lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    // from_chars leaves v unchanged on overflow, so the sign has to come from the text itself.
    if (ec == std::errc::result_out_of_range) return long(!t.empty() && t[0] == '-' ? lo : hi);
    // A value such as 3000000000 parses but exceeds 32 bits, and is held to 2147483647.
    if (ec == std::errc()) return long(std::clamp(v, lo, hi));
    // Text without a leading number ends here, such as the single space showOffset writes for
    // differing offsets.
    return long(field.GetValue());
}
} // namespace

// Only msg_NudgeSet uses h and v. True means that the message was recognised, not that anything
// moved.
bool RunNudgeMessage(CEqEdit& e, MessageT message, long h, long v) {
    switch (message) {
    case msg_NudgeSet: e.ENudge_Set(h, v); return true;
    case msg_NudgeLeft: e.ENudge_Left(); return true;
    case msg_NudgeRight: e.ENudge_Right(); return true;
    case msg_NudgeUp: e.ENudge_Up(); return true;
    case msg_NudgeDown: e.ENudge_Down(); return true;
    case msg_NudgeReset: e.ENudge_Set(0, 0); return true;
    case msg_NudgeLeftUp:
        e.ENudge_Left();
        e.ENudge_Up();
        return true;
    case msg_NudgeRightUp:
        e.ENudge_Right();
        e.ENudge_Up();
        return true;
    case msg_NudgeLeftDown:
        e.ENudge_Left();
        e.ENudge_Down();
        return true;
    case msg_NudgeRightDown:
        e.ENudge_Right();
        e.ENudge_Down();
        return true;
    default: return false;
    }
}

CNudgeWindow::CNudgeWindow(const SWindowInfo& info, LCommander* super)
    : FloatingWindow(info, super, kFloatNudgeWindow) {}

void CNudgeWindow::FinishCreateSelf() {
    mSet = FindPaneByIDT<LStdButton>(kNudgeSetButton);
    mSet->AddListener(this);
    for (int k = 0; k < kNudgeButtonCount; ++k) {
        // The buttons need consecutive pane numbers, 1010 to 1018.
        auto* b = FindPaneByIDT<LControl>(kNudgeFirstButton + k);
        b->AddListener(this);
        mButtons[std::size_t(k)] = b;
    }
    mFieldH = FindPaneByIDT<LEditText>(kNudgeFieldH);
    mFieldV = FindPaneByIDT<LEditText>(kNudgeFieldV);
    LWindow::FinishCreateSelf();
    // Idling starts last, once the panes that SpendTime updates have been found.
    StartIdling(kNudgeIdleTicks);
}

void CNudgeWindow::ListenToMessage(MessageT message, void*) {
    CEqFrameWnd* w = FrontDocument();
    CEqEdit* e = FrontEditor();
    if (!w || !e || !e->m_Blocking) return;
    if (!RunNudgeMessage(*e, message, fieldOffset(*mFieldH), fieldOffset(*mFieldV))) return;
    BackToDocument(*w);
    // Needed even when the offset stays the same: typing 007 over an offset of 7 leaves the
    // snapshot equal, and only a forced pass rewrites the field as 7.
    mActive = -1; // the offset shown changes
}

void CNudgeWindow::showOffset(bool common, long h, long v) {
    const std::string th = common ? std::to_string(h) : " ";
    const std::string tv = common ? std::to_string(v) : " ";
    // A field already holding the right text is not written again.
    if (mFieldH->GetDescriptor() != th) mFieldH->SetDescriptor(th);
    if (mFieldV->GetDescriptor() != tv) mFieldV->SetDescriptor(tv);
}

void CNudgeWindow::ActivateItems() {
    mSet->Enable();
    for (LPane* b : mButtons) b->Enable();
    if (CEqEdit* e = FrontEditor()) {
        HPoint p{0, 0};
        const bool common = e->ed_get_block_nudge_offset(p);
        showOffset(common, p.h, p.v);
    }
    mFieldH->Enable();
    mFieldV->Enable();
    mActive = 1;
}

// The call's result is ignored, so the fields show numbers even where ActivateItems would show
// blanks. Without a front editor they keep their last text.
void CNudgeWindow::DeactivateItems() {
    mSet->Disable();
    for (LPane* b : mButtons) b->Disable();
    if (CEqEdit* e = FrontEditor()) {
        HPoint p{0, 0};
        e->ed_get_block_nudge_offset(p);
        showOffset(true, p.h, p.v);
    }
    mFieldH->Disable();
    mFieldV->Disable();
    mActive = 0;
}

// The pointers are compared by address and never followed, so a snapshot may outlive what it
// points to.
bool CNudgeWindow::Shown::operator==(const Shown& o) const {
    return editor == o.editor && std::equal(std::begin(ends), std::end(ends), std::begin(o.ends)) &&
           indexes[0] == o.indexes[0] && indexes[1] == o.indexes[1] && h == o.h && v == o.v && common == o.common;
}

CNudgeWindow::Shown CNudgeWindow::shownNow() const {
    Shown s;
    CEqEdit* e = FrontEditor();
    s.editor = e;
    // Without a selection only the editor is recorded, so switching documents still counts as a
    // change.
    if (!e || !e->m_Blocking) return s;
    s.ends[0] = e->m_BlockStartBox;
    s.ends[1] = e->m_BlockEndBox;
    s.ends[2] = e->m_BlockStartNode;
    s.ends[3] = e->m_BlockEndNode;
    s.indexes[0] = e->m_BlockStartIndex;
    s.indexes[1] = e->m_BlockEndIndex;
    HPoint p{0, 0};
    s.common = e->ed_get_block_nudge_offset(p);
    s.h = p.h;
    s.v = p.v;
    return s;
}

void CNudgeWindow::Show() {
    FloatingWindow::Show();
    // This must follow the base call, since SpendTime does nothing while the window is hidden.
    SpendTime(EventRecord{});
}

void CNudgeWindow::SpendTime(const EventRecord&) {
    if (!IsVisible()) return;
    const Shown now = shownNow();
    // Fields being typed into keep their text while the selection and its
    // offset stay as they were.
    if (mActive >= 0 && now == mShown) return;
    // Stored before the controls are set, so the next pass compares against the state they were
    // set for.
    mShown = now;
    CEqEdit* e = FrontEditor();
    e && e->m_Blocking ? ActivateItems() : DeactivateItems();
}

PaneClass NudgeWindowClass() {
    return {qn_fourcc("nudg"), "CNudgeWindow", [](const PaneSpec& s, BuildContext& c) -> LPane* {
                return new CNudgeWindow(FloatingWindowInfo(s), c.superCommander);
            }};
}

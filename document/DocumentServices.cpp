/*
 * Connects the editor, the action code and the settings to the document windows.
 * InstallDocumentServices fills their hook tables with functions that find the window concerned,
 * and until it has run those hooks are not set from here. Mouse input travels the other way: the
 * feeding functions leave a point or a tick in a static slot, and the editor's hooks read it
 * during a drag. Caret reports are compared with one remembered state shared by all editors, so
 * that repeats are dropped.
 */
#include "document/DocumentServices.h"

#include "actions/ActionHooks.h"
#include "app/CEqPref.h"
#include "app/Settings.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqScroller.h"
#include "document/CEqView.h"
#include "document/CNotificationCenter.h"
#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "layout/CEqLayout.h"
#include "platform/framework/Events.h"
#include "platform/framework/URegistrar.h"

#include <QApplication>
#include <QStyleHints>
#include <QWidget>

namespace {

std::optional<HPoint>& fedPoint() {
    static std::optional<HPoint> p;
    return p;
}

SWindowInfo windowInfo(const PaneSpec& s) {
    SWindowInfo info;
    info.pane = s.Info();
    info.title = s.Text("title", "untitled");
    info.kind = WindowKind::Document;
    return info;
}

} // namespace

// Walks the window order and compares editor pointers; null comes back for a null editor or one
// that no document window shows, so callers test the result.
CEqFrameWnd* WindowOfEditor(const CEqEdit* editor) {
    if (!editor) return nullptr;
    for (LWindow* w : LWindow::WindowOrder())
        if (auto* f = dynamic_cast<CEqFrameWnd*>(w))
            if (f->GetEditor() == editor) return f;
    return nullptr;
}

void FeedMousePoint(std::optional<HPoint> point) { fedPoint() = point; }

namespace {
std::optional<std::uint32_t>& mouseDownTick() {
    static std::optional<std::uint32_t> t;
    return t;
}
} // namespace

void SetMouseDownTick(std::optional<std::uint32_t> tick) { mouseDownTick() = tick; }

void InstallDocumentServices() {
    auto& h = qn_editor::host();
    h.tickCount = [] { return TickCount(); };
    h.caretTime = [] {
        // Half the flash time is one on or off phase, turned from milliseconds into ticks: at 60
        // ticks a second, 1000 ms gives 500 ms and so 30 ticks. The lower bound keeps a short or
        // zero time from becoming 0 ticks.
        int ms = QApplication::styleHints() ? QApplication::styleHints()->cursorFlashTime() / 2 : 500;
        return std::uint32_t(std::max(1, ms * int(kTicksPerSecond) / 1000));
    };
    // The mouse during a selection drag: the view feeds the position of each
    // move event; the drag takes it once and ends.
    h.mouseStillDown = [](HPoint& where) {
        if (!fedPoint()) return false;
        where = *fedPoint();
        // Emptied only after the copy above; the next call without a newly fed point answers
        // false.
        fedPoint().reset();
        return true;
    };
    h.mouseDownTick = [] { return mouseDownTick(); };
    h.obeyCommand = [](long command) {
        auto* w = dynamic_cast<CEqFrameWnd*>(LWindow::FrontRegularWindow());
        return w && w->ObeyCommand(CommandT(command), nullptr);
    };
    auto& a = qn_actions::hooks();
    a.markModified = [](CEqn* equation) {
        // An equation that is not an editor casts to null, which finds no window, so nothing is
        // marked.
        if (CEqFrameWnd* w = WindowOfEditor(dynamic_cast<CEqEdit*>(equation))) w->UpdateModifiedMark();
    };
    a.updateCharacterInfo = [](CEqEdit* edit) {
        if (CEqFrameWnd* w = WindowOfEditor(edit)) w->updateCurrentCharacterInfo();
    };
    // A changed setting reaches every open window.
    qn_settings::windowRefresher() = [](bool relayout) {
        for (LWindow* w : LWindow::WindowOrder()) {
            auto* f = dynamic_cast<CEqFrameWnd*>(w);
            CEqEdit* e = f ? f->GetEditor() : nullptr;
            if (!e) continue;
            if (relayout && e->m_Root) {
                // The flags are changed before eq_calc_all, so that it starts with the whole tree
                // marked as needing layout and nothing as calculated or drawn.
                CEqLayout::eq_set_all_flag(e->m_Root, EQF_NEEDS_LAYOUT, 1);
                CEqLayout::eq_set_all_flag(e->m_Root, EQF_CALCED | EQF_DRAWN, 0);
                CEqLayout(*e).eq_calc_all(e->m_Root);
            }
            f->RedrawEquation(true);
            // The character information names the font and the bounds the
            // node at the caret has now (fonts made usable change both).
            f->updateCurrentCharacterInfo();
        }
        // Palettes, toolbars and floating windows draw pictures that follow
        // settings too (text smoothing).
        for (LWindow* w : LWindow::WindowOrder())
            if (QWidget* q = w->GetWidget()) q->update();
    };
}

std::vector<PaneClass> DocumentWindowClasses() {
    return {
        {kEqFrameWndClassID, "CEqFrameWnd",
         [](const PaneSpec& s, BuildContext& c) -> LPane* { return new CEqFrameWnd(windowInfo(s), c.superCommander); }},
        {kEqViewClassID, "CEqView",
         [](const PaneSpec& s, BuildContext& c) -> LPane* { return new CEqView(s.Info(), c.superCommander); }},
        {kEqScrollerClassID, "CEqScroller",
         [](const PaneSpec& s, BuildContext&) -> LPane* { return new CEqScroller(s.Info()); }},
    };
}

ReportedCaret& LastReportedCaret() {
    static ReportedCaret r;
    return r;
}

void ReportCaretToWindows(CEqEdit& e) {
    ReportedCaret& r = LastReportedCaret();
    // A new box with the same colour is still posted; only when both match is the call dropped.
    if (r.colour == e.m_CurrentColorId && r.box == e.m_CurrentBox) return;
    // Stored before posting, because the notification carries a pointer to this static colour.
    r.colour = e.m_CurrentColorId;
    r.box = e.m_CurrentBox;
    CNotificationCenter::getDefaultCenter()->postNotification("ColorStatusChanged", &e, &r.colour);
}

void NotifyCaretMoved(CEqEdit& e) {
    if (!CEqPref::sShowCurrentCharInfo) return;
    auto* front = dynamic_cast<CEqFrameWnd*>(LWindow::FrontRegularWindow());
    // The front document window is refreshed even if it shows another editor; the editor's own
    // window serves only when the front one is no document window.
    if (!front) front = WindowOfEditor(&e);
    if (front) front->updateCurrentCharacterInfo();
}

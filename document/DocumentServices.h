#pragma once
// What the document windows and views share with the engine and with each
// other: the editor's host services (ticks, the mouse
// during a selection drag, the front window), the action hooks that mark a
// window modified and refresh its character information, the class
// registrations of the window's layout, and the colour state last reported.
#include "foundation/HRect.h"
#include "platform/framework/URegistrar.h"

#include <cstdint>
#include <optional>

class CEqEdit;
class CEqFrameWnd;

#include <functional>

// Installs the services and the way a changed setting reaches the open
// windows (the composition root does this once).
void InstallDocumentServices();
// The document window's pane classes: the window, its view and its scroller.
std::vector<PaneClass> DocumentWindowClasses();

// The mouse position the editor's selection drag reads next (in the view's
// coordinates); none ends the drag.
void FeedMousePoint(std::optional<HPoint> point);
// The tick the button went down for a click the view handles after the
// press (none: the click is handled as the button goes down).
void SetMouseDownTick(std::optional<std::uint32_t> tick);

// The colour identifier and box last reported to the colour window.
struct ReportedCaret {
    unsigned colour = 0;
    const void* box = nullptr;
};
ReportedCaret& LastReportedCaret();
// Tells the colour window when the colour at the caret or the caret's box
// changed since the last report (posts "ColorStatusChanged").
void ReportCaretToWindows(CEqEdit& editor);
// After a click: the front document window's character information.
void NotifyCaretMoved(CEqEdit& editor);

// The document window showing this equation, or null.
CEqFrameWnd* WindowOfEditor(const CEqEdit* editor);

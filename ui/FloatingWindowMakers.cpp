/*
 * Registers how the size, colour and nudge windows are made. Each maker builds its window class
 * from that window's layout, under the commander it is given. The size window also registers a
 * step that refreshes its figures.
 */
#include "ui/FloatingWindowMakers.h"

#include "app/FloatingWindows.h"
#include "platform/framework/UReanimator.h"
#include "ui/ColorNameDialog.h"
#include "ui/ColorWindow.h"
#include "ui/NudgeWindow.h"
#include "ui/SizeWindow.h"

namespace {

template <class Window>
LWindow* build(ResIDT layout, LCommander* super) {
    return UReanimator::CreateWindowT<Window>(layout, super);
}

} // namespace

void InstallColourNudgeAndSizeWindows() {
    SetFloatingWindowMaker(
        kFloatSizeWindow, [](LCommander* super) { return build<CSizeWindow>(kSizeWindowLayout, super); },
        [] {
            // A null window, or one of another class, casts to null, so nothing is updated.
            if (auto* w = dynamic_cast<CSizeWindow*>(GetFloatingWindow(kFloatSizeWindow))) w->UpdateSizeInfo();
        });
    SetFloatingWindowMaker(kFloatColourWindow,
                           [](LCommander* super) { return build<CColorWindow>(kColorWindowLayout, super); });
    SetFloatingWindowMaker(kFloatNudgeWindow,
                           [](LCommander* super) { return build<CNudgeWindow>(kNudgeWindowLayout, super); });
}

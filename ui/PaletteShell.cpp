#include "ui/PaletteShell.h"

#include "app/AppCommands.h"
#include "app/FloatingWindows.h"
#include "ui/CPopButtonList.h"
#include "ui/CTearOffWindow.h"
#include "ui/LTopFloatToolbar.h"
#include "ui/LUserToolbar.h"

namespace qn_palette {

void InstallPaletteShell() {
    // The two toolbars are floating windows of the application: made at
    // launch, placed, shown, hidden and put back in their factory places with
    // the others; the torn-off palettes are shown, hidden and closed from the
    // Window menu, and made again where they were left at start-up.
    SetFloatingWindowMaker(kFloatMainToolbar, [](LCommander*) -> LWindow* { return MakeMainToolbar(); });
    SetFloatingWindowMaker(kFloatUserToolbar, [](LCommander*) -> LWindow* { return MakeUserToolbar(); });
    SetTornOffPaletteHooks(TornOffPaletteHooks{[] { return !TornOffWindows().empty(); }, [] { ShowHideTornOffPalettes(); },
                                               [] { CloseAllTornOffPalettes(); }, [] { RecreateTornOffPalettes(); }});
}

} // namespace qn_palette

#include "ui/PaletteShell.h"

#include "app/AppCommandHooks.h"
#include "app/AppCommands.h"
#include "ui/CPopButtonList.h"
#include "ui/CTearOffWindow.h"

namespace qn_palette {

void InstallPaletteShell() {
    InstallPaletteRows();
    AddFirstStartUpHook([] { RecreateTornOffPalettes(); });
    AddAppCommandHook([](CommandT command, void*) {
        if (command != cmd_ShowTornOffPalettes) return false;
        ShowHideTornOffPalettes();
        return true;
    });
}

} // namespace qn_palette

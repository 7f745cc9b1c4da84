#include "ui/PaletteShell.h"

#include "app/AppCommandHooks.h"
#include "app/AppCommands.h"
#include "ui/CPopButtonList.h"
#include "ui/CTearOffWindow.h"
#include "ui/LTopFloatToolbar.h"
#include "ui/LUserToolbar.h"

namespace qn_palette {

void InstallPaletteShell() {
    InstallPaletteRows();
    AddFirstStartUpHook([] { RecreateTornOffPalettes(); });
    AddAppCommandHook([](CommandT command, void*) {
        switch (command) {
        case cmd_ShowTornOffPalettes: ShowHideTornOffPalettes(); return true;
        case cmd_MakeUserToolbar: MakeUserToolbar(); return true;
        case cmd_MakeMainToolbar: MakeMainToolbar(); return true;
        case cmd_ShowMainToolbar:
            if (LTopFloatToolbar* t = LTopFloatToolbar::Get()) t->ShowHide();
            return true;
        case cmd_ShowUserToolbar:
            if (LUserToolbar* t = LUserToolbar::Get()) t->ShowHide();
            return true;
        default: return false;
        }
    });
}

} // namespace qn_palette

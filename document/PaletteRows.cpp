#include "document/PaletteRows.h"

namespace {

DocumentToolbars* gToolbars = nullptr;

} // namespace

DocumentToolbars* SetDocumentToolbars(DocumentToolbars* toolbars) {
    DocumentToolbars* previous = gToolbars;
    gToolbars = toolbars;
    return previous;
}

DocumentToolbars* GetDocumentToolbars() { return gToolbars; }

void UserToolbarHandleKeyPress(const KeyEvent& key) {
    if (gToolbars) gToolbars->HandleKeyPress(key);
}

void ReactivateMainToolbar() {
    if (gToolbars) gToolbars->ReactivateMainToolbar();
}

void RefreshMainToolbar() {
    if (!gToolbars) return;
    gToolbars->UpdateAll();
    gToolbars->updateStyleSetPopup();
}

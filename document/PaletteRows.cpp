/*
 * Keeps the installed toolbars and the palette row maker for the whole program, and forwards the
 * window's toolbar calls to the former.
 */
#include "document/PaletteRows.h"

namespace {

DocumentToolbars* gToolbars = nullptr;

// A function-local static is built on first use, so installing a maker during static
// initialization does not depend on file order.
PaletteRowMaker& rowMaker() {
    static PaletteRowMaker maker;
    return maker;
}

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

PaletteRowMaker SetPaletteRowMaker(PaletteRowMaker maker) {
    // The old maker is moved out before the slot is overwritten.
    PaletteRowMaker previous = std::move(rowMaker());
    rowMaker() = std::move(maker);
    return previous;
}

const PaletteRowMaker& GetPaletteRowMaker() { return rowMaker(); }
PaletteRowMaker& PaletteRowMakerInForce() { return rowMaker(); }

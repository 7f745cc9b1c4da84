#pragma once
// What the document window needs of its palette rows and of the two
// toolbars, and nothing more.
//
// PaletteRow: a strip of top buttons, shown as panel 1 of each of the
// window's two palette views ('EQPN' and 'EQPs').  The window asks it for its
// button count, opens one of its buttons from the keyboard with a made-up
// mouse-down, and switches its shortcut labels on and off while Control is
// held.  The palette strips themselves derive from it.
//
// DocumentToolbars: the user toolbar's own palette keys (Control-Shift with a
// key) and the main toolbar's refreshes.  While no toolbars are installed
// every service does nothing.
#include "foundation/EventRecord.h"
#include "foundation/Hook.h"
#include "foundation/PlatformTypes.h"
#include "platform/framework/Events.h"
#include "platform/framework/LView.h"

#include <cstdint>
#include <functional>

// A mouse-down made up for a palette key: the button's point in the window's
// content (port) coordinates and in the row's own coordinates, an empty
// event, and the delayed-selection flag, which tells the row that the
// keyboard opened the button.
struct PaletteMouseDown {
    Point portPoint{0, 0};
    Point localPoint{0, 0};
    EventRecord event{};
    bool delaySelect = true;
};

class PaletteRow {
public:
    virtual ~PaletteRow() = default;
    // The number of top buttons of the row.
    virtual std::uint32_t GetButtonCount() const = 0;
    // Pops up the button under the point as a click would; returns when its
    // menu has closed.
    virtual bool DoPopButtonKey(const PaletteMouseDown& mouseDown) = 0;
    // Shortcut labels on (`show`) or off; `second` is passed through as the
    // window got it.
    virtual void PopUpdateForToolTips(bool show, bool second) = 0;
};

// A row with no buttons: what a document window shows until the palettes
// fill its palette views.  Every direct palette key beeps; stepping keys open
// nothing.
class BlankPaletteRow : public LView, public PaletteRow {
public:
    explicit BlankPaletteRow(const SPaneInfo& info) : LView(info) {}
    std::uint32_t GetButtonCount() const override { return 0; }
    bool DoPopButtonKey(const PaletteMouseDown&) override { return true; }
    void PopUpdateForToolTips(bool, bool) override {}
};

// What makes the real palette rows: given the palette view's pane ID
// ('EQPN' or 'EQPs') and the row's pane info, a new row (an LView that is
// also a PaletteRow).  While none is installed a window gets blank rows and
// keeps its palette views hidden.
using PaletteRowMaker = qn::Hook<LView*(PaneIDT view, const SPaneInfo& info)>;
// Installs the maker (empty: none) and returns the previous one.
PaletteRowMaker SetPaletteRowMaker(PaletteRowMaker maker);
const PaletteRowMaker& GetPaletteRowMaker();
// The maker in force (the composition check reads it).
PaletteRowMaker& PaletteRowMakerInForce();

class DocumentToolbars {
public:
    virtual ~DocumentToolbars() = default;
    // The user toolbar's own palette keys; whatever it answers, the window
    // takes the key.
    virtual bool HandleKeyPress(const KeyEvent& key) = 0;
    // Deactivates the main toolbar and activates it again.
    virtual void ReactivateMainToolbar() = 0;
    // Refreshes the whole main toolbar from the front document.
    virtual void UpdateAll() = 0;
    // Rebuilds the main toolbar's style-set pop-up.
    virtual void updateStyleSetPopup() = 0;
};

// Installs the toolbars (not owned; null: none) and returns the previous ones.
DocumentToolbars* SetDocumentToolbars(DocumentToolbars* toolbars);
DocumentToolbars* GetDocumentToolbars();

// The services as the window calls them: each does nothing without toolbars.
void UserToolbarHandleKeyPress(const KeyEvent& key);
void ReactivateMainToolbar();
// UpdateAll, then the style-set pop-up.
void RefreshMainToolbar();

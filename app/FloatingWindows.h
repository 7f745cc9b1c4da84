#pragma once
// The application's floating windows (main toolbar, user toolbar, macro
// window, colour window, nudge window, size window): each is made once at
// launch by its make command (12300 to 12305), placed where the user last
// left it, shown when its shown flag is set, and from then on only hidden
// and shown again (the window menu's 2212 to 2218 and the close boxes).
// The code that owns a window registers its maker; a window without a maker
// is not made, and its menu item does nothing.
#include "app/CEqPref.h"
#include "platform/framework/FrameworkTypes.h"

#include "foundation/Hook.h"

#include <functional>

class LCommander;
class LWindow;
class QRect;

using FloatingWindowMaker = qn::Hook<LWindow*(LCommander* super)>;

// Registers the maker of one window (replacing an earlier one) and,
// optionally, what runs each time the window is shown.
void SetFloatingWindowMaker(FloatWindow which, FloatingWindowMaker make, std::function<void()> onShown = {});
// Whether a maker is registered for the window.
bool HasFloatingWindowMaker(FloatWindow which);
// The maker in force for a window (null for no such window; the composition
// check reads it).
FloatingWindowMaker* FloatingWindowMakerInForce(FloatWindow which);
// The window once made, else null.
LWindow* GetFloatingWindow(FloatWindow which);
// The saved place of a window (null for the torn-off palettes).
WindowPlace* FloatingWindowPlace(FloatWindow which);

// The torn-off palettes belong to the palette code: whether one exists,
// showing or hiding all of them, closing all of them, and making them again
// where they were left once the first document window is on the screen.
#define QN_TORN_OFF_PALETTE_HOOKS(X)                                                                                   \
    X(any, Required, "Window > Close Torn-off Palettes is enabled only with one open", bool())                        \
    X(showHide, Required, "Window > Hide Palettes shows and hides the torn-off palettes", void())                      \
    X(closeAll, Required, "Window > Close Torn-off Palettes closes them", void())                                   \
    X(recreate, Required, "the torn-off palettes come back after a restart where they were left", void())
struct TornOffPaletteHooks {
    QN_TORN_OFF_PALETTE_HOOKS(QN_HOOK_MEMBER)
};
QN_HOOK_TABLE_IS_ITS_LIST(TornOffPaletteHooks, QN_TORN_OFF_PALETTE_HOOKS);
void SetTornOffPaletteHooks(TornOffPaletteHooks hooks);
TornOffPaletteHooks& TornOffPaletteHooksInForce();

// The application's commands for the floating windows (make, show/hide,
// factory places, torn-off palettes); false for any other command.
bool ObeyFloatingWindowCommand(CommandT command, LCommander* super);
bool FloatingWindowCommandStatus(CommandT command, bool& outEnabled, unsigned char* outName);

// What a floating window reports: its close box hides it and clears its
// shown flag; the user moved it (its place becomes `bounds`: the window's
// top-left corner as it is moved, with its content's size).
void HideFloatingWindow(FloatWindow which);
void NoteFloatingWindowMoved(FloatWindow which, const QRect& bounds);

// Forgets every made window (their owner deletes them; the tests), or one
// window that is being deleted.
void ForgetFloatingWindows();
void ForgetFloatingWindow(const LWindow* window);

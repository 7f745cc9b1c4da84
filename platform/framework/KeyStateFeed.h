#pragma once
// The key state is_pressed reads (the default in-memory key map) follows the
// keyboard for the whole application.  A key's press and release may reach
// different windows: Alt pressed in a document window is released in the menu
// it opened, Ctrl in the dialog its shortcut opened, a key released while
// another program had the keyboard reaches no window of ours.  So the map is
// fed from every key event the window system delivers, wherever it goes, and
// the modifier keys are brought to the modifiers every input event carries
// (a click made with no modifier held is a plain click, whatever release was
// missed before it).  When the application loses the keyboard every key is up.
#include "platform/framework/AppEventFilter.h"

namespace qn {
class InMemoryKeyState;
} // namespace qn

// The modifier keys of `keys` brought to Qt's modifiers of an input event: a
// modifier the event holds is down, one it does not hold is up.  `ownKey`
// (a Qt key) is the key a key event is about: when it is itself a modifier,
// its own press or release decides, since the window system gives the
// modifiers as they were before the event.
void FollowEventModifiers(qn::InMemoryKeyState& keys, unsigned qtModifiers, int ownKey = 0);

// The application's feed (the composition root installs it).
AppEventFilter& KeyStateFilter();

// Whether a Shift key is down on the keyboard now, asked of the window system.
// The key map above only learns of keys from the events the application
// receives: a key held since before the program started (Shift at launch)
// reaches it through no event.  False without a window system.
bool ShiftHeldOnKeyboard();

#pragma once
// Typing a key combination in the macro window's caption field makes it the
// hot key of the macro selected in the window's table: a free combination is
// stored, one that another macro, a menu, a built-in shortcut or a palette
// button uses is refused with a message, Delete without modifiers clears the
// selected macro's hot key, and Return and Enter go on to the window.
#include "foundation/EventRecord.h"

#include <string>

enum class HotKeyOutcome {
    PassedOn,  // no macro selected, or Return or Enter: the key goes on
    Cleared,   // the selected macro has no hot key now
    NoHotKey,  // the key makes no hot key (no modifier, or a modifier key alone): nothing happens
    Unchanged, // the selected macro has this hot key already
    Refused,   // another use has the combination: the message was shown
    Stored,    // the selected macro has the new hot key
};

// The window that holds the macro table (pane 6001) and the shortcut field.
class MacroHotKeyTarget {
public:
    virtual ~MacroHotKeyTarget() = default;
    // The selected macro, from 1; 0 when none is selected.
    virtual int SelectedMacro() const = 0;
    // After a hot key changed: the table's cell is drawn again and the
    // keyboard goes back to the front document's equation.
    virtual void MacroHotKeyChanged() = 0;
};

inline constexpr int kMacroTablePane = 6001;
class LPane;
// The macro window that `field` stands in, wherever that window is in the
// window order; null when the field's window holds no macro table.
MacroHotKeyTarget* FindMacroHotKeyTarget(const LPane& field);

// Assigns the key of `event` to macro `selected` (from 1) of the editor's
// macro list; `shown` receives the text the caption then shows (the modifier
// glyphs Command, Shift, Option, Control in that order, then the key).
HotKeyOutcome AssignMacroHotKey(const EventRecord& event, int selected, std::string* shown);

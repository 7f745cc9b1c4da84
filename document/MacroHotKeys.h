#pragma once
// Typing a key combination in the macro window's caption field makes it the
// hot key of the macro selected in the window's table: a free combination is
// stored, one that another macro, a menu, a built-in shortcut or a palette
// button uses is refused with a message, Delete without modifiers clears the
// selected macro's hot key, and Return, Enter and Escape go on to the window.
// While the field has the keyboard every other key is its own: no menu
// command runs from a key typed there, and a key that cannot make a hot key
// (no modifier held, or a key the key map lacks) is answered with a hint.
#include "foundation/EventRecord.h"

#include <string>

enum class HotKeyOutcome {
    PassedOn,      // no macro selected, or Return, Enter or Escape: the key goes on
    Cleared,       // the selected macro has no hot key now
    NoHotKey,      // a modifier key alone, on its way to a combination: nothing happens
    NeedsModifier, // a key pressed without Command, Shift, Option or Control: the hint says to hold one
    NotAHotKey,    // a key the key map does not list: the hint says it cannot be a hot key
    Unchanged,     // the selected macro has this hot key already
    Refused,       // another use has the combination: the message was shown
    Stored,        // the selected macro has the new hot key
};

// The window that holds the macro table (pane 6001) and the shortcut field.
class MacroHotKeyTarget {
public:
    virtual ~MacroHotKeyTarget() = default;
    // The selected macro, from 1; 0 when none is selected.
    virtual int SelectedMacro() const = 0;
    // After a hot key changed: the table's cell is drawn again; a hot key
    // stored hands the keyboard back to the front document's equation, one
    // cleared leaves it in the field.
    virtual void MacroHotKeyChanged(bool stored) = 0;
    // A key typed in the field made no hot key: the window shows `hint`
    // (UTF-8) until the selection or a hot key changes.
    virtual void ShowHotKeyHint(const std::string& hint) = 0;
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
// Whether the field takes the key itself, before any menu's shortcut is
// matched against it: every key while a macro is selected, but the keys
// that go on to the window.
bool MacroFieldTakesKey(const EventRecord& event, int selected);
// The hint shown for a key that made no hot key (empty for other outcomes).
std::string MacroHotKeyHint(HotKeyOutcome outcome);

#pragma once
// Held keys.  Only the repeating commands (LApplication::GetRepeatingCommands:
// Undo, Redo, Paste) repeat while their key is held; a repeat of any other
// menu command's key is dropped, whatever the toolkit made of it.
//
// The toolkit marks a key press as a repeat only when the window system's
// release and press of the repeat reach it together; on a busy machine the
// press comes later and is taken for a new press.  So the editor tells
// repeats itself (KeyRepeatTracker): a press is a repeat when the toolkit
// says so, or, for the window system's keys, when it comes at the very time
// of its key's last release (X sends each repeat as a release and a press
// with one time stamp; a person cannot release and press a key within one
// millisecond).  A key the window system does not number (keys made by the
// toolkit itself) repeats while it is down: pressed, not released, and
// pressed within the last two seconds.  The window system's keys are not
// judged by that: the toolkit drops the release of a key that opened a
// modal dialog (it goes to the window the dialog blocks), and the key would
// seem down when it is pressed again.
#include "platform/framework/AppEventFilter.h"

#include <cstdint>
#include <map>

class KeyRepeatTracker {
public:
    // A key, as the window system numbers it (`native` true: the time
    // stamps are the window system's) or as the toolkit does.
    struct Key {
        std::uint32_t code = 0;
        bool native = false;
        bool operator<(const Key& o) const { return native != o.native ? native < o.native : code < o.code; }
        bool operator==(const Key& o) const { return native == o.native && code == o.code; }
    };
    // A press of `key` at `time` (milliseconds); `markedRepeat` is the
    // toolkit's answer.  Answers whether the press is a repeat.
    bool Press(Key key, std::uint32_t time, bool markedRepeat);
    // A release; one the toolkit marks as part of a repeat keeps the key down.
    void Release(Key key, std::uint32_t time, bool markedRepeat);
    // Every key up (the editor lost the keyboard).
    void Clear() { mKeys.clear(); }

    static constexpr std::uint32_t kHeldLimit = 2000; // ms between a key's presses while held

private:
    struct State {
        bool down = false;
        std::uint32_t lastPress = 0;
        bool released = false;
        std::uint32_t lastRelease = 0;
    };
    std::map<Key, State> mKeys;
};

// The application's guard (the composition root installs it): a key press
// the tracker finds to be a repeat, whose key stands for a menu command that
// does not repeat, reaches neither the menu nor the windows.
AppEventFilter& KeyRepeatGuardFilter();

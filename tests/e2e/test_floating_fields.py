"""Keys typed into every text field of every floating window leave the editor running with its
document: a new macro made from the Edit menu takes F5 and then Ctrl+Shift+M in the macro
window's Shortcut field while other windows stand before the macro window (the key inserts the
macro afterwards), and the macro's name field and the nudge window's two offset fields take
letters, digits, function keys and editing keys.  No handler fault is reported."""
from qnharness import ALERT_TITLE, Editor, ScenarioFailure, scenario, wait_for

MACROS = r"^Macros( — Quillnote Deskmate)?$"
NUDGE = r"^Nudge\b"

# Places inside the windows, from resources/layouts/2000.layout and 1600.layout.
SHORTCUT_FIELD = (200, 287)
NAME_FIELD = (160, 253)
NUDGE_X = (88, 132)
NUDGE_Y = (88, 160)
# What each text field is given: typing, function keys, editing keys, modified keys.
KEYS = ("F5", "ctrl+a", "BackSpace", "Left", "Delete", "F2", "alt+F3", "ctrl+shift+F6", "Escape")
# What the Shortcut field is given besides: keys that make no hot key.
SHORTCUT_KEYS = ("F5", "BackSpace", "Left", "F2", "Escape")
# A point of the Shortcut field's left edge, whose frame turns blue while the field has the keyboard.
SHORTCUT_FRAME = (76, 287)


def click_shortcut_field(ed, win):
    """Clicks into the Shortcut field and waits for its frame to show that it has the keyboard,
    as a user looks before typing; a click that came while the window just made was still laying
    itself out found no field and is made again."""
    def framed():
        _, _, rows = ed.window_pixels(win)
        x, y = SHORTCUT_FRAME
        r, _, b = rows[y][3 * x:3 * x + 3]
        return b > r + 60
    for attempt in range(3):
        ed.click(win, *SHORTCUT_FIELD)
        try:
            wait_for(framed, "the Shortcut field to take the keyboard", 5)
            return
        except ScenarioFailure:
            if attempt == 2:
                raise


def field_keys(ed, win, place, text, keys=KEYS):
    """Gives the window the keyboard, clicks into a field and types into it."""
    ed.raise_window(win)
    ed.focus(win)
    ed.click(win, *place)
    ed.type_text(text)
    ed.key(*keys)
    ed.check(ed.running(), f"the editor runs after keys in the field at {place}")


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("ab")
    ed.key("ctrl+a")
    ed.menu("Edit", "Add to Macros")
    ed.key("End")
    ed.check_equal(ed.equation(), "{ab}", "the document before the floating windows' fields")

    # The reported case: F5 in the Shortcut field of the macro just made.
    macros = ed.wait_window(MACROS, timeout=15)
    ed.raise_window(macros)
    ed.focus(macros)
    click_shortcut_field(ed, macros)
    ed.key("F5")
    ed.check(ed.running(), "the editor runs after F5 in the Shortcut field")
    # A combination typed there becomes the macro's hot key.
    ed.key("ctrl+shift+m")
    ed.refocus()
    ed.key("ctrl+shift+m")
    ed.check_equal(ed.equation(), "{abab}", "the hot key given in the Shortcut field inserts the macro")

    # Every other text field of the floating windows.
    field_keys(ed, macros, NAME_FIELD, "name 1")
    nudge = ed.wait_window(NUDGE, timeout=15)
    field_keys(ed, nudge, NUDGE_X, "12a")
    field_keys(ed, nudge, NUDGE_Y, "-3x")
    field_keys(ed, macros, SHORTCUT_FIELD, "xy", SHORTCUT_KEYS)
    # A combination another command has is refused with a message.
    ed.key("ctrl+a")
    alert = ed.wait_window(ALERT_TITLE, timeout=15)
    ed.focus(alert)
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE, timeout=15)
    ed.check(ed.running(), "the editor runs after a taken combination in the Shortcut field")

    ed.refocus()
    ed.type_text("c")
    ed.check_equal(ed.equation(), "{ababc}", "the document is kept and still takes keys")
    ed.check("abandoned" not in ed.editor_log(), "no handler fault is reported")
    ed.quit_without_saving()

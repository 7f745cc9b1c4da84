"""Held keys, with the X server's key repeat on (a repeat every 30 ms after 100 ms): holding
Ctrl+N opens one window and holding Ctrl+Shift+V pastes once, while a held Ctrl+V pastes, a held
Ctrl+Z undoes and a held letter types at every repeat.  A key is held for a second, as a person
holds it: the hold is the input, every result is read from a copy made after it."""
import ctypes
import ctypes.util
import time

from qnharness import ALERT_TITLE, CLIPBOARD_TEXT, Editor, ScenarioFailure, scenario, wait_for

UNTITLED = r"^Untitled"
HOLD = 1.0  # seconds a key is held: some thirty repeats


def server_repeat(ed, on):
    """Turns the server's key repeat on (100 ms, then every 30 ms) or off (as the harness starts it)."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XAutoRepeatOn.argtypes = [ctypes.c_void_p]
    x11.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
    x11.XkbSetAutoRepeatRate.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(ed.display.encode())
    if not dpy:
        raise ScenarioFailure("cannot reach the X server to set key repeat")
    if on:
        x11.XAutoRepeatOn(dpy)
        x11.XkbSetAutoRepeatRate(dpy, 0x100, 100, 30)  # the core keyboard
    else:
        x11.XAutoRepeatOff(dpy)
    x11.XSync(dpy, 0)
    x11.XCloseDisplay(dpy)


def hold(ed, combination):
    """Holds a combination ("ctrl+n") for HOLD seconds with the server's key repeat on; the key
    goes up before its modifiers, so that no repeat comes without them."""
    *modifiers, last = combination.split("+")
    server_repeat(ed, True)
    ed.tool("xdotool", "keydown", combination)
    time.sleep(HOLD)
    ed.tool("xdotool", "keyup", last)
    if modifiers:
        ed.tool("xdotool", "keyup", "+".join(modifiers))
    server_repeat(ed, False)


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x")

    # Ctrl+N held: one new window, which has the keyboard afterwards.
    hold(ed, "ctrl+n")
    new = wait_for(lambda: [w for w in ed.windows(UNTITLED) if w != ed.main_window], "the new window", 30)[0]
    ed.focus(new)
    ed.type_text("n")
    # The copy comes after every key before it was handled.
    ed.check_equal(ed.equation(), "{n}", "the new window takes the keys")
    ed.check_equal(len(ed.windows(UNTITLED)), 2, "a held Ctrl+N opens one window")
    ed.key("ctrl+w")
    alert = ed.wait_window(ALERT_TITLE, timeout=15)
    ed.focus(alert)
    ed.key("alt+d")
    ed.wait_no_window_id(new, timeout=15)
    ed.refocus()

    # Paste as Plain Text does not repeat; Paste does.
    ed.offer_clipboard("q", CLIPBOARD_TEXT)
    hold(ed, "ctrl+shift+v")
    ed.check_equal(ed.equation(), "{xq}", "a held Ctrl+Shift+V pastes once")
    ed.offer_clipboard("q", CLIPBOARD_TEXT)
    hold(ed, "ctrl+v")
    pasted = ed.equation()
    ed.check(pasted.startswith("{xqqqq") and set(pasted[2:-1]) == {"q"},
             f"a held Ctrl+V pastes at every repeat: {pasted}")
    # Undo repeats: it takes several pastes back (y is typed after it, so that the equation
    # is not empty when every step was undone).
    hold(ed, "ctrl+z")
    ed.type_text("y")
    undone = ed.equation()
    ed.check(undone.count("q") < pasted.count("q") - 2, f"a held Ctrl+Z undoes at every repeat: {undone}")
    # A held letter types at every repeat.
    hold(ed, "a")
    typed = ed.equation()
    ed.check(typed.count("a") >= 3, f"a held letter types at every repeat: {typed}")
    ed.quit_without_saving()

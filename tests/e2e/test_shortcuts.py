"""Every Ctrl shortcut of the menus, each pressed on a fresh window without opening a menu
first (a shortcut asks for its command's status before it fires); Alt+letter opens a menu and
types nothing into the equation."""
from qnharness import CLIPBOARD_QNF, CLIPBOARD_TEXT, Editor, qnf_shape, scenario, wait_for

def dialog(ed, keys, words, what):
    """Presses keys, waits for a new window, checks that its title holds one of `words`, and
    closes it with Escape."""
    before = set(ed.windows())
    ed.key(*keys)

    def named(w):
        return any(word.lower() in ed.window_name(w).lower() for word in words)
    # Only a new window with one of the words counts: on a busy machine a floating window of the
    # launch (macros, colours, …) may still be appearing while the keys are pressed.
    try:
        win = wait_for(lambda: [w for w in ed.windows() if w not in before and named(w)],
                       f"a window after {keys}", 20)[0]
    except Exception as e:  # noqa: BLE001 - reported as a failed check, the scenario goes on
        others = [ed.window_name(w) for w in ed.windows() if w not in before]
        ed.check(False, f"{what}: {e} (new windows: {others!r})")
        return
    title = ed.window_name(win)
    ed.check(True, f"{what} opens a window titled {title!r}")
    ed.focus(win)
    ed.key("Escape")
    wait_for(lambda: win not in ed.windows(), f"the window {title!r} to close", 20)
    ed.refocus()


def copied(ed, keys):
    before = ed.copy_stamp()
    ed.key(*keys)
    ed.wait_copy(before, CLIPBOARD_QNF, f"a copy after {keys}")
    return qnf_shape(ed.clipboard(CLIPBOARD_QNF).decode())


@scenario
def run(ed: Editor):
    w1 = ed.start()
    ed.type_text("ab")
    # Select All and Copy right after typing, with no menu opened before.
    ed.check_equal(copied(ed, ["ctrl+a", "ctrl+c"]), "{ab}", "Ctrl+A, Ctrl+C")
    ed.check_equal(copied(ed, ["ctrl+a", "ctrl+x"]), "{ab}", "Ctrl+X puts the selection on the clipboard")
    ed.type_text("c")
    ed.key("ctrl+v")
    ed.check_equal(ed.equation(), "{cab}", "Ctrl+X took the selection away, Ctrl+V pastes it back")
    ed.key("ctrl+z")
    ed.check_equal(ed.equation(), "{c}", "Ctrl+Z")
    ed.key("ctrl+shift+z")
    ed.check_equal(ed.equation(), "{cab}", "Ctrl+Shift+Z")
    ed.offer_clipboard("xy", CLIPBOARD_TEXT)
    ed.key("ctrl+shift+v")
    ed.check_equal(ed.equation(), "{cabxy}", "Ctrl+Shift+V pastes plain text")

    # Alt+E opens the Edit menu (Escape closes it) and types nothing.
    ed.key("alt+e")
    wait_for(lambda: ed.popup_count() > 0, "the Edit menu to open", 10)
    ed.key("Escape", "Escape")
    wait_for(lambda: ed.popup_count() == 0, "the Edit menu to close", 10)
    ed.check_equal(ed.equation(), "{cabxy}", "Alt+E types nothing into the equation")

    dialog(ed, ["ctrl+semicolon"], ["Preferences"], "Ctrl+;")
    dialog(ed, ["ctrl+o"], ["Open", "Choose a File"], "Ctrl+O")
    dialog(ed, ["ctrl+shift+s"], ["Save"], "Ctrl+Shift+S")
    dialog(ed, ["ctrl+shift+p"], ["Page", "Print"], "Ctrl+Shift+P")
    dialog(ed, ["ctrl+p"], ["Print"], "Ctrl+P")
    # Format > Keyboard Shortcuts… lists them (the picture shows the list).
    before = set(ed.windows())
    ed.menu("Format", "Keyboard Shortcuts…")
    win = wait_for(lambda: [w for w in ed.windows() if w not in before], "the Keyboard Shortcuts window", 20)[0]
    ed.check("Keyboard Shortcuts" in ed.window_name(win), "Format > Keyboard Shortcuts… opens the list")
    ed.screenshot("keyboard-shortcuts.png")
    ed.focus(win)
    ed.key("Escape")
    wait_for(lambda: win not in ed.windows(), "the list to close", 20)
    ed.refocus()

    path = ed.save_as("keys.qnf")
    ed.check_equal(qnf_shape(ed.wait_file(path).decode()), "{cabxy}", "Ctrl+S saves")

    ed.key("ctrl+n")
    w2 = wait_for(lambda: [w for w in ed.windows("Untitled") if w != w1], "Ctrl+N's new window", 30)[0]
    ed.focus(w2)
    ed.key("ctrl+w")
    ed.wait_no_window_id(w2)
    ed.check(True, "Ctrl+W closes the new window")
    ed.refocus()
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Ctrl+Q quits")

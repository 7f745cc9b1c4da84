"""With "Save the document when switching to another program" on (Preferences, Options), a QNF
document changed since it was saved is saved when the keyboard goes to another program, and its
window's mark of changes goes; with the option off it is not."""
import os

from qnharness import PREFS_OPTIONS_TAB, Editor, scenario, wait_for

# The preferences' Options panel: its "Save the document when switching to another program" box.
SAVE_WHEN_LEFT = (27, 228)


def toggle_save_when_left(ed):
    ed.refocus()
    dlg = ed.open_preferences()
    ed.click(dlg, *PREFS_OPTIONS_TAB)
    ed.click(dlg, *SAVE_WHEN_LEFT)
    ed.close_preferences(dlg)


def leave(ed):
    """The keyboard goes to another program (the screen's root window), then comes back."""
    out = ed.tool("xwininfo", "-root").decode(errors="replace")
    root = next(line.split()[3] for line in out.splitlines() if "Window id:" in line)
    ed.tool("xdotool", "windowfocus", root)


def read(path):
    with open(path, "rb") as f:
        return f.read()


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("a")
    path = ed.save_as("left.qnf")
    saved = read(path)

    # Off (the factory setting): leaving saves nothing.
    ed.type_text("b")
    ed.equation()
    leave(ed)
    ed.refocus()
    ed.check_equal(read(path), saved, "with the option off, leaving the editor saves nothing")
    ed.check(ed.windows(r"^left\.qnf\* "), "the window still shows its changes")

    # On: leaving saves the changed document.
    toggle_save_when_left(ed)
    ed.key("End")
    ed.type_text("c")
    ed.check_equal(ed.equation(), "{abc}", "typed after the option is turned on")
    leave(ed)
    try:
        wait_for(lambda: b"\\C(abc)" in read(path), "the document to be saved as the keyboard leaves", 20)
        ed.check(True, "leaving the editor saves the changed document")
        wait_for(lambda: ed.windows(r"^left\.qnf "), "the mark of changes to go", 20)
        ed.check(True, "the window's mark of changes goes")
    except Exception as e:  # noqa: BLE001 - a failed check; the scenario goes on
        ed.check(False, f"leaving the editor saves the changed document: {e}")
    ed.quit_discarding()

"""The hot-key dialog takes the keys typed into the list shown, without a click on it: when the
dialog opens (the Palette Buttons list, its first row selected), after a switch to the Macros
tab, and after the alert that refuses a key; the keys stored so insert their items."""
from qnharness import ALERT_TITLE, Editor, scenario
from user_toolbar_file import write_user_toolbar_with_a_fraction

HOTKEYS = r"^Hot Keys$"
# Places inside the dialog, from resources/layouts/1100.layout.
MACROS_TAB = (355, 23)
DONE_BUTTON = (425, 438)


@scenario
def run(ed: Editor):
    write_user_toolbar_with_a_fraction(ed)
    ed.start()
    ed.type_text("x+y")
    ed.key("ctrl+a")
    ed.menu("Edit", "Add to Macros")
    ed.key("ctrl+a", "Delete")

    ed.menu("Edit", "Hot Keys…")
    dlg = ed.wait_window(HOTKEYS, timeout=15)
    ed.focus(dlg)
    ed.key("ctrl+shift+q")
    ed.click(dlg, *MACROS_TAB)
    # Alt with a palette key is refused with an alert: only the list shown can answer so.
    ed.key("alt+5")
    alert = ed.wait_window(ALERT_TITLE, timeout=15)
    ed.check(alert is not None, "Alt+5 typed after the switch to the Macros tab reaches the macro list")
    ed.focus(alert)
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE, timeout=15)
    ed.focus(dlg)
    ed.key("ctrl+shift+m")
    ed.screenshot("dialog.png")
    ed.click(dlg, *DONE_BUTTON)
    ed.wait_no_window(HOTKEYS, timeout=15)

    ed.refocus()
    ed.type_text("a")
    ed.key("ctrl+shift+q")
    shape = ed.equation()
    ed.check(shape.startswith("{aT6"), f"the key typed as the dialog opened inserts the fraction ({shape})")
    ed.key("ctrl+a", "Delete")
    ed.type_text("b")
    ed.key("ctrl+shift+m")
    shape = ed.equation()
    ed.check("x+y" in shape, f"the key typed after the alert inserts the macro ({shape})")

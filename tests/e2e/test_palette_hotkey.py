"""A palette item's hot key across a restart: with a fraction on the user toolbar (its
storage file written before the start, standing for a button the user registered), the
hot-key dialog gives it Ctrl+Shift+Q; after quitting and starting again the key inserts a
fraction."""
from qnharness import Editor, scenario
from user_toolbar_file import write_user_toolbar_with_a_fraction

HOTKEYS = r"^Hot Keys$"
FIRST_ROW = (200, 60)
DONE_BUTTON = (425, 438)


@scenario
def run(ed: Editor):
    path = write_user_toolbar_with_a_fraction(ed)

    ed.start()
    ed.menu("Edit", "Hot Keys…")
    dlg = ed.wait_window(HOTKEYS, timeout=15)
    ed.focus(dlg)
    ed.click(dlg, *FIRST_ROW)
    ed.key("ctrl+shift+q")
    ed.click(dlg, *DONE_BUTTON)
    ed.wait_no_window(HOTKEYS, timeout=15)
    ed.refocus()
    ed.type_text("a")
    ed.quit_without_saving()

    with open(path, "rb") as f:
        stored = f.read()
    ed.check(stored.startswith(b"QNRSRC"), "the hot keys are written back at quit")

    ed.start()
    ed.type_text("a")
    ed.key("ctrl+shift+q")
    shape = ed.equation()
    ed.check(shape.startswith("{aT6"), f"the palette item's hot key inserts a fraction after a restart ({shape})")
